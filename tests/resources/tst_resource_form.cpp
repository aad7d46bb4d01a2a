/*
 * Drives the resource form through real widgets and checks what reaches a scripted server, what
 * the form shows and when it closes. A test builds a Session first, then usually a FormWindow,
 * types into boxes found by object name, saves or leaves, and reads the recorded writes. Line
 * totals, line payloads and reference lists are also checked directly, without a window. Two
 * things outlive a single test, the reference cache and the message display time, so both are set
 * before each one. Scripted replies must be queued before the request that is to receive them.
 */
#include "components/message_bar.h"
#include "components/ui.h"
#include "core/format.h"
#include "core/sync_engine.h"
#include "components/page_stack.h"
#include "records/sales_specs.h"
#include "screens/resources/field_input.h"
#include "screens/resources/lines_editor.h"
#include "screens/resources/lines_kinds.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_form_screen.h"
#include "session.h"
#include "support/await.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "look.h"
#include "confirmations.h"
#include "components/page.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// A kind with one field of each simple kind, as a catalogue would write it.
const ResourceSpec &notesSpec()
{
    // Static, so the reference handed out stays valid however long a form keeps using it. Only the
    // title is required, which lets a test fill that one box and save.
    static const ResourceSpec spec{
        .path = QStringLiteral("memos"),
        .label = "Memos",
        .icon = QStringLiteral("note"),
        .title = [](const AppState &, const Json &row) { return json::text(row["title"]); },
        .fields = {
            {.key = QStringLiteral("title"), .label = "Title", .required = true},
            {.key = QStringLiteral("reference"), .label = "Reference"},
            {.key = QStringLiteral("amount"), .label = "Amount", .kind = F::number},
            {.key = QStringLiteral("name"), .label = "Name", .kind = F::translated},
            {.key = QStringLiteral("urgent"), .label = "Urgent", .kind = F::toggle},
        },
        .canCreate = true,
    };
    return spec;
}

// A form on a page stack in a window, as the list opens it.
struct FormWindow {
    // Members are built in this order and the order matters: the stack needs the window as its
    // parent, and `closed` is started last because _open() uses both `stack` and `form`. On
    // destruction the task goes first, while the widgets it refers to still exist; the window then
    // deletes its child stack.
    QWidget window;
    PageStack *stack = new PageStack(&window);
    ResourceFormScreen *form;
    // Becomes ready when the push ends, that is, when the form has left the stack. Tests read it
    // to tell a closed form from one still open.
    QCoro::Task<QVariant> closed;

    // Without `row` the form creates a record; with a row that has an id it edits that record. A
    // QCoro task starts running at once, so the form is already pushed when the constructor body
    // sizes and shows the window.
    FormWindow(AppState &state, const ResourceSpec &spec, std::optional<Json> row = std::nullopt)
        : form(new ResourceFormScreen(state, spec, std::move(row))), closed(_open())
    {
        window.resize(1100, 800);
        stack->resize(window.size());
        window.setLayoutDirection(QGuiApplication::layoutDirection());
        window.show();
    }

    // Gives null when there is no such box, which some tests use to prove that a field is absent.
    // Boxes of a translated field end in the language, as in "name.en", and boxes in lines end in
    // the line's index from zero, as in "qty.0".
    QLineEdit *box(const QString &name) const { return form->findChild<QLineEdit *>(name); }

private:
    QCoro::Task<QVariant> _open()
    {
        // An empty root page lies under the form, so that leaving the form has a page to go back
        // to.
        stack->setRoot(new QWidget);
        co_return co_await stack->push(form);
    }
};

Json lastBody(const ScriptedServer &server)
{
    // At least one write must have been recorded, since last() may not be called on an empty list.
    // Tests that expect no write check isEmpty() instead.
    return Json::parse(writes(server).last().body.toStdString());
}

// The names of the widgets that Tab visits inside `in`, from `from` on,
// until `to` (included).
QStringList tabOrder(QWidget *in, QWidget *from, QWidget *to)
{
    QStringList names{from->objectName()};
    // The focus chain is a ring, so coming back to `from` ends the walk if `to` is not met. The
    // limit of 100 names keeps a broken chain from filling the list without end; either way the
    // caller's comparison fails with a list that can be read.
    for (QWidget *next = from->nextInFocusChain(); next != from && names.size() < 100; next = next->nextInFocusChain()) {
        // Widgets that Tab would pass over are left out: those outside `in`, those without Tab
        // focus, and those hidden or disabled. This comes before the test for `to`, so a disabled
        // `to` does not stop the walk.
        if (!in->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled())
            continue;
        names << next->objectName();
        if (next == to)
            break;
    }
    return names;
}

// A quotation being edited, whose line holds an item's name in every language.
Json quoteWithItemLine()
{
    // The description is an object keyed by language where a typed line would hold plain text.
    // That is the shape the form has to reduce to one language.
    return Json::parse(R"({"id":4,"contact_id":3,"date":"2026-03-01","lines":[{"item_id":5,"qty":2,"price":150,
        "description":{"ar":"أرز بسمتي 5 كغ","en":"Basmati rice 5 kg","tr":"Basmati pirinç 5 kg"}}]})");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name. Column names and types there must match the QFETCH calls, or the test
