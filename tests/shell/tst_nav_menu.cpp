/*
 * Checks which entries the navigation menu offers and what they open, without building a window or
 * any screen. A company with a role or permissions goes into a Session, buildMenu() filters the
 * menu for it, and small helpers flatten the result into keys or text for comparison. Factories
 * that record their arguments take the place of the real one, so a test can see the target behind
 * each label. The unfiltered menu serves as the reference for the filtered ones. Titles and labels
 * are compared in English, so a test that changes the language has to change it back.
 */
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "records/resource_catalog.h"
#include "screens/home_shell/nav_menu.h"
#include "screens/home_shell/screen_directory.h"
#include "support/scripted_server.h"

#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A signed-in installation whose open company gives the user `company`'s role.
struct Session {
    QTemporaryDir folder;
    QSettings preferences{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    MemoryTokenStore tokens{QStringLiteral("t")};
    std::unique_ptr<AppState> state;

    // Takes the company as a complete JSON object. Its id must be 1, because that is the company
    // marked as open below.
    explicit Session(const QByteArray &company)
    {
        preferences.setValue(QStringLiteral("base_url"), closedAddress());  // no server needed
        preferences.setValue(QStringLiteral("companies"), QString::fromUtf8("[" + company + "]"));
        preferences.setValue(QStringLiteral("company"), 1);
        // Constructed last, once the preferences that describe the open company have been written.
        state = std::make_unique<AppState>(preferences, *db, tokens);
    }
};

// Filled while a menu is being built and shared by all tests, so a test that reads it clears it
// first. The key is the label in the language of that moment, and a repeated label replaces the
// earlier target.
QMap<QString, NavTarget> targets;

NavScreenFactory recordingFactory()
{
    return [](const NavTarget &target, const QString &label) {
        targets.insert(label, target);
        // The opener yields no widget. That is enough here because these tests never open an
        // entry, but such a menu cannot be used in a real shell.
        return std::function<QWidget *()>([] { return static_cast<QWidget *>(nullptr); });
    };
}

// "Section: key key key" lines, groups as "group(child child)".
QStringList outline(const QList<NavSection> &sections)
{
    QStringList lines;
    for (const NavSection &section : sections) {
        QStringList keys;
        for (const NavEntry &entry : section.entries) {
            if (!entry.isGroup()) {
                keys << entry.key;
                continue;
            }
            QStringList children;
            for (const NavEntry &child : entry.children)
                children << child.key;
            keys << entry.key + u'(' + children.join(u' ') + u')';
        }
        lines << section.title + u": " + keys.join(u' ');
    }
    return lines;
}

// Lists a group's own key before those of its children, in menu order. Duplicates are kept, which
// the uniqueness test relies on.
QStringList allKeys(const QList<NavSection> &sections)
{
    QStringList keys;
    for (const NavSection &section : sections)
        for (const NavEntry &entry : section.entries) {
            keys << entry.key;
            for (const NavEntry &child : entry.children)
                keys << child.key;
        }
    return keys;
}

// Must be the complete set and not a sample: administrationEntries() subtracts its size from the
// full menu to get the number of keys other roles see.
const QStringList adminKeys = {u"team"_qs, u"roles"_qs, u"audit"_qs, u"paymentMethods"_qs, u"stores"_qs, u"webhooks"_qs};

} // namespace

class TestNavMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The tests look up targets and compare titles by their English texts, so the language is
    // fixed before the first of them runs.
    void initTestCase() { LanguageCatalog::apply(LEn); }
    void fullMenuHasUniqueKeysAndEveryTarget();
    void everyEntryOpensAScreen();
    void administrationEntries_data();
    void administrationEntries();
    void cashierSeesOnlyTheCounter();
    void customRoleWithOnlyReports();
    void customRolePermissions_data();
    void customRolePermissions();
    void findSearchesGroupsAndChildren();
    void labelsFollowTheLanguage();
};

void TestNavMenu::fullMenuHasUniqueKeysAndEveryTarget()
{
    targets.clear();
    const QList<NavSection> menu = _fullMenu(true, recordingFactory());
    const QStringList keys = allKeys(menu);
    // A set drops repeats, so the sizes differ as soon as one key occurs twice: with three keys of
    // which two are equal, it is 2 against 3.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    QCOMPARE(menu.size(), 6);
    // Exact counts, to be updated together with the menu. customRoleWithOnlyReports() expects one
    // report fewer.
    QCOMPARE(_find(menu, QStringLiteral("reports"))->children.size(), 19);
    // A sample of targets: the factory receives what each entry opens.
    QCOMPARE(targets.value(QStringLiteral("Stock report")).name, QStringLiteral("stock"));
    QCOMPARE(int(targets.value(QStringLiteral("Stock report")).kind), int(NavTarget::Kind::Report));
    QCOMPARE(int(targets.value(QStringLiteral("Tax report")).kind), int(NavTarget::Kind::TableReport));
    QCOMPARE(targets.value(QStringLiteral("Purchase bills")).variant, QStringLiteral("purchase"));
    QCOMPARE(targets.value(QStringLiteral("Receipts & payments")).name, QStringLiteral("payments"));
    QCOMPARE(int(targets.value(QStringLiteral("Webhooks")).kind), int(NavTarget::Kind::ResourceList));
    // The keys come from this same menu, so each lookup finds its entry and can be dereferenced.
    // The rule checked is that being a group and having children always go together.
    for (const QString &key : keys) {
        const NavEntry entry = *_find(menu, key);
        QVERIFY2(entry.isGroup() == !entry.children.isEmpty(), qPrintable(key));
    }
}

