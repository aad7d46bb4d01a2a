#include "lines_editor.h"

#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "field_input.h"
#include "form_values.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(LinesEditor)
};

double number(const Json &line, const char *key)
{
    return FormValues::lineNumber(json::member(line, key));
}

RefSpec itemsRef(F kind)
{
    RefSpec ref{.resource = QStringLiteral("items"), .local = true};
    if (kind == F::qtyLines)
        ref.where = [](const Json &row) { return json::member(row, "kind") == "stock"; };
    return ref;
}

} // namespace

LinesTotal linesTotal(F kind, const Json &lines)
{
    double sum = 0, debit = 0, credit = 0;
    for (const Json &line : lines) {
        const Json &quantity = json::member(line, "qty");
        // The discount counts here as it does in the saved document.
        sum += kind == F::saleLines ? (quantity.is_null() ? 1 : number(line, "qty")) * number(line, "price")
                                          * (1 - number(line, "discount_percent") / 100)
                                    : number(line, "amount");
        debit += number(line, "debit");
        credit += number(line, "credit");
    }
    switch (kind) {
    case F::saleLines:
    case F::accountLines:
        return {money(sum)};
    case F::journalLines:
        return {money(debit) + QStringLiteral(" / ") + money(credit), std::abs(debit - credit) < 0.0001};
    default:
        return {};
    }
}

LinesEditor::LinesEditor(AppState &state, F kind, const QString &label, Json lines,
                         std::function<void(const Json &)> onChanged, QWidget *parent)
    : QWidget(parent), _state(state), _kind(kind), _lines(lines.is_array() ? std::move(lines) : Json::array()),
      _onChanged(std::move(onChanged)), _cards(new QVBoxLayout), _add(new QPushButton(Tr::tr("Add line"))),
      _total(new ThemedLabel({}, {.weight = 700}))
{
    if (_lines.empty())
        _lines.push_back(Json::object());
    _typed.resize(qsizetype(_lines.size()));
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
        _typed.append(QHash<QByteArray, QString>());
        _onChanged(_lines);
        _rebuild();
        _focusLine(_cards->count() - 1);
    });
    footer->addWidget(add);
    footer->addStretch();
    _total->setObjectName(QStringLiteral("linesTotal"));
    _total->setLayoutDirection(Qt::LeftToRight);
    footer->addWidget(_total);
    layout->addLayout(footer);
    _rebuild();
}

void LinesEditor::_rebuild()
{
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
    for (QWidget *before = previousInFocusChain(); before != this; before = before->previousInFocusChain())
        if (before->focusPolicy() != Qt::NoFocus && !isAncestorOf(before))
            return before;
    return nullptr;  // nothing takes the focus before the editor in its window
}

void LinesEditor::_focusLine(int index)
{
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
    const LinesTotal total = linesTotal(_kind, _lines);
    _total->setText(total.text);
    _total->setVisible(!total.text.isEmpty());
    if (total.balanced)
        _total->setTextStyle({.color = *total.balanced ? QColor("#059669") : QColor("#E11D48"), .weight = 700});
}

void LinesEditor::_store(int index, const char *key, Json value, bool totals)
{
    if (index >= int(_lines.size()))
        return;
    if (value.is_null())
        _lines[size_t(index)].erase(key);
    else
        _lines[size_t(index)][key] = std::move(value);
    _onChanged(_lines);
    if (totals)
        _showTotal();
}

QWidget *LinesEditor::_numberBox(int index, const char *key, const QString &label)
{
    // What the person typed comes back as typed ("3", "12.50"), not as the
    // number read from it.
    const Json &stored = json::member(_lines[size_t(index)], key);
    const QString shownText = _typed[index].value(key, stored.is_number() ? qty(stored) : json::text(stored));
    auto *box = new QLineEdit(shownText);
    box->setObjectName(QStringLiteral("%1.%2").arg(QString::fromLatin1(key)).arg(index));
    box->setAccessibleName(label);
    box->setPlaceholderText(label);
    box->setLayoutDirection(Qt::LeftToRight);
    connect(box, &QLineEdit::textChanged, this, [this, index, key](const QString &typed) {
        _typed[index][key] = typed;
        bool ok = false;
        const double value = typed.trimmed().remove(u',').toDouble(&ok);
        _store(index, key, ok ? Json(value) : Json(), true);
    });
    return box;
}

