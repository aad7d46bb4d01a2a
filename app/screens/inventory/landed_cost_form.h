#pragma once
// Records a landed cost (freight, customs, clearing) against posted purchase
// bills. The service spreads it over the bills' goods and answers with the
// allocation; this form only gathers the choice and sends it, always posted.
// It talks to the service directly and closes with true once the cost was
// accepted; on a refusal it stays open with what was typed.

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class AppState;
class BusyGroup;
class QVBoxLayout;

// What the person entered, as the form keeps it across a change of language.
struct LandedCostEntries {
    QString date{};
    QString amount{};
    QString method = QStringLiteral("value");  // "value" or "qty"
    QString source = QStringLiteral("box");    // "box", "contact" or "account"
    // The id picked for each source; switching sources keeps the others.
    QHash<QString, Json> chosen{};
    QString note{};
    QList<Json> billIds{};  // in the order they were checked

    void toggleBill(const Json &id, bool checked);
    // The request body, or nothing while the amount is not above 0, no bill
    // is checked or the current source has nothing picked.
    std::optional<Json> body() const;
};

class LandedCostForm : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit LandedCostForm(AppState &state, QWidget *parent = nullptr);

    bool loadingBills() const { return !_bills.has_value(); }
    const LandedCostEntries &entries() const { return _entries; }

    QCoro::Task<> save();
    QWidget *renewed() override;

private:
    LandedCostForm(AppState &state, LandedCostEntries entries, std::optional<QList<Json>> bills, QWidget *parent);

    QWidget *_choices();
    QWidget *_sourcePicker(const QString &source);
    QCoro::Task<> _loadBills();
    void _showBills();
    QWidget *_billLine(const Json &bill);

    AppState &_state;
    LandedCostEntries _entries;
    std::optional<QList<Json>> _bills;  // nothing until the list came
    QHash<QString, QWidget *> _pickers;  // by source
    QVBoxLayout *_billsColumn = nullptr;
    BusyGroup *_busy;
};
