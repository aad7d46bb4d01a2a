/*
 * Builds the sandbox's demo data: accounts, two companies and a year of trade for the first.
 * seed() writes everything in one transaction; once the owner's membership is known, records are
 * created mainly through the writer that applies the request rules. Each step puts the ids it
 * makes into a shared Catalogue that later steps read, so the order of calls matters: items before
 * contacts, contacts before invoices, the stock count before serial numbers, and the closing of
 * periods after all dated records. Choices come from one generator with a fixed seed, so one added
 * draw changes the random choices after it.
 */
#include "demo/demo_data.h"

#include "auth/accounts.h"
#include "storage/clock.h"
#include "auth/companies.h"
#include "auth/company_templates.h"
#include "storage/database.h"
#include "demo/demo_catalogue.h"
#include "http/http.h"
#include "ledger/ledger.h"
#include "storage/record_store.h"
#include "auth/secrets.h"
#include "settings.h"
#include "support/support_routes.h"

#include <QDate>
#include <QMap>

#include <algorithm>
#include <numeric>

#include <stdexcept>

// seed() creates these accounts and banner() prints them, so both read the same constants. The
// ".test" ending is reserved for testing, so no real mailbox can stand behind an address.
const QString DemoData::ownerEmail = QStringLiteral("demo@quibelar.test");
const QString DemoData::cashierEmail = QStringLiteral("cashier@quibelar.test");
const QString DemoData::viewerEmail = QStringLiteral("viewer@quibelar.test");
const QString DemoData::auditorEmail = QStringLiteral("auditor@quibelar.test");
const QString DemoData::twoFactorEmail = QStringLiteral("twofactor@quibelar.test");
const QString DemoData::partnerEmail = QStringLiteral("partner@quibelar.test");
const QString DemoData::supportEmail = QStringLiteral("support@quibelar.test");

namespace {

// A fixed seed gives the same sequence of draws at each run. The data still moves with the
// calendar, because dates are counted back from today.
constexpr quint32 randomSeed = 20'240'611;

// Turns a table row into the JSON object of translations that name fields hold, keyed by language
// code.
Json names(const demo::Names &names)
{
    return {{"ar", names.ar}, {"en", names.en}, {"tr", names.tr}};
}

// The arguments come in the order English, Arabic, Turkish, as in demo::Names. All three have the
// same type, so swapping two of them compiles and shows the wrong language.
Json names(const char *en, const char *ar, const char *tr)
{
    return names(demo::Names{en, ar, tr});
}

// Negative values lie in the past: -365 is a year ago, 0 is today. The clock is read at each call,
// so a seeding that runs across midnight uses two different "today"s.
QString daysFromToday(qint64 days)
{
    return QDate::currentDate().addDays(days).toString(Qt::ISODate);
}

// Seeding goes through the same rules as requests; a refusal here is a fault
// of the demo data, reported with the field that was refused.
template <typename Write>
Json checked(const QString &what, Write &&write)
{
    // Only HttpError is translated here. Any other exception, such as the logic_error for an
    // unknown table name, passes through unchanged.
    try {
        return write();
    } catch (const HttpError &error) {
        // The English text is used whatever the demo company's language is, and only the first
        // refused field is added, which is enough to find the faulty row.
        QString detail = error.message.in(Lang::En);
        if (!error.errors.empty())
            detail += u" (" + error.errors.front().first + u')';
        // This ends the seeding: nothing catches it in seed(), so commit() is not reached. Both
        // arguments go into one arg() call, which fills them in a single pass, so a "%1" inside
        // the message is left alone.
        throw std::runtime_error(QStringLiteral("demo %1 refused: %2").arg(what, detail).toStdString());
    }
}

// at() throws when the row has no "id", so a record that was not stored properly stops the seeding
// here instead of passing on a wrong reference.
qint64 idOf(const Json &row)
{
    return row.at("id").get<qint64>();
}

} // namespace

// What the seeding made, for the data that refers to it.
struct DemoData::Catalogue {
    // Copies of the items as they were when created. Quantities change afterwards, so steps that
    // need the stock on hand read the record again by its id.
    QList<Json> items;
    // Lets bundles and price lists name goods by SKU. value() gives 0 for a SKU that is not in the
    // map, so a misspelt one shows up as id 0.
    QMap<QString, qint64> itemBySku;
    // In the order of the contacts table, which the quotations, contracts and cheques rely on when
    // they name a customer by position. A contact that is both customer and supplier is in both
    // lists.
    QList<qint64> customers;
    QList<qint64> suppliers;
    QList<qint64> categories;
    // Sales first, administration second; the employees refer to them by these positions.
    QList<qint64> costCenters;
    QList<qint64> salespeople;
    QList<qint64> boxes;  // main cash, bank, e-wallet, lira cash
    QList<qint64> closedPeriods;  // oldest first
    qint64 secondBranch = 0;
    qint64 wholesaleList = 0;
};

// The writer is built from the same record store and ledger that are kept here, so what it creates
// can be read back through _records at once. The company id and _owner are set later, by seed().
DemoData::DemoData(Database &database, Clock &clock, RecordStore &records, Ledger &ledger, Accounts &accounts,
                   Companies &companies)
    : _database(database), _clock(clock), _records(records), _ledger(ledger), _accounts(accounts), _companies(companies),
      _writer(records, ledger), _random(randomSeed)
{
}

// Reads only the address constants and the settings, so it does not depend on seed() having run.
// The first line passes address and password in one arg() call, so a password that contains "%1"
// is printed as it is.
QStringList DemoData::banner(const Settings &settings, const QString &location)
{
    return {
        QStringLiteral("demo account: %1 (owner), password: %2").arg(ownerEmail, settings.demoPassword),
        QStringLiteral("same password: %1 (cashier), %2 (viewer), %3 (custom role \"Auditor\"), %4 (owner of a second company)")
            .arg(cashierEmail, viewerEmail, auditorEmail, partnerEmail),
        QStringLiteral("support staff: %1, same password; answers every company's support tickets").arg(supportEmail),
        QStringLiteral("two-factor account: %1 (accountant), same password; its current code is printed here at every"
                       " sign-in (TOTP secret from --two-factor-secret)")
            .arg(twoFactorEmail),
        QStringLiteral("password reset and verification codes are printed here instead of being sent"),
        QStringLiteral("data: %1").arg(location),
    };
}

// A table name comes from the code here, not from a user, so an unknown one is a programming error
// and throws logic_error instead of a refusal. The reference points into _catalog and is good for
// as long as that lives.
const Resource &DemoData::_kind(const QString &table) const
{
    const Resource *resource = _catalog.byTable(table);
    if (!resource)
        throw std::logic_error("demo data names an unknown kind: " + table.toStdString());
    return *resource;
}

// Writes as the demo owner, so _owner must be set first; dereferencing it while empty is
// undefined. That is why seed() makes the companies, members and the custom role by other means
// before it fetches the membership.
Json DemoData::_create(const QString &table, const Json &body)
{
    return checked(table, [&] { return _writer.create(*_owner, _kind(table), body); });
}

// Hands the writer the stored record along with the changes. The id must exist, since the result
// of find() is dereferenced without a test.
Json DemoData::_update(const QString &table, qint64 id, const Json &changes)
{
    const Json before = *_records.find(_company, table, id);
    return checked(table, [&] { return _writer.update(*_owner, _kind(table), before, changes); });
}

// Runs a named action, such as "post" or "close", under the rule that the resource declares for
// it. The record is read just before, so the action sees the state left by earlier steps. Actions
// are matched by exact name within this one resource.
Json DemoData::_act(const QString &table, qint64 id, const QString &action, const Json &body)
{
    const Resource &resource = _kind(table);
    const auto rule = std::find_if(resource.actions.cbegin(), resource.actions.cend(),
                                   [&](const ActionRule &candidate) { return candidate.name == action; });
    // As with table names, a wrong action name is a mistake in this code and not a refusal, hence
    // logic_error.
    if (rule == resource.actions.cend())
        throw std::logic_error("demo data names an unknown action: " + action.toStdString());
    const Json before = *_records.find(_company, table, id);
    return checked(table + u' ' + action, [&] { return _writer.act(*_owner, resource, *rule, before, body); });
}

