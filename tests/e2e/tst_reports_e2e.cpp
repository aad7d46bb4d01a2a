// The reports against the sandbox as a process: a sales invoice posted in the
// client and synchronised moves the trial balance's sales, tax and
// receivables by exactly its amounts, and every report of the menu, with the
// dashboard, opens on the demo company without an error.

#include "components/data_card.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "sandbox_client.h"
#include "screens/home_shell/nav_menu.h"
#include "screens/home_shell/screen_directory.h"
#include "screens/invoices/invoice_editor.h"
#include "screens/invoices/invoices_screen.h"
#include "screens/reports/report_screen.h"
#include "screens/reports/table_report_screen.h"
#include "screens/resources/field_input.h"
#include "support/await.h"
#include "support/typing.h"

#include <QPushButton>
#include <QTest>

namespace {

// Debit less credit of the period per account code, as the trial balance shows it.
QHash<QString, Decimal> movements(const ReportScreen *screen)
{
    // Stays empty if the screen has no card, so callers see missing codes rather than an error.
    QHash<QString, Decimal> byCode;
    const auto *card = screen->findChild<DataCard *>();
    if (!card)
        return byCode;
    // A row with debit 30 and credit 100 gives -70, so balances on the credit side come out
    // negative. Should a code occur twice, insert keeps the later row.
    for (const Json &row : card->rows())
        byCode.insert(json::text(json::member(row, "code")),
                      toDecimal(json::member(row, "debit")) - toDecimal(json::member(row, "credit")));
    return byCode;
}

// Waits up to 30 seconds for the loader to leave Loading, then tells whether it ended in Loaded. A
// load that fails ends the wait at once and returns false. The loader must not be null.
bool loaded(Loader *loader)
{
    return QTest::qWaitFor([loader] { return loader->state() != Loader::State::Loading; }, 30000)
           && loader->state() == Loader::State::Loaded;
}

} // namespace

// Checks the reports from two sides: the figures of one, and the opening of them all. The first
// slot takes the trial balance before and after an invoice and compares the change with the
// amounts the service stored, so other bookings in the demo company don't matter. The second walks
// through the menu and builds each entry's screen. Both show their screens as the root of the one
// shared stack.
class TestReportsE2e : public QObject {
    Q_OBJECT

    SandboxClient _client;
    // Taken from _client during construction, so the two members have to keep this order.
    AppState *_state = _client.state.get();
    QWidget _window;
    PageStack *_stack = nullptr;

