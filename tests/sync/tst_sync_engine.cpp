/*
 * Runs a real SyncEngine on a temporary store against a local HTTP server, then checks three
 * things: what was sent, what the store holds and what state the engine reports. Tests of sending
 * usually attach at an address that refuses connections, so that changes pile up in the outbox,
 * then switch to the service's address and await one sync. Tests of pulling queue reply pages
 * first and attach online, which starts a pass by itself. Background passes need the event loop,
 * so a test has to settle or await before it looks at results.
 */
#include "core/api.h"
#include "core/local_db.h"
#include "core/sync_engine.h"
#include "fake_sync_service.h"
#include "support/await.h"
#include "support/json_compare.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

// Store names and meta keys carry this number: the literal keys "pull:c7" and "ids:c7" in the
// tests have to change with it.
constexpr qint64 company = 7;

// Members are built in this order and destroyed in reverse. The engine goes first because it
// refers to the store and the api, and the store goes before its folder is deleted.
struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    FakeSyncService service;
    Api api;
    SyncEngine engine{*db, api};

    Fixture()
    {
        api.setBaseUrl(service.baseUrl());
        // Shorter than the five seconds settle() waits, so a request that gets no reply can fail
        // and end the loop before that wait gives up.
        api.setTimeout(2s);
    }

    // Waits for the loop that attach or enqueue started in the background.
    void settle()
    {
        // A loop that has already ended will not emit loopEnded again, so waiting without this
        // check would fail after five seconds.
        if (engine.running()) {
            QSignalSpy ended(&engine, &SyncEngine::loopEnded);
            QVERIFY(ended.wait(5000));
        }
    }

    // Leaves the engine attached, idle and offline: the first pass has failed against a refused
    // connection before the test queues anything.
    void attachOffline()
    {
        api.setBaseUrl(closedAddress());
        engine.attach(company);
        settle();
    }

    // Changes just the address. The tests then start the pass themselves with sync(), so they know
    // what was queued before it ran.
    void goOnline() { api.setBaseUrl(service.baseUrl()); }

    // Looks up by the bare uuid, without the "local:" prefix; empty once the operation has been
    // applied or discarded.
    std::optional<Json> operation(const QString &uuid) const { return db->get(LocalDb::outboxStore(company), uuid); }
    // The key is the temporary id for a provisional row, such as "local:" and a uuid, and the
    // server id written as text, such as "3", for a pulled row.
    std::optional<Json> row(const QString &table, const QString &key) const
    {
        return db->get(LocalDb::tableStore(company, table), key);
    }
};

// Drops the six characters of "local:", so "local:ab12" gives "ab12". The outbox, the pushed
// operations and the id map use this bare form.
QString uuidOf(const QString &temporaryId)
{
    return temporaryId.mid(6);
}

// Keeps the order of the batch, so comparing two of these lists checks the sending order as well
// as the contents.
QStringList uuidsOf(const Json &batch)
{
    QStringList uuids;
    for (const Json &operation : batch)
        uuids << json::text(operation["uuid"]);
    return uuids;
}

} // namespace

// The tests share no state: each builds its own store and engine on the stack, so they can run in
// any order or alone.
class TestSyncEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offlineContactThenInvoice();
    void refusedContactFailsItsInvoice();
    void temporaryIdsResolveAtAnyDepth();
    void batchesOfAHundredInCreationOrder();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row added here.
    void pullCursor_data();
    void pullCursor();
    void pullBoundedPerPass_data();
    void pullBoundedPerPass();
    void pullStoresRowsAndSendsCursor();
    void unreadablePullKeepsTheCursor_data();
    void unreadablePullKeepsTheCursor();
    void unreadablePageKeepsEarlierPages();
    void unsafePulledTablesAndRowsAreSkipped();
    void passKeepsItsCompanyAcrossASwitch();
    void idMapFollowsTheOutbox();
    void idTakenBeforeItsPushStillResolves();
    void callsDuringAPassMergeIntoOneMore();
    void detachDuringAPassFinishesForTheOldCompany();
    void omittedOperationsWaitForTheNextPass();
    void droppedPushIsRetriedWithTheSameUuids();
    void serverErrorMidPushKeepsAppliedResults();
    void offlineKeepsEverythingPending();
    void discardAndFailedOps();
    void correctedOperationReplacesTheRefusedOne();
    void attachRemembersDeviceAndLastSync();
    void enqueueWithoutCompanyIsRefused();
};

// The invoice refers to a contact that has no server id yet, so the two cannot share a batch. The
// contact has to be pushed first and its new id put into the invoice before that goes out.
void TestSyncEngine::offlineContactThenInvoice()
{
    Fixture f;
    f.attachOffline();
    QCOMPARE(f.engine.online(), false);

    const QString contactId = f.engine.enqueue(QStringLiteral("contact.upsert"), Json{{"name", "Salma"}},
                                               Json{{"name", "Salma"}}, QStringLiteral("contacts"));
    const QString invoiceId = f.engine.enqueue(QStringLiteral("invoice.create"),
                                               Json{{"contact_id", contactId.toStdString()}, {"total", 50}},
                                               Json{{"kind", "sales_invoice"}}, QStringLiteral("invoices"));
    f.settle();
    QCOMPARE(f.engine.pending(), 2);
    // The provisional row lets the contact be shown before it is sent. Its id is the temporary
    // one, and client_uuid ties it to the operation in the outbox.
    const std::optional<Json> provisional = f.row(QStringLiteral("contacts"), contactId);
    QVERIFY(provisional);
    QCOMPARE(json::text((*provisional)["id"]), contactId);
    QCOMPARE(json::text((*provisional)["client_uuid"]), uuidOf(contactId));
    QCOMPARE_JSON((*provisional)["_status"], "pending");
    QCOMPARE_JSON((*provisional)["_local"], true);

    f.goOnline();
    await(f.engine.sync());

    QCOMPARE(f.service.pushedBatches.size(), std::size_t(2));
    QCOMPARE(uuidsOf(f.service.pushedBatches[0]), QStringList{uuidOf(contactId)});
    QCOMPARE(uuidsOf(f.service.pushedBatches[1]), QStringList{uuidOf(invoiceId)});
    // The invoice went out with the server's id for the contact.
    QCOMPARE_JSON(f.service.pushedBatches[1][0]["data"]["contact_id"], 100);
    // Applied operations take their provisional rows with them. The default pull page is empty, so
    // no server rows appear in their place here.
    QVERIFY(!f.row(QStringLiteral("contacts"), contactId));
    QVERIFY(!f.row(QStringLiteral("invoices"), invoiceId));
    QVERIFY(!f.operation(uuidOf(contactId)));
    QCOMPARE(f.engine.pending(), 0);
    QCOMPARE(f.engine.online(), true);
    QCOMPARE(f.engine.lastError(), std::nullopt);
    // The fake service numbers results from 100 in the order pushed: the contact got 100 and the
    // invoice 101. The map outlives the operations so that later references can still be resolved.
    const Json ids = f.db->getMeta(QStringLiteral("ids:c7"));
    QCOMPARE_JSON(ids[uuidOf(contactId).toStdString()], 100);
    QCOMPARE_JSON(ids[uuidOf(invoiceId).toStdString()], 101);
}

