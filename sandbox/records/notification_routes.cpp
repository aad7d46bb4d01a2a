/*
 * Builds a member's notices by running a fixed table of queries over the company's records and
 * wording each row found in the caller's language. A notice is not stored; it is known by a key
 * made of its type and record id, and a read mark is a stored row with that key, the company and
 * the user. Marking as read therefore writes keys and then builds the list again to count what is
 * left. Announcements take a separate path: they are rows of their own table, hidden from a user
 * by a dismissal row.
 */
#include "records/notification_routes.h"

#include "storage/database.h"
#include "http/fields.h"
#include "http/router.h"

#include <QDate>
#include <QSet>
#include <QSqlRecord>

namespace {

// The limit applies to each watch separately, so one long list cannot crowd out the other kinds.
// The unread count covers only notices within these limits.
constexpr int perKind = 25;

// One kind of notice: the rows it comes from, chosen by a fixed query.
struct Watch {
    // Also the first part of the notice's key and the value that wording() chooses by. Renaming it
    // would part existing read marks from their notices.
    const char *type;
    const char *severity;
    // The area of rights a member needs some level in to get this kind of notice.
    const char *area;
    QString sql;            // binds the company id, the dates of `days`, then the limit
    QList<int> days;        // dates to bind, in days from today
};

const QList<Watch> &watches()
{
    // Dates are compared as ISO text. Overdue means strictly before today, so an invoice due today
    // is not listed yet. The ranges for cheques and contracts include both ends: on 2024-03-01 the
    // days {0, 7} cover 2024-03-01 to 2024-03-08. An item appears as soon as its stock equals the
    // reorder level, and a level of 0 turns the notice off. A new entry needs its own branch in
    // wording().
    static const QList<Watch> list = {
        {"low_stock", "warning", "inventory",
         QStringLiteral("SELECT body FROM records WHERE company_id = ? AND tbl = 'items'"
                        " AND json_extract(body, '$.kind') = 'stock' AND json_extract(body, '$.reorder_level') > 0"
                        " AND json_extract(body, '$.qty_on_hand') <= json_extract(body, '$.reorder_level')"
                        " ORDER BY id LIMIT ?"),
         {}},
        {"overdue_invoice", "danger", "sales",
         QStringLiteral("SELECT body FROM records WHERE company_id = ? AND tbl = 'invoices'"
                        " AND json_extract(body, '$.kind') = 'sales_invoice' AND json_extract(body, '$.status') = 'posted'"
                        " AND json_extract(body, '$.balance') > 0 AND json_extract(body, '$.due_date') < ?"
                        " ORDER BY json_extract(body, '$.due_date') LIMIT ?"),
         {0}},
        {"overdue_bill", "danger", "purchases",
         QStringLiteral("SELECT body FROM records WHERE company_id = ? AND tbl = 'invoices'"
                        " AND json_extract(body, '$.kind') = 'purchase_bill' AND json_extract(body, '$.status') = 'posted'"
                        " AND json_extract(body, '$.balance') > 0 AND json_extract(body, '$.due_date') < ?"
                        " ORDER BY json_extract(body, '$.due_date') LIMIT ?"),
         {0}},
        {"cheque_due", "warning", "cash",
         QStringLiteral("SELECT body FROM records WHERE company_id = ? AND tbl = 'cheques'"
                        " AND json_extract(body, '$.status') IN ('in_hand', 'issued')"
                        " AND json_extract(body, '$.due_date') >= ? AND json_extract(body, '$.due_date') <= ?"
                        " ORDER BY json_extract(body, '$.due_date') LIMIT ?"),
         {0, 7}},
        {"contract_ending", "info", "sales",
         QStringLiteral("SELECT body FROM records WHERE company_id = ? AND tbl = 'contracts'"
                        " AND json_extract(body, '$.status') = 'active'"
                        " AND json_extract(body, '$.end_date') >= ? AND json_extract(body, '$.end_date') <= ?"
                        " ORDER BY json_extract(body, '$.end_date') LIMIT ?"),
         {0, 30}},
    };
    return list;
}

QString amountOf(const Json &row, const char *key)
{
    // A missing amount counts as 0.
    return moneyText(toNumber(row.value(key, Json(0)))) + u' ' + textOf(row.value("currency", Json("")));
}

// Title and body of a notice about `row`, in `lang`.
std::pair<QString, QString> wording(const QString &type, const Json &row, Lang lang)
{
    const QString contact = localized(row.value("contact", Json::object()).value("name", Json()), lang);
    if (type == u"low_stock")
        return {Text{Msg::LowStockTitle, {localized(row.value("name", Json()), lang)}}.in(lang),
                Text{Msg::LowStockBody, {textOf(row.value("qty_on_hand", Json(0))), textOf(row.value("reorder_level", Json(0)))}}.in(lang)};
    if (type == u"overdue_invoice")
        return {Text{Msg::OverdueInvoiceTitle, {textOf(row.value("number", Json()))}}.in(lang),
                Text{Msg::OverdueInvoiceBody, {contact, amountOf(row, "balance"), textOf(row.value("due_date", Json()))}}.in(lang)};
    if (type == u"overdue_bill")
        return {Text{Msg::OverdueBillTitle, {textOf(row.value("number", Json()))}}.in(lang),
                Text{Msg::OverdueBillBody, {contact, amountOf(row, "balance"), textOf(row.value("due_date", Json()))}}.in(lang)};
    if (type == u"cheque_due")
        return {Text{Msg::ChequeDueTitle, {textOf(row.value("cheque_no", Json()))}}.in(lang),
                Text{Msg::ChequeDueBody, {contact, amountOf(row, "amount"), textOf(row.value("due_date", Json()))}}.in(lang)};
    // Reached by whatever type was not matched above, so a new kind without a branch would be
    // worded as an ending contract.
    return {Text{Msg::ContractEndingTitle, {textOf(row.value("title", Json()))}}.in(lang),
            Text{Msg::ContractEndingBody, {textOf(row.value("end_date", Json()))}}.in(lang)};
}

} // namespace

