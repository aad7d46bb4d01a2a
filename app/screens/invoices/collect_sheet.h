#pragma once

#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

class AppState;
class CashBoxPicker;
class QPushButton;
class TextField;

// Money received or paid against an open invoice into one of the company's
// cash boxes. The payment goes through the outbox, so it is kept on this
// device without a connection; the sheet closes with true once it is queued
// and the sync that sends it has run.
class CollectSheet : public QWidget {
    Q_OBJECT

public:
    CollectSheet(AppState &state, Json invoice, QWidget *parent = nullptr);

    QCoro::Task<> save();

private:
    AppState &_state;
    Json _invoice;
    CashBoxPicker *_cashBox;
    TextField *_amount;
    QPushButton *_save;
    bool _saving = false;
};