// A refusal spreads to what depends on it. The contact is refused by the service, and the invoice
// that names its temporary id then fails locally, without being sent.
void TestSyncEngine::refusedContactFailsItsInvoice()
{
    Fixture f;
    f.attachOffline();
    f.service.pushResult = [](const Json &operation) {
        return Json{{"uuid", operation["uuid"]}, {"status", "error"}, {"message", "The phone is invalid."}};
    };
    const QString contactId = f.engine.enqueue(QStringLiteral("contact.upsert"), Json{{"phone", "x"}},
                                               Json{{"name", "Omar"}}, QStringLiteral("contacts"));
    const QString invoiceId = f.engine.enqueue(QStringLiteral("invoice.create"),
                                               Json{{"contact_id", contactId.toStdString()}},
                                               Json{{"kind", "sales_invoice"}}, QStringLiteral("invoices"));
    f.settle();
    // Kept for the comparison after the sync: the contact's row gains a failed status and a
    // message, while the invoice's row has to stay exactly as it was.
    const Json invoiceRowBefore = *f.row(QStringLiteral("invoices"), invoiceId);

    f.goOnline();
    await(f.engine.sync());

    // The single batch held the contact; the invoice had no id to go out with.
    QCOMPARE(f.service.pushedBatches.size(), std::size_t(1));
    const Json contactOp = *f.operation(uuidOf(contactId));
    QCOMPARE_JSON(contactOp["status"], "failed");
    QCOMPARE_JSON(contactOp["error"], "The phone is invalid.");
    const Json contactRow = *f.row(QStringLiteral("contacts"), contactId);
    QCOMPARE_JSON(contactRow["_status"], "failed");
    QCOMPARE_JSON(contactRow["_error"], "The phone is invalid.");
    QCOMPARE_JSON(contactRow["_local"], true);

    const Json invoiceOp = *f.operation(uuidOf(invoiceId));
    QCOMPARE_JSON(invoiceOp["status"], "failed");
    // This word is set by the engine and not by the service, which tells a failed reference from a
    // refusal that came with a message.
    QCOMPARE_JSON(invoiceOp["error"], "dependency");
    QCOMPARE(json::encode(*f.row(QStringLiteral("invoices"), invoiceId)), json::encode(invoiceRowBefore));
    // Failed operations stay in the outbox but no longer count as pending; failedOps() lists them.
    QCOMPARE(f.engine.pending(), 0);
    QCOMPARE(f.engine.failedOps().size(), 2);
}

void TestSyncEngine::temporaryIdsResolveAtAnyDepth()
{
    Fixture f;
    f.attachOffline();
    const QString item = f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"name", "Pen"}});
    const QString contact = f.engine.enqueue(QStringLiteral("contact.upsert"), Json{{"name", "Ali"}});
    // The item's id sits in an object inside a list and again two lists deep. The values 55,
    // "local" and "localhost" look similar but are not temporary ids, so they have to go out
    // unchanged.
    const Json invoice = {{"contact_id", contact.toStdString()},
                          {"lines", Json::array({{{"item_id", item.toStdString()}, {"qty", 2}},
                                                 {{"item_id", 55}, {"note", "local"}}})},
                          {"meta", {{"refs", Json::array({Json::array({item.toStdString()})})}}},
                          {"unrelated", "localhost"}};
    f.engine.enqueue(QStringLiteral("invoice.create"), invoice);
    f.settle();

    f.goOnline();
    await(f.engine.sync());

    // Item and contact go together (no references); the invoice follows.
    QCOMPARE(f.service.pushedBatches.size(), std::size_t(2));
    QCOMPARE(f.service.pushedBatches[0].size(), std::size_t(2));
    const Json sent = f.service.pushedBatches[1][0]["data"];
    // The item was queued first and became 100, the contact 101. Comparing the whole encoded text
    // also shows that nothing else in the data was touched.
    QCOMPARE(json::encode(sent), QByteArray(R"({"contact_id":101,"lines":[{"item_id":100,"qty":2},)"
                                            R"({"item_id":55,"note":"local"}],"meta":{"refs":[[100]]},)"
                                            R"("unrelated":"localhost"})"));
}

// Operations without references to each other are limited by batch size alone: 250 of them go out
// as 100, 100 and 50.
void TestSyncEngine::batchesOfAHundredInCreationOrder()
{
    Fixture f;
    f.attachOffline();
    QStringList created;
    for (int i = 0; i < 250; ++i)
        created << uuidOf(f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"n", i}}));
    f.settle();
    QCOMPARE(f.engine.pending(), 250);

    f.goOnline();
    // A pass makes one devices call, so the difference between two readings of this counter is the
    // number of passes in between.
    const int devicesBefore = f.service.devicesCalls;
    await(f.engine.sync());

    QCOMPARE(f.service.devicesCalls - devicesBefore, 1);  // one pass
    QCOMPARE(f.service.pushedBatches.size(), std::size_t(3));
    QCOMPARE(f.service.pushedBatches[0].size(), std::size_t(100));
    QCOMPARE(f.service.pushedBatches[1].size(), std::size_t(100));
    QCOMPARE(f.service.pushedBatches[2].size(), std::size_t(50));
    QStringList sent;
    for (const Json &batch : f.service.pushedBatches)
        sent << uuidsOf(batch);
    // Joining the batches and comparing them with the creation order catches a swapped, a missing
    // and a repeated operation alike.
    QCOMPARE(sent, created);
    QCOMPARE(f.engine.pending(), 0);
}

namespace {

// Rows with ids 1 to count, where the last one alone carries lastTime. With a count of 3, rows 1
// and 2 have the January time and row 3 has lastTime, the value a cut-short table hands to the
// next request.
Json rowsUntil(int count, const QString &lastTime)
{
    Json rows = Json::array();
    for (int i = 1; i <= count; ++i)
        rows.push_back({{"id", i}, {"updated_at", i == count ? lastTime.toStdString() : "2026-01-01T00:00:00.000Z"}});
    return rows;
}

} // namespace

