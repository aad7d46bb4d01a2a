#pragma once

// The counter's small forms: opening and closing a shift, a serial number,
// a quantity and taking the money. Each is a modal dialog whose main button
// is the default (Enter) while what was typed can be sent; Escape cancels.

#include "common/decimal.h"
#include "core/json.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class PosDialog : public QDialog {
    Q_OBJECT

public:
    PosDialog(const QString &objectName, const QString &title, const QString &proceed, QWidget *parent);

protected:
    // A field for an amount, left to right, under its caption.
    QLineEdit *addAmountField(const QString &objectName, const QString &caption, const QString &text = {});
    QComboBox *addChoice(const QString &objectName, const QString &caption, const QStringList &entries);
    void addWidget(QWidget *widget);
    void setProceedEnabled(bool enabled);
    QPushButton *proceedButton() const { return _proceed; }

private:
    QVBoxLayout *_fields;
    QPushButton *_proceed;
};

// A non-negative amount typed in a box; nothing for anything else.
std::optional<Decimal> typedAmount(const QLineEdit *box);

class OpenShiftDialog : public PosDialog {
    Q_OBJECT

public:
    OpenShiftDialog(QList<Json> cashBoxes, int preselected, const std::function<QString(const Json &)> &nameOf,
                    QWidget *parent);
    std::optional<Json> cashBox() const;
    Decimal openingCash() const;

private:
    QList<Json> _boxes;
    QComboBox *_box;
    QLineEdit *_opening;
};

class CloseShiftDialog : public PosDialog {
    Q_OBJECT

public:
    explicit CloseShiftDialog(QWidget *parent);
    Decimal countedCash() const;

private:
    QLineEdit *_counted;
};

class SerialDialog : public PosDialog {
    Q_OBJECT

public:
    explicit SerialDialog(QWidget *parent);
    QString serial() const;

private:
    QLineEdit *_serial;
};

class QuantityDialog : public PosDialog {
    Q_OBJECT

public:
    QuantityDialog(Decimal current, QWidget *parent);
    Decimal quantity() const;

private:
    QLineEdit *_quantity;
};

class PayDialog : public PosDialog {
    Q_OBJECT

public:
    // `salespeople` with their display names; `remembered` is the id chosen
    // last time (null for none).
    PayDialog(Decimal total, const QString &currency, const QList<std::pair<Json, QString>> &salespeople,
              const Json &remembered, QWidget *parent);
    Decimal received() const;
    Json salesperson() const;

private:
    void _update();

    Decimal _total;
    QString _currency;
    QList<Json> _salespeopleIds;
    QLineEdit *_received;
    QLabel *_change;
    QComboBox *_salesperson = nullptr;
};
