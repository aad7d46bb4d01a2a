// Invoices written in the client against the sandbox as a process: one
// written while the service is stopped shows at once as pending, cannot be
// opened, and after the service is back and a sync ran carries its number,
// opens, and holds on the server the total the editor showed. A purchase bill
// goes the same way online, and a customer's price list sets the proposed
// price.

#include "components/choice_box.h"
#include "components/date_field.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/invoice_index.h"
#include "core/local_db.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "records/resource_spec.h"
#include "sandbox_client.h"
#include "screens/invoices/invoice_editor.h"
#include "screens/invoices/invoice_list.h"
#include "screens/invoices/invoice_table.h"
#include "screens/invoices/invoices_screen.h"
#include "support/await.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Each test puts a fresh InvoicesScreen at the root of the stack, opens the editor from it, and
// fills fields found by object name, where a suffix such as ".0" is the line's index. Customers,
// items and price lists are picked from the device's copy by their properties, so no particular
// record is assumed. The tests share one client and its queue of unsent operations: the first
// stops the service and must bring it back for the others, and the last expects its own refusal to
// be the only failed operation.
class TestInvoicesE2e : public QObject {
    Q_OBJECT

    SandboxClient _client;
    // Points into _client, which therefore has to be declared first.
    AppState *_state = _client.state.get();
    QWidget _window;
    // Null until initTestCase creates it as a child of _window, which then owns it.
    PageStack *_stack = nullptr;

    QList<Json> _rows(const QString &table, const std::function<bool(const Json &)> &where = {})
    {
        return _state->repo().all(table, where);
    }

    // Returns null if the editor has not opened within qWaitFor's default time, so callers check
    // the result. The QTRY macros are no help here: they leave the function with a plain return,
    // which one that returns a pointer cannot do.
    InvoiceEditor *_openEditor(InvoicesScreen *list)
    {
        list->findChild<QPushButton *>(QStringLiteral("newInvoice"))->click();
        InvoiceEditor *editor = nullptr;
        [[maybe_unused]] const bool opened =
            QTest::qWaitFor([&] { return (editor = qobject_cast<InvoiceEditor *>(_stack->currentPage())) != nullptr; });
        return editor;
    }

    // The row of the list's page for which `which` holds, or -1.
    static int rowWhere(InvoicesScreen *list, const std::function<bool(const InvoiceEntry &)> &which)
    {
        // Only the rows of the current page are searched, so an entry on another page also gives
        // -1. The index is the one activateRow() and rowWidgets() take.
        const auto rows = list->view().pageRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (which(*rows[i]->entry))
                return int(i);
        return -1;
    }

    static void activateRow(InvoicesScreen *list, int row)
    {
        // value() gives null for an index out of range, -1 included, so a row that was not found
        // fails the check below instead of crashing.
        auto *widget = qobject_cast<QAbstractButton *>(list->card()->rowWidgets().value(row));
        QVERIFY(widget);
        widget->click();
    }

    // The position of the record with `id` among the choices of a box
    // listing `rows` after a first "none" entry.
    static int choiceOf(const QList<Json> &rows, const Json &id)
    {
        // The rows must be the same ones, in the same order, as the box lists, which is why
        // callers filter contacts by customer first. The record at index 0 is choice 1, because
        // choice 0 is "none".
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (json::text(json::member(rows[i], "id")) == json::text(id))
                return int(i) + 1;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        _client.openCompany(QStringLiteral("demo@quibelar.test"), QStringLiteral("items"));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
        _window.resize(1280, 900);
        _stack = new PageStack(&_window);
        _stack->resize(_window.size());
        _window.show();
    }

