#pragma once
// The company's price lists, one card each with how many special prices it
// holds, how it adjusts every other item and whether it is off. Those who may
// write open a card to edit it or start a new list; a change made there loads
// the lists again and starts a synchronisation pass, so invoices pick it up.

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AppState;
class Loader;

class PriceListsScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit PriceListsScreen(AppState &state, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }
    // "3 items · Other items: +5% · Inactive"
    QString subtitleOf(const Json &list) const;
    QWidget *renewed() override;

private:
    QWidget *_build(const Json &reply);
    QWidget *_card(const Json &list);
    QCoro::Task<> _open(std::optional<Json> list);

    AppState &_state;
    Loader *_loader;
};
