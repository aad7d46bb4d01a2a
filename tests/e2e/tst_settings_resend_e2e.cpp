// A refused offline invoice corrected from the settings page against the
// sandbox as a process: an invoice written while the service is stopped names
// an item that is gone from the service when it is back; the service refuses
// it, the sync card lists it, "Edit and resend" opens it in the editor, the
// line is moved to another item, and the service then holds that invoice once.

#include "components/message_bar.h"
#include "components/page_stack.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/local_db.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "records/resource_spec.h"
#include "sandbox_client.h"
#include "screens/invoices/invoice_editor.h"
#include "screens/resources/ref_source.h"
#include "screens/settings/settings_screen.h"
#include "screens/settings/sync_card.h"
#include "support/await.h"
#include "support/typing.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The position of the record with `id` among the choices of a box listing
// `rows` after a first "none" entry.
int choiceOf(const QList<Json> &rows, const Json &id)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (json::text(json::member(rows[i], "id")) == json::text(id))
            return int(i) + 1;
    return -1;
}

bool plainItem(const Json &item)
{
    return !isTrue(json::member(item, "track_serials")) && !isTrue(json::member(item, "track_batches"))
           && json::text(json::member(item, "kind")) != u"bundle";
}

} // namespace

class TestSettingsResendE2e : public QObject {
    Q_OBJECT

    SandboxClient _client;
    AppState *_state = _client.state.get();
    QWidget _window;
    PageStack *_stack = nullptr;

    // The service's invoices of one customer, by id.
    QMap<qint64, Json> _serverInvoices(const Json &contactId)
    {
        const Json reply = await(_state->api().get(QStringLiteral("invoices"),
                                                   Json{{"contact_id", contactId}, {"per_page", 100}}));
        QMap<qint64, Json> invoices;
        for (const Json &invoice : unwrap(reply))
            invoices.insert(json::member(invoice, "id").get<qint64>(), invoice);
        return invoices;
    }

    // An administrator removes the item from the service's books while the
    // service is stopped: its interface offers no deletion of items.
    void _deleteOnTheService(const Json &itemId)
    {
        const QString connection = QStringLiteral("sandbox-store");
        {
            QSqlDatabase store = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            store.setDatabaseName(QDir(_client.data.path()).filePath(QStringLiteral("sandbox.sqlite")));
            QVERIFY(store.open());
            QSqlQuery remove(store);
            QVERIFY(remove.prepare(QStringLiteral("DELETE FROM records WHERE company_id = ? AND tbl = 'items' AND id = ?")));
            remove.addBindValue(*_state->companyId());
            remove.addBindValue(itemId.get<qint64>());
            QVERIFY(remove.exec());
            QCOMPARE(remove.numRowsAffected(), 1);
            store.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        _client.openCompany(QStringLiteral("demo@quibelar.test"), QStringLiteral("items"));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
        auto *column = new QVBoxLayout(&_window);
        column->setContentsMargins(0, 0, 0, 0);
        _stack = new PageStack;
        column->addWidget(_stack);
        _window.resize(1280, 1000);
        _window.show();
    }

    void refusedInvoiceEditedAndResent()
    {
        // An item made for this test, known to the device.
        const Json made = await(_state->api().post(
            QStringLiteral("items"), Json{{"name", "Gift wrapping"}, {"kind", "service"}, {"sale_price", 7}}));
        const Json goneId = json::member(made, "id");
        await(_state->sync().sync());
        QVERIFY(_state->sync().online());
        const QList<Json> customers = _state->repo().all(QStringLiteral("contacts"), [](const Json &contact) {
            return isTrue(json::member(contact, "is_customer")) && json::member(contact, "price_list_id").is_null();
        });
        QVERIFY(!customers.isEmpty());
        const Json customerId = json::member(customers[0], "id");
        const QMap<qint64, Json> before = _serverInvoices(customerId);

        // Offline, an invoice for two of them is kept on the device.
        QCOMPARE(_client.sandbox->stop(), std::optional<int>(0));
        await(_state->sync().sync());
        QVERIFY(!_state->sync().online());
        auto *settings = new SettingsScreen(*_state);
        _stack->setRoot(settings);
        auto *editor = new InvoiceEditor(*_state, QStringLiteral("sales_invoice"));
        QCoro::connect(_stack->push(editor), _stack, [](const QVariant &) {});
        QList<Json> items = _state->repo().all(QStringLiteral("items"));
        chooseIn(editor, QStringLiteral("contact"), choiceOf(customers, customerId));
        chooseIn(editor, QStringLiteral("item.0"), choiceOf(items, goneId));
        typeIn(editor, QStringLiteral("qty.0"), QStringLiteral("2"));
        editor->findChild<QPushButton *>(QStringLiteral("saveAndPost"))->click();
        QTRY_VERIFY(_stack->currentPage() == settings);
        QCOMPARE(_state->sync().pending(), 1);

        // Meanwhile the item is gone from the service, which refuses the invoice.
        _deleteOnTheService(goneId);
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        await(_state->sync().sync());
        QVERIFY(_state->sync().online());
        QCOMPARE(_state->sync().pending(), 0);
        SyncCard *card = settings->syncCard();
        QTRY_COMPARE(card->failedChanges().size(), 1);
        const FailedChange refused = card->failedChanges()[0];
        QCOMPARE(refused.type, QStringLiteral("invoice.create"));
        QVERIFY2(!refused.error.isEmpty(), "the service says why");
        const QWidget *row = card->findChild<QWidget *>(QStringLiteral("failedChange.0"));
        QVERIFY(row && row->isVisibleTo(&_window));
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("error"))->text(), refused.error);
        QVERIFY(!withoutIsolates(card->statusText()).contains(u"never"));
        QCOMPARE(_serverInvoices(customerId).size(), before.size());

