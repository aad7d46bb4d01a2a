// Spreadsheet import of items and contacts, end to end against quibelar-sandbox
// run as a process and driven through the client's multipart upload: CSV as
// spreadsheet programs write it, XLSX workbooks made by spreadsheet libraries,
// row-by-row refusals with the file's row numbers, dry runs that write
// nothing, real runs that create and then update by SKU or code and reach
// clients through the pull, refused files and rights.

#include "core/api.h"
#include "demo_accounts.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/failure.h"
#include "support/json_compare.h"

#include <QFile>
#include <QTest>
#include <QUuid>

#include <memory>

namespace {

// rights() pins down what these three accounts may import: the owner anything the service knows,
// the cashier contacts but not items, the viewer neither.
const QString ownerEmail = QStringLiteral("demo@quibelar.test");
const QString cashierEmail = QStringLiteral("cashier@quibelar.test");
const QString viewerEmail = QStringLiteral("viewer@quibelar.test");

// Id128 writes the UUID as bare hex digits, so the first eight make a suffix without hyphens:
// "CSV-" becomes something like "CSV-3F2A91BC". The tests share one running sandbox, and a fixed
// SKU would turn a later row's create into an update.
QString unique(const QString &prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
}

// Stops the whole run with qFatal when the file can't be opened. A QVERIFY can't stand here,
// because it leaves the function with a bare return and this one has to return bytes.
QByteArray fixture(const QString &name)
{
    // The macro has to expand to a string literal, since it is joined to "/" by the compiler
    // before QStringLiteral sees it.
    QFile file(QStringLiteral(QUIBELAR_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    return file.readAll();
}

// Keeps the order of the report and any repeats, so comparing the result with a list checks which
// rows were refused, in what order, and that none is listed twice.
QList<qint64> errorRows(const Json &report)
{
    QList<qint64> rows;
    for (const Json &error : report.at("errors"))
        rows.append(error.at("row").get<qint64>());
    return rows;
}

// Gives the messages of the first entry for `row`. A row that was not refused gives an empty list,
// so the caller's comparison fails there instead of an exception being thrown.
QStringList messagesOfRow(const Json &report, qint64 row)
{
    for (const Json &error : report.at("errors"))
        if (error.at("row") == row)
            return error.at("messages").get<QStringList>();
    return {};
}

} // namespace

// QTest keeps the cells of a data table as meta-type values, so a column type of our own is
// declared here; rights_data() has a std::optional<int> column.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(std::optional<int>)

class TestSandboxImportE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this slot once before the others, and runs none of them if a check in it fails.
    void initTestCase();

    // A slot ending in _data fills a table, and QTest then runs the slot of the same name once for
    // each row of it.
    void csvAsSpreadsheetProgramsWriteIt_data();
    void csvAsSpreadsheetProgramsWriteIt();
    void rowNumbersAreThoseOfTheSheet();
    void thousandRowsWithFiveBadOnes();
    void updatesKeepWhatTheRowLeavesEmpty();
    void formulaGuardOfExportsIsDropped();
    void xlsxWithSharedStrings();
    void xlsxWithInlineStringsAndTurkishHeaders();
    void refusedFiles_data();
    void refusedFiles();
    void rights_data();
    void rights();

private:
    // Uploads as the owner and returns the service's report. Tests that expect the upload itself
    // to be refused call upload() inside failureOf() instead, because this helper hands back only
    // a report.
    Json _import(const QString &target, const QByteArray &bytes, const QString &fileName, bool dryRun,
                 const QString &lang = QStringLiteral("en"));
    // The records of `table` whose `member` is `value`.
    Json _find(const QString &path, const QString &member, const QString &value);
    // The number of items whose SKU, name or barcode holds `text`.
    qint64 _itemsMatching(const QString &text);

    // Must stay declared before _sessions, which is built from it: members are constructed in the
    // order of declaration and destroyed in reverse.
    SandboxProcess _sandbox;
    demo::Sessions _sessions{_sandbox};
    qint64 _company = 0;
};

Json TestSandboxImportE2e::_import(const QString &target, const QByteArray &bytes, const QString &fileName, bool dryRun,
                                   const QString &lang)
{
    // Form fields travel as text, so the flag goes out as "1" or "0" rather than as a JSON
    // boolean.
    return await(_sessions.as(ownerEmail, lang)->upload(QStringLiteral("import/") + target, bytes, fileName,
                                               {{QStringLiteral("dry_run"), dryRun ? QStringLiteral("1") : QStringLiteral("0")}}));
}

// `member` becomes the name of the query parameter, so the service does the filtering. The answer
// is an array; callers that take .at(0) get an exception when nothing matched.
Json TestSandboxImportE2e::_find(const QString &path, const QString &member, const QString &value)
{
    return await(_sessions.as(ownerEmail)->get(path, {{member.toStdString(), value}}));
}

qint64 TestSandboxImportE2e::_itemsMatching(const QString &text)
{
    // Only meta.total is read, which counts the matches over all pages. One item per page is
    // therefore enough to learn that 995 match, and keeps the answer small.
    const Json page = await(_sessions.as(ownerEmail)->get(QStringLiteral("items"), {{"q", text}, {"per_page", 1}}));
    return page.at("meta").at("total").get<qint64>();
}

void TestSandboxImportE2e::initTestCase()
{
    // The process has to be up before the next line, which already talks to it to open the
    // company. The sandbox's own error text goes into the failure message.
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    _company = _sessions.openFirstCompany(ownerEmail);
}

// Each file carries the mark %SKU%, which the test swaps for a fresh SKU. Files with no kind
// column expect "stock", the kind an item gets when none is given.
void TestSandboxImportE2e::csvAsSpreadsheetProgramsWriteIt_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("salePrice");
    QTest::addColumn<QString>("kind");

