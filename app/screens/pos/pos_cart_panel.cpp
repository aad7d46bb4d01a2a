/*
 * Draws the cart and turns clicks on it into signals, without keeping a copy of the cart or
 * changing it. The owner calls show() after a change, which replaces the rows with new ones made
 * from the cart and the catalogue and puts the total on the pay button. Minus and plus send out
 * the key of their line; the owner alters its cart and calls show() again.
 */
#include "pos_cart_panel.h"

#include "components/ui.h"
#include "core/format.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Puts the texts in the Pos translation context; the panel's own tr() would look under its class
// name.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Pos)
};

// Tells the panel which line a focused button belongs to.
class LineFocus : public QObject {
public:
    LineFocus(QObject *parent, std::function<void()> chosen) : QObject(parent), _chosen(std::move(chosen)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // False lets the event go on to the button, which still has to take the focus.
        if (event->type() == QEvent::FocusIn)
            _chosen();
        return false;
    }

private:
    std::function<void()> _chosen;
};

} // namespace

// An item that is not in the catalogue gives an empty label, and a key without a unit gives the
// item's name alone.
QString cartLineLabel(const PosCatalogue &catalogue, const CartKey &key)
{
    const std::optional<int> index = catalogue.indexOf(key.item);
    if (!index)
        return {};
    QString label = catalogue.name(*index);
    if (!key.unit.isEmpty())
        label += QStringLiteral(" · ") + json::text(json::member(unitOf(catalogue.item(*index), key.unit), "name"));
    return label;
}

PosCartPanel::PosCartPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("cart"));
    setProperty("card", true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->addWidget(new SectionTitle(Tr::tr("Cart")));
    header->addStretch();
    _number = new ThemedLabel({}, {.color = &ThemeColors::muted, .weight = 600});
    _number->setObjectName(QStringLiteral("shiftNumber"));
    header->addWidget(_number);
    layout->addLayout(header);

    auto *scroll = columnScroll();
    _rowsHolder = new QWidget;
    _rows = new QVBoxLayout(_rowsHolder);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(6);
    scroll->setWidget(_rowsHolder);
    _rowsHolder->setAutoFillBackground(false);  // setWidget turned it on: the card shows through
    layout->addWidget(scroll, 1);

    _pay = new QPushButton;
    _pay->setObjectName(QStringLiteral("pay"));
    _pay->setProperty("kind", "primary");
    _pay->setMinimumHeight(52);
    _pay->setToolTip(Tr::tr("Pay") + QStringLiteral(" (F9)"));
    connect(_pay, &QPushButton::clicked, this, &PosCartPanel::payRequested);
    layout->addWidget(_pay);
}

// The name hides QWidget::show(), so a call without arguments on a PosCartPanel does not compile.
void PosCartPanel::show(const PosCart &cart, const PosCatalogue &catalogue, const QString &shiftNumber,
                        const QString &currency)
{
    _number->setText(ltr(shiftNumber));
    // takeAt hands over the layout item but does not delete its widget, so both are dealt with
    // here; the trailing stretch has no widget. deleteLater is needed because this can run inside
    // a click on one of these very buttons.
    while (QLayoutItem *item = _rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (cart.empty()) {
        auto *empty = new ThemedLabel(Tr::tr("The cart is empty. Pick items."), {.color = &ThemeColors::muted});
        empty->setObjectName(QStringLiteral("emptyCart"));
        empty->setWordWrap(true);
        _rows->addWidget(empty);
    }
    for (const CartLine &line : cart.lines())
        _rows->addWidget(_row(line, cart, catalogue, currency));
    _rows->addStretch();
    for (QWidget *row : _rowsHolder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        row->show();  // the panel is on screen already
    const Decimal total = cartTotal(cart, catalogue);
    _pay->setText(Tr::tr("Pay") + QStringLiteral("  ") + ltr(money(total, {.currency = currency})));
    _pay->setEnabled(!cart.empty());
}

QWidget *PosCartPanel::_row(const CartLine &line, const PosCart &cart, const PosCatalogue &catalogue,
                            const QString &currency)
{
    const std::optional<int> index = catalogue.indexOf(line.key.item);
    // A line whose item is not in the catalogue still gets a row, with a zero price, so it can be
    // taken out.
    const Decimal price = index ? unitPrice(catalogue.item(*index), line.key.unit) : Decimal();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("cartLine"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *label = new ThemedLabel(cartLineLabel(catalogue, line.key), {.weight = 600});
    label->setElided(true);
    texts->addWidget(label);
    const QString figures = ltr(QString::fromStdString(line.qty.plain()) + QStringLiteral(" × ") + money(price, {.currency = currency}));
    texts->addWidget(new Sub(figures));
    // Serials are kept per item and not per unit, so only the line without a unit lists them;
    // otherwise each unit line would repeat them.
    if (const QStringList serials = cart.serials(line.key.item); !serials.isEmpty() && line.key.unit.isEmpty()) {
        auto *numbers = new Sub(ltr(serials.join(QStringLiteral(", "))));
        numbers->setObjectName(QStringLiteral("serials"));
        texts->addWidget(numbers);
    }
    layout->addLayout(texts, 1);
    // Copied for the handlers, since line refers into the cart, which may change before a click
    // comes.
    const CartKey key = line.key;
    const struct {
        const char *icon;
        QString tip;
        void (PosCartPanel::*signal)(const CartKey &);
    } buttons[] = {{"remove", Tr::tr("One less"), &PosCartPanel::less}, {"add", Tr::tr("One more"), &PosCartPanel::more}};
    for (const auto &spec : buttons) {
        QToolButton *button = iconButton(QString::fromLatin1(spec.icon), spec.tip);
        button->setObjectName(QStringLiteral("cart.") + QString::fromLatin1(spec.icon));
        connect(button, &QToolButton::clicked, this, [this, key, signal = spec.signal] {
            // The line is chosen before the change is asked for. The other way round, a minus that
            // uses up the line would make the owner drop its choice and then choose the missing
            // line again.
            Q_EMIT lineChosen(key);
            Q_EMIT(this->*signal)(key);
        });
        // The filter is a child of the button and goes with it. It lets Tab choose a line without
        // a click.
        button->installEventFilter(new LineFocus(button, [this, key] { Q_EMIT lineChosen(key); }));
        layout->addWidget(button);
    }
    row->setAccessibleName(cartLineLabel(catalogue, line.key) + QStringLiteral(", ") + figures);
    return row;
}
