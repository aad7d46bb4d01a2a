#pragma once

// What the help desk, chat and assistant suites share: a signed-in
// installation with a company open and a quiet synchronisation service, and
// a window holding a page stack for the screen under test.

#include "components/bottom_sheet.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "screen_fixture.h"
#include "support/widget_lookup.h"

#include <memory>

namespace desk {

constexpr qint64 companyId = 4;
constexpr qint64 userId = 1;

inline Json me()
{
    Json me = Json::object();
    me["user"] = Json{{"id", userId}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({Json{{"id", companyId}, {"name", "Nada Store"}, {"role", "owner"}}});
    return me;
}

struct Desk {
    Installation installation;
    PageStack *stack = new PageStack;
    std::unique_ptr<Window> window;

    explicit Desk(const QString &lang = u"en"_qs) : installation(lang, me())
    {
        Routes &routes = installation.routes;
        routes.on(u"POST sync/devices"_qs, Json::object());
        routes.on(u"POST sync/push"_qs, Json{{"results", Json::array()}});
        routes.on(u"GET sync/pull"_qs,
                  Json{{"changes", Json::object()}, {"has_more", false}, {"server_time", "2026-12-01T00:00:00.000Z"}});
        installation.state->selectCompany(companyId);
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
    }

    // Shows `screen` as the root of the page stack in a window `width` wide.
    template <typename Screen>
    Screen *show(Screen *screen, int width = 1100)
    {
        stack->setRoot(screen);
        window = std::make_unique<Window>(stack, width);
        return screen;
    }

    AppState &state() { return *installation.state; }
    Routes &routes() { return installation.routes; }
};

} // namespace desk
