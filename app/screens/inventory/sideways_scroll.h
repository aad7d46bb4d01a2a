#pragma once
// A row too wide for narrow windows (a table of figures, a row of chips):
// it scrolls sideways and is exactly as tall as its content, plus the scroll
// bar while one shows, so the page around it scrolls on down as usual.

#include <QScrollArea>

class SidewaysScroll : public QScrollArea {
    Q_OBJECT

public:
    explicit SidewaysScroll(QWidget *content, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
