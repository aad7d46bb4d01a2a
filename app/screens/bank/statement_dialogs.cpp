/*
 * Asks the questions of the statement page in dialogs and returns the answers as coroutine
 * results. dialogFrame makes the shell that both dialogs share; chooseBookEntry fills it with a
 * row for each candidate, askNewEntry with an account picker and a note. Signal handlers write the
 * choice into a shared_ptr, which the coroutine reads once openDialog has returned. A QPointer
 * then tells whether the dialog still exists and has to be released.
 */
#include "statement_dialogs.h"

#include "components/dialogs.h"
#include "components/tappable.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "records/resource_spec.h"
#include "screens/resources/field_input.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(BankReconciliation)
};

// The most height the candidate list insists on; a longer list scrolls.
constexpr int choiceListHeight = 360;

// A dialog with its title as a heading and the platform's Cancel button.
QDialog *dialogFrame(QWidget *context, const QString &objectName, const QString &title, QVBoxLayout *&content,
                     QDialogButtonBox *&buttons)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    layout->setSpacing(12);
    auto *heading = new SectionTitle(title);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(heading);
    // Callers fill this inner layout later, and their widgets still land between the heading and
    // the buttons.
    content = new QVBoxLayout;
    content->setSpacing(12);
    layout->addLayout(content);
    buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAccessibleName(cancel->text());
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press
    // Cancel.
    cancel->setAutoDefault(false);
    // Only rejection is wired here. Accepting depends on a choice, so each dialog connects that
    // itself.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

QWidget *choiceRow(const Json &candidate, const QString &currency, const std::function<void()> &choose)
{
    const QString heading = ltr(json::text(json::member(candidate, "date"))) + QStringLiteral(" · ")
                            + ltr(json::text(json::member(candidate, "number")));
    const QString memo = json::text(json::member(candidate, "memo"));
    auto *row = new TappableCard;
    row->setObjectName(u"candidate_" + json::text(json::member(candidate, "id")));
    row->setText(heading);
    // Date, number, memo and amount sit in separate labels. The accessible name joins them, so
    // that a screen reader announces the whole row as one item.
    row->setAccessibleName(heading + QStringLiteral(", ") + memo + QStringLiteral(", ")
                           + money(json::member(candidate, "amount"), {.currency = currency}));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ThemedLabel(heading, {.weight = 600}));
    auto *note = new Sub(memo);
    note->setObjectName(QStringLiteral("memo"));
    texts->addWidget(note);
    line->addLayout(texts, 1);
    line->addWidget(signedAmount(json::member(candidate, "amount"), currency));
    QObject::connect(row, &Tappable::clicked, row, choose);
    return row;
}

} // namespace

// A size of zero or less means the body size, so the default needs no knowledge of the theme. For
// example, -12.5 comes out red at body size, while 0 with size 26 is green and large.
QWidget *signedAmount(const Json &amount, const QString &currency, int size)
{
    const double value = toNum(amount);
    auto *label = new Amount(money(value, {.currency = currency}), value >= 0 ? ColorRef(Tone::Emerald) : ColorRef(&ThemeColors::error),
                             size > 0 ? size : ThemeFonts::bodySize);
    label->setObjectName(QStringLiteral("amount"));
    return label;
}

