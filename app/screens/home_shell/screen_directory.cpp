/*
 * Turns the targets named in the menu into functions that create the matching screens. servedBy
 * classifies a target by looking its name up in the place that belongs to its kind, and
 * screenDirectory returns a factory that picks a builder from that answer. The lookup happens when
 * the menu is built, while the widget is created only when the builder is called. A target that
 * cannot be served still gets a builder, for a placeholder page.
 */
#include "screen_directory.h"

#include "components/page.h"
#include "components/ui.h"
#include "records/resource_catalog.h"
#include "screens/accounts/accounts_screen.h"
#include "screens/bank/bank_reconciliation_screen.h"
#include "screens/catalog/catalog_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/inventory/serials_screen.h"
#include "screens/invoices/invoices_screen.h"
#include "screens/payment_methods/payment_methods_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/price_lists/price_lists_screen.h"
#include "screens/reports/report_screen.h"
#include "screens/reports/table_report_screen.h"
#include "screens/resources/resource_list_screen.h"
#include "screens/support/chat_screen.h"
#include "screens/support/support_screen.h"
#include "screens/roles/roles_screen.h"
#include "screens/settings/settings_screen.h"

#include <QCoreApplication>

namespace {

// Gives the free functions here a tr() with the translation context "ScreenDirectory", since they
// belong to no QObject class.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ScreenDirectory)
};

using Builder = std::function<QWidget *(AppState &state, const NavTarget &target)>;

// Screens of their own, by the name the menu gives them.
const QHash<QString, Builder> &dedicatedScreens()
{
    static const QHash<QString, Builder> screens{
        {QStringLiteral("InvoicesScreen"),
         [](AppState &state, const NavTarget &target) -> QWidget * {
             // Any variant other than "sales" gives false, so the menu's "purchase" entry takes
             // that path.
             return new InvoicesScreen(state, target.variant == u"sales");
         }},
        {QStringLiteral("CatalogScreen"),
         [](AppState &state, const NavTarget &target) -> QWidget * {
             // "contacts" gives 1; "items" and any other variant give 0.
             return new CatalogScreen(state, target.variant == u"contacts" ? 1 : 0);
         }},
        {QStringLiteral("PriceListsScreen"),
         [](AppState &state, const NavTarget &) -> QWidget * { return new PriceListsScreen(state); }},
        {QStringLiteral("PaymentMethodsScreen"),
         [](AppState &state, const NavTarget &) -> QWidget * { return new PaymentMethodsScreen(state); }},
        {QStringLiteral("AccountsScreen"),
         [](AppState &state, const NavTarget &) -> QWidget * { return new AccountsScreen(state); }},
        {QStringLiteral("PosScreen"), [](AppState &state, const NavTarget &) -> QWidget * { return new PosScreen(state); }},
        {QStringLiteral("DashboardScreen"),
         [](AppState &state, const NavTarget &) -> QWidget * { return new DashboardScreen(state); }},
        {QStringLiteral("SerialsScreen"),
         [](AppState &state, const NavTarget &) -> QWidget * { return new SerialsScreen(state); }},
        {QStringLiteral("BankReconciliationScreen"),
         [](AppState &state, const NavTarget &) -> QWidget * { return new BankReconciliationScreen(state); }},
        {QStringLiteral("SupportScreen"),
         [](AppState &state, const NavTarget &) -> QWidget * { return new SupportScreen(state); }},
        {QStringLiteral("ChatScreen"), [](AppState &state, const NavTarget &) -> QWidget * { return new ChatScreen(state); }},
        {QStringLiteral("RolesScreen"),
         [](AppState &state, const NavTarget &) -> QWidget * { return new RolesScreen(state); }},
        {QStringLiteral("SettingsScreen"),
         [](AppState &state, const NavTarget &) -> QWidget * { return new SettingsScreen(state); }},
    };
    return screens;
}

// Screens the menu names that later versions bring.
const QStringList &stillToBuild()
{
    // While this list is empty, servedBy cannot answer StillToBuild, and a screen name missing
    // from dedicatedScreens comes out as Unknown.
    static const QStringList names{};
    return names;
}

QWidget *comingSoonPage(const QString &title)
{
    auto *notice = new EmptyState(QStringLiteral("construction"),
                                  Tr::tr("This screen is on its way. It arrives with one of the next versions."));
    auto *page = new AppPage({.title = title, .body = notice});
    page->setObjectName(QStringLiteral("comingSoon"));
    return page;
}

} // namespace

Served servedBy(const NavTarget &target)
{
    // There is no default case, so compilers that check switches over enums can point out a newly
    // added Kind. The return after the switch covers a value outside the enum.
    switch (target.kind) {
    case NavTarget::Kind::ResourceList:
        return findResourceSpec(target.name) ? Served::Description : Served::Unknown;
    case NavTarget::Kind::Report:
        return reportKindNamed(target.name) ? Served::Dedicated : Served::Unknown;
    case NavTarget::Kind::TableReport:
        return tableReportNamed(target.name) ? Served::Dedicated : Served::Unknown;
    case NavTarget::Kind::Screen:
        if (dedicatedScreens().contains(target.name))
            return Served::Dedicated;
        return stillToBuild().contains(target.name) ? Served::StillToBuild : Served::Unknown;
    }
    return Served::Unknown;
}

NavScreenFactory screenDirectory(AppState &state)
{
    // The factory and the builders it returns hold `state` by reference, so the AppState has to
    // outlive the menu made with them.
    return [&state](const NavTarget &target, const QString &label) -> std::function<QWidget *()> {
        switch (servedBy(target)) {
        case Served::Description:
            // The pointer is not null here, because servedBy answers Description only after
            // finding it. It is kept until the entry is opened, so the description must still
            // exist then.
            return [&state, spec = findResourceSpec(target.name)] { return new ResourceListScreen(state, *spec); };
        case Served::Dedicated:
            // Dedicated covers three kinds, told apart here. The results of both report lookups
            // are dereferenced unchecked because servedBy has just seen them succeed for the same
            // name.
            if (target.kind == NavTarget::Kind::Report)
                return [&state, kind = *reportKindNamed(target.name)] { return new ReportScreen(state, kind); };
            if (target.kind == NavTarget::Kind::TableReport)
                return [&state, report = *tableReportNamed(target.name)] { return new TableReportScreen(state, report); };
            // Target and builder are copied into the lambda, as the references passed to the
            // factory may be gone when it runs.
            return [&state, target, build = dedicatedScreens().value(target.name)] { return build(state, target); };
        case Served::StillToBuild:
        case Served::Unknown:
            break;
        }
        // Reached by both remaining answers, so the factory never returns an empty function, which
        // the menu would take for a group.
        return [label] { return comingSoonPage(label); };
    };
}
