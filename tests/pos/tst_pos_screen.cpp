// The counter as a cashier uses it against a scripted service: opening or
// joining a shift, scanning and picking items, serial numbers, taking the
// money through the outbox, the keyboard, and closing the shift.

#include "components/bottom_sheet.h"
#include "components/message_bar.h"
#include "core/format.h"
#include "core/local_db.h"
#include "resources/session.h"
#include "screens/pos/pos_cart_panel.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/pos_tiles.h"
#include "screens/screen_fixture.h"
#include "support/dialogs.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/url_catcher.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Drives a real PosScreen with clicks and key presses and checks the cart, the requests sent and
// what the local database holds. The session is first filled with items, cash boxes and
// salespeople, and Counter adds scripted replies and, if wanted, a stored shift. The order
// matters: the screen is built in show() and picks up the stored shift as it loads, so data and
// replies are set before that. Results that arrive later, such as dialogs, replies and messages,
// are waited for with the QTRY macros or waitForDialog.
void putReferences(Session &session)
{
    // Names come both as plain text and by language. The last item is inactive, so an unfiltered
    // grid shows three tiles and its barcode 444 must sell nothing.
    session.putRows(QStringLiteral("items"), {
        Json::parse(R"({"id": 1, "name": {"en": "Flour", "ar": "طحين"}, "sale_price": "2.50", "barcode": "111",
                        "kind": "stock", "qty_on_hand": 40, "unit": "Bag",
                        "units": [{"id": 5, "name": "Box", "factor": 12, "barcode": "555"}]})"),
        Json::parse(R"({"id": 2, "name": {"en": "Phone X", "ar": "هاتف إكس"}, "sale_price": 300, "barcode": "222",
                        "kind": "stock", "qty_on_hand": 3, "track_serials": true})"),
        Json::parse(R"({"id": 3, "name": {"en": "Gift wrap", "ar": "تغليف هدايا"}, "sale_price": "1.50", "kind": "service"})"),
        Json::parse(R"({"id": 4, "name": "Retired", "sale_price": 1, "barcode": "444", "is_active": false})")});
    // The bank stands first on purpose: a dialog that simply took the first row would offer it
    // instead of the front till, id 8.
    session.putRows(QStringLiteral("cash_boxes"), {
        Json::parse(R"({"id": 7, "name": "Bank", "kind": "bank", "currency": "USD"})"),
        Json::parse(R"({"id": 8, "name": {"en": "Front till", "ar": "الصندوق الأمامي"}, "kind": "cash", "currency": "USD"})"),
        Json::parse(R"({"id": 9, "name": "Euro till", "kind": "cash", "currency": "EUR"})")});
    // The active flag comes once as true and once as 0, so both forms have to be understood.
    session.putRows(QStringLiteral("salespeople"), {
        Json::parse(R"({"id": 21, "name": "Rami", "is_active": true})"),
        Json::parse(R"({"id": 22, "name": "Left us", "is_active": 0})")});
}

// The order of the members counts. They are destroyed from last to first, so the frame goes, and
// the screen inside it, before the session whose state the screen refers to. The script keeps a
// pointer to this object, so a Counter must stay where it was built.
struct Counter {
    Session session;
    Routes routes;
    QWidget frame;
    // The frame owns the screen through its layout. This pointer only watches it and becomes null
    // if the screen is deleted.
    QPointer<PosScreen> screen;

    // Starts by default as an owner with shift 14 already stored, which opens the screen on its
    // selling page. Pass std::nullopt for a counter that has no shift yet.
    explicit Counter(const QByteArray &role = "owner", const QString &lang = QStringLiteral("en"),
                     std::optional<Json> shift = Json{{"id", 14}, {"number", "POS-0014"}, {"currency", "USD"}})
        : session(role, lang)
    {
        // Requests are answered from the routes at the time they arrive, so a test can add replies
        // after building the Counter.
        session.script([this](const RecordedRequest &request) { return routes.answer(request); });
        putReferences(session);
        if (shift)
            session.db->setMeta(PosScreen::shiftKey(1), *shift);
    }

