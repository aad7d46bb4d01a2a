// The settings page: what each role sees, the synchronisation card with the
// changes the service refused (details, edit and resend, delete, copy for
// support), export, switching company and signing out.

#include "components/bottom_sheet.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "core/local_db.h"
#include "core/sync_engine.h"
#include "resources/session.h"
#include "screens/catalog/form_sheet.h"
#include "screens/invoices/collect_sheet.h"
#include "screens/invoices/invoice_editor.h"
#include "screens/invoices/segmented_choice.h"
#include "screens/security/security_screen.h"
#include "screens/settings/failed_change.h"
#include "screens/settings/failed_change_sheet.h"
#include "screens/settings/settings_screen.h"
#include "screens/settings/sync_card.h"
#include "support/dialogs.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/url_catcher.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// A quiet service whose pull always fails: the engine has never synced, and
// what waits stays waiting. `other` answers everything else.
void neverSynced(Session &session, std::function<ScriptedReply(const RecordedRequest &)> other = {})
{
    // The script takes `companies` and `other` by value because the server keeps calling it after
    // this function has returned. The branches are tried from the top and the first match answers,
    // so `other` is never asked about the paths named here.
    session.server.setScript([companies = session.companies, other](const RecordedRequest &request) {
        const QString path = request.url.path();
        // `companies` is pasted in as JSON text, not as a string value, so it has to be a complete
        // JSON value by itself.
        if (path.endsWith(u"auth/me"))
            return ScriptedReply::json(R"({"user":{"id":1,"name":"Huda","email":"huda@nada.test"},"companies":)"
                                       + companies + "}");
        // The message of this 503 is what the card shows as its last error: cardShowsTheEngine
        // expects "Service unavailable" as the third status line.
        if (path.endsWith(u"sync/pull"))
            return ScriptedReply::json(R"({"message": "Service unavailable"})", 503);
        // The push itself succeeds but reports on no operation, so the engine learns neither
        // success nor refusal and what was queued stays pending. pendingIn depends on this.
        if (path.endsWith(u"sync/push"))
            return ScriptedReply::json(R"({"results": []})");
        if (path.endsWith(u"/credit"))
            return ScriptedReply::json(R"({"limit": null})");
        return other ? other(request) : ScriptedReply::json("{}");
    });
}

// Contact 1 and items 10 and 11 are what the planted changes refer to. Item 99 of the refused
// invoice is left out on purpose: the tests need an item this device cannot name.
void fillReferences(Session &session)
{
    session.putRows(QStringLiteral("contacts"),
                    {parse(R"({"id": 1, "name": {"en": "Nile Traders", "ar": "تجار النيل"}, "is_customer": true})")});
    session.putRows(QStringLiteral("items"),
                    {parse(R"({"id": 10, "name": "Flour", "sale_price": 115})"),
                     parse(R"({"id": 11, "name": "Rice", "sale_price": 40})")});
}

// The first line names item 99, which fillReferences does not store; the second names Rice. The
// amounts fit the total planted with it: 2 × 1.5 + 1 × 40 = 43.00.
const char *const refusedInvoice = R"({"kind": "sales_invoice", "contact_id": 1, "date": "2026-03-02",
    "lines": [{"item_id": 99, "qty": 2, "price": 1.5, "tax_ids": []}, {"item_id": 11, "qty": 1, "price": 40, "tax_ids": []}],
    "post": true})";

// An outbox operation the service refused, with its provisional row when it
// has a table, as a push leaves them.
void plantFailed(Session &session, const QString &uuid, const QString &type, const Json &data, const QString &error,
                 const std::optional<Json> &row = std::nullopt, const QString &table = {})
{
    // The company is read without a check, so the session must already have one chosen.
    const qint64 company = *session.state->companyId();
    // Written straight into the store, past the engine's own queueing, so the operation starts out
    // as refused. Without a table the field is JSON null rather than an empty string.
    session.db->put(LocalDb::outboxStore(company), uuid,
                    Json{{"uuid", uuid},
                         {"type", type},
                         {"data", data},
                         {"table", table.isEmpty() ? Json() : Json(table)},
                         {"status", "failed"},
                         {"created_at", "2026-03-02T09:15:00.000"},
                         {"error", error}});
    // The provisional row is tied to its operation by the key "local:" plus the uuid, which is
    // also written into the row as its id. Callers that pass a row pass its table as well, since
    // the table decides where the row is stored.
    if (row) {
        Json provisional = *row;
        provisional["id"] = QString(QStringLiteral("local:") + uuid).toStdString();
        provisional["_status"] = "failed";
        provisional["_error"] = error;
        session.db->putLocal(company, table, u"local:" + uuid, provisional);
    }
}

