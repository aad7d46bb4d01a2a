// Every building block on one page, in Arabic and English, light and dark,
// wide and narrow: saved as images when QUIBELAR_SCREENSHOTS names a folder,
// and checked for what can be checked without eyes (names for assistive
// technology, icons the font knows, nothing wider than the window).

#include "components/bottom_sheet.h"
#include "components/column_grid.h"
#include "components/data_card.h"
#include "components/flow_layout.h"
#include "components/initials.h"
#include "components/language_picker.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/pager.h"
#include "components/panel.h"
#include "components/print_menu.h"
#include "components/search_box.h"
#include "components/stat_card.h"
#include "components/status.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "support/screenshots.h"
#include "theme/fonts.h"
#include "theme/icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// Makes one sample row with the keys that the cell builders below read. The date may be empty, and
// text is passed as UTF-8 so that Arabic names work.
Json invoice(int id, const char *contact, const char *number, const char *date, double total, const char *status)
{
    Json row = Json::object();
    row["id"] = id;
    row["contact"] = contact;
    row["number"] = number;
    row["date"] = date;
    row["total"] = total;
    row["status"] = status;
    return row;
}

// Lays the pieces side by side and wraps them when the line is full, so long rows also fit the 600
// pixel window. The returned widget becomes the parent of the pieces.
QWidget *row(QList<QWidget *> pieces)
{
    auto *line = new QWidget;
    auto *layout = new FlowLayout(line, 8, 8);
    for (QWidget *piece : pieces)
        layout->addWidget(piece);
    return line;
}

// Serves both the Contact column and the compact row, so a change here shows in both.
QWidget *contactCell(const Json &row)
{
    const QString name = row["contact"].get<QString>();
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new Initials(name, 30));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new ThemedLabel(name, {.weight = 600}));
    texts->addWidget(new Sub(QStringLiteral("Sales invoice")));
    // The stretch gives the spare width to the texts, while the initials keep their own size.
    line->addLayout(texts, 1);
    return cell;
}

// Each cell function makes a new widget for the row it is given. The list is built afresh for each
// caller: once for the card with rows and once for the empty one.
QList<Col> invoiceColumns()
{
    return {
        {.label = QStringLiteral("Number"),
         .cell = [](const Json &row) -> QWidget * { return new NumberTag(row["number"].get<QString>()); }, .flex = 2},
        {.label = QStringLiteral("Contact"), .cell = contactCell, .flex = 4},
        {.label = QStringLiteral("Date"),
         .cell = [](const Json &row) -> QWidget * {
             // Only pending rows carry the note; the others pass an empty string. Among the
             // samples that is the second invoice.
             return new DateCell(row["date"].get<QString>(),
                                 row["status"] == "pending" ? QStringLiteral("Overdue") : QString());
         },
         .flex = 3},
        {.label = QStringLiteral("Total"),
         .cell = [](const Json &row) -> QWidget * { return new Amount(money(row["total"], {.currency = u"SAR"_qs})); },
         .flex = 3, .end = true},
        {.label = QStringLiteral("Status"),
         .cell = [](const Json &row) -> QWidget * { return new StatusChip(row["status"].get<QString>()); },
         .flex = 2, .end = true},
    };
}

// Tells a row's story in little width: contact at the start, amount over status at the end,
// without number and date.
QWidget *compactInvoice(const Json &row)
{
    auto *tile = new QWidget;
    auto *line = new QHBoxLayout(tile);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(contactCell(row), 1);
    auto *end = new QVBoxLayout;
    // Trailing rather than right, so the amount moves to the left edge when the page runs right to
    // left.
    end->addWidget(new Amount(money(row["total"], {.currency = u"SAR"_qs})), 0, Qt::AlignTrailing);
    end->addWidget(new StatusChip(row["status"].get<QString>()), 0, Qt::AlignTrailing);
    line->addLayout(end);
    return tile;
}

// Stands in for a request made without a connection, so the loader has an error to show.
QCoro::Task<Json> offlineLoad()
{
    throw ApiException(Api::noConnectionMessage(u"en"_qs), std::nullopt);
    // Never reached, but needed: it makes this function a coroutine, so the exception is kept in
    // the task and thrown where the task is awaited. Without it the exception would escape from
    // the call itself.
    co_return Json();
}

QCoro::Task<Json> neverLoads()
{
    // Far longer than the test runs, so the loader is still waiting when the images are taken.
    co_await QCoro::sleepFor(std::chrono::hours(1));
    co_return Json();
}

