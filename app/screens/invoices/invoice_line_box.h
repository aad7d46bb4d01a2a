#pragma once
// One line of a document being written: the item and its unit, serials or
// batch where the item tracks them, description, quantity, price, discount
// and the taxes. It edits the draft's line in place and says when the figures
// changed or the line must be built again (another item, another unit).

#include <QWidget>

class AppState;
class InvoiceDraft;
class QLineEdit;
struct InvoiceLine;
struct InvoiceReferences;

class InvoiceLineBox : public QWidget {
    Q_OBJECT

public:
    InvoiceLineBox(AppState &state, InvoiceDraft &draft, const InvoiceReferences &refs, int index,
                   QWidget *parent = nullptr);

    // The inputs in the order they are drawn, for the editor's Tab order.
    QList<QWidget *> inputs() const { return _inputs; }
    QWidget *firstInput() const { return _inputs.value(0); }

Q_SIGNALS:
    // Quantity, price, discount or a tax changed: the totals follow.
    void figuresChanged();
    // The item or unit changed: which inputs the line shows changes too.
    void rebuildNeeded(int index);
    void removeRequested(int index);
    // Enter in the line's last field.
    void enterAtEnd(int index);

private:
    QWidget *_itemRow();
    QWidget *_trackingRow();
    QWidget *_figuresRow();
    QWidget *_taxChips();
    QLineEdit *_numberBox(const QString &objectName, const QString &label, QString InvoiceLine::*field);
    InvoiceLine &_line() const;

    AppState &_state;
    InvoiceDraft &_draft;
    const InvoiceReferences &_refs;
    const int _index;
    QList<QWidget *> _inputs;
};