// The three refused changes the card tests share: an invoice naming an item
// the service no longer has, an item, and a sale at the counter.
void plantThree(Session &session)
{
    // All three carry the same created_at, so time cannot order them. They are planted in the
    // order of their uuids (a, b, c), and the tests address them as rows 0, 1 and 2 in that order.
    plantFailed(session, QStringLiteral("a-invoice"), QStringLiteral("invoice.create"), parse(refusedInvoice),
                QStringLiteral("lines.0.item_id: the item does not exist."),
                parse(R"({"kind": "sales_invoice", "contact_id": 1, "total": "43.00", "currency": "USD"})"),
                QStringLiteral("invoices"));
    plantFailed(session, QStringLiteral("b-item"), QStringLiteral("item.upsert"),
                parse(R"({"name": {"en": "Sugar"}, "kind": "stock", "sale_price": 3})"),
                QStringLiteral("sku: already taken."), parse(R"({"name": {"en": "Sugar"}})"), QStringLiteral("items"));
    // The sale gets neither a row nor a table. It stands for the change that has no total to show
    // and no editor to open.
    plantFailed(session, QStringLiteral("c-sale"), QStringLiteral("pos.sale"),
                parse(R"({"shift_id": 4, "date": "2026-03-02", "lines": [{"item_id": 10, "qty": 1, "price": 115}]})"),
                QStringLiteral("The shift is closed."));
}

// Gives an empty string while no bar is up, so a QTRY_COMPARE against the expected text simply
// keeps polling until the message appears. The direction marks are stripped so that plain text can
// be compared.
QString messageShown(const QWidget *context)
{
    const MessageBar *bar = MessageBar::current(context);
    return bar ? withoutIsolates(bar->text()) : QString();
}

// Reads the store afresh on each call and returns operations of every status, so its size tells
// whether anything was added or removed since the last look.
QList<Json> outbox(Session &session)
{
    QList<Json> operations;
    for (const auto &[key, value] : session.db->records(LocalDb::outboxStore(*session.state->companyId())))
        operations << value;
    return operations;
}

// The operations waiting to be sent: the service here never takes one, so
// a corrected change stays among them.
QList<Json> pendingIn(Session &session)
{
    // Filters a copy; the store is not touched.
    QList<Json> pending = outbox(session);
    pending.removeIf([](const Json &operation) { return operation["status"] != "pending"; });
    return pending;
}

// Neither the refused operation nor its provisional row is left.
bool refusedGone(Session &session, const QString &uuid, const QString &table)
{
    // Company 1 is fixed here, while plantFailed writes under the session's current company, so
    // this holds for sessions whose company is 1. Both lookups have to come back empty: an
    // operation removed without its row would leave a ghost in the list of invoices or items.
    return !session.db->get(LocalDb::outboxStore(1), uuid)
           && !session.db->get(LocalDb::tableStore(1, table), QStringLiteral("local:") + uuid);
}

// The page as the menu opens it: the root of the content area's page stack.
struct SettingsWindow {
    // Held by value: when the struct goes, the frame's destructor deletes the widgets under it.
    QWidget frame;
    // Adding the stack to the layout makes it a child of the frame, which then owns it; nothing
    // deletes it by hand.
    PageStack *stack = new PageStack;
    // A QPointer turns null when the screen is destroyed, which `shown` checks before it searches.
    QPointer<SettingsScreen> screen;

    explicit SettingsWindow(AppState &state, int width = 1000, int height = 1400)
    {
        auto *column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(stack);
        screen = new SettingsScreen(state);
        stack->setRoot(screen);
        // The frame takes the application's direction explicitly, so a right-to-left language
        // mirrors the page.
        frame.setLayoutDirection(QGuiApplication::layoutDirection());
        frame.resize(width, height);
        frame.show();
        frame.activateWindow();
        // By default a failed QVERIFY records the failure and leaves just the function it stands
        // in, here the constructor. It comes last, so the window is fully built either way.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
    }

    SyncCard *card() const { return screen->syncCard(); }

    // False covers both cases, a widget that was never built and one that is hidden. Visibility is
    // asked relative to the frame, so what counts is the widget and its parents below the frame.
    bool shown(const QString &name) const
    {
        const QWidget *widget = screen ? screen->findChild<QWidget *>(name) : nullptr;
        return widget && widget->isVisibleTo(&frame);
    }

    // A row is found by its number in the object name, for example "failedChange.0". Numbers
    // follow the current list, so after a deletion the same number can mean another change. Null
    // means that the row or the button is missing.
    QAbstractButton *rowButton(int row, const QString &button) const
    {
        const QWidget *line = card()->findChild<QWidget *>(QStringLiteral("failedChange.%1").arg(row));
        return line ? line->findChild<QAbstractButton *>(button) : nullptr;
    }