    // Writes a three-line invoice with the service stopped, follows it through the list as a
    // pending row, then restarts the service and follows the same invoice as a numbered one. The
    // total read from the editor before saving is the figure the server's copy is held to at the
    // end.
    void offlineInvoiceSyncsWithItsNumber()
    {
        const QList<Json> customers = _rows(QStringLiteral("contacts"), [](const Json &contact) {
            return isTrue(json::member(contact, "is_customer"));
        });
        // A customer without a price list, so that the prices proposed are the items' own.
        const auto plain = std::find_if(customers.begin(), customers.end(), [](const Json &contact) {
            return json::member(contact, "price_list_id").is_null();
        });
        QVERIFY(plain != customers.end());
        const QList<Json> items = _rows(QStringLiteral("items"));
        // Needs units for the unit box below, and no serial or batch tracking, since the test
        // fills in quantities only.
        const auto withUnits = std::find_if(items.begin(), items.end(), [](const Json &item) {
            return json::member(item, "units").is_array() && !json::member(item, "units").empty()
                   && !isTrue(json::member(item, "track_serials")) && !isTrue(json::member(item, "track_batches"));
        });
        // This may turn out to be the same item as withUnits; nothing below needs them to differ.
        const auto simple = std::find_if(items.begin(), items.end(), [](const Json &item) {
            return !isTrue(json::member(item, "track_serials")) && !isTrue(json::member(item, "track_batches"))
                   && toNum(json::member(item, "sale_price")) > 0;
        });
        // Both iterators are dereferenced below, so an end() has to stop the test here.
        QVERIFY(withUnits != items.end() && simple != items.end());

        // The service stops; the engine finds out on its next pass.
        QCOMPARE(_client.sandbox->stop(), std::optional<int>(0));
        await(_state->sync().sync());
        QVERIFY(!_state->sync().online());

        auto *list = new InvoicesScreen(*_state, true);
        _stack->setRoot(list);
        // One spy serves two checks: the pending row must not emit openInvoice, and the synced row
        // must emit it exactly once.
        QSignalSpy opened(list, &InvoicesScreen::openInvoice);
        InvoiceEditor *editor = _openEditor(list);
        QVERIFY(editor);
        chooseIn(editor, QStringLiteral("contact"), choiceOf(customers, json::member(*plain, "id")));
        chooseIn(editor, QStringLiteral("item.0"), choiceOf(items, json::member(*withUnits, "id")));
        // Choice 1 is the second entry of the unit box, which is why the item had to have units.
        chooseIn(editor, QStringLiteral("unit.0"), 1);
        typeIn(editor, QStringLiteral("qty.0"), QStringLiteral("2"));
        editor->findChild<QPushButton *>(QStringLiteral("addLine"))->click();
        // A line without an item, only a description and a price; its quantity stays as the editor
        // set it.
        typeIn(editor, QStringLiteral("description.1"), QStringLiteral("Installation"));
        typeIn(editor, QStringLiteral("price.1"), QStringLiteral("0.1"));
        editor->findChild<QPushButton *>(QStringLiteral("addLine"))->click();
        chooseIn(editor, QStringLiteral("item.2"), choiceOf(items, json::member(*simple, "id")));
        typeIn(editor, QStringLiteral("qty.2"), QStringLiteral("3"));
        typeIn(editor, QStringLiteral("discount.2"), QStringLiteral("12.5"));
        // Read before saving, because saving leaves the editor.
        const QString shownTotal = withoutIsolates(editor->findChild<QLabel *>(QStringLiteral("total"))->text());
        const Json sent = editor->draft().document(true);
        QCOMPARE(json::member(sent, "lines").size(), std::size_t(3));

        editor->findChild<QPushButton *>(QStringLiteral("saveAndPost"))->click();
        QTRY_VERIFY(_stack->currentPage() == list);
        QCOMPARE(withoutIsolates(MessageBar::current(list)->text()),
                 QStringLiteral("Saved on this device; it will be sent on sync"));

        // At once in the list, pending, and opening it does nothing.
        const auto isLocal = [](const InvoiceEntry &entry) { return entry.local; };
        QTRY_VERIFY(rowWhere(list, isLocal) >= 0);
        // Looked up again after the wait, since the list may have been rebuilt while the test was
        // polling.
        const int pendingRow = rowWhere(list, isLocal);
        QCOMPARE(list->view().pageRows()[std::size_t(pendingRow)]->entry->effectiveStatus, QStringLiteral("pending"));
        activateRow(list, pendingRow);
        QCOMPARE(opened.size(), 0);

        // The service is back: the next pass sends it and pulls it back numbered.
        QSet<QString> known;
        // The ids held before the service returns; whatever is not among them after the sync is
        // the new invoice.
        for (const Json &row : _rows(QStringLiteral("invoices")))
            known.insert(json::text(json::member(row, "id")));
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        await(_state->sync().sync());
        QVERIFY(_state->sync().online());
        QVERIFY(_state->sync().failedOps().isEmpty());
        // The list catches up with the sync in its own time, so the pending row is given a while
        // to disappear.
        QTRY_VERIFY(rowWhere(list, isLocal) < 0);
        const QList<Json> created = _rows(QStringLiteral("invoices"), [&](const Json &row) {
            return !known.contains(json::text(json::member(row, "id")));
        });
        // Exactly one: the queued invoice must be sent once, not twice.
        QCOMPARE(created.size(), 1);
        const QString number = json::text(json::member(created[0], "number"));
        QVERIFY(number.startsWith(u"INV-"));
        QTest::keyClicks(list->searchField(), number);
        QTRY_COMPARE(list->view().matching.size(), std::size_t(1));
        const InvoiceEntry *synced = list->view().pageRows()[0]->entry;
        QCOMPARE(synced->effectiveStatus, QStringLiteral("posted"));
        activateRow(list, 0);
        QCOMPARE(opened.size(), 1);
        // The first argument of the first signal, which has to be the server's id now that there
        // is one.
        QCOMPARE(opened[0][0].toLongLong(), synced->serverId);

        const Json server = await(_state->api().get(QStringLiteral("invoices/%1").arg(synced->serverId)));
        // Only the start is compared, so the label may carry more text after the amount.
        QVERIFY2(shownTotal.startsWith(money(json::member(server, "total"))),
                 qPrintable(shownTotal + u" vs " + money(json::member(server, "total"))));
        QCOMPARE(json::member(server, "lines").size(), std::size_t(3));
    }

