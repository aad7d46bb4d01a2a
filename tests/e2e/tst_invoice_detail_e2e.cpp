// An invoice's detail and its money against the sandbox as a process: a
// part of it collected while the service is stopped shows in its balance
// after the service is back and a sync ran; a payment link opened as a
// customer's browser would opens a page that takes the rest, and the invoice
// shows paid after the next sync; a return written against it shows among
// its returns; and its e-invoice XML parses and carries its total.

#include "components/bottom_sheet.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/local_db.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "sandbox_client.h"
#include "screens/invoices/cash_box_picker.h"
#include "screens/invoices/collect_sheet.h"
#include "screens/invoices/invoice_detail.h"
#include "screens/invoices/invoice_editor.h"
#include "screens/invoices/invoice_list.h"
#include "screens/invoices/invoice_table.h"
#include "screens/invoices/invoices_screen.h"
#include "screens/invoices/payment_link_sheet.h"
#include "support/await.h"
#include "support/browse.h"
#include "support/dialogs.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QXmlStreamReader>

// Qt Test runs these slots in the order they are declared, and the order matters here. The first
// test picks one invoice from the device's copy and opens its detail page; the later ones press
// the buttons of that same page and lower that same balance. What the page shows comes from the
// service through its loader, while the list's figures come from the local copy, so a change is
// checked after a sync, which refreshes the copy, and then a reload, which refreshes the page. The
// payment link comes last because it leaves nothing to pay.
class TestInvoiceDetailE2e : public QObject {
    Q_OBJECT

    SandboxClient _client;
    // Borrowed from _client, so _client has to stay declared above it: members are initialised in
    // the order they are declared.
    AppState *_state = _client.state.get();
    QWidget _window;
    // A child of _window, which deletes it. _window is declared after _client and so destroyed
    // before it, which means the pages go while the state they were built on still exists.
    PageStack *_stack = nullptr;
    Json _invoice;  // the open sales invoice every step works on
    // Becomes null by itself if the stack deletes the page, so the QVERIFY(_detail) that opens the
    // later tests stops them before a dangling pointer is used.
    QPointer<InvoiceDetail> _detail;

    QString _serverId() const { return json::text(json::member(_invoice, "id")); }

    // The device's own copy of the invoice, looked up afresh on each call, so it shows what the
    // last sync brought. Ids are compared as text; without a match the result is a default Json.
    Json _localRow() const
    {
        return _state->repo()
            .all(QStringLiteral("invoices"),
                 [id = _serverId()](const Json &row) { return json::text(json::member(row, "id")) == id; })
            .value(0);
    }

    // Waits until the loader leaves Loading, which a failed load does too. Success therefore shows
    // only in the figures the caller compares afterwards.
    void _reloadDetail()
    {
        _detail->loader()->reload();
        QTRY_VERIFY_WITH_TIMEOUT(_detail->loader()->state() != Loader::State::Loading, 20000);
    }

    // A missing label gives an empty string, so the comparison fails with a readable message
    // instead of crashing on a null pointer.
    QString _shown(const QString &name) const
    {
        auto *label = _detail->findChild<QLabel *>(name);
        return label ? withoutIsolates(label->text()) : QString();
    }

    // Formats in the invoice's own currency, as the page does, so that the two texts can be
    // compared whole.
    QString _money(const Json &amount) const
    {
        return money(amount, {.currency = json::text(json::member(_invoice, "currency"))});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the slide, a sheet is in place as soon as it is shown and gone as soon as it is
        // dismissed.
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        _client.openCompany(QStringLiteral("demo@quibelar.test"), QStringLiteral("invoices"));
        _window.resize(1280, 900);
        _stack = new PageStack(&_window);
        _stack->resize(_window.size());
        _window.show();
    }

