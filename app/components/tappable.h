#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>

// The base of whatever can be clicked that is not a plain button: cards,
// table rows, chips. Being a QAbstractButton it takes keyboard focus, answers
// Space and the mouse (and Enter, as every button does: components/keyboard.h),
// and offers the press action to assistive technology. Its content is any
// layout of child widgets; it paints the hover and focus marks itself. A
// tappable that nobody listens to (interactive false) takes no focus and
// draws no marks.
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
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    // Draws what lies under the content; by default nothing.
    virtual void paintBackground(QPainter &painter);

private:
    bool _interactive = true;
    int _radius = 0;
};

// A tappable drawn as a card: the surface colour, a thin border, the card's
// rounded corners.
class TappableCard : public Tappable {
    Q_OBJECT

public:
    explicit TappableCard(QWidget *parent = nullptr);

protected:
    void paintBackground(QPainter &painter) override;
};

// A row of a long list painted as one widget, in a table form (wide windows)
// or a card form: what the rows of every painted list share. A subclass paints
// its pieces in left-to-right rectangles and mirrors them through visual().
class PaintedRow : public Tappable {
    Q_OBJECT

public:
    using Tappable::Tappable;

    void setTableForm(bool table);
    bool tableForm() const { return _table; }

    // Rows keep the height of their form whatever the width.
    QSize minimumSizeHint() const override;

protected:
    // `logical`, in left-to-right coordinates, where it lies in this row's direction.
    QRect visual(const QRect &logical) const;
    // The divider above the row, and antialiasing for what follows.
    void paintDivider(QPainter &painter) const;

private:
    bool _table = true;
};

// The rows of one list as one stop for Tab: Tab and Shift+Tab leave the list
// from any row, Up and Down move between its rows, Home and End go to the
// first and last; a row scrolls into view when it takes the focus. A list of
// sixty rows is then one press away, not sixty.
class RowKeys : public QObject {
    Q_OBJECT

public:
    explicit RowKeys(QObject *parent = nullptr);

    // Rows in their visual order, top first.
    void setRows(const QList<QWidget *> &rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> _reachable() const;
    void _focus(QWidget *row, Qt::FocusReason reason);

    QList<QPointer<QWidget>> _rows;
};