// Covers how the next "since" is chosen. A table counts as cut short when has_more is set and it
// holds as many rows as the limit of 2000; the pull then goes on from the last time in that table.
// Otherwise the pull ends and the page's server_time becomes the stored cursor.
void TestSyncEngine::pullCursor_data()
{
    QTest::addColumn<QByteArray>("firstPage");
    QTest::addColumn<QStringList>("expectedSince");  // "since" of each request, "-" for none
    QTest::addColumn<QString>("cursor");

    const QString t1 = QStringLiteral("2026-11-02T08:00:00.000Z");
    const QString t2 = QStringLiteral("2026-11-01T08:00:00.000Z");
    // Three rows are far below the limit, so there is no point to continue from and one request is
    // enough, whatever has_more says.
    QTest::newRow("has_more with short tables ends at once")
        << json::encode(FakeSyncService::page({{"items", rowsUntil(3, t1)}}, true, QStringLiteral("2026-11-05T00:00:00.000Z")))
        << QStringList{u"-"_qs} << "2026-11-05T00:00:00.000Z";
    // Invoices stop at t1 and items at the earlier t2. Going on from t1 would miss items changed
    // between the two, so t2 is asked for. Taxes ends earlier still but has 5 rows, so it is
    // complete and does not count. The second reply is the fake's default page, which supplies the
    // final cursor.
    QTest::newRow("smallest last time of the truncated tables")
        << json::encode(FakeSyncService::page({{"invoices", rowsUntil(2000, t1)}, {"items", rowsUntil(2000, t2)},
                                               {"taxes", rowsUntil(5, QStringLiteral("2026-01-01T00:00:00.000Z"))}},
                                              true, QStringLiteral("2026-11-05T00:00:00.000Z")))
        << QStringList{u"-"_qs, t2} << "2026-12-01T10:00:00.000Z";
    // Exactly 2000 rows can also be a complete table; without has_more no second request follows.
    QTest::newRow("no has_more ignores full tables")
        << json::encode(FakeSyncService::page({{"items", rowsUntil(2000, t1)}}, false, QStringLiteral("2026-11-05T00:00:00.000Z")))
        << QStringList{u"-"_qs} << "2026-11-05T00:00:00.000Z";
    // The table is empty, so it offers no time to continue from, and server_time is stored after
    // one request.
    QTest::newRow("truncated table without times ends the pull")
        << json::encode(FakeSyncService::page({{"items", Json::array()}}, true, QStringLiteral("2026-11-05T00:00:00.000Z")))
        << QStringList{u"-"_qs} << "2026-11-05T00:00:00.000Z";
}

void TestSyncEngine::pullCursor()
{
    QFETCH(QByteArray, firstPage);
    QFETCH(QStringList, expectedSince);
    QFETCH(QString, cursor);

    Fixture f;
    // The data row carries the page as encoded bytes, a type that Qt Test columns accept, so it is
    // parsed back into Json here.
    f.service.pullReplies.push_back(Json::parse(firstPage.toStdString()));
    f.engine.attach(company);
    f.settle();

    QStringList since;
    // Builds the list of "since" values in request order, with "-" where the parameter was left
    // out, as on a first pull with no stored cursor.
    for (const QUrlQuery &query : f.service.pullQueries) {
        since << (query.hasQueryItem(QStringLiteral("since")) ? query.queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded) : u"-"_qs);
        QCOMPARE(query.queryItemValue(QStringLiteral("limit")), QStringLiteral("2000"));
        QCOMPARE(query.queryItemValue(QStringLiteral("device_uuid")), f.engine.deviceUuid());
    }
    QCOMPARE(since, expectedSince);
    QCOMPARE_JSON(f.db->getMeta(QStringLiteral("pull:c7")), Json(cursor));
    // The cursor is stored as UTC text while lastSync() reports local time, so the expected value
    // is converted in the same way.
    QCOMPARE(f.engine.lastSync(), QDateTime::fromString(cursor, Qt::ISODateWithMs).toLocalTime());
}

// A pass stops after 20 pull requests. Whether another one follows at once depends on whether the
// cursor got any further during the pass.
void TestSyncEngine::pullBoundedPerPass_data()
{
    QTest::addColumn<bool>("cursorMoves");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("pulls");
    QTest::addColumn<QString>("cursor");

    // 25 full pages: 20 requests in the first pass, the rest in a second one
    // that starts at once and ends with the empty final page.
    QTest::newRow("cursor moves: the next pass follows at once") << true << 2 << 26 << "2026-12-01T10:00:00.000Z";
    // Pages that never get past the stored cursor would make passes follow
    // each other for ever; they wait for the timer instead.
    QTest::newRow("cursor stuck: no pass follows") << false << 1 << 20 << "2026-09-30T00:00:00.000Z";
}

void TestSyncEngine::pullBoundedPerPass()
{
    QFETCH(bool, cursorMoves);
    QFETCH(int, passes);
    QFETCH(int, pulls);
    QFETCH(QString, cursor);

    Fixture f;
    const QString stored = QStringLiteral("2026-09-30T00:00:00.000Z");
    // Gives the stuck case a stored time that its pages can repeat; in the other case the pages
    // start just after it.
    f.db->setMeta(QStringLiteral("pull:c7"), stored);
    for (int page = 0; page < 25; ++page) {
        // With a moving cursor, page 0 ends on 1 October and page 24 on 25 October. The twentieth
        // request gets page 19, which ends on 20 October, the time the second pass has to start
        // from.
        const QString last = cursorMoves ? QStringLiteral("2026-10-%1T00:00:00.000Z").arg(page + 1, 2, 10, QLatin1Char('0'))
                                         : stored;
        f.service.pullReplies.push_back(FakeSyncService::page({{"items", rowsUntil(2000, last)}}, true,
                                                              QStringLiteral("2026-12-01T00:00:00.000Z")));
    }
    f.engine.attach(company);
    f.settle();

    QCOMPARE(f.service.devicesCalls, passes);
    // In the moving case this is 20 requests, then the 5 pages left, then the default page: 26.
    // The stuck case stops at 20 with 5 pages still queued.
    QCOMPARE(f.service.pullQueries.size(), std::size_t(pulls));
    if (cursorMoves) {
        // The second pass starts where the first stopped: the truncation
        // point of its last page, not the server time.
        QCOMPARE(f.service.pullQueries[20].queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded),
                 QStringLiteral("2026-10-20T00:00:00.000Z"));
    }
    // When stuck, the cursor keeps its stored value: the server_time of a page that was cut short
    // must not be stored, because rows before it have not been fetched yet.
    QCOMPARE_JSON(f.db->getMeta(QStringLiteral("pull:c7")), Json(cursor));
    QCOMPARE(f.engine.lastError(), std::nullopt);
}

