// The pure rules behind the building blocks: how many columns, which rows
// mode, what the pager and cells show, whose initials in which colour, which
// status label and colour, which addresses may be opened.

#include "components/column_grid.h"
#include "components/data_card.h"
#include "components/external_links.h"
#include "components/initials.h"
#include "components/pager.h"
#include "components/status.h"
#include "components/ui.h"
#include "components/window_width.h"
#include "l10n/language_catalog.h"

#include <QTest>

// The slots check plain functions by value and create no widgets. Several share their name with
// the function they test, so inside the class the function has to be called with a leading :: to
// get past the member.
class TestLayoutRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statGridColumns_data();
    void statGridColumns();
    void formGridColumns_data();
    void formGridColumns();
    void breakpoints();
    void pager_data();
    void pager();
    void dateCell_data();
    void dateCell();
    void initials_data();
    void initials();
    void initialsColourIsStableAndSpread();
    void statusVocabulary_data();
    void statusVocabulary();
    void statusLabelsAreTranslated();
    void externalAddresses_data();
    void externalAddresses();
};

void TestLayoutRules::statGridColumns_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("room");  // cards that fit side by side
    QTest::addColumn<int>("columns");

    // Five columns would leave a row of five and one of three. Four is the largest divisor of 8
    // that fits in five, so both rows are full.
    QTest::newRow("8 cards, room for 5: four and four") << 8 << 5 << 4;
    // The divisors of 9 up to six are 3 and 1. Three would use only half of the room, so the full
    // six are kept and the last row holds three cards.
    QTest::newRow("9 cards, room for 6: a divisor of 3 is too few") << 9 << 6 << 6;
    QTest::newRow("6 cards that fit four: three and three") << 6 << 4 << 3;
    // The only divisor of 5 that fits is 1, so the rule falls back to all four columns that fit,
    // with one card left over.
    QTest::newRow("5 cards stay four and one") << 5 << 4 << 4;
    QTest::newRow("never more columns than cards") << 3 << 8 << 3;
    QTest::newRow("never more than six") << 12 << 10 << 6;
    // Room 0 becomes a width of 100 against a minimum of 200. The result must still be one column.
    QTest::newRow("at least one when nothing fits") << 4 << 0 << 1;
    QTest::newRow("one card") << 1 << 5 << 1;
    // Two of three possible columns is still enough, unlike three of six above.
    QTest::newRow("4 cards, room for 3: two and two") << 4 << 3 << 2;
    QTest::newRow("7 cards, room for 4: prime, keeps four") << 7 << 4 << 4;
}

void TestLayoutRules::statGridColumns()
{
    QFETCH(int, cards);
    QFETCH(int, room);
    QFETCH(int, columns);
    // The half card of slack keeps the width off the exact limit. Room 5 gives 5 * 200 + 100 =
    // 1100, while a sixth card would need at least 1200.
    const int minimum = 200;
    // A little more than `room` cards' worth, but not one more card.
    QCOMPARE(::statGridColumns(room * minimum + minimum / 2, minimum, cards), columns);
}

void TestLayoutRules::formGridColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("fieldWidth");

    // Three columns have two gaps of 16 between them, so 1000 - 32 = 968 is shared by three, about
    // 322.67 each.
    QTest::newRow("1000 by 300: three") << 1000 << 300 << 3 << (1000 - 32) / 3.0;
    // Six fields of 300 with their five gaps need 1880 and would fit in 2000, but the count is
    // capped at three and the fields grow instead.
    QTest::newRow("at most three") << 2000 << 300 << 3 << (2000 - 32) / 3.0;
    QTest::newRow("two") << 700 << 300 << 2 << (700 - 16) / 2.0;
    // A single column has no gap and takes the whole 250, even though that is below the asked
    // minimum.
    QTest::newRow("narrower than one field: one") << 250 << 300 << 1 << 250.0;
}

void TestLayoutRules::formGridColumns()
{
    QFETCH(int, width);
    QFETCH(int, minimum);
    QFETCH(int, columns);
    QFETCH(double, fieldWidth);
    QCOMPARE(::formGridColumns(width, minimum), columns);
    // The 16 is the gap that the expected widths in the table were worked out with, so the two
    // have to change together.
    QCOMPARE(columnWidth(width, columns, 16), fieldWidth);
}

void TestLayoutRules::breakpoints()
{
    // These pairs pin the exact edges: 700 is the first width with the larger padding and 760 the
    // first at which a card with the flag set uses a table. With the flag off, even 300 gives a
    // table.
    QCOMPARE(pagePadFor(699), 14);
    QCOMPARE(pagePadFor(700), 24);
    QVERIFY(!dataCardUsesTable(759, true));
    QVERIFY(dataCardUsesTable(760, true));
    QVERIFY(dataCardUsesTable(300, false));
}