    QTest::newRow("comma, LF") << QByteArray("name,sku,sale price,kind\nPlain tea,%SKU%,4.5,service\n")
                               << QStringLiteral("Plain tea") << 4.5 << QStringLiteral("service");
    // The three bytes in front are the UTF-8 byte order mark. Unless the reader drops them they
    // stick to the first header, which then no longer reads as "name". The headers here also
    // differ in case from those of the row above.
    QTest::newRow("byte order mark, CRLF")
        << QByteArray("\xEF\xBB\xBFName,SKU,Sale Price\r\nGreen tea,%SKU%,3.25\r\n") << QStringLiteral("Green tea") << 3.25 << QStringLiteral("stock");
    // With semicolons between the fields, a comma can be the decimal sign: 12,50 must arrive as
    // 12.5. Splitting this line at its commas would cut the prices in two.
    QTest::newRow("semicolon, decimal comma")
        << QByteArray("name;sku;sale price;purchase price\nBlack tea;%SKU%;12,50;8,75\n") << QStringLiteral("Black tea") << 12.5 << QStringLiteral("stock");
    // Inside quotes a comma and a line break belong to the value, and a doubled quote stands for
    // one. The price is quoted as well and still has to be read as a number.
    QTest::newRow("quoted comma, quote and line break")
        << QByteArray("name,sku,sale price\n\"Tea, \"\"Ceylon\"\"\nlarge box\",%SKU%,\"7\"\n")
        << QStringLiteral("Tea, \"Ceylon\"\nlarge box") << 7.0 << QStringLiteral("stock");
    // The semicolon inside "Mint; dried" must not split the field, the mark in front must not hide
    // the opening quote, and the last record counts although no line break ends it. "Bundle" is
    // accepted for the kind "bundle".
    QTest::newRow("semicolon with quoted semicolons, no final line break")
        << QByteArray("\xEF\xBB\xBF\"name\";\"sku\";\"kind\";\"sale price\"\r\n\"Mint; dried\";%SKU%;Bundle;2")
        << QStringLiteral("Mint; dried") << 2.0 << QStringLiteral("bundle");
    // The upload is made in English, the default of _import(), so headers and kind labels have to
    // be recognised whatever the language of the request.
    QTest::newRow("Arabic headers and kind label")
        << QByteArray("الاسم,رمز الصنف,النوع,سعر البيع\nشاي أخضر,%SKU%,خدمة,9\n") << QStringLiteral("شاي أخضر") << 9.0 << QStringLiteral("service");
}

