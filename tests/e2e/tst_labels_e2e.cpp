// Barcode labels against the sandbox as a process: two items written to the
// service and synchronised are counted on the labels screen and printed; the
// page the browser would open holds each label as often as counted, the
// names escaped, and barcodes at the label's size that a barcode reader
// (zxing-cpp) reads back as the items' codes: EAN-13 for a valid retail
// barcode, Code 128 for an item that has only a code.

#include "components/message_bar.h"
#include "components/page_stack.h"
#include "core/app_state.h"
#include "core/sync_engine.h"
#include "sandbox_client.h"
#include "screens/inventory/labels_screen.h"
#include "support/await.h"
#include "support/failure.h"
#include "support/typing.h"
#include "support/url_catcher.h"
#include "test_records.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QVBoxLayout>

// zxing-cpp 1.4 hands out text as UTF-8 with this set, else as a wide string.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <memory>

namespace {

// CSS counts 96 pixels to the inch of 25.4 mm, about 3.78 to the millimetre.
constexpr double cssPixelsPerMm = 96.0 / 25.4;

// The defaults, no text and no format, stand for a barcode that could not be read, so a comparison
// with the expected code fails.
struct Decoded {
    QString text;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
};

// Draws an SVG barcode eight times its size on white, with a quiet zone of
// its own around it, and reads it as a scanner would.
Decoded decode(const QByteArray &svg)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    constexpr int scale = 8;
    // In image pixels, so it equals 10 pixels of the SVG at scale 8. An SVG 136 wide becomes 136 *
    // 8 + 2 * 80 = 1248 pixels.
    constexpr int margin = 80;
    const QSize size = renderer.defaultSize() * scale;
    QImage image(size + QSize(2 * margin, 2 * margin), QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels, and the margin is never drawn on, so it has to be made
    // white here.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's bytes are read.
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(margin, margin), size));
    }
    ZXing::DecodeHints hints;
    // With just these two formats allowed, a barcode of another kind counts as unreadable.
    hints.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::Code128);
    // The view points into `image` without copying it. The line length is passed because QImage
    // pads its lines to a multiple of four bytes, which need not equal the width.
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                         int(image.bytesPerLine())),
        hints);
    if (!result.isValid())
        return {};
    return {QString::fromStdString(result.text()), result.format()};
}

// Loads the page with a network manager of its own, which has none of the app's request headers,
// so the link has to work by itself as it would in a browser. Waits up to 20 seconds; a timeout or
// an error gives an empty array.
QByteArray fetch(const QUrl &url)
{
    QNetworkAccessManager network;
    // Declared after the manager, so the reply is deleted first and the manager does not delete it
    // again as its child.
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 20000) || reply->error() != QNetworkReply::NoError)
        return {};
    return reply->readAll();
}

// The SVG documents of the page's barcodes, in the order of its labels.
QList<QByteArray> barcodesOf(const QString &page)
{
    // A label without a barcode adds nothing to the list, so a position here counts barcodes, not
    // labels.
    static const QRegularExpression image(QStringLiteral("src=\"data:image/svg\\+xml;base64,([A-Za-z0-9+/=]+)\""));
    QList<QByteArray> svgs;
    for (const QRegularExpressionMatch &match : image.globalMatch(page))
        svgs << QByteArray::fromBase64(match.captured(1).toLatin1());
    return svgs;
}

} // namespace

// The tests share one sandbox and company, so each creates its own items with fresh codes and
// relies on none left by another.
class TestLabelsE2e : public QObject {
    Q_OBJECT

    SandboxClient _client;
    // Initialised from `_client`, which therefore has to be declared before it.
    AppState *_state = _client.state.get();

    // Takes two requests: the service answers the query with a link, and the page is then loaded
    // from that link. This bypasses the labels screen, so a test can send label lists and options
    // of its own.
    QString _page(const Json &query)
    {
        const Json link = await(_state->api().get(QStringLiteral("items/labels/document"), query));
        return QString::fromUtf8(fetch(QUrl(json::text(json::member(link, "url")))));
    }

