#pragma once
// Prints barcode labels for items: the person counts how many labels each
// item gets, picks the label size and whether the price and the company's
// name appear; the service lays the labels out and draws the barcodes, and
// the printable page it makes opens in the browser.

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class AppState;
class BusyGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// How many labels of each item, in the order the items were first counted.
// An item stays in that order once counted, also after it went back to 0, so
// counting it again does not move it to the end.
class LabelCounts {
public:
    int count(qint64 itemId) const { return _counts.value(itemId); }
    void raise(qint64 itemId);
    void lower(qint64 itemId);
    int total() const;
    // "7:2,3:1": the items counted above 0, in order; empty when there are none.
    QString parameter() const;

private:
    QList<qint64> _order;
    QHash<qint64, int> _counts;
};

// An item the service can print labels of: one it knows (a server id) that
// has a barcode or an sku.
struct LabelItem {
    qint64 id;
    QString name;    // in the interface language
    QString code;    // the barcode, else the sku
    QString search;  // "sku barcode name" in lower case
};

class LabelsScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    static constexpr int maxItemCards = 300;
    // The label sizes as the service names them; the first is the default.
    static const QStringList sizes;

    explicit LabelsScreen(AppState &state, QWidget *parent = nullptr);

    const LabelCounts &counts() const { return _chosen.counts; }
    // The query a print asks the document with (the language aside).
    Json parameters() const;
    // The items whose cards are shown, in order.
    const QList<LabelItem> &shownItems() const { return _shown; }
    QPushButton *printButton() const { return _print; }

    // Asks for the labels' page and opens it; nothing when no label is counted.
    QCoro::Task<> print();
    // The same screen in the current language and theme, with every choice kept.
    QWidget *renewed() override;

private:
    struct Chosen {
        LabelCounts counts{};
        QString size = sizes.first();
        bool showPrice = true;
        bool showCompanyName = false;
        QString search{};
    };
    LabelsScreen(AppState &state, Chosen chosen, QWidget *parent);

    QWidget *_options();
    void _showItems();
    QWidget *_card(const LabelItem &item);
    void _change(qint64 itemId, int step);
    void _updateCard(QWidget *card, qint64 itemId);
    void _updatePrintButton();

    AppState &_state;
    Chosen _chosen;
    QList<LabelItem> _items;
    QList<LabelItem> _shown;
    BusyGroup *_busy;
    QComboBox *_size = nullptr;
    QCheckBox *_showPrice = nullptr;
    QCheckBox *_showCompanyName = nullptr;
    QLineEdit *_search = nullptr;
    QWidget *_cards = nullptr;
    QVBoxLayout *_cardsLayout = nullptr;
    QPushButton *_print = nullptr;
};
