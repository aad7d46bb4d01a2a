/*
 * Runs the selling counter, from opening a shift through its sales to the count of the drawer that
 * closes it. _load builds the pages from local records, and _showState picks the closed or the
 * selling page by whether _shift is set. Tiles, scans and plus buttons meet in add(); after a
 * change to _cart, _refreshCart redraws the panel. Sales go into the sync queue and do not wait
 * for the service, while opening and closing a shift need its answer.
 */
#include "pos_screen.h"

#include "components/bottom_sheet.h"
#include "components/dialogs.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/print_menu.h"
#include "components/search_box.h"
#include "components/ui.h"
#include "components/window_width.h"
#include "core/api.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/local_db.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "pos_cart_panel.h"
#include "pos_dialogs.h"
#include "pos_tiles.h"
#include "screens/resources/resource_page.h"
#include "unit_sheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Pos)
};

// Width of the cart beside the tiles, its height below them, and the window width from which they
// stand side by side.
constexpr int cartWidth = 380;
constexpr int cartHeight = 300;
constexpr int sideBySide = 840;

// JSON false is not equal to 0, so both forms are compared. A null flag does not count as off.
bool isOff(const Json &flag)
{
    return flag == false || flag == 0;
}

bool hasUnits(const Json &item)
{
    const Json &units = json::member(item, "units");
    return units.is_array() && !units.empty();
}

} // namespace

// One key per company, such as pos:c12 for company 12, so a shift of one company is not taken up
// in another.
QString PosScreen::shiftKey(qint64 company)
{
    return QStringLiteral("pos:c%1").arg(company);
}

// Only page 0, the spinner, is made here. The timer is bound to the screen, so _load does not run
// if the screen goes away first.
PosScreen::PosScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("posScreen"));
    _pages = new QStackedLayout(this);
    auto *waiting = new QWidget;
    auto *centre = new QVBoxLayout(waiting);
    centre->addWidget(new Spinner, 0, Qt::AlignCenter);
    _pages->addWidget(waiting);
    // Reading a large catalogue takes a moment: the spinner shows first.
    QTimer::singleShot(0, this, &PosScreen::_load);
}

PosScreen::~PosScreen() = default;

void PosScreen::_load()
{
    const std::optional<qint64> company = _state.companyId();
    if (!company)
        return;
    const Repo &repo = _state.repo();
    // Takes up a shift that was left open earlier. closeShift stores null here, hence the check
    // for an object.
    const Json stored = _state.db().getMeta(shiftKey(*company));
    if (stored.is_object() && !json::member(stored, "id").is_null())
        _shift = PosShift{json::member(stored, "id"), json::text(json::member(stored, "number")),
                          json::text(json::member(stored, "currency"))};
    _catalogue = std::make_unique<PosCatalogue>(
        repo.all(QStringLiteral("items"), [](const Json &item) { return json::member(item, "is_active") != false; }),
        [this](const Json &item) { return _state.t(json::member(item, "name")); });
    _cashBoxes = repo.all(QStringLiteral("cash_boxes"));
    _salespeople = repo.all(QStringLiteral("salespeople"),
                            [](const Json &person) { return !isOff(json::member(person, "is_active")); });
    // The order of adding fixes the page numbers _showState uses: 0 spinner, 1 closed, 2 selling.
    // The catalogue must be loaded before the selling page is built, as the tiles and the cart
    // read it.
    _pages->addWidget(_closedPage());
    _pages->addWidget(_sellingPage());
    auto *watcher = new WindowWidthWatcher(this, [this](int width) { _arrange(width); });
    _arrange(watcher->width());
    _showState();
}