// The list and the currency come by value: the coroutine is suspended while the dialog is open and
// must not depend on the caller's objects.
QCoro::Task<std::optional<Json>> chooseBookEntry(QWidget *context, QList<Json> candidates, QString currency)
{
    QVBoxLayout *content = nullptr;
    QDialogButtonBox *buttons = nullptr;
    QDialog *dialog =
        dialogFrame(context, QStringLiteral("chooseBookEntry"), Tr::tr("Choose the matching book entry"), content, buttons);
    dialog->setMinimumWidth(460);
    auto chosen = std::make_shared<std::optional<Json>>();
    if (candidates.isEmpty()) {
        auto *none = new EmptyState(QStringLiteral("search_off"), Tr::tr("No nearby unmatched entries"));
        none->setObjectName(QStringLiteral("noCandidates"));
        content->addWidget(none);
    } else {
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(6);
        // Each handler keeps its own copy of the candidate, and as_const keeps the loop from
        // detaching the shared list.
        for (const Json &candidate : std::as_const(candidates))
            rows->addWidget(choiceRow(candidate, currency, [dialog, chosen, candidate] {
                *chosen = candidate;
                // The choice is stored first, because accepting ends the wait below.
                dialog->accept();
            }));
        rows->addStretch();
        QScrollArea *scroll = columnScroll();
        scroll->setWidget(list);
        // The list asks for its natural height plus 4, up to the limit: a hint of 200 gives 204, a
        // hint of 500 gives 360.
        scroll->setMinimumHeight(std::min(choiceListHeight, list->sizeHint().height() + 4));
        content->addWidget(scroll);
    }
    // The dialog goes with its context when that closes first.
    const QPointer<QDialog> alive(dialog);
    const int result = co_await openDialog(dialog);
    // Destruction is put off to the event loop, so the dialog can finish handling the signal that
    // closed it.
    if (alive)
        alive->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return *chosen;
}

// The line supplies the amount shown and the first text of the note; the account starts empty and
// has to be picked. Cancelling, or losing the dialog together with its context, gives nothing.
QCoro::Task<std::optional<NewEntry>> askNewEntry(QWidget *context, AppState &state, Json line, QString currency)
{
    QVBoxLayout *content = nullptr;
    QDialogButtonBox *buttons = nullptr;
    QDialog *dialog = dialogFrame(context, QStringLiteral("createEntry"), Tr::tr("Create entry"), content, buttons);
    dialog->setFixedWidth(420);
    content->addWidget(signedAmount(json::member(line, "amount"), currency, 26), 0, Qt::AlignLeading);

    auto account = std::make_shared<Json>();
    const QString accountLabel = Tr::tr("Counter account");
    auto *picker = new RefPicker(state, _postable(), accountLabel, Json(),
                                 [account](const Json &id) { *account = id; });
    picker->setObjectName(QStringLiteral("counterAccount"));
    auto *missing = new ThemedLabel(Tr::tr("Required"), {.color = &ThemeColors::error, .size = 12});
    missing->setObjectName(QStringLiteral("accountMissing"));
    missing->hide();
    // Picker and warning get a column of their own with a spacing of 4 instead of 12, so the
    // warning reads as part of the picker.
    auto *accountBox = new QWidget;
    auto *accountColumn = new QVBoxLayout(accountBox);
    accountColumn->setContentsMargins(0, 0, 0, 0);
    accountColumn->setSpacing(4);
    accountColumn->addWidget(captioned(accountLabel, picker));
    accountColumn->addWidget(missing);
    content->addWidget(accountBox);
    auto *note = new TextField(QStringLiteral("note"), Tr::tr("Note"));
    note->setText(json::text(json::member(line, "description")));
    content->addWidget(note);

    // The role only gives the button its place among the others. The click handler below closes
    // the dialog, as the box's accepted signal is not connected.
    QPushButton *save = buttons->addButton(Tr::tr("Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("save"));
    save->setAccessibleName(save->text());
    save->setProperty("kind", "primary");
    save->setDefault(true);
    QDialog *owner = dialog;
    // Only a chosen account closes the dialog: without one nothing is sent.
    QObject::connect(save, &QPushButton::clicked, owner, [owner, account, missing] {
        if (account->is_null()) {
            missing->show();
            return;
        }
        owner->accept();
    });
    // A choice by the user takes the warning away at once, without waiting for the next Save.
    QObject::connect(picker, &QComboBox::activated, missing, &QWidget::hide);

    const QPointer<QDialog> alive(owner);
    const int result = co_await openDialog(owner);
    if (!alive)
        co_return std::nullopt;
    // The note field belongs to the dialog, so its text is read after the check that the dialog
    // lives and before its release.
    const NewEntry entry{.accountId = *account, .memo = note->text()};
    alive->deleteLater();
    // Whoever gets an entry can rely on a non-null account.
    if (result != QDialog::Accepted || entry.accountId.is_null())
        co_return std::nullopt;
    co_return entry;
}
