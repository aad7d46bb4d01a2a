#pragma once
// Writes one batch of opening balances, always posted: what each customer
// owes and what is owed to each supplier on the start date, or the stock on
// hand in a warehouse with its cost. Both lists are kept while the person
// switches between them; only the one on show is sent. After the service
// took the batch the device synchronises, so the opening documents it made
// are here when the form closes; on a refusal everything typed stays.

#include "components/page_stack.h"
#include "components/renewal.h"
#include "core/json.h"
#include "opening_entries.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AppState;
class BusyGroup;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class SegmentedChoice;
class ThemedLabel;

class OpeningBalanceForm : public QWidget, public LeaveGuard, public Renewable {
    Q_OBJECT

public:
    static constexpr int maxRows = 300;

    explicit OpeningBalanceForm(AppState &state, QWidget *parent = nullptr);

    QString mode() const { return _typed.mode; }
    void setMode(const QString &mode);
    // The rows whose cards are shown, in order.
    const QList<Json> &shownRows() const { return _shown; }
    // The path and body a save would send now.
    QString path() const;
    Json body();

    QCoro::Task<> save();
    // "Discard changes?" once either list holds a line to send or a note was
    // typed; true when the form may close.
    QCoro::Task<bool> confirmLeave() override;
    // The same form in the current language, holding every entry of both lists.
    QWidget *renewed() override;

private:
    struct Typed {
        QString mode = QStringLiteral("contacts");
        QString date{};
        QString note{};
        QString search{};
        Json warehouseId{};
        OpeningEntries entries{};
    };
    OpeningBalanceForm(AppState &state, std::optional<Typed> carried, QWidget *parent);

    QWidget *_fields();
    QWidget *_bottomBar();
    const QList<Json> &_rows() const;
    void _showRows();
    QWidget *_card(const Json &row);
    void _addContactInputs(QVBoxLayout *column, const Json &contact);
    void _addStockInputs(QVBoxLayout *column, const Json &item);

    AppState &_state;
    QList<Json> _contacts;
    QList<Json> _items;
    QList<Json> _warehouses;
    QList<Json> _shown;
    Typed _typed;
    BusyGroup *_busy;
    SegmentedChoice *_modeChoice = nullptr;
    ThemedLabel *_hint = nullptr;
    QWidget *_warehouse = nullptr;
    QWidget *_searchBox = nullptr;
    QWidget *_bar = nullptr;
    QVBoxLayout *_cards = nullptr;
};
