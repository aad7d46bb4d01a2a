#include "screen_directory.h"

#include "components/page.h"
#include "components/ui.h"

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

NavScreenFactory screenDirectory(AppState &)
{
    return [](const NavTarget &, const QString &label) -> std::function<QWidget *()> {
        return [label] { return comingSoonPage(label); };
    };
}
