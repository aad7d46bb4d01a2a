/*
 * Serves the team chat: the list of threads, a page of one thread's messages, and posting a
 * message. The general channel and the private threads share one table, and inThread with
 * threadValues decides which rows make up a thread for the asking member. Both routes that name a
 * peer pass it through _peer before touching the tables. Fetching messages also moves the reader's
 * mark in chat_reads, from which the thread list takes its unread counts; posting leaves that mark
 * alone.
 */
#include "support/chat_routes.h"

#include "auth/companies.h"
#include "http/fields.h"
#include "http/router.h"
#include "storage/clock.h"
#include "storage/database.h"

#include <algorithm>

namespace {

// The messages of one thread, as seen by a member: binds the company, the
// peer, the member, the peer, the peer and the member.
const QString inThread = QStringLiteral(
    " m.company_id = ? AND ((? = 0 AND m.peer_id = 0) OR (m.peer_id <> 0 AND"
    " ((m.sender_id = ? AND m.peer_id = ?) OR (m.sender_id = ? AND m.peer_id = ?))))");

// Must keep the placeholder order of inThread. Further values are appended, because inThread comes
// before the other conditions in each query. For member 7 and peer 9 in company 3 this gives 3, 9,
// 7, 9, 9, 7, which selects the messages from 7 to 9 and from 9 to 7.
QVariantList threadValues(const Membership &member, qint64 peer)
{
    return {member.companyId, peer, member.userId, peer, peer, member.userId};
}

// Read back by position, so the order here is tied to row.value(0) to row.value(4) in the message
// route.
const QString messageColumns = QStringLiteral("m.id, m.sender_id, u.name, m.body, m.created_at");

} // namespace

qint64 ChatRoutes::_peer(const Membership &member, const QString &segment)
{
    bool ok = false;
    const qint64 peer = segment.toLongLong(&ok);
    // Only the plain text "0" names the general channel; "00" also parses to 0 but falls through
    // to the 403.
    if (ok && peer == 0 && segment == u"0")
        return 0;
    if (ok && peer > 0 && peer != member.userId) {
        const QList<TeamMember> members = _companies.members(member.companyId);
        if (std::any_of(members.cbegin(), members.cend(), [peer](const TeamMember &m) { return m.user.id == peer; }))
            return peer;
    }
    throw HttpError(403, "not_a_member", {Msg::ChatPeerNotMember});
}

Json ChatRoutes::_message(const Membership &member, qint64 id, qint64 sender, const QString &senderName,
                          const QString &body, const QString &at)
{
    return {{"id", id},
            {"mine", sender == member.userId},
            {"sender_id", sender},
            {"sender", senderName},
            {"body", body},
            {"created_at", at}};
}

Json ChatRoutes::_threads(const Membership &member)
{
    struct Thread {
        qint64 peer;
        QString name;
        Json last;
        qint64 lastId = 0;
        qint64 unread = 0;
    };
    QList<Thread> threads;
    threads.append({.peer = 0, .name = {}, .last = Json()});
    for (const TeamMember &other : _companies.members(member.companyId))
        if (other.user.id != member.userId)
            threads.append({.peer = other.user.id, .name = other.user.name, .last = Json()});

    for (Thread &thread : threads) {
        const QVariantList values = threadValues(member, thread.peer);
        if (const auto last = _database.one(
                u"SELECT m.id, m.body, m.created_at FROM chat_messages m WHERE" + inThread + u" ORDER BY m.id DESC LIMIT 1",
                values)) {
            thread.lastId = last->value(0).toLongLong();
            thread.last = {{"id", thread.lastId}, {"body", last->value(1).toString()}, {"created_at", last->value(2).toString()}};
        }
        // The added values are the sender to leave out, then the key of the read mark. With no
        // mark, COALESCE gives 0 and all messages from others count. With the mark at 40, message
        // 41 from the member and 42 and 43 from others, the count is 2.
        QVariantList unreadValues = values;
        unreadValues << member.userId << member.companyId << member.userId << thread.peer;
        thread.unread = _database
                            .scalar(u"SELECT COUNT(*) FROM chat_messages m WHERE" + inThread +
                                        u" AND m.sender_id <> ? AND m.id > COALESCE((SELECT last_id FROM chat_reads"
                                        u" WHERE company_id = ? AND user_id = ? AND peer_id = ?), 0)",
                                    unreadValues)
                            .toLongLong();
    }
    // The general channel first, then the liveliest conversations, then by name.
    std::stable_sort(threads.begin() + 1, threads.end(), [](const Thread &a, const Thread &b) {
        // A higher last id means a more recent message. Threads without messages keep lastId 0 and
        // so sink to the end, ordered by name.
        return a.lastId != b.lastId ? a.lastId > b.lastId : a.name.localeAwareCompare(b.name) < 0;
    });

    Json list = Json::array();
    for (const Thread &thread : threads) {
        Json row = {{"peer", thread.peer}, {"last", thread.last}, {"unread", thread.unread}};
        if (thread.peer != 0)
            row["user"] = {{"id", thread.peer}, {"name", thread.name}};
        list.push_back(row);
    }
    return list;
}

void ChatRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("chat"), Access::Member,
               [this](Call &call) { return Response::json({{"threads", _threads(call.member())}}); });

    router.api("GET", QStringLiteral("chat/{peer}"), Access::Member, [this](Call &call) {
        const Membership &member = call.member();
        const qint64 peer = _peer(member, call.captures.value(0));
        std::optional<qint64> after;
        if (call.request.hasParam(QStringLiteral("after"))) {
            bool ok = false;
            after = call.request.param(QStringLiteral("after")).toLongLong(&ok);
            if (!ok || *after < 0)
                throw HttpError::invalid(QStringLiteral("after"), {Msg::FieldInteger, {QStringLiteral("after")}});
        }
        QVariantList values = threadValues(member, peer);
        QString sql;
        // With after, the page starts at the oldest message beyond that id, so a client can repeat
        // the call with the last id it got until the list comes back empty.
        if (after) {
            values << *after << pageSize;
            sql = u"SELECT " + messageColumns + u" FROM chat_messages m JOIN users u ON u.id = m.sender_id WHERE" +
                  inThread + u" AND m.id > ? ORDER BY m.id LIMIT ?";
        } else {
            // The newest page, oldest first.
            values << pageSize;
            // The inner query has to sort descending for LIMIT to keep the newest rows; the outer
            // one restores ascending order, which the read mark below relies on.
            sql = u"SELECT * FROM (SELECT " + messageColumns +
                  u" FROM chat_messages m JOIN users u ON u.id = m.sender_id WHERE" + inThread +
                  u" ORDER BY m.id DESC LIMIT ?) ORDER BY id";
        }
        Json list = Json::array();
        qint64 newest = 0;
        for (const QSqlRecord &row : _database.all(sql, values)) {
            newest = row.value(0).toLongLong();
            list.push_back(_message(member, newest, row.value(1).toLongLong(), row.value(2).toString(),
                                    row.value(3).toString(), row.value(4).toString()));
        }
        // An empty page leaves the mark as it is. MAX stops it from moving back when older
        // messages are fetched again: with the mark at 900, a page ending at 200 keeps 900.
        if (newest > 0)
            _database.exec(QStringLiteral("INSERT INTO chat_reads (company_id, user_id, peer_id, last_id) VALUES (?, ?, ?, ?)"
                                          " ON CONFLICT (company_id, user_id, peer_id)"
                                          " DO UPDATE SET last_id = MAX(last_id, excluded.last_id)"),
                           {member.companyId, member.userId, peer, newest});
        return Response::json(list);
    });

    router.api("POST", QStringLiteral("chat/{peer}"), Access::Member, [this](Call &call) {
        const Membership &member = call.member();
        const qint64 peer = _peer(member, call.captures.value(0));
        Fields fields(call.request.json());
        const std::optional<QString> body = fields.text("body", Fields::Required);
        fields.check();
        const QString text = body->trimmed();
        const QString now = _clock.next();
        _database.exec(QStringLiteral("INSERT INTO chat_messages (company_id, sender_id, peer_id, body, created_at)"
                                      " VALUES (?, ?, ?, ?, ?)"),
                       {member.companyId, member.userId, peer, text, now});
        // Has to follow the INSERT directly, since another insert on the same connection would
        // change the value.
        const qint64 id = _database.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        return Response::json(_message(member, id, member.userId, member.userName, text, now), 201);
    });
}