    // Call it once for each Counter, since it gives the frame its layout. A failed check in here
    // leaves only this function, not the test that called it.
    void show(int width = 1200)
    {
        auto *column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new PosScreen(*session.state);
        column->addWidget(screen);
        // The frame takes the application's direction, so an Arabic run is laid out from right to
        // left.
        frame.setLayoutDirection(QGuiApplication::layoutDirection());
        frame.resize(width, 760);
        frame.show();
        frame.activateWindow();
        // A widget has the keyboard focus only while its window is active, and the tests rely on
        // focus from the first key press.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        // Loading goes on after the constructor returns. Without this wait a test could scan
        // before the items are there.
        QTRY_VERIFY(screen->loaded());
    }

    // Gives null if no child has that name and type. Callers use the result directly, so a renamed
    // widget shows up as a crash and not as a failed comparison.
    template <typename Widget = QWidget>
    Widget *find(const QString &name) const
    {
        return screen->findChild<Widget *>(name);
    }

    // Types into the search field as a scanner does: the code, then Enter.
    void scan(const QString &code)
    {
        QLineEdit *search = screen->searchField();
        search->setFocus();
        QTest::keyClicks(search, code);
        QTest::keyClick(search, Qt::Key_Return);
    }

    // Reads the database and not the screen, so a test sees the operations that were really stored
    // for sending.
    QList<Json> outbox() const
    {
        QList<Json> operations;
        for (const auto &[key, value] : session.db->records(LocalDb::outboxStore(1)))
            operations << value;
        return operations;
    }

    // Whether the search field has the keyboard once the window is active
    // again (the test platform leaves no window active after a dialog).
    bool searchHasFocus()
    {
        frame.activateWindow();
        // The window has to become active first, because hasFocus() is false in an inactive one.
        // If that wait fails, the second is skipped and the answer is false.
        return QTest::qWaitForWindowActive(&frame) && QTest::qWaitFor([this] { return screen->searchField()->hasFocus(); });
    }

    // Empty text stands for no message bar, so a test can poll this before the message has
    // appeared.
    QString message() const
    {
        const MessageBar *bar = MessageBar::current(&frame);
        return bar ? withoutIsolates(bar->text()) : QString();
    }
};

// Writes each line as item/unit=quantity in cart order, with nothing after the slash for the base
// unit. Two of item 1 and one of its unit 5 read "1/=2 1/5=1".
QString cartText(const PosCart &cart)
{
    QStringList lines;
    for (const CartLine &line : cart.lines())
        lines << line.key.item + u'/' + line.key.unit + u'=' + QString::fromStdString(line.qty.plain());
    return lines.join(u' ');
}

} // namespace

class TestPosScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensAShiftAndKeepsIt();
    void joinsTheShiftOpenOnTheBox_data();
    void joinsTheShiftOpenOnTheBox();
    void openingWithoutTheServiceSaysSo();
    void scanning_data();
    void scanning();
    void enterAddsTheOnlyMatch();
    void unitsFromTheTile();
    void serialNumbers();
    void paying();
    void keyboard();
    void closingTheShift();
    void closingFailureKeepsTheShift();
    void screenshots();
};

void TestPosScreen::initTestCase()
{
    // Runs once before the other tests. With no slide time a sheet need not be waited for while it
    // moves.
    BottomSheet::setSlideTime(std::chrono::milliseconds(0));
}

