// Bank reconciliation end to end against quibelar-sandbox run as a process:
// a statement of the demo bank account made from its receipts and payments,
// with bank charges the books lack, read from CSV as banks write it; matched
// automatically, two lines by hand, the charges booked as entries that reach
// the trial balance, and closed, after which the documents behind it refuse
// to change. The same statement as a workbook with decimal commas and
// day-first dates reads to the same lines; files the bank formats vary in,
// files that cannot be read, and the rules of matching and closing.

#include "core/api.h"
#include "demo_accounts.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/failure.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The statement lines the tests build, as the bank shows them.
struct BankLine {
    // ISO text, yyyy-MM-dd, so that comparing the strings orders the lines by day.
    QString date;
    QString description;
    // The number of the document behind the line, by which the test finds it again; empty for the
    // bank's own charges, which have no document.
    QString reference;
    QString amount;  // a plain decimal text
};

// Fixes two decimals and a point, so that amounts compare as text: -0.5 becomes "-0.50" and 1500
// becomes "1500.00".
QString plain(double amount)
{
    return QString::number(amount, 'f', 2);
}

// An amount in one of the ways bank exports write them, by `style`.
QByteArray csvAmount(const QString &amount, int style)
{
    // The sign is taken off first because the styles put it in different places: -4.50 comes out
    // as -4.50, "-4.50" in quotes, (4.50) or 4.50- for styles 0 to 3.
    const bool negative = amount.startsWith(u'-');
    const QString magnitude = negative ? amount.mid(1) : amount;
    const double value = magnitude.toDouble();
    // Named as English so that the machine's own locale cannot change the separators: 1037.13
    // gives 1,037.13, and amounts under a thousand gain no comma.
    const QString grouped = QLocale(QLocale::English).toString(value, 'f', 2);
    QString text;
    switch (style % 4) {
    case 0:
        text = negative ? QString(u'-' + magnitude) : magnitude;
        break;
    case 1:  // grouped thousands, so quoted
        text = u'"' + (negative ? QString(u'-' + grouped) : grouped) + u'"';
        break;
    case 2:
        // This style marks both signs, so a positive amount carries a plus: 1000.00 is written
        // +1000.00.
        text = negative ? QString(u'(' + magnitude + u')') : QString(u'+' + magnitude);
        break;
    default:
        text = negative ? QString(magnitude + u'-') : magnitude;
        break;
    }
    return text.toUtf8();
}

// The position of a line picks its amount style, so the four styles take turns down one file. Only
// the description and the grouped amounts are quoted; the texts passed in must hold no double
// quote, and the references no comma.
QByteArray csvOf(const QList<BankLine> &lines)
{
    QByteArray csv = "Date,Description,Reference,Amount\r\n";
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const BankLine &line = lines[index];
        csv += line.date.toUtf8() + ",\"" + line.description.toUtf8() + "\"," + line.reference.toUtf8() + ','
               + csvAmount(line.amount, int(index)) + "\r\n";
    }
    return csv;
}

