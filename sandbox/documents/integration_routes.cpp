/*
 * Keeps each company's settings for payment methods and message providers, looked up by kind and
 * driver. _save checks a submitted configuration and splits it in two: the visible part is stored
 * as plain "config", the secrets are sealed into "secrets". active opens them again for the code
 * that sends messages, while replies and audit entries pass through shown, which drops them.
 * Sealing and opening must use the same sealContext, so a row's kind and driver cannot change
 * without sealing again.
 */
#include "documents/integration_routes.h"

#include "storage/audit_log.h"
#include "http/fields.h"
#include "auth/identity.h"
#include "documents/payment_methods.h"
#include "outgoing/providers.h"
#include "storage/record_store.h"
#include "http/router.h"
#include "auth/secret_box.h"

#include <algorithm>

namespace {

const QString table = QStringLiteral("integrations");
const QStringList integrationKinds = QStringList{QStringLiteral("payment")} + providers::messageKinds;

QStringList driversOf(const QString &kind)
{
    // Payment codes come from the payment method table; the drivers of the other kinds are the
    // providers' business.
    if (kind != u"payment")
        return providers::driversOf(kind);
    QStringList codes;
    for (const PaymentMethod &method : paymentMethods())
        codes.append(QString::fromLatin1(method.code));
    return codes;
}

// Where a row's sealed secrets may be opened: its company, kind and driver.
QByteArray sealContext(qint64 company, const Json &row)
{
    // Company 3 with kind "payment" and driver "bank" gives "integration:3:payment:bank". Changing
    // this format would make the secrets already saved impossible to open.
    return QStringLiteral("integration:%1:%2:%3")
        .arg(company)
        .arg(textOf(row.value("kind", Json())), textOf(row.value("driver", Json())))
        .toUtf8();
}

// A row as replies show it: never the sealed secrets.
Json shown(Json row)
{
    // Works on its own copy, so the caller's row keeps its secrets. The "secrets_set" names
    // remain, which lets a client see which secrets are stored without their values.
    row.erase("secrets");
    return row;
}

std::optional<Json> integrationOf(RecordStore &records, qint64 company, const QString &kind, const QString &driver)
{
    ListQuery query;
    query.equals = {{QStringLiteral("kind"), kind}, {QStringLiteral("driver"), driver}};
    // One row is enough, because _save replaces the row of a kind and driver when it finds one.
    query.limit = 1;
    const ListPage found = records.list(company, table, query);
    return found.rows.isEmpty() ? std::nullopt : std::optional<Json>(found.rows.first());
}

// Describes a method whether or not the company has set it up: without a saved row it is inactive,
// not configured and has no values. The values come from "config" alone, so secrets do not appear
// among them.
Json describe(const PaymentMethod &method, const std::optional<Json> &saved, Lang lang)
{
    Json fields = Json::array();
    for (const MethodField &field : method.fields) {
        Json options = Json::array();
        for (const QString &option : field.options)
            options.push_back(option);
        fields.push_back({{"key", field.key},
                          {"label", field.label.in(lang)},
                          {"type", field.type},
                          {"required", field.required},
                          {"ltr", field.ltr},
                          {"options", options}});
    }
    return {{"code", method.code},
            {"name", method.name.in(lang)},
            {"type", method.hosted ? "hosted" : "transfer"},
            {"is_active", saved && saved->value("is_active", Json(false)) == true},
            {"configured", saved.has_value()},
            {"fields", fields},
            {"values", saved ? saved->value("config", Json::object()) : Json::object()}};
}

} // namespace

// Returns the row as stored, with its secrets still sealed, unlike active, which opens them.
std::optional<Json> IntegrationRoutes::activePayment(RecordStore &records, qint64 company, const QString &driver)
{
    std::optional<Json> found = integrationOf(records, company, QStringLiteral("payment"), driver);
    // A missing flag counts as inactive.
    if (!found || found->value("is_active", Json(false)) != true)
        return std::nullopt;
    return found;
}

std::optional<ActiveIntegration> IntegrationRoutes::active(qint64 company, const QString &kind)
{
    ListQuery query;
    query.equals = {{QStringLiteral("kind"), kind}, {QStringLiteral("is_active"), QStringLiteral("true")}};
    const ListPage found = _records.list(company, table, query);
    // Must come before the search for the latest row, whose result is dereferenced and would be
    // the end of an empty list.
    if (found.rows.isEmpty())
        return std::nullopt;
    // Of several active providers of one kind, the one saved last carries the messages.
    const Json row = *std::max_element(found.rows.begin(), found.rows.end(), [](const Json &left, const Json &right) {
        // Compared as text, so the latest wins only while the times are stored in one format that
        // sorts by date.
        return textOf(left.value("updated_at", Json())) < textOf(right.value("updated_at", Json()));
    });
    Json config = row.value("config", Json::object());
    // Secrets are laid over the visible settings and win where a key is in both. If they cannot be
    // opened, the visible settings are returned alone.
    config.update(_savedSecrets(company, row));
    return ActiveIntegration{textOf(row.value("driver", Json())), config};
}

void IntegrationRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("payment-methods/catalog"), Access::Member, [this](Call &call) {
        // The catalogue includes the company's saved settings, so it takes the right to read the
        // admin area, not just membership.
        call.requireRead(adminArea);
        Json methods = Json::array();
        for (const PaymentMethod &method : paymentMethods())
            methods.push_back(describe(method, integrationOf(_records, call.company(), QStringLiteral("payment"),
                                                             QString::fromLatin1(method.code)),
                                       call.lang()));
        return Response::json(methods);
    });

    router.api("GET", QStringLiteral("integrations"), Access::Member, [this](Call &call) {
        // Whoever makes payment links chooses among the active gateways, so
        // readers of sales see the list too; it never holds a secret.
        if (!call.member().isAdmin())
            call.requireRead(QStringLiteral("sales"));
        Json list = Json::array();
        for (const Json &row : _records.list(call.company(), table, {}).rows)
            list.push_back(shown(row));
        return Response::json(list);
    });

    router.api("POST", QStringLiteral("integrations"), Access::Member, [this](Call &call) {
        call.requireWrite(adminArea);
        bool created = false;
        const Json saved = _save(call.member(), call.request.json(), created);
        // Saving is one address for both cases: 201 for a new row, 200 when an existing one was
        // replaced.
        return Response::json(saved, created ? 201 : 200);
    });
}

Json IntegrationRoutes::_save(const Membership &member, const Json &body, bool &created)
{
    const qint64 company = member.companyId;
    Fields fields(body);
    const std::optional<QString> kind = fields.choice("kind", integrationKinds, Fields::Required);
    // When the kind is wrong, the driver is still checked, against an empty kind, so that its
    // error can be reported along with the first.
    const std::optional<QString> driver = fields.choice("driver", driversOf(kind.value_or(QString())), Fields::Required);
    // Leaving the flag out activates the integration, also when an inactive one is saved again.
    const bool active = fields.boolean("is_active").value_or(true);
    const Json config = body.value("config", Json::object());
    if (!config.is_object())
        fields.fail(QStringLiteral("config"), {Msg::FieldObject, {QStringLiteral("config")}});
    // Stops here if a field failed; the dereferences of kind and driver below rely on it.
    fields.check();

    const std::optional<Json> before = integrationOf(_records, company, *kind, *driver);
    // An update starts from the stored row, so the members not set below, such as its id, are kept
    // for the replace.
    Json row = before.value_or(Json{{"kind", *kind}, {"driver", *driver}});
    // Handed to the check along with the new settings: replies leave secrets out, so a client has
    // no way to send the saved ones back.
    const Json saved = before ? _savedSecrets(company, *before) : Json::object();
    const MethodConfig checked = *kind == u"payment" ? checkMethodConfig(*paymentMethodNamed(*driver), config, saved)
                                                     : providers::checkConfig(*kind, *driver, config, saved);
    row["is_active"] = active;
    row["config"] = checked.visible;
    // Rebuilt from nothing at each save, so the name of a secret that is no longer kept
    // disappears. Only the keys are listed.
    row["secrets_set"] = Json::array();
    for (const auto &[key, value] : checked.secrets.items())
        row["secrets_set"].push_back(key);
    // The context is read from the row, so kind and driver have to be in it before this point.
    row["secrets"] = _box.seal(QByteArray::fromStdString(checked.secrets.dump()), sealContext(company, row));

    created = !before;
    if (created) {
        // The row is taken back from the store, so the audit entry and the reply show what was
        // actually saved.
        row = _records.insert(company, table, std::move(row));
        _audit.created(member, table, shown(row));
    } else {
        row = _records.replace(company, table, std::move(row));
        // Both sides go through shown, which keeps even the sealed text out of the audit log.
        _audit.changed(member, table, shown(*before), shown(row), QStringLiteral("updated"));
    }
    return shown(row);
}

Json IntegrationRoutes::_savedSecrets(qint64 company, const Json &row) const
{
    const std::optional<QByteArray> opened = _box.open(textOf(row.value("secrets", Json())), sealContext(company, row));
    // Sealed under another key (a key file replaced): they are lost and must be entered again.
    if (!opened)
        return Json::object();
    // With exceptions turned off, unreadable text gives a discarded value instead of throwing;
    // that is not an object, so it ends as no secrets.
    const Json secrets = Json::parse(opened->toStdString(), nullptr, false);
    return secrets.is_object() ? secrets : Json::object();
}
