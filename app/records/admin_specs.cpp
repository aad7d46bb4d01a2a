/*
 * Describes the administration records and the message templates as data, and words the entries of
 * the audit log. Each builder in AdminCatalog returns a ResourceSpec whose functions turn a JSON
 * row into display text; the accessors at the end keep one static copy of each, and adminCatalog
 * lists them. Where a subtitle needs the label of a select, the builder creates that field first
 * and uses it both in the form and in the subtitle. auditChangeText stands apart from the specs
 * and formats a single recorded change.
 */
#include "admin_specs.h"

#include "core/app_state.h"
#include "core/format.h"

#include <QCoreApplication>

namespace {

// A file-level object, constructed during static initialisation. The builders copy it, so the
// accessors must not be called from the constructor of a global in another file, which could run
// earlier.
const QString adminArea = QStringLiteral("admin");

// The label of a select's option holding the row's member, else the member's own text.
QString optionOrRaw(const FieldSpec &field, const Json &row)
{
    // The fallback keeps a value outside the options visible: the role "owner" is not offered by
    // the select in team(), so it appears as the stored text.
    const Json &value = json::member(row, field.key.toStdString());
    return field.optionLabel(value).value_or(json::text(value));
}

// Labels in this file are marked with QT_TR_NOOP and tr() inside the struct,
// so they land in the descriptions' one translation context.
struct AdminCatalog {
    // The macro leaves the access at private, so the builders need the public: below it.
    Q_DECLARE_TR_FUNCTIONS(Records)

public:
    // This spec belongs to the "sales" area and does not set adminOnly, unlike the other four
    // specs here. Templates can be created, while editing and deleting stay at the defaults.
    static ResourceSpec messageTemplates()
    {
        return {
            .path = QStringLiteral("message-templates"),
            .label = QT_TR_NOOP("Message templates"),
            .one = QT_TR_NOOP("message template"),
            .icon = QStringLiteral("mail"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "event"); },
            .subtitle = [](const AppState &state, const Json &row) -> QString {
                // The body is a multilingual value, so state.t picks the text to show. The title
                // above is the stored event key itself, such as "due_reminder", not its label.
                return state.t(json::member(row, "body"));
            },
            .fields = {
                {.key = QStringLiteral("event"), .label = QT_TR_NOOP("Event"), .kind = F::select, .required = true,
                 .options = {{QStringLiteral("invoice_posted"), QT_TR_NOOP("Invoice posted")},
                             {QStringLiteral("payment_received"), QT_TR_NOOP("Payment received")},
                             {QStringLiteral("due_reminder"), QT_TR_NOOP("Due date reminder")}},
                 .initial = initially("invoice_posted")},
                {.key = QStringLiteral("body"), .label = QT_TR_NOOP("Message text"), .kind = F::translatedLong,
                 .required = true},
                {.key = QStringLiteral("subject"), .label = QT_TR_NOOP("Email subject"), .kind = F::translated},
                {.key = QStringLiteral("email_body"), .label = QT_TR_NOOP("Email body (empty = the short message)"),
                 .kind = F::translatedLong},
            },
            .canCreate = true,
            .area = QStringLiteral("sales"),
        };
    }