// Every entry opens a screen of its own, a record description (whose label
// and icon it shows) or is on the one list of screens still to build: a
// mistyped name cannot turn into a "coming soon" page unnoticed.
void TestNavMenu::everyEntryOpensAScreen()
{
    QList<std::pair<NavTarget, QString>> leaves;
    const NavScreenFactory factory = [&leaves](const NavTarget &target, const QString &label) {
        // A list instead of the shared map, so that two entries with the same label would both be
        // examined.
        leaves.append({target, label});
        return std::function<QWidget *()>([] { return static_cast<QWidget *>(nullptr); });
    };
    _fullMenu(true, factory);
    // Guards the loop below, which would pass without checking anything if the factory were not
    // called.
    QVERIFY(leaves.size() > 60);
    int described = 0;
    for (const auto &[target, label] : leaves) {
        const Served served = servedBy(target);
        QVERIFY2(served != Served::Unknown, qPrintable(label + u" opens the unknown " + target.name));
        if (served != Served::Description)
            continue;
        ++described;
        // The spec is used without a null check: servedBy() answering Description is taken to mean
        // that the catalog has one under this name.
        const ResourceSpec *spec = findResourceSpec(target.name);
        QCOMPARE(label, shown(spec->label));
    }
    // The number of entries that open a record description. It changes whenever such an entry is
    // added, removed or given a screen of its own.
    QCOMPARE(described, 34);
    // And the walk would notice a typo.
    QCOMPARE(servedBy({NavTarget::Kind::ResourceList, u"cheque"_qs, {}}), Served::Unknown);
    QCOMPARE(servedBy({NavTarget::Kind::Screen, u"SettingScreen"_qs, {}}), Served::Unknown);
}

void TestNavMenu::administrationEntries_data()
{
    QTest::addColumn<QByteArray>("company");
    QTest::addColumn<bool>("seesAdministration");

    QTest::newRow("owner") << QByteArray(R"({"id":1,"role":"owner"})") << true;
    QTest::newRow("admin") << QByteArray(R"({"id":1,"role":"admin"})") << true;
    QTest::newRow("accountant") << QByteArray(R"({"id":1,"role":"accountant"})") << false;
    QTest::newRow("viewer") << QByteArray(R"({"id":1,"role":"viewer"})") << false;
    // A company without a role is still given a menu, only without the administration entries.
    QTest::newRow("no role") << QByteArray(R"({"id":1})") << false;
}

void TestNavMenu::administrationEntries()
{
    QFETCH(QByteArray, company);
    QFETCH(bool, seesAdministration);

    Session session(company);
    const QList<NavSection> menu = buildMenu(*session.state, recordingFactory());
    const QStringList keys = allKeys(menu);
    const QStringList full = allKeys(_fullMenu(true, recordingFactory()));
    // Comparing the size as well as the keys shows that nothing else is missing: an accountant
    // sees exactly the full menu less the 6 administration entries.
    QCOMPARE(keys.size(), full.size() - (seesAdministration ? 0 : adminKeys.size()));
    for (const QString &key : adminKeys)
        QCOMPARE(keys.contains(key), seesAdministration);
}

void TestNavMenu::cashierSeesOnlyTheCounter()
{
    Session session(R"({"id":1,"role":"cashier"})");
    // The whole outline is compared, so one entry more or less for this role is noticed. There is
    // no overview section and so no dashboard.
    QCOMPARE(outline(buildMenu(*session.state, recordingFactory())),
             (QStringList{u"Sales & revenue: sales pos contacts"_qs, u"Purchases & inventory: items"_qs,
                          u"Support & system: chat support settings"_qs}));
}

void TestNavMenu::customRoleWithOnlyReports()
{
    Session session(R"({"id":1,"role":"role:auditor","permissions":{"reports":"read"}})");
    const QList<NavSection> menu = buildMenu(*session.state, recordingFactory());
    QCOMPARE(menu.size(), 3);
    QCOMPARE(outline(menu).first(), QStringLiteral("Overview: dashboard"));
    QCOMPARE(outline(menu).last(), QStringLiteral("Support & system: chat support settings"));
    QCOMPARE(menu[1].title, QStringLiteral("Accounting & finance"));
    QCOMPARE(menu[1].entries.size(), 1);
    const NavEntry reports = menu[1].entries.first();
    QCOMPARE(reports.key, QStringLiteral("reports"));
    // One fewer than the 19 reports of the full menu. The permission covers "reports" alone, and
    // the report by salesperson must not be found.
    QCOMPARE(reports.children.size(), 18);
    QVERIFY(!_find(menu, QStringLiteral("salesBySalesperson")));
}