void TestPosScreen::opensAShiftAndKeepsIt()
{
    Counter counter("cashier", QStringLiteral("en"), std::nullopt);
    // The reply names no currency and no cash box, only the id and number of the new shift.
    counter.routes.on(QStringLiteral("POST pos/sessions"), Json{{"id", 15}, {"number", "POS-0015"}});
    counter.show();
    QVERIFY(counter.find(QStringLiteral("closedPage"))->isVisible());
    auto *open = counter.find<QPushButton>(QStringLiteral("openShift"));
    QVERIFY(open->isEnabled());  // a cashier may open one
    open->click();
    QDialog *dialog = waitForDialog(QStringLiteral("openShift"));
    QVERIFY(dialog);
    auto *box = dialog->findChild<QComboBox *>(QStringLiteral("cashBox"));
    // The bank can still be chosen; it is only not the one offered first.
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->currentText(), QStringLiteral("Front till (USD)"));  // the first till, not the bank
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("openingCash"))->text(), QStringLiteral("0"));
    typeIn(dialog, QStringLiteral("openingCash"), QStringLiteral("100.50"));
    // Enter in the amount field confirms the dialog, so a cashier needs no mouse here.
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("openingCash")), Qt::Key_Return);
    QTRY_VERIFY(counter.find(QStringLiteral("sellingPage"))->isVisible());
    // The box goes out by its id, and the typed text 100.50 goes out as the number 100.5.
    QCOMPARE_JSON(bodyOf(counter.routes.to(QStringLiteral("POST pos/sessions")).first()),
                  (Json{{"cash_box_id", 8}, {"opening_cash", 100.5}}));
    QCOMPARE(counter.find<QLabel>(QStringLiteral("shiftNumber"))->text().contains(u"POS-0015"), true);
    QVERIFY(counter.searchHasFocus());

    // A restart finds the shift again.
    auto *again = new PosScreen(*counter.session.state);
    // The new screen is built on the same session state, so the only place it can find the shift
    // is what the first screen stored.
    counter.frame.layout()->replaceWidget(counter.screen, again);
    delete counter.screen;
    // Deleting the old screen has cleared the pointer, and find() goes through it, so it must be
    // set before the next look-up.
    counter.screen = again;
    again->show();
    QTRY_VERIFY(again->loaded());
    QVERIFY(again->shift());
    QCOMPARE(again->shift()->number, QStringLiteral("POS-0015"));
    QVERIFY(counter.find(QStringLiteral("sellingPage"))->isVisible());
}

void TestPosScreen::joinsTheShiftOpenOnTheBox_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QString>("joined");  // empty: the refusal is shown
    // The dialog offers box 8, which is second in this list. Taking the first open shift would
    // wrongly join POS-0003.
    QTest::newRow("open on the chosen box")
        << QByteArray(R"({"data": [{"id": 3, "number": "POS-0003", "cash_box_id": 9},
                                   {"id": 12, "number": "POS-0012", "cash_box_id": 8}]})") << "POS-0012";
    // A shift on box 9 is of no use to box 8, so nothing is joined and the service's refusal
    // reaches the cashier.
    QTest::newRow("open on another box only")
        << QByteArray(R"({"data": [{"id": 3, "number": "POS-0003", "cash_box_id": 9}]})") << "";
}

// The refused POST makes the screen ask for the open shifts and look for one on the chosen box. If
// there is one it is joined and stored as if just opened; if not, the first refusal is shown and
// nothing is stored.
void TestPosScreen::joinsTheShiftOpenOnTheBox()
{
    QFETCH(QByteArray, open);
    QFETCH(QString, joined);
    Counter counter("owner", QStringLiteral("en"), std::nullopt);
    counter.routes.on(QStringLiteral("POST pos/sessions"), failureReply("This cash box already has an open shift."));
    counter.routes.on(QStringLiteral("GET pos/sessions"), Json::parse(open.toStdString()));
    counter.show();
    counter.find<QPushButton>(QStringLiteral("openShift"))->click();
    QDialog *dialog = waitForDialog(QStringLiteral("openShift"));
    QVERIFY(dialog);
    // Nothing is changed in the dialog, so the box sent is the one it offers, id 8.
    dialog->findChild<QPushButton *>(QStringLiteral("proceed"))->click();
    QTRY_COMPARE(counter.routes.count(QStringLiteral("GET pos/sessions")), 1);
    QCOMPARE(counter.routes.to(QStringLiteral("GET pos/sessions")).first().url.query(), QStringLiteral("status=open"));
    if (joined.isEmpty()) {
        QTRY_COMPARE(counter.message(), QStringLiteral("This cash box already has an open shift."));
        QVERIFY(!counter.screen->shift());
        QVERIFY(counter.session.db->getMeta(PosScreen::shiftKey(1)).is_null());
    } else {
        QTRY_VERIFY(counter.screen->shift());
        QCOMPARE(counter.screen->shift()->number, joined);
        QCOMPARE(json::text(counter.session.db->getMeta(PosScreen::shiftKey(1))["id"]), QStringLiteral("12"));
    }
}