// Splits the lines into documents of at most 1000: 2500 lines give three documents, with 1000,
// 1000 and 500. An empty array creates none. The date, 365 days back, lies before the oldest
// possible invoice, which is 359 days old in the main data and 364 in the bulk data.
void DemoData::_openingStock(const StarterData &starter, const Json &lines)
{
    // A thousand lines a document, as documents are written.
    for (std::size_t first = 0; first < lines.size(); first += 1000) {
        // A fresh array for each document, filled up to whichever comes first, 1000 more lines or
        // the end.
        Json part = Json::array();
        for (std::size_t index = first; index < std::min(lines.size(), first + 1000); ++index)
            part.push_back(lines[index]);
        _create(QStringLiteral("opening_balances"),
                {{"date", daysFromToday(-365)}, {"kind", "stock"}, {"warehouse_id", starter.warehouse}, {"lines", part}});
    }
}

// Has a fixed order: accounts, companies and members first, then _owner, and only then the steps
// that create records in the owner's name. Each step may rely on those before it, so moving one
// means checking which Catalogue fields it reads and fills.
void DemoData::seed(const Settings &settings)
{
    // Stamps for everything written here, dated in the moments before now.
    _clock.makeRoomFor(20'000 + settings.seedRows * 12);
    // Covers everything below up to commit() at the end, so the demo data is meant to appear as a
    // whole. An exception on the way skips the commit.
    Database::Transaction transaction(_database);

    // The demo accounts share one password, so they share its hash.
    const QString passwordHash = _accounts.hashPassword(settings.demoPassword);
    // Marks the address as verified, since no demo user will follow a verification link. The
    // secret is empty for all but one account; passing one is what sets up two-factor sign-in.
    auto account = [&](const char *name, const QString &email, const QString &locale, const QString &secret = {}) {
        return _accounts.create({.name = QString::fromUtf8(name), .email = email, .passwordHash = passwordHash,
                                 .locale = locale, .twoFactorSecret = secret, .emailVerified = true});
    };
    const User owner = account("Samir Haddad", ownerEmail, QStringLiteral("ar"));
    const User cashier = account("Lina Khoury", cashierEmail, QStringLiteral("ar"));
    const User viewer = account("Omar Nasser", viewerEmail, QStringLiteral("en"));
    const User auditor = account("Huda Saleh", auditorEmail, QStringLiteral("ar"));
    const User twoFactor = account("Karim Mansour", twoFactorEmail, QStringLiteral("en"), settings.twoFactorSecret);
    const User partner = account("Rania Aziz", partnerEmail, QStringLiteral("tr"));
    // The service's support desk, a member of no company.
    SupportRoutes::addStaff(_database, account("Maya Support", supportEmail, QStringLiteral("en")).id);

    // The template is named here and applied separately below, which is where the ids of the
    // starter records come from. The base currency has to agree with the one passed to
    // applyTemplate().
    const Json company = _companies.create({{"name", names("Al Nakheel Trading", "شركة النخيل للتجارة", "Al Nakheel Ticaret")},
                                            {"base_currency", "USD"},
                                            {"default_locale", "ar"},
                                            {"template", "retail"},
                                            {"address", "Wasfi Al-Tal St. 112, Amman"},
                                            {"phone", "+96265512345"},
                                            {"tax_number", "JO-40211877"}});
    _company = company["id"].get<qint64>();
    // Returns the ids of the starter branch, warehouse, cash box, accounts and taxes. Later steps
    // look accounts up by code, such as "1102", so they depend on what the "retail" template
    // contains.
    const StarterData starter = applyTemplate(_records, _company, QStringLiteral("retail"), true, QStringLiteral("USD"));
    _companies.addMember(_company, owner.id, QStringLiteral("owner"));
    _companies.addMember(_company, cashier.id, QStringLiteral("cashier"));
    _companies.addMember(_company, viewer.id, QStringLiteral("viewer"));
    _companies.addMember(_company, twoFactor.id, QStringLiteral("accountant"));
    // Inserted straight into the record store, because _create() needs an owner and none is set
    // yet. This role can read sales, purchases, contacts, expenses, accounting and reports, and
    // has no access to the other areas.
    Json role = _records.insert(_company, QStringLiteral("roles"),
                                {{"name", "Auditor"},
                                 {"permissions",
                                  {{"sales", "read"}, {"purchases", "read"}, {"contacts", "read"}, {"inventory", "none"},
                                   {"cash", "none"}, {"expenses", "read"}, {"accounting", "read"}, {"reports", "read"},
                                   {"pos", "none"}, {"assets", "none"}, {"hr", "none"}}}});
    // The key contains the record's own id, which is known only after the insert, so the role is
    // written twice. A role with id 7 gets the key "role:7", and members are tied to the role by
    // that key.
    role["key"] = QStringLiteral("role:%1").arg(idOf(role));
    _records.replace(_company, QStringLiteral("roles"), role);
    _companies.addMember(_company, auditor.id, role["key"].get<QString>());

    // A second company, which invites the demo owner.
    const Json other = _companies.create({{"name", names("Horizon Textiles", "مؤسسة الأفق للمنسوجات", "Ufuk Tekstil")},
                                          {"base_currency", "TRY"},
                                          {"default_locale", "tr"},
                                          {"template", "generic"}});
    const qint64 otherId = other["id"].get<qint64>();
    applyTemplate(_records, otherId, QStringLiteral("generic"), true, QStringLiteral("TRY"));
    // The partner owns the second company and the demo owner is only invited to it, so signing in
    // as the owner shows an invitation that is still open.
    _companies.addMember(otherId, partner.id, QStringLiteral("owner"));
    _companies.invite(otherId, owner.email, QStringLiteral("accountant"));

    // The membership decides what the writer allows, so it can be fetched only after the owner was
    // added to the company. From here on _create(), _update() and _act() can be used.
    _owner = _companies.membership(_company, owner);
    // Lives as long as this call. The steps take it by plain reference while they still add to it
    // and by const reference when they only read it.
    Catalogue catalogue;
    _referenceData(starter, catalogue);
    _items(starter, catalogue);
    _contacts(catalogue);
    _invoicesAndPayments(starter, catalogue);
    _lastStockCount(starter, catalogue);
    _serialsInStock(catalogue);
    _documents(starter, catalogue);
    _people(starter, catalogue);
    _operations(starter, catalogue);
    _bulk(starter, settings.seedRows);
    _advance(catalogue);
    // Last, as books are closed: everything dated in those months is written by then.
    _closeEarlierPeriods(catalogue);
    _announcements();
    // The only commit. Everything that can throw comes before it.
    transaction.commit();
}

// Creates what the other records point to: branches, warehouse, cash boxes, categories, cost
// centers, salespeople, rates and periods. It has to run first, as items need the categories, and
// payments need the boxes.
void DemoData::_referenceData(const StarterData &starter, Catalogue &catalogue)
{
    const QString branches = QStringLiteral("branches");
    _update(branches, starter.branch, {{"address", "Wasfi Al-Tal St. 112, Amman"}, {"phone", "+96265512345"}});
    // About a third of the invoices are booked on this branch. It also gets the second warehouse
    // and the lira cash box.
    catalogue.secondBranch = idOf(_create(branches, {{"code", "DT"},
                                                     {"name", names("Downtown branch", "فرع وسط البلد", "Şehir merkezi şubesi")},
                                                     {"address", "King Faisal St. 8, Amman"},
                                                     {"phone", "+96264630099"}}));
    _create(QStringLiteral("warehouses"), {{"code", "WH2"},
                                           {"name", names("Downtown store room", "مخزن فرع وسط البلد", "Şehir merkezi deposu")},
                                           {"branch_id", catalogue.secondBranch}});

    const QString boxes = QStringLiteral("cash_boxes");
    // The order of these four appends is relied on elsewhere: index 0 and 1 take the payments, 1
    // also takes the cheque deposit and pays the rent, and 2 belongs to the online shop. A new box
    // should go at the end.
    catalogue.boxes.append(starter.cashBox);
    catalogue.boxes.append(idOf(_create(boxes, {{"name", names("Arab Bank, current account", "البنك العربي - حساب جاري", "Arab Bank vadesiz hesap")},
                                                {"kind", "bank"},
                                                {"account_id", starter.accounts.value(QStringLiteral("1102"))},
                                                {"currency", "USD"},
                                                {"bank_name", "Arab Bank"},
                                                {"iban", "JO71ARAB1180000000118000012345"},
                                                {"branch_id", starter.branch}})));
    // Shares account 1102 with the bank box, so the two are separate boxes but one balance in the
    // chart of accounts.
    catalogue.boxes.append(idOf(_create(boxes, {{"name", names("E-wallet", "المحفظة الإلكترونية", "E-cüzdan")},
                                                {"kind", "wallet"},
                                                {"account_id", starter.accounts.value(QStringLiteral("1102"))},
                                                {"currency", "USD"},
                                                {"branch_id", starter.branch}})));
    catalogue.boxes.append(idOf(_create(boxes, {{"name", names("Lira cash box", "صندوق الليرة التركية", "TL kasası")},
                                                {"kind", "cash"},
                                                {"account_id", starter.accounts.value(QStringLiteral("1101"))},
                                                {"currency", "TRY"},
                                                {"branch_id", catalogue.secondBranch}})));

    // Appended in table order, so position n in the list is the category that an item row calls n.
    for (const demo::Names &category : demo::categories)
        catalogue.categories.append(idOf(_create(QStringLiteral("item_categories"), {{"name", names(category)}, {"parent_id", nullptr}})));
    catalogue.costCenters.append(idOf(
        _create(QStringLiteral("cost_centers"), {{"code", "CC-SALES"}, {"name", names("Sales team", "فريق المبيعات", "Satış ekibi")}})));
    catalogue.costCenters.append(idOf(
        _create(QStringLiteral("cost_centers"), {{"code", "CC-ADMIN"}, {"name", names("Administration", "الإدارة", "Yönetim")}})));
    // Matched to the salespeople by position, so there has to be one rate for each.
    const double commissions[] = {2.5, 3, 2};
    // Codes are padded to two digits, giving SP-01 to SP-03, and phone numbers end in 40 to 42.
    // The last person is inactive, so the list shows both states; invoices are given only to the
    // first two.
    for (int index = 0; index < 3; ++index)
        catalogue.salespeople.append(idOf(_create(QStringLiteral("salespeople"),
                                                  {{"name", names(demo::salespeople[index])},
                                                   {"code", QStringLiteral("SP-%1").arg(index + 1, 2, 10, QLatin1Char('0'))},
                                                   {"phone", QStringLiteral("+9627955501%1").arg(index + 40)},
                                                   {"email", nullptr},
                                                   {"commission_rate", commissions[index]},
                                                   {"is_active", index != 2}})));
    // The two currencies here that differ from the company's base currency, USD. TRY is used by
    // the lira cash box and by two of the contacts.
    for (const auto &[code, rate] : {std::pair{"EUR", 1.08}, std::pair{"TRY", 0.031}})
        _create(QStringLiteral("exchange_rates"), {{"currency", code}, {"date", daysFromToday(-1)}, {"rate", rate}});
    // The months before last are closed once their records are written.
    const QDate today = QDate::currentDate();
    // One period for each month of the current year, including months still to come.
    for (int month = 1; month <= 12; ++month) {
        const QDate start(today.year(), month, 1);
        // The last day is found by going a month ahead and one day back, which copes with months
        // of any length: 1 February becomes 1 March, then 28 or 29 February.
        const qint64 period = idOf(_create(QStringLiteral("periods"), {{"starts_on", start.toString(Qt::ISODate)},
                                                                      {"ends_on", start.addMonths(1).addDays(-1).toString(Qt::ISODate)}}));
        // Keeps the current and the previous month open. In June the test is month < 5, so January
        // to April are closed; in January and February nothing is. They are only collected here,
        // since a closed period would come too early for the documents still to be written.
        if (month < today.month() - 1)
            catalogue.closedPeriods.append(period);
    }
    // The words in braces are placeholders and have to be spelled the same in all three languages;
    // only the text around them is translated.
    _create(QStringLiteral("message_templates"),
            {{"event", "invoice_posted"},
             {"body", names("Dear {contact}, invoice {number} of {total} is ready: {link}",
                            "عزيزنا {contact}، فاتورتكم {number} بقيمة {total} جاهزة: {link}",
                            "Sayın {contact}, {total} tutarındaki {number} numaralı faturanız hazır: {link}")}});
}

// Goes from the oldest month to the newest, the order in which the periods were collected. The
// list is empty early in the year, and then nothing happens.
void DemoData::_closeEarlierPeriods(const Catalogue &catalogue)
{
    for (const qint64 period : catalogue.closedPeriods)
        _act(QStringLiteral("periods"), period, QStringLiteral("close"));
}

// Creates the items row by row, collects their opening quantities, books these in one go and then
// makes the price lists, which refer to items by SKU. Needs the categories from _referenceData().
void DemoData::_items(const StarterData &starter, Catalogue &catalogue)
{
    const qint64 standardTax = starter.taxes.value(QStringLiteral("VAT15"));
    const qint64 zeroTax = starter.taxes.value(QStringLiteral("VAT0"));
    // What the shop held before the year began, booked as opening stock.
    Json opening = Json::array();
    // The row number in demo::items. Barcodes and the choice of goods that run low are derived
    // from it, so it has to grow by one for each row, whatever the kind.
    int index = 0;
    for (const demo::ItemLine &line : demo::items) {
        const bool stock = line.kind == demo::ItemKind::Stock;
        // Basic food is zero-rated; everything else carries the standard rate.
        const qint64 tax = line.category == 0 && line.kind != demo::ItemKind::Bundle ? zeroTax : standardTax;
        // Only stock items have a barcode: "62" followed by eleven digits, 4006000 plus 37 for
        // each row, padded with zeros. Row 0 gets 6200004006000 and row 1 gets 6200004006037, so
        // no two rows share one.
        Json item = {{"name", names(line.name)},
                     {"kind", line.kind == demo::ItemKind::Stock ? "stock" : line.kind == demo::ItemKind::Service ? "service" : "bundle"},
                     {"sku", line.sku},
                     {"barcode", stock ? Json(QStringLiteral("62%1").arg(4006000 + index * 37, 11, 10, QLatin1Char('0'))) : Json()},
                     {"sale_price", line.salePrice},
                     {"purchase_price", line.purchasePrice},
                     {"units", Json::array()},
                     {"track_serials", line.tracking == demo::Tracking::Serials},
                     {"track_batches", line.tracking == demo::Tracking::Batches},
                     {"sales_tax_id", tax},
                     {"purchase_tax_id", tax},
                     {"category_id", catalogue.categories.value(line.category)},
                     {"is_active", true},
                     {"reorder_level", stock ? 5 : 0}};
        // The pack always has unit id 1, which the wholesale list below uses to price it. Its
        // barcode has the same digits after "63" instead of "62", so it differs from the item's
        // own. The price is 5% below that of the single units, rounded to cents: six bottles at
        // 4.75 make 28.50, times 95 is 2707.5, which rounds to 2708 and gives 27.08.
        if (line.pack.factor > 0)
            item["units"].push_back({{"id", 1},
                                     {"name", names(line.pack.name)},
                                     {"factor", line.pack.factor},
                                     {"barcode", QStringLiteral("63%1").arg(4006000 + index * 37, 11, 10, QLatin1Char('0'))},
                                     {"sale_price", std::round(line.salePrice * line.pack.factor * 95) / 100}});
        // A few goods run low, so the low-stock notice has something to say.
        const int openingQty = stock ? 60 + int(_random.bounded(160)) : 0;
        // The value 10 is also a mark: _lastStockCount() finds these goods by it and counts them
        // down to 3. Other stock items have 5, so giving one of them 10 here would make it run low
        // as well.
        if (stock && (index == 9 || index == 17 || index == 21))
            item["reorder_level"] = 10;
        // Each part is "sku:qty", separated by spaces; "FD-1012:2" becomes the id of that item and
        // a quantity of 2. The parts must have been created already, because the map holds only
        // the rows before this one.
        if (line.kind == demo::ItemKind::Bundle) {
            item["components"] = Json::array();
            for (const QString &part : QString::fromLatin1(line.components).split(u' ', Qt::SkipEmptyParts))
                item["components"].push_back({{"component_id", catalogue.itemBySku.value(part.section(u':', 0, 0))},
                                              {"qty", part.section(u':', 1).toDouble()}});
        }
        // From here on the variable holds the stored record with its id, no longer the request
        // body.
        item = _create(QStringLiteral("items"), item);
        if (stock)
            opening.push_back({{"item_id", idOf(item)}, {"qty", openingQty}, {"unit_cost", line.purchasePrice}});
        // Done for every kind, though only goods are looked up as bundle parts in the present
        // table.
        catalogue.itemBySku.insert(QString::fromLatin1(line.sku), idOf(item));
        catalogue.items.append(item);
        ++index;
    }
    // Booked before any invoice is created, so sales have stock to draw on: 60 to 219 pieces of
    // each stock item.
    _openingStock(starter, opening);

    // Prices for single goods are set by item and unit: unit 0 is the item itself and unit 1 its
    // pack. The rice thus costs 11.2 alone, against 12.5 normally, and 43.5 by the sack of four,
    // against 47.5. The id is kept for _contacts(), which gives the list to two customers.
    catalogue.wholesaleList = idOf(_create(
        QStringLiteral("price_lists"),
        {{"name", names("Wholesale", "سعر الجملة", "Toptan")},
         {"adjust_percent", -8},
         {"is_active", true},
         {"prices",
          Json::array({Json{{"item_id", catalogue.itemBySku.value(QStringLiteral("FD-1001"))}, {"unit_id", 0}, {"price", 11.2}},
                       Json{{"item_id", catalogue.itemBySku.value(QStringLiteral("FD-1001"))}, {"unit_id", 1}, {"price", 43.5}},
                       Json{{"item_id", catalogue.itemBySku.value(QStringLiteral("FD-1002"))}, {"unit_id", 1}, {"price", 26.5}}})}}));
    // An inactive list without prices of its own, so that both states can be seen. Nothing refers
    // to it, and its id is not kept.
    _create(QStringLiteral("price_lists"), {{"name", names("Distributors", "الموزعون", "Distribütörler")},
                                            {"adjust_percent", -12},
                                            {"is_active", false},
                                            {"prices", Json::array()}});
}

// Runs after _items(), because two of the contacts are given the wholesale list whose id is set
// there. Fills the customer and supplier lists that all later documents draw from.
void DemoData::_contacts(Catalogue &catalogue)
{
    int index = 0;
    for (const demo::ContactLine &line : demo::contacts) {
        // The table has no column for this: an e-mail address is what separates a business from a
        // private person. Some shops have none and are therefore treated as private here.
        const bool business = QByteArray(line.email).size() > 0;
        // Codes count from C-0001 and tax numbers from TX-700100 in steps of 13. The limit of 5000
        // is only for customers that are businesses; a supplier's stays null. The wholesale list
        // goes to rows 2 and 28, counted from 0.
        Json contact = {{"name", names(line.name)},
                        {"code", QStringLiteral("C-%1").arg(index + 1, 4, 10, QLatin1Char('0'))},
                        {"phone", line.phone},
                        {"email", business ? Json(line.email) : Json()},
                        {"tax_number", business ? Json(QStringLiteral("TX-%1").arg(700100 + index * 13)) : Json()},
                        {"address", nullptr},
                        {"city", line.city},
                        {"credit_limit", line.customer && business ? Json(5000) : Json()},
                        {"payment_terms_days", line.paymentTermsDays},
                        {"is_customer", line.customer},
                        {"is_supplier", line.supplier},
                        {"price_list_id", index == 2 || index == 28 ? Json(catalogue.wholesaleList) : Json()},
                        {"currency", QByteArray(line.currency).isEmpty() ? "USD" : line.currency}};
        const qint64 id = idOf(_create(QStringLiteral("contacts"), contact));
        // Two separate tests rather than if and else, because the last two contacts are both and
        // belong in both lists.
        if (line.customer)
            catalogue.customers.append(id);
        if (line.supplier)
            catalogue.suppliers.append(id);
        ++index;
    }
}

// Makes one to four random lines, used for invoices, bills, quotations, purchase orders and the
// recurring invoice. `sales` decides which items qualify, which of the two taxes applies and
// whether serial numbers are made up. The date goes into batch numbers and expiry dates, so it
// should be that of the document.
Json DemoData::_invoiceLines(const Catalogue &catalogue, bool sales, const QString &date)
{
    Json lines = Json::array();
    const int count = 1 + int(_random.bounded(4));
    for (int line = 0; line < count; ++line) {
        const Json *item = nullptr;
        // Draws again until an item fits. For purchases, services and bundles are turned down; 32
        // of the 40 rows are stock, so this ends after few tries. It would never end if the
        // catalogue had no stock item. The pointer stays good because the list is not changed
        // here.
        while (!item) {
            const Json &candidate = catalogue.items[qsizetype(_random.bounded(quint32(catalogue.items.size())))];
            // Only goods are bought; anything is sold.
            if (sales || candidate["kind"] == "stock")
                item = &candidate;
        }
        Json entry = {{"item_id", item->at("id")}, {"tax_ids", Json::array({item->at(sales ? "sales_tax_id" : "purchase_tax_id")})}};
        double qty = 1 + _random.bounded(8);
        if (item->value("track_serials", false)) {
            // Replaces the quantity of 1 to 8 by 1 or 2 for serial-tracked goods. The first draw
            // has still been used up, so it counts in the sequence.
            qty = 1 + _random.bounded(2);
            // Purchases bring numbers in. A sale may name only numbers in
            // stock, which a made-up one is not, so the demo's sales leave
            // them out.
            if (!sales) {
                // One number for each piece, so the count of serials agrees with the quantity. A
                // draw of 4217 gives SN000004217.
                entry["serials"] = Json::array();
                for (int serial = 0; serial < int(qty); ++serial)
                    entry["serials"].push_back(QStringLiteral("SN%1").arg(_random.bounded(100'000'000u), 9, 10, QLatin1Char('0')));
            }
        }
        if (item->value("track_batches", false)) {
            // Year and month of the document plus two digits from 10 to 99: 2024-03-15 with a draw
            // of 47 gives B202403-57.
            entry["batch_no"] = QStringLiteral("B%1-%2").arg(date.left(7).remove(u'-')).arg(_random.bounded(90) + 10);
            // Only incoming goods state an expiry date, one year after the bill.
            if (!sales)
                entry["expiry_date"] = QDate::fromString(date, Qt::ISODate).addYears(1).toString(Qt::ISODate);
        }
        entry["qty"] = qty;
        lines.push_back(std::move(entry));
    }
    return lines;
}

// Works in three passes: invoices and bills in order of date, then returns against posted ones,
// then payments for what is left open. The passes cannot be swapped, since a return needs a posted
// original and a payment must not exceed the balance that remains after returns.
void DemoData::_invoicesAndPayments(const StarterData &starter, Catalogue &catalogue)
{
    // Sixty documents over the last year: invoices and bills oldest first, so
    // stock moves in order, then returns written against some of them.
    QList<int> ages;
    QStringList kinds;
    const QList<std::pair<const char *, int>> mix = {{"sales_invoice", 36}, {"purchase_bill", 14}};
    for (const auto &[kind, count] : mix) {
        for (int index = 0; index < count; ++index) {
            // From 0 to 359 days, so every document is younger than the opening stock. `ages` and
            // `kinds` are filled in step and share an index.
            ages.append(int(_random.bounded(360)));
            kinds.append(QString::fromLatin1(kind));
        }
    }
    // Sorts positions instead of the lists, so that ages and kinds stay matched. Ages of 5, 200
    // and 30 give the order 1, 2, 0.
    QList<qsizetype> order(ages.size());
    std::iota(order.begin(), order.end(), 0);
    // The greatest age comes first, which is the oldest date. Being stable, the sort leaves
    // documents of the same day in the order they were drawn, invoices before bills.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return ages[a] > ages[b]; });

    QMap<QString, QList<Json>> posted;  // by kind, for returns and payments
    for (const qsizetype index : order) {
        const QString &kind = kinds[index];
        const bool sales = kind == u"sales_invoice";
        const QString date = daysFromToday(-ages[index]);
        const QList<qint64> &partners = sales ? catalogue.customers : catalogue.suppliers;
        // A braced list is evaluated from left to right, so the draws for partner, lines, branch
        // and draft happen in this order. Moving a member changes all random data after it. One in
        // three goes to the second branch, and one in ten stays a draft.
        Json data = {{"kind", kind},
                     {"date", date},
                     {"contact_id", partners[qsizetype(_random.bounded(quint32(partners.size())))]},
                     {"lines", _invoiceLines(catalogue, sales, date)},
                     {"branch_id", _random.bounded(3) == 0 ? catalogue.secondBranch : starter.branch},
                     // A few stay drafts, as unfinished work does.
                     {"post", _random.bounded(10) != 0}};
        // About half the sales name a salesperson. The bound is 2, not 3, because the third one is
        // inactive.
        if (sales && _random.bounded(2) == 0)
            data["salesperson_id"] = catalogue.salespeople[qsizetype(_random.bounded(2))];
        const Json invoice = _create(QStringLiteral("invoices"), data);
        // Drafts are left out, so neither returns nor payments are ever written against one. What
        // is kept is a copy from this moment; its balance is not updated later.
        if (invoice["status"] == "posted")
            posted[kind].append(invoice);
    }

    // Six returns from customers and four to suppliers, which with the fifty documents above makes
    // the sixty.
    for (const auto &[kind, count] : {std::pair{"sales_return", 6}, std::pair{"purchase_return", 4}}) {
        const bool sales = QByteArray(kind) == "sales_return";
        const QList<Json> &originals = posted[sales ? QStringLiteral("sales_invoice") : QStringLiteral("purchase_bill")];
        for (int index = 0; index < count; ++index) {
            // Needs at least one posted original of the kind, since an empty list has no element
            // to pick. The same original may be drawn more than once.
            const Json &original = originals[qsizetype(_random.bounded(quint32(originals.size())))];
            const QDate originalDate = QDate::fromString(original["date"].get<QString>(), Qt::ISODate);
            const Json &line = original["lines"][0];
            // Takes back a single piece of the first line at the price and with the taxes of the
            // original, so the return is valued as the sale or purchase was.
            Json returned = {{"qty", 1}, {"price", line["price"]}, {"tax_ids", line["tax_ids"]}};
            if (line.contains("item_id"))
                returned["item_id"] = line["item_id"];
            else
                returned["description"] = line["description"];
            if (line.contains("serials"))
                returned["serials"] = Json::array({line["serials"][0]});
            // Dated 0 to 19 days after the original, but not after today: a return drawn 12 days
            // after an invoice from 5 days ago gets today's date. Posted at once, so it counts
            // before the payments below.
            const Json data = {
                {"kind", kind},
                {"date", std::min(originalDate.addDays(qint64(_random.bounded(20))), QDate::currentDate()).toString(Qt::ISODate)},
                {"contact_id", original["contact_id"]},
                {"original_invoice_id", original["id"]},
                {"notes", sales ? "Returned by the customer" : "Returned to the supplier"},
                {"lines", Json::array({returned})},
                {"post", true}};
            _create(QStringLiteral("invoices"), data);
        }
    }

    // Most documents are settled, some in part, some not at all, so balances,
    // overdue documents and open receivables all show.
    for (const QString &kind : {QStringLiteral("sales_invoice"), QStringLiteral("purchase_bill")}) {
        for (const Json &invoice : posted.value(kind)) {
            // Decides how the document is settled: 0 to 10 in full, 11 to 14 in part, 15 to 19 not
            // at all. That is 55, 20 and 25 percent on average.
            const quint32 roll = _random.bounded(20);
            if (roll >= 15)
                continue;
            const double total = invoice["total"].get<double>();
            // A part payment covers 40 to 69 percent. A total of 250 with a draw of 15 gives a
            // share of 0.55 and an amount of 137.50.
            const double share = roll < 11 ? 1.0 : 0.4 + _random.bounded(30) / 100.0;
            const double amount = std::round(total * share * 100) / 100;
            if (amount <= 0)
                continue;
            const QDate invoiceDate = QDate::fromString(invoice["date"].get<QString>(), Qt::ISODate);
            const QDate paidOn = std::min(invoiceDate.addDays(qint64(_random.bounded(25))), QDate::currentDate());
            // Read again because a return may have lowered the balance since the copy in `posted`
            // was made. With a total of 100 and a balance of 80, a full payment becomes 80, so the
            // allocation never exceeds what is open. A balance of 0 means there is nothing to pay.
            const Json current = *_records.find(_company, QStringLiteral("invoices"), invoice["id"].get<qint64>());
            const double payable = std::min(amount, current["balance"].get<double>());
            if (payable <= 0)
                continue;
            // Payments go straight to the ledger and not through _create(), but still inside
            // checked(), so a refusal is reported in the same way. The whole amount is allocated
            // to this one document.
            checked(QStringLiteral("payment"), [&] {
                return _ledger.payments.create(
                    *_owner, {{"kind", kind == u"sales_invoice" ? "receipt" : "payment"},
                             {"contact_id", invoice["contact_id"]},
                             {"cash_box_id", catalogue.boxes[_random.bounded(2) == 0 ? 0 : 1]},
                             {"date", paidOn.toString(Qt::ISODate)},
                             {"amount", payable},
                             {"method", _random.bounded(2) == 0 ? "cash" : "bank_transfer"},
                             {"allocations", Json::array({Json{{"invoice_id", invoice["id"]}, {"amount", payable}}})}});
            });
        }
    }
}

// Must run after the invoices, whose effect on stock it corrects, and before _serialsInStock(),
// which relies on the final quantities.
void DemoData::_lastStockCount(const StarterData &starter, const Catalogue &catalogue)
{
    // The year's sales leave some goods short; the last count put every stock
    // item right, and three of them below their reorder level.
    Json lines = Json::array();
    for (const Json &listed : catalogue.items) {
        // The catalogue's copy dates from before the opening stock, so the quantity has to come
        // from the stored record.
        const Json item = *_records.find(_company, QStringLiteral("items"), listed["id"].get<qint64>());
        if (item["kind"] != "stock")
            continue;
        // Recognises the goods that _items() gave a reorder level of 10. They are counted whatever
        // their quantity is.
        const bool runningLow = item["reorder_level"] == 10;
        if (!runningLow && item["qty_on_hand"].get<double>() >= 0)
            continue;
        // Goods that run low are set to 3, below their level of 10. Those that fell below zero get
        // 20 to 59, well above their level of 5.
        lines.push_back({{"item_id", idOf(item)}, {"counted_qty", runningLow ? 3 : 20 + int(_random.bounded(40))}});
    }
    // Without a line there is nothing to count, so no document is made.
    if (!lines.empty())
        _create(QStringLiteral("stock_counts"),
                {{"warehouse_id", starter.warehouse}, {"date", daysFromToday(-1)}, {"lines", lines}, {"post", true}});
}

// Comes after the stock count, since it compares the number of known serials with the quantity on
// hand. A later change of that quantity is not followed here.
void DemoData::_serialsInStock(const Catalogue &catalogue)
{
    // Every unit of a serial-tracked item on the shelf has its number: those
    // the year's purchase bills brought in, and "SKU-0001" onwards for the rest.
    for (const Json &listed : catalogue.items) {
        if (!listed.value("track_serials", false))
            continue;
        const qint64 id = idOf(listed);
        const Json item = *_records.find(_company, QStringLiteral("items"), id);
        const qint64 onHand = qint64(item["qty_on_hand"].get<double>());
        const QString sku = item["sku"].get<QString>();
        // With 24 on hand and 3 numbers already known, 21 are missing and the loop makes
        // EL-2001-0001 to EL-2001-0021. Zero or a negative difference makes none.
        const qint64 missing = onHand - _ledger.serials.inStock(_company, id);
        for (qint64 number = 1; number <= missing; ++number)
            _ledger.serials.receive(_company, id, QStringLiteral("%1-%2").arg(sku).arg(number, 4, 10, QLatin1Char('0')), nullptr);
    }
}

// Creates quotations, purchase orders, contracts, cheques, expenses and journals, in states chosen
// so that each status can be seen. Partners are picked by their position in the catalogue's lists,
// so it depends on the order of the contacts table.
void DemoData::_documents(const StarterData &starter, const Catalogue &catalogue)
{
    // A converted quotation was accepted first; the status choices of a
    // quotation stop short of the conversion, which is an action.
    const char *quoteStatuses[] = {"draft", "sent", "accepted", "converted", "rejected", "sent"};
    // Takes every third customer, positions 0 to 15, so each quotation has a different one. The
    // list has 22 customers; a seventh status would still fit, at position 18.
    for (int index = 0; index < 6; ++index) {
        const QString date = daysFromToday(-int(_random.bounded(60)));
        const bool converted = QByteArray(quoteStatuses[index]) == "converted";
        const Json quote = _create(QStringLiteral("quotes"),
                                   {{"contact_id", catalogue.customers[index * 3]},
                                    {"date", date},
                                    {"valid_until", QDate::fromString(date, Qt::ISODate).addDays(30).toString(Qt::ISODate)},
                                    {"currency", "USD"},
                                    {"status", converted ? "accepted" : quoteStatuses[index]},
                                    {"lines", _invoiceLines(catalogue, true, date)}});
        if (converted)
            _act(QStringLiteral("quotes"), idOf(quote), QStringLiteral("convert"));
    }
    // One sent and one draft, to the first two suppliers. Both are at most 19 days old and valid
    // for 14 days, so either may have run out by today.
    for (int index = 0; index < 2; ++index) {
        const QString date = daysFromToday(-int(_random.bounded(20)));
        _create(QStringLiteral("purchase_orders"),
                {{"contact_id", catalogue.suppliers[index]},
                 {"date", date},
                 {"valid_until", QDate::fromString(date, Qt::ISODate).addDays(14).toString(Qt::ISODate)},
                 {"currency", "USD"},
                 {"status", index == 0 ? "sent" : "draft"},
                 {"lines", _invoiceLines(catalogue, false, date)}});
    }

    // Dates are stored as distances from today, so the contracts keep their state whenever the
    // data is made.
    struct ContractLine {
        // A position in catalogue.customers, not an id.
        int customer;
        const char *title;
        const char *type;
        int startDaysAgo;
        // Negative for a contract that has ended: -35 means 35 days ago.
        int endDaysAhead;
        double value;
        const char *status;
    };
    // The first one ends in 20 days, which shows a contract about to run out. The last began 400
    // days ago and ended 35 days ago, in keeping with its status.
    const ContractLine contractLines[] = {
        {13, "Annual maintenance of kitchen equipment", "Maintenance", 345, 20, 4800, "active"},
        {11, "School year supply of stationery", "Supply", 120, 240, 15600, "active"},
        {2, "Weekly delivery of cleaning supplies", "Supply", 0, 365, 7200, "draft"},
        {4, "Catering supplies, last season", "Supply", 400, -35, 3900, "expired"},
    };
    for (const ContractLine &line : contractLines) {
        const Json contract = _create(QStringLiteral("contracts"), {{"contact_id", catalogue.customers[line.customer]},
                                                                   {"title", line.title},
                                                                   {"type", line.type},
                                                                   {"start_date", daysFromToday(-line.startDaysAgo)},
                                                                   {"end_date", daysFromToday(line.endDaysAhead)},
                                                                   {"value", line.value},
                                                                   {"currency", "USD"},
                                                                   {"status", line.status},
                                                                   {"terms", "Payment within 30 days of each invoice."}});
        // Every contract but the draft is signed, the expired one too, since it was in force once.
        // Signing is an action of its own and is not part of creating the record.
        if (QByteArray(line.status) != "draft")
            _act(QStringLiteral("contracts"), idOf(contract), QStringLiteral("sign"), {{"signed_by", "Samir Haddad"}});
    }

    struct ChequeLine {
        bool received;
        // A position in the customer list for a received cheque and in the supplier list for an
        // issued one.
        int partner;
        const char *number;
        const char *bank;
        double amount;
        // Days from today, negative when the due date has passed. The issue date is set 30 days
        // earlier: 5 gives a cheque issued 25 days ago, -10 one issued 40 days ago. A value above
        // 30 would put the issue date in the future.
        int dueInDays;
        bool deposited;
    };
    const ChequeLine chequeLines[] = {
        {true, 5, "004512", "Housing Bank", 2350, 5, false},
        {true, 13, "118830", "Bank of Jordan", 980, -10, true},
        {false, 0, "200117", "Arab Bank", 3125, 25, false},
    };
    for (const ChequeLine &line : chequeLines) {
        const Json cheque =
            _create(QStringLiteral("cheques"), {{"direction", line.received ? "received" : "issued"},
                                                {"contact_id", (line.received ? catalogue.customers : catalogue.suppliers)[line.partner]},
                                                {"cheque_no", line.number},
                                                {"bank_name", line.bank},
                                                {"amount", line.amount},
                                                {"currency", "USD"},
                                                {"issue_date", daysFromToday(line.dueInDays - 30)},
                                                {"due_date", daysFromToday(line.dueInDays)}});
        // Only the cheque that is already due is deposited, into box 1, the bank account. The
        // others stay as created.
        if (line.deposited)
            _act(QStringLiteral("cheques"), idOf(cheque), QStringLiteral("deposit"), {{"bank_box_id", catalogue.boxes[1]}});
    }

    // The rent is paid from the bank and the electricity from the main cash box. The yearly budget
    // in _operations() uses the same two accounts, so it has spending to compare with.
    const Json rent = {{"account_id", starter.accounts.value(QStringLiteral("5103"))}, {"amount", 1200}, {"description", "Shop rent"}};
    const Json power = {{"account_id", starter.accounts.value(QStringLiteral("5104"))}, {"amount", 185.4}, {"description", "Electricity bill"}};
    _create(QStringLiteral("expenses"), {{"date", daysFromToday(-12)},
                                         {"cash_box_id", catalogue.boxes[1]},
                                         {"reference", "RENT-2024"},
                                         {"lines", Json::array({rent})}});
    _create(QStringLiteral("expenses"),
            {{"date", daysFromToday(-4)}, {"cash_box_id", catalogue.boxes[0]}, {"lines", Json::array({power})}});

    // Writes the same amount once as debit and once as credit, so the entry balances by
    // construction. It only creates the journal; posting is left to the caller, which is why the
    // id is returned.
    auto journal = [&](qint64 days, const char *memo, const char *debitAccount, const char *creditAccount, double amount) {
        const Json lines = Json::array(
            {Json{{"account_id", starter.accounts.value(QString::fromLatin1(debitAccount))}, {"debit", amount}, {"credit", 0}},
             Json{{"account_id", starter.accounts.value(QString::fromLatin1(creditAccount))}, {"debit", 0}, {"credit", amount}}});
        return idOf(_create(QStringLiteral("journals"), {{"date", daysFromToday(days)}, {"memo", memo}, {"lines", lines}}));
    };
    _act(QStringLiteral("journals"), journal(-300, "Owner's capital paid into the bank", "1102", "3101", 25000),
         QStringLiteral("post"));
    // Not posted here, unlike the capital entry above, so the list has a journal that still awaits
    // posting.
    journal(-1, "Depreciation of shop equipment", "5105", "1203", 150);
}

// Creates the employees and one fixed asset. It has to run before _operations(), whose payroll and
// maintenance record are about them.
void DemoData::_people(const StarterData &starter, const Catalogue &catalogue)
{
    struct EmployeeLine {
        demo::Names name;
        const char *jobTitle;
        double salary;
        // A position in catalogue.costCenters: 0 for sales, 1 for administration.
        int costCenter;
        int hiredDaysAgo;
    };
    const EmployeeLine employees[] = {
        {{"Nadia Farouk", "نادية فاروق", "Nadya Faruk"}, "Accountant", 1150, 1, 900},
        {{"Bilal Qasem", "بلال قاسم", "Bilal Kasım"}, "Sales representative", 820, 0, 420},
        {{"Mona Darwish", "منى درويش", "Muna Derviş"}, "Store keeper", 700, 0, 210},
    };
    // Starts at 1 and is raised inside the loop's body, giving EMP-001 to EMP-003.
    int index = 1;
    for (const EmployeeLine &line : employees)
        _create(QStringLiteral("employees"), {{"name", names(line.name)},
                                              {"code", QStringLiteral("EMP-%1").arg(index++, 3, 10, QLatin1Char('0'))},
                                              {"job_title", line.jobTitle},
                                              {"phone", nullptr},
                                              {"hired_on", daysFromToday(-line.hiredDaysAgo)},
                                              {"currency", "USD"},
                                              {"base_salary", line.salary},
                                              {"cost_center_id", catalogue.costCenters[line.costCenter]},
                                              {"is_active", true}});
    // Cost less salvage value is 15,500; spread evenly over 60 months that is about 258.33 a
    // month. Bought 500 days ago, the van is still well within its useful life.
    _create(QStringLiteral("assets"), {{"code", "FA-001"},
                                       {"name", names("Delivery van", "سيارة توصيل", "Teslimat kamyoneti")},
                                       {"asset_account_id", starter.accounts.value(QStringLiteral("1202"))},
                                       {"acquired_on", daysFromToday(-500)},
                                       {"cost", 18500},
                                       {"salvage_value", 3000},
                                       {"useful_life_months", 60},
                                       {"method", "straight_line"},
                                       {"location", "Main branch"}});
}

void DemoData::_operations(const StarterData &starter, const Catalogue &catalogue)
{
    // One or two records of every remaining kind, so each screen opens on
    // something.
    const auto account = [&starter](const char *code) { return starter.accounts.value(QString::fromLatin1(code)); };
    // Goods without serial or batch tracking, because the lines below give no such numbers. In
    // table order the first two are the rice and the sunflower oil.
    QList<qint64> stockItems;
    for (const Json &item : catalogue.items)
        if (item["kind"] == "stock" && !item.value("track_serials", false) && !item.value("track_batches", false))
            stockItems.append(idOf(item));

    // Due in ten days and with automatic posting off. The lines are made for that same future
    // date.
    _create(QStringLiteral("recurring_invoices"), {{"name", "Monthly cleaning supplies"},
                                                   {"contact_id", catalogue.customers[2]},
                                                   {"interval", "monthly"},
                                                   {"next_date", daysFromToday(10)},
                                                   {"currency", "USD"},
                                                   {"auto_post", false},
                                                   {"is_active", true},
                                                   {"lines", _invoiceLines(catalogue, true, daysFromToday(10))}});
    _create(QStringLiteral("incomes"),
            {{"date", daysFromToday(-6)},
             {"cash_box_id", catalogue.boxes[0]},
             {"reference", "RENT-SUBLET"},
             {"lines", Json::array({Json{{"account_id", account("4104")}, {"amount", 350}, {"description", "Sublet of the store room"}}})}});
    // Moves money between two of the company's own boxes, from the main cash box to the bank.
    _create(QStringLiteral("cash_transfers"), {{"date", daysFromToday(-3)},
                                               {"from_box_id", catalogue.boxes[0]},
                                               {"to_box_id", catalogue.boxes[1]},
                                               {"amount", 1500},
                                               {"notes", "Cash takings to the bank"}});

    // The freight of the newest delivery, spread over what that bill brought in.
    ListQuery bills;
    // Asks for the newest posted purchase bill only, as landed costs are spread over goods that
    // have come in. If there is none, the record is left out.
    bills.equals = {{QStringLiteral("kind"), QStringLiteral("purchase_bill")}, {QStringLiteral("status"), QStringLiteral("posted")}};
    bills.newestFirst = true;
    bills.limit = 1;
    const QList<Json> lastBill = _records.list(_company, QStringLiteral("invoices"), bills).rows;
    if (!lastBill.isEmpty())
        _create(QStringLiteral("landed_costs"), {{"date", daysFromToday(-2)},
                                                 {"amount", 240},
                                                 {"method", "value"},
                                                 {"cash_box_id", catalogue.boxes[0]},
                                                 {"invoice_ids", Json::array({lastBill.first()["id"]})},
                                                 {"notes", "Freight of the last delivery"}});

    // The budget and both goals cover the calendar year, not the last twelve months.
    const QString yearStart = QStringLiteral("%1-01-01").arg(QDate::currentDate().year());
    const QString yearEnd = QStringLiteral("%1-12-31").arg(QDate::currentDate().year());
    // 14,400 is twelve times the monthly rent of 1200 booked in _documents().
    _create(QStringLiteral("budgets"),
            {{"name", "Running costs this year"},
             {"start_date", yearStart},
             {"end_date", yearEnd},
             {"lines", Json::array({Json{{"account_id", account("5103")}, {"amount", 14400}},
                                    Json{{"account_id", account("5104")}, {"amount", 2400}}})}});
    _create(QStringLiteral("goals"), {{"name", "Sales this year"},
                                      {"type", "revenue"},
                                      {"target", 250000},
                                      {"start_date", yearStart},
                                      {"end_date", yearEnd}});
    // The custom goal states its own progress, 7 of 12, while the revenue goal above gives only a
    // target.
    _create(QStringLiteral("goals"), {{"name", "New wholesale customers"},
                                      {"type", "custom"},
                                      {"target", 12},
                                      {"achieved", 7},
                                      {"start_date", yearStart},
                                      {"end_date", yearEnd}});

    ListQuery warehouses;
    // The first warehouse is taken as the main one and the second as the downtown store room, so
    // this relies on the order in which the list returns them.
    const QList<Json> stores = _records.list(_company, QStringLiteral("warehouses"), warehouses).rows;
    // The transfer needs two warehouses and two untracked goods. If either is missing, all three
    // records below are skipped.
    if (stores.size() >= 2 && stockItems.size() >= 2) {
        _create(QStringLiteral("stock_transfers"),
                {{"date", daysFromToday(-5)},
                 {"from_warehouse_id", stores[0]["id"]},
                 {"to_warehouse_id", stores[1]["id"]},
                 {"notes", "Stock for the downtown branch"},
                 {"lines", Json::array({Json{{"item_id", stockItems[0]}, {"qty", 4}}, Json{{"item_id", stockItems[1]}, {"qty", 2}}})}});
        // Counts the four pieces that the transfer has just moved. Unlike the count in
        // _lastStockCount(), it does not ask to be posted.
        _create(QStringLiteral("stock_counts"),
                {{"warehouse_id", stores[1]["id"]},
                 {"date", daysFromToday(-1)},
                 {"notes", "Downtown store room, first count"},
                 {"lines", Json::array({Json{{"item_id", stockItems[0]}, {"counted_qty", 4}}})}});
        // Dated one day after the main opening stock, so it too lies before the oldest invoices.
        _create(QStringLiteral("opening_balances"),
                {{"date", daysFromToday(-364)},
                 {"kind", "stock"},
                 {"warehouse_id", stores[1]["id"]},
                 {"notes", "Stock of the store room when the books began"},
                 {"lines", Json::array({Json{{"item_id", stockItems[1]}, {"qty", 6}, {"unit_cost", 4.5}}})}});
    }

    ListQuery vehicles;
    vehicles.limit = 1;
    // Finds the van that _people() created; it is the only asset made here, so the first row is
    // enough.
    const QList<Json> assets = _records.list(_company, QStringLiteral("assets"), vehicles).rows;
    if (!assets.isEmpty())
        _create(QStringLiteral("asset_maintenances"), {{"fixed_asset_id", assets.first()["id"]},
                                                       {"date", daysFromToday(-40)},
                                                       {"description", "Oil change and new tyres"},
                                                       {"cost", 420},
                                                       {"contact_id", catalogue.suppliers[0]},
                                                       {"next_date", daysFromToday(140)}});

    // addMonths() keeps to valid days: from 31 March it goes to the last day of February. Only the
    // month matters here, since the payroll is dated on its last day. That month is one that
    // _closeEarlierPeriods() leaves open.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    const Json payroll = _create(QStringLiteral("payrolls"),
                                 {{"period", lastMonth.toString(QStringLiteral("yyyy-MM"))},
                                  {"date", QDate(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth()).toString(Qt::ISODate)},
                                  {"currency", "USD"}});
    _act(QStringLiteral("payrolls"), idOf(payroll), QStringLiteral("post"));

    // Uses the first warehouse and box 2, the e-wallet. The secret comes from newToken() and not
    // from _random, so it takes no draw from the sequence.
    _create(QStringLiteral("store_connections"), {{"platform", "woocommerce"},
                                                  {"name", "Nakheel online shop"},
                                                  {"secret", secrets::newToken()},
                                                  {"warehouse_id", _records.list(_company, QStringLiteral("warehouses"), {}).rows.first()["id"]},
                                                  {"cash_box_id", catalogue.boxes[2]},
                                                  {"is_active", true}});
    _create(QStringLiteral("webhooks"), {{"url", "https://hooks.example.com/quibelar/orders"},
                                         {"events", "invoice.posted, payment.created"},
                                         {"is_active", true}});
}

