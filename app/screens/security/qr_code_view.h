#pragma once

#include <QStringList>
#include <QWidget>

// Draws a QR code from the rows the service sends ("1" a dark module, anything
// else light), black on a white square of 200 with a white margin of 12, so
// that a phone reads it on a dark theme too. The client never builds the code.
class QrCodeView : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 200;
    static constexpr int margin = 12;

    explicit QrCodeView(QStringList rows, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {side + 2 * margin, side + 2 * margin}; }
    // The square of module (row, column), in the code's own 200 × 200 space:
    // each module reaches half a unit into its neighbours, closing hairline gaps.
    static QRectF moduleRect(int rowCount, int row, int column);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList _rows;
};