QWidget *PosScreen::_closedPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("closedPage"));
    auto *column = new QVBoxLayout(page);
    column->addStretch();
    column->addWidget(new IconView(QStringLiteral("point_of_sale"), 96, &ThemeColors::primary), 0, Qt::AlignCenter);
    _openButton = pageButton(QStringLiteral("openShift"), Tr::tr("Open shift"), QStringLiteral("lock_open"), ButtonLook::Filled);
    // A cashier may open a shift even without the general right to write.
    _openButton->setEnabled(_state.canWrite() || _state.role() == u"cashier");
    connect(_openButton, &QPushButton::clicked, this, [this] { QCoro::connect(openShift(), this, [] {}); });
    column->addWidget(_openButton, 0, Qt::AlignCenter);
    _lastClose = new ThemedLabel({}, {.weight = 600});
    _lastClose->setObjectName(QStringLiteral("lastClose"));
    _lastClose->setAlignment(Qt::AlignCenter);
    _lastClose->hide();
    column->addWidget(_lastClose, 0, Qt::AlignCenter);
    _printReport = pageButton(QStringLiteral("printReport"), Tr::tr("Print report"), QStringLiteral("print"));
    _printReport->hide();
    connect(_printReport, &QPushButton::clicked, this, [this] {
        const QString path = QStringLiteral("pos/sessions/") + json::text(_closedSession);
        QCoro::connect(openDocument(this, _state.api(), path), this, [](bool) {});
    });
    column->addWidget(_printReport, 0, Qt::AlignCenter);
    column->addStretch();
    return page;
}

QWidget *PosScreen::_sellingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("sellingPage"));
    _split = new QBoxLayout(QBoxLayout::LeftToRight, page);
    _split->setContentsMargins(16, 16, 16, 16);
    _split->setSpacing(16);

    auto *left = new QWidget;
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(8);
    auto *closeButton = pageButton(QStringLiteral("closeShift"), Tr::tr("Close shift"), QStringLiteral("lock"));
    connect(closeButton, &QPushButton::clicked, this, [this] { QCoro::connect(closeShift(), this, [] {}); });
    auto *search = new SearchBox(Tr::tr("Search") + QStringLiteral(" / ") + Tr::tr("Barcode"), [this](const QString &) { _filter(); },
                                 {closeButton});
    _search = search->field();
    _search->setObjectName(QStringLiteral("search"));
    _search->setToolTip(Tr::tr("Scan a barcode or type a name; Enter adds it (F2)"));
    connect(_search, &QLineEdit::returnPressed, this, [this] { QCoro::connect(scan(), this, [] {}); });
    leftColumn->addWidget(search);
    auto *help = new Sub(Tr::tr("F2 search · Enter add · Alt+Enter unit · F4 quantity · F8 remove line · F9 pay"));
    help->setObjectName(QStringLiteral("helpLine"));
    leftColumn->addWidget(help);

    _model = new PosTileModel(*_catalogue, this);
    _tiles = new PosTileView(_model);
    connect(_tiles, &PosTileView::addRequested, this, [this](int item) { QCoro::connect(add(item, {}), this, [] {}); });
    connect(_tiles, &PosTileView::unitRequested, this, [this](int item) { QCoro::connect(pickUnit(item), this, [] {}); });
    auto *tilesHolder = new QWidget;
    _tilesOrEmpty = new QStackedLayout(tilesHolder);
    _tilesOrEmpty->addWidget(_tiles);
    _tilesOrEmpty->addWidget(new EmptyState(QStringLiteral("search_off"), Tr::tr("No items match")));
    leftColumn->addWidget(tilesHolder, 1);
    _split->addWidget(left, 1);

    _cartPanel = new PosCartPanel;
    connect(_cartPanel, &PosCartPanel::less, this, [this](const CartKey &key) {
        _cart.less(key);
        _refreshCart();
    });
    // Plus goes through add() and not straight to the cart, so an item with serial numbers asks
    // for the next serial instead of just counting up.
    connect(_cartPanel, &PosCartPanel::more, this, [this](const CartKey &key) {
        if (const std::optional<int> item = _catalogue->indexOf(key.item))
            QCoro::connect(add(*item, key.unit), this, [] {});
    });
    // No redraw here: it would delete the row whose button is just taking the focus.
    connect(_cartPanel, &PosCartPanel::lineChosen, this, [this](const CartKey &key) { _chosenLine = key; });
    connect(_cartPanel, &PosCartPanel::payRequested, this, [this] { QCoro::connect(pay(), this, [] {}); });
    _split->addWidget(_cartPanel);

    const struct {
        QKeySequence keys;
        std::function<void()> run;
    } shortcuts[] = {
        {QKeySequence(Qt::Key_F2), [this] { _focusSearch(); }},
        {QKeySequence(Qt::Key_F4), [this] { QCoro::connect(setQuantity(), this, [] {}); }},
        {QKeySequence(Qt::Key_F8), [this] { removeLine(); }},
        {QKeySequence(Qt::Key_F9), [this] {
             if (!_cart.empty())
                 QCoro::connect(pay(), this, [] {});
         }},
    };
    for (const auto &shortcut : shortcuts) {
        auto *key = new QShortcut(shortcut.keys, page);
        // The keys work only while the focus is inside the selling page, so they do nothing on the
        // closed page.
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, shortcut.run);
    }
    _filter();
    _refreshCart();
    return page;
}

