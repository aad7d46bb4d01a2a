#pragma once
// Creates or edits one price list: its name, the percentage that adjusts the
// regular price of every item without a price of its own, whether it is on,
// and a special price per item and unit. It talks to the service directly
// and closes with true once the service accepted the list (or its deletion);
// on a refusal it stays open with what was typed.

#include "components/page_stack.h"
#include "components/renewal.h"
#include "core/json.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <optional>

class AppState;
class BusyGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TextField;

// The typed price of each item and unit, under the key "item id:unit id"
// ("0" for the base unit), in the order the keys came into being. A key
// exists once the list priced it or its field was shown, and stays for the
// form's whole life, so a price typed before the search changed is still sent.
class PriceTexts {
public:
    static QString key(const Json &itemId, const Json &unitId = {});

    // The key's text, created empty when the key is new.
    QString &at(const QString &key);
    // {"item_id", "unit_id" (left out for the base unit), "price"} for every
    // key whose trimmed text is a number, in key order.
    Json entries() const;

private:
    QStringList _order;
    QHash<QString, QString> _texts;
};

class PriceListForm : public QWidget, public LeaveGuard, public Renewable {
    Q_OBJECT

public:
    static constexpr int maxItemCards = 300;

    PriceListForm(AppState &state, std::optional<Json> list = std::nullopt, QWidget *parent = nullptr);

    bool creating() const { return !_list.has_value(); }
    bool saving() const;
    // The body a save would send now.
    Json body() const;
    // The items whose cards are shown, in order.
    const QList<Json> &shownItems() const { return _shown; }

    QCoro::Task<> save();
    QCoro::Task<> remove();
    // "Discard changes?" when the body differs from the one the form opened
    // with; true when the form may close.
    QCoro::Task<bool> confirmLeave() override;
    // The same form in the current language, holding every typed price.
    QWidget *renewed() override;

private:
    struct Typed {
        QString name{};
        QString percent{};
        bool enabled = true;
        QString search{};
        PriceTexts prices{};
        Json startBody{};
    };
    PriceListForm(AppState &state, std::optional<Json> list, std::optional<Typed> carried, QWidget *parent);

    static Typed _fromList(const AppState &state, const std::optional<Json> &list);
    QWidget *_fields();
    void _showItems(const QString &search);
    QWidget *_itemCard(const Json &item);
    QLineEdit *_priceBox(const QString &key, const QString &hint, const QString &label);
    void _leave();
    // Sends one change; the form closes with true once the service took it
    // and stays, with what was typed, when it refused.

    AppState &_state;
    std::optional<Json> _list;
    Typed _typed;
    QList<Json> _items;  // every item that can be priced, in the local store's order
    QList<Json> _shown;
    BusyGroup *_busy;    // "Save" and "Delete"
    TextField *_name = nullptr;
    TextField *_percent = nullptr;
    QCheckBox *_enabled = nullptr;
    QLineEdit *_search = nullptr;
    QWidget *_cards = nullptr;
    QPushButton *_save = nullptr;
    QVBoxLayout *_cardsLayout = nullptr;
};
