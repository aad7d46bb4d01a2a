/*
 * Builds the whole service and connects it: one Parts object owns storage, business rules, route
 * groups and the server, handing each part the ones it works with. The Sandbox constructor then
 * registers the routes with the router, followed by the fallbacks for paths that no route matches.
 * A caller seeds the data first and listens afterwards, because seedWhenEmpty() also prepares the
 * reports before requests can arrive.
 */
#include "sandbox.h"

#include "http/access_gate.h"
#include "auth/account_routes.h"
#include "banking/bank_routes.h"
#include "ledger/advance_routes.h"
#include "records/attachment_routes.h"
#include "storage/audit_log.h"
#include "auth/accounts.h"
#include "auth/captcha.h"
#include "storage/clock.h"
#include "records/collection_action_routes.h"
#include "auth/companies.h"
#include "company/company_assets.h"
#include "company/company_export.h"
#include "company/company_settings_routes.h"
#include "auth/company_routes.h"
#include "storage/counters.h"
#include "ledger/credit_routes.h"
#include "ledger/serial_numbers.h"
#include "storage/database.h"
#include "demo/demo_data.h"
#include "documents/document_page.h"
#include "documents/document_routes.h"
#include "documents/einvoice_routes.h"
#include "http/http_server.h"
#include "records/import_routes.h"
#include "documents/integration_routes.h"
#include "documents/invoice_send_routes.h"
#include "documents/invoice_share_routes.h"
#include "ledger/ledger.h"
#include "records/notification_routes.h"
#include "outgoing/outbox.h"
#include "outgoing/reminder_routes.h"
#include "auth/one_time_codes.h"
#include "documents/payment_link_routes.h"
#include "storage/record_store.h"
#include "records/resource_routes.h"
#include "records/resources.h"
#include "http/router.h"
#include "storage/schema.h"
#include "auth/secret_box.h"
#include "http/server_address.h"
#include "auth/sessions.h"
#include "auth/sign_in_history.h"
#include "auth/sign_in_routes.h"
#include "auth/two_factor.h"
#include "auth/two_factor_routes.h"
#include "sync/store_hook_address.h"
#include "sync/store_hook_routes.h"
#include "sync/sync_routes.h"
#include "auth/team_routes.h"
#include "auth/url_signer.h"
#include "records/webhook_routes.h"
#include "support/assistant_routes.h"
#include "support/chat_routes.h"
#include "support/support_routes.h"
#include "reports/reports.h"