// The workbook the fixture script makes of the lines.
QByteArray xlsxOf(const QList<BankLine> &lines)
{
    // The folder and both files in it are deleted when this goes out of scope, which is why the
    // workbook is returned as bytes and not as a path.
    QTemporaryDir folder;
    Json list = Json::array();
    for (const BankLine &line : lines)
        list.push_back({{"date", line.date}, {"description", line.description}, {"reference", line.reference},
                        {"amount", line.amount}});
    QFile input(folder.filePath(QStringLiteral("lines.json")));
    if (!input.open(QIODevice::WriteOnly))
        qFatal("cannot write the lines for the workbook");
    input.write(QByteArray::fromStdString(list.dump()));
    // Closing flushes the lines to disk; the script opens the file by name and could otherwise
    // find it empty or cut short.
    input.close();
    const QString output = folder.filePath(QStringLiteral("statement.xlsx"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(QUIBELAR_FIXTURES_DIR "/make_statement_xlsx.py"), input.fileName(), output});
    // False from waitForFinished covers both a script that never started and one still running
    // after a minute. qFatal ends the whole run, since QVERIFY returns no value and so cannot
    // stand in a function that returns bytes.
    if (!python.waitForFinished(60'000) || python.exitCode() != 0)
        qFatal("the workbook script failed: %s", python.readAllStandardError().constData());
    QFile workbook(output);
    if (!workbook.open(QIODevice::ReadOnly))
        qFatal("the workbook script wrote nothing");
    return workbook.readAll();
}

// One line as date|description|reference|amount, the form the expected lines of the format tests
// are written in. A line without a reference shows two bars together, as in 2026-03-06|Fee||-0.50.
QString lineText(const Json &line)
{
    return line.at("date").get<QString>() + u'|' + line.at("description").get<QString>() + u'|'
           + line.at("reference").get<QString>() + u'|' + plain(line.at("amount").get<double>());
}

// Keeps the order of the page, so comparing two such lists also checks that the lines come in the
// same order.
QStringList linesOf(const Json &page)
{
    QStringList texts;
    for (const Json &line : page.at("lines"))
        texts << lineText(line);
    return texts;
}

// Finds the first line with this reference, on any date when none is given, and returns null when
// there is none. The pointer leads into the page passed in, so it must not be used once that page
// has been assigned a new reply.
const Json *lineWith(const Json &page, const QString &reference, const QString &date = {})
{
    for (const Json &line : page.at("lines"))
        if (line.at("reference").get<QString>() == reference && (date.isEmpty() || line.at("date").get<QString>() == date))
            return &line;
    return nullptr;
}

qint64 idOf(const Json &row)
{
    return row.at("id").get<qint64>();
}

} // namespace

Q_DECLARE_METATYPE(Json)

class TestBankReconciliationE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs the slots in the order declared here, and all of them share one sandbox, so
    // entries booked by one test are still in the books for the next. This one runs first and
    // takes its lines from the documents the demo company came with.
    void statementFromTheBooksReconciles();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // for each row.
    void bankFormats_data();
    void bankFormats();
    void unreadableFilesNameTheRow_data();
    void unreadableFilesNameTheRow();
    void bookBalanceIsTheCashBoxBalance_data();
    void bookBalanceIsTheCashBoxBalance();
    void closingNeedsEveryLineAndTheBalances();
    void matchingIsOneToOne();
    void rights();

private:
    // The Api lives until the end of the full expression that calls this, so the reply has to be
    // awaited within that expression; a call kept for later would outlive its Api.
    std::unique_ptr<Api> _owner() { return _sessions.as(demo::owner); }
    Json _upload(const QByteArray &bytes, const QString &fileName, qint64 box,
                 const QMap<QString, QString> &fields = {});
    std::optional<ApiException> _uploadFailure(const QByteArray &bytes, const QString &fileName, qint64 box);
    void _remove(const Json &page);
    qint64 _boxOfKind(const QString &kind, int skip = 0);
    Json _dashboardBox(qint64 box);

    // Declared before the sessions, which are built from it: members are constructed in this order
    // and destroyed in reverse, so the sessions go before the process they talk to.
    SandboxProcess _sandbox;
    demo::Sessions _sessions{_sandbox};
    // Read once in initTestCase and used from then on to find boxes by kind, and the bank's
    // account in the chart.
    Json _boxes;
};

Json TestBankReconciliationE2e::_upload(const QByteArray &bytes, const QString &fileName, qint64 box,
                                        const QMap<QString, QString> &fields)
{
    // The box is inserted last, so the box argument wins over a cash_box_id that the caller may
    // have put among the fields.
    QMap<QString, QString> sent = fields;
    sent.insert(QStringLiteral("cash_box_id"), QString::number(box));
    return await(_owner()->upload(QStringLiteral("bank-statements"), bytes, fileName, sent));
}

// The counterpart of _upload for files that should be refused: it hands back the server's refusal
// for the caller to check, status and message, where _upload hands back the page.
std::optional<ApiException> TestBankReconciliationE2e::_uploadFailure(const QByteArray &bytes, const QString &fileName,
                                                                      qint64 box)
{
    return failureOf(_owner()->upload(QStringLiteral("bank-statements"), bytes, fileName,
                                      {{QStringLiteral("cash_box_id"), QString::number(box)}}));
}

// Takes any page reply, as it needs just the statement's id. Tests call it at their end, so a
// check that fails earlier leaves its statement in the sandbox.
void TestBankReconciliationE2e::_remove(const Json &page)
{
    await(_owner()->del(u"bank-statements/" + QString::number(idOf(page.at("statement")))));
}

qint64 TestBankReconciliationE2e::_boxOfKind(const QString &kind, int skip)
{
    // The count goes down only on boxes of the wanted kind, because && stops before it on the
    // others: skip 0 gives the first such box, skip 1 the second.
    for (const Json &box : _boxes)
        if (box.at("kind").get<QString>() == kind && skip-- == 0)
            return idOf(box);
    qFatal("the demo company has no such cash box");
}

// The box as the dashboard shows it, or a null value when the dashboard does not list it, which
// the caller has to check before reading the balance.
Json TestBankReconciliationE2e::_dashboardBox(qint64 box)
{
    const Json dashboard = await(_owner()->get(QStringLiteral("reports/dashboard")));
    for (const Json &cash : dashboard.at("cash"))
        if (idOf(cash) == box)
            return cash;
    return {};
}

void TestBankReconciliationE2e::initTestCase()
{
    // Nothing else can run without the process, and a failure here makes Qt Test skip all the test
    // functions.
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    _sessions.openFirstCompany(demo::owner);
    _boxes = await(_owner()->get(QStringLiteral("cash-boxes")));
    // The list may come bare or wrapped in an object under "data"; either way _boxes ends up as
    // the array that the loops go through.
    if (_boxes.is_object())
        _boxes = _boxes.at("data");
}