void TestPosScreen::openingWithoutTheServiceSaysSo()
{
    Counter counter("owner", QStringLiteral("en"), std::nullopt);
    counter.show();
    // The address changes only after the screen has loaded, so the opening is the step that fails.
    counter.session.state->setServer(QStringLiteral("http://127.0.0.1:1"));
    counter.find<QPushButton>(QStringLiteral("openShift"))->click();
    QDialog *dialog = waitForDialog(QStringLiteral("openShift"));
    QVERIFY(dialog);
    dialog->findChild<QPushButton *>(QStringLiteral("proceed"))->click();
    QTRY_COMPARE(counter.message(), QStringLiteral("Opening a shift needs the service. No connection to the server."));
    QVERIFY(!counter.screen->shift());
    // The button must work again after the failure, or the cashier could not retry without leaving
    // the screen.
    QVERIFY(counter.find<QPushButton>(QStringLiteral("openShift"))->isEnabled());
}

void TestPosScreen::scanning_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("cart");
    QTest::addColumn<QString>("search");  // what the field holds afterwards
    QTest::newRow("an item barcode adds one base unit") << QStringList{"111"} << "1/=1" << "";
    QTest::newRow("a unit barcode adds that unit") << QStringList{"555"} << "1/5=1" << "";
    QTest::newRow("base and box are two lines") << QStringList{"111", "555", "111"} << "1/=2 1/5=1" << "";
    // The code stays in the field, so the cashier sees what was read, and the tiles are filtered
    // by it.
    QTest::newRow("an unknown code adds nothing and filters") << QStringList{"999"} << "" << "999";
    QTest::newRow("an inactive item is not sold") << QStringList{"444"} << "" << "444";
}

// Codes are scanned one after another with no pause, so each must be dealt with before the next
// one starts.
void TestPosScreen::scanning()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, cart);
    QFETCH(QString, search);
    Counter counter;
    counter.show();
    for (const QString &code : codes)
        counter.scan(code);
    QCOMPARE(cartText(counter.screen->cart()), cart);
    QCOMPARE(counter.screen->searchField()->text(), search);
    // Focus has to stay here after a hit and after a miss, or the next scan would be typed
    // somewhere else.
    QVERIFY(counter.screen->searchField()->hasFocus());
    // A found code clears the field and brings back the three active items. A code left in the
    // field matches no tile, so none remain.
    QCOMPARE(counter.screen->tiles()->tiles()->rowCount(), search.isEmpty() ? 3 : 0);
}

void TestPosScreen::enterAddsTheOnlyMatch()
{
    Counter counter;
    counter.show();
    QTest::keyClicks(counter.screen->searchField(), QStringLiteral("Gift"));
    QCOMPARE(counter.screen->tiles()->tiles()->rowCount(), 1);
    QTest::keyClick(counter.screen->searchField(), Qt::Key_Return);
    QCOMPARE(cartText(counter.screen->cart()), QStringLiteral("3/=1"));
    QVERIFY(counter.screen->searchField()->text().isEmpty());
    // Two matches: Enter leaves the choice to the cashier.
    QTest::keyClicks(counter.screen->searchField(), QStringLiteral("o"));
    // The letter o is in Flour and Phone X but not in Gift wrap, which leaves two tiles.
    QCOMPARE(counter.screen->tiles()->tiles()->rowCount(), 2);
    QTest::keyClick(counter.screen->searchField(), Qt::Key_Return);
    QCOMPARE(cartText(counter.screen->cart()), QStringLiteral("3/=1"));
}

