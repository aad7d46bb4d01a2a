#pragma once

#include "core/json.h"

#include <QComboBox>

class AppState;

// The company's cash boxes from the local store, each as "name (currency)",
// starting on the first box in the document's currency, else the first box.
class CashBoxPicker : public QComboBox {
    Q_OBJECT

public:
    CashBoxPicker(AppState &state, const QString &currency, QWidget *parent = nullptr);

    // The chosen box; nothing when the company has none.
    std::optional<Json> chosen() const;
    // Chooses the box with that id when the company has it.
    void choose(const Json &id);

private:
    QList<Json> _boxes;
};
