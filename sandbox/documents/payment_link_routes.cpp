/*
 * Lets a customer settle an invoice from a signed address, without signing in. Creating a link
 * stores the invoice, cash box, gateway and maker in payment_links, then signs the page path
 * together with an expiry. Showing and paying both go through _link(), which checks the signature
 * and loads the row and the invoice as it is now, so the amount is the current balance and not the
 * one at creation. Paying books a receipt for that whole balance inside one transaction, which is
 * what keeps a repeated post from booking twice.
 */
#include "documents/payment_link_routes.h"

#include "storage/audit_log.h"
#include "storage/clock.h"
#include "auth/companies.h"
#include "storage/database.h"
#include "http/fields.h"
#include "http/html.h"
#include "documents/integration_routes.h"
#include "ledger/invoice_access.h"
#include "ledger/ledger.h"
#include "documents/payment_methods.h"
#include "storage/record_store.h"
#include "http/server_address.h"
#include "auth/url_signer.h"

#include <QDate>
#include <QDateTime>
#include <QUrl>

namespace {

// The roles that may make a link; any other member gets a 403 before the invoice is even looked
// up.
const QStringList linkRoles = {QStringLiteral("owner"), QStringLiteral("admin"), QStringLiteral("accountant")};

// Both the address and the signature are built from this path, so changing its form makes links
// already handed out fail.
QString pagePath(qint64 link)
{
    return QStringLiteral("pay/%1").arg(link);
}

// Shows the balance still due, not the invoice's total, so a partly paid invoice asks only for the
// rest.
QString amountText(const Json &invoice)
{
    return moneyText(toNumber(invoice.value("balance", Json()))) + u' ' + textOf(invoice.value("currency", Json()));
}

const QString formStyle = QStringLiteral(
    "form{margin-top:20px}label{display:block;margin:12px 0 4px}"
    "input{font-size:16px;padding:8px;border:1px solid #D6DCE8;border-radius:8px;width:100%;box-sizing:border-box}"
    ".amount{font-size:28px;font-weight:600}");

} // namespace

// A stored link joined with its invoice, as _link() found them for one request.
struct PaymentLinkRoutes::Link {
    qint64 id;
    qint64 company;
    // A copy read during this request; booking a payment does not change it.
    Json invoice;
    qint64 cashBox;
    // Either "manual" or the driver of a payment integration that was active when the link was
    // made.
    QString gateway;
    // The user under whose id the receipt is booked, since the payer has no account here.
    qint64 createdBy;
};

void PaymentLinkRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("invoices/{id}/payment-links"), Access::Member, [this](Call &call) { return _create(call); });
    router.page("GET", QStringLiteral("pay/{id}"), [this](Call &call) { return _show(call); });
    router.page("POST", QStringLiteral("pay/{id}"), [this](Call &call) { return _pay(call); });
}