// The gallery page: every building block once.
AppPage *galleryPage(Api &api, AppState &state)
{
    auto *newInvoice = new QPushButton(Icons::icon(u"add"_qs, &ThemeColors::onPrimary), u"New invoice"_qs);
    newInvoice->setObjectName(u"newInvoice"_qs);
    // Matches the visible text because gallery() compares the two for every button that has a
    // text; it also insists on the object name set above.
    newInvoice->setAccessibleName(newInvoice->text());
    newInvoice->setProperty("kind", "primary");
    auto *print = new PrintMenu(api, u"invoices"_qs, Json::object(), {{u"Summary"_qs, Json::object()}});
    auto *page = new AppPage({.title = u"Building blocks"_qs,
                              .subtitle = u"Every piece of every screen, in one place"_qs,
                              .actions = {print, newInvoice}});

    QList<QWidget *> cards;
    const std::pair<Tone, const char *> tones[] = {{Tone::Blue, "receipt_long"}, {Tone::Emerald, "payments"},
                                                    {Tone::Amber, "schedule"},    {Tone::Rose, "warning"},
                                                    {Tone::Purple, "inventory_2"}, {Tone::Teal, "groups"}};
    int index = 0;
    for (const auto &[tone, icon] : tones) {
        // Braced initialisers run in order, so the ++index in the label comes before the value and
        // the tap handler that use it. The first card is thus number 1 with 1234567.891, the
        // second number 2 with 2469135.782. Moving the label below the value would shift the
        // amounts.
        cards.append(new StatCard({.tone = tone,
                                   .icon = QString::fromLatin1(icon),
                                   .label = QStringLiteral("Sales this month %1").arg(++index),
                                   .value = money(1234567.891 * index, {.currency = u"SAR"_qs}),
                                   .footnote = QStringLiteral("12 invoices"),
                                   .onTap = index % 2 ? std::function<void()>([] {}) : std::function<void()>()}));
    }
    page->addChild(new StatGrid(cards, 220));

    auto *searchBox = new SearchBox(u"Search..."_qs, [](const QString &) {}, {new SoftBadge(u"Overdue"_qs)});
    searchBox->setContentsMargins(16, 12, 16, 12);
    auto *pager = new Pager(u"41 invoices"_qs, 0, 5, [](int) {});
    // The rows are chosen for their differences: a date with a time, a plain date and none; a
    // negative, a small and a large total; Latin and Arabic names; three statuses.
    page->addChild(new DataCard({.rows = {invoice(1, "Ali Hasan", "INV-2025-0007", "2025-03-14T10:00:00Z", -1234.5, "posted"),
                                          invoice(2, "مؤسسة النور", "INV-2025-0008", "2025-03-15", 99.99, "pending"),
                                          invoice(3, "Zeynep Kaya", "INV-2025-0009", "", 1500000, "void")},
                                 .columns = invoiceColumns(),
                                 .header = searchBox,
                                 .onRowTap = [](const Json &) {},
                                 .compactRow = compactInvoice,
                                 .footer = pager}));

    auto *details = new FormGrid({new InfoItem(u"Customer"_qs, u"Ali Hasan"_qs),
                                  new InfoItem(u"Tax number"_qs, new Amount(u"310123456700003"_qs)),
                                  new InfoItem(u"Due date"_qs, new DateCell(u"2025-04-01"_qs, u"Overdue"_qs)),
                                  new InfoItem(u"Currency"_qs, u"SAR"_qs)},
                                 220);
    page->addChild(new Panel({.icon = u"description"_qs,
                              .title = u"Details"_qs,
                              .subtitle = u"Sales invoice"_qs,
                              .trailing = new Pill(u"posted"_qs),
                              .child = details}));

    auto *pieces = new QWidget;
    auto *column = new QVBoxLayout(pieces);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionTitle(u"Badges and statuses"_qs));
    column->addWidget(new Sub(u"Every status of the vocabulary, and the smaller pieces"_qs));
    QList<QWidget *> pills;
    for (const char *status : {"posted", "pending", "bounced", "void", "waiting", "mystery"})
        pills.append(new Pill(QString::fromLatin1(status)));
    column->addWidget(row(pills));
    QList<QWidget *> chips;
    for (const char *status : {"posted", "void", "pending", "failed", "draft"})
        chips.append(new StatusChip(QString::fromLatin1(status)));
    column->addWidget(row(chips));
    // The initials are also tried at their edges, with a name full of stray spaces and with no
    // name at all. The last amount is negative, in another currency, with its own colour and size.
    column->addWidget(row({new SoftBadge(u"Customer"_qs), new SoftBadge(u"Supplier"_qs, Tone::Rose, u"local_shipping"_qs),
                           new NumberTag(u"PO-0042"_qs), new IconTile(u"inventory_2"_qs, 38),
                           new IconTile(u"payments"_qs, 38, Tone::Emerald), new Initials(u"Ali Hasan"_qs, 34),
                           new Initials(u"  علي   حسن "_qs, 34), new Initials(QString(), 34),
                           new Amount(money(-1234.5, {.currency = u"USD"_qs}), &ThemeColors::error, 18)}));
    column->addWidget(new LanguagePicker(state));
    page->addChild(new Panel({.icon = u"palette"_qs, .title = u"Pieces"_qs, .child = pieces, .color = Tone::Purple}));

    auto *emptyAndLoading = new QWidget;
    auto *split = new QHBoxLayout(emptyAndLoading);
    split->setContentsMargins(0, 0, 0, 0);
    // No rows are given, so this card has only its empty state to show below the same columns.
    split->addWidget(new DataCard({.columns = invoiceColumns(),
                                   .empty = new EmptyState(u"receipt_long"_qs)}));
    // Neither this load nor the next one delivers data, so the builders have nothing to draw and
    // return null. The two loaders show the failed and the waiting state.
    split->addWidget(new Loader(offlineLoad, [](const Json &, Loader &) -> QWidget * { return nullptr; }));
    split->addWidget(new Loader(neverLoads, [](const Json &, Loader &) -> QWidget * { return nullptr; }));
    page->addChild(emptyAndLoading);
    QToolButton *refresh = iconButton(u"refresh"_qs, u"Refresh"_qs);
    // The button shows only an icon, so gallery() checks its accessible name against the tooltip;
    // the object name is required there as well.
    refresh->setObjectName(u"refresh"_qs);
    // The title is far too long for the narrow window on purpose: it has to give way instead of
    // pushing the button past the edge.
    page->addChild(new PageBar(u"A slim page bar with a long title that has to end in an ellipsis somewhere"_qs,
                               {refresh}));
    return page;
}

} // namespace

class TestGallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void gallery_data();
    void gallery();

private:
    // Declared first so that it is destroyed last: the settings and the database keep their files
    // in this folder and must be closed before it is removed.
    QTemporaryDir _folder;
    std::unique_ptr<QSettings> _preferences;
    std::unique_ptr<LocalDb> _db;
    MemoryTokenStore _tokens;
    // Built on the three members above and declared after them, so it is gone before they are.
    std::unique_ptr<AppState> _state;
};

void TestGallery::initTestCase()
{
    Fonts::load();
    // Keeps the notices up long enough to be in their screenshots, however slow the machine is.
    MessageBar::setDisplayTime(60s);
    // Without the slide the sheet is in its final place at once, and the image does not catch it
    // halfway.
    BottomSheet::setSlideTime(0ms);
    _preferences = std::make_unique<QSettings>(_folder.filePath(u"prefs.ini"_qs), QSettings::IniFormat);
    _db = LocalDb::openFile(_folder.filePath(u"quibel.db"_qs));
    _state = std::make_unique<AppState>(*_preferences, *_db, _tokens);
    // Every icon the page draws is a glyph of the font.
    QTest::failOnWarning(QRegularExpression(u"Unknown icon"_qs));
}

// Two languages, two themes and two widths give eight rows, named like "ar_dark_600".
void TestGallery::gallery_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");

    for (const char *language : {"ar", "en"})
        for (const bool dark : {false, true})
            for (const int width : {1280, 600})
                QTest::addRow("%s_%s_%d", language, dark ? "dark" : "light", width)
                    << QString::fromLatin1(language) << dark << width;
}