// Adds `rows` items, as many customers and one sales invoice for each customer, for trying the
// sandbox with large lists. These ids stay local and are not added to the catalogue, so the steps
// that draw from it do not see them. The count should fit in 32 bits, because the random bound is
// cast to quint32.
void DemoData::_bulk(const StarterData &starter, qint64 rows)
{
    if (rows <= 0)
        return;
    const qint64 tax = starter.taxes.value(QStringLiteral("VAT15"));
    QList<qint64> items;
    QList<qint64> customers;
    Json opening = Json::array();
    // Counts from 1, so codes run from BK-000001 and CB-000001. Sale prices range from 5.00 to
    // 99.99 and purchase prices from 3.00 to 62.99, drawn independently of each other.
    for (qint64 index = 1; index <= rows; ++index) {
        const QString number = QString::number(index);
        items.append(idOf(_create(QStringLiteral("items"),
                             {{"name", {{"ar", QStringLiteral("صنف رقم %1").arg(number)},
                                        {"en", QStringLiteral("Catalogue item %1").arg(number)},
                                        {"tr", QStringLiteral("Katalog ürünü %1").arg(number)}}},
                              {"kind", "stock"},
                              {"sku", QStringLiteral("BK-%1").arg(index, 6, 10, QLatin1Char('0'))},
                              {"barcode", nullptr},
                              {"sale_price", 5 + int(_random.bounded(9500)) / 100.0},
                              {"purchase_price", 3 + int(_random.bounded(6000)) / 100.0},
                              {"units", Json::array()},
                              {"track_serials", false},
                              {"track_batches", false},
                              {"sales_tax_id", tax},
                              {"purchase_tax_id", tax},
                              {"is_active", true}})));
        // An invoice takes at most two lines of five, so 10 pieces of one item. Up to 10,000 rows,
        // even sales that all hit the same item could not use up 100,000.
        opening.push_back({{"item_id", items.last()}, {"qty", 100000}});
        customers.append(idOf(_create(QStringLiteral("contacts"),
                                 {{"name", {{"ar", QStringLiteral("عميل رقم %1").arg(number)},
                                            {"en", QStringLiteral("Customer %1").arg(number)},
                                            {"tr", QStringLiteral("Müşteri %1").arg(number)}}},
                                  {"code", QStringLiteral("CB-%1").arg(index, 6, 10, QLatin1Char('0'))},
                                  {"phone", nullptr},
                                  {"email", nullptr},
                                  {"is_customer", true},
                                  {"is_supplier", false},
                                  {"currency", "USD"},
                                  {"payment_terms_days", 30}})));
    }
    // Has to come before the invoices, which draw on this stock. From 1001 rows on it is split
    // into several documents.
    _openingStock(starter, opening);
    // Customer n gets invoice n, so each has exactly one, while items are drawn freely and can
    // repeat even within an invoice. All are posted and dated within the last 364 days.
    for (qint64 index = 0; index < rows; ++index) {
        Json lines = Json::array();
        // The count is drawn once, in the loop's initialiser, so it stays fixed at 1 or 2 while
        // the lines are made.
        for (quint32 line = 0, count = 1 + _random.bounded(2); line < count; ++line)
            lines.push_back({{"item_id", items[qsizetype(_random.bounded(quint32(rows)))]},
                             {"qty", 1 + _random.bounded(5)},
                             {"tax_ids", Json::array({tax})}});
        _create(QStringLiteral("invoices"), {{"kind", "sales_invoice"},
                                             {"contact_id", customers[qsizetype(index)]},
                                             {"date", daysFromToday(-int(_random.bounded(365)))},
                                             {"post", true},
                                             {"lines", lines}});
    }
}