void TestSyncEngine::pullStoresRowsAndSendsCursor()
{
    Fixture f;
    f.db->setMeta(QStringLiteral("pull:c7"), "2026-09-01T00:00:00.000Z");
    // The contacts hold one usable row, a plain string and an object without an id. The last two
    // are skipped, and the page as a whole is still accepted.
    f.service.pullReplies.push_back(FakeSyncService::page(
        {{"items", Json::array({{{"id", 3}, {"name", "Pen"}}, {{"id", 12}, {"name", "Ink"}}})},
         {"contacts", Json::array({{{"id", 9}, {"name", "Hala"}}, "not a row", {{"name", "no id"}}})}},
        false, QStringLiteral("2026-12-01T10:00:00.000Z")));
    f.engine.attach(company);
    f.settle();

    // A stored cursor is sent with the first request, so an attach continues from the last sync
    // and does not fetch everything again.
    QCOMPARE(f.service.pullQueries.at(0).queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded), QStringLiteral("2026-09-01T00:00:00.000Z"));
    const QList<Json> items = f.db->rows(company, QStringLiteral("items"));
    QCOMPARE(items.size(), 2);
    QCOMPARE_JSON(items[0]["name"], "Ink");  // key "12" sorts before "3"
    QCOMPARE(f.db->rows(company, QStringLiteral("contacts")).size(), 1);
}

namespace {

// A page whose "items" are `count` rows, the last one changed at `lastTime`
// (written as it comes, also when it is not a text).
QByteArray pageWithItems(int count, bool hasMore, const Json &lastTime, const Json &serverTime)
{
    // At least one row is needed, because the last one is changed below and back() on an empty
    // list is undefined.
    Json rows = rowsUntil(count, QStringLiteral("2026-01-01T00:00:00.000Z"));
    // Erasing the field differs from writing null into it: the reply then has no updated_at in
    // that row at all.
    if (lastTime.is_discarded())
        rows.back().erase("updated_at");
    else
        rows.back()["updated_at"] = lastTime;
    Json page = {{"changes", {{"items", rows}}}, {"has_more", hasMore}};
    if (!serverTime.is_discarded())
        page["server_time"] = serverTime;
    return json::encode(page);
}

// Marks a field that pageWithItems leaves out. Null would not do, since null is a value that could
// itself be sent.
const Json absent = Json(Json::value_t::discarded);
const Json goodTime = "2026-12-05T00:00:00.000Z";

// The meta store is taken out because the tests put a cursor there themselves. What remains are
// stores of rows and operations, so an empty list means that no pulled row was written.
QStringList companyStores(const LocalDb &db)
{
    QStringList stores = db.storeNames();
    stores.removeAll(LocalDb::metaStore());
    return stores;
}

} // namespace

// The replies in these rows come with status 200, so the engine can tell only from the content
// type or the body that they are no usable page.
void TestSyncEngine::unreadablePullKeepsTheCursor_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    const QByteArray json = "application/json";
    QTest::newRow("a web page of the network") << QByteArray("text/html") << QByteArray("<html><body>Welcome to Café Wi-Fi</body></html>");
    QTest::newRow("a list") << json << QByteArray(R"([{"items":[]}])");
    // Brackets this deep could exhaust the stack of code that walks them recursively; the engine
    // has to report an unreadable reply like any other.
    QTest::newRow("nested 100,000 deep") << json << QByteArray(R"({"changes":{"items":[)" + QByteArray(100'000, '[')
                                                               + QByteArray(100'000, ']') + "]}}");
    // The time and has_more are valid here, which leaves the list in place of an object as the one
    // thing wrong with the page.
    QTest::newRow("changes a list") << json << QByteArray(R"({"changes":[[{"id":1}]],"has_more":false,"server_time":")"
                                                          + QByteArray::fromStdString(goodTime.get<std::string>()) + R"("})");
    // With 3 rows and no has_more, server_time would become the cursor. This row and the four
    // after it each make that value unusable while the items themselves stay readable.
    QTest::newRow("server_time a number") << json << pageWithItems(3, false, goodTime, 1733000000);
    QTest::newRow("server_time an object") << json << pageWithItems(3, false, goodTime, Json{{"at", goodTime}});
    QTest::newRow("server_time not a time") << json << pageWithItems(3, false, goodTime, "not a time");
    QTest::newRow("server_time absent") << json << pageWithItems(3, false, goodTime, absent);
    QTest::newRow("server_time empty") << json << pageWithItems(3, false, goodTime, "");
    // Here the table is cut short, so the next request would start from the last updated_at. The
    // good server_time must not step in for it: storing that would skip the rows that were not
    // sent.
    QTest::newRow("updated_at of a cut-short table not a time") << json << pageWithItems(2000, true, "soon", goodTime);
    QTest::newRow("updated_at of a cut-short table a number") << json << pageWithItems(2000, true, 17, goodTime);
    QTest::newRow("updated_at of a cut-short table absent") << json << pageWithItems(2000, true, absent, goodTime);
}

void TestSyncEngine::unreadablePullKeepsTheCursor()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    Fixture f;
    const QString before = QStringLiteral("2026-09-01T00:00:00.000Z");
    f.db->setMeta(QStringLiteral("pull:c7"), before);
    int pulls = 0;
    // Replaces the whole script of the fake service, so its queues and counters are out of use
    // here and pulls are counted by hand.
    f.service.server.setScript([&](const RecordedRequest &request) -> ScriptedReply {
        if (request.url.path() != u"/api/v1/sync/pull")
            return ScriptedReply::json("{}");
        ++pulls;
        return {.status = 200, .body = body, .contentType = contentType};
    });
    f.engine.attach(company);
    f.settle();

    // The same request is not repeated within the pass, since it would most likely bring the same
    // reply.
    QCOMPARE(pulls, 1);
    // A reply did arrive, so the engine counts as online and reports the trouble through
    // lastError() instead.
    QCOMPARE(f.engine.online(), true);
    QCOMPARE(f.engine.lastError(), std::optional<QString>(Api::unreadableReplyMessage()));
    QCOMPARE_JSON(f.db->getMeta(QStringLiteral("pull:c7")), Json(before));
    QCOMPARE(f.engine.lastSync(), QDateTime::fromString(before, Qt::ISODateWithMs).toLocalTime());
    // Several of the pages contain rows with good ids. None may be stored, because a page is taken
    // as a whole or not at all.
    QCOMPARE(companyStores(*f.db), QStringList());
}