void TestBankReconciliationE2e::statementFromTheBooksReconciles()
{
    const qint64 bank = _boxOfKind(QStringLiteral("bank"));
    const qint64 cash = _boxOfKind(QStringLiteral("cash"));
    const QDate today = QDate::currentDate();
    // The months before last are closed in the demo books; what this test
    // writes is dated after them.
    const QDate open = QDate(today.year(), today.month(), 1).addMonths(-1);

    // The bank account's book lines as its documents tell them: receipts and
    // payments through it, its expenses, and transfers in and out of it.
    const auto listed = [this](const char *path) {
        // Asks for posted documents alone, because drafts and voided ones have no place among the
        // book lines. It reads a single page of up to 500 and does not go on to a second.
        const Json reply = await(_owner()->get(QString::fromLatin1(path), {{"status", "posted"}, {"per_page", 500}}));
        return QList<Json>(reply.at("data").begin(), reply.at("data").end());
    };
    // The sign is seen from the bank's side: a transfer of 1000 into the bank gives 1000.00, one
    // out of it gives -1000.00. The document number goes in as the reference, and the matching is
    // later checked against it.
    const auto transferLine = [bank](const Json &transfer) {
        return BankLine{transfer.at("date").get<QString>(), u"Cash "_qs + transfer.at("number").get<QString>(),
                        transfer.at("number").get<QString>(),
                        plain(transfer.at("to_box_id") == bank ? transfer.at("amount").get<double>()
                                                               : -transfer.at("amount").get<double>())};
    };
    QList<BankLine> lines;
    // The amounts come unsigned, so the kind decides: a receipt adds to the account and anything
    // else takes from it.
    for (const Json &payment : listed("payments"))
        if (payment.at("cash_box_id") == bank)
            lines << BankLine{payment.at("date").get<QString>(), u"Transfer "_qs + payment.at("number").get<QString>(),
                              payment.at("number").get<QString>(),
                              plain(payment.at("kind") == "receipt" ? payment.at("amount").get<double>()
                                                                    : -payment.at("amount").get<double>())};
    // An expense paid from the bank is money out, hence the minus on its total.
    for (const Json &expense : listed("expenses"))
        if (expense.at("cash_box_id") == bank)
            lines << BankLine{expense.at("date").get<QString>(), u"Debit "_qs + expense.at("number").get<QString>(),
                              expense.at("number").get<QString>(), plain(-expense.at("total").get<double>())};
    for (const Json &transfer : listed("cash-transfers"))
        if (transfer.at("to_box_id") == bank || transfer.at("from_box_id") == bank)
            lines << transferLine(transfer);
    QVERIFY2(lines.size() >= 10, "the demo bank account has too few book lines");
    // At most 30 are kept so that the loop below has to make at least six transfers to reach 36;
    // the test picks out the first, second and fourth of them by position.
    lines = lines.mid(0, 30);

    // With transfers between the cash box and the bank this month and last,
    // to and fro, of amounts no other document has, they make 36.
    QList<Json> transfers;
    // Even rounds pay into the bank and odd ones out of it, with amounts of 1000.00, 1037.13,
    // 1074.26, 1111.39 and so on. No two are alike, so an amount points to one transfer.
    for (qsizetype index = 0; lines.size() < 36; ++index) {
        const bool intoBank = index % 2 == 0;
        // The days step by two from the first of last month and stop at today: with only ten lines
        // from the books, 26 transfers would reach 50 days on, which can lie in the future.
        const QDate date = std::min(open.addDays(index * 2), today);
        transfers << await(_owner()->post(QStringLiteral("cash-transfers"),
                                          {{"date", date.toString(Qt::ISODate)},
                                           {"from_box_id", intoBank ? cash : bank},
                                           {"to_box_id", intoBank ? bank : cash},
                                           {"amount", 1000 + double(index) * 37.13},
                                           {"notes", "Cash and bank"}}));
        lines << transferLine(transfers.last());
    }
    QVERIFY(transfers.size() >= 4);

    // Two the bank shows ten days after the books, past what matching
    // proposes by itself: matched by hand.
    const QStringList byHand{transfers[1].at("number").get<QString>(), transfers[3].at("number").get<QString>()};
    // Only the bank's date moves; the transfer keeps its own in the books. The second transfer,
    // booked two days after the start of last month, shows on the statement twelve days after it.
    for (BankLine &line : lines)
        if (byHand.contains(line.reference))
            line.date = QDate::fromString(line.date, Qt::ISODate).addDays(10).toString(Qt::ISODate);
    // Copied after the dates were moved and before the charges join, so it holds the 36 lines that
    // have a document behind them.
    const QList<BankLine> matchedLines = lines;
    // The bank's own charges, which the books do not have yet.
    const QList<BankLine> charges{{open.addDays(2).toString(Qt::ISODate), u"Account maintenance fee"_qs, {}, u"-4.50"_qs},
                                  {open.addDays(9).toString(Qt::ISODate), u"Incoming transfer fee"_qs, {}, u"-12.00"_qs},
                                  {open.addDays(16).toString(Qt::ISODate), u"Card settlement fee"_qs, {}, u"-4.00"_qs},
                                  {open.addDays(20).toString(Qt::ISODate), u"Cheque book"_qs, {}, u"-3.25"_qs}};
    // These lines have no reference, so further down they are found by their description, which
    // differs from one to the next.
    lines << charges;
    // ISO dates sort correctly as text. The sort is stable, so lines of one day keep the order
    // they were added in.
    std::stable_sort(lines.begin(), lines.end(), [](const BankLine &one, const BankLine &other) { return one.date < other.date; });
    QCOMPARE(lines.size(), 40);

    // The name is sent with spaces around it to check that they are trimmed; the refusal to void
    // further down quotes the trimmed name.
    Json page = _upload(csvOf(lines), QStringLiteral("statement.csv"), bank,
                        {{QStringLiteral("name"), QStringLiteral("  Statement from the books  ")}});
    QCOMPARE(page.at("statement").at("name").get<QString>(), u"Statement from the books"_qs);
    QCOMPARE(page.at("lines").size(), std::size_t(40));
    const qint64 statement = idOf(page.at("statement"));

    // Matching proposes each of the others against the document it names.
    page = await(_owner()->post(u"bank-statements/%1/auto-match"_qs.arg(statement)));
    for (const BankLine &expected : matchedLines) {
        const Json *line = lineWith(page, expected.reference);
        QVERIFY2(line, qPrintable(expected.reference));
        // These two must still be open after automatic matching; had they been matched here, the
        // manual step below would prove nothing.
        if (byHand.contains(expected.reference)) {
            QVERIFY2(line->at("journal_line_id").is_null(), qPrintable(lineText(*line)));
            continue;
        }
        QCOMPARE(line->at("match_type").get<QString>(), u"auto"_qs);
        QCOMPARE(line->at("journal_line").at("entry").at("number").get<QString>(), expected.reference);
    }
    // 36 lines with a document less the two moved by ten days; the 6 left over are those two and
    // the four charges.
    QCOMPARE(page.at("matched").get<int>(), 34);
    QCOMPARE(page.at("unmatched_bank").get<int>(), 6);

    // The two by hand, from the candidates offered.
    for (const QString &reference : byHand) {
        // Looked up anew in each round, because the match below replaces the page this points
        // into.
        const Json *line = lineWith(page, reference);
        const Json candidates = await(_owner()->get(u"bank-statement-lines/%1/candidates"_qs.arg(idOf(*line))));
        QVERIFY(!candidates.empty());
        QCOMPARE(candidates.at(0).at("number").get<QString>(), reference);  // the same amount comes first
        page = await(_owner()->post(u"bank-statement-lines/%1/match"_qs.arg(idOf(*line)),
                                    {{"journal_line_id", candidates.at(0).at("id")}}));
        QCOMPARE(lineWith(page, reference)->at("match_type").get<QString>(), u"manual"_qs);
    }

    // Closing is refused while the charges are not in the books.
    const std::optional<ApiException> early = failureOf(_owner()->post(u"bank-statements/%1/close"_qs.arg(statement)));
    QVERIFY(early);
    // Four and not six, because the two lines matched by hand no longer count.
    QCOMPARE(early->message, u"4 statement lines are still unmatched."_qs);

    // The charges booked against an expense account made for them.
    const Json account = await(_owner()->post(QStringLiteral("accounts"),
                                              {{"code", "5190"}, {"name", "Bank charges"}, {"is_group", false}}));
    // Both trial balances are asked for the statement's own period, and this first one is read
    // before the charges are booked, so that the difference between them is the charges alone.
    const QString from = page.at("statement").at("start_date").get<QString>();
    const QString to = page.at("statement").at("end_date").get<QString>();
    const Json before = await(_owner()->get(QStringLiteral("reports/trial-balance"), {{"from", from}, {"to", to}}));
    for (const BankLine &charge : charges) {
        const Json *line = nullptr;
        for (const Json &candidate : page.at("lines"))
            if (candidate.at("description").get<QString>() == charge.description)
                line = &candidate;
        QVERIFY(line);
        // Each reply is a whole new page, so the line for the next charge is searched for again in
        // it. The pointer is read for the id before the assignment replaces the page.
        page = await(_owner()->post(u"bank-statement-lines/%1/create-entry"_qs.arg(idOf(*line)),
                                    {{"account_id", idOf(account)}, {"memo", charge.description}}));
        for (const Json &booked : page.at("lines"))
            if (booked.at("description").get<QString>() == charge.description) {
                QCOMPARE(booked.at("match_type").get<QString>(), u"created"_qs);
                QVERIFY(booked.at("journal_line").at("entry").at("number").get<QString>().startsWith(u"JV-"));
            }
    }
    QCOMPARE(page.at("unmatched_bank").get<int>(), 0);
    // Qt compares doubles by relative error, which leaves no margin against zero: the difference
    // has to be exactly 0.
    QCOMPARE(page.at("difference").get<double>(), 0.0);
    QCOMPARE(page.at("bank_balance").get<double>(), page.at("adjusted_book_balance").get<double>());

    page = await(_owner()->post(u"bank-statements/%1/close"_qs.arg(statement)));
    QCOMPARE(page.at("statement").at("status").get<QString>(), u"reconciled"_qs);

    // The trial balance shows the charges on their account, and the bank's
    // account the less by them.
    const Json after = await(_owner()->get(QStringLiteral("reports/trial-balance"), {{"from", from}, {"to", to}}));
    // Returns a copy of the account's row, or a null value when the report has none for it.
    const auto rowOf = [](const Json &report, qint64 id) {
        for (const Json &row : report.at("rows"))
            if (idOf(row) == id)
                return row;
        return Json();
    };
    const Json charged = rowOf(after, idOf(account));
    QVERIFY(!charged.is_null());
    QCOMPARE(charged.at("debit").get<double>(), 23.75);  // 4.50 + 12.00 + 4.00 + 3.25
    qint64 bankAccount = 0;
    // The trial balance is by account of the chart and not by cash box, so the bank box's account
    // has to be looked up first.
    for (const Json &box : _boxes)
        if (idOf(box) == bank)
            bankAccount = box.at("account_id").get<qint64>();
    // Compared in whole cents, because subtracting two large doubles need not give 23.75 exactly.
    // Money leaving the bank is a credit, so its credit side grows by 2375 cents.
    QCOMPARE(qRound64(rowOf(after, bankAccount).at("credit").get<double>() * 100)
                 - qRound64(rowOf(before, bankAccount).at("credit").get<double>() * 100),
             2375);

    // The documents on the statement are settled with the bank now.
    const Json settled = transfers[0];
    // The first transfer was matched automatically, so this shows that a document need not be
    // matched by hand to be held by a closed statement. The same transfer is voided successfully
    // once the statement is gone.
    const std::optional<ApiException> voiding =
        failureOf(_owner()->post(u"cash-transfers/%1/void"_qs.arg(idOf(settled))));
    QVERIFY(voiding);
    QCOMPARE(voiding->status, std::optional<int>(422));
    QCOMPARE(voiding->message, u"This document is on the reconciled bank statement Statement from the books and can "
                               "no longer be changed or voided."_qs);
    const Json list = await(_owner()->get(QStringLiteral("bank-statements")));
    QCOMPARE(list.at("data").at(0).at("status").get<QString>(), u"reconciled"_qs);
    // All 40 lines count, however they were matched: 34 automatically, 2 by hand and 4 through
    // entries made for them.
    QCOMPARE(list.at("data").at(0).at("matched_count").get<int>(), 40);

    // The same statement as a European bank's workbook reads to the same lines.
    const Json workbook = _upload(xlsxOf(lines), QStringLiteral("statement.xlsx"), bank,
                                  {{QStringLiteral("opening_balance"), QStringLiteral("1000")},
                                   {QStringLiteral("closing_balance"), QStringLiteral("-250.5")}});
    // The reconciled page is the yardstick here, so dates, texts, amounts and order must all agree
    // between the CSV and the workbook. The two balances sent along do not have to fit the lines,
    // since this statement is never closed.
    QCOMPARE(linesOf(workbook), linesOf(page));
    QCOMPARE(workbook.at("statement").at("opening_balance").get<double>(), 1000.0);
    QCOMPARE(workbook.at("statement").at("closing_balance").get<double>(), -250.5);
    QCOMPARE(workbook.at("matched").get<int>(), 0);  // its book lines are taken by the first
    _remove(workbook);

    // Deleting the reconciled statement frees its documents; its entries stay.
    _remove(page);
    const Json voided = await(_owner()->post(u"cash-transfers/%1/void"_qs.arg(idOf(settled))));
    QCOMPARE(voided.at("status").get<QString>(), u"void"_qs);
    const Json kept = await(_owner()->get(QStringLiteral("reports/trial-balance"), {{"from", from}, {"to", to}}));
    // The charges are still on their account in full, 23.75, although the statement they were
    // booked from has been deleted.
    QCOMPARE(rowOf(kept, idOf(account)).at("debit").get<double>(), 23.75);
}