// aborts.
class TestResourceForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Runs before every test and every data row. The cache is not tied to a Session, so a list
        // loaded by one test would otherwise be offered in the next.
        clearRefCache();
        // Messages are short-lived here, so a test that reads the current message does so straight
        // after the save that raised it.
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
    }

    // Creation leaves out what is empty; editing sends it as null so the
    // server clears it.
    void clearedFieldOnCreateAndEdit()
    {
        Session session;
        {
            FormWindow form(*session.state, notesSpec());
            form.box(QStringLiteral("title"))->setText(QStringLiteral("  Rent  "));
            QVERIFY(await(form.form->save()));
            QCOMPARE(writes(session.server).last().method, QByteArray("POST"));
            QCOMPARE(writes(session.server).last().url.path(), u"/api/v1/memos"_qs);
            // The title is trimmed, and the empty reference, amount and name are absent. The
            // toggle is sent although nobody touched it, because false is a value and not an empty
            // field.
            QCOMPARE_JSON(lastBody(session.server), Json({{"title", "Rent"}, {"urgent", false}}));
        }
        FormWindow edit(*session.state, notesSpec(), Json{{"id", 7}, {"title", "Rent"}, {"reference", "R-1"}});
        QCOMPARE(edit.box(QStringLiteral("reference"))->text(), u"R-1"_qs);
        edit.box(QStringLiteral("reference"))->clear();
        QVERIFY(await(edit.form->save()));
        QCOMPARE(writes(session.server).last().method, QByteArray("PATCH"));
        QCOMPARE(writes(session.server).last().url.path(), u"/api/v1/memos/7"_qs);
        // An edit sends all five fields and not just the one that changed. Amount and name were
        // missing from the row as well, and they go out as null just like the cleared reference.
        QCOMPARE_JSON(lastBody(session.server),
                      Json({{"title", "Rent"}, {"reference", nullptr}, {"amount", nullptr}, {"name", nullptr},
                            {"urgent", false}}));
        // Closing follows the save through the event loop, so it is waited for and not checked at
        // once.
        QTRY_VERIFY(edit.closed.isReady());
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("grouped decimal") << "1,250.50" << "1250.5";
        QTest::newRow("integer") << "12" << "12";
        QTest::newRow("spaces around") << " 7.25 " << "7.25";
        QTest::newRow("negative") << "-3" << "-3";
    }
    void numbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Session session;
        FormWindow form(*session.state, notesSpec());
        form.box(QStringLiteral("title"))->setText(QStringLiteral("T"));
        form.box(QStringLiteral("amount"))->setText(typed);
        QVERIFY(await(form.form->save()));
        // Compares the dumped text and not the number, so the JSON type counts too: "12" has to be
        // stored as an integer, since a floating-point 12 would be dumped as "12.0".
        QCOMPARE(QString::fromStdString(lastBody(session.server)["amount"].dump()), sent);
    }

    void malformedNumberSendsNothing()
    {
        Session session;
        FormWindow form(*session.state, notesSpec());
        form.box(QStringLiteral("title"))->setText(QStringLiteral("T"));
        form.box(QStringLiteral("amount"))->setText(QStringLiteral("12abc"));
        // A save that is refused resolves to false instead of throwing. The number is read before
        // anything is sent, so the server sees no request and the form stays open with the text to
        // correct.
        QVERIFY(!await(form.form->save()));
        QVERIFY(writes(session.server).isEmpty());
        QCOMPARE(MessageBar::current(form.form)->text(), u"Amount: \"12abc\" is not a number."_qs);
        QVERIFY(!form.closed.isReady());
    }

    void translatedSendsOnlyFilledLanguages()
    {
        Session session;
        FormWindow form(*session.state, notesSpec());
        form.box(QStringLiteral("title"))->setText(QStringLiteral("T"));
        form.box(QStringLiteral("name.en"))->setText(QStringLiteral(" Omar "));
        // Each box follows the direction of its own language, not that of the interface: in this
        // one form the Arabic box runs right to left and the English one left to right.
        QCOMPARE(form.box(QStringLiteral("name.ar"))->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(form.box(QStringLiteral("name.en"))->layoutDirection(), Qt::LeftToRight);
        QVERIFY(await(form.form->save()));
        // The name is trimmed and the empty languages are left out of the object, not sent as
        // empty strings.
        QCOMPARE_JSON(lastBody(session.server)["name"], Json({{"en", "Omar"}}));
    }

    // A plain text held by a multilingual field becomes the interface
    // language's box.
    void translatedFromPlainText()
    {
        Session session;
        // The session is in English, so the plain "Omar" lands in name.en while name.ar stays
        // empty.
        FormWindow form(*session.state, notesSpec(), Json{{"id", 1}, {"title", "T"}, {"name", "Omar"}});
        QCOMPARE(form.box(QStringLiteral("name.en"))->text(), u"Omar"_qs);
        QCOMPARE(form.box(QStringLiteral("name.ar"))->text(), QString());
    }

    void requiredFieldStopsTheSave_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("en") << "en" << "Title: Required";
        // The field's label comes from the test's own spec and stays "Title"; the word for
        // "Required" is what follows the language.
        QTest::newRow("ar") << "ar" << "Title: مطلوب";
    }
    void requiredFieldStopsTheSave()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        Session session("owner", language);
        FormWindow form(*session.state, notesSpec());
        // Qt reports a focus widget only in an active window, so the focus check further down
        // needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        // Spaces alone count as empty, because the text is trimmed before the required check.
        form.box(QStringLiteral("title"))->setText(QStringLiteral("   "));
        form.box(QStringLiteral("reference"))->setText(QStringLiteral("kept"));
        QVERIFY(!await(form.form->save()));
        QVERIFY(writes(session.server).isEmpty());
        QCOMPARE(MessageBar::current(form.form)->text(), message);
        QCOMPARE(form.box(QStringLiteral("reference"))->text(), u"kept"_qs);
        // The field itself says so, and the keyboard is in it.
        auto *title = form.form->findChild<FieldInput *>(QStringLiteral("field.title"));
        // Takes what follows the first ": ", so "Title: Required" gives "Required". The message
        // bar names the field, while the field's own error leaves the label out.
        QCOMPARE(title->error(), message.section(u": "_qs, 1));
        QVERIFY(title->findChild<ThemedLabel *>(QStringLiteral("error.title"))->isVisible());
        QCOMPARE(form.box(QStringLiteral("title"))->property("invalid").toBool(), true);
        QCOMPARE(QApplication::focusWidget(), form.box(QStringLiteral("title")));
        QVERIFY(form.form->findChild<FieldInput *>(QStringLiteral("field.reference"))->error().isEmpty());
        // Typing clears the error and the "invalid" mark at once, without another save.
        form.box(QStringLiteral("title"))->setText(QStringLiteral("Rent"));
        QVERIFY(title->error().isEmpty());
        QCOMPARE(form.box(QStringLiteral("title"))->property("invalid").toBool(), false);
    }

    // Sale lines: an empty line is no line, so the required field is empty;
    // a line with only a description is one of quantity 1.
    void saleLines()
    {
        Session session;
        session.putRows(QStringLiteral("contacts"), {Json{{"id", 3}, {"name", "Salma"}, {"is_customer", true}}});
        FormWindow form(*session.state, quotesSpec());
        form.form->findChild<QComboBox *>(QStringLiteral("contact_id"))->activated(1);
        auto *contact = form.form->findChild<QComboBox *>(QStringLiteral("contact_id"));
        // The count is two for one customer: the empty choice at index 0 and Salma at index 1. The
        // list is filled after the picker is used, hence the wait.
        QTRY_COMPARE(contact->count(), 2);
        contact->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it to stand for the click.
        Q_EMIT contact->activated(1);
        // The form opens with one blank line already drawn. That line does not satisfy the
        // required field, so the save stops at "Items" although a contact is chosen.
        QVERIFY(!await(form.form->save()));
        QCOMPARE(MessageBar::current(form.form)->text(), u"Items: Required"_qs);
        QCOMPARE(form.form->findChild<FieldInput *>(QStringLiteral("field.lines"))->error(), u"Required"_qs);
        QVERIFY(writes(session.server).isEmpty());

        form.box(QStringLiteral("description.0"))->setText(QStringLiteral(" Setup "));
        QVERIFY(await(form.form->save()));
        const Json body = lastBody(session.server);
        QCOMPARE_JSON(body["lines"], Json::parse(R"([{"description":"Setup","qty":1}])"));
        QCOMPARE_JSON(body["contact_id"], 3);
        QCOMPARE_JSON(body["date"], today());
        // The date was filled in with today without being typed, whereas the untouched valid_until
        // stays out of a new record.
        QVERIFY(!body.contains("valid_until"));
    }

    void saleLineNumbers()
    {
        Session session;
        FormWindow form(*session.state, quotesSpec());
        auto *editor = form.form->findChild<LinesEditor *>();
        form.box(QStringLiteral("description.0"))->setText(QStringLiteral("A"));
        form.box(QStringLiteral("qty.0"))->setText(QStringLiteral("2"));
        form.box(QStringLiteral("price.0"))->setText(QStringLiteral("1,000.5"));
        form.box(QStringLiteral("discount_percent.0"))->setText(QStringLiteral("0"));
        // 2 × 1,000.5 gives 2,001.00. The total follows the typing, so no save is needed before it
        // is read.
        QCOMPARE(editor->total()->text(), u"2,001.00"_qs);
        QTest::mouseClick(form.form->findChild<QPushButton *>(QStringLiteral("addLine")), Qt::LeftButton);
        QTRY_VERIFY(form.box(QStringLiteral("description.1")));
        form.box(QStringLiteral("description.1"))->setText(QStringLiteral("B"));
        form.box(QStringLiteral("price.1"))->setText(QStringLiteral("5"));
        form.box(QStringLiteral("discount_percent.1"))->setText(QStringLiteral("10"));
        // The second line has no quantity and counts as one: 5 less 10% is 4.50, and 2,001.00 +
        // 4.50 makes 2,005.50.
        QCOMPARE(editor->total()->text(), u"2,005.50"_qs);
        const Json lines = form.form->values().payload(quotesSpec().fields)["lines"];
        // The payload follows the same rules as the total: the missing quantity is sent as 1, and
        // the discount typed as "0" is left out of the first line.
        QCOMPARE_JSON(lines, Json::parse(R"([{"description":"A","qty":2,"price":1000.5},
                                              {"description":"B","qty":1,"price":5,"discount_percent":10}])"));
    }

    void lineTotals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("balanced");  // -1: no colour
        // One side is a number and the other is text, and they still balance: amounts are read as
        // numbers before they are added or compared.
        QTest::newRow("journal balanced") << int(F::journalLines)
                                          << R"([{"debit":100},{"credit":"100.00"}])" << "100.00 / 100.00" << 1;
        QTest::newRow("journal off by a cent") << int(F::journalLines)
                                               << R"([{"debit":100},{"credit":99.99}])" << "100.00 / 99.99" << 0;
        // 10 + 2.5 gives 12.50; the empty line adds nothing. Only journal lines have a balance to
        // judge, so the other kinds expect -1.
        QTest::newRow("account amounts") << int(F::accountLines) << R"([{"amount":10},{"amount":"2.5"},{}])"
                                         << "12.50" << -1;
        QTest::newRow("quantities show none") << int(F::qtyLines) << R"([{"qty":3}])" << "" << -1;
        // The running total is what the saved document will say.
        QTest::newRow("sale lines") << int(F::saleLines) << R"([{"qty":1,"price":90},{"price":"37.5"}])" << "127.50" << -1;
        // 90 less 10% is 81, and the second line without a quantity counts once at 37.5, which
        // makes 118.50.
        QTest::newRow("sale lines with a discount")
            << int(F::saleLines) << R"([{"qty":1,"price":90,"discount_percent":10},{"price":"37.5"}])" << "118.50" << -1;
    }
    void lineTotals()
    {
        QFETCH(int, kind);
        QFETCH(QString, lines);
        QFETCH(QString, text);
        QFETCH(int, balanced);
        const LinesTotal total = linesKind(F(kind)).total(Json::parse(lines.toStdString()));
        QCOMPARE(total.text, text);
        // `balanced` has three states: absent for kinds without two sides, otherwise true or
        // false. It is dereferenced below only when the row expects a value.
        QCOMPARE(total.balanced.has_value(), balanced >= 0);
        if (balanced >= 0)
            QCOMPARE(*total.balanced, balanced == 1);
    }

    void lineBodies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("body");
        // Incomplete lines are dropped without an error: the second has no amount and the third no
        // account. The first is kept with "10" turned into a number and its description trimmed.
        QTest::newRow("account lines need an account and an amount")
            << int(F::accountLines) << R"([{"account_id":4,"amount":"10","description":" x "},{"account_id":5},{"amount":3}])"
            << R"([{"account_id":4,"amount":10,"description":"x"}])";
        // Zero and a missing quantity are treated alike, so only item 1 remains.
        QTest::newRow("quantity lines need a positive quantity")
            << int(F::qtyLines) << R"([{"item_id":1,"qty":2},{"item_id":2,"qty":0},{"item_id":3}])"
            << R"([{"item_id":1,"qty":2}])";
        QTest::newRow("numbers typed with group marks")
            << int(F::accountLines) << R"([{"account_id":4,"amount":" 1,250.50 "}])"
            << R"([{"account_id":4,"amount":1250.5}])";
        // A zero credit and an empty memo are removed from the line, not sent as 0 or "".
        QTest::newRow("journal lines keep only the side that is set")
            << int(F::journalLines) << R"([{"account_id":1,"debit":5,"credit":0,"memo":""},{"account_id":2,"credit":5,"memo":"m"}])"
            << R"([{"account_id":1,"debit":5},{"account_id":2,"credit":5,"memo":"m"}])";
    }
    void lineBodies()
    {
        QFETCH(int, kind);
        QFETCH(QString, lines);
        QFETCH(QString, body);
        Session session;
        const QList<FieldSpec> fields{{.key = QStringLiteral("lines"), .label = "Lines", .kind = F(kind)}};
        FormValues values;
        // The values are filled from a record and turned into a body without a form on screen, so
        // these rows test the payload rules alone.
        values.init(*session.state, fields, Json{{"lines", Json::parse(lines.toStdString())}});
        QCOMPARE_JSON(values.payload(fields)["lines"], Json::parse(body.toStdString()));
    }

    // A line's number is read as a field's is: what is not a number stops the
    // save and names the line and the box, even in a line otherwise empty.
    void badLineNumbersStopTheSave_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity")
            << int(F::qtyLines) << R"([{"item_id":1,"qty":2},{"item_id":3,"qty":"oops"}])"
            << R"(Line 2 · Qty: "oops" is not a number.)";
        // This line has no account and no readable amount, so it could pass for an empty one. Its
        // number must be checked before empty lines are dropped, or the typed text would vanish
        // without a word.
        QTest::newRow("credit of an empty line")
            << int(F::journalLines) << R"([{"credit":"1.2.3"}])" << R"(Line 1 · Credit: "1.2.3" is not a number.)";
        QTest::newRow("price") << int(F::saleLines) << R"([{"description":"Tea","price":"12x"}])"
                               << R"(Line 1 · Price: "12x" is not a number.)";
    }
    void badLineNumbersStopTheSave()
    {
        QFETCH(int, kind);
        QFETCH(QString, lines);
        QFETCH(QString, message);
        Session session;
        const QList<FieldSpec> fields{{.key = QStringLiteral("lines"), .label = "Lines", .kind = F(kind)}};
        FormValues values;
        values.init(*session.state, fields, Json{{"lines", Json::parse(lines.toStdString())}});
        try {
            // payload() reports a bad number by throwing and not through its result, which is why
            // the result is ignored here. A caller has to catch NumberFormatError to show the
            // message.
            values.payload(fields);
            QFAIL("a bad number was sent");
        } catch (const NumberFormatError &error) {
            QCOMPARE(error.message, message);
        }
    }

    // Numbers in lines come back as they were typed when the lines are drawn
    // again, and stored ones without a ".0".
    void lineNumbersShownAsTyped_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("typed");  // empty: nothing typed
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed whole") << "{}" << "3" << "3";
        QTest::newRow("typed with a trailing zero") << "{}" << "12.50" << "12.50";
        QTest::newRow("typed with a group mark") << "{}" << "1,250" << "1,250";
        // A stored 3.0 is shown as "3", while text that was typed, such as "12.50", keeps its last
        // zero.
        QTest::newRow("stored whole") << R"({"description":"A","qty":3.0})" << "" << "3";
        QTest::newRow("stored fraction") << R"({"description":"A","qty":12.5})" << "" << "12.5";
    }
    void lineNumbersShownAsTyped()
    {
        QFETCH(QString, line);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Session session;
        FormWindow form(*session.state, quotesSpec(),
                        Json{{"id", 4}, {"lines", Json::array({Json::parse(line.toStdString())})}});
        if (!typed.isEmpty())
            form.box(QStringLiteral("qty.0"))->setText(typed);
        // Adding a line makes the editor draw the lines again from what it holds. The quantity is
        // therefore looked up once more after the new line has appeared, not read through a
        // pointer taken earlier.
        QTest::mouseClick(form.form->findChild<QPushButton *>(QStringLiteral("addLine")), Qt::LeftButton);
        QTRY_VERIFY(form.box(QStringLiteral("qty.1")));
        QCOMPARE(form.box(QStringLiteral("qty.0"))->text(), shown);
    }

    // An item's name in every language is edited and sent in the interface
    // language, never as the raw object.
    void itemNamesCopiedInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << u"en"_qs << u"Basmati rice 5 kg"_qs;
        QTest::newRow("ar") << u"ar"_qs << u"أرز بسمتي 5 كغ"_qs;
    }
    void itemNamesCopiedInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        Session session("owner", language);
        FormWindow form(*session.state, quotesSpec(), quoteWithItemLine());
        QCOMPARE(form.box(QStringLiteral("description.0"))->text(), name);
        QVERIFY(await(form.form->save()));
        // The body holds a plain string in place of the language object, even though the
        // description was never touched in this test.
        QCOMPARE_JSON(lastBody(session.server)["lines"][0]["description"], name.toStdString());
    }

    // Leaving a form with changes asks first, whichever way it is left; the
    // answer decides, and what was typed stays when the person keeps editing.
    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("discard");
        // Four ways of leaving with two answers each make eight rows.
        for (const char *way : {"back button", "escape", "cancel", "menu"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, discarded").arg(QLatin1String(way)))) << way << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, kept").arg(QLatin1String(way)))) << way << false;
        }
    }
    void leavingWithChangesAsks()
    {
        QFETCH(QString, way);
        QFETCH(bool, discard);
        Session session;
        FormWindow form(*session.state, notesSpec(), Json{{"id", 7}, {"title", "Rent"}});
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QLineEdit *title = form.box(QStringLiteral("title"));
        title->setFocus();
        title->setText(QStringLiteral("Rent for May"));
        // Only the menu row has a task to hold. It is kept here because the answer arrives while
        // the question is open, after the call that asked has returned.
        std::optional<QCoro::Task<bool>> menuAsked;
        if (way == u"back button")
            form.form->findChild<BackButton *>()->click();
        else if (way == u"escape")
            QTest::keyClick(title, Qt::Key_Escape);
        else if (way == u"cancel")
            form.form->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        else
            menuAsked.emplace(form.stack->mayLeave());
        // The question opens without blocking the test, so it is waited for and then answered from
        // here.
        QTRY_VERIFY(openConfirmation());
        QCOMPARE(openConfirmation()->windowTitle(), u"Discard changes?"_qs);
        // The default button is the one that keeps editing, so pressing Enter by reflex does not
        // throw the input away.
        QCOMPARE(openConfirmation()->defaultButton()->objectName(), u"cancel"_qs);
        answer(openConfirmation(), discard);
        if (menuAsked) {
            QTRY_VERIFY(menuAsked->isReady());
            QCOMPARE(await(std::move(*menuAsked)), discard);
            return;  // the menu closes the form itself
        }
        if (discard) {
            QTRY_VERIFY(form.closed.isReady());
        } else {
            // Nothing signals that a form stayed open, so the event loop gets a moment in which a
            // wrong close would show before the check.
            QTest::qWait(20);
            QVERIFY(!form.closed.isReady());
            QCOMPARE(title->text(), u"Rent for May"_qs);
        }
        QVERIFY(writes(session.server).isEmpty());
    }

    // A language switch builds the form again with what was typed, lines
    // included, and it still knows what changed since it opened.
    void renewedFormKeepsTheInput()
    {
        Session session;
        FormWindow form(*session.state, quotesSpec(), quoteWithItemLine());
        form.box(QStringLiteral("price.0"))->setText(QStringLiteral("160"));
        form.box(QStringLiteral("description.0"))->setText(QStringLiteral("Rice"));
        // renewed() hands over a new form that is not on the stack. The test owns it and deletes
        // it before the original form and the session go.
        std::unique_ptr<QWidget> fresh(form.form->renewed());
        auto *renewed = qobject_cast<ResourceFormScreen *>(fresh.get());
        QVERIFY(renewed && renewed != form.form);
        QCOMPARE(renewed->findChild<QLineEdit *>(QStringLiteral("price.0"))->text(), u"160"_qs);
        QCOMPARE(renewed->findChild<QLineEdit *>(QStringLiteral("description.0"))->text(), u"Rice"_qs);
        // The new form must compare with the record as first opened, not with the input it was
        // built from; otherwise it would count as unchanged and could be left without a question.
        QVERIFY(renewed->changed());
        QCOMPARE_JSON(renewed->values().payload(quotesSpec().fields), form.form->values().payload(quotesSpec().fields));
    }

    // Nothing changed, or a change undone: the form closes without a question.
    void leavingUnchangedAsksNothing()
    {
        Session session;
        FormWindow form(*session.state, notesSpec(), Json{{"id", 7}, {"title", "Rent"}});
        // Changes are judged by comparing values, not by remembering that something was typed, so
        // putting "Rent" back makes the form unchanged again.
        form.box(QStringLiteral("title"))->setText(QStringLiteral("Rent!"));
        form.box(QStringLiteral("title"))->setText(QStringLiteral("Rent"));
        form.form->findChild<BackButton *>()->click();
        QTRY_VERIFY(form.closed.isReady());
        QVERIFY(!openConfirmation());
    }

    void discardQuestionInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("en") << u"en"_qs << u"Discard changes?"_qs;
        QTest::newRow("ar") << u"ar"_qs << u"تجاهل التغييرات؟"_qs;
        QTest::newRow("tr") << u"tr"_qs << u"Değişiklikler silinsin mi?"_qs;
    }
    void discardQuestionInEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, question);
        Session session("owner", language);
        FormWindow form(*session.state, notesSpec());
        // On a new record the starting values are the comparison, so one typed title is enough to
        // raise the question.
        form.box(QStringLiteral("title"))->setText(QStringLiteral("Rent"));
        form.stack->goBack();
        QTRY_VERIFY(openConfirmation());
        QCOMPARE(openConfirmation()->windowTitle(), question);
        answer(openConfirmation(), true);
        QTRY_VERIFY(form.closed.isReady());
    }

    void ctrlSSaves()
    {
        Session session;
        FormWindow form(*session.state, notesSpec());
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.box(QStringLiteral("title"))->setFocus();
        form.box(QStringLiteral("title"))->setText(QStringLiteral("Rent"));
        QTest::keyClick(form.box(QStringLiteral("title")), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(form.closed.isReady());
        QCOMPARE(writes(session.server).size(), 1);
        QCOMPARE_JSON(lastBody(session.server)["title"], "Rent");
    }

    // A second press of either "Save", or Ctrl+S, while the first save runs
    // sends nothing.
    void secondSaveWhileSavingSendsNothing()
    {
        Session session;
        ScriptedReply slow = ScriptedReply::json("{}");
        // The delay holds the first save open long enough for the three further attempts below to
        // happen while it is still running.
        slow.delay = std::chrono::milliseconds(300);
        session.reply(slow);
        FormWindow form(*session.state, notesSpec());
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.box(QStringLiteral("title"))->setFocus();
        form.box(QStringLiteral("title"))->setText(QStringLiteral("Rent"));
        auto *save = form.form->findChild<QPushButton *>(QStringLiteral("save"));
        auto *saveBottom = form.form->findChild<QPushButton *>(QStringLiteral("saveBottom"));
        save->click();
        // Waits until the first request has been recorded, so that what follows really happens
        // during the save.
        QTRY_COMPARE(writes(session.server).size(), 1);
        QVERIFY(form.form->saving());
        QVERIFY(!save->isEnabled() && !saveBottom->isEnabled());
        saveBottom->click();
        QTest::keyClick(form.box(QStringLiteral("title")), Qt::Key_S, Qt::ControlModifier);
        // Calls save() directly, past the disabled buttons. It resolves to false, which shows that
        // the guard lies in save() itself and also covers routes that have no button.
        QVERIFY(!await(form.form->save()));
        QTRY_VERIFY(form.closed.isReady());
        // Leaves time for a stray second request to arrive before the writes are counted.
        QTest::qWait(50);
        QCOMPARE(writes(session.server).size(), 1);
    }

    // "Add line" puts the keyboard in the new line, and Tab goes through the
    // lines in the order they are drawn, then to "Add line".
    void addLineFocusAndTabOrder()
    {
        Session session;
        session.putRows(QStringLiteral("items"), {Json{{"id", 5}, {"name", "Rice"}}});
        FormWindow form(*session.state, quotesSpec());
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        auto *add = form.form->findChild<QPushButton *>(QStringLiteral("addLine"));
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Space);
        // The focus may be nowhere for a moment while the lines are drawn again, and the next
        // check dereferences the focus widget, so it must exist first.
        QTRY_VERIFY(QApplication::focusWidget());
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"item_id.1"_qs);
        // The cards drawn before are on their way out.
        QTRY_COMPARE(form.form->findChildren<QWidget *>(QStringLiteral("item_id.0")).size(), 1);
        auto *first = form.form->findChild<QWidget *>(QStringLiteral("item_id.0"));
        QCOMPARE(tabOrder(form.form, first, add),
                 QStringList({"item_id.0", "removeLine.0", "description.0", "qty.0", "price.0", "discount_percent.0",
                              "item_id.1", "removeLine.1", "description.1", "qty.1", "price.1", "discount_percent.1",
                              "addLine"}));
    }

    void onlyCreateFieldsOnlyWhenCreating()
    {
        Session session;
        FormWindow create(*session.state, contractsSpec());
        QVERIFY(create.box(QStringLiteral("signed_by")));
        FormWindow edit(*session.state, contractsSpec(), Json{{"id", 2}, {"title", "Care"}, {"signed_by", "Ali"}});
        QVERIFY(!edit.box(QStringLiteral("signed_by")));
        // The row does hold a signed_by, yet it reaches neither the form nor the body. With false,
        // fieldsFor() gives the fields for editing, which leave out those meant for creation.
        QVERIFY(!edit.form->values().payload(FormValues::fieldsFor(contractsSpec().fields, false)).contains("signed_by"));
    }

    void failureKeepsTheForm()
    {
        Session session;
        // Queued before the save, so the refusal answers the form's own request. Its message is
        // what the bar must show.
        session.reply(ScriptedReply::json(R"({"message":"The title is taken."})", 422));
        FormWindow form(*session.state, notesSpec());
        form.box(QStringLiteral("title"))->setText(QStringLiteral("Rent"));
        QVERIFY(!await(form.form->save()));
        QCOMPARE(MessageBar::current(form.form)->text(), u"The title is taken."_qs);
        // The saving state has to be undone after a failure as well, or the disabled button would
        // leave no way to try again.
        QVERIFY(!form.form->saving());
        QVERIFY(form.form->findChild<QPushButton *>(QStringLiteral("save"))->isEnabled());
        QCOMPARE(form.box(QStringLiteral("title"))->text(), u"Rent"_qs);
        QVERIFY(!form.closed.isReady());
    }

    // The cash box picker shows the currency, and keeps its first list even
    // when the local table changes afterwards.
    void refCacheKeepsTheFirstLoad()
    {
        Session session;
        session.putRows(QStringLiteral("cash_boxes"), {Json{{"id", 1}, {"code", "CB1"}, {"name", "Main"}, {"currency", "USD"}}});
        FormWindow first(*session.state, incomesSpec());
        auto *picker = first.form->findChild<RefPicker *>(QStringLiteral("cash_box_id"));
        QTRY_VERIFY(!picker->loading());
        // Two entries are the empty choice and the one cash box.
        QCOMPARE(picker->count(), 2);
        QCOMPARE(picker->itemData(1, Qt::ToolTipRole).toString(), u"CB1 · Main · (USD)"_qs);
        session.putRows(QStringLiteral("cash_boxes"), {Json{{"id", 1}, {"name", "Main"}}, Json{{"id", 2}, {"name", "Safe"}}});
        FormWindow second(*session.state, incomesSpec());
        auto *again = second.form->findChild<RefPicker *>(QStringLiteral("cash_box_id"));
        QTRY_VERIFY(!again->loading());
        // The table now holds two boxes, which would make three entries. Still seeing two proves
        // that the second form took its list from the cache.
        QCOMPARE(again->count(), 2);
    }

    void remoteRefAsksAgainAfterAFailure()
    {
        Session session;
        const RefSpec employees{.resource = QStringLiteral("employees")};
        session.reply(ScriptedReply::json(R"({"message":"down"})", 500));
        // The failure is thrown to the caller and must not be cached, so that the next load asks
        // the server again.
        QVERIFY_THROWS_EXCEPTION(ApiException, await(loadRef(*session.state, employees)));
        session.reply(ScriptedReply::json(R"({"data":[{"id":1,"name":"Ali"},"junk"],"meta":{}})"));
        // The entry "junk" is not an object and is skipped, which leaves one row. The empty "meta"
        // names no last page, so reading ends after the first.
        QCOMPARE(await(loadRef(*session.state, employees)).size(), 1);
        QCOMPARE(await(loadRef(*session.state, employees)).size(), 1);
        QList<RecordedRequest> asked;
        for (const RecordedRequest &request : session.server.requests)
            if (request.url.path().endsWith(u"/employees"))
                asked << request;
        // Three loads make two requests: the one that failed and the one that worked. The third
        // load is served from the cache.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.last().url.query(), u"page=1&per_page=500"_qs);
    }

    // A server list is read to its last page: a picker offers every employee.
    void remoteRefReadsEveryPage()
    {
        Session session;
        // Answers according to the page asked for, with one employee a page and three pages in
        // all. The loader has to follow last_page, and the rows must come back in page order for
        // the last to be "Employee 3".
        session.script([](const RecordedRequest &request) {
            const int page = QUrlQuery(request.url).queryItemValue(u"page"_qs).toInt();
            return ScriptedReply::json(json::encode(Json{
                {"data", {{{"id", page}, {"name", QStringLiteral("Employee %1").arg(page).toStdString()}}}},
                {"meta", {{"current_page", page}, {"last_page", 3}}}}));
        });
        const QList<Json> rows = await(loadRef(*session.state, RefSpec{.resource = QStringLiteral("employees")}));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(json::text(rows.last()["name"]), u"Employee 3"_qs);
    }

    // Pickers offer what a synchronisation brought and what this device saved.
    void refCacheClearsOnPullAndSave()
    {
        Session session;
        const RefSpec boxes{.resource = QStringLiteral("cash_boxes"), .local = true};
        session.putRows(QStringLiteral("cash_boxes"), {Json{{"id", 1}, {"name", "Main"}}});
        QCOMPARE(await(loadRef(*session.state, boxes)).size(), 1);
        QObject context;
        clearRefCacheOnPull(session.state->sync(), &context);
        session.putRows(QStringLiteral("cash_boxes"), {Json{{"id", 1}, {"name", "Main"}}, Json{{"id", 2}, {"name", "Safe"}}});
        QCOMPARE(await(loadRef(*session.state, boxes)).size(), 1);  // nothing said anything changed
        // Emitted by hand in place of a real synchronisation. The cached list is dropped, and the
        // next load reads both rows from the table.
        Q_EMIT session.state->sync().pulled(1);
        QCOMPARE(await(loadRef(*session.state, boxes)).size(), 2);

        session.putRows(QStringLiteral("cash_boxes"),
                        {Json{{"id", 1}, {"name", "Main"}}, Json{{"id", 2}, {"name", "Safe"}}, Json{{"id", 3}, {"name", "Till"}}});
        session.reply(ScriptedReply::json(R"({"id":9})", 201));
        FormWindow form(*session.state, notesSpec());
        form.box(QStringLiteral("title"))->setText(QStringLiteral("New"));
        // The saved record is a memo, yet the cash box list is dropped too: a save clears the
        // cache beyond its own resource, so the third box now appears.
        QVERIFY(await(form.form->save()));
        QCOMPARE(await(loadRef(*session.state, boxes)).size(), 3);
    }

    void selectShowsStoredNumber()
    {
        Session session;
        FormWindow form(*session.state, contractsSpec(), Json{{"id", 2}, {"status", "active"}});
        QCOMPARE(form.form->findChild<QComboBox *>(QStringLiteral("status"))->currentText(), u"Active"_qs);
        FormWindow unknown(*session.state, contractsSpec(), Json{{"id", 2}, {"status", "lost"}});
        // A stored value that is not among the options leaves the picker without a choice. Falling
        // back to the first option would show, and could save, a status the record never had.
        QCOMPARE(unknown.form->findChild<QComboBox *>(QStringLiteral("status"))->currentIndex(), -1);
    }

    void screenshots_data() { addLookRows(); }
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        Session session("owner", language);
        // Set before the form is built, so that its widgets are created with the theme of this
        // row.
        useLook(theme);
        session.putRows(QStringLiteral("contacts"), {Json{{"id", 3}, {"name", {{"ar", "سلمى"}, {"en", "Salma"}}}, {"is_customer", true}}});
        Json record = quoteWithItemLine();
        record["notes"] = "Net 30";
        record["lines"][0]["discount_percent"] = 10;
        // A second line with plain text beside the first, which has names by language and a
        // discount, puts both shapes in one picture.
        record["lines"].push_back(Json{{"description", "Setup"}, {"qty", 1}, {"price", 37.5}});
        FormWindow form(*session.state, quotesSpec(), record);
        // Gives lists and layout a moment to settle before the picture is taken. Nothing is
        // compared here; the image is saved under its language and theme.
        QTest::qWait(50);
        saveScreenshot(form.window, QStringLiteral("resource-form-%1-%2").arg(language, theme));
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestResourceForm)
#include "tst_resource_form.moc"
