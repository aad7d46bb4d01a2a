#pragma once
// One invoice, bill or return as the service holds it, with every action on
// it: printing, sending, a return against it, settling it, applying an
// advance, a payment link and its e-invoice XML. It needs a connection: it
// loads the document each time it is shown.

#include "core/json.h"
#include "records/invoice_actions.h"

#include <QCoroTask>
#include <QWidget>

class AppPage;
class AppState;
class BusyGroup;
class Loader;
class QBoxLayout;
class QHBoxLayout;
class QMenu;
class QPushButton;

class InvoiceDetail : public QWidget {
    Q_OBJECT

public:
    InvoiceDetail(AppState &state, qint64 id, QWidget *parent = nullptr);

    // The document as last loaded; empty until the first load succeeds.
    const Json &invoice() const { return _invoice; }
    Loader *loader() const { return _loader; }
    QMenu *printEntries() const { return _printEntries; }
    bool busy() const;

    // format: "a4", "80mm" or "pdf".
    QCoro::Task<> print(QString format);
    QCoro::Task<> send(QString channel);
    QCoro::Task<> openXml();
    // True when an advance was applied.
    QCoro::Task<bool> applyAdvance();
    QCoro::Task<> settle();
    QCoro::Task<> offerPaymentLink();
    QCoro::Task<> writeReturn();

private:
    QString _path() const;
    QWidget *_build(const Json &invoice);
    void _fillHeader();
    QWidget *_details();
    QWidget *_items();
    QWidget *_summary(const InvoiceOffers &offers);
    // A header or summary button that runs `action` (a task) and belongs to the busy group.
    template <typename Action>
    QPushButton *_button(const QString &objectName, const QString &text, const QString &icon, Action action);
    void _reloadChanged();

    AppState &_state;
    qint64 _id;
    Json _invoice;
    BusyGroup *_busy;
    AppPage *_page;
    QHBoxLayout *_actionsRow;
    QMenu *_printEntries;
    QPushButton *_returnButton = nullptr;
    Loader *_loader;
};