void TestBankReconciliationE2e::bankFormats_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");  // date|description|reference|amount

    // The comma in "1,234.56" groups thousands, and the cell is quoted to keep it in one column.
    // The empty reference stays empty, and -0.5 is the same amount as -0.50.
    QTest::newRow("ISO dates, point and grouped thousands")
        << QByteArray("Date,Description,Reference,Amount\n2026-03-05,Salary,REF-1,\"1,234.56\"\n2026-03-06,Fee,,-0.5\n")
        << QStringList{u"2026-03-05|Salary|REF-1|1234.56"_qs, u"2026-03-06|Fee||-0.50"_qs};
    // Both days could also be read as months, so these rows pin down that 05/03/2026 is 5 March.
    // The file has no reference column, which leaves the reference empty rather than refusing the
    // file.
    QTest::newRow("day first, semicolons and decimal commas")
        << QByteArray("Date;Description;Amount\n05/03/2026;Rent;-1.234,50\n06/03/2026;Interest;0,75\n")
        << QStringList{u"2026-03-05|Rent||-1234.50"_qs, u"2026-03-06|Interest||0.75"_qs};
    // The headers are in lower case and use "details" and "ref" for the description and the
    // reference. Day and month may have one digit, and both (45.10) and 870.00- are negative.
    QTest::newRow("dotted dates, parentheses and a trailing minus")
        << QByteArray("date,details,ref,amount\n5.3.2026,Card,C-9,(45.10)\n16.3.2026,Cheque,4471,870.00-\n")
        << QStringList{u"2026-03-05|Card|C-9|-45.10"_qs, u"2026-03-16|Cheque|4471|-870.00"_qs};
    // The header is the second row here, under a title. An amount in the out column turns
    // negative, so 150 reads as -150.00, and the empty cell beside it is no error.
    QTest::newRow("money in and out columns, a title row above")
        << QByteArray("Account statement,,,\nDate,Description,Money in,Money out\n2026-03-05,Deposit,\"2,000.00\",\n"
                      "2026-03-06,Withdrawal,,150\n")
        << QStringList{u"2026-03-05|Deposit||2000.00"_qs, u"2026-03-06|Withdrawal||-150.00"_qs};
    // By itself "1,500" could be 1500 or one and a half. The 12.5 in the next row shows that the
    // point is the decimal sign, so the comma must be grouping; the deciding amount comes after
    // the doubtful one.
    QTest::newRow("three decimals after a comma group thousands when the file uses points")
        << QByteArray("Date,Description,Amount\n2026-03-05,Big,\"1,500\"\n2026-03-06,Small,12.5\n")
        << QStringList{u"2026-03-05|Big||1500.00"_qs, u"2026-03-06|Small||12.50"_qs};
    // The mirror case: 12,5 makes the comma the decimal sign, so 1.500 is fifteen hundred.
    QTest::newRow("three decimals after a point group thousands when the file uses commas")
        << QByteArray("Date;Description;Amount\n05/03/2026;Big;1.500\n06/03/2026;Small;12,5\n")
        << QStringList{u"2026-03-05|Big||1500.00"_qs, u"2026-03-06|Small||12.50"_qs};
    // The headers are the Arabic words for date, description, reference and amount, and the Arabic
    // description has to come back unchanged.
    QTest::newRow("Arabic headers")
        << QByteArray("التاريخ,البيان,المرجع,المبلغ\n2026-03-05,رسوم,R-1,-3\n")
        << QStringList{u"2026-03-05|رسوم|R-1|-3.00"_qs};
}

