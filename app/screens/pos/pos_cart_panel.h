#pragma once

#include "records/pos_cart.h"

#include <QFrame>

class QPushButton;
class QVBoxLayout;
class ThemedLabel;

// The cart card beside (or under) the tiles: its header with the shift
// number, one dense row per cart line with minus and plus, and the pay
// button with the total.
class PosCartPanel : public QFrame {
    Q_OBJECT

public:
    explicit PosCartPanel(QWidget *parent = nullptr);

    void show(const PosCart &cart, const PosCatalogue &catalogue, const QString &shiftNumber, const QString &currency);
    QPushButton *payButton() const { return _pay; }

Q_SIGNALS:
    void less(const CartKey &key);
    void more(const CartKey &key);
    // A line's buttons took the keyboard focus or were pressed: it is the
    // line the quantity and removal keys act on.
    void lineChosen(const CartKey &key);
    void payRequested();

private:
    QWidget *_row(const CartLine &line, const PosCart &cart, const PosCatalogue &catalogue, const QString &currency);

    ThemedLabel *_number;
    QVBoxLayout *_rows;
    QWidget *_rowsHolder;
    QPushButton *_pay;
};

// "Flour · Box": the item's name and, for a unit, the unit's.
QString cartLineLabel(const PosCatalogue &catalogue, const CartKey &key);