void TestSyncEngine::unreadablePageKeepsEarlierPages()
{
    // Two full pages, then one whose server time is no time: the cursor stays
    // where the second page left it, after that page's rows were stored,
    // although the third request went out while they were being stored.
    Fixture f;
    const QString t1 = QStringLiteral("2026-10-01T00:00:00.000Z");
    const QString t2 = QStringLiteral("2026-10-02T00:00:00.000Z");
    // The first page is cut short in items at t1 and the second in contacts at t2, so the three
    // requests ask from the beginning, from t1 and from t2.
    f.service.pullReplies = {FakeSyncService::page({{"items", rowsUntil(2000, t1)}}, true, t2),
                             FakeSyncService::page({{"contacts", rowsUntil(2000, t2)}}, true, t2),
                             Json::parse(pageWithItems(3, false, goodTime, "later").toStdString())};
    f.engine.attach(company);
    f.settle();

    QCOMPARE(f.service.pullQueries.size(), std::size_t(3));
    QCOMPARE(f.service.pullQueries[2].queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded), t2);
    QCOMPARE(f.engine.lastError(), std::optional<QString>(Api::unreadableReplyMessage()));
    QCOMPARE_JSON(f.db->getMeta(QStringLiteral("pull:c7")), Json(t2));
    // Both full pages are in the store, which matches the cursor: it moves past a page only
    // together with that page's rows.
    QCOMPARE(f.db->rows(company, QStringLiteral("contacts")).size(), 2000);
    QCOMPARE(f.db->rows(company, QStringLiteral("items")).size(), 2000);
    // The bad page's rows (ids 1 to 3, the last changed later) were not stored.
    QCOMPARE_JSON((*f.row(QStringLiteral("items"), QStringLiteral("3")))["updated_at"], "2026-01-01T00:00:00.000Z");
}

void TestSyncEngine::unsafePulledTablesAndRowsAreSkipped()
{
    Fixture f;
    // A well-formed pending operation, sent as a row of a pulled table named "_outbox". The
    // pending count of 0 further down shows that it did not get into the queue.
    const Json evilOperation = {{"uuid", "evil"}, {"type", "item.upsert"}, {"data", Json::object()}, {"status", "pending"}};
    f.service.pullReplies.push_back(FakeSyncService::page(
        {{"items", Json::array({{{"id", 1}}, {{"id", nullptr}, {"name", "null id"}}, {{"id", 2}}})},
         {"c7../x", Json::array({{{"id", 1}}})},
         {"c7.items\n", Json::array({{{"id", 1}}})},
         {"_outbox", Json::array({evilOperation})},
         {"Items", Json::array({{{"id", 1}}})},
         {"", Json::array({{{"id", 1}}})}},
        false, QStringLiteral("2026-12-05T00:00:00.000Z")));
    // The names are written in their encoded form, with quotes and with the line break as \n. Qt
    // Test fails a test when an expected message does not come, so this also requires a warning
    // for each name.
    for (const char *name : {R"("c7../x")", R"("c7.items\n")", R"("_outbox")", R"("Items")", R"("")"})
        QTest::ignoreMessage(QtWarningMsg, qPrintable(u"Pulled table %1 skipped: not a table name"_qs.arg(QLatin1String(name))));
    f.engine.attach(company);
    f.settle();

    QCOMPARE(f.engine.lastError(), std::nullopt);
    QCOMPARE(companyStores(*f.db), QStringList{u"c7.items"_qs});
    // Rows 1 and 2 are kept, although the row between them has a null id and is dropped.
    QCOMPARE(f.db->rows(company, QStringLiteral("items")).size(), 2);
    QCOMPARE(f.engine.pending(), 0);
    // Skipped tables do not hold the cursor back; otherwise the same page would be fetched again
    // on each pass.
    QCOMPARE_JSON(f.db->getMeta(QStringLiteral("pull:c7")), "2026-12-05T00:00:00.000Z");

    // Later passes are not stopped by those rows.
    await(f.engine.sync());
    QCOMPARE(f.engine.lastError(), std::nullopt);
    QCOMPARE(f.service.pullQueries.size(), std::size_t(2));
}

// A pass belongs to the company it started with. After a switch in the middle of a pull, it still
// has to fetch and store the remaining page for company 1 before a pass for company 2 begins.
void TestSyncEngine::passKeepsItsCompanyAcrossASwitch()
{
    Fixture f;
    const QString firstTime = QStringLiteral("2026-12-01T01:00:00.000Z");
    const QString secondTime = QStringLiteral("2026-12-02T02:00:00.000Z");
    // The fake chooses its reply by the X-Company header, so a request sent under the wrong
    // company would receive the other one's page and spoil the row counts below.
    f.service.companyPullReplies["1"] = {
        FakeSyncService::page({{"items", rowsUntil(2000, QStringLiteral("2026-11-01T08:00:00.000Z"))}}, true, firstTime),
        FakeSyncService::page({{"items", Json::array({{{"id", 5000}}})}}, false, firstTime)};
    f.service.companyPullReplies["2"] = {
        FakeSyncService::page({{"contacts", Json::array({{{"id", 1}}})}}, false, secondTime)};
    // The user opens company 2 while the first pull of company 1 is in flight,
    // as the application state does it.
    bool switched = false;
    f.service.onRequest = [&](const RecordedRequest &request) {
        // exchange returns the old value and sets the flag, so the switch happens at the first
        // pull and not at the later ones.
        if (request.url.path() == u"/api/v1/sync/pull" && !std::exchange(switched, true)) {
            // The api already names company 2 when the second page of company 1 is requested, so
            // the pass cannot take the company from the api's current setting.
            f.engine.detach();
            f.api.setCompanyId(2);
            f.engine.attach(2);
        }
    };
    f.api.setCompanyId(1);
    f.engine.attach(1);
    f.settle();

    QStringList sent;
    // Dropping the 8 characters of "/api/v1/" leaves, for example, "sync/pull 1": the path and the
    // company it was sent for, in order of arrival.
    for (const RecordedRequest &request : f.service.server.requests)
        sent << request.url.path().mid(8) + u' ' + QString::fromLatin1(request.header("X-Company"));
    QCOMPARE(sent, QStringList({u"sync/devices 1"_qs, u"sync/pull 1"_qs, u"sync/pull 1"_qs, u"sync/devices 2"_qs,
                                u"sync/pull 2"_qs}));
    // The 2000 rows of the first page and the one with id 5000 from the second.
    QCOMPARE(f.db->rows(1, QStringLiteral("items")).size(), 2001);
    QCOMPARE(f.db->rows(1, QStringLiteral("contacts")).size(), 0);
    QCOMPARE(f.db->rows(2, QStringLiteral("contacts")).size(), 1);
    QCOMPARE(f.db->rows(2, QStringLiteral("items")).size(), 0);
    QCOMPARE_JSON(f.db->getMeta(QStringLiteral("pull:c1")), Json(firstTime));
    QCOMPARE_JSON(f.db->getMeta(QStringLiteral("pull:c2")), Json(secondTime));
}

