// The counter against the sandbox as a process, as a cashier works a shift:
// three sales online (an item's barcode, a unit's barcode, an item with a
// serial number), two more while the service is stopped, then closing the
// shift once it is back. The service holds the five sales once each, and
// the difference it reports is the counted cash less the float and the sales.

#include "components/bottom_sheet.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/local_db.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "records/pos_cart.h"
#include "sandbox_client.h"
#include "screens/pos/pos_screen.h"
#include "support/await.h"
#include "support/dialogs.h"
#include "support/typing.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>


// Sells through the counter's own widgets while the sandbox process is up, down and up again, then
// compares the client's figures with the service's. One long slot does the work: _scan puts an
// item in the cart, and _pay empties it after adding its total to _sold. That running sum is the
// test's own figure for the cash the service should expect at closing. initTestCase has to start
// the sandbox and load the screen first, because the slot reads the catalogue. Members are
// destroyed in reverse order, so _window and the stack under it go before the client whose state
// the screen uses.
class TestPosE2e : public QObject {
    Q_OBJECT

    SandboxClient _client;
    // Read once, while the test object is being constructed, so _client has to stay declared above
    // it.
    AppState *_state = _client.state.get();
    QWidget _window;
    QPointer<PosScreen> _screen;
    // Sum of the cart totals of every sale so far, online or not; the closing figures are derived
    // from it.
    Decimal _sold;

    // The code and Enter into the search field, as a scanner types them.
    void _scan(const QString &code)
    {
        QTest::keyClicks(_screen->searchField(), code);
        QTest::keyClick(_screen->searchField(), Qt::Key_Return);
    }

    // Takes the total in cash and waits until the cart is empty again.
    void _pay()
    {
        // The total has to be read before paying, since a finished sale leaves the cart empty and
        // nothing to add up.
        _sold += cartTotal(_screen->cart(), *_screen->catalogue());
        _screen->findChild<QPushButton *>(QStringLiteral("pay"))->click();
        QDialog *pay = waitForDialog(QStringLiteral("pay"));
        QVERIFY(pay);
        pay->findChild<QPushButton *>(QStringLiteral("proceed"))->click();
        // Waiting here keeps the next _scan from adding its item to the cart just paid for.
        QTRY_VERIFY(_screen->cart().empty());
    }

    // Returns the first catalogue item that satisfies the condition, or nullptr if none does. The
    // pointer leads into the catalogue itself and is not a copy.
    const Json *_item(const std::function<bool(const Json &)> &which) const
    {
        for (int index = 0; index < _screen->catalogue()->size(); ++index)
            if (which(_screen->catalogue()->item(index)))
                return &_screen->catalogue()->item(index);
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // No slide animation and short messages, so that the waits below are spent on the
        // counter's work.
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        _client.openCompany(QStringLiteral("cashier@quibelar.test"), QStringLiteral("items"));
        _window.resize(1280, 860);
        auto *stack = new PageStack(&_window);
        stack->resize(_window.size());
        _screen = new PosScreen(*_state);
        stack->setRoot(_screen);
        _window.show();
        // The slot picks its items from the catalogue, so the screen must have finished loading.
        QTRY_VERIFY(_screen->loaded());
    }

