/*
 * Turns a refused outbox operation into texts a person can read. describeFailedChange() does all
 * the lookups in the open company's local tables and keeps the results in a FailedChange. From
 * then on facts() and failedChangesText() work without the app state: the first pairs the known
 * parts with labels, the second joins those pairs into plain text for several changes.
 */
#include "failed_change.h"

#include "core/app_state.h"
#include "core/format.h"
#include "core/local_db.h"
#include "records/invoice_kinds.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

struct Tr {
    // Gives the plain functions here a tr() whose texts are looked up under "SettingsPage";
    // another name would miss the translations kept there.
    Q_DECLARE_TR_FUNCTIONS(SettingsPage)
};

// A record of the open company's local table by its key, or null.
Json localRecord(AppState &state, const QString &table, const QString &key)
{
    // Table stores are named by company, so without an open one there is nothing to look in.
    if (!state.companyId())
        return Json();
    return state.db().get(LocalDb::tableStore(*state.companyId(), table), key).value_or(Json());
}

QString nameIn(AppState &state, const QString &table, const Json &id)
{
    const Json record = id.is_null() ? Json() : localRecord(state, table, json::text(id));
    if (!record.is_null())
        return state.t(json::member(record, "name"));
    // A record that is not held locally still shows which one was meant, for example "#42"; only a
    // null id gives an empty name.
    return id.is_null() ? QString() : u'#' + json::text(id);
}

QString kindOf(const QString &type, const Json &data)
{
    if (type == u"invoice.create")
        return kindLabel(json::text(json::member(data, "kind")));
    if (type == u"pos.sale")
        return Tr::tr("Counter sale");
    if (type == u"payment.create")
        return Tr::tr("Payment");
    if (type == u"item.upsert")
        return Tr::tr("Item");
    if (type == u"contact.upsert")
        return Tr::tr("Contact");
    // An unlisted type shows under its own stored name instead of a blank.
    return type;
}

// "Name × 2 @ 15.00": the item (or the line's own description), the
// quantity and, when the line names one, the price.
QString lineText(AppState &state, const Json &line)
{
    QString name = nameIn(state, QStringLiteral("items"), json::member(line, "item_id"));
    // Item "Bolt" with description "zinc" gives "Bolt — zinc"; a line without an item shows the
    // description alone.
    if (const QString description = state.t(json::member(line, "description")); !description.isEmpty())
        name = name.isEmpty() ? description : name + u" — " + description;
    QString text = name + u" × " + ltr(qty(json::member(line, "qty")));
    // Only a null price is left out, so a price of 0 is still shown.
    if (const Json &price = json::member(line, "price"); !price.is_null())
        text += u" @ " + ltr(money(price));
    return text;
}

QString withCurrency(const QString &amount, const Json &currency)
{
    const QString code = json::text(currency);
    // Amount and code are wrapped as one piece, so that "15.00 EUR" keeps its order inside
    // right-to-left text.
    return ltr(code.isEmpty() ? amount : amount + u' ' + code);
}

// The total as the provisional row showed it, else the amount the data names.
QString totalOf(AppState &state, const Json &operation, const Json &data)
{
    const Json &table = json::member(operation, "table");
    if (table.is_string()) {
        // The provisional row is stored under "local:" and the operation's uuid. Its "total" is
        // preferred to its "amount", and a row with neither falls through to the amount in the
        // data.
        const Json row = localRecord(state, json::text(table), QStringLiteral("local:") + json::text(json::member(operation, "uuid")));
        if (const Json &total = json::member(row, "total"); !total.is_null())
            return withCurrency(money(total), json::member(row, "currency"));
        if (const Json &amount = json::member(row, "amount"); !amount.is_null())
            return withCurrency(money(amount), json::member(row, "currency"));
    }
    if (const Json &amount = json::member(data, "amount"); !amount.is_null())
        return withCurrency(money(amount), json::member(data, "currency"));
    return {};
}

QString createdText(const Json &createdAt)
{
    const QDateTime time = QDateTime::fromString(json::text(createdAt), Qt::ISODateWithMs);
    // Seconds are dropped for display; a time that cannot be parsed is shown as it was stored.
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : json::text(createdAt);
}

// A text without the marks that keep figures left to right on screen; in a
// message to support they would only be invisible noise.
QString plain(QString text)
{
    // The Unicode isolates: three marks that open one and the mark that closes it, removed
    // together so that no half of a pair is left.
    for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}

} // namespace

FailedChange describeFailedChange(AppState &state, const Json &operation)
{
    const Json &data = json::member(operation, "data");
    FailedChange change;
    change.uuid = json::text(json::member(operation, "uuid"));
    change.type = json::text(json::member(operation, "type"));
    change.error = json::text(json::member(operation, "error"));
    change.kind = kindOf(change.type, data);
    change.createdAt = createdText(json::member(operation, "created_at"));
    // The first ten characters are the yyyy-MM-dd part, so a time stored after it is cut off.
    change.date = json::text(json::member(data, "date")).left(10);
    // An upsert carries the record itself, so its name is read from the data; other types point to
    // a contact by id.
    change.party = change.type.endsWith(u".upsert") ? state.t(json::member(data, "name"))
                                                     : nameIn(state, QStringLiteral("contacts"), json::member(data, "contact_id"));
    if (const Json &lines = json::member(data, "lines"); lines.is_array())
        for (const Json &line : lines)
            change.lines << lineText(state, line);
    change.total = totalOf(state, operation, data);
    // A copy, so the data can still be edited and sent again when the operation passed in is gone.
    change.data = data;
    return change;
}

QList<std::pair<QString, QString>> FailedChange::facts() const
{
    const bool record = type.endsWith(u".upsert");
    QList<std::pair<QString, QString>> shown{{Tr::tr("Kind"), kind}, {Tr::tr("Made on this device"), ltr(createdAt)}};
    if (!date.isEmpty())
        shown.append({Tr::tr("Date"), ltr(date)});
    if (!party.isEmpty())
        shown.append({record ? Tr::tr("Name") : Tr::tr("Contact"), party});
    if (!lines.isEmpty())
        shown.append({Tr::tr("Lines"), lines.join(u'\n')});
    if (!total.isEmpty())
        shown.append({Tr::tr("Total"), total});
    // Added even without a message, so the reader can tell that none was given.
    shown.append({Tr::tr("Message from the service"), error.isEmpty() ? Tr::tr("No message") : error});
    return shown;
}

QString failedChangesText(const QList<FailedChange> &changes)
{
    QStringList blocks;
    for (const FailedChange &change : changes) {
        QStringList block{change.type + u' ' + change.uuid};
        for (const auto &[label, value] : change.facts())
            block << label + u": " + plain(value).replace(u'\n', QStringLiteral("\n    "));
        blocks << block.join(u'\n');
    }
    // A blank line separates the changes; an empty list gives just a line break.
    return blocks.join(u"\n\n") + u'\n';
}