void PosScreen::_arrange(int windowWidth)
{
    if (!_split)
        return;
    const bool wide = windowWidth >= sideBySide;
    _split->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // setFixedWidth sets minimum and maximum together. QWIDGETSIZE_MAX lifts the maximum but would
    // force the same minimum, so the next line brings that back to 0; the height is treated alike.
    // At a window width of 839 the cart lies below, 300 high; at 840 it stands beside the tiles,
    // 380 wide.
    _cartPanel->setFixedWidth(wide ? cartWidth : QWIDGETSIZE_MAX);
    _cartPanel->setMinimumWidth(wide ? cartWidth : 0);
    _cartPanel->setFixedHeight(wide ? QWIDGETSIZE_MAX : cartHeight);
    _cartPanel->setMinimumHeight(wide ? 0 : cartHeight);
}

void PosScreen::_showState()
{
    _pages->setCurrentIndex(_shift ? 2 : 1);
    if (_shift) {
        _refreshCart();
        _focusSearch();
    } else {
        _openButton->setFocus();
    }
}

void PosScreen::_focusSearch()
{
    // Just after a page switch the field may not be visible yet, so the focus waits for the next
    // turn of the event loop. The timer belongs to the field and is dropped with it.
    if (_search && _search->isVisible())
        _search->setFocus();
    else if (_search)
        QTimer::singleShot(0, _search, [search = _search] { search->setFocus(); });
}

void PosScreen::_filter()
{
    const QString text = _search ? _search->text().trimmed() : QString();
    // A letter typed after the last search narrows what is shown already.
    const bool longer = !_filtered.isEmpty() && text.startsWith(_filtered) && text != _filtered;
    // Going from "ri" to "ric" searches only the tiles shown now; going back to "ri", or typing
    // something else, searches the whole catalogue.
    const QList<int> shown = longer ? _catalogue->narrow(_model->shown(), text) : _catalogue->filter(text);
    // Must stay in step with the model's list, since the next call narrows that list on the
    // strength of this text.
    _filtered = text;
    _model->setShown(shown);
    _tilesOrEmpty->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}

void PosScreen::_refreshCart()
{
    if (!_cartPanel)
        return;
    _cartPanel->show(_cart, *_catalogue, _shift ? _shift->number : QString(), _shift ? _shift->currency : QString());
    // A line that has run out must not stay the target of F4 and F8.
    if (_chosenLine && _cart.quantity(*_chosenLine) <= Decimal())
        _chosenLine.reset();
}

// The line chosen last wins; without one it is the last line of the cart, and an empty cart gives
// nothing.
std::optional<CartKey> PosScreen::_currentLine() const
{
    if (_chosenLine)
        return _chosenLine;
    if (_cart.empty())
        return std::nullopt;
    return _cart.lines().last().key;
}