void TestBankReconciliationE2e::bankFormats()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    // Uploading alone is enough here, as what is tested is how the file is read; no line gets
    // matched or booked.
    const Json page = _upload(file, QStringLiteral("formats.csv"), _boxOfKind(QStringLiteral("cash")));
    QCOMPARE(linesOf(page), lines);
    _remove(page);
}

void TestBankReconciliationE2e::unreadableFilesNameTheRow_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    // Rows are counted from the header as row 1, so the second data row is row 3. The text is
    // quoted back as the file has it.
    QTest::newRow("a date that does not exist")
        << QByteArray("Date,Amount\n2026-03-05,1\n31/02/2026,5\n")
        << u"Row 3: \"31/02/2026\" is not a date (yyyy-MM-dd, dd/MM/yyyy or d.M.yyyy)."_qs;
    QTest::newRow("an amount that is no number")
        << QByteArray("Date,Amount\n2026-03-05,twelve\n") << u"Row 2: \"twelve\" is not an amount."_qs;
    // The groups after the first comma must have three digits; 12,34,5.00 is refused rather than
    // read as 12345.00.
    QTest::newRow("thousands grouped wrongly") << QByteArray("Date,Amount\n2026-03-05,\"12,34,5.00\"\n")
                                               << u"Row 2: \"12,34,5.00\" is not an amount."_qs;
    // An empty amount gets a message of its own, apart from text that is there but is no number.
    QTest::newRow("a line without its amount")
        << QByteArray("Date,Description,Amount\n2026-03-05,Fee,1\n2026-03-06,Lost,\n") << u"Row 3 needs a date and an amount."_qs;
    // The fault lies with the header as a whole, so the message names the columns needed and no
    // row.
    QTest::newRow("no amount column")
        << QByteArray("Date,Description\n2026-03-05,Fee\n")
        << u"The file needs a date column and an amount column (or in and out columns) in its header row."_qs;
    QTest::newRow("a header and nothing under it") << QByteArray("Date,Amount\n")
                                                   << u"The file holds no data rows under its header row."_qs;
    // The length is given because the bytes start with a zero; without it the constructor would
    // stop there and make an empty file.
    QTest::newRow("not a spreadsheet") << QByteArray("\x00\x01\x02", 3) << u"The file is not a CSV or XLSX spreadsheet."_qs;
}