void TestGallery::gallery()
{
    QFETCH(QString, language);
    QFETCH(bool, dark);
    QFETCH(int, width);

    // Language, theme and locale are set before the first widget is made, so the whole page is
    // built in the look of this row.
    LanguageCatalog::apply(L::fromCode(language));
    QuibelTheme::apply(*qApp, dark ? Brightness::Dark : Brightness::Light);
    _state->setLocale(language);

    QWidget window;
    window.setLayoutDirection(L::fromCode(language).direction());
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *stack = new PageStack;
    column->addWidget(stack);
    // An empty page at the bottom, so that the gallery is pushed on top of something, as a page
    // opened from another one would be.
    stack->setRoot(new QWidget);
    Api api;
    AppPage *page = galleryPage(api, *_state);
    stack->push(page);
    window.resize(width, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Tall enough to show the whole page in one image.
    auto *scroll = page->findChild<QScrollArea *>(u"pageScroll"_qs);
    // Lets the layouts settle first; the viewport's width is read next and would otherwise be out
    // of date.
    QCoreApplication::processEvents();
    const int contentHeight = scroll->widget()->heightForWidth(scroll->viewport()->width());
    // heightForWidth gives -1 when the height does not depend on the width, and the size hint is
    // used then. The result is never below 900: content of 700 gives 900, content of 2400 gives
    // 2400.
    window.resize(width, std::max(900, contentHeight > 0 ? contentHeight : scroll->widget()->sizeHint().height()));
    QCoreApplication::processEvents();
    QTest::qWait(20);

    // The width needs its own arg call because the form with several arguments takes strings only.
    // A finished name reads "gallery_en_dark_600".
    const QString name = QStringLiteral("gallery_%1_%2_%3").arg(language, dark ? u"dark"_qs : u"light"_qs).arg(width);
    saveScreenshot(window, name);

    // Names for assistive technology: the visible label, or the tooltip of an
    // icon button; an object name for tests and tools.
    for (QWidget *control : window.findChildren<QWidget *>()) {
        // Only what the keyboard or mouse can focus on the visible page counts; hidden controls
        // and those without focus are not held to the naming rules.
        if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus)
            continue;
        const auto *button = qobject_cast<QAbstractButton *>(control);
        const auto *field = qobject_cast<QLineEdit *>(control);
        if (!button && !field)
            continue;
        // Class and object name go into the failure message, as the bare check would not tell
        // which control is at fault.
        const QString what = control->metaObject()->className() + u" "_qs + control->objectName();
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(what));
        // A visible text must equal the accessible name, and a tool button without text must use
        // its tooltip. Other buttons without text, and line edits, only need a name that is not
        // empty.
        if (button && !button->text().isEmpty())
            QCOMPARE(control->accessibleName(), button->text());
        else if (button && qobject_cast<const QToolButton *>(button))
            QCOMPARE(control->accessibleName(), button->toolTip());
        QVERIFY2(!control->objectName().isEmpty(), qPrintable(what));
    }
    // Nothing runs past the window's edges.
    for (const QWidget *piece : page->findChildren<QWidget *>()) {
        // A widget without width draws nothing, so its position does not matter.
        if (!piece->isVisible() || piece->width() == 0)
            continue;
        // Positions are relative to the parent, so they are mapped to the window before they are
        // compared with its edges.
        const QRect box(piece->mapTo(&window, QPoint()), piece->size());
        QString path;
        // Collects the chain of parents up to the window, which shows in a failure where the wide
        // piece sits.
        for (const QWidget *w = piece; w && w != &window; w = w->parentWidget())
            path += w->metaObject()->className() + (u"#"_qs + w->objectName()) + u" < "_qs;
        // QRect::right() is left + width - 1, hence the strict comparison: in a window of 600 the
        // last allowed value is 599. Only the sides are checked, as the page may scroll downwards.
        QVERIFY2(box.left() >= 0 && box.right() < window.width(),
                 qPrintable(path + QStringLiteral(" at %1..%2").arg(box.left()).arg(box.right())));
    }


    // The floating notices and a bottom sheet over the same page.
    window.resize(width, 700);
    QCoreApplication::processEvents();
    showError(page, ApiException(u"The invoice is already posted."_qs, 422));
    saveScreenshot(window, name + u"_error"_qs);
    // Follows the error without waiting for it to expire, so the second image shows the page after
    // one notice has come on top of another.
    showDone(page, u"Saved on this device; it will be sent on sync"_qs);
    saveScreenshot(window, name + u"_done"_qs);
    auto *choices = new QWidget;
    auto *list = new QVBoxLayout(choices);
    list->addWidget(new SectionTitle(u"Payment method"_qs));
    for (const char *method : {"Cash", "Card", "Bank transfer"}) {
        auto *choice = new QPushButton(QString::fromLatin1(method));
        choice->setObjectName(QString::fromLatin1(method));
        choice->setAccessibleName(choice->text());
        list->addWidget(choice);
    }
    auto sheet = BottomSheet::open(page, choices);
    // Gives the sheet a chance to be laid out before it is pictured.
    QCoreApplication::processEvents();
    saveScreenshot(window, name + u"_sheet"_qs);
    // The sheet is found through its content and dismissed before the window is destroyed at the
    // end of the row.
    BottomSheet::of(choices)->dismiss();
}

// Makes the application object and runs gallery() once for each data row. The moc output follows
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
