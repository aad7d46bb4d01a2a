#pragma once

#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AppState;
class CashBoxPicker;
class QPushButton;
class TextField;

// A payment the service refused, to be corrected and sent again in place of
// the outbox operation that carried it.
struct RefusedPayment {
    Json data;         // the data of "payment.create"
    QString replaces;  // the failed operation's uuid
};

// Money received or paid against an open invoice into one of the company's
// cash boxes. The payment goes through the outbox, so it is kept on this
// device without a connection; the sheet closes with true once it is queued
// and the sync that sends it has run.
class CollectSheet : public QWidget {
    Q_OBJECT

public:
    CollectSheet(AppState &state, Json invoice, QWidget *parent = nullptr);
    // Filled with the refused payment (its box, amount and date); saving queues
    // the corrected one and drops the refused one in the same store transaction.
    CollectSheet(AppState &state, Json invoice, const RefusedPayment &refused, QWidget *parent = nullptr);

    QCoro::Task<> save();

private:
    AppState &_state;
    Json _invoice;
    QString _date;
    std::optional<QString> _replaces;
    CashBoxPicker *_cashBox;
    TextField *_amount;
    QPushButton *_save;
    bool _saving = false;
};