void TestSandboxImportE2e::csvAsSpreadsheetProgramsWriteIt()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, name);
    QFETCH(double, salePrice);
    QFETCH(QString, kind);
    const QString sku = unique(QStringLiteral("CSV-"));
    // QFETCH made a local copy of the table's cell, so the row itself keeps its mark. The swap
    // works on bytes and leaves the byte order mark and the Arabic text as they are.
    csv.replace("%SKU%", sku.toUtf8());

    const Json report = _import(QStringLiteral("items"), csv, QStringLiteral("items.csv"), false);
    QCOMPARE_JSON(report.at("errors"), Json::array());
    QCOMPARE(report.at("created").get<int>(), 1);
    // The header is row 1, so the single record is row 2, even where its name holds a line break.
    QCOMPARE(report.at("preview").at(0).at("row").get<int>(), 2);
    QCOMPARE(report.at("preview").at(0).at("name").get<QString>(), name);

    const Json found = _find(QStringLiteral("items"), QStringLiteral("sku"), sku);
    QCOMPARE(found.size(), std::size_t(1));
    // A plain name column fills the language of the request. That is English here, so even the
    // Arabic name is stored under "en".
    QCOMPARE(found[0].at("name").at("en").get<QString>(), name);
    QCOMPARE(found[0].at("sale_price").get<double>(), salePrice);
    QCOMPARE(found[0].at("kind").get<QString>(), kind);
}

// Rows are counted as records of the sheet, not as lines of text. The header is 1, the two-line
// name 2, the blank row 3, the bad price 4 and the last row 5; counted by lines, the bad price
// would be on 5.
void TestSandboxImportE2e::rowNumbersAreThoseOfTheSheet()
{
    const QString prefix = unique(QStringLiteral("ROWS-"));
    // Row 2 spans two lines, row 3 is blank: the bad price is on row 4 as a
    // spreadsheet program shows the file.
    const QByteArray csv = QStringLiteral("name,sku,sale price\r\n"
                                          "\"Two\r\nlines\",%1-A,1\r\n"
                                          "\r\n"
                                          "Bad price,%1-B,twelve\r\n"
                                          "Fine,%1-C,3\r\n")
                               .arg(prefix)
                               .toUtf8();
    const Json report = _import(QStringLiteral("items"), csv, QStringLiteral("rows.csv"), true);
    QCOMPARE(errorRows(report), (QList<qint64>{4}));
    // The message names the field sale_price, although the header in the file is written "sale
    // price".
    QCOMPARE(messagesOfRow(report, 4), QStringList{QStringLiteral("The sale_price field must be a number.")});
    // The preview leaves refused rows out, so its second entry is row 5 and not row 4.
    QCOMPARE(report.at("preview").at(0).at("row").get<int>(), 2);
    QCOMPARE(report.at("preview").at(1).at("row").get<int>(), 5);
}

