/*
 * Turns status texts into a translated label and a colour, and builds two badges from them. There
 * are two separate vocabularies: a general one with labels and colours in two tables, used by
 * Pill, and a smaller one for documents with both in one record, used by StatusChip. The tables
 * are built at first use and hold source texts; translation happens at each lookup, so it follows
 * the current language. An unknown status is not an error but reads "Draft".
 */
#include "status.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Its tr() looks texts up in the context "Status", which must equal the context in each
// QT_TRANSLATE_NOOP, or the source text comes back untranslated.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Status)
};

const char *const draft = QT_TRANSLATE_NOOP("Status", "Draft");

const QHash<QString, const char *> &statusLabels()
{
    // A status added here needs a place in statusColors() too, unless the theme's primary colour
    // is meant: "sent" has a label but no colour entry and gets the primary one.
    static const QHash<QString, const char *> labels{
        {QStringLiteral("posted"), QT_TRANSLATE_NOOP("Status", "Posted")},
        {QStringLiteral("void"), QT_TRANSLATE_NOOP("Status", "Void")},
        {QStringLiteral("pending"), QT_TRANSLATE_NOOP("Status", "Waiting to sync")},
        {QStringLiteral("sent"), QT_TRANSLATE_NOOP("Status", "Sent")},
        {QStringLiteral("accepted"), QT_TRANSLATE_NOOP("Status", "Accepted")},
        {QStringLiteral("rejected"), QT_TRANSLATE_NOOP("Status", "Rejected")},
        {QStringLiteral("converted"), QT_TRANSLATE_NOOP("Status", "Converted")},
        {QStringLiteral("active"), QT_TRANSLATE_NOOP("Status", "Active")},
        {QStringLiteral("expired"), QT_TRANSLATE_NOOP("Status", "Expired")},
        {QStringLiteral("terminated"), QT_TRANSLATE_NOOP("Status", "Terminated")},
        {QStringLiteral("open"), QT_TRANSLATE_NOOP("Status", "Open")},
        {QStringLiteral("answered"), QT_TRANSLATE_NOOP("Status", "Answered")},
        {QStringLiteral("waiting"), QT_TRANSLATE_NOOP("Status", "Waiting for you")},
        {QStringLiteral("closed"), QT_TRANSLATE_NOOP("Status", "Closed")},
        {QStringLiteral("paid"), QT_TRANSLATE_NOOP("Status", "Paid")},
        {QStringLiteral("inactive"), QT_TRANSLATE_NOOP("Status", "Inactive")},
        {QStringLiteral("in_hand"), QT_TRANSLATE_NOOP("Status", "In hand")},
        {QStringLiteral("deposited"), QT_TRANSLATE_NOOP("Status", "Deposited")},
        {QStringLiteral("issued"), QT_TRANSLATE_NOOP("Status", "Issued")},
        {QStringLiteral("cleared"), QT_TRANSLATE_NOOP("Status", "Cleared")},
        {QStringLiteral("bounced"), QT_TRANSLATE_NOOP("Status", "Bounced")},
        {QStringLiteral("cancelled"), QT_TRANSLATE_NOOP("Status", "Cancelled")},
    };
    return labels;
}

const QHash<QString, QColor> &statusColors()
{
    static const QHash<QString, QColor> colors = [] {
        QHash<QString, QColor> result;
        // Lets the table be written by colour. insert() replaces, so a status listed in two groups
        // would take the later colour.
        const auto give = [&result](QColor color, std::initializer_list<const char *> statuses) {
            for (const char *status : statuses)
                result.insert(QString::fromLatin1(status), color);
        };
        give(QColor("#388E3C"), {"posted", "accepted", "active", "answered", "paid", "converted", "cleared"});
        give(QColor("#D32F2F"), {"bounced"});
        give(QColor("#757575"), {"void", "rejected", "terminated", "expired", "closed", "inactive", "cancelled"});
        give(QColor("#EF6C00"), {"pending", "waiting", "open", "in_hand", "issued", "deposited"});
        return result;
    }();
    return colors;
}

struct DocumentStatus {
    const char *label;
    QColor color;
};

const QHash<QString, DocumentStatus> &documentStatuses()
{
    // The same status can look different here: "posted" is #059669 for a document and #388E3C in
    // the general table. "failed" is known only here and reads "Rejected".
    static const QHash<QString, DocumentStatus> statuses{
        {QStringLiteral("posted"), {QT_TRANSLATE_NOOP("Status", "Posted"), QColor("#059669")}},
        {QStringLiteral("void"), {QT_TRANSLATE_NOOP("Status", "Void"), QColor("#9E9E9E")}},
        {QStringLiteral("pending"), {QT_TRANSLATE_NOOP("Status", "Waiting to sync"), QColor("#D97706")}},
        {QStringLiteral("failed"), {QT_TRANSLATE_NOOP("Status", "Rejected"), QColor("#E11D48")}},
    };
    return statuses;
}

// A fixed colour, so an unknown document status does not follow the theme as an unknown one in a
// Pill does.
const QColor documentDraftColor("#0062F0");

const BadgeLook statusLook{.fillOpacity = 0.12, .textSize = 12, .weight = 600};

} // namespace

QString statusLabel(const QString &status)
{
    // The match is exact and case-sensitive: "posted" gives "Posted", while "POSTED" falls back to
    // the draft text.
    return Tr::tr(statusLabels().value(status, draft));
}

QColor statusColor(const QString &status)
{
    // The primary colour is read at the time of the call, so a caller that keeps the result does
    // not see a later theme change. Pill passes a reference to the theme's field for that case
    // instead.
    return statusColors().value(status, QuibelTheme::current().colors.primary);
}

QString documentStatusLabel(const QString &status)
{
    const auto found = documentStatuses().constFind(status);
    return Tr::tr(found == documentStatuses().cend() ? draft : found->label);
}

QColor documentStatusColor(const QString &status)
{
    const auto found = documentStatuses().constFind(status);
    return found == documentStatuses().cend() ? documentDraftColor : found->color;
}

// An unknown status follows the theme's primary colour as the theme changes.
Pill::Pill(const QString &status, QWidget *parent)
    : Badge(statusLabel(status),
            statusColors().contains(status) ? ColorRef(statusColor(status)) : ColorRef(&ThemeColors::primary),
            statusLook, {}, parent)
{
}

StatusChip::StatusChip(const QString &status, QWidget *parent)
    : Badge(documentStatusLabel(status), documentStatusColor(status), statusLook, {}, parent)
{
}
