#include "data_card.h"

#include "keyboard.h"
#include "tappable.h"
#include "ui.h"
#include "window_width.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("role", "divider");
    return line;
}

// What a row says to assistive technology: the texts of its labels and the
// names of its other pieces (badges, initials), in order.
QString spokenText(const QWidget *row)
{
    QStringList parts;
    for (const QWidget *part : row->findChildren<QWidget *>()) {
        const auto *label = qobject_cast<const QLabel *>(part);
        const QString text = label ? label->text() : part->accessibleName();
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(", "));
}

// The nearest Tab stop before `widget` that lies outside it.
QWidget *tabStopBefore(QWidget *widget)
{
    for (QWidget *candidate = widget->previousInFocusChain(); candidate != widget;
         candidate = candidate->previousInFocusChain())
        if (!widget->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus))
            return candidate;
    return nullptr;
}

// The strip behind the column labels.
class HeaderStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QuibelTheme::current().colors.soft);
    }
};

} // namespace

bool dataCardUsesTable(int windowWidth, bool hasCompactRow)
{
    return !hasCompactRow || windowWidth >= Breakpoints::tableRows;
}

DataCard::DataCard(DataCardOptions options, QWidget *parent)
    : QFrame(parent), _options(std::move(options)), _body(new QVBoxLayout(this))
{
    setProperty("card", true);
    _body->setContentsMargins(1, 1, 1, 1);
    _body->setSpacing(0);
    if (_options.header)
        _body->addWidget(_options.header);
    if (_options.empty)
        _body->addWidget(_options.empty);
    if (_options.footer)
        _body->addWidget(_options.footer);
    _watcher = new WindowWidthWatcher(this, [this](int width) {
        if (dataCardUsesTable(width, bool(_options.compactRow)) != _tableMode)
            _rebuild();
    });
    _rebuild();
}

void DataCard::setRows(QList<Json> rows)
{
    _options.rows = std::move(rows);
    _rebuild();
}

QList<QWidget *> DataCard::rowWidgets() const
{
    return _rowWidgets;
}

void DataCard::_rebuild()
{
    _tableMode = dataCardUsesTable(_watcher->width(), bool(_options.compactRow));
    if (_rowsArea) {
        // Later, not now: a row's own click may have led here.
        _rowsArea->hide();
        _body->removeWidget(_rowsArea);
        _rowsArea->deleteLater();
        _rowsArea = nullptr;
    }
    _rowWidgets.clear();
    const bool empty = _options.rows.isEmpty();
    if (_options.empty)
        _options.empty->setVisible(empty);
    if (empty)
        return;

    _rowsArea = new QWidget(this);
    auto *column = new QVBoxLayout(_rowsArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (_tableMode)
        column->addWidget(_tableHeader());
    else
        column->addWidget(divider(_rowsArea));
    for (qsizetype i = 0; i < _options.rows.size(); ++i) {
        if (i > 0)
            column->addWidget(divider(_rowsArea));
        QWidget *row = _rowWidget(_options.rows[i]);
        column->addWidget(row);
        _rowWidgets.append(row);
    }
    (new RowKeys(_rowsArea))->setRows(_rowWidgets);
    // A card taller than its rows keeps them under the header: the room left
    // goes below the last row, not between the header and the table.
    column->addStretch(1);
    // Between the header (and the empty state) and the footer.
    const int position = _options.header ? 1 : 0;
    _body->insertWidget(position, _rowsArea, 1);
    _orderTabs();
}

void DataCard::_orderTabs()
{
    // New widgets join the end of their window's Tab order, so rows built
    // after the footer (or after the page was shown) would come last; they
    // belong between the header and the footer.
    QList<QWidget *> order;
    const QList<QWidget *> header = tabStopsIn(_options.header);
    if (!header.isEmpty())
        order << header.last();
    else if (QWidget *before = tabStopBefore(this))
        order << before;
    for (QWidget *row : std::as_const(_rowWidgets))
        if (row->focusPolicy() & Qt::TabFocus)
            order << row;
    order << tabStopsIn(_options.empty) << tabStopsIn(_options.footer);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QWidget *DataCard::_cellBox(const Col &column, QWidget *content)
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(content, 0, (column.end ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter);
    if (column.width)
        box->setFixedWidth(*column.width);
    else
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return box;
}

QWidget *DataCard::_tableHeader()
{
    auto *strip = new HeaderStrip(_rowsArea);
    auto *line = new QHBoxLayout(strip);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    for (const Col &column : _options.columns) {
        auto *label = new ThemedLabel(column.label, {.color = &ThemeColors::muted, .size = 13, .weight = 700});
        label->setElided(true);
        line->addWidget(_cellBox(column, label), column.width ? 0 : column.flex);
    }
    return strip;
}

QWidget *DataCard::_tableLine(const Json &row)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    for (const Col &column : _options.columns)
        line->addWidget(_cellBox(column, column.cell(row)), column.width ? 0 : column.flex);
    return content;
}

QWidget *DataCard::_rowWidget(const Json &row)
{
    auto *tappable = new Tappable(_rowsArea);
    tappable->setObjectName(QStringLiteral("dataRow"));
    tappable->setInteractive(bool(_options.onRowTap));
    auto *line = new QVBoxLayout(tappable);
    line->setContentsMargins(16, 10, 16, 10);
    line->addWidget(_tableMode ? _tableLine(row) : _options.compactRow(row));
    if (_options.onRowTap)
        // The row travels by value: the list may be replaced before a queued click.
        connect(tappable, &QAbstractButton::clicked, this, [onRowTap = _options.onRowTap, row] { onRowTap(row); });
    tappable->setAccessibleName(spokenText(tappable));
    return tappable;
}