void TestSandboxImportE2e::thousandRowsWithFiveBadOnes()
{
    const QString prefix = unique(QStringLiteral("BULK-"));
    // Data rows are file rows 2 to 1001.
    const QMap<int, QByteArray> bad = {
        {7, ",%1-0007,5,stock\n"},                  // no name
        {120, "Item 120,%1-0120,cheap,stock\n"},    // a price that is no number
        {480, "Item 480,%1-0480,5,gadget\n"},       // an unknown kind
        {777, "Item 777,%1-0100,5,stock\n"},        // the SKU of row 100 again
        {1001, "Item 1001,%1-1001,-,service\n"},    // a price that is no number either
    };
    // The header takes row 1, which lets the loop below use its counter as the file's row number:
    // 2 to 1001, a thousand data rows.
    QByteArray csv = "name,sku,sale price,kind\n";
    for (int row = 2; row <= 1001; ++row) {
        // A good row 100 becomes "Item 100,%1-0100,5,stock". The four-digit padding is what makes
        // the SKU on bad row 777 equal to the one on row 100.
        const QByteArray line = bad.contains(row) ? bad.value(row)
                                                  : QByteArray("Item " + QByteArray::number(row) + ",%1-" +
                                                               QByteArray::number(row).rightJustified(4, '0') + ",5,stock\n");
        // The prefix is filled in line by line, for good and bad rows alike, so every SKU in the
        // file starts with it and a search for the prefix finds this test's items.
        csv += QString::fromUtf8(line).arg(prefix).toUtf8();
    }

    const Json dry = _import(QStringLiteral("items"), csv, QStringLiteral("bulk.csv"), true);
    // The refused rows come in file order, and one bad row does not stop the reading of those
    // after it.
    QCOMPARE(errorRows(dry), (QList<qint64>{7, 120, 480, 777, 1001}));
    QCOMPARE(messagesOfRow(dry, 7), QStringList{QStringLiteral("The name field is required.")});
    QCOMPARE(messagesOfRow(dry, 120), QStringList{QStringLiteral("The sale_price field must be a number.")});
    QCOMPARE(messagesOfRow(dry, 480), QStringList{QStringLiteral("The selected kind is invalid.")});
    // Of two rows with the same SKU the first is kept and the later one refused, with a message
    // that points back to the first.
    QCOMPARE(messagesOfRow(dry, 777), QStringList{QStringLiteral("The sku \"%1-0100\" is already on row 100 of this file.").arg(prefix)});
    // 1000 data rows less the 5 refused leave 995. The dry run reports them as created although
    // the count further down still finds none.
    QCOMPARE(dry.at("created").get<int>(), 995);
    QCOMPARE(dry.at("updated").get<int>(), 0);
    // The preview lists each accepted row here; it is not cut to a first few.
    QCOMPARE(dry.at("preview").size(), std::size_t(995));
    QCOMPARE(_itemsMatching(prefix), 0);

    // What the clients hold so far: every later change comes after this cursor.
    auto owner = _sessions.as(ownerEmail);
    // Only server_time is wanted from this pull, so one record is enough. It has to be taken
    // before the real import, or the imported items could fall before the cursor and be missed.
    const QString cursor =
        await(owner->get(QStringLiteral("sync/pull"), {{"device_uuid", "e2e-import"}, {"limit", 1}})).at("server_time").get<QString>();

    const Json real = _import(QStringLiteral("items"), csv, QStringLiteral("bulk.csv"), false);
    QCOMPARE(errorRows(real), errorRows(dry));
    QCOMPARE(real.at("created").get<int>(), 995);
    QCOMPARE(_itemsMatching(prefix), 995);

    // The limit is well above 995, so one answer can hold the whole import and the test need not
    // page.
    const Json pulled = await(owner->get(QStringLiteral("sync/pull"),
                                         {{"device_uuid", "e2e-import"}, {"since", cursor}, {"limit", 5000}}));
    qsizetype imported = 0;
    // The pull may bring other items changed since the cursor, so only SKUs with this test's
    // prefix are counted. An item without a SKU member counts as having an empty one.
    for (const Json &item : pulled.at("changes").at("items"))
        imported += item.value("sku", Json("")).get<QString>().startsWith(prefix) ? 1 : 0;
    QCOMPARE(imported, 995);
    // The search may return several entries, so it is enough that one of them records the creation
    // of this item.
    const Json trail = await(owner->get(QStringLiteral("audit-logs"), {{"q", QStringLiteral("Item 1000")}}));
    QVERIFY(std::any_of(trail.begin(), trail.end(), [](const Json &entry) {
        return entry.at("action") == "created" && entry.at("subject_type") == "item" && entry.at("label") == "Item 1000";
    }));

    // The same file once more: the 995 good rows now find their items by SKU, so they update
    // instead of create and the number of items stays the same.
    const Json again = _import(QStringLiteral("items"), csv, QStringLiteral("bulk.csv"), false);
    QCOMPARE(again.at("created").get<int>(), 0);
    QCOMPARE(again.at("updated").get<int>(), 995);
    QCOMPARE(again.at("preview").at(0).at("action").get<QString>(), QStringLiteral("update"));
    QCOMPARE(_itemsMatching(prefix), 995);
}