void TestPosScreen::unitsFromTheTile()
{
    Counter counter;
    counter.show();
    PosTileView *tiles = counter.screen->tiles();
    tiles->setFocus();
    tiles->setCurrentIndex(tiles->model()->index(0, 0));
    // Alt with Enter opens the choice of units for the current tile, here the first one, Flour.
    QTest::keyClick(tiles, Qt::Key_Return, Qt::AltModifier);
    QWidget *sheet = nullptr;
    // The search starts at the window because the sheet is not looked for inside the screen. The
    // assignment is repeated on each poll until the sheet exists.
    QTRY_VERIFY((sheet = counter.screen->window()->findChild<QWidget *>(QStringLiteral("unitSheet"))));
    QCOMPARE(withoutIsolates(sheet->findChild<QPushButton *>(QStringLiteral("unit.base"))->text()), QStringLiteral("Bag  2.50"));
    // The box has no price of its own, so the sheet shows 12 × 2.50 = 30.00.
    QCOMPARE(withoutIsolates(sheet->findChild<QPushButton *>(QStringLiteral("unit.5"))->text()), QStringLiteral("Box (×12)  30.00"));
    sheet->findChild<QPushButton *>(QStringLiteral("unit.5"))->click();
    QTRY_COMPARE(cartText(counter.screen->cart()), QStringLiteral("1/5=1"));
    QTest::keyClick(tiles, Qt::Key_Return);  // Enter alone: one of the base unit
    QCOMPARE(cartText(counter.screen->cart()), QStringLiteral("1/5=1 1/=1"));

    // The tile's unit button, with the mouse.
    const QRect tile = tiles->visualRect(tiles->model()->index(0, 0));
    // The unit button is found by its rectangle within the tile, not as a widget. That rectangle
    // depends on the layout direction, so the direction is passed along.
    const QPoint button = PosTileDelegate::unitButtonRect(tile, tiles->layoutDirection()).center();
    // The click goes to the viewport because visualRect() gives viewport coordinates.
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, button);
    QTRY_VERIFY((sheet = counter.screen->window()->findChild<QWidget *>(QStringLiteral("unitSheet"))));
    BottomSheet::of(sheet)->dismiss();  // dismissing adds nothing
    QTRY_VERIFY(!counter.screen->window()->findChild<QWidget *>(QStringLiteral("unitSheet")));
    QCOMPARE(cartText(counter.screen->cart()), QStringLiteral("1/5=1 1/=1"));
}

void TestPosScreen::serialNumbers()
{
    Counter counter;
    counter.show();
    // Scanning an item with serials asks for the number instead of adding a line at once. A failed
    // check in here leaves only this lambda, and the test goes on.
    const auto enterSerial = [&](const QString &serial) {
        counter.scan(QStringLiteral("222"));
        const QPointer<QDialog> dialog = waitForDialog(QStringLiteral("serialNumber"));
        QVERIFY(dialog);
        QLineEdit *field = dialog->findChild<QLineEdit *>(QStringLiteral("serial"));
        // Keys sent before the field has focus would not show that a cashier can start typing
        // straight away.
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, serial);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!dialog);  // the screen has taken the answer
    };
    enterSerial(QStringLiteral("SN-1"));
    enterSerial(QStringLiteral("SN-2"));
    enterSerial(QStringLiteral("SN-1"));  // already in the cart: nothing changes
    QCOMPARE(cartText(counter.screen->cart()), QStringLiteral("2/=2"));
    QCOMPARE(withoutIsolates(counter.find<QLabel>(QStringLiteral("serials"))->text()), QStringLiteral("SN-1, SN-2"));
    // With serials, removing one means dropping the last serial: SN-2 goes, and the quantity falls
    // from 2 to 1.
    counter.find<QToolButton>(QStringLiteral("cart.remove"))->click();
    QCOMPARE(counter.screen->cart().serials(QStringLiteral("2")), QStringList{QStringLiteral("SN-1")});
    QCOMPARE(cartText(counter.screen->cart()), QStringLiteral("2/=1"));
}