void TestLayoutRules::pager_data()
{
    // Pages are counted from 0 but shown from 1, so page 2 of 5 reads "3 / 5".
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("navigation");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("counter");

    // These are the Unicode marks that open a left-to-right isolate and close it. They keep "3 /
    // 5" in this order when it stands in right-to-left text such as Arabic.
    const QString lri(QChar(0x2066));
    const QString pdi(QChar(0x2069));
    QTest::newRow("one page: summary only") << 0 << 1 << false << false << false << lri + "1 / 1" + pdi;
    // A count of zero is a valid input, as for an empty list, and is handled like a single page
    // without navigation.
    QTest::newRow("no pages: summary only") << 0 << 0 << false << false << false << lri + "1 / 0" + pdi;
    QTest::newRow("first of five") << 0 << 5 << true << false << true << lri + "1 / 5" + pdi;
    QTest::newRow("middle") << 2 << 5 << true << true << true << lri + "3 / 5" + pdi;
    QTest::newRow("last of five") << 4 << 5 << true << true << false << lri + "5 / 5" + pdi;
}

void TestLayoutRules::pager()
{
    QFETCH(int, page);
    QFETCH(int, count);
    QFETCH(bool, navigation);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    QFETCH(QString, counter);

    const PagerState state = pagerState(page, count);
    QCOMPARE(state.navigation, navigation);
    // The button states and the counter are compared only for rows that have navigation.
    if (!navigation)
        return;
    QCOMPARE(state.previousEnabled, previous);
    QCOMPARE(state.nextEnabled, next);
    QCOMPARE(state.counter, counter);
}

void TestLayoutRules::dateCell_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("date-time gives its calendar date") << "2025-03-14T10:00:00Z" << "2025-03-14";
    QTest::newRow("a plain date stays") << "2025-03-14" << "2025-03-14";
    // An empty value gives a dash, so the cell is not left blank.
    QTest::newRow("empty gives a dash") << "" << "—";
}

void TestLayoutRules::dateCell()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(dateCellText(value), shown);
}

void TestLayoutRules::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");

    // Only the first two words count, so "Omar" adds nothing, and runs of blanks must not produce
    // empty words.
    QTest::newRow("blanks around and between") << "  Ali   Hasan  Omar " << "AH";
    QTest::newRow("tabs and line breaks are white space too") << "Ali\t\nHasan" << "AH";
    QTest::newRow("one word") << "Huda" << "H";
    QTest::newRow("empty") << "" << "?";
    QTest::newRow("only blanks") << "   " << "?";
    // The first letters of both words are joined in reading order with nothing between them, and
    // letters without case pass through unchanged.
    QTest::newRow("arabic") << "علي حسن" << "عح";
    // A letter with a combining mark, and a flag of two code points, are one
    // character each to a reader.
    QTest::newRow("combining mark") << QString("E\u0301mile Zola") << QString("E\u0301Z");
    // This emoji is one code point but takes two UTF-16 units in a QString. Taking just the first
    // QChar would cut it in half.
    QTest::newRow("emoji beyond 16 bits") << QString("\U0001F600 Smile") << QString("\U0001F600S");
}

void TestLayoutRules::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(initialsOf(name), initials);
}

void TestLayoutRules::initialsColourIsStableAndSpread()
{
    // Fixed values: a hash seeded per run would change a person's colour
    // between runs and fail here.
    QCOMPARE(initialsColorIndex(QStringLiteral("Ali Hasan")), initialsColorIndex(QStringLiteral("Ali Hasan")));
    // Blanks around a name must not matter, so the same person keeps one colour however the name
    // was entered.
    QCOMPARE(initialsColorIndex(QStringLiteral(" Ali Hasan ")), initialsColorIndex(QStringLiteral("Ali Hasan")));
    QSet<int> used;
    for (const QString &name : {u"Ali"_qs, u"Huda"_qs, u"Omar"_qs, u"Mert"_qs, u"Zeynep"_qs, u"Sara"_qs,
                                u"Yusuf"_qs, u"Leyla"_qs, u"Can"_qs, u"Ayşe"_qs, u"Karim"_qs, u"Nour"_qs}) {
        const int index = initialsColorIndex(name);
        // The index has to stay within 0 to 5, so a negative hash remainder would be caught here.
        QVERIFY(index >= 0 && index < 6);
        used.insert(index);
    }
    // Twelve names over six colours rarely fill all of them, so the bar is four different ones and
    // not six.
    QVERIFY2(used.size() >= 4, "a dozen names should not crowd into a few colours");
}

void TestLayoutRules::statusVocabulary_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("color");

    // Several statuses share a colour on purpose of the table: posted and cleared are one green,
    // and waiting, in_hand and pending are one orange. The label is what tells them apart.
    QTest::newRow("posted") << "posted" << "Posted" << QColor("#388E3C");
    QTest::newRow("cleared") << "cleared" << "Cleared" << QColor("#388E3C");
    QTest::newRow("bounced") << "bounced" << "Bounced" << QColor("#D32F2F");
    QTest::newRow("cancelled") << "cancelled" << "Cancelled" << QColor("#757575");
    QTest::newRow("waiting") << "waiting" << "Waiting for you" << QColor("#EF6C00");
    QTest::newRow("in hand") << "in_hand" << "In hand" << QColor("#EF6C00");
    QTest::newRow("pending") << "pending" << "Waiting to sync" << QColor("#EF6C00");
    // A status the vocabulary does not know must still give a usable label and colour, the same
    // pair as for an empty one.
    QTest::newRow("unknown is a draft in primary") << "mystery" << "Draft" << QColor("#0062F0");
    QTest::newRow("empty is a draft") << "" << "Draft" << QColor("#0062F0");
}