void TestSandboxImportE2e::updatesKeepWhatTheRowLeavesEmpty()
{
    // A demo item and a demo contact, named in three languages.
    const Json item = _find(QStringLiteral("items"), QStringLiteral("sku"), QStringLiteral("FD-1001")).at(0);
    const Json contact = _find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("C-0001")).at(0);

    // The price cell is empty and must leave the price alone, while the name is given and must
    // change. The kind cell asks for "service".
    const Json items = _import(QStringLiteral("items"), "sku,name,sale price,kind\nFD-1001,Renamed rice,,service\n",
                               QStringLiteral("update.csv"), false);
    QCOMPARE(items.at("updated").get<int>(), 1);
    // Read again by the id noted before the import, which shows that the existing item was changed
    // and not a second one made with the same SKU.
    const Json itemAfter = await(_sessions.as(ownerEmail)->get(QStringLiteral("items/%1").arg(item.at("id").get<qint64>())));
    // The upload was in English, so it replaces the English name alone; the Arabic one is compared
    // with what it was before.
    QCOMPARE(itemAfter.at("name").at("en").get<QString>(), QStringLiteral("Renamed rice"));
    QCOMPARE_JSON(itemAfter.at("name").at("ar"), item.at("name").at("ar"));
    QCOMPARE_JSON(itemAfter.at("sale_price"), item.at("sale_price"));
    QCOMPARE_JSON(itemAfter.at("kind"), item.at("kind"));  // an item keeps its kind

    // The name cell is empty, yet the row is accepted because its code finds an existing contact.
    // A name column is still in the header, which the import insists on.
    const Json contacts = _import(QStringLiteral("contacts"), "code,name,city\nC-0001,,Aqaba\n",
                                  QStringLiteral("update.csv"), false, QStringLiteral("ar"));
    QCOMPARE(contacts.at("updated").get<int>(), 1);
    const Json contactAfter = await(_sessions.as(ownerEmail)->get(QStringLiteral("contacts/%1").arg(contact.at("id").get<qint64>())));
    QCOMPARE_JSON(contactAfter.at("name"), contact.at("name"));
    QCOMPARE(contactAfter.at("city").get<QString>(), QStringLiteral("Aqaba"));
    QCOMPARE_JSON(contactAfter.at("phone"), contact.at("phone"));
    // The preview shows the name the contact already has, in the language of the request, which is
    // Arabic here.
    QCOMPARE_JSON(contacts.at("preview").at(0).at("name"), contact.at("name").at("ar"));
}

// The client's exports put an apostrophe before a text a spreadsheet would
// run as a formula; importing the file back takes the text without it.
void TestSandboxImportE2e::formulaGuardOfExportsIsDropped()
{
    // The codes are fixed, so the two creations expected below hold only as long as no other test
    // imports them. The guarded name and the guarded phone check "=" and "+" as formula signs.
    const Json report = _import(QStringLiteral("contacts"),
                                "name,code,phone\n\"'=Plus Trading\",GUARD-1,'+966 0555 1234\nO'Brien,GUARD-2,'0555\n",
                                QStringLiteral("guarded.csv"), false);
    QCOMPARE(report.at("created").get<int>(), 2);
    const Json plus = _find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("GUARD-1")).at(0);
    QCOMPARE(plus.at("phone").get<QString>(), QStringLiteral("+966 0555 1234"));
    // The name may come back as one text or as an object of texts by language, so both forms are
    // read.
    QCOMPARE(json::text(plus.at("name").is_object() ? plus.at("name").at("en") : plus.at("name")), QStringLiteral("=Plus Trading"));
    // Only before a formula sign: other apostrophes are the text's own.
    const Json brien = _find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("GUARD-2")).at(0);
    QCOMPARE(json::text(brien.at("name").is_object() ? brien.at("name").at("en") : brien.at("name")), QStringLiteral("O'Brien"));
    // "'0555" keeps its apostrophe because a digit follows it, whereas "'+966 0555 1234" lost its
    // own.
    QCOMPARE(brien.at("phone").get<QString>(), QStringLiteral("'0555"));
}