// Members are built in order: storage first, routes last.
struct Sandbox::Parts {
    // C++ builds members in the order they are declared below, whatever the order of this list.
    // The catalogue, clock, address and signer are missing from the list and default-constructed,
    // yet they come first and are ready for the parts that receive them. Destruction runs the
    // other way round, so the routes go before the storage they use. A new part has to be declared
    // after everything it is given.
    explicit Parts(const Settings &settings)
        : database(settings.dataDirectory),
          secretBox(SecretBox::loadKey(settings.secretsKeyFile)),
          counters(database),
          records(database, clock, counters, [this](const QString &table) { return catalog.searchKeys(table); }),
          ledger(database, records, counters),
          audit(records),
          accounts(database, clock, secretBox, settings.passwordRounds),
          sessions(database, clock),
          codes(database),
          companies(database, records, clock),
          gate(sessions, accounts, companies),
          router(gate),
          server(router, {.requestTimeout = settings.requestTimeout}),
          captcha(database, address),
          twoFactor(database, accounts, secretBox),
          signInHistory(database, clock),
          signIn(accounts, sessions, codes, twoFactor, signInHistory, captcha, settings),
          twoFactorRoutes(accounts, twoFactor, signInHistory),
          account(accounts, sessions, companies, codes),
          companyRoutes(database, companies, records),
          team(accounts, companies, records),
          sync(database, clock, records, catalog, ledger, audit, settings.faultMarker),
          notifications(database),
          attachments(database, records, clock, signer, address),
          reports(database, records, ledger, companies, signer, address),
          companyAssets(database, clock),
          pages(records, companies, companyAssets, catalog, reports),
          documents(database, records, pages, catalog, clock, signer, address),
          resources(catalog, database, records, ledger, audit),
          credit(records),
          serialRoutes(ledger.serials),
          collectionActions(database, records, ledger, audit),
          webhooks(records, audit, *catalog.byTable(QStringLiteral("webhooks")),
                   {.timeout = settings.webhookTimeout, .extraCaFile = settings.webhookCaFile}),
          storeHooks(database, records, companies, ledger, audit),
          integrations(records, audit, secretBox),
          outbox(integrations, {.timeout = settings.deliveryTimeout, .plainMailOnLoopback = settings.plainMailOnLoopback}),
          invoiceSending(database, records, clock, pages, outbox),
          reminders(database, records, companies, clock, pages, outbox),
          companySettingsRoutes(companies, companyAssets, audit, signer, address),
          companyExport(database, companies, catalog, signer, address),
          invoiceSharing(database, records, pages, clock, address),
          einvoices(records, companies, signer, address),
          advances(database, records, ledger, audit),
          paymentLinks(database, records, companies, ledger, audit, clock, signer, address),
          imports(database, ledger, audit),
          banking(database, records, ledger, audit),
          support(database, clock, gate),
          chat(database, clock, companies),
          assistant(database, clock)
    {
        // The body runs when all members already exist. On a new database the tables are created
        // only here, so the constructor of a part cannot count on them.
        storeHookAddress::publish(address);
        // Has to precede the two reads below, which need the tables.
        createSchema(database);
        // Stamps of an earlier run, stored or handed out as pull cursors, stay
        // older than every stamp of this one.
        clock.advancePast(records.latestStamp());
        // Devices keep stamps of their own, so the newest record stamp alone is not enough. With
        // no devices MAX yields NULL, which arrives here as an empty text.
        clock.advancePast(database.scalar(QStringLiteral("SELECT MAX(last_seen_at) FROM devices")).toString());
    }

    // Declared first because many parts refer to it, among them the record store through its
    // search-key callback. The handlers of ResourceRoutes also keep references to its entries, so
    // it must not change while requests are served. It has to describe a "webhooks" table: the
    // constructor dereferences that lookup without a test.
    ResourceCatalog catalog;
    Clock clock;
    // Its base is filled in by Sandbox::listen(), since the port is not known before. Parts that
    // receive it should read the base when they need it, not in their constructors.
    ServerAddress address;
    UrlSigner signer;
    Database database;
    SecretBox secretBox;
    Counters counters;
    // Its callback captures `this` and asks the catalogue for a table's search keys, which is
    // sound because the catalogue is declared earlier and destroyed later.
    RecordStore records;
    Ledger ledger;
    AuditLog audit;
    Accounts accounts;
    Sessions sessions;
    OneTimeCodes codes;
    Companies companies;
    // The router keeps a reference to the gate and resolves user and membership through it, so the
    // gate must be built before the router and outlive it.
    AccessGate gate;
    Router router;
    SandboxServer server;
    Captcha captcha;
    TwoFactor twoFactor;
    SignInHistory signInHistory;
    SignInRoutes signIn;
    TwoFactorRoutes twoFactorRoutes;
    AccountRoutes account;
    CompanyRoutes companyRoutes;
    TeamRoutes team;
    SyncRoutes sync;
    NotificationRoutes notifications;
    AttachmentRoutes attachments;
    // Before the pages, which print its reports.
    Reports reports;
    CompanyAssets companyAssets;
    // Follows the reports and the company assets, both of which it is given. The document, invoice
    // sending, reminder and sharing routes below are given these pages in turn.
    DocumentPages pages;
    DocumentRoutes documents;
    ResourceRoutes resources;
    CreditRoutes credit;
    SerialRoutes serialRoutes;
    CollectionActionRoutes collectionActions;
    WebhookRoutes webhooks;
    StoreHookRoutes storeHooks;
    // Before the outbox, which sends through the providers saved here.
    IntegrationRoutes integrations;
    Outbox outbox;
    InvoiceSendRoutes invoiceSending;
    ReminderRoutes reminders;
    CompanySettingsRoutes companySettingsRoutes;
    CompanyExport companyExport;
    InvoiceShareRoutes invoiceSharing;
    EInvoiceRoutes einvoices;
    AdvanceRoutes advances;
    PaymentLinkRoutes paymentLinks;
    ImportRoutes imports;
    BankRoutes banking;
    SupportRoutes support;
    ChatRoutes chat;
    AssistantRoutes assistant;
};