void TestPosScreen::paying()
{
    Counter counter;
    counter.show();
    for (const char *code : {"111", "111", "111"})
        counter.scan(QString::fromLatin1(code));
    counter.scan(QStringLiteral("555"));
    // 3 × 2.50 + 30 = 37.50
    auto *pay = counter.find<QPushButton>(QStringLiteral("pay"));
    QCOMPARE(withoutIsolates(pay->text()), QStringLiteral("Pay  37.50 USD"));
    pay->click();
    QDialog *dialog = waitForDialog(QStringLiteral("pay"));
    QVERIFY(dialog);
    QCOMPARE(withoutIsolates(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text()), QStringLiteral("Total: 37.50 USD"));
    auto *received = dialog->findChild<QLineEdit *>(QStringLiteral("received"));
    // The field is filled with the exact total, so Enter alone is enough for exact cash. It holds
    // the plain number 37.5, while the title shows 37.50 with the currency.
    QCOMPARE(received->text(), QStringLiteral("37.5"));
    auto *proceed = dialog->findChild<QPushButton *>(QStringLiteral("proceed"));
    auto *salesperson = dialog->findChild<QComboBox *>(QStringLiteral("salesperson"));
    QCOMPARE(salesperson->count(), 2);  // no salesperson, and the one still active
    typeIn(dialog, QStringLiteral("received"), QStringLiteral("30"));
    // 30 does not cover 37.50, so the sale cannot go ahead.
    QVERIFY(!proceed->isEnabled());
    typeIn(dialog, QStringLiteral("received"), QStringLiteral("50"));
    // 50 − 37.50 = 12.50.
    QCOMPARE(withoutIsolates(dialog->findChild<QLabel *>(QStringLiteral("change"))->text()), QStringLiteral("Change: 12.50 USD"));
    // Position 0 is the entry for no salesperson, so 1 is Rami, id 21.
    salesperson->setCurrentIndex(1);
    QTest::keyClick(received, Qt::Key_Return);
    QTRY_COMPARE(counter.message(), QStringLiteral("Sale completed"));
    QVERIFY(counter.screen->cart().empty());
    QVERIFY(counter.searchHasFocus());

    const QList<Json> operations = counter.outbox();
    QCOMPARE(operations.size(), 1);
    QCOMPARE(json::text(operations[0]["type"]), QStringLiteral("pos.sale"));
    // The payment carries the 50 received, not the total of 37.50, and the change is not sent. The
    // three separate scans of 111 go out as one line of 3.
    QCOMPARE_JSON(operations[0]["data"], Json::parse(QStringLiteral(R"({"pos_session_id": 14, "date": "%1",
        "lines": [{"item_id": 1, "qty": 3}, {"item_id": 1, "unit_id": 5, "qty": 1}],
        "payments": [{"amount": 50}], "salesperson_id": 21})").arg(today()).toStdString()));
    // The sale also puts an invoice row in the local database, with its total and a customer name
    // by language.
    const Json row = counter.session.db->rows(1, QStringLiteral("invoices")).first();
    QCOMPARE(json::text(row["total"]), QStringLiteral("37.5"));
    QCOMPARE(json::text(row["contact_name"]["tr"]), QStringLiteral("Peşin müşteri"));

    // The salesperson stays chosen for the next sale; Escape sells nothing.
    counter.scan(QStringLiteral("111"));
    pay->click();
    QTRY_VERIFY((dialog = waitForDialog(QStringLiteral("pay"))));
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("salesperson"))->currentText(), QStringLiteral("Rami"));
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("received")), Qt::Key_Escape);
    QTRY_VERIFY(!openDialogNamed(QStringLiteral("pay")));
    // The count is still that of the first sale, and the cart keeps its line, so a cancelled
    // payment can be taken up again.
    QCOMPARE(counter.outbox().size(), 1);
    QCOMPARE(cartText(counter.screen->cart()), QStringLiteral("1/=1"));
}