void TestSandboxImportE2e::xlsxWithSharedStrings()
{
    const QByteArray workbook = fixture(QStringLiteral("contacts.xlsx"));
    // A dry run comes first with the same bytes. It reports three creations, and the search two
    // lines below shows that nothing was stored.
    const Json dry = _import(QStringLiteral("contacts"), workbook, QStringLiteral("contacts.xlsx"), true);
    QCOMPARE_JSON(dry.at("errors"), Json::array());
    QCOMPARE(dry.at("created").get<int>(), 3);
    QVERIFY(_find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("XL-001")).empty());

    const Json real = _import(QStringLiteral("contacts"), workbook, QStringLiteral("contacts.xlsx"), false);
    QCOMPARE(real.at("created").get<int>(), 3);
    QCOMPARE(real.at("preview").at(1).at("name").get<QString>(), QStringLiteral("مؤسسة الريان للتجارة"));

    const Json gulf = _find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("XL-001")).at(0);
    // Phone and tax number are expected as plain digits, without an exponent or a trailing decimal
    // part.
    QCOMPARE(gulf.at("phone").get<QString>(), QStringLiteral("962791234567"));
    QCOMPARE(gulf.at("tax_number").get<QString>(), QStringLiteral("300123456"));
    QCOMPARE_JSON(gulf.at("is_customer"), Json(false));
    QCOMPARE_JSON(gulf.at("is_supplier"), Json(true));
    // The empty e-mail cell leaves the tax number in its own column.
    const Json rayyan = _find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("XL-002")).at(0);
    QCOMPARE(rayyan.at("name").at("en").get<QString>(), QStringLiteral("مؤسسة الريان للتجارة"));
    // An empty e-mail may be left out of the record or be null; either is accepted.
    QVERIFY(!rayyan.contains("email") || rayyan.at("email").is_null());
    QCOMPARE(rayyan.at("tax_number").get<QString>(), QStringLiteral("300654321"));
    QCOMPARE(rayyan.at("city").get<QString>(), QStringLiteral("Irbid"));
    const Json anadolu = _find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("XL-003")).at(0);
    // This number has a fraction, and the fraction must survive the reading as text.
    QCOMPARE(anadolu.at("tax_number").get<QString>(), QStringLiteral("1234567890.5"));
    QCOMPARE(anadolu.at("currency").get<QString>(), QStringLiteral("USD"));
    QCOMPARE_JSON(anadolu.at("is_customer"), Json(true));
    QCOMPARE_JSON(anadolu.at("is_supplier"), Json(true));
    // Only the first sheet is read.
    QVERIFY(_find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("XL-999")).empty());

    // Importing the workbook a second time matches all three contacts by code, so nothing is
    // created.
    const Json again = _import(QStringLiteral("contacts"), workbook, QStringLiteral("contacts.xlsx"), false);
    QCOMPARE(again.at("created").get<int>(), 0);
    QCOMPARE(again.at("updated").get<int>(), 3);
}

void TestSandboxImportE2e::xlsxWithInlineStringsAndTurkishHeaders()
{
    // The request is in Turkish, so names are stored under "tr". The name sent with the upload
    // differs from that of the fixture.
    const Json report = _import(QStringLiteral("contacts"), fixture(QStringLiteral("contacts_inline.xlsx")),
                                QStringLiteral("kisiler.xlsx"), false, QStringLiteral("tr"));
    QCOMPARE_JSON(report.at("errors"), Json::array());
    QCOMPARE(report.at("created").get<int>(), 2);
    QCOMPARE(report.at("preview").at(0).at("row").get<int>(), 2);
    // The second contact is on row 4, although no error is reported for row 3: a row passed over
    // in silence still counts in the numbering.
    QCOMPARE(report.at("preview").at(1).at("row").get<int>(), 4);

    const Json ege = _find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("XL-101")).at(0);
    QCOMPARE(ege.at("name").at("tr").get<QString>(), QStringLiteral("Ege Gıda"));
    QCOMPARE(ege.at("city").get<QString>(), QStringLiteral("İzmir"));
    QCOMPARE(ege.at("phone").get<QString>(), QStringLiteral("905551112233"));
    QCOMPARE_JSON(ege.at("is_supplier"), Json(true));
    QCOMPARE_JSON(ege.at("is_customer"), Json(false));
    const Json badia = _find(QStringLiteral("contacts"), QStringLiteral("code"), QStringLiteral("XL-102")).at(0);
    QCOMPARE(badia.at("email").get<QString>(), QStringLiteral("badia@example.test"));
    QCOMPARE_JSON(badia.at("is_customer"), Json(true));
}