// item is a position in the catalogue, not an id. The unit is taken by value, because the
// coroutine can outlive the caller's string.
QCoro::Task<> PosScreen::add(int item, QString unit)
{
    if (item < 0 || item >= _catalogue->size())
        co_return;
    const Json &record = _catalogue->item(item);
    // For an item with serials the unit is ignored, and the line grows by the serials entered.
    if (tracksSerials(record)) {
        co_await _askSerial(item);
        co_return;
    }
    const CartKey key{itemIdOf(record), unit};
    _cart.add(key);
    _chosenLine = key;
    _refreshCart();
}

QCoro::Task<> PosScreen::_askSerial(int item)
{
    // The dialog is a child of the screen and goes with it, so it may be read only after this
    // pointer has been checked. The other dialogs follow the same order.
    const QPointer<PosScreen> self(this);
    auto *dialog = new SerialDialog(this);
    const int answer = co_await openDialog(dialog);
    if (!self)
        co_return;
    const QString serial = dialog->serial();
    dialog->deleteLater();
    if (answer == QDialog::Accepted) {
        const QString itemId = itemIdOf(_catalogue->item(item));
        if (_cart.addSerial(itemId, serial))
            _chosenLine = CartKey{itemId, {}};
        _refreshCart();
    }
    _focusSearch();
}

QCoro::Task<> PosScreen::pickUnit(int item)
{
    if (item < 0 || item >= _catalogue->size())
        co_return;
    const Json &record = _catalogue->item(item);
    // Without units there is nothing to choose from, and serials are not entered by unit, so both
    // go straight to add().
    if (!hasUnits(record) || tracksSerials(record)) {
        co_await add(item, {});
        co_return;
    }
    const QPointer<PosScreen> self(this);
    // An invalid value means that no unit was picked, and then nothing is added.
    const QVariant chosen = co_await BottomSheet::open(this, new UnitSheet(record, _catalogue->name(item)));
    if (self && chosen.isValid())
        co_await add(item, chosen.toString());
}

QCoro::Task<> PosScreen::scan()
{
    const QString code = _search->text().trimmed();
    if (code.isEmpty())
        co_return;
    // A match on the code comes first. Failing that, a single tile left by the search is taken, so
    // part of a name and Enter is enough. This is settled before the field is cleared, since
    // clearing can bring other tiles back.
    std::optional<PosCatalogue::Match> match = _catalogue->scan(code);
    if (!match && _model->shown().size() == 1)
        match = PosCatalogue::Match{_model->shown().first(), {}};
    if (!match)
        co_return;  // the text stays as a filter
    _search->clear();
    co_await add(match->item, match->unit);
    if (_search)
        _focusSearch();
}

QCoro::Task<> PosScreen::setQuantity()
{
    const std::optional<CartKey> line = _currentLine();
    if (!line)
        co_return;
    if (!_cart.serials(line->item).isEmpty() && line->unit.isEmpty()) {
        showError(this, Tr::tr("An item with serial numbers is counted by its serials."));
        co_return;
    }
    const QPointer<PosScreen> self(this);
    auto *dialog = new QuantityDialog(_cart.quantity(*line), this);
    const int answer = co_await openDialog(dialog);
    if (!self)
        co_return;
    const Decimal quantity = dialog->quantity();
    dialog->deleteLater();
    if (answer == QDialog::Accepted) {
        _cart.setQuantity(*line, quantity);
        _refreshCart();
    }
    _focusSearch();
}

void PosScreen::removeLine()
{
    if (const std::optional<CartKey> line = _currentLine()) {
        // The key is a copy, so it survives the removal. With the choice reset, another F8 takes
        // the last line left.
        _cart.remove(*line);
        _chosenLine.reset();
        _refreshCart();
    }
}