    // Email, name and password are marked onlyCreate, which leaves the role and the custom role as
    // the fields to change on an existing member.
    static ResourceSpec team()
    {
        // The options leave out "owner", so the form cannot hand out that role. The field is
        // captured by copy in the subtitle, because the lambda outlives this local.
        const FieldSpec role{.key = QStringLiteral("role"), .label = QT_TR_NOOP("Role"), .kind = F::select,
                             .options = {{QStringLiteral("admin"), QT_TR_NOOP("Admin")},
                                         {QStringLiteral("accountant"), QT_TR_NOOP("Accountant")},
                                         {QStringLiteral("cashier"), QT_TR_NOOP("Cashier")},
                                         {QStringLiteral("viewer"), QT_TR_NOOP("Viewer")}},
                             .initial = initially("accountant")};
        // Guards both editing and deleting, so the owner's row offers neither. It compares the
        // stored role, which a custom role name does not affect.
        const RowTest notOwner = [](const Json &row) { return json::member(row, "role") != "owner"; };
        return {
            .path = QStringLiteral("team"),
            .label = QT_TR_NOOP("Team"),
            .one = QT_TR_NOOP("team member"),
            .icon = QStringLiteral("group"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "name"); },
            .subtitle = [role](const AppState &, const Json &row) -> QString {
                // The name of a custom role wins over the built-in one: role "viewer" with
                // role_name "Night shift" shows "Night shift", and with an empty role_name it
                // shows the label of "viewer".
                const QString custom = _text(row, "role_name");
                return joined({ltr(_text(row, "email")), custom.isEmpty() ? optionOrRaw(role, row) : custom});
            },
            .fields = {
                {.key = QStringLiteral("email"), .label = QT_TR_NOOP("Email"), .required = true, .ltr = true,
                 .onlyCreate = true},
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .onlyCreate = true},
                {.key = QStringLiteral("password"), .label = QT_TR_NOOP("Password"), .ltr = true, .onlyCreate = true,
                 .masked = true},
                role,
                {.key = QStringLiteral("custom_role"), .label = QT_TR_NOOP("Custom role (optional)"), .kind = F::ref,
                 .ref = RefSpec{.resource = QStringLiteral("roles"),
                                .valueKey = QStringLiteral("key"),
                                .label = [](const AppState &, const Json &row) { return _text(row, "name"); }}},
            },
            .canCreate = true,
            .canEdit = notOwner,
            .canDelete = notOwner,
            .onCreated = AfterCreate::teamMember,
            .area = adminArea,
            .adminOnly = true,
        };
    }

    static const QList<std::pair<const char *, const char *>> &auditSubjects()
    {
        // Each pair holds a subject_type and the source text of its label. The table is built
        // once, so the texts stay untranslated here and auditSubject calls tr() at each use, which
        // lets them follow a change of language. Both parts are string literals, so the raw
        // pointers stay valid.
        static const QList<std::pair<const char *, const char *>> subjects{
            {"invoice", QT_TR_NOOP("Invoice")},
            {"payment", QT_TR_NOOP("Payment")},
            {"journal_entry", QT_TR_NOOP("Journal entries")},
            {"expense", QT_TR_NOOP("Expenses")},
            {"income", QT_TR_NOOP("Other income")},
            {"contact", QT_TR_NOOP("Customers & suppliers")},
            {"item", QT_TR_NOOP("Items")},
            {"account", QT_TR_NOOP("Chart of accounts")},
            {"cash_box", QT_TR_NOOP("Cash and banks")},
            {"tax", QT_TR_NOOP("Taxes")},
            {"employee", QT_TR_NOOP("Employees")},
            {"payroll_run", QT_TR_NOOP("Payroll runs")},
            {"fixed_asset", QT_TR_NOOP("Fixed assets")},
            {"quote", QT_TR_NOOP("Quotations")},
            {"cash_transfer", QT_TR_NOOP("Cash transfers")},
            {"stock_transfer", QT_TR_NOOP("Stock transfers")},
            {"integration", QT_TR_NOOP("Integration")},
            {"pos_session", QT_TR_NOOP("Point of sale")},
        };
        return subjects;
    }

    static QString auditSubject(const Json &row)
    {
        // The first matching key wins, and a type missing from the table is returned as it is:
        // "warehouse" stays "warehouse". A new kind of subject therefore still shows up, only
        // without a translated label.
        const QString type = _text(row, "subject_type");
        for (const auto &[key, label] : auditSubjects())
            if (type == QLatin1String(key))
                return tr(label);
        return type;
    }

    static QString auditAction(const Json &row)
    {
        const Json &action = json::member(row, "action");
        if (action == "created")
            return tr("Created");
        if (action == "deleted")
            return tr("Deleted");
        // The catch-all: "updated", "posted" and any action other than the two above read as a
        // change.
        return tr("Changed");
    }

    // "2026-03-01T10:20:30.000Z" as "2026-03-01 10:20:30".
    static QString auditTime(const Json &row)
    {
        // Edits the characters without parsing a date, so the time stays in the zone it was sent
        // in. In the example the T at index 10 becomes a space, and cutting at the dot at index 19
        // drops ".000Z". A text with neither character passes through unaltered.
        QString time = _text(row, "created_at");
        if (const qsizetype t = time.indexOf(u'T'); t >= 0)
            time[t] = u' ';
        if (const qsizetype dot = time.indexOf(u'.'); dot >= 0)
            time.truncate(dot);
        return ltr(time);
    }

    // A list for reading only: no form fields, no actions, and no permission to create, edit or
    // delete is set.
    static ResourceSpec auditLogs()
    {
        return {
            .path = QStringLiteral("audit-logs"),
            .label = QT_TR_NOOP("Audit log"),
            .icon = QStringLiteral("history"),
            .title = [](const AppState &, const Json &row) -> QString {
                // An entry without a label is named by the id of its subject, so subject_id 17
                // gives "#17".
                const QString label = _text(row, "label");
                return label.isEmpty() ? QStringLiteral("#") + _text(row, "subject_id") : label;
            },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                // The name sits inside the nested user object. A dash stands in for an empty name,
                // so the line shows that no user is recorded.
                const QString user = _text(json::member(row, "user"), "name");
                return joined({auditAction(row), auditSubject(row), user.isEmpty() ? QStringLiteral("—") : user,
                               auditTime(row)});
            },
            .detail = DetailSection::auditChanges,
            .area = adminArea,
            .adminOnly = true,
        };
    }

    static const QList<Option> &platforms()
    {
        // The values here must match the platform stored in a row, since the subtitle looks up its
        // label by them. "woocommerce" is repeated as the starting value below.
        static const QList<Option> options{
            {QStringLiteral("woocommerce"), QT_TR_NOOP("WooCommerce")},
            {QStringLiteral("shopify"), QT_TR_NOOP("Shopify")},
            {QStringLiteral("salla"), QT_TR_NOOP("Salla — سلة")},
        };
        return options;
    }

    static ResourceSpec storeConnections()
    {
        // Marked onlyCreate, so the platform is chosen once, when the connection is made. The
        // subtitle captures its own copy of the field to show the label.
        const FieldSpec platform{.key = QStringLiteral("platform"), .label = QT_TR_NOOP("Platform"), .kind = F::select,
                                 .required = true, .options = platforms(), .initial = initially("woocommerce"),
                                 .onlyCreate = true};
        return {
            .path = QStringLiteral("store-connections"),
            .label = QT_TR_NOOP("Online stores"),
            .one = QT_TR_NOOP("store connection"),
            .icon = QStringLiteral("storefront"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "name"); },
            .subtitle = [platform](const AppState &, const Json &row) -> QString {
                // tr() takes the count for %n as an int and uses it to choose the plural form, of
                // which Arabic has several. With 12 imported and 0 failed, the third part is empty
                // and no failure text is produced.
                const int imported = int(toNum(json::member(row, "imported_count")));
                const int failed = int(toNum(json::member(row, "failed_count")));
                return joined({optionOrRaw(platform, row), tr("%n orders imported", nullptr, imported),
                               failed > 0 ? tr("%n failed", nullptr, failed) : QString()});
            },
            .amount = [](const AppState &, const Json &row) -> QString {
                // The place of the amount carries a state here: empty for an active connection, a
                // pause sign for a stopped one.
                return isTrue(json::member(row, "is_active")) ? QString() : QStringLiteral("⏸");
            },
            .fields = {
                platform,
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .required = true},
                {.key = QStringLiteral("secret"), .label = QT_TR_NOOP("Signing secret"), .ltr = true, .masked = true},
                {.key = QStringLiteral("warehouse_id"), .label = QT_TR_NOOP("Warehouse"), .kind = F::ref,
                 .ref = RefSpec{.resource = QStringLiteral("warehouses"), .local = true}},
                {.key = QStringLiteral("cash_box_id"), .label = QT_TR_NOOP("Cash box for paid orders"), .kind = F::ref,
                 .ref = _cashBoxes()},
                {.key = QStringLiteral("tax_id"), .label = QT_TR_NOOP("Tax on store prices"), .kind = F::ref,
                 .ref = RefSpec{.resource = QStringLiteral("taxes"), .local = true}},
                {.key = QStringLiteral("is_active"), .label = QT_TR_NOOP("Enabled"), .kind = F::toggle,
                 .initial = initially(true)},
            },
            .canCreate = true,
            .canEdit = always,
            .canDelete = always,
            .detail = DetailSection::storeWebhook,
            .onCreated = AfterCreate::storeWebhook,
            .area = adminArea,
            .adminOnly = true,
        };
    }

    // The form takes the events as comma-separated text, while a row may bring them as an array,
    // so the subtitle accepts both shapes.
    static ResourceSpec webhooks()
    {
        return {
            .path = QStringLiteral("webhooks"),
            .label = QT_TR_NOOP("Webhooks"),
            .one = QT_TR_NOOP("webhook"),
            .icon = QStringLiteral("webhook"),
            .title = [](const AppState &, const Json &row) -> QString { return ltr(_text(row, "url")); },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                // An array such as ["invoice.posted", "contact.created"] becomes one joined text,
                // and any other value is shown as it stands. The result is isolated as a whole, so
                // the names keep their order in Arabic.
                const Json &events = json::member(row, "events");
                if (!events.is_array())
                    return ltr(json::text(events));
                QStringList names;
                for (const Json &event : events)
                    names << json::text(event);
                return ltr(joined(names));
            },
            .amount = [](const AppState &, const Json &row) -> QString {
                // The pause sign takes precedence: a stopped webhook shows it even when the row
                // still has a last_status.
                return isTrue(json::member(row, "is_active")) ? _text(row, "last_status") : QStringLiteral("⏸");
            },
            .fields = {
                {.key = QStringLiteral("url"), .label = QT_TR_NOOP("Endpoint URL (https)"), .required = true,
                 .ltr = true},
                {.key = QStringLiteral("events"), .label = QT_TR_NOOP("Events (comma separated, or * for all)"),
                 .kind = F::multiline, .required = true, .ltr = true,
                 .initial = initially("invoice.posted, invoice.voided, payment.created, payment.voided, "
                                      "contact.created, expense.created, store_order.imported")},
                {.key = QStringLiteral("is_active"), .label = QT_TR_NOOP("Enabled"), .kind = F::toggle,
                 .initial = initially(true)},
            },
            .canCreate = true,
            .canEdit = always,
            .canDelete = always,
            .actions = {
                {.path = QStringLiteral("test"), .label = QT_TR_NOOP("Send test"), .icon = QStringLiteral("send")},
            },
            .detail = DetailSection::webhookNote,
            .onCreated = AfterCreate::webhookSecret,
            .area = adminArea,
            .adminOnly = true,
        };
    }
};

} // namespace