void TestPosScreen::keyboard()
{
    Counter counter;
    counter.show();
    counter.scan(QStringLiteral("111"));
    counter.scan(QStringLiteral("555"));
    QWidget *focused = counter.screen->searchField();
    // F4: quantity of the line just added.
    QTest::keyClick(focused, Qt::Key_F4);
    QDialog *dialog = waitForDialog(QStringLiteral("quantity"));
    QVERIFY(dialog);
    auto *quantity = dialog->findChild<QLineEdit *>(QStringLiteral("quantityValue"));
    QTRY_VERIFY(quantity->hasFocus());
    // The field is not cleared first, so typing must replace the quantity of 1 it opens with.
    // Otherwise the 4 would be joined to the old digit.
    QTest::keyClicks(quantity, QStringLiteral("4"));
    QTest::keyClick(quantity, Qt::Key_Return);
    QTRY_COMPARE(cartText(counter.screen->cart()), QStringLiteral("1/=1 1/5=4"));
    // F8: the same line leaves.
    QVERIFY(counter.searchHasFocus());
    // The line F4 changed is still the current one, so F8 takes out the whole box line, all 4 of
    // it, and leaves the base unit line.
    QTest::keyClick(counter.screen->searchField(), Qt::Key_F8);
    QCOMPARE(cartText(counter.screen->cart()), QStringLiteral("1/=1"));
    // F9: pay, Enter sells at the total.
    QTest::keyClick(counter.screen->searchField(), Qt::Key_F9);
    QVERIFY((dialog = waitForDialog(QStringLiteral("pay"))));
    QTRY_VERIFY(dialog->findChild<QLineEdit *>(QStringLiteral("received"))->hasFocus());
    // Nothing is typed here: the amount filled in already equals the total.
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("received")), Qt::Key_Return);
    QTRY_VERIFY(counter.screen->cart().empty());
    QCOMPARE(counter.outbox().size(), 1);
    // F2 takes the keyboard back to the search field from anywhere on the page.
    QVERIFY(counter.searchHasFocus());
    // Focus is moved away first, or the check after F2 would pass without the key doing anything.
    counter.screen->tiles()->setFocus();
    QTest::keyClick(counter.screen->tiles(), Qt::Key_F2);
    QVERIFY(counter.screen->searchField()->hasFocus());
    QVERIFY(counter.find(QStringLiteral("helpLine"))->isVisible());
}

void TestPosScreen::closingTheShift()
{
    Counter counter;
    // The difference arrives as text and must still be shown as an amount: "-2.5" becomes -2.50
    // USD.
    counter.routes.on(QStringLiteral("POST pos/sessions/14/close"), Json{{"id", 14}, {"difference", "-2.5"}});
    counter.routes.on(QStringLiteral("GET pos/sessions/14/document"), Json{{"url", "https://docs.test/pos/14"}});
    counter.show();
    counter.find<QPushButton>(QStringLiteral("closeShift"))->click();
    QDialog *dialog = waitForDialog(QStringLiteral("closeShift"));
    QVERIFY(dialog);
    auto *proceed = dialog->findChild<QPushButton *>(QStringLiteral("proceed"));
    // The counted cash has no default, unlike the opening cash, so the cashier has to enter an
    // amount.
    QVERIFY(!proceed->isEnabled());  // nothing counted yet
    typeIn(dialog, QStringLiteral("countedCash"), QStringLiteral("497.5"));
    proceed->click();
    QTRY_VERIFY(counter.find(QStringLiteral("closedPage"))->isVisible());
    // Only the count is sent. The difference shown afterwards is the one in the service's reply.
    QCOMPARE_JSON(bodyOf(counter.routes.to(QStringLiteral("POST pos/sessions/14/close")).first()),
                  (Json{{"counted_cash", 497.5}}));
    QCOMPARE(counter.message(), QStringLiteral("Shift closed. Difference: -2.50 USD"));
    // The stored shift must go too, or the next start would return to a shift that is closed.
    QVERIFY(counter.session.db->getMeta(PosScreen::shiftKey(1)).is_null());
    // It has to exist before the click, so that the link is recorded here.
    UrlCatcher browser;
    // The report is printed from the closed page, so the screen must still know shift 14 after its
    // stored copy is gone.
    counter.find<QPushButton>(QStringLiteral("printReport"))->click();
    QTRY_COMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://docs.test/pos/14"))});
}