    void purchaseBillOnline()
    {
        const QList<Json> suppliers = _rows(QStringLiteral("contacts"), [](const Json &contact) {
            return isTrue(json::member(contact, "is_supplier"));
        });
        QVERIFY(!suppliers.isEmpty());
        // With false the screen works on purchases: its contacts are suppliers and its numbers
        // begin with BILL-.
        auto *list = new InvoicesScreen(*_state, false);
        _stack->setRoot(list);
        InvoiceEditor *editor = _openEditor(list);
        QVERIFY(editor);
        // Choice 0 is "none", so 1 is the first supplier, known to exist from the check above.
        chooseIn(editor, QStringLiteral("contact"), 1);
        typeIn(editor, QStringLiteral("description.0"), QStringLiteral("Freight"));
        // Ten at 1.005 make exactly 10.05. Rounding the price to cents first would give 10.10 or
        // 10.00, and a binary double cannot hold 1.005 exactly, so the total shows that the price
        // is carried in full.
        typeIn(editor, QStringLiteral("price.0"), QStringLiteral("1.005"));
        typeIn(editor, QStringLiteral("qty.0"), QStringLiteral("10"));
        editor->findChild<QPushButton *>(QStringLiteral("saveAsDraft"))->click();
        QTRY_VERIFY(_stack->currentPage() == list);
        // Online, the engine sends it at once and pulls it back numbered.
        const auto isFreight = [](const InvoiceEntry &entry) {
            // The editor never shows the number it will get, so the bill is recognised by its
            // prefix and its total. Leaving out local entries makes the wait last until the
            // service's copy has arrived.
            return !entry.local && entry.number.startsWith(u"BILL-") && entry.total == *Decimal::parse("10.05");
        };
        QTRY_VERIFY_WITH_TIMEOUT(rowWhere(list, isFreight) >= 0, 20000);
        const InvoiceEntry *bill = list->view().pageRows()[std::size_t(rowWhere(list, isFreight))]->entry;
        QCOMPARE(bill->effectiveStatus, QStringLiteral("draft"));
        QCOMPARE(QString::fromStdString(bill->total.fixed(2)), QStringLiteral("10.05"));
    }

