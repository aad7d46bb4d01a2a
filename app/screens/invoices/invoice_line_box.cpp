/*
 * Builds the card of inputs for one line of a draft, laid out top to bottom in the constructor.
 * The row helpers append inputs to _inputs as they create them, so the order of creation is also
 * the Tab order. Handlers write what is typed straight into the draft, at the line found through
 * _index. Typed figures and tax clicks end in figuresChanged, while another item or unit ends in
 * rebuildNeeded, because the set of inputs is fixed once the box is built. A box must therefore be
 * replaced when a line before it is removed.
 */
#include "invoice_line_box.h"

#include "components/badge.h"
#include "components/chip.h"
#include "components/choice_box.h"
#include "components/date_field.h"
#include "components/flow_layout.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "records/invoice_draft.h"
#include "theme/icons.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives the code here tr() in the "Invoices" context without the helpers being QObjects.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Invoices)
};

// A serial list grows with what is typed, from one line up to six.
class SerialsBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    QSize sizeHint() const override
    {
        // Blocks are the typed lines, not wrapped ones: an empty box counts 1, three serials on
        // separate lines count 3, ten count 6. Several serials separated by commas on one line
        // still count as 1.
        const int lines = std::clamp(int(document()->blockCount()), 1, 6);
        return {QPlainTextEdit::sizeHint().width(), fontMetrics().lineSpacing() * lines + 14};
    }
};

// The item's own unit in the interface language, or "Base unit" when that text is empty.
QString unitLabel(AppState &state, const Json &item)
{
    const QString base = state.t(json::member(item, "unit"));
    return base.isEmpty() ? Tr::tr("Base unit") : base;
}

} // namespace

