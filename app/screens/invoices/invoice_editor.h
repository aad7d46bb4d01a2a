#pragma once
// Writes a new sales invoice, sales return, purchase bill or purchase return,
// or a return against an existing invoice. It never edits a document: every
// save queues a new one in the outbox, online or not, so the same path works
// without a connection, and the list shows it at once as pending. Reference
// records come from the local store.

#include "components/page_stack.h"
#include "records/invoice_draft.h"

#include <QWidget>

#include <optional>

class AppState;
class BusyGroup;
class FormGrid;
class InvoiceLineBox;
class PageHeader;
class Panel;
class QGridLayout;
class QPushButton;
class QVBoxLayout;
class ThemedLabel;

// A document the service refused, to be corrected and sent again in place of
// the outbox operation that carried it.
struct RefusedDocument {
    Json document;     // the data of "invoice.create"
    QString replaces;  // the failed operation's uuid
};

class InvoiceEditor : public QWidget, public LeaveGuard {
    Q_OBJECT

public:
    InvoiceEditor(AppState &state, const QString &kind, std::optional<Json> original = std::nullopt,
                  QWidget *parent = nullptr);
    // Filled with the refused document; saving queues the corrected one and
    // drops the refused one in the same store transaction.
    InvoiceEditor(AppState &state, RefusedDocument refused, QWidget *parent = nullptr);

    const InvoiceDraft &draft() const { return _draft; }
    // True when the document was queued; the editor then closes itself.
    QCoro::Task<bool> save(bool post);
    QCoro::Task<bool> confirmLeave() override;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void _build();
    void _loadReferences();
    QWidget *_basicPanel();
    void _fillBasicFields();
    QWidget *_itemsPanel();
    QWidget *_summaryPanel();
    void _arrange(int windowWidth);
    void _setKind(const QString &kind);
    InvoiceLineBox *_lineBox(int index);
    void _rebuildLines(int focusLine = -1);
    void _rebuildLine(int index);
    void _discard(InvoiceLineBox *box);
    void _addLine();
    void _showTotals();
    QList<QWidget *> _tabOrder() const;
    void _leave();
    // Whether posting may go ahead given the customer's credit; asks the
    // service and, in warning mode, the person.
    QCoro::Task<bool> _creditOk(Decimal total);

    AppState &_state;
    InvoiceReferences _refs;
    InvoiceDraft _draft;
    std::optional<QString> _replaces;
    Json _startDocument;
    PageHeader *_header = nullptr;
    Panel *_basic = nullptr;
    QList<QWidget *> _headInputs;  // the kind chips, or a return's reason
    FormGrid *_fields = nullptr;
    QList<QWidget *> _fieldInputs;  // in the order the grid shows them
    QVBoxLayout *_lineColumn = nullptr;
    QList<InvoiceLineBox *> _lineBoxes;
    QPushButton *_addLineButton = nullptr;
    ThemedLabel *_subtotal = nullptr;
    ThemedLabel *_tax = nullptr;
    ThemedLabel *_total = nullptr;
    QList<QPushButton *> _saveButtons;
    QWidget *_main = nullptr;
    QWidget *_summary = nullptr;
    QGridLayout *_columns = nullptr;
    std::optional<bool> _wide;
    BusyGroup *_busy;
};

// Opens the editor on the page stack holding `from` and hands back whether a
// document was queued once it closes.
QCoro::Task<bool> writeInvoice(QWidget *from, AppState &state, QString kind, std::optional<Json> original = std::nullopt);
// The same for a refused document, corrected and sent again.
QCoro::Task<bool> rewriteInvoice(QWidget *from, AppState &state, RefusedDocument refused);