Json NotificationRoutes::_notifications(const Membership &member, Lang lang)
{
    // Read once into a set, so that each notice below needs a lookup in memory and not a query.
    QSet<QString> read;
    for (const QSqlRecord &row :
         _database.all(QStringLiteral("SELECT key FROM notification_reads WHERE company_id = ? AND user_id = ?"),
                       {member.companyId, member.userId}))
        read.insert(row.value(0).toString());

    // Taken once, so that all watches use the same day even if midnight passes while they run.
    const QDate today = QDate::currentDate();
    Json items = Json::array();
    for (const Watch &watch : watches()) {
        // Skipped before the query runs, so the unread count does not hint at records the member
        // may not see.
        if (member.level(QString::fromLatin1(watch.area)) == Level::None)
            continue;
        const QString type = QString::fromLatin1(watch.type);
        // The order must follow the question marks in the query. For cheque_due on 2024-03-01 the
        // values are the company id, 2024-03-01, 2024-03-08 and 25.
        QVariantList values = {member.companyId};
        for (const int days : watch.days)
            values.append(today.addDays(days).toString(Qt::ISODate));
        values.append(perKind);
        for (const QSqlRecord &record : _database.all(watch.sql, values)) {
            const Json row = Json::parse(record.value(0).toString().toStdString());
            // For example `overdue_bill:42`. Type and id alone make the key, so the same notice
            // finds its read mark each time the list is built.
            const QString key = type + u':' + textOf(row.at("id"));
            const auto [title, body] = wording(type, row, lang);
            items.push_back({{"key", key},
                             {"type", type},
                             {"severity", watch.severity},
                             {"title", title},
                             {"body", body},
                             {"read", read.contains(key)}});
        }
    }
    return items;
}

