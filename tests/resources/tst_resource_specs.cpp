/*
 * Tests the resource descriptions that drive lists, forms and actions. One part walks the whole
 * catalog and checks its structure: unique paths, well-formed fields and actions, and a
 * translation for the labels it gathers. The rest feeds small JSON rows to individual descriptions
 * and compares the labels, offered actions and row texts that come back. Rows are written by hand,
 * and tests that need application state create their own Session, so they pass no data to one
 * another. The expected texts are English, which is why the translation test switches the language
 * back when it finishes.
 */
#include "records/resource_catalog.h"
#include "core/format.h"
#include "records/sales_specs.h"
#include "session.h"
#include "support/json_compare.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Keeps the order of spec.actions, so comparing the result also checks the order in which actions
// are offered. The labels are the untranslated source texts, which makes the comparison
// independent of the interface language. List actions are left out because they don't depend on a
// row.
QStringList actionLabels(const ResourceSpec &spec, const Json &row)
{
    QStringList labels;
    for (const ActionSpec &action : spec.actions)
        if (action.offeredFor(row))
            labels << QString::fromUtf8(action.label);
    return labels;
}

// Returns a reference into spec.fields, valid only while that description lives. If a key occurred
// twice, the first field would win.
const FieldSpec &fieldOf(const ResourceSpec &spec, const QString &key)
{
    for (const FieldSpec &field : spec.fields)
        if (field.key == key)
            return field;
    // There is no field to refer to at this point, so a renamed or removed key stops the test
    // instead of yielding a dummy field.
    throw std::logic_error("no such field");
}

} // namespace

// Qt Test runs the private slots in order of declaration, starting with initTestCase, and calls a
// slot once per row when a slot of the same name ending in _data exists. The static helpers stand
// outside the slots section so that they aren't run as tests.
class TestResourceSpecs : public QObject {
    Q_OBJECT

private:
    // Every label a description shows, for the translation check.
    static QList<const char *> _labels(const ResourceSpec &spec)
    {
        QList<const char *> labels{spec.label};
        // The singular label may be null; adding it unchecked would pass a null pointer on to the
        // translation check.
        if (spec.one)
            labels << spec.one;
        // Shared by the resource's own fields and the form of each action. It collects pointers,
        // not copies, so the label texts must outlive the returned list.
        const auto addFields = [&labels](const QList<FieldSpec> &fields) {
            for (const FieldSpec &field : fields) {
                labels << field.label;
                for (const Option &option : field.options)
                    labels << option.label;
            }
        };
        addFields(spec.fields);
        // Iterating over the two addresses handles row and list actions in one loop without
        // copying either list.
        for (const QList<ActionSpec> *actions : {&spec.actions, &spec.listActions})
            for (const ActionSpec &action : *actions) {
                labels << action.label;
                addFields(action.fields);
            }
        return labels;
    }