    // A missing row or label yields the visible text "<missing>", so a comparison fails with a
    // readable message instead of reading through a null pointer.
    QString rowText(int row, const QString &label) const
    {
        const QWidget *line = card()->findChild<QWidget *>(QStringLiteral("failedChange.%1").arg(row));
        const QLabel *text = line ? line->findChild<QLabel *>(label) : nullptr;
        return text ? withoutIsolates(text->text()) : QStringLiteral("<missing>");
    }

    // The pattern is anchored at both ends, so "failedChange.2" counts as a row while a name with
    // anything after the number does not.
    int rows() const { return int(card()->findChildren<QWidget *>(QRegularExpression(u"^failedChange\\.\\d+$"_qs)).size()); }
};

// Waits up to ten seconds for the engine to finish its pass. The tests call it after planting
// changes, so that the window is built on a state that no longer moves.
void settle(Session &session)
{
    QTRY_VERIFY_WITH_TIMEOUT(!session.state->sync().running(), 10000);
}

} // namespace

// Tests that open a window declare the Session first. Locals are destroyed in reverse order, so
// the window goes before the state it was built on. Functions ending in _data feed the test of the
// same name, which runs once per row.
class TestSettingsScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void companyPartsFollowTheRole_data();
    void companyPartsFollowTheRole();
    void statusLines_data();
    void statusLines();
    void cardShowsTheEngine();
    void failedChangesListed();
    void detailsTellWhatItWas();
    void editAndResendAnInvoice();
    void editAndResendAnItem();
    void editAndResendAPayment();
    void copyDetailsForSupport();
    void exportOpensTheLink();
    void exportFailureIsShown();
    void themeSecurityAndSwitchCompany();
    void screenshots();
};