QString auditChangeText(const Json &change)
{
    // An array of exactly two elements is read as the value before and the value after: [3, 5]
    // gives "3  →  5". Anything else, including a longer array, is shown as one text.
    if (change.is_array() && change.size() == 2) {
        const auto side = [](const Json &value) -> QString {
            // A null side becomes a dash, so [null, 5] reads "—  →  5" and a value that was set
            // for the first time still looks like a change.
            return value.is_null() ? QStringLiteral("—") : json::text(value);
        };
        // Both values go into a single arg() call. With two chained calls, a first value that
        // itself contains "%2" would be filled in by the second.
        return QStringLiteral("%1  →  %2").arg(side(change[0]), side(change[1]));
    }
    return json::text(change);
}

QList<const ResourceSpec *> adminCatalog()
{
    // The pointers lead to the statics in the accessors below, so nobody has to free them, and
    // their order is the order of the catalogue.
    return {&messageTemplatesSpec(), &teamSpec(), &auditLogsSpec(), &storeConnectionsSpec(), &webhooksSpec()};
}

const ResourceSpec &messageTemplatesSpec()
{
    // Built at the first call and shared from then on, as in the accessors below. Callers get a
    // const reference, so a spec cannot change between uses.
    static const ResourceSpec spec = AdminCatalog::messageTemplates();
    return spec;
}

const ResourceSpec &teamSpec()
{
    static const ResourceSpec spec = AdminCatalog::team();
    return spec;
}

const ResourceSpec &auditLogsSpec()
{
    static const ResourceSpec spec = AdminCatalog::auditLogs();
    return spec;
}

const ResourceSpec &storeConnectionsSpec()
{
    static const ResourceSpec spec = AdminCatalog::storeConnections();
    return spec;
}

const ResourceSpec &webhooksSpec()
{
    static const ResourceSpec spec = AdminCatalog::webhooks();
    return spec;
}