    static void _checkFields(const QString &where, const QList<FieldSpec> &fields)
    {
        // The set is new on each call, so keys must be unique within one form, while an action's
        // form may reuse a key of the resource itself.
        QSet<QString> keys;
        for (const FieldSpec &field : fields) {
            const QString at = where + u'.' + field.key;
            QVERIFY2(!field.key.isEmpty(), qPrintable(where));
            QVERIFY2(!keys.contains(field.key), qPrintable(at + u" is listed twice"));
            keys.insert(field.key);
            // The pointer is tested before it is read, so a null label and an empty one both end
            // in the same message.
            QVERIFY2(field.label && *field.label, qPrintable(at + u" has no label"));
            // Comparing the two conditions works in both directions: a select without options
            // fails, and so does any other kind that carries options. The next line ties F::ref to
            // its reference in the same way.
            QCOMPARE(field.kind == F::select, !field.options.isEmpty());
            QCOMPARE(field.kind == F::ref, field.ref.has_value());
            if (field.ref) {
                const RefSpec &ref = *field.ref;
                // A local reference must name a known table. Any other must be a single lower-case
                // path segment: "tax-rates" passes, "sales/quotes" does not.
                if (ref.local)
                    QVERIFY2(localTables().contains(ref.resource), qPrintable(at + u": unknown table " + ref.resource));
                else
                    QVERIFY2(QRegularExpression(QStringLiteral("^[a-z]+(-[a-z]+)*$")).match(ref.resource).hasMatch(),
                             qPrintable(at + u": bad path " + ref.resource));
                QVERIFY(!ref.valueKey.isEmpty());
            }
            // Option values must be unique within their field only; a repeated value would make
            // the stored value match two labels.
            QSet<QString> values;
            for (const Option &option : field.options) {
                QVERIFY2(!values.contains(option.value), qPrintable(at + u": option twice " + option.value));
                values.insert(option.value);
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // With an empty catalog the loops below would pass without checking anything. A failure
        // here makes Qt Test skip the remaining tests.
        QVERIFY(!resourceCatalog().isEmpty());
    }

    // The checks an admin framework makes of its registrations at start-up.
    void everyDescriptionIsWellFormed()
    {
        // Lower-case words joined by single hyphens, in segments joined by single slashes.
        // "sales/credit-notes" matches; "/sales", "sales/" and "Sales" do not.
        const QRegularExpression serverPath(QStringLiteral("^[a-z]+(-[a-z]+)*(/[a-z]+(-[a-z]+)*)*$"));
        // A resource placed in a new area fails until that area is added here.
        const QStringList areas{u"sales"_qs, u"pos"_qs,      u"contacts"_qs, u"purchases"_qs,
                                u"inventory"_qs, u"cash"_qs, u"expenses"_qs, u"accounting"_qs,
                                u"reports"_qs, u"assets"_qs, u"hr"_qs,       u"admin"_qs};
        QSet<QString> paths;
        for (const ResourceSpec *spec : resourceCatalog()) {
            const QString name = spec->path;
            QVERIFY2(!paths.contains(name), qPrintable(name + u" is registered twice"));
            paths.insert(name);
            // Compares pointers, so the lookup must return the very object held in the catalog,
            // not an equal copy.
            QCOMPARE(findResourceSpec(name), spec);
            QVERIFY2(serverPath.match(spec->path).hasMatch(), qPrintable(name + u": path " + spec->path));
            QVERIFY2(spec->title, qPrintable(name + u" has no title"));
            QVERIFY2(spec->label, qPrintable(name + u" has no label"));
            QVERIFY(!spec->icon.isEmpty());
            QVERIFY2(areas.contains(spec->area), qPrintable(name + u": area " + spec->area));
            // Holds both ways: a kind in the admin area must be admin only, and a kind in any
            // other area must not be.
            QVERIFY2(spec->adminOnly == (spec->area == u"admin"), qPrintable(name + u": administration kinds are admin only"));
            _checkFields(name, spec->fields);
            for (const QList<ActionSpec> *actions : {&spec->actions, &spec->listActions})
                for (const ActionSpec &action : *actions) {
                    const QString at = name + u" action " + QString::fromUtf8(action.label);
                    // An empty path is accepted at this point because a row action may do without
                    // one; the loop further down refuses it for list actions.
                    QVERIFY2(action.path.isEmpty() || serverPath.match(action.path).hasMatch(), qPrintable(at));
                    QVERIFY2(QStringList({"post", "patch", "delete"}).contains(action.method), qPrintable(at));
                    // A default-constructed Json is null and would fail, so an action without a
                    // payload still needs an empty object.
                    QVERIFY2(action.body.is_object(), qPrintable(at));
                    QVERIFY2(!action.icon.isEmpty(), qPrintable(at));
                    _checkFields(at, action.fields);
                }
            // Collection actions have no row to hang under.
            for (const ActionSpec &action : spec->listActions)
                QVERIFY(!action.path.isEmpty());
        }
        // An unknown path gives null, which callers can test for.
        QVERIFY(!findResourceSpec(QStringLiteral("noSuchSpec")));
    }

    void everyLabelIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Arabic") << QStringLiteral("ar");
        QTest::newRow("Turkish") << QStringLiteral("tr");
    }
    void everyLabelIsTranslated()
    {
        QFETCH(QString, language);
        LanguageCatalog::apply(L::fromCode(language));
        // Names that are written the same in that language: brands, and words
        // the language has taken over as they are.
        const QHash<QString, QStringList> sameText{
            {u"ar"_qs, {u"Webhooks"_qs, u"WooCommerce"_qs, u"Shopify"_qs}},
            {u"tr"_qs, {u"WooCommerce"_qs, u"Shopify"_qs, u"Platform"_qs, u"webhook"_qs}},
        };
        // A label counts as translated when its shown text differs from the source text. One that
        // is spelled the same in both languages therefore has to be in sameText, and the match is
        // exact, including case.
        for (const ResourceSpec *spec : resourceCatalog())
            for (const char *label : _labels(*spec))
                QVERIFY2(shown(label) != QString::fromUtf8(label) || sameText[language].contains(QString::fromUtf8(label)),
                         qPrintable(spec->path + u": \"" + QString::fromUtf8(label) + u"\" has no " + language + u" text"));
        // Later tests expect English text, such as "Valid until".
        LanguageCatalog::apply(L::fromCode(QStringLiteral("en")));
    }

    void labelOf_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("valueKey");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cash box: code, name, currency")
            << "cash_boxes" << "id" << R"({"id":1,"code":"CB1","name":"Main","currency":"USD"})" << "CB1 · Main · (USD)";
        // The value key is the code itself here, so "USD" is left out and only the name remains.
        QTest::newRow("currency: the code is never repeated")
            << "currencies" << "code" << R"({"code":"USD","name":"US dollar"})" << "US dollar";
        QTest::newRow("multilingual name in the interface language")
            << "contacts" << "id" << R"({"id":4,"name":{"ar":"سلمى","en":"Salma"}})" << "Salma";
        QTest::newRow("code equal to the name shows once")
            << "items" << "id" << R"({"id":2,"code":"A1","name":"A1"})" << "A1";
        QTest::newRow("title when there is no name") << "assets" << "id" << R"({"id":2,"title":"Van"})" << "Van";
        QTest::newRow("number is the name and not repeated as code")
            << "invoices" << "id" << R"({"id":2,"number":"INV-7"})" << "INV-7";
        QTest::newRow("only the value key") << "roles" << "key" << R"({"key":"cashier"})" << "cashier";
        QTest::newRow("cash box without currency") << "cash_boxes" << "id" << R"({"id":1,"name":"Main"})" << "Main";
    }
    void labelOf()
    {
        QFETCH(QString, resource);
        QFETCH(QString, valueKey);
        QFETCH(QString, row);
        QFETCH(QString, expected);
        Session session;
        // No label function is set, so labelOf has to compose the text from the row's own keys.
        const RefSpec ref{.resource = resource, .local = true, .valueKey = valueKey};
        QCOMPARE(ref.labelOf(*session.state, Json::parse(row.toStdString())), expected);
    }