void TestSettingsScreen::init()
{
    // Runs before each test and each data row. A minute is far longer than any wait here, so a
    // message cannot vanish before it is read, and sheets without a slide time need no waiting for
    // an animation.
    MessageBar::setDisplayTime(std::chrono::milliseconds(60'000));
    BottomSheet::setSlideTime(std::chrono::milliseconds(0));
}

void TestSettingsScreen::companyPartsFollowTheRole_data()
{
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<bool>("companyParts");
    QTest::newRow("owner") << QByteArray("owner") << true;
    QTest::newRow("admin") << QByteArray("admin") << true;
    QTest::newRow("accountant") << QByteArray("accountant") << false;
    QTest::newRow("cashier") << QByteArray("cashier") << false;
    // The id form of a role, "role:7", must not be taken for owner or admin, so it sees what a
    // cashier sees.
    QTest::newRow("custom role") << QByteArray("role:7") << false;
}

void TestSettingsScreen::companyPartsFollowTheRole()
{
    QFETCH(QByteArray, role);
    QFETCH(bool, companyParts);
    Session session(role);
    neverSynced(session);
    SettingsWindow window(*session.state);
    // Compared with the expected flag rather than just verified, so the same two lines prove
    // presence for owner and admin and absence for the others.
    QCOMPARE(window.shown(QStringLiteral("companySettings")), companyParts);
    QCOMPARE(window.shown(QStringLiteral("exportData")), companyParts);
    // What every member has.
    for (const char *name : {"languagePicker", "appearance", "syncCard", "security", "switchCompany", "signOut", "footer"})
        QVERIFY2(window.shown(QString::fromLatin1(name)), name);
    QCOMPARE(withoutIsolates(window.screen->findChild<QLabel *>(QStringLiteral("footer"))->text()),
             QStringLiteral("Quibel · huda@nada.test"));
}

void TestSettingsScreen::statusLines_data()
{
    QTest::addColumn<QDateTime>("lastSync");  // invalid: never synced
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("lastError");
    QTest::addColumn<QStringList>("lines");
    // A default QDateTime is invalid, which statusLines turns into an empty optional.
    const QDateTime never;
    // The 41 seconds tell cutting from rounding: rounding would give 09:06, while the rows expect
    // 09:05.
    const QDateTime march(QDate(2026, 3, 14), QTime(9, 5, 41));
    QTest::newRow("never synced, nothing waiting") << never << 0 << false << QString() << QStringList{"Last sync: never"};
    QTest::newRow("three waiting") << never << 3 << false << QString()
                                   << QStringList{"Last sync: never", "3 changes waiting to be sent"};
    QTest::newRow("time to the minute") << march << 0 << false << QString() << QStringList{"Last sync: 2026-03-14 09:05"};
    QTest::newRow("the last error last") << march << 2 << true << QStringLiteral("No connection")
                                         << QStringList{"Last sync: 2026-03-14 09:05", "2 changes waiting to be sent",
                                                        "No connection"};
    // A failure with an empty text differs from no failure at all: the function gets an optional
    // that holds an empty string, and must still add no blank line.
    QTest::newRow("an empty error adds nothing") << march << 0 << true << QString()
                                                 << QStringList{"Last sync: 2026-03-14 09:05"};
}

void TestSettingsScreen::statusLines()
{
    QFETCH(QDateTime, lastSync);
    QFETCH(int, pending);
    QFETCH(bool, failed);
    QFETCH(QString, lastError);
    QFETCH(QStringList, lines);
    QStringList shown;
    // The columns hold plain values, since an optional would need registering as a test data type.
    // They become optionals here: an invalid date means never synced, and `failed` decides whether
    // the error text is passed at all.
    for (const QString &line : syncStatusLines(lastSync.isValid() ? std::optional(lastSync) : std::nullopt, pending,
                                               failed ? std::optional(lastError) : std::nullopt))
        shown << withoutIsolates(line);
    QCOMPARE(shown, lines);
}

void TestSettingsScreen::cardShowsTheEngine()
{
    Session session;
    neverSynced(session);
    // Lets any pass that is already running end first, so the three changes are queued on an idle
    // engine.
    settle(session);
    // What the changes contain does not matter. The scripted push reports no results, so all three
    // stay waiting and the count reads 3.
    for (int n = 0; n < 3; ++n)
        session.state->sync().enqueue(QStringLiteral("contact.upsert"), Json{{"name", n}});
    settle(session);
    SettingsWindow window(*session.state);
    QCOMPARE(withoutIsolates(window.card()->statusText()),
             QStringLiteral("Last sync: never\n3 changes waiting to be sent\nService unavailable"));
    auto *syncNow = window.card()->findChild<QPushButton *>(QStringLiteral("syncNow"));
    QVERIFY(syncNow && syncNow->isVisibleTo(&window.frame));

    // Earlier passes have already pulled an unknown number of times, so the count is taken first
    // and the click must add exactly one.
    const int pulls = int(std::count_if(session.server.requests.begin(), session.server.requests.end(),
                                        [](const RecordedRequest &r) { return r.url.path().endsWith(u"sync/pull"); }));
    syncNow->click();
    // While the pass runs, a busy sign stands in for the button.
    QVERIFY(session.state->sync().busy());
    QVERIFY(!syncNow->isVisibleTo(&window.frame));
    settle(session);
    QVERIFY(syncNow->isVisibleTo(&window.frame));
    QCOMPARE(int(std::count_if(session.server.requests.begin(), session.server.requests.end(),
                               [](const RecordedRequest &r) { return r.url.path().endsWith(u"sync/pull"); })),
             pulls + 1);
}

void TestSettingsScreen::failedChangesListed()
{
    Session session;
    neverSynced(session);
    fillReferences(session);
    plantThree(session);
    // The changes are planted in the database before the window exists, so the list is right from
    // its first showing and not just after an update.
    settle(session);
    SettingsWindow window(*session.state);
    QCOMPARE(window.rows(), 3);
    QCOMPARE(window.rowText(0, QStringLiteral("type")), QStringLiteral("invoice.create"));
    QCOMPARE(window.rowText(0, QStringLiteral("error")), QStringLiteral("lines.0.item_id: the item does not exist."));
    QCOMPARE(window.rowText(2, QStringLiteral("type")), QStringLiteral("pos.sale"));
    // Only kinds this client has an editor for offer "Edit and resend".
    QVERIFY(window.rowButton(0, QStringLiteral("resend")));
    QVERIFY(window.rowButton(1, QStringLiteral("resend")));
    QVERIFY(!window.rowButton(2, QStringLiteral("resend")));
    QVERIFY(window.rowButton(2, QStringLiteral("details")));

    // Deleting the invoice takes its provisional row with it; the list follows.
    window.rowButton(0, QStringLiteral("discard"))->click();
    // The list is polled because it follows the database on its own time. Once the invoice is gone
    // the item moves up to row 0, which is why the later deletions press row 0 again.
    QTRY_COMPARE(window.rows(), 2);
    QCOMPARE(window.rowText(0, QStringLiteral("type")), QStringLiteral("item.upsert"));
    QVERIFY(!session.db->get(LocalDb::tableStore(1, QStringLiteral("invoices")), QStringLiteral("local:a-invoice")));
    QCOMPARE(outbox(session).size(), 2);
    window.rowButton(0, QStringLiteral("discard"))->click();
    QTRY_COMPARE(window.rows(), 1);
    window.rowButton(0, QStringLiteral("discard"))->click();
    QTRY_COMPARE(window.rows(), 0);
    // With nothing refused left there is nothing to copy, so the support button goes as well.
    QVERIFY(!window.shown(QStringLiteral("copyDetails")));
    QVERIFY(outbox(session).isEmpty());
}

void TestSettingsScreen::detailsTellWhatItWas()
{
    Session session;
    neverSynced(session);
    fillReferences(session);
    plantThree(session);
    settle(session);

    // The first half works on the engine's list and describeFailedChange alone, without a window,
    // so a wrong fact shows up apart from any fault in the layout.
    const QList<Json> failed = session.state->sync().failedOps();
    QCOMPARE(failed.size(), 3);
    QStringList facts;
    for (const auto &[label, value] : describeFailedChange(*session.state, failed[0]).facts())
        facts << label + u": " + withoutIsolates(value);
    // Item 99 is not on the device and falls back to its number, while item 11 is told by its
    // name. The price 1.5 is written as 1.50, the time of creation is cut to the minute, and the
    // total and its currency come from the provisional row, as the sent data holds neither.
    QCOMPARE(facts, (QStringList{"Kind: Sales invoice", "Made on this device: 2026-03-02 09:15", "Date: 2026-03-02",
                                 "Contact: Nile Traders", "Lines: #99 × 2 @ 1.50\nRice × 1 @ 40.00", "Total: 43.00 USD",
                                 "Message from the service: lines.0.item_id: the item does not exist."}));
    // A record is told by its own name; a sale without a provisional row has no total.
    const FailedChange item = describeFailedChange(*session.state, failed[1]);
    QCOMPARE(item.kind, QStringLiteral("Item"));
    QCOMPARE(item.party, QStringLiteral("Sugar"));
    // Position 2 follows the kind and the time of creation. An invoice would have its date there,
    // but an item has none, so its name moves up, under the label "Name" instead of "Contact".
    QCOMPARE(item.facts().at(2).first, QStringLiteral("Name"));
    const FailedChange sale = describeFailedChange(*session.state, failed[2]);
    QCOMPARE(sale.kind, QStringLiteral("Counter sale"));
    QVERIFY(sale.total.isEmpty());
    QCOMPARE(withoutIsolates(sale.lines.join(u'|')), QStringLiteral("Flour × 1 @ 115.00"));

    // On screen: the sheet shows every fact and the message in full, and
    // offers "Edit and resend" only where there is an editor.
    SettingsWindow window(*session.state);
    // Row 2 is the counter sale, the one change without an editor, so this sheet must lack the
    // resend button.
    window.rowButton(2, QStringLiteral("details"))->click();
    auto *sheet = waitForShown<FailedChangeSheet>();
    QVERIFY(sheet);
    // All labels are gathered and searched, so the check does not depend on where in the sheet a
    // fact is placed.
    QStringList texts;
    for (const QLabel *label : sheet->findChildren<QLabel *>())
        texts << withoutIsolates(label->text());
    QVERIFY(texts.contains(QStringLiteral("The shift is closed.")));
    QVERIFY(texts.contains(QStringLiteral("Counter sale")));
    QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("resend")));
    sheet->findChild<QPushButton *>(QStringLiteral("close"))->click();
    QTRY_VERIFY(!shownNow<FailedChangeSheet>());
    QCOMPARE(outbox(session).size(), 3);  // looking changes nothing
}