void TestBankReconciliationE2e::unreadableFilesNameTheRow()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const qint64 box = _boxOfKind(QStringLiteral("cash"));
    // Counted before and after, so that a refused file is shown to leave no statement behind, even
    // when it fails at row 3 after a good row 2.
    const qsizetype before = await(_owner()->get(QStringLiteral("bank-statements"))).at("data").size();
    const std::optional<ApiException> refused = _uploadFailure(file, QStringLiteral("bad.csv"), box);
    QVERIFY(refused);
    QCOMPARE(refused->status, std::optional<int>(422));
    QCOMPARE(refused->message, message);
    QCOMPARE(qsizetype(await(_owner()->get(QStringLiteral("bank-statements"))).at("data").size()), before);
}

void TestBankReconciliationE2e::bookBalanceIsTheCashBoxBalance_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("skip");
    // The bank account and the e-wallet share one account of the chart, as
    // the two cash boxes share another: each box has its own book lines.
    QTest::newRow("bank account") << u"bank"_qs << 0;
    QTest::newRow("e-wallet on the bank's account") << u"wallet"_qs << 0;
    QTest::newRow("main cash box") << u"cash"_qs << 0;
}

void TestBankReconciliationE2e::bookBalanceIsTheCashBoxBalance()
{
    QFETCH(QString, kind);
    QFETCH(int, skip);
    const qint64 box = _boxOfKind(kind, skip);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // A single line dated today makes a statement that reaches up to today, which is what the
    // dashboard's balance is compared with. Its amount of 0.01 is not booked, so it does not alter
    // the book balance.
    const Json page = _upload("Date,Amount\n" + today.toUtf8() + ",0.01\n", QStringLiteral("today.csv"), box);
    const Json cash = _dashboardBox(box);
    QVERIFY(!cash.is_null());
    QCOMPARE(page.at("book_balance").get<double>(), cash.at("balance").get<double>());
    _remove(page);
}