        // Edited to another item and sent again.
        row->findChild<QPushButton *>(QStringLiteral("resend"))->click();
        QTRY_VERIFY(qobject_cast<InvoiceEditor *>(_stack->currentPage()));
        editor = qobject_cast<InvoiceEditor *>(_stack->currentPage());
        QCOMPARE(json::text(json::member(*editor->draft().contact, "id")), json::text(customerId));
        QCOMPARE(editor->draft().lines[0].qty, QStringLiteral("2"));
        items = _state->repo().all(QStringLiteral("items"));
        const auto other = std::find_if(items.begin(), items.end(), [&](const Json &item) {
            return plainItem(item) && json::text(json::member(item, "id")) != json::text(goneId)
                   && toNum(json::member(item, "sale_price")) > 0;
        });
        QVERIFY(other != items.end());
        chooseIn(editor, QStringLiteral("item.0"), choiceOf(items, json::member(*other, "id")));
        editor->findChild<QPushButton *>(QStringLiteral("saveAndPost"))->click();
        QTRY_VERIFY(_stack->currentPage() == settings);
        QTRY_VERIFY_WITH_TIMEOUT(!_state->sync().running(), 20000);
        await(_state->sync().sync());

        QVERIFY(_state->sync().failedOps().isEmpty());
        QCOMPARE(_state->sync().pending(), 0);
        QTRY_COMPARE(card->failedChanges().size(), 0);
        QVERIFY(_state->db().records(LocalDb::outboxStore(*_state->companyId())).empty());

        // The service holds it once: one new invoice of this customer, for two of the other item.
        const QMap<qint64, Json> after = _serverInvoices(customerId);
        QList<Json> added;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()))
                added << it.value();
        QCOMPARE(added.size(), 1);
        const Json server = await(_state->api().get(QStringLiteral("invoices/%1").arg(json::text(json::member(added[0], "id")))));
        const Json &lines = json::member(server, "lines");
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(json::text(json::member(lines[0], "item_id")), json::text(json::member(*other, "id")));
        QCOMPARE(toNum(json::member(lines[0], "qty")), 2.0);
        QCOMPARE(json::text(json::member(server, "status")), QStringLiteral("posted"));
    }
};

QTEST_MAIN(TestSettingsResendE2e)
#include "tst_settings_resend_e2e.moc"
