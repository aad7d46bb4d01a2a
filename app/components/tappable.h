#pragma once

#include <QAbstractButton>

// The base of whatever can be clicked that is not a plain button: cards,
// table rows, chips. Being a QAbstractButton it takes keyboard focus, answers
// Enter and Space as well as the mouse, and offers the press action to
// assistive technology. Its content is any layout of child widgets; it paints
// the hover and focus marks itself. A tappable that nobody listens to
// (interactive false) takes no focus and draws no marks.
class Tappable : public QAbstractButton {
    Q_OBJECT

public:
    explicit Tappable(QWidget *parent = nullptr);

    void setInteractive(bool interactive);
    bool interactive() const { return _interactive; }

    // Corner radius of the hover and focus marks.
    void setRadius(int radius);
    int radius() const { return _radius; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    // Draws what lies under the content; by default nothing.
    virtual void paintBackground(QPainter &painter);

private:
    bool _interactive = true;
    int _radius = 0;
};