void TestBankReconciliationE2e::closingNeedsEveryLineAndTheBalances()
{
    const qint64 bank = _boxOfKind(QStringLiteral("bank"));
    // Dated today, where the books are open.
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    // The opening 100 less 2.00 and 3.00 comes to 95, while the closing balance sent is 96, so the
    // statement is out by exactly 1.
    const QByteArray file = "Date,Description,Amount\n" + today + ",Fee,-2.00\n" + today + ",Fee,-3.00\n";
    Json page = _upload(file, QStringLiteral("fees.csv"), bank,
                        {{QStringLiteral("opening_balance"), QStringLiteral("100")},
                         {QStringLiteral("closing_balance"), QStringLiteral("96")}});
    const qint64 statement = idOf(page.at("statement"));
    Json accounts = await(_owner()->get(QStringLiteral("accounts"), {{"per_page", 500}}));
    qint64 expense = 0;
    // Requests name an account by its id, so the expense account is looked up by its code first.
    for (const Json &account : accounts.at("data"))
        if (account.at("code") == "5103")
            expense = idOf(account);
    // The loop goes through a copy of the lines, because each round assigns a new page and would
    // destroy the array under the loop.
    for (const Json &line : Json(page.at("lines")))
        page = await(_owner()->post(u"bank-statement-lines/%1/create-entry"_qs.arg(idOf(line)), {{"account_id", expense}}));
    // With no line left unmatched, the balances are the one thing that can make the closing below
    // fail.
    QCOMPARE(page.at("unmatched_bank").get<int>(), 0);
    // An entry booked without a note says where it came from.
    QCOMPARE(page.at("lines").at(0).at("journal_line").at("memo").get<QString>(), u"Bank statement line of "_qs + QString::fromUtf8(today));

    const std::optional<ApiException> refused = failureOf(_owner()->post(u"bank-statements/%1/close"_qs.arg(statement)));
    QVERIFY(refused);
    QCOMPARE(refused->message, u"The opening balance plus the statement lines comes to 95.00, not the closing balance 96.00."_qs);
    // Read again from the server, to show that the refused closing left the statement open.
    QCOMPARE(await(_owner()->get(u"bank-statements/%1"_qs.arg(statement))).at("statement").at("status").get<QString>(),
             u"open"_qs);
    _remove(page);
}