    // From the list, as a person opens it: the detail of an open invoice in
    // the currency of a cash box.
    void opensFromTheList()
    {
        QSet<QString> boxCurrencies;
        for (const Json &box : _state->repo().all(QStringLiteral("cash_boxes")))
            boxCurrencies.insert(json::text(json::member(box, "currency")));
        // The invoice has to last through all the steps: nothing paid yet, and more than 20 owed,
        // so that collecting 10.25 still leaves more than 9.75. Its currency must be one that a
        // cash box holds.
        const QList<Json> open = _state->repo().all(QStringLiteral("invoices"), [&](const Json &row) {
            return json::text(json::member(row, "kind")) == u"sales_invoice" && isOpenDocument(row)
                   && toDecimal(json::member(row, "paid")) == Decimal() && toDecimal(json::member(row, "balance")) > Decimal(20)
                   && boxCurrencies.contains(json::text(json::member(row, "currency")));
        });
        QVERIFY(!open.isEmpty());
        _invoice = open.first();

        auto *list = new InvoicesScreen(*_state, true);
        _stack->setRoot(list);
        QTest::keyClicks(list->searchField(), json::text(json::member(_invoice, "number")));
        // Waiting for exactly one match makes row 0 the invoice whose number was typed.
        QTRY_COMPARE(list->view().matching.size(), std::size_t(1));
        auto *row = qobject_cast<QAbstractButton *>(list->card()->rowWidgets().value(0));
        QVERIFY(row);
        row->click();
        // The assignment runs again on every poll; the cast gives null until the detail is the
        // current page.
        QTRY_VERIFY((_detail = qobject_cast<InvoiceDetail *>(_stack->currentPage())));
        QTRY_COMPARE_WITH_TIMEOUT(_detail->loader()->state(), Loader::State::Loaded, 20000);
        QCOMPARE(_shown(QStringLiteral("balance")), _money(json::member(_invoice, "balance")));
        QCOMPARE(json::text(json::member(_detail->invoice(), "number")), json::text(json::member(_invoice, "number")));
    }