void TestSettingsScreen::editAndResendAnInvoice()
{
    Session session;
    neverSynced(session);
    fillReferences(session);
    plantThree(session);
    settle(session);
    SettingsWindow window(*session.state, 1200);

    // From the details sheet, as from the row's own button.
    window.rowButton(0, QStringLiteral("details"))->click();
    auto *sheet = waitForShown<FailedChangeSheet>();
    QVERIFY(sheet);
    sheet->findChild<QPushButton *>(QStringLiteral("resend"))->click();
    // The editor arrives as a page on the stack, not as a sheet, so the test waits for the current
    // page to become one before it casts.
    QTRY_VERIFY(qobject_cast<InvoiceEditor *>(window.stack->currentPage()));
    auto *editor = qobject_cast<InvoiceEditor *>(window.stack->currentPage());
    // Filled with what was sent: the customer, the date, both lines; the
    // missing item is left for the person to choose again.
    QCOMPARE(json::text(json::member(*editor->draft().contact, "id")), QStringLiteral("1"));
    QCOMPARE(editor->draft().date, QStringLiteral("2026-03-02"));
    QCOMPARE(editor->draft().lines.size(), 2);
    // The line itself survives without its item: quantity 2 is still there, so the person has just
    // the item to choose.
    QVERIFY(!editor->draft().lines[0].item);
    QCOMPARE(editor->draft().lines[0].qty, QStringLiteral("2"));
    QCOMPARE(json::text(json::member(*editor->draft().lines[1].item, "id")), QStringLiteral("11"));

    // Entry 1 of the list is Flour, id 10, which the saved line is checked for below.
    chooseIn(editor, QStringLiteral("item.0"), 1);  // Flour
    editor->findChild<QPushButton *>(QStringLiteral("saveAndPost"))->click();
    // Saving returns to the settings page by itself; the refused change is replaced by then.
    QTRY_VERIFY(window.stack->currentPage() == window.screen);

    // Still three: the refused invoice was taken out and the corrected one put in, 3 − 1 + 1. The
    // size alone would also fit a save that did nothing, so the next lines look at which
    // operations they are.
    QCOMPARE(outbox(session).size(), 3);
    QVERIFY(refusedGone(session, QStringLiteral("a-invoice"), QStringLiteral("invoices")));
    const QList<Json> pending = pendingIn(session);
    QCOMPARE(pending.size(), 1);
    QVERIFY(pending[0]["type"] == "invoice.create");
    const Json &data = pending[0]["data"];
    QCOMPARE_JSON(data["lines"][0]["item_id"], 10);
    QCOMPARE_JSON(data["lines"][0]["qty"], 2);
    QCOMPARE_JSON(data["lines"][1]["item_id"], 11);
    QCOMPARE_JSON(data["date"], "2026-03-02");
    QCOMPARE_JSON(data["contact_id"], 1);
    // The corrected invoice is a new operation with its own uuid, and its provisional row is
    // stored under that uuid, not under "a-invoice".
    QVERIFY(session.db->get(LocalDb::tableStore(1, QStringLiteral("invoices")), u"local:" + json::text(pending[0]["uuid"])));
    QTRY_COMPARE(window.rows(), 2);
    QCOMPARE(window.rowText(0, QStringLiteral("type")), QStringLiteral("item.upsert"));
}