    void priceListSetsTheProposedPrice()
    {
        const QList<Json> customers = _rows(QStringLiteral("contacts"), [](const Json &contact) {
            return isTrue(json::member(contact, "is_customer"));
        });
        const auto listed = std::find_if(customers.begin(), customers.end(), [](const Json &contact) {
            return !json::member(contact, "price_list_id").is_null();
        });
        QVERIFY(listed != customers.end());
        const Json priceList = _rows(QStringLiteral("price_lists"), [&](const Json &list) {
            return json::text(json::member(list, "id")) == json::text(json::member(*listed, "price_list_id"));
        }).value(0);
        // value(0) gives a default Json when the customer's list is not on the device; this stops
        // the test before listPrice() is given it.
        QVERIFY(priceList.is_object());
        const QList<Json> items = _rows(QStringLiteral("items"));
        const auto simple = std::find_if(items.begin(), items.end(), [](const Json &item) {
            return toNum(json::member(item, "sale_price")) > 0 && !isTrue(json::member(item, "track_serials"));
        });
        QVERIFY(simple != items.end());
        const std::optional<Decimal> expected = listPrice(&priceList, *simple, nullptr);
        // If the list price equalled the item's own sale price, the test could not tell whether
        // the list had been applied.
        QVERIFY(expected && *expected != toDecimal(json::member(*simple, "sale_price")));

        auto *list = new InvoicesScreen(*_state, true);
        _stack->setRoot(list);
        InvoiceEditor *editor = _openEditor(list);
        QVERIFY(editor);
        // The customer is chosen before the item, so the price list is already known when the
        // item's price is proposed.
        chooseIn(editor, QStringLiteral("contact"), choiceOf(customers, json::member(*listed, "id")));
        chooseIn(editor, QStringLiteral("item.0"), choiceOf(items, json::member(*simple, "id")));
        QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("price.0"))->text(), QString::fromStdString(expected->plain()));
        // Nothing was saved, so this test leaves no operation in the shared queue.
        _stack->goBack();
    }

    // The demo books close the months before last: the service refuses a
    // document dated in one, and the device's row says so with its message.
    void refusalShowsOnTheDeviceRow()
    {
        // Three months back falls in a closed month: a day in June gives one in March. Where the
        // day does not exist, Qt takes the last one of the month, so 31 May gives the end of
        // February. The same ISO text is expected again inside the refusal message.
        const QString closedDate = QDate::currentDate().addMonths(-3).toString(Qt::ISODate);
        auto *list = new InvoicesScreen(*_state, true);
        _stack->setRoot(list);
        InvoiceEditor *editor = _openEditor(list);
        QVERIFY(editor);
        chooseIn(editor, QStringLiteral("contact"), 1);
        typeIn(editor, QStringLiteral("description.0"), QStringLiteral("Backdated"));
        typeIn(editor, QStringLiteral("price.0"), QStringLiteral("10"));
        editor->findChild<DateField *>(QStringLiteral("date"))->choose(closedDate);
        editor->findChild<QPushButton *>(QStringLiteral("saveAsDraft"))->click();
        QTRY_VERIFY(_stack->currentPage() == list);
        // Saving may already have started to send the document; awaiting a sync makes sure the
        // refusal has arrived before the failed operations are read.
        await(_state->sync().sync());

        const QList<Json> failed = _state->sync().failedOps();
        // Holds only if the earlier tests left no failed operation behind.
        QCOMPARE(failed.size(), 1);
        const QString message = QStringLiteral("The fiscal period that holds %1 is closed.").arg(closedDate);
        QCOMPARE(json::text(json::member(failed[0], "error")), message);
        const auto isRefused = [](const InvoiceEntry &entry) { return entry.effectiveStatus == u"failed"; };
        QTRY_VERIFY(rowWhere(list, isRefused) >= 0);
        const InvoiceEntry *refused = list->view().pageRows()[std::size_t(rowWhere(list, isRefused))]->entry;
        QCOMPARE(refused->error, message);
        auto *row = list->card()->rowWidgets().value(rowWhere(list, isRefused));
        // The reason must also be in the row's accessible name, so that a screen reader can speak
        // it.
        QVERIFY(row->accessibleName().contains(message));
        // A refused operation stays in the queue until it is discarded, so the test removes its
        // own by uuid.
        _state->sync().discard(json::text(json::member(failed[0], "uuid")));
    }

    void cleanupTestCase()
    {
        // Replaces the last screen with an empty page before the service is stopped.
        _stack->setRoot(new QWidget);
        if (_client.sandbox)
            _client.sandbox->stop();
    }
};

// The application object has to exist before the test object, whose _window member is a widget;
// this macro's main() creates them in that order.
QTEST_MAIN(TestInvoicesE2e)
#include "tst_invoices_e2e.moc"
