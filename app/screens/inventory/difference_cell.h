#pragma once
// The signed difference between what the books hold and what was counted:
// "+2.5" in green for a surplus, "-2" in red for a shortage, "—" when they
// agree, nothing while the count is not a number.

#include "components/ui.h"

#include <optional>

// counted − book, or nothing when the counted text is not a number.
std::optional<double> countDifference(const Json &bookQty, const QString &countedText);
// "+2.5", "-2" or "—".
QString differenceText(double difference);

class DifferenceCell : public ThemedLabel {
    Q_OBJECT

public:
    explicit DifferenceCell(QWidget *parent = nullptr);

    void setCount(const Json &bookQty, const QString &countedText);
    // What the cell says without its left-to-right marks.
    QString shown() const { return _shown; }
    QColor color() const { return _color; }

private:
    QString _shown;
    QColor _color;
};
