/*
 * Keeps a changing list of form rows, each in a holder widget beside its remove button. Rows come
 * in through append, which "Add" uses too, and leave through their remove buttons; both ways end
 * in _renumber and rowsChanged, so names, the "Add" button and listeners follow the list. _rows
 * and _removeButtons run in parallel: index i in both belongs to the same row.
 */
#include "form_rows.h"

#include "components/ui.h"
#include "screens/resources/resource_page.h"
#include "theme/icons.h"
#include "theme/quibel_theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "unit" -> "Unit", as the end of "addUnit" and "removeUnit.0".
QString capitalised(const QString &name)
{
    return name.left(1).toUpper() + name.mid(1);
}

} // namespace

// _add is built from _options, which works because the class declares _options first.
FormRows::FormRows(FormRowsOptions options, QWidget *parent)
    : QWidget(parent), _options(std::move(options)),
      _add(pageButton(QStringLiteral("add") + capitalised(_options.name), _options.addLabel, QStringLiteral("add"))),
      _column(new QVBoxLayout)
{
    setObjectName(_options.name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new SectionTitle(_options.title), 1);
    heading->addWidget(_add);
    layout->addLayout(heading);
    auto *note = new ThemedLabel(_options.note, {.color = &ThemeColors::muted, .size = 12});
    note->setWordWrap(true);
    layout->addWidget(note);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(8);
    layout->addLayout(_column);
    connect(_add, &QPushButton::clicked, this, &FormRows::_addEmpty);
}

void FormRows::append(FormRow *row)
{
    // Checked here as well because callers can append rows without the "Add" button, which
    // _renumber switches off at the limit.
    if (_rows.size() >= _options.limit)
        return;
    auto *holder = new QWidget;
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(row, 1);
    QToolButton *remove = iconButton(QStringLiteral("delete_outline"), _options.removeLabel);
    remove->setIcon(Icons::icon(QStringLiteral("delete_outline"), &ThemeColors::error));
    // Captures the row and not its index, since indexes shift when an earlier row goes.
    connect(remove, &QToolButton::clicked, this, [this, row] { _remove(row); });
    line->addWidget(remove, 0, Qt::AlignBottom);
    _column->addWidget(holder);
    holder->show();  // now, so that Tab finds it at once
    _rows << row;
    _removeButtons << remove;
    _renumber();
    Q_EMIT rowsChanged();
}

void FormRows::_addEmpty()
{
    append(_options.makeRow());
    if (!_rows.isEmpty())
        focusFirstIn(_rows.last());
}

void FormRows::_remove(FormRow *row)
{
    const qsizetype at = _rows.indexOf(row);
    if (at < 0)
        return;
    _rows.removeAt(at);
    _removeButtons.removeAt(at);
    // The remove button is still inside its own click: the row goes later,
    // out of the form at once so nothing reads it any more.
    QWidget *holder = row->parentWidget();
    holder->hide();
    holder->setParent(nullptr);
    holder->deleteLater();
    _renumber();
    Q_EMIT rowsChanged();
    // Focus goes to the row that moved into the gap, or else to the last one: removing index 2 of
    // 3 gives min(2, 1) = 1. With no rows left the index is -1, value() returns null and "Add"
    // takes the focus.
    if (FormRow *next = _rows.value(std::min(at, _rows.size() - 1)))
        focusFirstIn(next);
    else if (_add->isEnabled())
        _add->setFocus(Qt::TabFocusReason);
}

void FormRows::_renumber()
{
    // Names carry the index, so they are set again after every change: once row 0 goes, the former
    // row 1 answers to "removeUnit.0".
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        _rows[i]->numberAs(int(i));
        _removeButtons[i]->setObjectName(QStringLiteral("remove%1.%2").arg(capitalised(_options.name)).arg(i));
    }
    _add->setEnabled(_rows.size() < _options.limit);
}

QList<QWidget *> FormRows::inputs() const
{
    QList<QWidget *> order{_add};
    for (qsizetype i = 0; i < _rows.size(); ++i)
        order << _rows[i]->inputs() << _removeButtons[i];
    return order;
}