// Checks role, invoice and fields in that order, then stores the link. The row comes before the
// signature because the signed path contains the new id.
Response PaymentLinkRoutes::_create(Call &call)
{
    if (!linkRoles.contains(call.member().role))
        throw HttpError(403, "forbidden", {Msg::CannotWrite});
    const Json invoice = invoiceOfCall(call, _records, true);
    if (invoice.value("kind", Json()) != "sales_invoice" || !isOpenInvoice(invoice))
        throw HttpError(422, "not_open", {Msg::PaymentLinkNotOpen});

    Fields fields(call.request.json());
    const std::optional<Json> box = _ledger.books.reference(call.company(), QStringLiteral("cash_boxes"), fields,
                                                            "cash_box_id", Fields::Required);
    const std::optional<QString> gateway = fields.text("gateway", Fields::Required);
    // "manual" needs no saved integration. A missing gateway skips this test, as it has already
    // been reported as required.
    if (gateway && *gateway != u"manual" && !IntegrationRoutes::activePayment(_records, call.company(), *gateway))
        fields.fail(QStringLiteral("gateway"), {Msg::GatewayInactive});
    // The receipt is the invoice's balance: a box of another currency would book it as the wrong money.
    const QString currency = textOf(invoice.value("currency", Json()));
    if (box && textOf(box->value("currency", Json())) != currency)
        fields.fail(QStringLiteral("cash_box_id"), {Msg::CashBoxOtherCurrency, {textOf(box->value("currency", Json())), currency}});
    // Throws for the cash box and the gateway together; past this point both are known to hold a
    // value.
    fields.check();

    const qint64 id = _database
                          .scalar(QStringLiteral("INSERT INTO payment_links (company_id, invoice_id, cash_box_id, gateway,"
                                                 " created_by, created_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
                                  {call.company(), call.id(), box->at("id").get<qint64>(), *gateway, call.user().id, _clock.next()})
                          .toLongLong();
    // The expiry is in seconds and goes into the signed query, not into payment_links, so the row
    // itself never tells whether its link has run out.
    const qint64 expiresAt = QDateTime::currentSecsSinceEpoch() + validDays * 24 * 3600;
    QUrl url(_address.link(pagePath(id)));
    url.setQuery(_signer.sign(pagePath(id), expiresAt));
    return Response::json({{"url", url.toString(QUrl::FullyEncoded)},
                           {"expires_at", QDateTime::fromSecsSinceEpoch(expiresAt, Qt::UTC).toString(Qt::ISODate)}},
                          201);
}

// Gives nothing when the signature does not hold or is out of time, when the row is missing, or
// when the invoice is gone. The callers answer all of these with the same 403 page, so the reason
// is not told.
std::optional<PaymentLinkRoutes::Link> PaymentLinkRoutes::_link(const Call &call)
{
    // The path is rebuilt from the id in the request, so a signature made for pay/5 does not open
    // pay/6. Nothing is read from the database until it holds.
    if (!_signer.verify(pagePath(call.id()), call.request.query, QDateTime::currentSecsSinceEpoch()))
        return std::nullopt;
    const std::optional<QSqlRecord> row = _database.one(
        QStringLiteral("SELECT company_id, invoice_id, cash_box_id, gateway, created_by FROM payment_links WHERE id = ?"),
        {call.id()});
    if (!row)
        return std::nullopt;
    const qint64 company = row->value(0).toLongLong();
    std::optional<Json> invoice = _records.find(company, QStringLiteral("invoices"), row->value(1).toLongLong());
    if (!invoice)
        return std::nullopt;
    return Link{call.id(), company, std::move(*invoice), row->value(2).toLongLong(), row->value(3).toString(),
                row->value(4).toLongLong()};
}

// Puts the company, invoice number, customer and method above the given body. The body is inserted
// as it is, so callers must escape whatever text they place in it; the heading is escaped here for
// the h1.
Response PaymentLinkRoutes::_page(const Link &link, Lang lang, const QString &heading, const QString &body, int status)
{
    const Json company = _companies.find(link.company).value_or(Json::object());
    const QString number = textOf(link.invoice.value("number", Json()));
    const QString customer = localized(link.invoice.value("contact_name", Json("")), lang);
    QString page = QStringLiteral("<header><div class=\"muted\">%1</div><h1>%2</h1></header>")
                       .arg(html::escaped(localized(company.value("name", Json("")), lang)), html::escaped(heading));
    page += QStringLiteral("<table><tr><th>%1</th><td class=\"ltr\">%2</td></tr><tr><th>%3</th><td>%4</td></tr>"
                           "<tr><th>%5</th><td>%6</td></tr></table>")
                .arg(html::escaped(translate(Msg::PayInvoice, lang)), html::escaped(number),
                     html::escaped(translate(Msg::PayCustomer, lang)), html::escaped(customer),
                     html::escaped(translate(Msg::PayMethod, lang)), html::escaped(paymentMethodName(link.gateway, lang)));
    return Response::html(html::page(lang, heading, page + body, formStyle), status);
}

// Draws the payment form, or a short notice when the invoice is no longer open. It changes
// nothing, so the address can be opened again and again until it expires.
Response PaymentLinkRoutes::_show(Call &call)
{
    const Lang lang = langFromCode(call.request.param(QStringLiteral("lang"))).value_or(call.lang());
    const std::optional<Link> link = _link(call);
    if (!link)
        return Response::html(html::page(lang, translate(Msg::LinkInvalid, lang),
                                         QStringLiteral("<p>%1</p>").arg(html::escaped(translate(Msg::LinkInvalid, lang)))),
                              403);
    const QString number = textOf(link->invoice.value("number", Json()));
    const QString heading = Text{Msg::PayTitle, {number}}.in(lang);
    if (!isOpenInvoice(link->invoice))
        return _page(*link, lang, heading,
                     QStringLiteral("<p>%1</p>").arg(html::escaped(Text{Msg::AlreadyPaid, {number}}.in(lang))));

    // The form goes back to this very address, signature and all.
    QUrl self(_address.link(pagePath(link->id)));
    // The parameters are copied one by one because _pay() verifies the same signature on the post;
    // without them it would answer 403. A lang in the address is carried along too.
    QUrlQuery query;
    for (const auto &[name, value] : call.request.query.items())
        query.addQueryItem(name, value);
    self.setQuery(query);
    // Hosted methods get no reference field. A gateway that paymentMethodNamed() does not find
    // gets one, like the methods that are not hosted.
    const PaymentMethod *method = paymentMethodNamed(link->gateway);
    // Transfers and wallets: the payer says which transfer it was.
    const QString reference = method && method->hosted
                                  ? QString()
                                  : QStringLiteral("<label for=\"reference\">%1</label><input id=\"reference\" name=\"reference\""
                                                   " dir=\"ltr\" required maxlength=\"200\">")
                                        .arg(html::escaped(translate(Msg::PayReference, lang)));
    const QString body =
        QStringLiteral("<p>%1</p><p class=\"amount ltr\">%2</p><form method=\"post\" action=\"%3\">%4"
                       "<p><button type=\"submit\">%5</button></p></form><p class=\"muted\">%6</p>")
            .arg(html::escaped(translate(Msg::PayAmountDue, lang)), html::escaped(amountText(link->invoice)),
                 html::escaped(self.toString(QUrl::FullyEncoded)), reference,
                 html::escaped(Text{Msg::PayButton, {amountText(link->invoice)}}.in(lang)),
                 html::escaped(translate(Msg::PayTestNote, lang)));
    return _page(*link, lang, heading, body);
}

// Repeats the checks of _show(), since the invoice may have been paid or the link may have expired
// while the form was open.
Response PaymentLinkRoutes::_pay(Call &call)
{
    const Lang lang = langFromCode(call.request.param(QStringLiteral("lang"))).value_or(call.lang());
    // Opened before _link() so that the balance is read and the receipt booked in the same
    // transaction. The early returns below leave without a commit, having written nothing.
    Database::Transaction transaction(_database);
    const std::optional<Link> link = _link(call);
    if (!link)
        return Response::html(html::page(lang, translate(Msg::LinkInvalid, lang),
                                         QStringLiteral("<p>%1</p>").arg(html::escaped(translate(Msg::LinkInvalid, lang)))),
                              403);
    const QString number = textOf(link->invoice.value("number", Json()));
    const QString heading = Text{Msg::PayTitle, {number}}.in(lang);
    // Read inside the transaction: a second post of the form finds nothing due.
    if (!isOpenInvoice(link->invoice))
        return _page(*link, lang, heading,
                     QStringLiteral("<p>%1</p>").arg(html::escaped(Text{Msg::AlreadyPaid, {number}}.in(lang))));

    const Json company = _companies.find(link->company).value_or(Json::object());
    // The link books as its maker's company would, under its own name.
    const Membership payer{.companyId = link->company, .userId = link->createdBy,
                           .userName = QStringLiteral("Payment link"), .role = QStringLiteral("admin"), .company = company};
    const QString due = amountText(link->invoice);
    // Used as both the amount and the single allocation, so nothing of the receipt is left
    // unallocated: a balance of 250 gives a receipt of 250 with 250 set against this invoice.
    const Json balance = link->invoice.value("balance", Json());
    Json receipt = {{"kind", "receipt"},
                    {"contact_id", link->invoice.value("contact_id", Json())},
                    {"cash_box_id", link->cashBox},
                    {"date", QDate::currentDate().toString(Qt::ISODate)},
                    {"amount", balance},
                    {"method", link->gateway},
                    {"notes", Text{Msg::PaymentByLink, {paymentMethodName(link->gateway, Lang::En)}}.in(Lang::En)},
                    {"allocations", Json::array({Json{{"invoice_id", link->invoice.at("id")}, {"amount", balance}}})}};
    // Read from the posted body, not from the address. The form's required and maxlength bind only
    // the browser, so the text is trimmed and cut to 200 characters here, and an empty one is left
    // out of the receipt.
    const QString reference = QueryParameters(call.request.body).value(QStringLiteral("reference")).trimmed().left(200);
    if (!reference.isEmpty())
        receipt["reference"] = reference;
    // The receipt and its audit entry are both made before the commit; if either throws, the
    // commit is not reached and the customer does not see the paid page.
    const Json payment = _ledger.payments.create(payer, receipt);
    _audit.created(payer, QStringLiteral("payments"), payment);
    transaction.commit();
    // The amount shown is the one read before booking, which is what was just paid.
    return _page(*link, lang, translate(Msg::PaidTitle, lang),
                 QStringLiteral("<p>%1</p>").arg(html::escaped(Text{Msg::PaidBody, {due, number}}.in(lang))));
}