void TestSettingsScreen::editAndResendAnItem()
{
    Session session;
    neverSynced(session);
    // The reference rows are left out here on purpose: the items table then holds just the
    // provisional Sugar, which makes the row count at the end exact.
    plantThree(session);
    settle(session);
    SettingsWindow window(*session.state);
    window.rowButton(1, QStringLiteral("resend"))->click();
    FormSheet *sheet = waitForShown<FormSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("name"))->text(), QStringLiteral("Sugar"));
    // The price is filled in as it was sent, "3", not formatted as 3.00.
    QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("salePrice"))->text(), QStringLiteral("3"));

    // Leaving the form keeps the refused change as it was.
    sheet->findChild<QLineEdit *>(QStringLiteral("name"))->setFocus();
    // Escape closes the form without saving. All three operations must still be there, so opening
    // a change for editing may not remove it; that is left to a successful save.
    QTest::keyClick(sheet->findChild<QLineEdit *>(QStringLiteral("name")), Qt::Key_Escape);
    QTRY_VERIFY(!shownNow<FormSheet>());
    QCOMPARE(outbox(session).size(), 3);

    window.rowButton(1, QStringLiteral("resend"))->click();
    // The first sheet has closed, so the pointer is fetched again; the old one must not be used
    // past this point.
    sheet = waitForShown<FormSheet>();
    QVERIFY(sheet);
    typeIn(sheet, QStringLiteral("sku"), QStringLiteral("SUG-2"));
    sheet->findChild<QPushButton *>(QStringLiteral("save"))->click();
    QTRY_VERIFY(!shownNow<FormSheet>());
    QVERIFY(refusedGone(session, QStringLiteral("b-item"), QStringLiteral("items")));
    const QList<Json> items = pendingIn(session);
    QCOMPARE(items.size(), 1);
    QVERIFY(items[0]["type"] == "item.upsert");
    QCOMPARE_JSON(items[0]["data"]["sku"], "SUG-2");
    QCOMPARE_JSON(items[0]["data"]["name"], parse(R"({"en": "Sugar"})"));
    QVERIFY(!items[0]["data"].contains("id"));  // still a new item
    // The old provisional row went and the new one came, 1 − 1 + 1 = 1. Two rows would mean that
    // the refused one was left behind.
    QCOMPARE(session.db->rows(1, QStringLiteral("items")).size(), 1);  // its provisional row
    QTRY_COMPARE(window.rows(), 2);
}

