/*
 * Draws one card per line and keeps the lines' JSON in step with the inputs. An edit goes through
 * _store(), which changes _lines, reports them and refreshes the total while the cards stay as
 * they are. Adding or removing a line changes _lines first and then redraws every card from them,
 * because each input holds the index of its line. The focus is placed last, once the new cards are
 * in the layout.
 */
#include "lines_editor.h"

#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "field_input.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

LinesEditor::LinesEditor(AppState &state, F kind, const QString &label, Json lines,
                         std::function<void(const Json &)> onChanged, QWidget *parent)
    : QWidget(parent), _state(state), _kind(linesKind(kind)), _lines(lines.is_array() ? std::move(lines) : Json::array()),
      _onChanged(std::move(onChanged)), _cards(new QVBoxLayout), _add(new QPushButton(RecordsText::tr("Add line"))),
      _total(new ThemedLabel({}, {.weight = 700}))
{
    // There is at least one card from here on: the remove button refuses to take the last line.
    // This blank line is not reported through _onChanged until something changes.
    if (_lines.empty())
        _lines.push_back(Json::object());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SectionTitle(label));
    layout->addLayout(_cards);
    auto *footer = new QHBoxLayout;
    auto *add = _add;
    add->setObjectName(QStringLiteral("addLine"));
    add->setIcon(QIcon());
    connect(add, &QPushButton::clicked, this, [this] {
        _lines.push_back(Json::object());
        _onChanged(_lines);
        _rebuild();
        // _rebuild() has emptied and refilled the layout, so the last position is the line just
        // added.
        _focusLine(_cards->count() - 1);
    });
    footer->addWidget(add);
    footer->addStretch();
    _total->setObjectName(QStringLiteral("linesTotal"));
    // Keeps two figures such as "100 / 80" in the same order in a right-to-left language.
    _total->setLayoutDirection(Qt::LeftToRight);
    footer->addWidget(_total);
    layout->addLayout(footer);
    _rebuild();
}

