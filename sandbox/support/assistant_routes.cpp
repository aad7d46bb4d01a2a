/*
 * Answers a member's help question and keeps the exchange. The handler picks the question out of
 * the posted messages, asks the help index for an article in the request's language, then settles
 * the conversation id and stores question and reply under it in one transaction. The id is settled
 * first because both message rows carry it, and it may differ from the one the client sent.
 */
#include "support/assistant_routes.h"

#include "http/fields.h"
#include "http/router.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "support/help_articles.h"

#include <QUuid>

// The id, company and user are matched in a single query, so an unknown id and another member's id
// both give no row and take the same path to a fresh id. An empty id skips the query.
QString AssistantRoutes::_conversation(const Membership &member, const QString &given)
{
    if (!given.isEmpty()
        && _database
               .scalar(QStringLiteral("SELECT 1 FROM assistant_conversations WHERE id = ? AND company_id = ? AND user_id = ?"),
                       {given, member.companyId, member.userId})
               .isValid())
        return given;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    _database.exec(QStringLiteral("INSERT INTO assistant_conversations (id, company_id, user_id, created_at) VALUES (?, ?, ?, ?)"),
                   {id, member.companyId, member.userId, _clock.next()});
    return id;
}

// An empty article is stored as NULL, which sets questions and unanswered replies apart from
// replies taken from an article.
void AssistantRoutes::_remember(const QString &conversation, const QString &role, const QString &content,
                                const QString &article)
{
    _database.exec(QStringLiteral("INSERT INTO assistant_messages (conversation_id, role, content, article, created_at)"
                                  " VALUES (?, ?, ?, ?, ?)"),
                   {conversation, role, content, article.isEmpty() ? QVariant() : QVariant(article), _clock.next()});
}

void AssistantRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("assistant"), Access::Member, [this](Call &call) {
        Fields fields(call.request.json());
        const std::optional<Json> messages = fields.objects("messages", Fields::Required);
        const QString given = fields.text("conversation").value_or(QString());
        fields.check();
        // The question is the newest message the person wrote; the history
        // before it is the client's copy of what this service keeps already.
        QString question;
        // Walks back from the newest message and passes over user messages that are blank after
        // trimming: for user "A", assistant "B", user " " the question is "A".
        for (auto message = messages->rbegin(); message != messages->rend() && question.isEmpty(); ++message)
            if (message->value("role", Json()) == "user")
                question = textOf(message->value("content", Json())).trimmed();
        if (question.isEmpty())
            throw HttpError::invalid(QStringLiteral("messages"), {Msg::FieldRequired, {QStringLiteral("messages")}});

        const std::optional<HelpArticle> article = _index.answer(question, call.lang());
        const QString reply = article ? article->reply() : translate(Msg::AssistantNoAnswer, call.lang());

        // The article lookup is done by now, so the transaction spans only the conversation check
        // and the writes.
        Database::Transaction transaction(_database);
        const QString conversation = _conversation(call.member(), given);
        _remember(conversation, QStringLiteral("user"), question, {});
        _remember(conversation, QStringLiteral("assistant"), reply, article ? article->slug : QString());
        transaction.commit();
        return Response::json({{"reply", reply},
                               {"conversation", conversation},
                               {"handoff", !article.has_value()},
                               {"article", article ? Json(article->slug) : Json()}});
    });
}