// Runs after the payments and the bulk data, so it sees which invoices are really still open, and
// it may pick a bulk invoice. It makes at most one payment, and none when no open invoice matches
// a box.
void DemoData::_advance(const Catalogue &catalogue)
{
    // The newest open sales invoice: its customer pays a deposit today, not
    // yet set against anything, which the invoice can then take.
    ListQuery query;
    query.equals = {{QStringLiteral("kind"), QStringLiteral("sales_invoice")}, {QStringLiteral("status"), QStringLiteral("posted")}};
    query.newestFirst = true;
    for (const Json &invoice : _records.list(_company, QStringLiteral("invoices"), query).rows) {
        // Paid invoices and those without a contact cannot show an advance, so the search goes on
        // to the next older one.
        if (invoice["balance"].get<double>() <= 0 || invoice["contact_id"].is_null())
            continue;
        // Takes the first box in the invoice's currency: for USD one of the earlier boxes, for TRY
        // the lira cash box. If none matches, the next invoice is tried.
        for (const qint64 box : catalogue.boxes) {
            if (_records.find(_company, QStringLiteral("cash_boxes"), box)->value("currency", Json()) != invoice["currency"])
                continue;
            // Gives no allocations, in contrast to the payments above, and that is what leaves the
            // 250 open. The amount does not depend on the invoice's balance.
            checked(QStringLiteral("advance"), [&] {
                return _ledger.payments.create(*_owner, {{"kind", "receipt"},
                                                         {"contact_id", invoice["contact_id"]},
                                                         {"cash_box_id", box},
                                                         {"date", daysFromToday(0)},
                                                         {"amount", 250},
                                                         {"method", "cash"},
                                                         {"notes", "Advance payment"}});
            });
            // Stops both loops after the first payment; without it every open invoice would get an
            // advance.
            return;
        }
    }
}