void TestSettingsScreen::editAndResendAPayment()
{
    Session session;
    neverSynced(session);
    fillReferences(session);
    session.putRows(QStringLiteral("cash_boxes"), {parse(R"({"id": 2, "name": "Bank", "currency": "USD"})"),
                                                   parse(R"({"id": 3, "name": "Till", "currency": "USD"})")});
    // The invoice has 30.00 left to pay, so the planted payment of 50 is 20 too much, which is
    // what the refusal says.
    session.putRows(QStringLiteral("invoices"),
                    {parse(R"({"id": 7, "kind": "sales_invoice", "number": "INV-7", "contact_id": 1, "currency": "USD",
                               "total": "80.00", "balance": "30.00"})")});
    // %1 takes the invoice number: 7 is on the device, 99 is not. The rest of the two payments is
    // the same, so the invoice alone decides whether the sheet can open.
    const char *const payment = R"({"kind": "receipt", "contact_id": 1, "cash_box_id": 3, "date": "2026-03-02",
        "amount": 50, "allocations": [{"invoice_id": %1, "amount": 50}]})";
    // The bytes behind constData() live until the end of the whole statement, long enough for
    // parse to read them. Keeping the pointer in a variable would leave it dangling.
    plantFailed(session, QStringLiteral("a-payment"), QStringLiteral("payment.create"),
                parse(QString::fromLatin1(payment).arg(7).toUtf8().constData()),
                QStringLiteral("The amount is more than the balance (30.00)."),
                parse(R"({"contact_id": 1, "amount": "50", "currency": "USD", "date": "2026-03-02"})"), QStringLiteral("payments"));
    // Without a provisional row, so the payments table starts with the one row of "a-payment".
    plantFailed(session, QStringLiteral("b-payment"), QStringLiteral("payment.create"),
                parse(QString::fromLatin1(payment).arg(99).toUtf8().constData()), QStringLiteral("Refused."));
    settle(session);
    SettingsWindow window(*session.state);

    // A payment against an invoice this device does not hold cannot be put
    // back in its sheet; nothing changes.
    window.rowButton(1, QStringLiteral("resend"))->click();
    QTRY_COMPARE(messageShown(&window.frame), QStringLiteral("The invoice this payment settles is not on this device."));
    QVERIFY(!shownNow<CollectSheet>());
    QCOMPARE(outbox(session).size(), 2);

    // The sheet opens on the refused payment's box and amount; the amount is
    // corrected to the balance and sent in its place, on its own date.
    window.rowButton(0, QStringLiteral("resend"))->click();
    auto *sheet = waitForShown<CollectSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->findChild<QComboBox *>(QStringLiteral("cashBox"))->currentText(), QStringLiteral("Till (USD)"));
    QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("amount"))->text(), QStringLiteral("50"));
    // The typed text has to replace the 50 rather than join it, as the data sent below carries
    // exactly 30.
    typeIn(sheet, QStringLiteral("amount"), QStringLiteral("30"));
    sheet->findChild<QPushButton *>(QStringLiteral("save"))->click();
    QTRY_VERIFY(!shownNow<CollectSheet>());
    QVERIFY(refusedGone(session, QStringLiteral("a-payment"), QStringLiteral("payments")));
    const QList<Json> pending = pendingIn(session);
    QCOMPARE(pending.size(), 1);
    // The whole object is compared, so nothing may be added or lost. The allocation follows the
    // corrected amount from 50 to 30, and the date stays that of the refused payment, not today's.
    QCOMPARE_JSON(pending[0]["data"], parse(R"({"kind": "receipt", "contact_id": 1, "cash_box_id": 3,
        "date": "2026-03-02", "amount": 30, "allocations": [{"invoice_id": 7, "amount": 30}]})"));
    // The refused payment's row was replaced by that of the corrected one; "b-payment" never had a
    // row. What remains listed is "b-payment" alone.
    QCOMPARE(session.db->rows(1, QStringLiteral("payments")).size(), 1);
    QTRY_COMPARE(window.rows(), 1);
}

void TestSettingsScreen::copyDetailsForSupport()
{
    Session session;
    neverSynced(session);
    fillReferences(session);
    plantThree(session);
    settle(session);
    SettingsWindow window(*session.state);
    // The clipboard is shared and outlives a test, so it is emptied first; text left from before
    // could otherwise pass for the copy.
    QGuiApplication::clipboard()->clear();
    auto *copy = window.card()->findChild<QPushButton *>(QStringLiteral("copyDetails"));
    QVERIFY(copy && copy->isVisibleTo(&window.frame));
    copy->click();
    const QString text = QGuiApplication::clipboard()->text();
    // Each change opens with its type and uuid, followed by its facts one to a line.
    QVERIFY(text.startsWith(u"invoice.create a-invoice\nKind: Sales invoice\n"));
    // A fact of several lines is indented by four spaces from its second line on, so "Rice" cannot
    // be read as a new fact. The list is decoded as UTF-8 because of the × sign.
    for (const char *part : {"Contact: Nile Traders", "Lines: #99 × 2 @ 1.50\n    Rice × 1 @ 40.00", "item.upsert b-item",
                             "Message from the service: sku: already taken.", "pos.sale c-sale",
                             "Message from the service: The shift is closed."})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    // These are the marks that open and close a left-to-right isolate. The text is checked as
    // copied, without withoutIsolates, which would hide them.
    QVERIFY(!text.contains(QChar(0x2066)) && !text.contains(QChar(0x2069)));  // no invisible marks for support
    QCOMPARE(messageShown(&window.frame), QStringLiteral("Copied"));
}