InvoiceLineBox::InvoiceLineBox(AppState &state, InvoiceDraft &draft, const InvoiceReferences &refs, int index,
                               QWidget *parent)
    : QWidget(parent), _state(state), _draft(draft), _refs(refs), _index(index)
{
    // Names carry the index as a suffix; the serials handler relies on this to find the quantity
    // box of the same line.
    setObjectName(QStringLiteral("line.%1").arg(index));
    auto *frame = new QFrame;
    frame->setProperty("card", true);
    auto *column = new QVBoxLayout(frame);
    column->setSpacing(8);
    column->addWidget(_itemRow());
    // Null when the item tracks neither serials nor batches, so no empty row takes up spacing.
    if (QWidget *tracking = _trackingRow())
        column->addWidget(tracking);
    auto *description = new QLineEdit(_line().description);
    description->setObjectName(QStringLiteral("description.%1").arg(index));
    description->setAccessibleName(Tr::tr("Description"));
    description->setPlaceholderText(Tr::tr("Description"));
    connect(description, &QLineEdit::textChanged, this, [this](const QString &text) { _line().description = text; });
    _inputs << description;
    column->addWidget(captioned(Tr::tr("Description"), description));
    column->addWidget(_figuresRow());
    if (QWidget *chips = _taxChips())
        column->addWidget(chips);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

// Looks the line up again on every call instead of holding a reference, which could dangle when
// the draft's lines are added to or removed. _index must be within draft.lines for as long as the
// box can receive input.
InvoiceLine &InvoiceLineBox::_line() const
{
    return _draft.lines[_index];
}

QWidget *InvoiceLineBox::_itemRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *number = new NumberTag(QString::number(_index + 1));
    layout->addWidget(number);

    auto *item = new ChoiceBox(QStringLiteral("item.%1").arg(_index), Tr::tr("Item"));
    // Entry 0 stands for no item, so entry n is _refs.items[n - 1]. An item that is missing from
    // the references also shows as entry 0, though the line keeps it until something is chosen.
    QStringList labels{QStringLiteral("—")};
    int current = 0;
    const QString chosenId = _line().item ? json::text(json::member(*_line().item, "id")) : QString();
    for (const Json &candidate : _refs.items) {
        labels << _state.t(json::member(candidate, "name"));
        // With the third candidate just appended, labels holds four entries and current becomes 3.
        // The test for an empty id stops a candidate without an id from matching a line without an
        // item.
        if (!chosenId.isEmpty() && json::text(json::member(candidate, "id")) == chosenId)
            current = int(labels.size()) - 1;
    }
    item->setChoices(labels, current);
    // Connected after setChoices, so filling the list cannot run the handler.
    connect(item, &ChoiceBox::chosen, this, [this](int choice) {
        _draft.chooseItem(_index, choice <= 0 ? nullptr : &_refs.items[choice - 1], _refs);
        // Emitted last: the receiver is expected to build the line again, so nothing here should
        // touch the box afterwards.
        Q_EMIT rebuildNeeded(_index);
    });
    _inputs << item;
    layout->addWidget(captioned(Tr::tr("Item"), item), 3);

    if (_line().item) {
        const Json &units = json::member(*_line().item, "units");
        // Without further units there is nothing to choose, and the line stays without a unit box.
        if (units.is_array() && !units.empty()) {
            auto *unit = new ChoiceBox(QStringLiteral("unit.%1").arg(_index), Tr::tr("Unit name"));
            // Entry 0 is the base unit, and a null unitId leaves it selected. Further units follow
            // with their factor, such as "Box (×12)".
            QStringList unitLabels{unitLabel(_state, *_line().item)};
            int chosenUnit = 0;
            for (const Json &entry : units) {
                unitLabels << QStringLiteral("%1 (×%2)").arg(_state.t(json::member(entry, "name")),
                                                             qty(json::member(entry, "factor")));
                if (!_line().unitId.is_null() && json::text(json::member(entry, "id")) == json::text(_line().unitId))
                    chosenUnit = int(unitLabels.size()) - 1;
            }
            unit->setChoices(unitLabels, chosenUnit);
            connect(unit, &ChoiceBox::chosen, this, [this](int choice) {
                const Json &entries = json::member(*_line().item, "units");
                // The base unit goes to the draft as a null id, matching the is_null test above.
                // Choice 2 means entries[1].
                _draft.chooseUnit(_index, choice <= 0 ? Json() : json::member(entries[std::size_t(choice - 1)], "id"),
                                  _refs);
                Q_EMIT rebuildNeeded(_index);
            });
            _inputs << unit;
            layout->addWidget(captioned(Tr::tr("Unit name"), unit), 2);
        }
    }

    // The only line of a draft cannot be removed. This is judged while building, so a box built
    // when it was alone gains the button only by being built again.
    if (_draft.lines.size() > 1) {
        auto *remove = iconButton(QStringLiteral("delete_outline"), Tr::tr("Remove line"));
        remove->setObjectName(QStringLiteral("removeLine.%1").arg(_index));
        remove->setIcon(Icons::icon(QStringLiteral("delete_outline"), &ThemeColors::error));
        connect(remove, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(_index); });
        _inputs << remove;
        layout->addWidget(remove, 0, Qt::AlignBottom);
    }
    return row;
}