    void aShiftSoldOnlineAndOffline()
    {
        _screen->findChild<QPushButton *>(QStringLiteral("openShift"))->click();
        QDialog *open = waitForDialog(QStringLiteral("openShift"));
        QVERIFY(open);
        typeIn(open, QStringLiteral("openingCash"), QStringLiteral("100"));
        open->findChild<QPushButton *>(QStringLiteral("proceed"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(_screen->shift().has_value(), 20000);
        // Copied while the shift is open: after closing, shift() is empty, but the id is still
        // needed to ask the service about the session.
        const Json shiftId = _screen->shift()->id;

        // The price must be above zero, so that each sale of this item adds something to _sold. It
        // is sold three times, once online and twice offline.
        const Json *plain = _item([](const Json &item) {
            return !json::text(json::member(item, "barcode")).isEmpty() && !tracksSerials(item)
                   && toDecimal(json::member(item, "sale_price")) > Decimal();
        });
        // The barcode tested is that of the first unit, units[0], which is also the one scanned
        // below.
        const Json *boxed = _item([](const Json &item) {
            const Json &units = json::member(item, "units");
            return !tracksSerials(item) && units.is_array() && !units.empty()
                   && !json::text(json::member(units[0], "barcode")).isEmpty();
        });
        const Json *serialised = _item([](const Json &item) {
            return tracksSerials(item) && !json::text(json::member(item, "barcode")).isEmpty();
        });
        // All three pointers are dereferenced below, so a demo catalogue lacking one of these
        // kinds stops the test here.
        QVERIFY(plain && boxed && serialised);

        _scan(json::text(json::member(*plain, "barcode")));
        QCOMPARE(_screen->cart().lines().size(), 1);
        _pay();
        _scan(json::text(json::member(json::member(*boxed, "units")[0], "barcode")));
        // The unit's barcode must select that unit in the cart line, not merely the item it
        // belongs to.
        QCOMPARE(_screen->cart().lines().first().key.unit, json::text(json::member(json::member(*boxed, "units")[0], "id")));
        _pay();
        _scan(json::text(json::member(*serialised, "barcode")));
        // An item with serial numbers reaches the cart only after this dialog, hence the wait for
        // the line further down.
        QDialog *serial = waitForDialog(QStringLiteral("serialNumber"));
        QVERIFY(serial);
        // The number is the item's sku with a suffix: sku "AB" gives "AB-0001".
        typeIn(serial, QStringLiteral("serial"), json::text(json::member(*serialised, "sku")) + QStringLiteral("-0001"));
        serial->findChild<QPushButton *>(QStringLiteral("proceed"))->click();
        QTRY_COMPARE(_screen->cart().lines().size(), 1);
        _pay();
        await(_state->sync().sync());
        // value(0) gives a default Json when the list is empty, so building the message never
        // reads past its end.
        QVERIFY2(_state->sync().failedOps().isEmpty(),
                 qPrintable(json::text(json::member(_state->sync().failedOps().value(0), "error"))));
        // Starting the offline part from zero makes the later count of 2 stand for the offline
        // sales alone.
        QCOMPARE(_state->sync().pending(), 0);

        // The service stops; the counter goes on.
        QCOMPARE(_client.sandbox->stop(), std::optional<int>(0));
        for (int sale = 0; sale < 2; ++sale) {
            _scan(json::text(json::member(*plain, "barcode")));
            _pay();
        }
        await(_state->sync().sync());
        // The failed attempt must leave the client offline with both sales still queued.
        QVERIFY(!_state->sync().online());
        QCOMPARE(_state->sync().pending(), 2);

        // Back again: closing sends the two waiting sales first, then counts.
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        // With sales of 200.00 the drawer counts 100 + 200 + 1.50 = 301.50 against an expected
        // 300.00, so the difference is 1.50.
        const Decimal counted = Decimal(100) + _sold + *Decimal::parse("1.5");
        _screen->findChild<QPushButton *>(QStringLiteral("closeShift"))->click();
        QDialog *close = waitForDialog(QStringLiteral("closeShift"));
        QVERIFY(close);
        typeIn(close, QStringLiteral("countedCash"), QString::fromStdString(counted.plain()));
        close->findChild<QPushButton *>(QStringLiteral("proceed"))->click();
        // Closing also has to deliver the queue, so it gets more time than the opening's 20
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!_screen->shift().has_value(), 30000);
        QVERIFY(_state->sync().failedOps().isEmpty());
        QCOMPARE(withoutIsolates(MessageBar::current(_screen)->text()), QStringLiteral("Shift closed. Difference: 1.50 USD"));

        // From here on the figures come from the service, not from the client's own state.
        const Json session = await(_state->api().get(QStringLiteral("pos/sessions/%1").arg(json::text(shiftId))));
        QCOMPARE(json::text(json::member(session, "status")), QStringLiteral("closed"));
        QCOMPARE(json::member(session, "sales_count").get<int>(), 5);
        QCOMPARE(toDecimal(json::member(session, "expected_cash")), Decimal(100) + _sold);
        QCOMPARE(toDecimal(json::member(session, "difference")), *Decimal::parse("1.5"));
        // A page of 100 holds all five sales, so the size of "data" is the full count.
        const Json sales = await(_state->api().get(QStringLiteral("invoices"),
                                                   Json{{"pos_session_id", shiftId}, {"per_page", 100}}));
        QCOMPARE(json::member(sales, "data").size(), std::size_t(5));
    }

    void cleanupTestCase()
    {
        _window.close();
        // Also reached after a failed start, when there may be no sandbox to stop.
        if (_client.sandbox)
            _client.sandbox->stop();
    }
};

// Creates the QApplication before the test object, which needs one because it holds a QWidget as a
// member.
QTEST_MAIN(TestPosE2e)
#include "tst_pos_e2e.moc"