    // The trial balance of this year, as the screen shows it.
    QHash<QString, Decimal> _trialBalance()
    {
        // A new screen for each call loads the report again, so the second call can't return the
        // first one's figures.
        auto *screen = new ReportScreen(*_state, ReportKind::trialBalance);
        _stack->setRoot(screen);
        // The outcome is not checked here. If no card appears, the result is an empty hash, which
        // the contains() checks on the first balance notice.
        [[maybe_unused]] const bool shown = loaded(screen->loader());
        return movements(screen);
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

    void postedInvoiceMovesTheTrialBalance()
    {
        const QHash<QString, Decimal> before = _trialBalance();
        // The receivables and sales accounts must already be listed. The tax account 2102 need not
        // be, because moved() counts an absent code as zero.
        QVERIFY(before.contains(QStringLiteral("1103")) && before.contains(QStringLiteral("4101")));

        const QList<Json> customers = _state->repo().all(QStringLiteral("contacts"), [](const Json &contact) {
            return isTrue(json::member(contact, "is_customer")) && json::member(contact, "price_list_id").is_null();
        });
        QVERIFY(!customers.isEmpty());
        // The ids present beforehand; the new invoice is later recognised as the only one not
        // among them.
        QSet<QString> known;
        for (const Json &row : _state->repo().all(QStringLiteral("invoices")))
            known.insert(json::text(json::member(row, "id")));

        auto *list = new InvoicesScreen(*_state, true);
        _stack->setRoot(list);
        list->findChild<QPushButton *>(QStringLiteral("newInvoice"))->click();
        InvoiceEditor *editor = nullptr;
        // The condition also assigns: editor stays null until the page on top really is an
        // InvoiceEditor.
        QVERIFY(QTest::qWaitFor([&] { return (editor = qobject_cast<InvoiceEditor *>(_stack->currentPage())) != nullptr; }));
        chooseIn(editor, QStringLiteral("contact"), 1);
        typeIn(editor, QStringLiteral("description.0"), QStringLiteral("Bookkeeping session"));
        // Two at 123.45 make 246.90 for the line. The tax is not worked out here; total and tax
        // are read back from the service.
        typeIn(editor, QStringLiteral("price.0"), QStringLiteral("123.45"));
        typeIn(editor, QStringLiteral("qty.0"), QStringLiteral("2"));
        editor->findChild<QPushButton *>(QStringLiteral("saveAndPost"))->click();
        // Coming back to the list shows that the editor has closed; only then is there something
        // to synchronise.
        QTRY_VERIFY(_stack->currentPage() == list);
        await(_state->sync().sync());
        QVERIFY(_state->sync().failedOps().isEmpty());
        const QList<Json> created = _state->repo().all(QStringLiteral("invoices"), [&](const Json &row) {
            return !known.contains(json::text(json::member(row, "id")));
        });
        QCOMPARE(created.size(), 1);
        const Json invoice = await(_state->api().get(QStringLiteral("invoices/%1").arg(json::text(created[0]["id"]))));
        QCOMPARE(json::text(json::member(invoice, "status")), QStringLiteral("posted"));
        const Decimal total = toDecimal(json::member(invoice, "total"));
        const Decimal tax = toDecimal(json::member(invoice, "tax_total"));
        // With a total of zero the comparisons below could hold without anything having moved.
        QVERIFY(total > Decimal());

        // Taken only after the synchronisation, when the service has the posted invoice.
        const QHash<QString, Decimal> after = _trialBalance();
        const auto moved = [&](const char *code) {
            return after.value(QString::fromLatin1(code)) - before.value(QString::fromLatin1(code));
        };
        // Example: a total of 115.00 with 15.00 tax moves 1103 by +115.00, 4101 by -100.00 and
        // 2102 by -15.00, which add up to zero. Comparing text with two decimals ignores trailing
        // digits and makes a failure readable.
        QCOMPARE(QString::fromStdString(moved("1103").fixed(2)), QString::fromStdString(total.fixed(2)));
        QCOMPARE(QString::fromStdString(moved("4101").fixed(2)), QString::fromStdString((Decimal() - (total - tax)).fixed(2)));
        QCOMPARE(QString::fromStdString(moved("2102").fixed(2)), QString::fromStdString((Decimal() - tax).fixed(2)));
    }

    void everyReportOpens()
    {
        const QList<NavSection> menu = buildMenu(*_state, screenDirectory(*_state));
        std::optional<NavEntry> reports = _find(menu, QStringLiteral("reports"));
        QVERIFY(reports);
        QList<NavEntry> entries = reports->children;
        // Fixed on purpose to the menu's size: adding or removing a report means changing this
        // number.
        QCOMPARE(entries.size(), 19);
        // The dashboard joins the copied list, not the menu, and makes 20 screens to open.
        entries.prepend(*_find(menu, QStringLiteral("dashboard")));
        for (const NavEntry &entry : std::as_const(entries)) {
            QWidget *screen = entry.builder();
            _stack->setRoot(screen);
            // An entry that leads only to the placeholder page counts as a failure.
            QVERIFY2(screen->objectName() != u"comingSoon", qPrintable(entry.key));
            // Reports about one record are opened on the first one offered.
            if (auto *table = qobject_cast<TableReportScreen *>(screen); table && table->picker()) {
                RefPicker *picker = table->picker();
                QVERIFY(QTest::qWaitFor([picker] { return !picker->loading(); }, 30000));
                // The first record offered is at index 1, so at least two entries are needed.
                QVERIFY2(picker->count() > 1, qPrintable(entry.key));
                picker->setCurrentIndex(1);
                // Raises the signal a user's choice would send, so that the screen reacts to the
                // new index.
                Q_EMIT picker->activated(1);
            }
            auto *loader = screen->findChild<Loader *>();
            QVERIFY2(loader, qPrintable(entry.key));
            const auto *failure = loader->findChild<EmptyState *>();
            // The entry's key in the message names the report that failed; the slot ends there and
            // later entries are not opened.
            QVERIFY2(loaded(loader), qPrintable(entry.key + u": " + (failure ? failure->text() : QString())));
        }
    }
};

QTEST_MAIN(TestReportsE2e)
#include "tst_reports_e2e.moc"