// Each row is a file refused as a whole, with one message for it and no report. The Arabic rows
// check that the message follows the language of the request.
void TestSandboxImportE2e::refusedFiles_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("message");

    // The length is given because the bytes contain zeros, at the first of which a plain literal
    // would end. 8 bytes up to the second line feed, 4 more, "IHDR" and the last two make 18.
    const QByteArray binary = QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xFE", 18);
    QTest::newRow("binary named .csv") << QStringLiteral("items") << binary << QStringLiteral("items.csv") << QStringLiteral("en")
                                       << QStringLiteral("The file is not a CSV or XLSX spreadsheet.");
    QTest::newRow("binary named .csv, Arabic") << QStringLiteral("items") << binary << QStringLiteral("items.csv") << QStringLiteral("ar")
                                               << QStringLiteral("الملف ليس جدول بيانات بصيغة CSV أو XLSX.");
    // In UTF-8 the byte E9 opens a sequence of three bytes, but a line feed follows it, so the
    // text is invalid.
    QTest::newRow("text that is not UTF-8") << QStringLiteral("contacts") << QByteArray("name\nCaf\xE9\n") << QStringLiteral("c.csv") << QStringLiteral("en")
                                            << QStringLiteral("The file is not a CSV or XLSX spreadsheet.");
    const QByteArray workbook = fixture(QStringLiteral("contacts.xlsx"));
    // A zip archive keeps its directory at the end, which the first half lacks. The start still
    // looks like an archive, so the file is called damaged, not unknown.
    QTest::newRow("cut-off workbook") << QStringLiteral("contacts") << workbook.left(workbook.size() / 2) << QStringLiteral("c.xlsx") << QStringLiteral("en")
                                      << QStringLiteral("The file is damaged and could not be read.");
    QTest::newRow("worksheet with broken XML, Arabic") << QStringLiteral("contacts") << fixture(QStringLiteral("bad_xml.xlsx")) << QStringLiteral("c.xlsx")
                                                       << QStringLiteral("ar") << QStringLiteral("الملف تالف ولا يمكن قراءته.");
    QTest::newRow("zip without a workbook") << QStringLiteral("contacts") << fixture(QStringLiteral("no_worksheet.xlsx")) << QStringLiteral("c.xlsx")
                                            << QStringLiteral("en") << QStringLiteral("The workbook holds no worksheet.");
    // The open quote swallows everything after it, so the end of the file is reached inside a
    // field. That is damage to the file, not a fault of one row.
    QTest::newRow("quote never closed") << QStringLiteral("items") << QByteArray("name,sku\n\"Open,A1\n") << QStringLiteral("i.csv") << QStringLiteral("en")
                                        << QStringLiteral("The file is damaged and could not be read.");
    QByteArray oversized = "name,sku\n";
    // 5,242,880 bytes of filler and 9 of header put the file just past the limit.
    oversized += QByteArray(5 * 1024 * 1024, 'x');
    QTest::newRow("over 5 MB") << QStringLiteral("items") << oversized << QStringLiteral("big.csv") << QStringLiteral("en") << QStringLiteral("The file is larger than 5 MB.");
    QTest::newRow("over 5 MB, Arabic") << QStringLiteral("items") << oversized << QStringLiteral("big.csv") << QStringLiteral("ar") << QStringLiteral("حجم الملف أكبر من 5 ميغابايت.");
    QByteArray tooManyRows = "name\n";
    // Counting from 0 gives 20,001 data rows, one more than the message allows.
    for (int row = 0; row < 20'001; ++row)
        tooManyRows += "x\n";
    QTest::newRow("over 20,000 rows") << QStringLiteral("items") << tooManyRows << QStringLiteral("rows.csv") << QStringLiteral("en")
                                      << QStringLiteral("The file may hold at most 20000 data rows.");
    // A missing name column refuses the file before any row is looked at. The Arabic row below
    // still quotes the column as "name".
    QTest::newRow("no name column") << QStringLiteral("items") << QByteArray("sku,sale price\nA-1,5\n") << QStringLiteral("i.csv") << QStringLiteral("en")
                                    << QStringLiteral("The file has no \"name\" column in its header row.");
    QTest::newRow("no name column, Arabic") << QStringLiteral("contacts") << QByteArray("code;phone\nC-1;0791\n") << QStringLiteral("c.csv") << QStringLiteral("ar")
                                            << QStringLiteral("لا يحتوي صف العناوين في الملف على العمود \"name\".");
    // A blank line under the header is not a data row, so this counts as a file with none.
    QTest::newRow("header only") << QStringLiteral("items") << QByteArray("name,sku\r\n\r\n") << QStringLiteral("i.csv") << QStringLiteral("en")
                                 << QStringLiteral("The file holds no data rows under its header row.");
    // An empty upload is answered as if no file had been chosen, not as an unreadable one.
    QTest::newRow("empty file") << QStringLiteral("items") << QByteArray() << QStringLiteral("i.csv") << QStringLiteral("en") << QStringLiteral("Choose a CSV or XLSX file to import.");
}