    // Writes straight to the service and returns the new id; the local copy learns of the item
    // only at the next sync.
    qint64 _createItem(const Json &body)
    {
        return e2e::idOf(await(_state->api().post(QStringLiteral("items"), body)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        _client.openCompany(QStringLiteral("demo@quibelar.test"), QStringLiteral("items"));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
    }

    // The one test that goes the whole way through the screen: search, count, choose the size,
    // print, then load the page that was opened and decode its barcodes.
    void printedLabelsReadBackAsTheItemsCodes()
    {
        const QString retailBarcode = QStringLiteral("4006381333931");  // a valid EAN-13
        const QString teaSku = e2e::unique(QStringLiteral("LT-"));
        const QString cupsCode = e2e::unique(QStringLiteral("LC-"));
        // Tags, quotes and an ampersand test the escaping; the code at the end makes the name
        // findable in the page.
        const QString teaName = u"Tea <b>\"fine\" & green</b> "_qs + teaSku;
        const qint64 tea = _createItem(Json{{"name", teaName}, {"sku", teaSku}, {"barcode", retailBarcode},
                                            {"kind", "stock"}, {"sale_price", 3.5}});
        // Has no barcode, so its label has to fall back on the code.
        const qint64 cups = _createItem(
            Json{{"name", "Paper cups " + cupsCode.toStdString()}, {"sku", cupsCode}, {"kind", "service"}, {"sale_price", 2}});
        // The items exist only on the service so far; the screen has to find them in the local
        // copy.
        await(_state->sync().sync());

        UrlCatcher browser;
        auto *stack = new PageStack;
        auto *screen = new LabelsScreen(*_state);
        stack->setRoot(screen);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // The layout makes the stack a child of the window, which deletes it at the end of the
        // test.
        column->addWidget(stack);
        window.resize(1100, 800);
        window.show();

        // Cups are counted first, then tea twice: the labels come in that order.
        typeIn(screen, QStringLiteral("search"), cupsCode);
        QCoreApplication::processEvents();
        QCOMPARE(screen->shownItems().size(), 1);
        screen->findChild<QAbstractButton *>(u"more_%1"_qs.arg(cups))->click();
        // The code typed in lower case has to find the item as well.
        typeIn(screen, QStringLiteral("search"), teaSku.toLower());
        QCoreApplication::processEvents();
        QCOMPARE(screen->shownItems().size(), 1);
        auto *moreTea = screen->findChild<QAbstractButton *>(u"more_%1"_qs.arg(tea));
        moreTea->click();
        moreTea->click();
        screen->findChild<QComboBox *>(QStringLiteral("labelSize"))->setCurrentIndex(1);  // 40 × 25 mm
        screen->findChild<QCheckBox *>(QStringLiteral("showCompanyName"))->setChecked(true);
        screen->printButton()->click();
        // Printing asks the service for the link first, so the page opens some time after the
        // click.
        QTRY_COMPARE_WITH_TIMEOUT(browser.opened.size(), 1, 20000);

        const QString page = QString::fromUtf8(fetch(browser.opened.first()));
        QVERIFY2(page.contains(u"<div class=\"labels\">"_qs), qPrintable(page.left(400)));
        QVERIFY(page.contains(u"@page{size:40.0mm 25.0mm"_qs));
        // Names are text in the page, never markup.
        QCOMPARE(page.count(u"Tea &lt;b&gt;&quot;fine&quot; &amp; green&lt;/b&gt; "_qs + teaSku), 2);
        QVERIFY(!page.contains(u"<b>"_qs));
        // The company name stands once on each label: one of cups and two of tea.
        QCOMPARE(page.count(u"Al Nakheel Trading"_qs), 3);
        // Only the two tea labels cost 3.5; the cups cost 2.
        QCOMPARE(page.count(u"3.50 USD"_qs), 2);

        const QList<QByteArray> barcodes = barcodesOf(page);
        QCOMPARE(barcodes.size(), 3);
        const QList<std::pair<QString, ZXing::BarcodeFormat>> expected = {
            {cupsCode, ZXing::BarcodeFormat::Code128},
            {retailBarcode, ZXing::BarcodeFormat::EAN13},
            {retailBarcode, ZXing::BarcodeFormat::EAN13}};
        for (qsizetype index = 0; index < barcodes.size(); ++index) {
            const Decoded decoded = decode(barcodes[index]);
            QCOMPARE(decoded.text, expected[index].first);
            QVERIFY2(decoded.format == expected[index].second, qPrintable(QString::number(index)));
            // The bars fill the label's width but its padding.
            const double widthMm = QSvgRenderer(barcodes[index]).defaultSize().width() / cssPixelsPerMm;
            // A 40 mm label less 2 mm on either side leaves 36 mm. The SVG's size is in whole
            // pixels, 136 of them being 35.98 mm, hence the tolerance.
            QVERIFY2(qAbs(widthMm - 36) < 0.5, qPrintable(QString::number(widthMm)));
        }
    }

    void aMistypedRetailBarcodePrintsAsCode128()
    {
        // The first twelve digits, weighted 1 and 3 in turn, add up to 20 + 3 * 23 = 89, and 1 is
        // what is missing to 90. With a 2 at the end it is no EAN-13, yet the label must still
        // carry what was typed.
        const QString typed = QStringLiteral("4006381333932");  // the check digit is 1
        const qint64 item = _createItem(Json{{"name", "Mistyped"}, {"sku", e2e::unique(QStringLiteral("LM-"))},
                                             {"barcode", typed}, {"kind", "stock"}});
        Json query = Json::object();
        // The list is made of "id:count" entries, separated by commas.
        query["labels"] = u"%1:1"_qs.arg(item);
        query["size"] = "a4";
        query["price"] = "0";
        const QString page = _page(query);
        QVERIFY(page.contains(u"<div class=\"sheet\">"_qs));
        QVERIFY(!page.contains(u"class=\"price"_qs));
        const QList<QByteArray> barcodes = barcodesOf(page);
        QCOMPARE(barcodes.size(), 1);
        const Decoded decoded = decode(barcodes.first());
        QCOMPARE(decoded.text, typed);
        QVERIFY(decoded.format == ZXing::BarcodeFormat::Code128);
    }

    // The entries for the first item, 1 and 1, give two labels together at the place where it was
    // first named; the second item's 0 and 1 give one label after them.
    void anItemNamedTwiceAddsUpInItsFirstPlace()
    {
        const QString first = e2e::unique(QStringLiteral("LA-"));
        const QString second = e2e::unique(QStringLiteral("LB-"));
        const qint64 a = _createItem(Json{{"name", "First"}, {"sku", first}, {"kind", "service"}});
        const qint64 b = _createItem(Json{{"name", "Second"}, {"sku", second}, {"kind", "service"}});
        Json query = Json::object();
        // arg() fills each place with the same number, so both %1 become the first item's id and
        // both %2 the second's. A count of 0 is accepted here because other entries ask for
        // labels.
        query["labels"] = u"%1:1,%2:0,%2:1,%1:1"_qs.arg(a).arg(b);
        QStringList read;
        for (const QByteArray &svg : barcodesOf(_page(query)))
            read << decode(svg).text;
        QCOMPARE(read, (QStringList{first, first, second}));
    }

    void aCodeTooLongForBarsPrintsAsText()
    {
        // The prefix keeps the code unique; the 200 further characters make it too long for a
        // barcode on a label.
        const QString code = e2e::unique(QStringLiteral("LL-")) + QString(200, u'X');
        const qint64 item = _createItem(Json{{"name", "Long code"}, {"sku", code}, {"kind", "service"}});
        Json query = Json::object();
        query["labels"] = u"%1:1"_qs.arg(item);
        const QString page = _page(query);
        // The label is still printed, with the whole code as text in place of the bars.
        QVERIFY(barcodesOf(page).isEmpty());
        QVERIFY(page.contains(u"<div class=\"code ltr\">"_qs + code + u"</div>"_qs));
    }

    // Each row runs the test below once; `field` is the word the service's message has to contain,
    // so a refusal for another reason does not pass.
    void requestsTheServiceRefuses_data()
    {
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("field");

        QTest::newRow("no labels") << u""_qs << u"50x30"_qs << u"labels"_qs;
        QTest::newRow("every count at 0") << u"1:0"_qs << u"50x30"_qs << u"labels"_qs;
        QTest::newRow("not an id and a count") << u"1:2;3"_qs << u"50x30"_qs << u"labels"_qs;
        QTest::newRow("an item of no one") << u"987654321:1"_qs << u"50x30"_qs << u"labels"_qs;
        // 600 + 401 = 1,001 labels, spread over two items so that the total has to be counted.
        QTest::newRow("more labels than a run takes") << u"1:600,2:401"_qs << u"50x30"_qs << u"labels"_qs;
        QTest::newRow("an unknown size") << u"1:1"_qs << u"100x50"_qs << u"size"_qs;
    }

    void requestsTheServiceRefuses()
    {
        QFETCH(QString, labels);
        QFETCH(QString, size);
        QFETCH(QString, field);

        Json query = Json::object();
        query["labels"] = labels;
        query["size"] = size;
        // Holds the exception the request ended with, or nothing if the service accepted it.
        const std::optional<ApiException> failure =
            failureOf(_state->api().get(QStringLiteral("items/labels/document"), query));
        // Has to come before the lines below, which read through the optional.
        QVERIFY(failure);
        // 422 means that the service understood the request and rejected its values, unlike a
        // missing address or a crash.
        QCOMPARE(failure->status, 422);
        QVERIFY2(failure->message.contains(field), qPrintable(failure->message));
    }
};

QTEST_MAIN(TestLabelsE2e)
#include "tst_labels_e2e.moc"