void LinesEditor::_rebuild()
{
    // takeAt() hands over the layout item but not its widget. A rebuild can start from the remove
    // button of one of these cards, so the card is hidden now and deleted later; deleting it at
    // once would destroy the button while its signal is still running.
    while (QLayoutItem *item = _cards->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    QList<QWidget *> order;
    for (int index = 0; index < int(_lines.size()); ++index)
        _cards->addWidget(_card(index, order));
    // New cards join the window's Tab chain at its end; put them back between
    // what comes before the editor and "Add line", in the order they are drawn.
    QWidget *previous = _focusableBefore();
    for (QWidget *input : std::as_const(order)) {
        if (previous)
            setTabOrder(previous, input);
        previous = input;
    }
    setTabOrder(previous, _add);
    _showTotal();
}

QWidget *LinesEditor::_focusableBefore() const
{
    // The focus chain is a ring, so coming back to the editor ends the search. Its own children
    // are passed over, which includes old cards still waiting to be deleted.
    for (QWidget *before = previousInFocusChain(); before != this; before = before->previousInFocusChain())
        if (before->focusPolicy() != Qt::NoFocus && !isAncestorOf(before))
            return before;
    return nullptr;  // nothing takes the focus before the editor in its window
}

void LinesEditor::_focusLine(int index)
{
    // The index is a position in the layout and must exist, so callers rebuild first.
    QWidget *card = _cards->itemAt(index)->widget();
    // The picker that opens a line stays disabled until its choices are in.
    if (auto *picker = card->findChild<RefPicker *>(); picker && picker->loading())
        connect(picker, &RefPicker::loaded, picker, [picker] { picker->setFocus(Qt::TabFocusReason); },
                Qt::SingleShotConnection);
    else
        focusFirstIn(card);
}

void LinesEditor::_showTotal()
{
    const LinesTotal total = _kind.total(_lines);
    _total->setText(total.text);
    _total->setVisible(!total.text.isEmpty());
    // Only a kind that fills in balanced gets a colour; the others keep the style set in the
    // constructor.
    if (total.balanced)
        _total->setTextStyle({.color = *total.balanced ? QColor("#059669") : QColor("#E11D48"), .weight = 700});
}

void LinesEditor::_store(int index, const char *key, Json value, bool totals)
{
    // Old cards live until the event loop deletes them, so a late signal may name a line that is
    // gone.
    if (index >= int(_lines.size()))
        return;
    // A cleared box leaves no member rather than a null one; the sale total then counts a missing
    // qty as 1.
    if (value.is_null())
        _lines[size_t(index)].erase(key);
    else
        _lines[size_t(index)][key] = std::move(value);
    _onChanged(_lines);
    if (totals)
        _showTotal();
}

QWidget *LinesEditor::_input(int index, const LineInput &input)
{
    // The key is a string literal from the static kind table, so the handlers below can keep the
    // pointer. The stored value is a reference into _lines and is used only while the input is
    // built.
    const char *key = input.key;
    const QString label = shown(input.label);
    const Json &stored = json::member(_lines[size_t(index)], key);
    QWidget *widget = nullptr;
    switch (input.kind) {
    case LineInput::Kind::pick:
        widget = new RefPicker(_state, _kind.pick, label, stored,
                               [this, index, key](const Json &value) { _store(index, key, value, true); });
        break;
    case LineInput::Kind::number: {
        // A number is kept as typed ("12.50", "1,250"), so it comes back as
        // typed when the lines are drawn again; the body reads it when saving.
        auto *box = new QLineEdit(stored.is_number() ? qty(stored) : json::text(stored));
        box->setLayoutDirection(Qt::LeftToRight);
        // Connected after the box has its text, so drawing a line does not report a change. A box
        // with only spaces is stored as nothing.
        connect(box, &QLineEdit::textChanged, this, [this, index, key](const QString &typed) {
            _store(index, key, typed.trimmed().isEmpty() ? Json() : Json(typed), true);
        });
        widget = box;
        break;
    }
    case LineInput::Kind::text: {
        auto *box = new QLineEdit(_state.t(stored));
        // No total reads a text box, so the total is not worked out again here.
        connect(box, &QLineEdit::textChanged, this,
                [this, index, key](const QString &typed) { _store(index, key, Json(typed), false); });
        widget = box;
        break;
    }
    }
    // _card() finds the inputs by this name, for example "qty.2", so the index must stay at its
    // end.
    widget->setObjectName(QStringLiteral("%1.%2").arg(QString::fromLatin1(key)).arg(index));
    widget->setAccessibleName(label);
    auto *box = qobject_cast<QLineEdit *>(widget);
    if (!box)
        return widget;
    box->setPlaceholderText(label);
    if (input.kind != LineInput::Kind::number)
        return widget;
    // A figure says which box it is in once typed: debit or credit, quantity or price.
    return captioned(label, box);
}

QWidget *LinesEditor::_card(int index, QList<QWidget *> &order)
{
    auto *card = new QFrame;
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    QHBoxLayout *top = nullptr;
    for (const QList<LineInput> &inputs : _kind.rows) {
        auto *line = new QHBoxLayout;
        for (const LineInput &input : inputs)
            line->addWidget(_input(index, input), input.stretch);
        column->addLayout(line);
        if (!top)
            top = line;
    }
    auto *remove = iconButton(QStringLiteral("delete_outline"), RecordsText::tr("Remove line"));
    remove->setObjectName(QStringLiteral("removeLine.%1").arg(index));
    remove->setEnabled(_lines.size() > 1);
    connect(remove, &QToolButton::clicked, this, [this, index] {
        if (_lines.size() <= 1)
            return;
        _lines.erase(size_t(index));
        _onChanged(_lines);
        _rebuild();
        // The focus goes to the line that moved up, or to the new last one: removing index 2 of
        // three lines leaves two cards, and min(2, 1) gives 1.
        _focusLine(std::min(index, _cards->count() - 1));
    });
    top->addWidget(remove);
    // Tab follows the drawing: the top row, ending with the remove button,
    // then the rows below it. Every input of the line is named "key.index".
    const QString suffix = QStringLiteral(".%1").arg(index);
    QList<QWidget *> inputs = card->findChildren<QWidget *>();
    inputs.removeIf([&suffix, remove](QWidget *widget) { return widget == remove || !widget->objectName().endsWith(suffix); });
    // A captioned box sits inside a holder, and the layout knows only the widget added to it, so
    // the search climbs from the box towards the card.
    const auto inTop = [top, card](QWidget *widget) {
        for (QWidget *holder = widget; holder && holder != card; holder = holder->parentWidget())
            if (top->indexOf(holder) >= 0)
                return true;
        return false;
    };
    const auto belowTop = std::find_if(inputs.begin(), inputs.end(), [&inTop](QWidget *widget) { return !inTop(widget); });
    // With sale lines this gives item_id, remove, description, qty, price, discount_percent. If
    // there is a single row, belowTop is the end and the button comes last.
    inputs.insert(belowTop - inputs.begin(), remove);
    order << inputs;
    return card;
}
