#pragma once
// Writes a new stock count of one warehouse: the service's sheet of what the
// books hold there, against which the person enters what was found (a
// quantity per item, a count per batch, the serial numbers seen); each line
// shows its difference as it is typed. Saved as a draft or posted, when the
// service books the differences. On a refusal the form stays open with
// everything entered.

#include "components/page_stack.h"
#include "components/renewal.h"
#include "core/json.h"
#include "count_entries.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AppState;
class BusyGroup;
class ChoiceBox;
class DifferenceCell;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class StockCountForm : public QWidget, public LeaveGuard, public Renewable {
    Q_OBJECT

public:
    explicit StockCountForm(AppState &state, QWidget *parent = nullptr);

    bool loaded() const { return _typed.loaded; }
    const CountEntries &entries() const { return _typed.entries; }
    // The body a save would send now.
    Json body(bool post) const;

    QCoro::Task<> loadSheet();
    QCoro::Task<> save(bool post);
    // "Discard changes?" once a sheet is being counted or a note was typed;
    // true when the form may close.
    QCoro::Task<bool> confirmLeave() override;
    // The same form in the current language, with its sheet and all entered.
    QWidget *renewed() override;

private:
    struct Typed {
        Json warehouseId{};  // null until a warehouse is known
        QString date{};
        QString note{};
        QString search{};
        CountEntries entries{};
        bool loaded = false;
    };
    StockCountForm(AppState &state, std::optional<Typed> carried, QWidget *parent);

    void _showSheet();
    QWidget *_fields();
    QWidget *_bottomBar();
    void _showLines(const QString &search);
    QWidget *_lineCard(const Json &line);
    QWidget *_batchRows(const Json &line, QLineEdit *counted);
    QWidget *_serialBox(const Json &line, QLineEdit *counted);

    AppState &_state;
    QList<Json> _warehouses;
    Typed _typed;
    BusyGroup *_busy;
    ChoiceBox *_warehouse = nullptr;
    QPushButton *_load = nullptr;
    QWidget *_searchBox = nullptr;
    QWidget *_bar = nullptr;
    QVBoxLayout *_cards = nullptr;
};
