#include "screen_directory.h"

#include "components/page.h"
#include "components/ui.h"
#include "screens/resource_specs/resource_catalog.h"
#include "screens/resources/resource_list_screen.h"

#include <QCoreApplication>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ScreenDirectory)
};

QWidget *comingSoonPage(const QString &title)
{
    auto *notice = new EmptyState(QStringLiteral("construction"),
                                  Tr::tr("This screen is on its way. It arrives with one of the next versions."));
    auto *page = new AppPage({.title = title, .body = notice});
    page->setObjectName(QStringLiteral("comingSoon"));
    return page;
}

} // namespace

NavScreenFactory screenDirectory(AppState &state)
{
    return [&state](const NavTarget &target, const QString &label) -> std::function<QWidget *()> {
        if (target.kind == NavTarget::Kind::ResourceList)
            if (const ResourceSpec *spec = findResourceSpec(target.name))
                return [&state, spec] { return new ResourceListScreen(state, *spec); };
        return [label] { return comingSoonPage(label); };
    };
}