QWidget *InvoiceLineBox::_trackingRow()
{
    const InvoiceLine &line = _line();
    if (!line.tracksSerials() && !line.tracksBatches())
        return nullptr;
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (line.tracksSerials()) {
        auto *serials = new SerialsBox(line.serials);
        serials->setObjectName(QStringLiteral("serials.%1").arg(_index));
        serials->setAccessibleName(Tr::tr("Serial numbers"));
        serials->setLayoutDirection(Qt::LeftToRight);
        serials->setTabChangesFocus(true);  // Tab moves on: a serial never holds one
        // The draft takes the text first, since setSerials may change the line's qty, which is
        // read back below. updateGeometry then makes the layout ask for the new sizeHint.
        connect(serials, &QPlainTextEdit::textChanged, this, [this, serials] {
            _draft.setSerials(_index, serials->toPlainText());
            serials->updateGeometry();
            // The quantity box is created later, in _figuresRow, so it is looked up by name when
            // needed. Setting its text runs its own handler, which emits figuresChanged; this
            // handler does not emit it itself. The comparison leaves the box alone while the
            // quantity stays the same.
            if (auto *qtyBox = findChild<QLineEdit *>(QStringLiteral("qty.%1").arg(_index));
                qtyBox && qtyBox->text() != _line().qty)
                qtyBox->setText(_line().qty);
        });
        _inputs << serials;
        auto *holder = captioned(Tr::tr("Serial numbers"), serials);
        holder->layout()->addWidget(
            new Sub(Tr::tr("One per line or comma separated; the quantity equals their count")));
        layout->addWidget(holder, 1);
    }
    if (line.tracksBatches()) {
        auto *batch = new QLineEdit(line.batchNo);
        batch->setObjectName(QStringLiteral("batch.%1").arg(_index));
        batch->setAccessibleName(Tr::tr("Batch no."));
        batch->setLayoutDirection(Qt::LeftToRight);
        connect(batch, &QLineEdit::textChanged, this, [this](const QString &text) { _line().batchNo = text; });
        _inputs << batch;
        auto *holder = captioned(Tr::tr("Batch no."), batch);
        if (_draft.sales())
            holder->layout()->addWidget(new Sub(Tr::tr("Leave empty to take the soonest expiry")));
        layout->addWidget(holder, 1);
        // The expiry date is asked for on purchases only.
        if (!_draft.sales()) {
            auto *expiry = new DateField(Tr::tr("Expiry date"), line.expiryDate,
                                         [this](const QString &date) { _line().expiryDate = date; });
            expiry->setObjectName(QStringLiteral("expiry.%1").arg(_index));
            expiry->edit()->setObjectName(QStringLiteral("expiryDate.%1").arg(_index));
            // The inner edit goes into the Tab order, not the DateField around it.
            _inputs << expiry->edit();
            layout->addWidget(captioned(Tr::tr("Expiry date"), expiry), 1);
        }
    }
    return row;
}

QWidget *InvoiceLineBox::_figuresRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order of this table is the order drawn. The last entry also gets the Enter handler after
    // the loop, so a field added at the end takes over enterAtEnd.
    const struct {
        const char *name;
        QString label;
        QString InvoiceLine::*field;
    } figures[] = {{"qty", Tr::tr("Qty"), &InvoiceLine::qty},
                   {"price", Tr::tr("Price"), &InvoiceLine::price},
                   {"discount", Tr::tr("Discount %"), &InvoiceLine::discount}};
    QLineEdit *last = nullptr;
    for (const auto &figure : figures) {
        last = _numberBox(QStringLiteral("%1.%2").arg(QString::fromLatin1(figure.name)).arg(_index), figure.label,
                          figure.field);
        layout->addWidget(captioned(figure.label, last), 1);
    }
    connect(last, &QLineEdit::returnPressed, this, [this] { Q_EMIT enterAtEnd(_index); });
    return row;
}

// Shows and edits the text member that `field` points to: with &InvoiceLine::price, typing "12.5"
// stores that text in the line's price. The text is stored as typed; the input method hint shapes
// on-screen keyboards but does not validate.
QLineEdit *InvoiceLineBox::_numberBox(const QString &objectName, const QString &label, QString InvoiceLine::*field)
{
    auto *box = new QLineEdit(_line().*field);
    box->setObjectName(objectName);
    box->setAccessibleName(label);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(box, &QLineEdit::textChanged, this, [this, field](const QString &text) {
        _line().*field = text;
        Q_EMIT figuresChanged();
    });
    _inputs << box;
    return box;
}

// Gives null when there are no taxes to offer. A click flips the tax in the draft and asks for new
// totals without a rebuild, as the inputs shown stay the same.
QWidget *InvoiceLineBox::_taxChips()
{
    if (_refs.taxes.isEmpty())
        return nullptr;
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips);
    for (const Json &tax : _refs.taxes) {
        // Copied, so that the click handler holds its own id beyond this loop.
        const Json id = json::member(tax, "id");
        auto *chip = new Chip(QStringLiteral("tax.%1.%2").arg(_index).arg(json::text(id)), _state.t(json::member(tax, "name")));
        chip->setChecked(_line().hasTax(id));
        connect(chip, &Chip::clicked, this, [this, id] {
            _draft.toggleTax(_index, id);
            Q_EMIT figuresChanged();
        });
        _inputs << chip;
        flow->addWidget(chip);
    }
    return chips;
}