void TestBankReconciliationE2e::matchingIsOneToOne()
{
    const qint64 wallet = _boxOfKind(QStringLiteral("wallet"));
    const qint64 bank = _boxOfKind(QStringLiteral("bank"));
    // Two lines of the same amount and day, and a book entry for the first.
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    const QByteArray file = "Date,Description,Amount\n" + today + ",One,-61.37\n" + today + ",Two,-61.37\n";
    // Placed on the wallet because it shares its account in the chart with the bank, which the
    // cash box check further down depends on.
    Json page = _upload(file, QStringLiteral("twice.csv"), wallet);
    const qint64 statement = idOf(page.at("statement"));
    const qint64 first = idOf(page.at("lines").at(0));
    const qint64 second = idOf(page.at("lines").at(1));
    Json accounts = await(_owner()->get(QStringLiteral("accounts"), {{"per_page", 500}}));
    qint64 expense = 0;
    for (const Json &account : accounts.at("data"))
        if (account.at("code") == "5103")
            expense = idOf(account);
    page = await(_owner()->post(u"bank-statement-lines/%1/create-entry"_qs.arg(first), {{"account_id", expense}}));
    // This is the id of the posting on the wallet's side of the new entry, the thing a statement
    // line is matched to, and not the id of the entry itself.
    const qint64 booked = page.at("lines").at(0).at("journal_line_id").get<qint64>();

    // The entry stands for the first line only: offered to no other, and
    // refused to the second when named.
    for (const Json &candidate : await(_owner()->get(u"bank-statement-lines/%1/candidates"_qs.arg(second))))
        QVERIFY(idOf(candidate) != booked);
    std::optional<ApiException> refused = failureOf(_owner()->post(u"bank-statement-lines/%1/match"_qs.arg(second),
                                                                   {{"journal_line_id", booked}}));
    QVERIFY(refused);
    QCOMPARE(refused->message, u"This book entry is matched to another statement line."_qs);
    // A matched line takes no second book line, and the bank account's
    // postings are not the wallet's.
    refused = failureOf(_owner()->post(u"bank-statement-lines/%1/match"_qs.arg(first), {{"journal_line_id", booked}}));
    QCOMPARE(refused->message, u"This statement line is matched already; unmatch it first."_qs);
    // The same file on the bank account gives an unmatched line of the same amount and day on the
    // same account of the chart, so the cash box is what sets it apart. The entry is taken as
    // well, yet the reply names the box.
    const Json bankPage = _upload(file, QStringLiteral("bank.csv"), bank);
    refused = failureOf(_owner()->post(
        u"bank-statement-lines/%1/match"_qs.arg(idOf(bankPage.at("lines").at(1))), {{"journal_line_id", booked}}));
    QCOMPARE(refused->message, u"This book entry is not on the statement's cash box."_qs);
    _remove(bankPage);

    // Automatic matching leaves the second line alone: its only fitting
    // book line is taken.
    page = await(_owner()->post(u"bank-statements/%1/auto-match"_qs.arg(statement)));
    QVERIFY(page.at("lines").at(1).at("journal_line_id").is_null());
    // Unmatched, the entry's line is free again, and matching finds it.
    page = await(_owner()->post(u"bank-statement-lines/%1/unmatch"_qs.arg(first)));
    // Unmatching undoes the link and not the entry, which stays in the books; that is why the next
    // automatic matching has something to find.
    QVERIFY(page.at("lines").at(0).at("journal_line_id").is_null());
    page = await(_owner()->post(u"bank-statements/%1/auto-match"_qs.arg(statement)));
    // One and not two: both lines fit the single book entry, and it goes to just one of them. The
    // test does not settle which.
    QCOMPARE(page.at("matched").get<int>(), 1);
    _remove(page);
}

void TestBankReconciliationE2e::rights()
{
    const qint64 bank = _boxOfKind(QStringLiteral("bank"));
    const QByteArray file = "Date,Amount\n2026-02-02,-1\n";
    // A viewer reads statements but changes none; a cashier may not book.
    const Json page = _upload(file, QStringLiteral("rights.csv"), bank);
    const QString path = u"bank-statements/%1"_qs.arg(idOf(page.at("statement")));
    const std::unique_ptr<Api> viewer = _sessions.as(demo::viewer);
    QCOMPARE(await(viewer->get(path)).at("lines").size(), std::size_t(1));
    // A 403 and not a 422, here and below, tells that the user's right was refused and not the
    // content of the request.
    QCOMPARE(failureOf(viewer->post(path + u"/auto-match"))->status, std::optional<int>(403));
    QCOMPARE(failureOf(viewer->upload(QStringLiteral("bank-statements"), file, QStringLiteral("v.csv"),
                                      {{QStringLiteral("cash_box_id"), QString::number(bank)}}))
                 ->status,
             std::optional<int>(403));
    QCOMPARE(failureOf(viewer->del(path))->status, std::optional<int>(403));
    const std::unique_ptr<Api> cashier = _sessions.as(demo::cashier);
    QCOMPARE(failureOf(cashier->post(u"bank-statement-lines/%1/create-entry"_qs.arg(idOf(page.at("lines").at(0))),
                                     {{"account_id", 1}}))
                 ->status,
             std::optional<int>(403));
    // Removed as the owner, after the viewer's attempt to delete the same statement was refused.
    _remove(page);
}

// Runs the tests on a QCoreApplication, so no display is needed. The test class is declared in a
// .cpp file, so the output of moc has to be included after it.
QTEST_GUILESS_MAIN(TestBankReconciliationE2e)
#include "tst_bank_reconciliation_e2e.moc"
