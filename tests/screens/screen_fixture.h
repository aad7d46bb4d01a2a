#pragma once

// What the screen suites share: one installation of the application
// (preferences, local store, token storage and its state) whose server is a
// scripted HTTP server on 127.0.0.1 answering by route, and a window of a
// chosen width to show a screen in.

#include "components/message_bar.h"
#include "core/app_state.h"
#include "core/json.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "support/dialogs.h"
#include "support/scripted_server.h"
#include "theme/quibel_theme.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

inline ScriptedReply jsonReply(const Json &value, int status = 200)
{
    return ScriptedReply::json(json::encode(value), status);
}

// A failure as the service words it.
inline ScriptedReply failureReply(const char *message, int status = 422)
{
    Json body = Json::object();
    body["message"] = message;
    return jsonReply(body, status);
}

inline Json bodyOf(const RecordedRequest &request)
{
    return Json::parse(request.body.toStdString(), nullptr, false);
}

// "METHOD path", the path below "/api/v1/" as sent (still percent-encoded),
// without its query.
inline QString routeOf(const RecordedRequest &request)
{
    return QString::fromLatin1(request.method) + u' ' + request.url.path(QUrl::FullyEncoded).section(u"/api/v1/"_qs, 1);
}

// Answers each route by its script: fixed replies given in turn (the last
// one repeating), or a function of the request. Routes nobody scripted
// answer 404, so a test sees what it did not expect.
class Routes {
public:
    using Answer = std::function<ScriptedReply(const RecordedRequest &)>;

    // Unbound: whoever scripts the server hands requests to answer().
    Routes() = default;
    explicit Routes(ScriptedServer &server)
    {
        server.setScript([this](const RecordedRequest &request) { return answer(request); });
    }

    void on(const QString &route, Answer answer) { _answers[route] = std::move(answer); }
    void on(const QString &route, QList<ScriptedReply> replies)
    {
        on(route, [replies, next = qsizetype(0)](const RecordedRequest &) mutable {
            return replies.value(std::min(next++, replies.size() - 1));
        });
    }
    void on(const QString &route, ScriptedReply reply) { on(route, QList<ScriptedReply>{std::move(reply)}); }
    void on(const QString &route, const Json &reply) { on(route, jsonReply(reply)); }

    // The requests received for a route, in order.
    QList<RecordedRequest> to(const QString &route) const { return _received.value(route); }
    int count(const QString &route) const { return int(_received.value(route).size()); }
    int total() const { return _total; }

    ScriptedReply answer(const RecordedRequest &request)
    {
        const QString route = routeOf(request);
        _received[route].append(request);
        ++_total;
        const auto scripted = _answers.find(route);
        return scripted == _answers.end() ? failureReply("not scripted", 404) : (*scripted)(request);
    }

private:
    QHash<QString, Answer> _answers;
    QHash<QString, QList<RecordedRequest>> _received;
    int _total = 0;
};

struct Installation {
    QTemporaryDir folder;
    QSettings preferences{folder.filePath(u"prefs.ini"_qs), QSettings::IniFormat};
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(u"quibel.db"_qs));
    MemoryTokenStore tokens;
    ScriptedServer server;
    Routes routes{server};
    std::unique_ptr<AppState> state;

    // Signed in with `companies` stored, when given; the refresh that a
    // signed-in start begins is answered with `me` (404 when empty).
    explicit Installation(const QString &lang = u"en"_qs, std::optional<Json> me = std::nullopt)
    {
        preferences.setValue(u"base_url"_qs, server.baseUrl());
        preferences.setValue(u"locale"_qs, lang);
        if (me) {
            tokens.write(u"token-1"_qs);
            preferences.setValue(u"companies"_qs, QString::fromUtf8(json::encode(me->value("companies", Json::array()))));
            routes.on(u"GET auth/me"_qs, *me);
        }
        state = std::make_unique<AppState>(preferences, *db, tokens);
        LanguageCatalog::apply(L::fromCode(lang));
    }
};

// A window of a given size holding one screen, as the root would.
struct Window {
    QWidget frame;

    explicit Window(QWidget *screen, int width = 1100, int height = 760)
    {
        auto *column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(screen);
        frame.setLayoutDirection(QGuiApplication::layoutDirection());
        frame.resize(width, height);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    }
};

inline QString messageShown(const QWidget *context)
{
    const MessageBar *bar = MessageBar::current(context);
    return bar ? bar->text() : QString();
}
