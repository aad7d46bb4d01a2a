#include "lines_editor.h"

#include "components/ui.h"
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
        sum += kind == F::saleLines ? (quantity.is_null() ? 1 : number(line, "qty")) * number(line, "price")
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
      _onChanged(std::move(onChanged)), _cards(new QVBoxLayout), _total(new ThemedLabel({}, {.weight = 700}))
{
    if (_lines.empty())
        _lines.push_back(Json::object());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SectionTitle(label));
    layout->addLayout(_cards);
    auto *footer = new QHBoxLayout;
    auto *add = new QPushButton(Tr::tr("Add line"));
    add->setObjectName(QStringLiteral("addLine"));
    add->setIcon(QIcon());
    connect(add, &QPushButton::clicked, this, [this] {
        _lines.push_back(Json::object());
        _onChanged(_lines);
        _rebuild();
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
    for (int index = 0; index < int(_lines.size()); ++index)
        _cards->addWidget(_card(index));
    _showTotal();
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
    auto *box = new QLineEdit(json::text(json::member(_lines[size_t(index)], key)));
    box->setObjectName(QStringLiteral("%1.%2").arg(QString::fromLatin1(key)).arg(index));
    box->setAccessibleName(label);
    box->setPlaceholderText(label);
    box->setLayoutDirection(Qt::LeftToRight);
    connect(box, &QLineEdit::textChanged, this, [this, index, key](const QString &typed) {
        bool ok = false;
        const double value = typed.trimmed().remove(u',').toDouble(&ok);
        _store(index, key, ok ? Json(value) : Json(), true);
    });
    return box;
}

QWidget *LinesEditor::_textBox(int index, const char *key, const QString &label)
{
    auto *box = new QLineEdit(json::text(json::member(_lines[size_t(index)], key)));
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

QWidget *LinesEditor::_card(int index)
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
        _onChanged(_lines);
        _rebuild();
    });
    top->addWidget(remove);
    return card;
}