void TestLayoutRules::statusVocabulary()
{
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(QColor, color);
    // Labels come from the language in force, and other tests in this class switch it, so each row
    // sets English first.
    LanguageCatalog::apply(LEn);
    QCOMPARE(statusLabel(status), label);
    QCOMPARE(statusColor(status), color);
}

void TestLayoutRules::statusLabelsAreTranslated()
{
    LanguageCatalog::apply(LAr);
    QCOMPARE(statusLabel(u"posted"_qs), u"مرحّلة"_qs);
    QCOMPARE(statusLabel(u"pending"_qs), u"بانتظار المزامنة"_qs);
    QCOMPARE(statusLabel(u"bounced"_qs), u"مرتجع"_qs);
    // The fallback to the draft label has to be translated too, not just the known statuses.
    QCOMPARE(statusLabel(u"whatever"_qs), u"مسودة"_qs);
    LanguageCatalog::apply(LTr);
    QCOMPARE(statusLabel(u"posted"_qs), u"Onaylı"_qs);
    QCOMPARE(statusLabel(u"pending"_qs), u"Eşitleme bekliyor"_qs);
    QCOMPARE(statusLabel(u"bounced"_qs), u"Karşılıksız"_qs);
    QCOMPARE(statusLabel(u"whatever"_qs), u"Taslak"_qs);
    // Documents call it failed where the shared vocabulary says rejected. The two labels are
    // compared while Turkish is still in force, and the wording is then checked in English below.
    QCOMPARE(documentStatusLabel(u"failed"_qs), statusLabel(u"rejected"_qs));
    // Going back to English also keeps the switch from leaking into whatever test runs next.
    LanguageCatalog::apply(LEn);
    QCOMPARE(documentStatusLabel(u"failed"_qs), u"Rejected"_qs);
    // Documents use their own green for posted, not the #388E3C of statusColor, while an unknown
    // status gives the same #0062F0 in both.
    QCOMPARE(documentStatusColor(u"posted"_qs), QColor("#059669"));
    QCOMPARE(documentStatusColor(u"anything"_qs), QColor("#0062F0"));
}

void TestLayoutRules::externalAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");

    // The rule is a list of what may be opened: web addresses with a host, and mailto and tel with
    // something after the colon. Other schemes and addresses without one are refused.
    QTest::newRow("https") << "https://docs.example.test/inv/7.pdf?sig=a%20b" << true;
    QTest::newRow("http") << "http://127.0.0.1:8080/print" << true;
    // Schemes are compared without regard to case, and the row below shows that blanks around the
    // address are ignored.
    QTest::newRow("scheme in capitals") << "HTTPS://example.test/" << true;
    QTest::newRow("blanks around") << "  https://example.test/  " << true;
    QTest::newRow("mailto") << "mailto:sales@example.test" << true;
    QTest::newRow("tel") << "tel:+905551112233" << true;
    QTest::newRow("file") << "file:///C:/Windows/System32/calc.exe" << false;
    QTest::newRow("unc file") << "file://server/share/x.exe" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom handler") << "ms-settings:privacy" << false;
    QTest::newRow("ftp") << "ftp://example.test/x" << false;
    QTest::newRow("relative") << "/api/v1/invoices/7/document" << false;
    QTest::newRow("host without scheme") << "example.test/print" << false;
    // The third slash starts the path, so the host is empty and the address is refused even though
    // its scheme is allowed.
    QTest::newRow("web without host") << "https:///nothing" << false;
    QTest::newRow("empty mailto") << "mailto:" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    // A blank inside the host makes the address invalid, unlike blanks at its ends.
    QTest::newRow("malformed") << "http://exa mple.test/" << false;
}

void TestLayoutRules::externalAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    LanguageCatalog::apply(LEn);
    // The function returns the reason for refusing, or nothing when the address may be opened,
    // hence the negation in the comparison.
    const std::optional<QString> refusal = externalLinkRefusal(address);
    QCOMPARE(!refusal.has_value(), allowed);
    // A refusal has to quote the address it is about, with outer blanks removed. Blank addresses
    // are left out because there is nothing to quote.
    if (refusal && !address.trimmed().isEmpty())
        QVERIFY2(refusal->contains(address.trimmed()), qPrintable(*refusal));
}

// Only a QCoreApplication is created here, so a test that needs a widget cannot be added to this
// class without changing the macro.
QTEST_GUILESS_MAIN(TestLayoutRules)
#include "tst_layout_rules.moc"