    void partCollectedOfflineShowsAfterTheSync()
    {
        QVERIFY(_detail);
        const Decimal balance = toDecimal(json::member(_detail->invoice(), "balance"));
        // Stopped before the sheet is opened, so the payment cannot reach the service and has to
        // be queued.
        QCOMPARE(_client.sandbox->stop(), std::optional<int>(0));
        _detail->findChild<QPushButton *>(QStringLiteral("settle"))->click();
        CollectSheet *sheet = waitForShown<CollectSheet>();
        QVERIFY(sheet);
        // The sheet proposes the whole balance; the smaller amount typed next replaces it.
        QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("amount"))->text(), QString::fromStdString(balance.plain()));
        typeIn(sheet, QStringLiteral("amount"), QStringLiteral("10.25"));
        sheet->findChild<QPushButton *>(QStringLiteral("save"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!shownNow<CollectSheet>(), 20000);
        QVERIFY(!_state->sync().online());
        QCOMPARE(_state->sync().pending(), 1);
        // Reloaded without the service: the loader says so, and the payment waits on the device.
        QTRY_COMPARE_WITH_TIMEOUT(_detail->loader()->state(), Loader::State::Failed, 20000);

        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        await(_state->sync().sync());
        QVERIFY(_state->sync().online());
        QVERIFY(_state->sync().failedOps().isEmpty());
        QCOMPARE(_state->sync().pending(), 0);
        // The sync alone does not refresh the open page, whose loader still stands at Failed.
        _reloadDetail();
        // Exact decimal arithmetic: a balance of 100 would leave 89.75, with no binary rounding to
        // disturb the comparison.
        const Decimal left = balance - *Decimal::parse("10.25");
        QCOMPARE(_shown(QStringLiteral("balance")), _money(Json::parse(left.plain())));
        QCOMPARE(toDecimal(json::member(_localRow(), "balance")), left);  // the list's copy too
    }

    void returnAgainstTheInvoice()
    {
        QVERIFY(_detail);
        _detail->findChild<QPushButton *>(QStringLiteral("return"))->click();
        InvoiceEditor *editor = nullptr;
        QTRY_VERIFY((editor = qobject_cast<InvoiceEditor *>(_stack->currentPage())));
        QCOMPARE(editor->draft().kind, QStringLiteral("sales_return"));
        // Give back one unit of the first line only.
        for (int line = int(editor->draft().lines.size()) - 1; line > 0; --line)
            editor->findChild<QAbstractButton *>(QStringLiteral("removeLine.%1").arg(line))->click();
        typeIn(editor, QStringLiteral("qty.0"), QStringLiteral("1"));
        editor->findChild<QPushButton *>(QStringLiteral("saveAndPost"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(_stack->currentPage() == _detail, 20000);
        await(_state->sync().sync());
        QVERIFY2(_state->sync().failedOps().isEmpty(),
                 qPrintable(json::text(json::member(_state->sync().failedOps().value(0), "error"))));
        _reloadDetail();
        const Json &returns = json::member(_detail->invoice(), "returns");
        // Exactly one, which also relies on the chosen invoice having had no return before this
        // test.
        QCOMPARE(returns.size(), std::size_t(1));
        QVERIFY(_detail->findChild<QPushButton *>(u"return." + json::text(json::member(returns[0], "id"))));
    }

    void eInvoiceXmlCarriesTheTotal()
    {
        QVERIFY(_detail);
        QVERIFY(_detail->findChild<QPushButton *>(QStringLiteral("eInvoiceXml")));
        // The answer holds only an address; the XML is fetched from it with browse() rather than
        // through the API client.
        const Json answer = await(_state->api().get(QStringLiteral("invoices/%1/ubl").arg(_serverId())));
        const Page xml = browse(QUrl(json::text(json::member(answer, "url"))));
        QCOMPARE(xml.status, 200);
        QXmlStreamReader reader(xml.body);
        QString total;
        QString root;
        // The first start element gives the namespace of the document. readElementText() moves the
        // reader on to the end of the amount, and the loop continues from there.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && root.isEmpty())
                root = reader.namespaceUri().toString();
            if (reader.isStartElement() && reader.name() == u"TaxInclusiveAmount")
                total = reader.readElementText();
        }
        // atEnd() is also true after a parse error, so this check is what tells a finished
        // document from a broken one.
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QCOMPARE(root, QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"));
        QCOMPARE(*Decimal::parse(total.toStdString()), toDecimal(json::member(_detail->invoice(), "total")));
    }

    void paymentLinkPaysTheRest()
    {
        QVERIFY(_detail);
        const Decimal balance = toDecimal(json::member(_detail->invoice(), "balance"));
        _detail->findChild<QPushButton *>(QStringLiteral("paymentLink"))->click();
        PaymentLinkSheet *sheet = waitForShown<PaymentLinkSheet>();
        QVERIFY(sheet);
        sheet->findChild<QPushButton *>(QStringLiteral("createLink"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->url().isEmpty(), 20000);
        // Copied out before the sheet is dismissed, since the address is needed after it has gone.
        const QUrl link(sheet->url());
        BottomSheet::of(sheet)->dismiss();

        // The customer's browser: the page names the invoice and what is owed.
        const Page page = browse(link);
        QCOMPARE(page.status, 200);
        const QString html = QString::fromUtf8(page.body);
        QVERIFY(html.contains(json::text(json::member(_invoice, "number"))));
        QVERIFY2(html.contains(QString::fromStdString(balance.fixed(2))), qPrintable(html.left(2000)));
        // An altered link is refused and takes nothing.
        QVERIFY(browse(forged(link), "POST").status >= 400);

        // Paying is the page's form posted to its own address; a second post takes nothing more.
        QCOMPARE(browse(link, "POST", "reference=E2E-1").status, 200);
        // The integer division accepts any 2xx status: 200 and 204 both give 2.
        QCOMPARE(browse(link, "POST", "reference=E2E-1").status / 100, 2);
        // The payment was made at the service, behind the client's back, so the device learns of
        // it only through a sync.
        await(_state->sync().sync());
        QCOMPARE(toDecimal(json::member(_localRow(), "balance")), Decimal());
        _reloadDetail();
        QCOMPARE(_shown(QStringLiteral("balance")), _money(Json(0)));
        // With nothing left to pay, the page must no longer offer to collect or to create a link.
        QVERIFY(!_detail->findChild<QPushButton *>(QStringLiteral("settle")));
        QVERIFY(!_detail->findChild<QPushButton *>(QStringLiteral("paymentLink")));
    }

    void cleanupTestCase()
    {
        // Takes the pages off the stack before the service they talk to is stopped.
        _stack->setRoot(new QWidget);
        if (_client.sandbox)
            _client.sandbox->stop();
    }
};

// Creates the QApplication before the test object, which a QWidget member like _window needs. The
// moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestInvoiceDetailE2e)
#include "tst_invoice_detail_e2e.moc"