    void customLabelWins()
    {
        Session session;
        // The row has both a name and an email; getting the email back shows that the function
        // replaces the composed label.
        const RefSpec ref{.resource = QStringLiteral("employees"),
                          .label = [](const AppState &, const Json &row) { return json::text(row["email"]); }};
        QCOMPARE(ref.labelOf(*session.state, Json{{"name", "Ali"}, {"email", "ali@x.test"}}), u"ali@x.test"_qs);
    }

    void selectMatchesNumberAndText_data()
    {
        // The column holds JSON source, so 2 parses to a number and "2" in quotes to a string.
        // Both must find the option whose value is the text 2.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number 2") << "2" << "Two";
        QTest::newRow("text \"2\"") << "\"2\"" << "Two";
        QTest::newRow("unknown") << "3" << "";
    }
    void selectMatchesNumberAndText()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const FieldSpec field{.key = QStringLiteral("n"), .label = "N", .kind = F::select,
                              .options = {{QStringLiteral("1"), "One"}, {QStringLiteral("2"), "Two"}}};
        // A value without an option, such as 3, gives an empty optional, which value_or turns into
        // the empty text the table expects.
        QCOMPARE(field.optionLabel(Json::parse(value.toStdString())).value_or(QString()), expected);
    }

    void quotationActionsFollowItsStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("actions");
        // One column serves both editing and deleting, as the two are expected to agree for every
        // status listed.
        QTest::addColumn<bool>("editable");
        QTest::newRow("draft") << "draft"
                               << QStringList{"Convert to invoice", "Mark sent", "Mark accepted", "Mark rejected"} << true;
        QTest::newRow("sent") << "sent" << QStringList{"Convert to invoice", "Mark accepted", "Mark rejected"} << true;
        QTest::newRow("accepted") << "accepted" << QStringList{"Convert to invoice"} << true;
        // A rejected quotation offers no actions yet can still be edited; only the converted one
        // is locked.
        QTest::newRow("rejected") << "rejected" << QStringList{} << true;
        QTest::newRow("converted") << "converted" << QStringList{} << false;
    }
    void quotationActionsFollowItsStatus()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, actions);
        QFETCH(bool, editable);
        const Json row{{"id", 1}, {"status", status}};
        QCOMPARE(actionLabels(quotesSpec(), row), actions);
        QCOMPARE(quotesSpec().editable(row), editable);
        QCOMPARE(quotesSpec().deletable(row), editable);
    }

    void contractActions()
    {
        QCOMPARE(actionLabels(contractsSpec(), Json{{"status", "draft"}}), QStringList{"Sign"});
        QCOMPARE(actionLabels(contractsSpec(), Json{{"status", "active"}, {"signed_at", "2026-01-02"}}),
                 QStringList{"Renew"});
        QVERIFY(contractsSpec().deletable(Json{{"status", "draft"}}));
        QVERIFY(!contractsSpec().deletable(Json{{"status", "active"}}));
        QVERIFY(fieldOf(contractsSpec(), QStringLiteral("signed_by")).onlyCreate);
        // The end date of a renewal has no default: the user must choose it.
        const FieldSpec &end = contractsSpec().actions[1].fields[0];
        // The field is picked by position, as the first field of the second action, so reordering
        // either list points this check at something else.
        QVERIFY(end.required && !end.initial);
    }

    // Dates, phones and figures in row texts are isolated left to right, so
    // an Arabic subtitle does not read 2027-01-08 as 08-01-2027.
    void rowTexts()
    {
        Session session;
        const AppState &state = *session.state;
        // Wraps text in the Unicode left-to-right isolate and its closing mark. The explicit
        // return type forces a real QString even where joining strings yields a temporary builder
        // object.
        const auto isolated = [](const QString &text) -> QString { return QChar(0x2066) + text + QChar(0x2069); };
        const Json quote = Json::parse(R"({"number":"QT-1","contact":{"name":{"en":"Salma"}},"date":"2026-03-01T10:00:00Z",
            "valid_until":"2026-03-31","total":"1250.5","currency":"USD","status":"sent"})");
        QCOMPARE(quotesSpec().title(state, quote), u"QT-1 · Salma"_qs);
        // The time is cut from the timestamp, and each date is isolated on its own, leaving the
        // words between them to follow the direction of the interface.
        QCOMPARE(quotesSpec().subtitle(state, quote), isolated(u"2026-03-01"_qs) + u" · Valid until "_qs + isolated(u"2026-03-31"_qs));
        // The total arrives as text: "1250.5" is parsed, grouped and padded to two decimals, then
        // followed by the currency.
        QCOMPARE(quotesSpec().amount(state, quote), u"1,250.50 USD"_qs);

        const Json schedule{{"name", "Rent"}, {"interval", "fortnightly"}, {"next_date", "2026-04-01"}};
        QCOMPARE(recurringSpec().subtitle(state, schedule), u"fortnightly · Next date: "_qs + isolated(u"2026-04-01"_qs));
        // The row carries no count, and the amount reads as zero instead of staying blank.
        QCOMPARE(recurringSpec().amount(state, schedule), u"0×"_qs);
        // A missing is_active counts as inactive, while the number 1 in the next check counts as
        // true.
        QCOMPARE(recurringSpec().status(schedule).value_or(QString()), u"inactive"_qs);
        QCOMPARE(recurringSpec().status(Json{{"is_active", 1}}).value_or(QString()), u"active"_qs);

        const Json contract{{"title", "Care"}, {"start_date", "2026-01-01"}};
        // A missing end date becomes an ellipsis. Here the whole range shares one isolate, so the
        // arrow keeps pointing from start to end.
        QCOMPARE(contractsSpec().subtitle(state, contract), isolated(u"2026-01-01 → …"_qs));

        QCOMPARE(incomesSpec().title(state, Json{{"number", "INC-2"}, {"notes", "Rent"}}), u"INC-2 · Rent"_qs);
        // Without notes the separator disappears too.
        QCOMPARE(incomesSpec().title(state, Json{{"number", "INC-2"}}), u"INC-2"_qs);

        const Json person{{"code", "S1"}, {"name", {{"en", "Omar"}}}, {"commission_rate", 2.5}, {"is_active", true}};
        QCOMPARE(salespeopleSpec().title(state, person), u"S1 · Omar"_qs);
        QCOMPARE(salespeopleSpec().subtitle(state, person), u"Commission "_qs + isolated(u"2.5%"_qs));
        // The phone comes first, and the whole rate 3 is shown without decimals.
        QCOMPARE(salespeopleSpec().subtitle(state, Json{{"phone", "+90 555"}, {"commission_rate", 3}}),
                 isolated(u"+90 555"_qs) + u" · Commission "_qs + isolated(u"3%"_qs));
        // An active salesperson has no status at all; just the inactive state is marked.
        QVERIFY(!salespeopleSpec().status(person));
        QCOMPARE(salespeopleSpec().status(Json{{"is_active", false}}).value_or(QString()), u"inactive"_qs);
    }

    void buildingBlocks()
    {
        Session session;
        QCOMPARE(_d(Json("2026-05-06T11:22:33Z")), u"2026-05-06"_qs);
        QCOMPARE(_d(Json()), QString());
        // Without a currency in the row, the figure stands alone with no trailing space.
        QCOMPARE(_amount(*session.state, Json{{"value", 12}}), u"12.00"_qs);
        QCOMPARE(_contactName(*session.state, Json{{"contact_id", 2}}), QString());
        // Flags may come as numbers or booleans, so the filters are tried with both.
        QVERIFY(_customers().where(Json{{"is_customer", 1}}));
        QVERIFY(!_customers().where(Json{{"is_customer", false}, {"is_supplier", true}}));
        QVERIFY(_suppliers().where(Json{{"is_supplier", true}}));
        QVERIFY(!_postable().where(Json{{"is_group", true}}));
        QVERIFY(_postable().where(Json{{"is_group", 0}}));
        QVERIFY(_voidable().danger && _voidable().offeredFor(Json{{"status", "posted"}}));
        QVERIFY(!_voidable().offeredFor(Json{{"status", "void"}}));
        // Passing false drops the default; without that argument the field starts at today's date.
        QVERIFY(!_date(QStringLiteral("d"), "D", false).initial);
        QCOMPARE_JSON(_date(QStringLiteral("d"), "D").initial(*session.state), today());
    }
};

// The generated moc source is included below because the Q_OBJECT class is defined in a .cpp file,
// not in a header.
QTEST_MAIN(TestResourceSpecs)
#include "tst_resource_specs.moc"
