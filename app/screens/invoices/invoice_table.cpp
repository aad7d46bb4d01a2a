/*
 * Shows one page of invoices as a card with a fixed pool of rows between a header and a footer.
 * The constructor creates the pool hidden, and setRows fills as many rows as it is given, hides
 * the others and switches to the empty state at zero. The window width chooses between table and
 * card form. The column labels depend on both the form and the row count, so each of the two
 * methods that change one of these works out their visibility again.
 */
#include "invoice_table.h"

#include "components/data_card.h"
#include "components/keyboard.h"
#include "components/tappable.h"
#include "components/window_width.h"
#include "invoice_row.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Invoices)
};

constexpr QMargins stripPadding{16, 10, 16, 10};

// The labels of the table's columns on the soft strip above the rows.
class ColumnLabels : public QWidget {
public:
    explicit ColumnLabels(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("columnLabels"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The height is one text line plus 20 pixels of padding. The width of 720 is a preference,
        // since minimumSizeHint lets the strip shrink to nothing.
        return {720, QFontMetrics(_font()).height() + stripPadding.top() + stripPadding.bottom()};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeColors &colors = QuibelTheme::current().colors;
        QPainter painter(this);
        painter.fillRect(rect(), colors.soft);
        painter.setFont(_font());
        painter.setPen(colors.muted);
        const QStringList labels{Tr::tr("Number"), Tr::tr("Contact"), Tr::tr("Date"),
                                 Tr::tr("Due date"), Tr::tr("Total"), Tr::tr("Status")};
        // The labels take their columns from the same geometry helper that serves the rows. Their
        // order must match its six columns, because the loop below pairs them by index.
        const QList<QRect> columns = InvoiceRowGeometry::columns(rect().marginsRemoved(stripPadding));
        const QFontMetrics metrics(painter.font());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // The status, as its chips below, keeps to the end edge.
            const Qt::Alignment edge = i == columns.size() - 1 ? Qt::AlignTrailing : Qt::AlignLeading;
            QTextOption option(QStyle::visualAlignment(layoutDirection(), edge | Qt::AlignVCenter));
            option.setWrapMode(QTextOption::NoWrap);
            // The columns come in left-to-right coordinates and are mirrored within the whole
            // strip. At a width of 720, a column at x 16 that is 100 wide moves to 720 - 16 - 100
            // = 604 when laid out right to left.
            const QRect area = QStyle::visualRect(layoutDirection(), rect(), columns[i]);
            painter.drawText(QRectF(area), metrics.elidedText(labels[i], Qt::ElideRight, area.width()), option);
        }
    }

private:
    static QFont _font()
    {
        QFont font(ThemeFonts::body);
        font.setPixelSize(13);
        font.setWeight(QFont::Bold);
        return font;
    }
};

} // namespace

InvoiceTable::InvoiceTable(QWidget *header, QWidget *empty, QWidget *footer, QWidget *parent)
    : QFrame(parent), _columns(new ColumnLabels(this)), _empty(empty)
{
    setProperty("card", true);
    auto *body = new QVBoxLayout(this);
    body->setContentsMargins(1, 1, 1, 1);
    body->setSpacing(0);
    body->addWidget(header);
    body->addWidget(_columns);
    auto *rows = new RowKeys(this);
    QList<QWidget *> keyed;
    for (int i = 0; i < InvoiceListView::pageSize; ++i) {
        auto *row = new InvoiceRow(this);
        row->hide();
        connect(row, &QAbstractButton::clicked, this, [this, row] {
            // A document written on this device opens once the server gave it an id.
            if (const std::optional<qint64> id = row->opens())
                Q_EMIT openInvoice(*id);
        });
        body->addWidget(row);
        _rows.append(row);
        keyed.append(row);
    }
    rows->setRows(keyed);
    body->addWidget(empty);
    // A card taller than its rows keeps them under the header.
    body->addStretch(1);
    body->addWidget(footer);
    // This needs the finished pool, because the rows are placed in the tab order between header
    // and footer.
    _orderTabs(header, footer);

    _watcher = new WindowWidthWatcher(this, [this](int width) { _setTableMode(dataCardUsesTable(width, true)); });
    _setTableMode(dataCardUsesTable(_watcher->width(), true));
    setRows({});
}

void InvoiceTable::setRows(std::span<const InvoiceListRow *const> rows)
{
    // Invoices beyond the pool are left out. With three invoices, rows 0 to 2 are filled and the
    // others hidden.
    _shown = int(std::min<std::size_t>(rows.size(), _rows.size()));
    for (int i = 0; i < _shown; ++i)
        _rows[i]->setRow(*rows[i]);
    // Rows that stay shown are only repainted; the layout changes only when
    // their number does.
    for (int i = 0; i < _rows.size(); ++i)
        _rows[i]->setVisible(i < _shown);
    _columns->setVisible(_tableMode && _shown > 0);
    _empty->setVisible(_shown == 0);
}

QList<QWidget *> InvoiceTable::rowWidgets() const
{
    QList<QWidget *> shown;
    for (int i = 0; i < _shown; ++i)
        shown.append(_rows[i]);
    return shown;
}

void InvoiceTable::_setTableMode(bool table)
{
    _tableMode = table;
    // as_const keeps the loop from detaching the shared list.
    for (InvoiceRow *row : std::as_const(_rows))
        row->setTableForm(table);
    _columns->setVisible(_tableMode && _shown > 0);
}

void InvoiceTable::_orderTabs(QWidget *header, QWidget *footer)
{
    tabOrderBetween(header, QList<QWidget *>(_rows.cbegin(), _rows.cend()), footer);
}