void TestSandboxImportE2e::refusedFiles()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(QString, lang);
    QFETCH(QString, message);

    // dry_run is "0", so the refusal is that of a real import. QVERIFY leaves the test when there
    // is no failure, and so guards the two reads of `failure` after it.
    const std::optional<ApiException> failure = failureOf(
        _sessions.as(ownerEmail, lang)->upload(QStringLiteral("import/") + target, bytes, fileName, {{QStringLiteral("dry_run"), QStringLiteral("0")}}));
    QVERIFY(failure);
    QCOMPARE(failure->status, std::optional<int>(422));
    QCOMPARE(failure->message, message);
}

// An empty status means that the import must succeed.
void TestSandboxImportE2e::rights_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("target");
    QTest::addColumn<std::optional<int>>("status");

    QTest::newRow("cashier, items") << cashierEmail << QStringLiteral("items") << std::optional<int>(403);
    QTest::newRow("viewer, items") << viewerEmail << QStringLiteral("items") << std::optional<int>(403);
    QTest::newRow("viewer, contacts") << viewerEmail << QStringLiteral("contacts") << std::optional<int>(403);
    QTest::newRow("cashier, contacts") << cashierEmail << QStringLiteral("contacts") << std::optional<int>();
    // Sent as the owner, so a lack of rights can't be the reason for the refusal.
    QTest::newRow("unknown target") << ownerEmail << QStringLiteral("invoices") << std::optional<int>(404);
}

void TestSandboxImportE2e::rights()
{
    QFETCH(QString, email);
    QFETCH(QString, target);
    QFETCH(std::optional<int>, status);

    const QString name = unique(QStringLiteral("Rights "));
    // The smallest file that imports: a name column and one row. The name is unique, so the search
    // below finds this row or nothing.
    const std::optional<ApiException> failure = failureOf(_sessions.as(email)->upload(
        QStringLiteral("import/") + target, "name\n" + name.toUtf8() + "\n", QStringLiteral("r.csv"),
        {{QStringLiteral("dry_run"), QStringLiteral("0")}}));
    // Success is turned into an empty status, so one comparison covers both the refused and the
    // accepted rows of the table.
    QCOMPARE(failure ? failure->status : std::nullopt, status);
    // The owner does the looking, so the tested account's right to read plays no part. For the
    // unknown target the contacts are searched instead.
    const Json written = await(_sessions.as(ownerEmail)->get(target == u"invoices" ? QStringLiteral("contacts") : target,
                                                     {{"q", name}}));
    // A refused import must have written nothing, an accepted one exactly one record.
    QCOMPARE(written.size(), std::size_t(status ? 0 : 1));
}

// Runs the tests with an event loop but no GUI. The .moc is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestSandboxImportE2e)
#include "tst_sandbox_import_e2e.moc"
