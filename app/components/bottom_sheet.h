#pragma once

#include "keyboard.h"
#include "pending.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <chrono>

class QPushButton;
class QScrollArea;
class QVariantAnimation;

// A panel that slides up from the bottom of the window over a veil, for short
// choices and prompts. Awaiting it gives the result its content closes it
// with; Escape, a click on the veil or its destruction close it with an
// empty result (Escape and the veil ask first when something was typed):
//
//     const QVariant chosen = co_await BottomSheet::open(this, new ChoiceList(...));
//
// while it is open the keyboard focus stays inside it, and afterwards returns
// to where it was (or, when that is gone, to the screen that opened it).
// Enter in a field moves to the next field; in the last one it presses the
// sheet's main button (a default QPushButton, or else its one primary
// button), so a one-field prompt is sent with Enter.
class BottomSheet : public QWidget {
    Q_OBJECT

public:
    static QCoro::Task<QVariant> open(const QWidget *context, QWidget *content);
    // The sheet that holds `content`, for the content to close it.
    static BottomSheet *of(const QWidget *content);

    // Closes the sheet with a result; it deletes itself.
    void finish(const QVariant &result);
    void dismiss() { finish(QVariant()); }

    static std::chrono::milliseconds slideTime();
    static void setSlideTime(std::chrono::milliseconds time);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    BottomSheet(const QWidget *context, QWidget *content, Pending<QVariant> result);
    QRect _panelRect(qreal shown) const;
    QList<QWidget *> _tabChain() const;
    QPushButton *_mainButton() const;
    QCoro::Task<> _dismissAsking();
    void _returnFocus();
    void _slide(qreal from, qreal to);

    Pending<QVariant> _result;
    QWidget *_panel;
    QScrollArea *_scroll;
    QVariantAnimation *_animation;
    qreal _shown = 0;  // 0 below the window, 1 in place
    QPointer<QWidget> _focusBefore;
    QPointer<const QWidget> _context;
    bool _finished = false;
    TypedInputs _typed;
    bool _asking = false;
};