QCoro::Task<> PosScreen::pay()
{
    if (!_shift || _cart.empty() || _busy)
        co_return;
    // Keeps F9 or a second click from opening another dialog while this one waits.
    _busy = true;
    const QPointer<PosScreen> self(this);
    const Decimal total = cartTotal(_cart, *_catalogue);
    QList<std::pair<Json, QString>> people;
    for (const Json &person : _salespeople)
        people << std::pair{json::member(person, "id"), _state.t(json::member(person, "name"))};
    auto *dialog = new PayDialog(total, _shift->currency, people, _salesperson, this);
    const int answer = co_await openDialog(dialog);
    if (!self)
        co_return;
    // Nothing below waits, so the rest runs in one go and the flag can be released here.
    _busy = false;
    const Decimal received = dialog->received();
    const Json salesperson = dialog->salesperson();
    dialog->deleteLater();
    // received() gives 0 for unreadable text, so the amount is checked against the total once
    // more.
    if (answer != QDialog::Accepted || received < total) {
        _focusSearch();
        co_return;
    }
    _salesperson = salesperson;
    const QString date = today();
    const Json sale = salePayload(_cart, *_catalogue, {.shiftId = _shift->id, .date = date, .received = received,
                                                       .salespersonId = salesperson});
    const Json row{{"kind", "sales_invoice"},
                   {"date", date},
                   {"currency", _shift->currency},
                   {"total", total.plain()},
                   {"status", "posted"},
                   {"contact_name", {{"ar", "زبون نقدي"}, {"en", "Cash customer"}, {"tr", "Peşin müşteri"}}}};
    try {
        // The sale is only queued here; closeShift later has the queue sent. The cart is emptied
        // after this has succeeded, so a failure loses nothing.
        _state.sync().enqueue(QStringLiteral("pos.sale"), sale, row, QStringLiteral("invoices"));
    } catch (const std::exception &error) {
        showError(this, error);  // the local store could not take it: the cart stays
        co_return;
    }
    _cart.clear();
    _chosenLine.reset();
    _refreshCart();
    showDone(this, Tr::tr("Sale completed"));
    _focusSearch();
}

QCoro::Task<Json> PosScreen::_openOrJoin(Json cashBox, Decimal openingCash)
{
    // The amount is parsed from its plain text, so the body carries a JSON number and not a
    // string.
    const Json body{{"cash_box_id", json::member(cashBox, "id")}, {"opening_cash", Json::parse(openingCash.plain())}};
    std::optional<ApiException> refusal;
    try {
        co_return co_await _state.api().post(QStringLiteral("pos/sessions"), body);
    } catch (const ApiException &error) {
        if (!error.status)
            throw;  // no connection: said as it is
        // Kept for later, because co_await is not allowed inside a catch block, and this refusal
        // is the one to report when no open session fits the box.
        refusal = error;
    }
    // The box may have a shift open already, from another device: join it.
    const Json query{{"status", "open"}};
    const Json open = co_await _state.api().get(QStringLiteral("pos/sessions"), query);
    // The list may come wrapped in data or as a bare array.
    const Json &sessions = open.is_object() ? json::member(open, "data") : open;
    if (sessions.is_array())
        for (const Json &session : sessions)
            if (json::text(json::member(session, "cash_box_id")) == json::text(json::member(cashBox, "id")))
                co_return session;
    throw *refusal;
}

