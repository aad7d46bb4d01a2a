#pragma once

// One invoice of the list as a single painted widget. A page of the list is
// a handful of these, made once and given new invoices as the filter, the
// search or the page change: building a tree of styled labels per invoice
// cost far more than finding the invoices.

#include "components/tappable.h"

#include <optional>

struct InvoiceListRow;

// Where each piece of a row goes, in left-to-right coordinates; a row laid
// out right to left is the mirror image.
struct InvoiceRowGeometry {
    // The six columns of the wide form (number, contact, date, due date,
    // total, status) across `content`, by their shares of its width.
    static QList<QRect> columns(const QRect &content);
};

// Table form from a window width of 760, a card below it.
class InvoiceRow : public PaintedRow {
    Q_OBJECT

public:
    explicit InvoiceRow(QWidget *parent = nullptr);

    // Shows another invoice (in the current language); the row keeps what it
    // draws, so it does not depend on `row` afterwards.
    void setRow(const InvoiceListRow &row);
    // The server id it opens; none for a document still on this device only.
    std::optional<qint64> opens() const { return _opens; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Shown {
        QString number;   // empty until the server gave one
        QString contact;
        QString kind;
        QString date;
        QString dueDate;
        bool overdue = false;
        QString total;
        QString status;   // the effective status, not its label
        QString error;    // the server's refusal, shown instead of the kind
    };

    void _paintTable(QPainter &painter) const;
    void _paintCard(QPainter &painter) const;
    // Each piece paints into a left-to-right rectangle; a number or date returns the width it took.
    void _paintContact(QPainter &painter, const QRect &area) const;
    int _paintNumber(QPainter &painter, const QRect &area) const;
    int _paintDate(QPainter &painter, const QRect &area, const QString &date, bool overdue) const;
    void _paintText(QPainter &painter, const QRect &area, const QString &text, const QFont &font, const QColor &color,
                    Qt::Alignment alignment, bool figures) const;
    // The status chip at the end edge of `area`.
    void _paintChip(QPainter &painter, const QRect &area) const;
    int _contactHeight() const;
    int _dateHeight(bool overdue) const;

    Shown _shown;
    std::optional<qint64> _opens;
};
