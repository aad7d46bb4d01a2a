/*
 * Turns a store's webhook into one StoreOrder shape and checks its signature. A platform is looked
 * up by key in a fixed table that pairs a signature header and encoding with a reader function.
 * Each reader picks its platform's members into the same intermediate JSON object, which a single
 * common reader then validates. Checking the signature and reading the order are separate calls,
 * and reading does not look at the signature, so a caller has to make both.
 */
#include "sync/store_platforms.h"

#include "http/fields.h"
#include "auth/secrets.h"

#include <QMessageAuthenticationCode>

#include <initializer_list>

namespace {

// The member at `path` below `value`, or null wherever the path breaks off:
// store payloads are read, not trusted to have every level.
Json at(const Json &value, std::initializer_list<const char *> path)
{
    // The pointer walks through the caller's JSON without copying; only the member that is reached
    // is copied, on return.
    const Json *current = &value;
    for (const char *key : path) {
        // The object test also ends the walk at an array, a string or null, and contains() keeps
        // the const at() below from throwing on a missing key.
        if (!current->is_object() || !current->contains(key))
            return nullptr;
        current = &current->at(key);
    }
    return *current;
}

QString joinedName(const Json &person)
{
    // The space is added whatever the parts hold, so the trim takes it off again when one is
    // empty: "" and "Ali" give " Ali", then "Ali".
    const QString name = textOf(at(person, {"first_name"})) + u' ' + textOf(at(person, {"last_name"}));
    return name.trimmed();
}

// Each platform's lines as {"sku", "quantity", "price"}; anything that is not
// a list of objects is passed on as it is, for the common reader to refuse.
template <typename Line>
Json mappedLines(const Json &lines, Line line)
{
    if (!lines.is_array())
        return lines;
    Json mapped = Json::array();
    // An element that is no object keeps its place, so the index in a later refusal still matches
    // the store's own line.
    for (const Json &element : lines)
        mapped.push_back(element.is_object() ? line(element) : element);
    return mapped;
}

Json simpleLine(const Json &line)
{
    return {{"sku", at(line, {"sku"})}, {"quantity", at(line, {"quantity"})}, {"price", at(line, {"price"})}};
}

// The orders of every platform, brought to one shape, are read here: the
// problems are named by that shape's members ("lines.0.sku").
StoreOrder common(const Json &order)
{
    Fields fields(order);
    StoreOrder result;
    if (const std::optional<qint64> id = fields.integer("id", Fields::Required))
        result.id = QString::number(*id);
    result.number = textOf(at(order, {"number"}));
    // An order with id 1042 and no number of its own is called "1042".
    if (result.number.isEmpty())
        result.number = result.id;
    result.customerName = textOf(at(order, {"customer_name"}));
    result.email = fields.text("email").value_or(QString()).trimmed();
    result.currency = fields.text("currency").value_or(QString()).trimmed();
    result.paid = order.value("paid", false);

    const std::optional<Json> lines = fields.objects("lines", Fields::Required);
    // An empty list is a valid list to objects(), so it is refused here, under the same message as
    // a missing one.
    if (lines && lines->empty())
        fields.fail(QStringLiteral("lines"), {Msg::FieldRequired, {QStringLiteral("lines")}});
    for (std::size_t index = 0; lines && index < lines->size(); ++index) {
        const QString prefix = QStringLiteral("lines.%1.").arg(index);
        Fields line((*lines)[index], prefix);
        const std::optional<QString> sku = line.text("sku", Fields::Required);
        const std::optional<double> qty = line.number("quantity", Fields::Required);
        const std::optional<double> price = line.number("price", Fields::Required);
        // A quantity has to be above zero, but a price of zero passes, so a free line is accepted.
        if (qty && *qty <= 0)
            line.fail(prefix + u"quantity", {Msg::FieldPositive, {prefix + u"quantity"}});
        if (price && *price < 0)
            line.fail(prefix + u"price", {Msg::FieldNegative, {prefix + u"price"}});
        // The three optionals are dereferenced only when the line has recorded no failure.
        if (line.ok())
            result.lines.append({sku->trimmed(), *qty, *price});
        fields.adopt(line);
    }
    // Until here the result may be partial; failures of the order and of its lines have been
    // gathered, to be reported together.
    fields.check();
    return result;
}

// WooCommerce posts the order itself; "date_paid" is set once it is paid.
StoreOrder wooCommerce(const Json &body)
{
    const Json billing = at(body, {"billing"});
    return common({{"id", at(body, {"id"})},
                   {"number", at(body, {"number"})},
                   {"customer_name", joinedName(billing)},
                   {"email", at(billing, {"email"})},
                   {"currency", at(body, {"currency"})},
                   {"paid", !textOf(at(body, {"date_paid"})).isEmpty()},
                   {"lines", mappedLines(at(body, {"line_items"}), simpleLine)}});
}

// Shopify posts the order itself, with its payment state in "financial_status".
StoreOrder shopify(const Json &body)
{
    const Json customer = at(body, {"customer"});
    const Json email = at(body, {"email"});
    return common({{"id", at(body, {"id"})},
                   {"number", at(body, {"name"})},
                   {"customer_name", joinedName(customer)},
                   {"email", textOf(email).isEmpty() ? at(customer, {"email"}) : email},
                   {"currency", at(body, {"currency"})},
                   {"paid", at(body, {"financial_status"}) == "paid"},
                   {"lines", mappedLines(at(body, {"line_items"}), simpleLine)}});
}

// Salla wraps the order in an event's "data". Cash on delivery and bank
// transfers still under review are not paid yet.
StoreOrder salla(const Json &body)
{
    // Without "data" this is null, and so is each member read from it; the common reader then
    // refuses the order for its missing id.
    const Json order = at(body, {"data"});
    const Json customer = at(order, {"customer"});
    const QString method = textOf(at(order, {"payment_method"}));
    return common({{"id", at(order, {"id"})},
                   {"number", at(order, {"reference_id"})},
                   {"customer_name", joinedName(customer)},
                   {"email", at(customer, {"email"})},
                   {"currency", at(order, {"currency"})},
                   {"paid", !method.isEmpty() && method != u"cod" && method != u"bank"},
                   {"lines", mappedLines(at(order, {"items"}), [](const Json &line) -> Json {
                        return {{"sku", at(line, {"sku"})},
                                {"quantity", at(line, {"quantity"})},
                                {"price", at(line, {"amounts", "price_without_tax", "amount"})}};
                    })}});
}

} // namespace

