/*
 * Builds the extra panels of the detail view for payroll runs, audit entries, store connections
 * and webhooks. Each section function reads its member of the record; the first three return
 * nullptr when it holds nothing to show, so callers must expect that. Payroll and audit turn their
 * data into Entry values for entryPanel, while the two webhook sections share noteRow. No state is
 * kept between calls.
 */
#include "people_admin_sections.h"

#include "components/panel.h"
#include "components/ui.h"
#include "core/format.h"
#include "records/admin_specs.h"
#include "records/people_specs.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Records)
};

// One row of an entry list: a title, an optional second line, an optional
// figure at the end.
struct Entry {
    QString title;
    // The empty initialisers let a caller name just the parts it has; entryPanel leaves out the
    // label of an empty one.
    QString second{};
    QString end{};
};

// A panel listing entries one under the other, divided by thin lines.
QWidget *entryPanel(const QString &name, const QString &icon, const QString &title, const QList<Entry> &entries)
{
    auto *list = new QWidget;
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const Entry &entry : entries) {
        // The layout is empty only for the first entry, so a divider goes between rows and neither
        // above the first nor below the last.
        if (layout->count() > 0) {
            auto *divider = new QFrame;
            divider->setProperty("role", "divider");
            divider->setFixedHeight(1);
            layout->addWidget(divider);
        }
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("entry"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 8, 0, 8);
        auto *texts = new QVBoxLayout;
        auto *titleLabel = new ThemedLabel(entry.title, {.weight = 600});
        // Lets the user select and copy the text, which a label does not offer by default.
        titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(titleLabel);
        if (!entry.second.isEmpty()) {
            auto *second = new ThemedLabel(entry.second, {.color = &ThemeColors::muted});
            second->setWordWrap(true);
            second->setTextInteractionFlags(Qt::TextSelectableByMouse);
            texts->addWidget(second);
        }
        // The stretch pushes the figure, when there is one, to the end of the row.
        rowLayout->addLayout(texts, 1);
        if (!entry.end.isEmpty())
            rowLayout->addWidget(new Amount(entry.end));
        layout->addWidget(row);
    }
    auto *panel = new Panel({.icon = icon, .title = title, .child = list});
    // The panel carries the caller's name, while every row inside is called "entry", so rows have
    // to be looked up within their panel.
    panel->setObjectName(name);
    return panel;
}

// A text of the service to be selected and copied, left to right in every language.
QLineEdit *copyableText(const QString &name, const QString &text, const QString &accessibleName)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAccessibleName(accessibleName);
    return box;
}

// Icon and text share one colour. The icon is aligned to the top so that it stays beside the first
// line when the text wraps.
QWidget *noteRow(const QString &icon, ColorRef color, const QString &text)
{
    auto *note = new QWidget;
    auto *layout = new QHBoxLayout(note);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new IconView(icon, 20, color), 0, Qt::AlignTop);
    auto *label = new ThemedLabel(text, {.color = color});
    label->setObjectName(QStringLiteral("note"));
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return note;
}

} // namespace

QWidget *payrollLinesSection(AppState &state, const Json &row)
{
    QList<Entry> entries;
    // Items that are not objects are skipped. If no entry is left, the section is dropped instead
    // of showing an empty panel.
    for (const Json &line : json::member(row, "lines"))
        if (line.is_object())
            entries << Entry{.title = payrollEmployeeName(state, line), .end = money(json::member(line, "net"))};
    if (entries.isEmpty())
        return nullptr;
    return entryPanel(QStringLiteral("payrollLines"), QStringLiteral("paid"), Tr::tr("Net pay"), entries);
}

QWidget *auditChangesSection(AppState &, const Json &row)
{
    const Json &changes = json::member(row, "changes");
    // Tests the type before the loop, which needs an object for its member names: a list, a text
    // or null gives no section.
    if (!changes.is_object() || changes.empty())
        return nullptr;
    QList<Entry> entries;
    // Each changed member becomes one entry, its name as the title and the change below it. Both
    // are passed through ltr(), so they read the same way in a right-to-left interface.
    for (const auto &[member, change] : changes.items())
        entries << Entry{.title = ltr(QString::fromStdString(member)), .second = ltr(auditChangeText(change))};
    return entryPanel(QStringLiteral("auditChanges"), QStringLiteral("compare_arrows"), Tr::tr("Changes"), entries);
}

QWidget *storeWebhookSection(AppState &, const Json &row)
{
    const QString address = json::text(json::member(row, "webhook_url"));
    if (address.isEmpty())
        return nullptr;
    // Used twice: as the panel's title and as the accessible name of the address box, which has no
    // label of its own.
    const QString title = Tr::tr("Webhook URL to add in your store");
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(copyableText(QStringLiteral("webhookUrl"), address, title));
    layout->addWidget(noteRow(QStringLiteral("info"), &ThemeColors::muted,
                              Tr::tr("Add this URL in your store's webhook settings for the order-created event, "
                                     "with the same signing secret. Items are matched by SKU.")));
    auto *panel = new Panel({.icon = QStringLiteral("link"), .title = title, .child = content});
    panel->setObjectName(QStringLiteral("storeWebhook"));
    return panel;
}

// Always returns a panel, unlike the sections above: the last delivery error when the record has
// one, otherwise the note on how requests are signed.
QWidget *webhookNoteSection(AppState &, const Json &row)
{
    const QString error = json::text(json::member(row, "last_error"));
    // The same test picks the text here and the icon, title and colour of the panel below; the
    // choices have to stay in step, or an error would appear under the "Signature" title.
    QWidget *note = error.isEmpty()
                        ? noteRow(QStringLiteral("verified_user"), &ThemeColors::muted,
                                  Tr::tr("Every request is signed with the X-Quibel-Signature header (HMAC-SHA256)."))
                        : noteRow(QStringLiteral("error_outline"), &ThemeColors::error, isolateFigures(error));
    auto *panel = new Panel({.icon = error.isEmpty() ? QStringLiteral("verified_user") : QStringLiteral("error_outline"),
                             .title = error.isEmpty() ? Tr::tr("Signature") : Tr::tr("Last delivery error"),
                             .child = note,
                             .color = error.isEmpty() ? ColorRef(&ThemeColors::primary) : ColorRef(&ThemeColors::error)});
    panel->setObjectName(QStringLiteral("webhookNote"));
    return panel;
}
