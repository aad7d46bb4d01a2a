// Printing and downloading server-made documents: the request behind the
// print menu against a scripted server, the menu's entries, and what is
// opened or shown.

#include "components/message_bar.h"
#include "components/print_menu.h"
#include "core/api.h"
#include "l10n/language_catalog.h"
#include "support/await.h"
#include "support/json_compare.h"
#include "support/scripted_server.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// QDesktopServices calls a handler by slot name on a QObject, which is why this is a class with a
// slot and not a lambda. It records addresses in the order they arrive, and no browser starts.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

// The two addresses differ, so the opened one tells whether the print or the PDF member of the
// reply was read.
const QByteArray documentReply =
    R"({"url":"https://docs.example.test/print/7","pdf_url":"https://docs.example.test/pdf/7.pdf"})";

// The query a request carried, as a JSON object of texts.
Json queryOf(const RecordedRequest &request)
{
    Json query = Json::object();
    // Names and values are compared fully decoded, so percent-encoding does not matter. A name
    // that occurs twice keeps its last value, because the assignment overwrites the earlier one.
    for (const auto &[name, value] : QUrlQuery(request.url).queryItems(QUrl::FullyDecoded))
        query[name.toStdString()] = value.toStdString();
    return query;
}

// The api is declared after the server and so is destroyed before it. The window owns the screen
// label once the layout has taken it in, so nothing here deletes it.
struct Fixture {
    ScriptedServer server;
    Api api;
    UrlCatcher catcher;
    QWidget window;
    QLabel *screen = new QLabel(u"Items"_qs);