// Writes directly to the announcements table, since announcements belong to the service and not to
// the demo company; no company id is stored with them.
void DemoData::_announcements()
{
    struct AnnouncementLine {
        const char *level;
        demo::Names title;
        demo::Names body;
    };
    const AnnouncementLine lines[] = {
        {"success",
         {"Welcome to the Quibelar sandbox", "مرحبًا بك في خادم Quibelar التجريبي", "Quibelar deneme sunucusuna hoş geldiniz"},
         {"Everything here is demo data: try invoices, the point of sale and reports freely.",
          "كل ما هنا بيانات تجريبية: جرّب الفواتير ونقطة البيع والتقارير بحرية.",
          "Buradaki her şey deneme verisidir: faturaları, satış noktasını ve raporları rahatça deneyin."}},
        {"warning",
         {"Scheduled maintenance on Friday", "صيانة مجدولة يوم الجمعة", "Cuma günü planlı bakım"},
         {"The service may be slow between 02:00 and 03:00.",
          "قد تكون الخدمة بطيئة بين الساعة 02:00 و03:00.",
          "Hizmet 02:00 ile 03:00 arasında yavaş olabilir."}},
    };
    // Title and body are stored as JSON text holding all three languages. The values are bound to
    // the placeholders in the order of the columns, and the time stamp comes from the shared
    // clock, so the second announcement gets its own.
    for (const AnnouncementLine &line : lines)
        _database.exec(QStringLiteral("INSERT INTO announcements (level, title, body, created_at) VALUES (?, ?, ?, ?)"),
                       {QString::fromLatin1(line.level), QString::fromStdString(names(line.title).dump()),
                        QString::fromStdString(names(line.body).dump()), _clock.next()});
}
