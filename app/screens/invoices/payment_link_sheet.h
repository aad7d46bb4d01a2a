#pragma once

#include "core/json.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

class AppState;
class BusyGroup;
class CashBoxPicker;
class QComboBox;
class QPushButton;
class QStackedLayout;
class ThemedLabel;

// Asks the service for a web address at which the customer pays a sales
// invoice through one of the company's gateways, then offers it to copy or
// open. The gateways are "manual" and the company's active payment
// integrations; while they load, or when they cannot be loaded, "manual" is
// the only one.
class PaymentLinkSheet : public QWidget {
    Q_OBJECT

public:
    PaymentLinkSheet(AppState &state, Json invoice, QWidget *parent = nullptr);

    const QStringList &gateways() const { return _gateways; }
    QString url() const { return _url; }
    QCoro::Task<> create();

private:
    QCoro::Task<> _loadGateways();
    void _showLink();

    AppState &_state;
    Json _invoice;
    QStringList _gateways{QStringLiteral("manual")};
    QString _url;
    BusyGroup *_busy;
    QStackedLayout *_pages;
    QComboBox *_gateway;
    CashBoxPicker *_cashBox;
    QPushButton *_create;
    ThemedLabel *_link;
};