    Fixture()
    {
        // A successful reply is the default. Tests that need a failure or a delay replace it
        // before they send a request.
        server.setReply(ScriptedReply::json(documentReply));
        api.setBaseUrl(server.baseUrl());
        // Turkish differs from the English that initTestCase applies to the interface, so a "tr"
        // in a recorded query can have come only from the Api object.
        api.setLang(u"tr"_qs);
        // The file scheme is caught as well, so a local address that did get opened would appear
        // in the catcher and fail the test instead of reaching the desktop.
        for (const char *scheme : {"https", "http", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        (new QVBoxLayout(&window))->addWidget(screen);
        window.resize(800, 500);
        window.show();
    }

    ~Fixture()
    {
        // URL handlers are registered for the whole process, so they are taken back before the
        // catcher they point to is destroyed.
        for (const char *scheme : {"https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QString shownError() const
    {
        // An empty text stands for both no bar at all and a bar of another kind, so comparing with
        // an empty string checks for the absence of an error, not of every message.
        const MessageBar *bar = MessageBar::current(screen);
        return bar && bar->kind() == MessageBar::Kind::Error ? bar->text() : QString();
    }
};

Json params(std::initializer_list<std::pair<const char *, const char *>> members)
{
    Json object = Json::object();
    for (const auto &[name, value] : members)
        object[name] = value;
    return object;
}

} // namespace

class TestPrintMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void openDocumentAsksAndOpens_data();
    void openDocumentAsksAndOpens();
    void failuresAreShown_data();
    void failuresAreShown();
    void failureAfterTheScreenClosedShowsNothing();
    void menuEntriesInOrder();
    void entriesAskForTheirVariant_data();
    void entriesAskForTheirVariant();
    void buttonWaitsForTheRequest();
};

void TestPrintMenu::initTestCase()
{
    Fonts::load();
    LanguageCatalog::apply(LEn);
    QuibelTheme::apply(*qApp, Brightness::Light);
    // A long display time keeps a bar from expiring before a test has read it.
    MessageBar::setDisplayTime(60s);
}

void TestPrintMenu::openDocumentAsksAndOpens_data()
{
    QTest::addColumn<Json>("parameters");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<Json>("query");
    QTest::addColumn<QString>("opened");

    // The expected query holds "lang" even where the caller passed no parameters, because the
    // request adds it by itself.
    QTest::newRow("print, no parameters")
        << Json::object() << false << params({{"lang", "tr"}}) << "https://docs.example.test/print/7";
    QTest::newRow("pdf") << Json::object() << true << params({{"lang", "tr"}})
                         << "https://docs.example.test/pdf/7.pdf";
    QTest::newRow("a screen's date range")
        << params({{"from", "2025-01-01"}, {"to", "2025-03-31"}}) << false
        << params({{"from", "2025-01-01"}, {"to", "2025-03-31"}, {"lang", "tr"}})
        << "https://docs.example.test/print/7";
    // The caller passes "ar" while the Api is set to "tr". Exactly one "lang" is expected to
    // remain, with the value "tr".
    QTest::newRow("the interface language wins over a stale one")
        << params({{"lang", "ar"}}) << false << params({{"lang", "tr"}}) << "https://docs.example.test/print/7";
}

void TestPrintMenu::openDocumentAsksAndOpens()
{
    QFETCH(Json, parameters);
    QFETCH(bool, pdf);
    QFETCH(Json, query);
    QFETCH(QString, opened);

    Fixture f;
    QVERIFY(await(openDocument(f.screen, f.api, u"reports/profit-loss"_qs, parameters, pdf)));
    // The count is checked first, since the first request is read right after it.
    QCOMPARE(f.server.requests.size(), 1);
    const RecordedRequest &request = f.server.requests.first();
    QCOMPARE(request.method, QByteArray("GET"));
    // The document's path is the given one plus "/document": "reports/profit-loss" becomes
    // "/api/v1/reports/profit-loss/document".
    QCOMPARE(request.url.path(), u"/api/v1/reports/profit-loss/document"_qs);
    QCOMPARE_JSON(queryOf(request), query);
    QCOMPARE(f.catcher.opened, QList<QUrl>{QUrl(opened)});
    QCOMPARE(f.shownError(), QString());
}

void TestPrintMenu::failuresAreShown_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("error");

    QTest::newRow("server's message") << 404 << QByteArray(R"({"message":"No such record."})") << false
                                      << "No such record.";
    // The PDF is asked for and the reply has only "url". The print address must not be opened in
    // its place.
    QTest::newRow("no address in the reply") << 200 << QByteArray(R"({"url":"https://x.test/p"})") << true
                                             << "The server did not send an address for this document.";
    QTest::newRow("an empty address") << 200 << QByteArray(R"({"url":""})") << false
                                      << "The server did not send an address for this document.";
    // A value of the wrong JSON type counts as a missing address, with the same message, and does
    // not raise an exception.
    QTest::newRow("an address that is not text") << 200 << QByteArray(R"({"url":42})") << false
                                                 << "The server did not send an address for this document.";
    // The address comes from the server: nothing but the web is opened.
    QTest::newRow("a file address") << 200 << QByteArray(R"({"url":"file:///C:/Windows/notepad.exe"})") << false
                                    << "Only web, e-mail and telephone addresses can be opened. This address was "
                                       "refused: \u2066file:///C:/Windows/notepad.exe\u2069";
}

void TestPrintMenu::failuresAreShown()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, pdf);
    QFETCH(QString, error);

    Fixture f;
    f.server.setReply(ScriptedReply::json(reply, status));
    QVERIFY(!await(openDocument(f.screen, f.api, u"items"_qs, Json::object(), pdf)));
    QCOMPARE(f.shownError(), error);
    // The result, the message and the catcher are checked separately: a failed request must report
    // false, show its reason and open nothing.
    QVERIFY(f.catcher.opened.isEmpty());
}

void TestPrintMenu::failureAfterTheScreenClosedShowsNothing()
{
    Fixture f;
    // The delay keeps the request unanswered until the screen has been deleted below.
    f.server.setReply({.status = 500, .body = R"({"message":"Oops"})", .delay = 200ms});
    // This test deletes its own label, so it makes an extra one and leaves the fixture's label in
    // place.
    auto *screen = new QLabel(u"Report"_qs, &f.window);
    auto task = openDocument(screen, f.api, u"items"_qs);
    delete screen;
    QVERIFY(!await(std::move(task)));
    // The window outlives the screen, so a bar that fell back to the parent would be found here.
    QVERIFY(!MessageBar::current(&f.window));
}

void TestPrintMenu::menuEntriesInOrder()
{
    Fixture f;
    PrintMenu plain(f.api, u"items"_qs);
    QCOMPARE(plain.text(), u"Print"_qs);
    QCOMPARE(plain.toolTip(), u"Print"_qs);
    QCOMPARE(plain.accessibleName(), u"Print"_qs);
    QStringList texts;
    for (const QAction *entry : plain.entries()->actions())
        texts.append(entry->isSeparator() ? u"—"_qs : entry->text());
    QCOMPARE(texts, (QStringList{u"Print"_qs, u"Download PDF"_qs}));
    // The button itself only opens the menu.
    plain.setParent(&f.window);
    // A widget that gets a new parent starts out hidden, so it has to be shown before it can be
    // clicked.
    plain.show();
    plain.click();
    QTRY_VERIFY(plain.entries()->isVisible());
    // Opening the menu must not send anything; a request belongs to an entry.
    QVERIFY(f.server.requests.isEmpty());
    plain.entries()->close();

    PrintMenu withVariants(f.api, u"contacts"_qs, Json::object(),
                           {{u"Customers"_qs, params({{"kind", "customers"}})},
                            {u"Suppliers"_qs, params({{"kind", "suppliers"}})}});
    texts.clear();
    QList<int> values;
    for (const QAction *entry : withVariants.entries()->actions()) {
        texts.append(entry->isSeparator() ? u"—"_qs : entry->text());
        if (!entry->isSeparator())
            values.append(entry->data().toInt());
    }
    QCOMPARE(texts, (QStringList{u"Print"_qs, u"Download PDF"_qs, u"—"_qs, u"Customers"_qs, u"Customers · PDF"_qs,
                                 u"—"_qs, u"Suppliers"_qs, u"Suppliers · PDF"_qs}));
    // Separators take no number. Each variant has a pair, print then PDF, after the plain pair 0
    // and 1: Customers has 2 and 3, Suppliers 4 and 5.
    QCOMPARE(values, (QList<int>{0, 1, 2, 3, 4, 5}));

    LanguageCatalog::apply(LAr);
    PrintMenu arabic(f.api, u"items"_qs);
    QCOMPARE(arabic.text(), u"طباعة"_qs);
    // The language is set for the whole process, so English is put back for the tests that follow.
    LanguageCatalog::apply(LEn);
}

void TestPrintMenu::entriesAskForTheirVariant_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<Json>("query");
    QTest::addColumn<QString>("opened");

    const Json base = params({{"from", "2025-01-01"}, {"to", "2025-01-31"}, {"kind", "all"}, {"lang", "tr"}});
    QTest::newRow("print") << 0 << base << "https://docs.example.test/print/7";
    QTest::newRow("download pdf") << 1 << base << "https://docs.example.test/pdf/7.pdf";
    // Value 2 is the print entry of the first variant. Its "detailed" replaces the base "all", and
    // the dates stay.
    QTest::newRow("first variant")
        << 2 << params({{"from", "2025-01-01"}, {"to", "2025-01-31"}, {"kind", "detailed"}, {"lang", "tr"}})
        << "https://docs.example.test/print/7";
    // The second variant's PDF: base parameters merged with the variant's,
    // whose values win.
    QTest::newRow("second variant as pdf")
        << 5
        << params({{"from", "2025-01-01"}, {"to", "2025-01-31"}, {"kind", "summary"}, {"group", "month"},
                   {"lang", "tr"}})
        << "https://docs.example.test/pdf/7.pdf";
}

void TestPrintMenu::entriesAskForTheirVariant()
{
    QFETCH(int, value);
    QFETCH(Json, query);
    QFETCH(QString, opened);

    Fixture f;
    auto *menu = new PrintMenu(f.api, u"reports/sales"_qs,
                               params({{"from", "2025-01-01"}, {"to", "2025-01-31"}, {"kind", "all"}}),
                               {{u"Detailed"_qs, params({{"kind", "detailed"}})},
                                {u"Summary"_qs, params({{"kind", "summary"}, {"group", "month"}})}},
                               &f.window);
    menu->show();
    QAction *entry = nullptr;
    // Entries are found by their number and not by position, because separators shift the
    // positions: value 5 is the eighth action, at index 7.
    for (QAction *candidate : menu->entries()->actions())
        if (!candidate->isSeparator() && candidate->data().toInt() == value)
            entry = candidate;
    // Stops the test here if no entry has the number, before the null pointer is used.
    QVERIFY(entry);
    entry->trigger();
    // The trigger only starts the request, so the test runs the event loop until the address
    // arrives.
    QTRY_COMPARE(f.catcher.opened.size(), 1);
    QCOMPARE(f.catcher.opened.first(), QUrl(opened));
    QCOMPARE(f.server.requests.first().url.path(), u"/api/v1/reports/sales/document"_qs);
    QCOMPARE_JSON(queryOf(f.server.requests.first()), query);
}

void TestPrintMenu::buttonWaitsForTheRequest()
{
    Fixture f;
    f.server.setReply({.body = documentReply, .delay = 150ms});
    auto *menu = new PrintMenu(f.api, u"items"_qs, Json::object(), {}, &f.window);
    menu->show();
    menu->entries()->actions().first()->trigger();
    // Checked without running the event loop: the button must be disabled by the time trigger()
    // returns, or a quick second press could send another request.
    QVERIFY(!menu->isEnabled());
    QTRY_COMPARE(f.catcher.opened.size(), 1);
    // Waited for separately, since the button may be enabled slightly after the address is opened.
    QTRY_VERIFY(menu->isEnabled());

    // A menu closed while its request runs is left alone.
    menu->entries()->actions().first()->trigger();
    // The second request is still delayed at this point, so its reply arrives after the menu is
    // gone.
    delete menu;
    // 300 ms is twice the reply's delay of 150 ms, which leaves time for the reply to be handled.
    QTest::qWait(300);
    // The count goes from 1 to 2: deleting the menu does not cancel the document that was asked
    // for.
    QCOMPARE(f.catcher.opened.size(), 2);
}

QTEST_MAIN(TestPrintMenu)
#include "tst_print_menu.moc"