QCoro::Task<> PosScreen::openShift()
{
    if (_busy)
        co_return;
    _busy = true;
    const QPointer<PosScreen> self(this);
    // Cash drawers only: a bank account is no till.
    int preselected = -1;
    // The first cash box in the base currency wins, else the first cash box, else -1. A bank
    // account, a cash box in a foreign currency and one in the base currency give 2; without the
    // last it is 1.
    for (int index = 0; index < _cashBoxes.size(); ++index) {
        const Json &box = _cashBoxes[index];
        if (json::text(json::member(box, "kind")) != u"cash")
            continue;
        if (preselected < 0)
            preselected = index;
        if (json::text(json::member(box, "currency")) == _state.baseCurrency()) {
            preselected = index;
            break;
        }
    }
    auto *dialog = new OpenShiftDialog(_cashBoxes, preselected, [this](const Json &box) { return _state.t(json::member(box, "name")); },
                                       this);
    const int answer = co_await openDialog(dialog);
    if (!self)
        co_return;
    const std::optional<Json> box = dialog->cashBox();
    const Decimal opening = dialog->openingCash();
    dialog->deleteLater();
    if (answer != QDialog::Accepted || !box) {
        _busy = false;
        co_return;
    }
    _openButton->setEnabled(false);
    Json session;
    try {
        session = co_await _openOrJoin(*box, opening);
    } catch (const ApiException &error) {
        if (self) {
            _busy = false;
            _openButton->setEnabled(true);
            // A status of 0 means that the service was not reached, so the user is told first why
            // it is needed.
            showError(this, error.status ? error.message
                                         : Tr::tr("Opening a shift needs the service.") + u' ' + error.message);
        }
        co_return;
    } catch (...) {
        if (self) {
            _busy = false;
            _openButton->setEnabled(true);
            showError(this, std::current_exception());
        }
        co_return;
    }
    if (!self)
        co_return;
    _busy = false;
    _openButton->setEnabled(true);
    // Id and number come from the session, but the currency comes from the chosen box.
    _shift = PosShift{json::member(session, "id"), json::text(json::member(session, "number")),
                      json::text(json::member(*box, "currency"))};
    // Stored so that _load finds the open shift after a restart.
    _state.db().setMeta(shiftKey(*_state.companyId()),
                        Json{{"id", _shift->id}, {"number", _shift->number}, {"currency", _shift->currency}});
    _showState();
}

QCoro::Task<> PosScreen::closeShift()
{
    if (!_shift || _busy)
        co_return;
    _busy = true;
    const QPointer<PosScreen> self(this);
    auto *dialog = new CloseShiftDialog(this);
    const int answer = co_await openDialog(dialog);
    if (!self)
        co_return;
    const Decimal counted = dialog->countedCash();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) {
        _busy = false;
        co_return;
    }
    // A copy, as _shift is reset below while the id and the currency are still needed for the
    // report and the summary.
    const PosShift shift = *_shift;
    SyncEngine &sync = _state.sync();
    Json closed;
    try {
        // The shift's sales go first, so the service counts them all.
        co_await sync.sync();
        // With two sales still waiting, say, the close is not posted, as the service would count
        // without them. The exception ends in the general handler below, which shows it and leaves
        // the shift open.
        if (sync.pending() > 0)
            throw std::runtime_error(
                Tr::tr("Sales of this shift are still waiting to be sent. Close the shift once the service is reachable.")
                    .toStdString());
        const QString address = QStringLiteral("pos/sessions/%1/close").arg(json::text(shift.id));
        const Json body{{"counted_cash", Json::parse(counted.plain())}};
        closed = co_await _state.api().post(address, body);
    } catch (const ApiException &error) {
        if (self) {
            _busy = false;
            showError(this, error.status ? error.message
                                         : Tr::tr("Closing a shift needs the service.") + u' ' + error.message);
        }
        co_return;
    } catch (...) {
        if (self) {
            _busy = false;
            showError(this, std::current_exception());
        }
        co_return;
    }
    if (!self)
        co_return;
    _busy = false;
    // Reached only after the close request has succeeded, so a failure above leaves shift and cart
    // as they were. The stored null makes _load start on the closed page.
    _state.db().setMeta(shiftKey(*_state.companyId()), nullptr);
    _shift.reset();
    _cart.clear();
    _chosenLine.reset();
    const Json &closedId = json::member(closed, "id");
    // The report's path needs an id, so the shift's own is used when the reply carries none.
    _closedSession = closedId.is_null() ? shift.id : closedId;
    const QString summary = Tr::tr("Shift closed. Difference: ")
                            + ltr(money(json::member(closed, "difference"), {.currency = shift.currency}));
    _lastClose->setText(summary);
    _lastClose->show();
    _printReport->show();
    _showState();
    showDone(this, summary, MessageBar::Stay::Long);
}