// The id map is trimmed to the recent entries, but an entry that a waiting operation still refers
// to is kept beyond that limit. Without it, the operation could not be sent with the right id.
void TestSyncEngine::idMapFollowsTheOutbox()
{
    Fixture f;
    // A contact sent long ago that a pending invoice still refers to, then
    // the entries of a long history that nothing refers to any more.
    const QString contact = SyncEngine::newId();
    Json ids = {{contact.toStdString(), 100}};
    // Twice the limit, so that a trimmed map is clearly smaller than the one stored here.
    const int history = 2 * SyncEngine::recentIdsKept;
    for (int i = 0; i < history; ++i)
        ids["sent-" + std::to_string(i)] = i;
    f.db->setMeta(QStringLiteral("ids:c7"), ids);
    f.attachOffline();
    const QString invoice = f.engine.enqueue(QStringLiteral("invoice.create"), Json{{"contact_id", "local:" + contact.toStdString()}});
    f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"name", "Pen"}});
    f.settle();

    // The invoice is left out of its reply and stays pending.
    f.service.pushResult = [&f, invoice](const Json &operation) -> Json {
        // Returning null makes the fake leave the invoice out of its results, so it keeps waiting
        // and keeps needing the contact's entry.
        if (json::text(operation["uuid"]) == uuidOf(invoice))
            return nullptr;
        return {{"uuid", operation["uuid"]}, {"status", "ok"}, {"id", f.service.nextId++}};
    };
    f.goOnline();
    await(f.engine.sync());
    QCOMPARE(f.engine.pending(), 1);
    Json kept = f.db->getMeta(QStringLiteral("ids:c7"));
    // The one entry above the limit belongs to the contact. The oldest of the history is gone and
    // the newest is still there.
    QCOMPARE(kept.size(), std::size_t(SyncEngine::recentIdsKept + 1));
    QCOMPARE_JSON(kept[contact.toStdString()], 100);
    QVERIFY(!kept.contains("sent-0"));
    QVERIFY(kept.contains("sent-" + std::to_string(history - 1)));

    f.service.pushResult = [&f](const Json &operation) {
        return Json{{"uuid", operation["uuid"]}, {"status", "ok"}, {"id", f.service.nextId++}};
    };
    await(f.engine.sync());
    // The invoice went out again with the contact's id, resolved from the entry that was kept for
    // it.
    QCOMPARE_JSON(f.service.pushedBatches.back()[0]["data"]["contact_id"], 100);
    QCOMPARE(f.engine.pending(), 0);
    kept = f.db->getMeta(QStringLiteral("ids:c7"));
    QCOMPARE(kept.size(), std::size_t(SyncEngine::recentIdsKept));
    // With the invoice applied, nothing waits for the contact any more, so its entry is trimmed
    // like other old ones.
    QVERIFY(!kept.contains(contact.toStdString()));
    QVERIFY(kept.contains(uuidOf(invoice).toStdString()));
}

void TestSyncEngine::idTakenBeforeItsPushStillResolves()
{
    // A contact created from an open invoice form is sent at once; the
    // invoice saved afterwards still gets the contact's server id.
    Fixture f;
    f.engine.attach(company);
    f.settle();
    const QString contact = f.engine.enqueue(QStringLiteral("contact.upsert"), Json{{"name", "Salma"}});
    f.settle();
    // The contact's operation has left the outbox, so from here on its server id can come only
    // from the stored id map.
    QCOMPARE(f.engine.pending(), 0);

    // The form still holds the temporary id it was given by enqueue, although the contact has been
    // sent in the meantime.
    f.engine.enqueue(QStringLiteral("invoice.create"), Json{{"contact_id", contact.toStdString()}});
    f.settle();
    QCOMPARE(f.engine.pending(), 0);
    QVERIFY(f.engine.failedOps().isEmpty());
    QCOMPARE_JSON(f.service.pushedBatches.back()[0]["data"]["contact_id"], 100);
}

void TestSyncEngine::callsDuringAPassMergeIntoOneMore()
{
    Fixture f;
    // The delay keeps the first pass waiting for its devices reply while the three calls below are
    // made.
    f.service.devicesDelay = 150ms;
    f.engine.attach(company);  // starts the first pass in the background
    QVERIFY(f.engine.busy());

    // Three calls during the pass: one extra pass serves them all.
    int finished = 0;
    int devicesWhenSecondFinished = -1;
    // The state is passed as parameters and not captured: the lambda object is destroyed at the
    // end of this statement while its coroutine is still suspended, and captures would then
    // dangle. The references stay valid because the task is awaited before the function returns.
    auto second = [](Fixture &fixture, int &done, int &devicesSeen) -> QCoro::Task<> {
        co_await fixture.engine.sync();
        devicesSeen = fixture.service.devicesCalls;
        ++done;
    }(f, finished, devicesWhenSecondFinished);
    // A QCoro task starts running as soon as it is called, so this request is already registered
    // before anything is awaited.
    auto third = f.engine.sync();
    await(f.engine.sync());
    await(std::move(second));
    await(std::move(third));

    // One pass from attach and one shared by the three calls, not four.
    QCOMPARE(f.service.devicesCalls, 2);
    QCOMPARE(finished, 1);
    // The second call returned after the extra pass had begun. Had it merely joined the pass
    // already under way, it would have seen 1: that pass may have missed changes made just before
    // the call.
    QCOMPARE(devicesWhenSecondFinished, 2);
    QVERIFY(!f.engine.running());
    QVERIFY(!f.engine.busy());
}

