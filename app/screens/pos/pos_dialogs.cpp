/*
 * Asks the cashier for amounts, serials and choices in small dialogs built on one frame. PosDialog
 * lays out heading, field area and buttons; derived constructors fill the area, and those that
 * take amounts switch the main button through typedAmount as the text changes. Getters read the
 * fields when called, so a caller must check that the dialog was accepted and read it before it is
 * deleted.
 */
#include "pos_dialogs.h"

#include "components/ui.h"
#include "core/format.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Pos)
};

} // namespace

// Zero passes and a negative amount does not: "0" gives 0, "-5" gives nothing.
std::optional<Decimal> typedAmount(const QLineEdit *box)
{
    const std::optional<Decimal> amount = Decimal::parse(box->text().trimmed().toStdString());
    if (!amount || *amount < Decimal())
        return std::nullopt;
    return amount;
}

PosDialog::PosDialog(const QString &objectName, const QString &title, const QString &proceed, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto *heading = new SectionTitle(title);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(heading);
    // Placed above the buttons while still empty, so fields that derived classes add later end up
    // there.
    _fields = new QVBoxLayout;
    _fields->setSpacing(12);
    layout->addLayout(_fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(Tr::tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Buttons in a dialog are auto-default, so a focused Cancel would otherwise answer Enter in
    // place of the main button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    _proceed = new QPushButton(proceed);
    _proceed->setObjectName(QStringLiteral("proceed"));
    _proceed->setProperty("kind", "primary");
    _proceed->setDefault(true);
    connect(_proceed, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(_proceed);
    layout->addLayout(buttons);
}

QLineEdit *PosDialog::addAmountField(const QString &objectName, const QString &caption, const QString &text)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(objectName);
    box->setAccessibleName(caption);
    box->setLayoutDirection(Qt::LeftToRight);
    // Only a hint for on-screen keyboards: other text can still be entered, so typedAmount has to
    // judge it.
    box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _fields->addWidget(captioned(caption, box));
    return box;
}

QComboBox *PosDialog::addChoice(const QString &objectName, const QString &caption, const QStringList &entries)
{
    auto *box = new QComboBox;
    box->setObjectName(objectName);
    box->setAccessibleName(caption);
    box->addItems(entries);
    _fields->addWidget(captioned(caption, box));
    return box;
}

void PosDialog::addWidget(QWidget *widget)
{
    _fields->addWidget(widget);
}

void PosDialog::setProceedEnabled(bool enabled)
{
    _proceed->setEnabled(enabled);
}

// The entries keep the order of the boxes, so the chosen index is also the index into _boxes. A
// preselected of -1 leaves nothing chosen and the main button off.
OpenShiftDialog::OpenShiftDialog(QList<Json> cashBoxes, int preselected,
                                 const std::function<QString(const Json &)> &nameOf, QWidget *parent)
    : PosDialog(QStringLiteral("openShift"), Tr::tr("Open shift"), Tr::tr("Open shift"), parent),
      _boxes(std::move(cashBoxes))
{
    QStringList entries;
    for (const Json &box : _boxes)
        entries << nameOf(box) + QStringLiteral(" (") + json::text(json::member(box, "currency")) + u')';
    _box = addChoice(QStringLiteral("cashBox"), Tr::tr("Cash box"), entries);
    _box->setCurrentIndex(preselected);
    _opening = addAmountField(QStringLiteral("openingCash"), Tr::tr("Opening cash"), QStringLiteral("0"));
    const auto update = [this] { setProceedEnabled(_box->currentIndex() >= 0 && typedAmount(_opening)); };
    connect(_box, &QComboBox::currentIndexChanged, this, update);
    connect(_opening, &QLineEdit::textChanged, this, update);
    // The starting values were set before the signals were connected, so the first check is made
    // by hand.
    update();
}

std::optional<Json> OpenShiftDialog::cashBox() const
{
    const int index = _box->currentIndex();
    return index >= 0 && index < _boxes.size() ? std::optional<Json>(_boxes[index]) : std::nullopt;
}

// Unreadable text gives zero too, so the value means something only after the dialog was accepted.
Decimal OpenShiftDialog::openingCash() const
{
    return typedAmount(_opening).value_or(Decimal());
}

CloseShiftDialog::CloseShiftDialog(QWidget *parent)
    : PosDialog(QStringLiteral("closeShift"), Tr::tr("Close shift"), Tr::tr("Close shift"), parent)
{
    _counted = addAmountField(QStringLiteral("countedCash"), Tr::tr("Counted cash"));
    // An empty box is no count: closing on it would book the whole drawer as missing.
    connect(_counted, &QLineEdit::textChanged, this, [this] { setProceedEnabled(typedAmount(_counted).has_value()); });
    setProceedEnabled(false);
    _counted->setFocus();
}

Decimal CloseShiftDialog::countedCash() const
{
    return typedAmount(_counted).value_or(Decimal());
}

// The main button stays on for an empty field, so serial() can return an empty text.
SerialDialog::SerialDialog(QWidget *parent)
    : PosDialog(QStringLiteral("serialNumber"), Tr::tr("Serial number"), Tr::tr("Done."), parent)
{
    _serial = new QLineEdit;
    _serial->setObjectName(QStringLiteral("serial"));
    _serial->setAccessibleName(Tr::tr("Serial number"));
    _serial->setPlaceholderText(Tr::tr("Scan or type the number"));
    _serial->setLayoutDirection(Qt::LeftToRight);
    addWidget(_serial);
    _serial->setFocus();
}

QString SerialDialog::serial() const
{
    return _serial->text().trimmed();
}

QuantityDialog::QuantityDialog(Decimal current, QWidget *parent)
    : PosDialog(QStringLiteral("quantity"), Tr::tr("Quantity"), Tr::tr("Done."), parent)
{
    _quantity = addAmountField(QStringLiteral("quantityValue"), Tr::tr("Quantity"), QString::fromStdString(current.plain()));
    // With the old figure selected, the first digit typed replaces it.
    _quantity->selectAll();
    _quantity->setFocus();
    connect(_quantity, &QLineEdit::textChanged, this, [this] { setProceedEnabled(typedAmount(_quantity).has_value()); });
}

Decimal QuantityDialog::quantity() const
{
    return typedAmount(_quantity).value_or(Decimal());
}

PayDialog::PayDialog(Decimal total, const QString &currency, const QList<std::pair<Json, QString>> &salespeople,
                     const Json &remembered, QWidget *parent)
    : PosDialog(QStringLiteral("pay"), Tr::tr("Total") + QStringLiteral(": ") + ltr(money(total, {.currency = currency})),
                Tr::tr("Pay"), parent),
      _total(total), _currency(currency)
{
    // Starts at the exact total, so Enter alone takes a payment without change.
    _received = addAmountField(QStringLiteral("received"), Tr::tr("Amount received"), QString::fromStdString(total.plain()));
    _change = new ThemedLabel({}, {.weight = 700});
    _change->setObjectName(QStringLiteral("change"));
    addWidget(_change);
    if (!salespeople.isEmpty()) {
        // The first entry means nobody, so an entry's index is one more than its place in
        // _salespeopleIds. With ids 7 and 9 and 9 remembered, indexOf gives 1 and entry 2 is
        // chosen; salesperson() takes the 1 off again. An id that is not in the list falls back to
        // entry 0.
        QStringList names{Tr::tr("No salesperson")};
        for (const auto &[id, name] : salespeople) {
            _salespeopleIds << id;
            names << name;
        }
        _salesperson = addChoice(QStringLiteral("salesperson"), Tr::tr("Salesperson"), names);
        const qsizetype kept = remembered.is_null() ? -1 : _salespeopleIds.indexOf(remembered);
        _salesperson->setCurrentIndex(kept < 0 ? 0 : int(kept) + 1);
    }
    connect(_received, &QLineEdit::textChanged, this, &PayDialog::_update);
    _update();
    _received->selectAll();
    _received->setFocus();
}

// With a total of 45, typing 50 shows a change of 5 and allows payment; 40 shows zero and blocks
// it, as does unreadable text. Exactly 45 is enough.
void PayDialog::_update()
{
    const std::optional<Decimal> received = typedAmount(_received);
    const Decimal change = received && *received > _total ? *received - _total : Decimal();
    _change->setText(Tr::tr("Change") + QStringLiteral(": ") + ltr(money(change, {.currency = _currency})));
    setProceedEnabled(received && *received >= _total);
}

Decimal PayDialog::received() const
{
    return typedAmount(_received).value_or(Decimal());
}

// Null covers both the first entry and a dialog without the choice, which is left out when there
// are no salespeople.
Json PayDialog::salesperson() const
{
    if (!_salesperson || _salesperson->currentIndex() <= 0)
        return nullptr;
    return _salespeopleIds.value(_salesperson->currentIndex() - 1);
}
