/*
 * Lists an item's units as buttons with their prices, and a click finishes the enclosing bottom
 * sheet with that unit's id.
 */
#include "unit_sheet.h"

#include "components/bottom_sheet.h"
#include "components/ui.h"
#include "core/format.h"
#include "records/pos_cart.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Pos)
};

} // namespace

UnitSheet::UnitSheet(const Json &item, const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("unitSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addWidget(new ThemedLabel(name, {.weight = 700}));
    const auto choice = [this, layout](const QString &unit, const QString &label, Decimal price) {
        auto *button = new QPushButton(label + QStringLiteral("  ") + ltr(money(price)));
        button->setObjectName(unit.isEmpty() ? QStringLiteral("unit.base") : QStringLiteral("unit.") + unit);
        // Copies the unit id, since the loop's own is gone by the time of a click. The sheet is
        // also looked up then, so the widget can be built before it is placed in one.
        connect(button, &QPushButton::clicked, this, [this, unit] {
            if (BottomSheet *sheet = BottomSheet::of(this))
                sheet->finish(unit);
        });
        layout->addWidget(button);
    };
    const QString base = json::text(json::member(item, "unit"));
    // An empty id stands for the base unit, both for the price and for the sheet's result.
    choice(QString(), base.isEmpty() ? Tr::tr("Base unit") : base, unitPrice(item, {}));
    for (const Json &unit : json::member(item, "units")) {
        const QString id = json::text(json::member(unit, "id"));
        // A unit named Box with factor 12 reads "Box (×12)", followed by its price.
        choice(id,
               json::text(json::member(unit, "name")) + QStringLiteral(" (×") + qty(json::member(unit, "factor")) + u')',
               unitPrice(item, id));
    }
}