// _settings is declared before _parts in the class, so Parts is built from the finished member and
// not from the parameter, which has been moved from by then. Swapping the two declarations would
// hand Parts an object that does not exist yet.
Sandbox::Sandbox(Settings settings) : _settings(std::move(settings)), _parts(std::make_unique<Parts>(_settings))
{
    // All routes registered from here on take precedence over the fallbacks at the end, which are
    // asked only when no route matches. That is how a special route can stand on a path that the
    // generic records would otherwise claim.
    Router &router = _parts->router;
    _parts->captcha.addRoutes(router);
    _parts->signIn.addRoutes(router);
    _parts->twoFactorRoutes.addRoutes(router);
    _parts->account.addRoutes(router);
    _parts->companyRoutes.addRoutes(router);
    _parts->team.addRoutes(router);
    _parts->sync.addRoutes(router);
    _parts->notifications.addRoutes(router);
    _parts->attachments.addRoutes(router);
    _parts->documents.addRoutes(router);
    // Before the generic records, whose paths they share.
    _parts->collectionActions.addRoutes(router);
    _parts->webhooks.addRoutes(router);
    _parts->storeHooks.addRoutes(router);
    _parts->credit.addRoutes(router);
    _parts->serialRoutes.addRoutes(router);
    _parts->invoiceSending.addRoutes(router);
    _parts->reminders.addRoutes(router);
    // Starts the repeated reminder runs at the interval from the settings, here in the constructor
    // and so before seedWhenEmpty() or listen() is called.
    _parts->reminders.runEvery(_settings.reminderInterval);
    _parts->companySettingsRoutes.addRoutes(router);
    _parts->companyExport.addRoutes(router);
    _parts->invoiceSharing.addRoutes(router);
    _parts->einvoices.addRoutes(router);
    _parts->advances.addRoutes(router);
    _parts->integrations.addRoutes(router);
    _parts->paymentLinks.addRoutes(router);
    _parts->imports.addRoutes(router);
    _parts->banking.addRoutes(router);
    _parts->support.addRoutes(router);
    _parts->chat.addRoutes(router);
    _parts->assistant.addRoutes(router);
    _parts->reports.addRoutes(router);
    // "…/document" paths first: they would otherwise read as row actions.
    router.apiFallback([this](const QByteArray &method, const QStringList &segments) {
        return _parts->documents.claim(method, segments);
    });
    // This fallback also claims wrong methods on catalogue paths, to answer them with 405, so one
    // for paths below a catalogue entry belongs before it. The lambdas capture `this`, which holds
    // because a Sandbox can be neither copied nor moved.
    router.apiFallback([this](const QByteArray &method, const QStringList &segments) {
        return _parts->resources.claim(method, segments);
    });
}

// Defaulted here and not in the header, because unique_ptr needs the complete Parts type to delete
// it.
Sandbox::~Sandbox() = default;

// An empty users table is the only sign of a new database, so one existing account is enough to
// prevent seeding. The reports are warmed in both cases, and the result tells whether this call
// did the seeding.
bool Sandbox::seedWhenEmpty()
{
    const bool empty = _parts->database.scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toLongLong() == 0;
    if (empty) {
        DemoData demo(_parts->database, _parts->clock, _parts->records, _parts->ledger, _parts->accounts, _parts->companies);
        demo.seed(_settings);
    }
    // Once the data is there and before the first request: reading tens of
    // thousands of invoices the first time takes longer than a report may.
    _parts->reports.digests.warm();
    return empty;
}

// The address is built from the port the server reports back, not from the one in the settings.
// When listening fails the result is 0 and the address stays as it was.
quint16 Sandbox::listen()
{
    const quint16 port = _parts->server.listenOnLoopback(_settings.port);
    if (port != 0)
        _parts->address.base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    return port;
}

// Needs only the settings and the place of the database, so it works whether or not this run
// seeded the data or is listening yet.
QStringList Sandbox::banner() const
{
    return DemoData::banner(_settings, _parts->database.location());
}