void TestSettingsScreen::exportOpensTheLink()
{
    Session session;
    neverSynced(session, [](const RecordedRequest &request) {
        if (request.url.path().endsWith(u"company/export-link"))
            return ScriptedReply::json(R"({"url": "https://files.example.test/export/abc.zip?sig=1"})");
        return ScriptedReply::json("{}");
    });
    // Stands in for the browser, so the link is recorded and no real one opens.
    UrlCatcher browser;
    SettingsWindow window(*session.state);
    window.screen->findChild<Tappable *>(QStringLiteral("exportData"))->click();
    QTRY_COMPARE(browser.opened.size(), 1);
    QCOMPARE(browser.opened[0], QUrl(QStringLiteral("https://files.example.test/export/abc.zip?sig=1")));
    // Exactly one writing request may reach the service: making the link is a POST, and one press
    // must not ask twice.
    const QList<RecordedRequest> sent = writes(session.server);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].method, QByteArray("POST"));
}

void TestSettingsScreen::exportFailureIsShown()
{
    Session session;
    neverSynced(session, [](const RecordedRequest &request) {
        if (request.url.path().endsWith(u"company/export-link"))
            return ScriptedReply::json(R"({"message": "Exports are limited to one per hour."})", 429);
        return ScriptedReply::json("{}");
    });
    UrlCatcher browser;
    SettingsWindow window(*session.state);
    window.screen->findChild<Tappable *>(QStringLiteral("exportData"))->click();
    // The service's own words are shown rather than a general text. No address came with the
    // reply, so no browser may open.
    QTRY_COMPARE(messageShown(&window.frame), QStringLiteral("Exports are limited to one per hour."));
    QVERIFY(browser.opened.isEmpty());
    QVERIFY(window.screen->findChild<Tappable *>(QStringLiteral("exportData"))->isEnabled());  // may be tried again
}

void TestSettingsScreen::themeSecurityAndSwitchCompany()
{
    Session session;
    neverSynced(session);
    SettingsWindow window(*session.state);
    auto *appearance = window.screen->findChild<SegmentedChoice *>(QStringLiteral("appearance"));
    QCOMPARE(appearance->current(), QStringLiteral("system"));
    appearance->button(QStringLiteral("dark"))->click();
    QCOMPARE(session.state->themeMode(), QStringLiteral("dark"));
    // The theme is tested both ways: the press above changes the state, and here a change made in
    // the state must move the control.
    session.state->setTheme(QStringLiteral("light"));
    QCOMPARE(appearance->current(), QStringLiteral("light"));

    window.screen->findChild<Tappable *>(QStringLiteral("security"))->click();
    QTRY_VERIFY(qobject_cast<SecurityScreen *>(window.stack->currentPage()));
    window.stack->goBack();
    QTRY_VERIFY(window.stack->currentPage() == window.screen);

    window.screen->findChild<Tappable *>(QStringLiteral("switchCompany"))->click();
    // Switching drops the chosen company at once but keeps the person signed in, so a company can
    // be chosen again without a new sign-in.
    QVERIFY(!session.state->companyId());
    QVERIFY(session.state->signedIn());
}

void TestSettingsScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        // The two roles cover both forms of the page, with the company parts and without.
        for (const char *role : {"owner", "cashier"}) {
            Session session(QByteArray(role), lang);
            neverSynced(session);
            fillReferences(session);
            plantThree(session);
            settle(session);
            SettingsWindow window(*session.state, 1000, 1500);
            saveScreenshot(window.frame, u"settings-" + QString::fromLatin1(role) + u'-' + lang + u'-' + theme);
            // The sheet is taken once per look, for the owner. The name is wrapped in a QByteArray
            // so that the text is compared and not the address of the literal.
            if (QByteArray(role) == "owner") {
                window.rowButton(0, QStringLiteral("details"))->click();
                QVERIFY(waitForShown<FailedChangeSheet>());
                // Gives the sheet a moment to be laid out and painted before the picture is taken.
                QTest::qWait(50);
                saveScreenshot(window.frame, u"settings-failed-details-" + lang + u'-' + theme);
            }
        }
    });
}

// The test class has Q_OBJECT and is defined in a .cpp file, so its moc output must be included
// after it, on the next line.
QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