qint64 NotificationRoutes::_unread(const Json &notifications)
{
    qint64 unread = 0;
    // The comparison yields a bool, which adds 1 for an unread notice and 0 for a read one.
    for (const Json &notification : notifications)
        unread += notification["read"] == false;
    return unread;
}

void NotificationRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("notifications"), Access::Member, [this](Call &call) {
        const Json items = _notifications(call.member(), call.lang());
        return Response::json({{"unread", _unread(items)}, {"items", items}});
    });

    router.api("POST", QStringLiteral("notifications/read"), Access::Member, [this](Call &call) {
        const Json body = call.request.json();
        Fields fields(body);
        const bool all = fields.boolean("all").value_or(false);
        const Json keys = fields.list("keys").value_or(Json::array());
        // Failures are only noted here; check() below raises them before anything is written.
        for (const Json &key : keys)
            if (!key.is_string())
                fields.fail(QStringLiteral("keys"), {Msg::FieldText, {QStringLiteral("keys")}});
        if (!all && keys.empty())
            fields.fail(QStringLiteral("keys"), {Msg::FieldRequired, {QStringLiteral("keys")}});
        fields.check();

        Json marked = keys;
        // With "all" the keys sent are ignored and replaced by those of a freshly built list, so
        // the marks cover just the notices this member would be shown now.
        if (all) {
            marked = Json::array();
            for (const Json &notification : _notifications(call.member(), call.lang()))
                marked.push_back(notification["key"]);
        }
        Database::Transaction transaction(_database);
        // OR IGNORE lets a key that is already marked pass, so repeating the request does no harm.
        for (const Json &key : marked)
            _database.exec(QStringLiteral("INSERT OR IGNORE INTO notification_reads (company_id, user_id, key) VALUES (?, ?, ?)"),
                           {call.company(), call.user().id, key.get<QString>()});
        transaction.commit();
        // Built again after the commit, so the count already includes the new marks.
        return Response::json({{"unread", _unread(_notifications(call.member(), call.lang()))}});
    });

    router.api("GET", QStringLiteral("announcements"), Access::Signed, [this](Call &call) {
        Json list = Json::array();
        // Title and body are stored as JSON text and reduced to the caller's language here. The
        // two link columns may be NULL and are then sent as null, not as empty text.
        for (const QSqlRecord &row : _database.all(
                 QStringLiteral("SELECT id, level, title, body, link_url, link_label FROM announcements"
                                " WHERE id NOT IN (SELECT announcement_id FROM announcement_dismissals WHERE user_id = ?)"
                                " ORDER BY id"),
                 {call.user().id})) {
            list.push_back({{"id", row.value(0).toLongLong()},
                            {"level", row.value(1).toString()},
                            {"title", localized(Json::parse(row.value(2).toString().toStdString()), call.lang())},
                            {"body", localized(Json::parse(row.value(3).toString().toStdString()), call.lang())},
                            {"link_url", row.value(4).isNull() ? Json() : Json(row.value(4).toString())},
                            {"link_label", row.value(5).isNull() ? Json() : Json(row.value(5).toString())}});
        }
        return Response::json(list);
    });

    router.api("POST", QStringLiteral("announcements/{id}/dismiss"), Access::Signed, [this](Call &call) {
        // Looked up first, so an unknown id is answered as not found and leaves no dismissal
        // behind. Dismissing twice gives the same answer both times.
        if (!_database.scalar(QStringLiteral("SELECT id FROM announcements WHERE id = ?"), {call.id()}).isValid())
            throw HttpError::recordNotFound();
        _database.exec(QStringLiteral("INSERT OR IGNORE INTO announcement_dismissals (announcement_id, user_id) VALUES (?, ?)"),
                       {call.id(), call.user().id});
        return Response::json({{"dismissed", true}});
    });
}