void TestSyncEngine::detachDuringAPassFinishesForTheOldCompany()
{
    Fixture f;
    f.service.devicesDelay = 150ms;
    // This page is fetched after the detach, by the pass that was still waiting for its devices
    // reply.
    f.service.pullReplies.push_back(FakeSyncService::page({{"items", Json::array({{{"id", 1}}})}}, false,
                                                          QStringLiteral("2026-12-01T00:00:00.000Z")));
    f.engine.attach(company);
    auto extra = f.engine.sync();  // asks for one more pass
    f.engine.detach();
    // The task has to finish even though the pass it asked for is dropped; otherwise its caller
    // would wait for ever.
    await(std::move(extra));

    // Only the pass already under way reached the service, and its row is stored under the company
    // it began with.
    QCOMPARE(f.service.devicesCalls, 1);
    QCOMPARE(f.db->rows(company, QStringLiteral("items")).size(), 1);
    QCOMPARE(f.engine.companyId(), std::nullopt);
    QCOMPARE(f.engine.pending(), 0);
    await(f.engine.sync());  // detached: nothing happens
    QCOMPARE(f.service.devicesCalls, 1);
}

void TestSyncEngine::omittedOperationsWaitForTheNextPass()
{
    Fixture f;
    f.attachOffline();
    const QString first = uuidOf(f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"n", 1}}));
    const QString skipped = uuidOf(f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"n", 2}}));
    const QString third = uuidOf(f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"n", 3}}));
    f.settle();
    // Results come back for the first and third operation but not for the one between them, so the
    // engine has to match results by uuid and not by position.
    const auto okExceptSkipped = [&f, skipped](const Json &operation) -> Json {
        if (json::text(operation["uuid"]) == skipped)
            return nullptr;
        return {{"uuid", operation["uuid"]}, {"status", "ok"}, {"id", f.service.nextId++}};
    };
    f.service.pushResult = okExceptSkipped;

    f.goOnline();
    await(f.engine.sync());
    // One push in the pass; the left-out operation is not sent again in it.
    QCOMPARE(f.service.pushedBatches.size(), std::size_t(1));
    // The neighbours are applied and removed although the batch was answered only in part.
    QVERIFY(!f.operation(first));
    QVERIFY(!f.operation(third));
    QCOMPARE_JSON((*f.operation(skipped))["status"], "pending");
    QCOMPARE(f.engine.pending(), 1);
    QCOMPARE(f.service.pullQueries.size(), std::size_t(1));  // the pull still ran

    f.service.pushResult = [&f](const Json &operation) {
        return Json{{"uuid", operation["uuid"]}, {"status", "ok"}, {"id", f.service.nextId++}};
    };
    await(f.engine.sync());
    // The waiting operation goes out again under its old uuid.
    QCOMPARE(uuidsOf(f.service.pushedBatches.back()), QStringList{skipped});
    QCOMPARE(f.engine.pending(), 0);
}

void TestSyncEngine::droppedPushIsRetriedWithTheSameUuids()
{
    Fixture f;
    f.attachOffline();
    QStringList created;
    for (int i = 0; i < 3; ++i)
        created << uuidOf(f.engine.enqueue(QStringLiteral("payment.create"), Json{{"amount", i}},
                                           Json{{"amount", i}}, QStringLiteral("payments")));
    f.settle();

    // The service applies the batch, but its reply never arrives in time.
    f.goOnline();
    // The client gives up after 150 ms while the reply is held for a second. The fake has recorded
    // the batch by then, which is the case of a service that did the work but could not say so.
    f.api.setTimeout(150ms);
    f.service.pushDelay = 1s;
    await(f.engine.sync());
    QCOMPARE(f.engine.online(), false);
    QCOMPARE(f.engine.lastError(), std::optional<QString>(Api::noConnectionMessage(f.api.lang())));
    // Without a reply the engine cannot know whether the payments were applied, so the operations
    // and their provisional rows all stay.
    QCOMPARE(f.engine.pending(), 3);
    QCOMPARE(f.db->rows(company, QStringLiteral("payments")).size(), 3);

    f.service.pushDelay.reset();
    f.api.setTimeout(2s);
    await(f.engine.sync());
    QCOMPARE(f.service.pushedBatches.size(), std::size_t(2));
    QCOMPARE(uuidsOf(f.service.pushedBatches[0]), created);
    QCOMPARE(uuidsOf(f.service.pushedBatches[1]), created);
    // The retry is identical to the first attempt. The unchanged uuids are what lets a service
    // recognise payments it has already booked and not book them twice.
    QCOMPARE(json::encode(f.service.pushedBatches[1]), json::encode(f.service.pushedBatches[0]));
    QCOMPARE(f.engine.pending(), 0);
    QCOMPARE(f.db->rows(company, QStringLiteral("payments")).size(), 0);
    QVERIFY(f.engine.online());
}

void TestSyncEngine::serverErrorMidPushKeepsAppliedResults()
{
    Fixture f;
    f.attachOffline();
    for (int i = 0; i < 150; ++i)
        f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"n", i}});
    f.settle();

    int pushes = 0;
    f.goOnline();
    // The first batch succeeds; the second push is answered with 503.
    f.service.server.setScript([&f, &pushes](const RecordedRequest &request) {
        // The counter moves only for push requests, because the path is compared first; the second
        // push gets the 503.
        if (request.url.path() == u"/api/v1/sync/push" && ++pushes == 2)
            return ScriptedReply::json(R"({"message":"Try again later."})", 503);
        if (request.url.path() == u"/api/v1/sync/push") {
            Json results = Json::array();
            const Json body = Json::parse(request.body.toStdString());
            for (const Json &operation : body["operations"])
                results.push_back({{"uuid", operation["uuid"]}, {"status", "ok"}, {"id", f.service.nextId++}});
            return ScriptedReply::json(json::encode(Json{{"results", results}}));
        }
        return ScriptedReply::json("{}");
    });
    await(f.engine.sync());

    // An error status is still an answer, so the engine stays online and shows the message from
    // the reply.
    QCOMPARE(f.engine.online(), true);
    QCOMPARE(f.engine.lastError(), std::optional<QString>(u"Try again later."_qs));
    // The results of the first batch were stored before the second was sent: 100 of the 150
    // operations are gone and 50 wait.
    QCOMPARE(f.engine.pending(), 50);
    QCOMPARE(f.db->records(LocalDb::outboxStore(company)).size(), std::size_t(50));
}