const StorePlatform *StorePlatform::named(const QString &platform)
{
    // Built once, on the first call, and not changed afterwards, so the pointers handed out stay
    // valid.
    static const QList<StorePlatform> platforms = {
        {QStringLiteral("woocommerce"), QStringLiteral("WooCommerce"), "X-WC-Webhook-Signature", Encoding::Base64, wooCommerce},
        {QStringLiteral("shopify"), QStringLiteral("Shopify"), "X-Shopify-Hmac-Sha256", Encoding::Base64, shopify},
        {QStringLiteral("salla"), QStringLiteral("Salla"), "X-Salla-Signature", Encoding::Hex, salla},
    };
    for (const StorePlatform &candidate : platforms)
        if (candidate._key == platform)
            return &candidate;
    return nullptr;
}

bool StorePlatform::signedBy(const Request &request, const QString &secret) const
{
    if (secret.isEmpty())
        return false;
    // The digest covers the bytes as they arrived; JSON parsed and written again could differ in
    // spacing or order and would not match.
    const QByteArray digest = QMessageAuthenticationCode::hash(request.body, secret.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray sent = request.header(_header).trimmed();
    // toHex() writes lower case, so the sent text is lowered to match; Base64 tells case apart and
    // is compared as sent.
    if (_encoding == Encoding::Hex)
        return secrets::equalInConstantTime(digest.toHex(), sent.toLower());
    return secrets::equalInConstantTime(digest.toBase64(), sent);
}

StoreOrder StorePlatform::read(const Json &body) const
{
    return _reader(body);
}
