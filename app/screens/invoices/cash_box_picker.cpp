/*
 * Keeps the loaded boxes in the order they were added to the combo, so the current index also
 * picks the record in _boxes. The list is read once, at construction.
 */
#include "cash_box_picker.h"

#include "core/app_state.h"
#include "core/repo.h"
#include "records/invoice_actions.h"

CashBoxPicker::CashBoxPicker(AppState &state, const QString &currency, QWidget *parent)
    : QComboBox(parent), _boxes(state.repo().all(QStringLiteral("cash_boxes")))
{
    setObjectName(QStringLiteral("cashBox"));
    for (const Json &box : _boxes)
        addItem(state.t(json::member(box, "name")) + QStringLiteral(" (") + json::text(json::member(box, "currency"))
                + u')');
    setCurrentIndex(defaultCashBox(_boxes, currency));
}

std::optional<Json> CashBoxPicker::chosen() const
{
    const int index = currentIndex();
    if (index < 0 || index >= _boxes.size())
        return std::nullopt;
    return _boxes[index];
}

void CashBoxPicker::choose(const Json &id)
{
    // Without a match the current choice stays; ids are compared by their text.
    for (qsizetype index = 0; index < _boxes.size(); ++index)
        if (json::text(json::member(_boxes[index], "id")) == json::text(id))
            setCurrentIndex(int(index));
}