void TestNavMenu::customRolePermissions_data()
{
    QTest::addColumn<QByteArray>("permissions");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");

    // Each row lists samples and not the complete menu. Writing includes seeing, while price lists
    // and the point of sale stay hidden although only "sales" is granted.
    QTest::newRow("write on sales") << QByteArray(R"({"sales":"write"})")
                                    << QStringList{u"sales"_qs, u"templates"_qs, u"salespeople"_qs, u"dashboard"_qs}
                                    << QStringList{u"priceLists"_qs, u"pos"_qs, u"purchase-orders"_qs, u"purchases"_qs};
    // Purchase bills are purchase documents, which the service guards by "purchases".
    QTest::newRow("read on purchases") << QByteArray(R"({"purchases":"read"})")
                                       << QStringList{u"purchases"_qs, u"purchase-orders"_qs, u"landed-costs"_qs}
                                       << QStringList{u"sales"_qs, u"items"_qs};
    // A level of "none" counts as no permission. Bank reconciliation goes with the cash entries
    // here, not with the accounting ones.
    QTest::newRow("none hides") << QByteArray(R"({"cash":"none","accounting":"read"})")
                                << QStringList{u"accounts"_qs, u"rates"_qs, u"openingBalances"_qs}
                                << QStringList{u"cashBoxes"_qs, u"bankReconciliation"_qs, u"cheques"_qs};
    // "full" is not taken as a level that grants anything, so a level the menu does not recognise
    // hides the entries. Settings needs no permission and remains.
    QTest::newRow("unknown level hides") << QByteArray(R"({"inventory":"full"})") << QStringList{u"settings"_qs}
                                         << QStringList{u"items"_qs, u"serials"_qs};
}

void TestNavMenu::customRolePermissions()
{
    QFETCH(QByteArray, permissions);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);

    Session session(R"({"id":1,"role":"role:custom","permissions":)" + permissions + "}");
    const QList<NavSection> menu = buildMenu(*session.state, recordingFactory());
    // _find() gives null for a missing entry, which makes it usable as a condition. The key is
    // passed as the message, so a failure names the entry.
    for (const QString &key : visible)
        QVERIFY2(_find(menu, key), qPrintable(key));
    for (const QString &key : hidden)
        QVERIFY2(!_find(menu, key), qPrintable(key));
    // An emptied group disappears with its section when nothing else is left.
    for (const NavSection &section : menu)
        QVERIFY(!section.entries.isEmpty());
}

void TestNavMenu::findSearchesGroupsAndChildren()
{
    Session session(R"({"id":1,"role":"viewer"})");
    const QList<NavSection> menu = buildMenu(*session.state, recordingFactory());
    // The lookup covers both levels: "cash" is a group standing in its section, "cheques" is an
    // entry inside a group. A key removed by the role and one that never existed both give null.
    QVERIFY(_find(menu, QStringLiteral("cash"))->isGroup());
    QCOMPARE(_find(menu, QStringLiteral("cash"))->children.size(), 6);
    QCOMPARE(_find(menu, QStringLiteral("cheques"))->label, QStringLiteral("Cheques"));
    QVERIFY(!_find(menu, QStringLiteral("cheques"))->isGroup());
    QVERIFY(!_find(menu, QStringLiteral("webhooks")));  // administrators only
    QVERIFY(!_find(menu, QStringLiteral("nothing")));
}

void TestNavMenu::labelsFollowTheLanguage()
{
    Session session(R"({"id":1,"role":"owner"})");
    LanguageCatalog::apply(LAr);
    const QList<NavSection> arabic = buildMenu(*session.state, recordingFactory());
    // Switching back before the comparisons shows that a menu keeps the texts of the language it
    // was built in: the Arabic one is still Arabic below. The keys are the same in both, so code
    // can rely on them whatever the language.
    LanguageCatalog::apply(LEn);
    const QList<NavSection> english = buildMenu(*session.state, recordingFactory());
    QCOMPARE(allKeys(arabic), allKeys(english));
    QCOMPARE(english[0].title, QStringLiteral("Overview"));
    QCOMPARE(arabic[0].title, QStringLiteral("نظرة عامة"));
    QCOMPARE(_find(arabic, QStringLiteral("sales"))->label, QStringLiteral("فواتير المبيعات"));
}

QTEST_MAIN(TestNavMenu)
#include "tst_nav_menu.moc"