void TestSyncEngine::offlineKeepsEverythingPending()
{
    Fixture f;
    f.attachOffline();
    // Created after the offline attach, so the signals of that first pass are not counted.
    QSignalSpy changed(&f.engine, &SyncEngine::changed);
    const QString id = f.engine.enqueue(QStringLiteral("pos.sale"), Json{{"total", 9}}, Json{{"total", 9}},
                                        QStringLiteral("invoices"));
    f.settle();
    QVERIFY(changed.count() >= 3);  // pending, busy, idle
    QCOMPARE(f.engine.online(), false);
    QCOMPARE(f.engine.busy(), false);
    QCOMPARE(f.engine.pending(), 1);
    QCOMPARE(f.engine.lastError(), std::optional<QString>(Api::noConnectionMessage(f.api.lang())));
    QVERIFY(f.row(QStringLiteral("invoices"), id));
    // No pull has completed for this company, so there is no cursor to derive a time from.
    QCOMPARE(f.engine.lastSync(), std::nullopt);
}

void TestSyncEngine::discardAndFailedOps()
{
    Fixture f;
    f.attachOffline();
    const QString withRow = f.engine.enqueue(QStringLiteral("contact.upsert"), Json{{"n", 1}}, Json{{"n", 1}},
                                             QStringLiteral("contacts"));
    const QString withoutRow = f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"n", 2}});
    f.settle();
    // A row with a server id in the same table, which discarding a provisional row has to leave
    // alone.
    f.db->put(LocalDb::tableStore(company, QStringLiteral("contacts")), QStringLiteral("5"), Json{{"id", 5}});

    f.engine.discard(uuidOf(withoutRow));
    QVERIFY(!f.operation(uuidOf(withoutRow)));
    // Discarding the item, which had no row of its own, leaves both contacts: the provisional one
    // and number 5.
    QCOMPARE(f.db->rows(company, QStringLiteral("contacts")).size(), 2);
    QCOMPARE(f.engine.pending(), 1);

    f.engine.discard(uuidOf(withRow));
    QVERIFY(!f.operation(uuidOf(withRow)));
    QVERIFY(!f.row(QStringLiteral("contacts"), withRow));
    // Contact 5 is the one left, as the provisional row went together with its operation.
    QCOMPARE(f.db->rows(company, QStringLiteral("contacts")).size(), 1);
    QCOMPARE(f.engine.pending(), 0);

    f.engine.discard(QStringLiteral("no-such-uuid"));  // nothing to do, nothing thrown
    QVERIFY(f.engine.failedOps().isEmpty());
}

void TestSyncEngine::correctedOperationReplacesTheRefusedOne()
{
    Fixture f;
    f.attachOffline();
    const QString refused = uuidOf(f.engine.enqueue(QStringLiteral("invoice.create"), Json{{"n", 1}}, Json{{"n", 1}},
                                                    QStringLiteral("invoices")));
    const QString waiting = uuidOf(f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"n", 2}}));
    f.settle();
    // The refusal is written straight into the outbox, so the test can stay offline and control
    // exactly which operation is failed.
    Json failed = *f.operation(refused);
    failed["status"] = "failed";
    failed["error"] = "The item does not exist.";
    f.db->put(LocalDb::outboxStore(company), refused, failed);

    // A change still waiting to be sent is never replaced: nothing is written.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, f.engine.enqueue(QStringLiteral("item.upsert"), Json{{"n", 3}},
                                                                std::nullopt, std::nullopt, waiting));
    // Still the two original operations: the exception came before the new one was stored.
    QCOMPARE(f.db->records(LocalDb::outboxStore(company)).size(), std::size_t(2));

    // The last argument names the operation to replace. The refused one and its row go, and the
    // correction gets a uuid and a row of its own.
    const QString corrected = f.engine.enqueue(QStringLiteral("invoice.create"), Json{{"n", 4}}, Json{{"n", 4}},
                                               QStringLiteral("invoices"), refused);
    f.settle();
    QVERIFY(!f.operation(refused));
    QVERIFY(!f.row(QStringLiteral("invoices"), u"local:" + refused));
    QCOMPARE_JSON(json::member(*f.operation(uuidOf(corrected)), "data"), (Json{{"n", 4}}));
    QVERIFY(json::member(*f.row(QStringLiteral("invoices"), corrected), "_status") == "pending");
    QVERIFY(f.engine.failedOps().isEmpty());
    // The item that was waiting and the corrected invoice.
    QCOMPARE(f.engine.pending(), 2);

    // The refused change was discarded meanwhile: the corrected one is queued on its own.
    const QString alone = f.engine.enqueue(QStringLiteral("contact.upsert"), Json{{"n", 5}}, std::nullopt,
                                           std::nullopt, refused);
    f.settle();
    // A uuid to replace that is no longer in the outbox is not an error, so the user's correction
    // is not lost.
    QVERIFY(f.operation(uuidOf(alone)));
    QCOMPARE(f.engine.pending(), 3);
}

void TestSyncEngine::attachRemembersDeviceAndLastSync()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quibel.db"));
    QString device;
    {
        // The inner scope closes the engine and the store before the same file is opened a second
        // time, as a restart of the application would.
        auto db = LocalDb::openFile(path);
        db->setMeta(QStringLiteral("pull:c7"), "2026-11-30T21:15:00.000Z");
        Api api;
        api.setBaseUrl(closedAddress());
        SyncEngine engine(*db, api);
        engine.attach(company);
        device = engine.deviceUuid();
        // Random is version 4: the device id is generated and not derived from the machine.
        QCOMPARE(QUuid::fromString(device).version(), QUuid::Random);
        QCOMPARE(engine.lastSync(), QDateTime(QDate(2026, 11, 30), QTime(21, 15), Qt::UTC).toLocalTime());
        // Lets the background pass fail and end before the engine, the api and the store are
        // destroyed.
        QSignalSpy ended(&engine, &SyncEngine::loopEnded);
        QVERIFY(ended.wait(5000));
    }
    auto db = LocalDb::openFile(path);
    Api api;
    api.setBaseUrl(closedAddress());
    SyncEngine engine(*db, api);
    // A different company on the same store: the device id is found again, while the cursor of
    // company 7 does not apply to it.
    engine.attach(8);
    QCOMPARE(engine.deviceUuid(), device);  // one per installation, shared by companies
    QCOMPARE(engine.lastSync(), std::nullopt);
    QSignalSpy ended(&engine, &SyncEngine::loopEnded);
    QVERIFY(ended.wait(5000));
}

// Without an attached company there is no outbox for the operation to go to, so the call throws
// and nothing is counted as pending.
void TestSyncEngine::enqueueWithoutCompanyIsRefused()
{
    Fixture f;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, f.engine.enqueue(QStringLiteral("item.upsert"), Json::object()));
    QCOMPARE(f.engine.pending(), 0);
}

// Runs with a QCoreApplication, which supplies the event loop that timers and sockets need without
// a display.
QTEST_GUILESS_MAIN(TestSyncEngine)
#include "tst_sync_engine.moc"
