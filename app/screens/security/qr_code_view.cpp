#include "qr_code_view.h"

#include <QPainter>

QrCodeView::QrCodeView(QStringList rows, QWidget *parent) : QWidget(parent), _rows(std::move(rows))
{
    setObjectName(QStringLiteral("qrCode"));
    setFixedSize(sizeHint());
    // A picture of the key shown beside it; nothing to activate.
    setAccessibleName(tr("QR code"));
}

QRectF QrCodeView::moduleRect(int rowCount, int row, int column)
{
    const qreal size = qreal(side) / rowCount;
    return QRectF(QPointF(column * size, row * size), QPointF(column * size + size + 0.5, row * size + size + 0.5));
}

void QrCodeView::paintEvent(QPaintEvent *)
{
    if (_rows.isEmpty())
        return;
    QPainter painter(this);
    // A scanner needs dark on light whatever the theme.
    painter.fillRect(rect(), Qt::white);
    painter.translate(margin, margin);
    const int count = int(_rows.size());
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < _rows[row].size(); ++column)
            if (_rows[row][column] == u'1')
                painter.fillRect(moduleRect(count, row, column), Qt::black);
}