QWidget *LinesEditor::_textBox(int index, const char *key, const QString &label)
{
    auto *box = new QLineEdit(_state.t(json::member(_lines[size_t(index)], key)));
    box->setObjectName(QStringLiteral("%1.%2").arg(QString::fromLatin1(key)).arg(index));
    box->setAccessibleName(label);
    box->setPlaceholderText(label);
    connect(box, &QLineEdit::textChanged, this,
            [this, index, key](const QString &typed) { _store(index, key, Json(typed), false); });
    return box;
}

QWidget *LinesEditor::_picker(int index, const char *key, const QString &label, RefSpec ref)
{
    auto *picker = new RefPicker(_state, std::move(ref), label, json::member(_lines[size_t(index)], key),
                                 [this, index, key](const Json &value) { _store(index, key, value, true); });
    picker->setObjectName(QStringLiteral("%1.%2").arg(QString::fromLatin1(key)).arg(index));
    return picker;
}

QWidget *LinesEditor::_card(int index, QList<QWidget *> &order)
{
    auto *card = new QFrame;
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    auto *top = new QHBoxLayout;
    const auto row = [](QList<QPair<QWidget *, int>> widgets) {
        auto *line = new QHBoxLayout;
        for (const auto &[widget, stretch] : widgets)
            line->addWidget(widget, stretch);
        return line;
    };
    switch (_kind) {
    case F::saleLines:
        top->addWidget(_picker(index, "item_id", Tr::tr("Item"), itemsRef(_kind)), 1);
        column->addLayout(top);
        column->addWidget(_textBox(index, "description", Tr::tr("Description")));
        column->addLayout(row({{_numberBox(index, "qty", Tr::tr("Qty")), 1},
                               {_numberBox(index, "price", Tr::tr("Price")), 1},
                               {_numberBox(index, "discount_percent", Tr::tr("Discount %")), 1}}));
        break;
    case F::qtyLines:
        top->addWidget(_picker(index, "item_id", Tr::tr("Item"), itemsRef(_kind)), 2);
        top->addWidget(_numberBox(index, "qty", Tr::tr("Qty")), 1);
        column->addLayout(top);
        break;
    case F::accountLines:
        top->addWidget(_picker(index, "account_id", Tr::tr("Account"), _postable()), 1);
        column->addLayout(top);
        column->addLayout(row({{_numberBox(index, "amount", Tr::tr("Amount")), 1},
                               {_textBox(index, "description", Tr::tr("Description")), 2}}));
        break;
    case F::journalLines:
        top->addWidget(_picker(index, "account_id", Tr::tr("Account"), _postable()), 1);
        column->addLayout(top);
        column->addLayout(row({{_numberBox(index, "debit", Tr::tr("Debit")), 1},
                               {_numberBox(index, "credit", Tr::tr("Credit")), 1}}));
        column->addWidget(_textBox(index, "memo", Tr::tr("Description")));
        break;
    default:
        break;
    }
    auto *remove = iconButton(QStringLiteral("delete_outline"), Tr::tr("Remove line"));
    remove->setObjectName(QStringLiteral("removeLine.%1").arg(index));
    remove->setEnabled(_lines.size() > 1);
    connect(remove, &QToolButton::clicked, this, [this, index] {
        if (_lines.size() <= 1)
            return;
        _lines.erase(size_t(index));
        _typed.removeAt(index);
        _onChanged(_lines);
        _rebuild();
        _focusLine(std::min(index, _cards->count() - 1));
    });
    top->addWidget(remove);
    // Tab follows the drawing: the top row, ending with the remove button,
    // then the rows below it. Every input of the line is named "key.index".
    const QString suffix = QStringLiteral(".%1").arg(index);
    QList<QWidget *> inputs = card->findChildren<QWidget *>();
    inputs.removeIf([&suffix, remove](QWidget *widget) { return widget == remove || !widget->objectName().endsWith(suffix); });
    const auto belowTop = std::find_if(inputs.begin(), inputs.end(), [top](QWidget *widget) { return top->indexOf(widget) < 0; });
    inputs.insert(belowTop - inputs.begin(), remove);
    order << inputs;
    return card;
}