// A refused closing must change nothing: the shift stays on the screen and in the database, and
// the line scanned before it stays in the cart.
void TestPosScreen::closingFailureKeepsTheShift()
{
    Counter counter;
    counter.routes.on(QStringLiteral("POST pos/sessions/14/close"), failureReply("This shift is closed already."));
    counter.show();
    counter.scan(QStringLiteral("111"));
    counter.find<QPushButton>(QStringLiteral("closeShift"))->click();
    QDialog *dialog = waitForDialog(QStringLiteral("closeShift"));
    QVERIFY(dialog);
    typeIn(dialog, QStringLiteral("countedCash"), QStringLiteral("10"));
    dialog->findChild<QPushButton *>(QStringLiteral("proceed"))->click();
    QTRY_COMPARE(counter.message(), QStringLiteral("This shift is closed already."));
    QVERIFY(counter.screen->shift());
    QCOMPARE(cartText(counter.screen->cart()), QStringLiteral("1/=1"));
    QVERIFY(!counter.session.db->getMeta(PosScreen::shiftKey(1)).is_null());
}

void TestPosScreen::screenshots()
{
    // Pictures are made only on request, so an ordinary run skips this test.
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        const QString look = lang + u'-' + theme;
        // Each look gets its own Counter, so the screen is built anew under that language and
        // theme.
        Counter counter("owner", lang);
        counter.show(1280);
        for (const char *code : {"111", "555", "111"})
            counter.scan(QString::fromLatin1(code));
        // Gives the window time to lay out and paint before it is saved. The resize below needs
        // the same.
        QTest::qWait(50);
        saveScreenshot(counter.frame, u"pos-cart-" + look);
        counter.frame.resize(760, 900);
        QTest::qWait(80);
        saveScreenshot(counter.frame, u"pos-cart-narrow-" + look);
        // Back to the wide size, so that the payment is opened over the usual layout.
        counter.frame.resize(1280, 760);
        counter.find<QPushButton>(QStringLiteral("pay"))->click();
        QDialog *pay = waitForDialog(QStringLiteral("pay"));
        QVERIFY(pay);
        // An amount above the total, 2 × 2.50 + 30 = 35, so the picture shows change of 15.
        typeIn(pay, QStringLiteral("received"), QStringLiteral("50"));
        saveScreenshot(*pay, u"pos-pay-" + look);
        // The dialog is closed before the next part, which opens one of its own.
        pay->reject();

        // A second counter with no stored shift, for pictures of the closed page and the opening
        // dialog.
        Counter closed("owner", lang, std::nullopt);
        closed.show(1280);
        closed.find<QPushButton>(QStringLiteral("openShift"))->click();
        QDialog *open = waitForDialog(QStringLiteral("openShift"));
        QVERIFY(open);
        saveScreenshot(*open, u"pos-open-shift-" + look);
        saveScreenshot(closed.frame, u"pos-closed-" + look);
        open->reject();
    });
}

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestPosScreen)
#include "tst_pos_screen.moc"
