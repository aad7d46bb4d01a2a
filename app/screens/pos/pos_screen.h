#pragma once
// The counter: a shift opened on a cash box, items picked from tiles, by
// name or by a scanner typing into the search field, the money taken, and
// the shift closed with the counted cash. Sales go through the outbox, so
// the counter keeps selling without a connection; opening and closing a
// shift need the service. The open shift is kept in the local store, so it
// survives a restart.

#include "core/json.h"
#include "records/pos_cart.h"
#include "records/pos_catalogue.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class AppState;
class PosCartPanel;
class PosTileModel;
class PosTileView;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class ThemedLabel;

struct PosShift {
    Json id;
    QString number;
    QString currency;
};

class PosScreen : public QWidget {
    Q_OBJECT

public:
    explicit PosScreen(AppState &state, QWidget *parent = nullptr);
    ~PosScreen() override;

    // The store's meta key of a company's open shift.
    static QString shiftKey(qint64 company);

    bool loaded() const { return _catalogue != nullptr; }
    const std::optional<PosShift> &shift() const { return _shift; }
    const PosCart &cart() const { return _cart; }
    const PosCatalogue *catalogue() const { return _catalogue.get(); }
    QLineEdit *searchField() const { return _search; }
    PosTileView *tiles() const { return _tiles; }

    QCoro::Task<> openShift();
    QCoro::Task<> closeShift();
    QCoro::Task<> pay();
    // The scanner's Enter: an exact code adds its item (or unit) and clears
    // the field; otherwise the only item shown is added.
    QCoro::Task<> scan();
    QCoro::Task<> add(int item, QString unit);
    QCoro::Task<> pickUnit(int item);
    QCoro::Task<> setQuantity();
    void removeLine();

private:
    void _load();
    QWidget *_closedPage();
    QWidget *_sellingPage();
    void _showState();
    void _filter();
    void _refreshCart();
    void _arrange(int windowWidth);
    QCoro::Task<> _askSerial(int item);
    QCoro::Task<Json> _openOrJoin(Json cashBox, Decimal openingCash);
    std::optional<CartKey> _currentLine() const;
    void _focusSearch();

    AppState &_state;
    std::unique_ptr<PosCatalogue> _catalogue;
    QList<Json> _cashBoxes;
    QList<Json> _salespeople;
    std::optional<PosShift> _shift;
    QString _filtered;  // the text the tiles are filtered by
    PosCart _cart;
    std::optional<CartKey> _chosenLine;
    Json _salesperson;  // kept from one sale to the next
    bool _busy = false;

    QStackedLayout *_pages;
    QPushButton *_openButton = nullptr;
    ThemedLabel *_lastClose = nullptr;
    QPushButton *_printReport = nullptr;
    Json _closedSession;
    QLineEdit *_search = nullptr;
    PosTileModel *_model = nullptr;
    PosTileView *_tiles = nullptr;
    QStackedLayout *_tilesOrEmpty = nullptr;
    PosCartPanel *_cartPanel = nullptr;
    QBoxLayout *_split = nullptr;
};
