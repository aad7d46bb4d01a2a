/*
 * Maps the enum values in a kind's description to functions that build widgets or show notices.
 * Each lookup gives a plain function pointer, or null where there is nothing to build, so a caller
 * tests the result before calling it. The detail screen looks up its extra section here, and the
 * form awaits the notice after a successful creation. showCopyable is a separate helper that waits
 * on a dialog of its own.
 */
#include "record_hooks.h"

#include "components/dialogs.h"
#include "components/ui.h"
#include "resource_form_screen.h"
#include "screens/inventory/inventory_sections.h"
#include "screens/inventory/opening_balance_form.h"
#include "screens/inventory/stock_count_form.h"
#include "screens/inventory/landed_cost_form.h"
#include "screens/inventory/landed_cost_lines.h"
#include "sections/created_notices.h"
#include "sections/goal_progress.h"
#include "sections/people_admin_sections.h"
#include "sections/report_sections.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

// The switch has no default label, so a compiler's switch warning can point out an enumerator
// added without a case. The return after it covers a value outside the enumerators.
SectionBuilder sectionBuilder(DetailSection section)
{
    switch (section) {
    case DetailSection::none:
        return nullptr;
    case DetailSection::goalProgress:
        return goalProgressSection;
    case DetailSection::payrollLines:
        return payrollLinesSection;
    case DetailSection::auditChanges:
        return auditChangesSection;
    case DetailSection::storeWebhook:
        return storeWebhookSection;
    case DetailSection::webhookNote:
        return webhookNoteSection;
    case DetailSection::budgetReport:
        return budgetReportSection;
    case DetailSection::assetMaintenance:
        return assetMaintenanceSection;
    case DetailSection::landedCostLines:
        return landedCostLinesSection;
    case DetailSection::openingBalanceLines:
        return openingBalanceLinesSection;
    case DetailSection::stockCountLines:
        return stockCountLinesSection;
    }
    return nullptr;
}

CreatedNotice createdNotice(AfterCreate notice)
{
    switch (notice) {
    case AfterCreate::none:
        return nullptr;
    case AfterCreate::teamMember:
        return teamMemberNotice;
    case AfterCreate::storeWebhook:
        return storeWebhookNotice;
    case AfterCreate::webhookSecret:
        return webhookSecretNotice;
    }
    return nullptr;
}

CreationBuilder creationBuilder(CreateScreen screen)
{
    switch (screen) {
    case CreateScreen::genericForm:
        // The lambda captures nothing, so it converts to the plain pointer CreationBuilder. Its
        // return type must be written out: a deduced ResourceFormScreen pointer would not convert.
        // No row is passed, which puts the form in creating mode.
        return [](AppState &state, const ResourceSpec &spec) -> QWidget * { return new ResourceFormScreen(state, spec); };
    case CreateScreen::landedCost:
        return [](AppState &state, const ResourceSpec &) -> QWidget * { return new LandedCostForm(state); };
    case CreateScreen::openingBalance:
        return [](AppState &state, const ResourceSpec &) -> QWidget * { return new OpeningBalanceForm(state); };
    case CreateScreen::stockCount:
        return [](AppState &state, const ResourceSpec &) -> QWidget * { return new StockCountForm(state); };
    }
    return nullptr;
}

// The texts are taken by value because the coroutine outlives the caller's expression while the
// dialog is open.
QCoro::Task<> showCopyable(QWidget *context, QString title, QString text)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("copyable"));
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new ThemedLabel(title, {.weight = 600}));
    auto *value = new QLineEdit(text);
    value->setObjectName(QStringLiteral("copyableText"));
    value->setReadOnly(true);
    // An address or a secret must keep its character order even when the interface runs right to
    // left.
    value->setLayoutDirection(Qt::LeftToRight);
    value->setAccessibleName(title);
    value->setMinimumWidth(360);
    layout->addWidget(value);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // With the whole text selected, one copy command takes all of it.
    value->selectAll();
    // The dialog is a child of `context` and is destroyed with it if that happens during the wait.
    // The guard is then null and the deletion below is skipped.
    const QPointer<QDialog> guard(dialog);
    co_await openDialog(dialog);
    if (guard)
        guard->deleteLater();
}
