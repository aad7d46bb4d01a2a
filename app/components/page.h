#pragma once

// The frame of a screen: its header with title, subtitle, actions and the
// back button, and its body or scrolling list of sections, inset by the page
// margin of the window's width.

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class FlowLayout;
class PageStack;
class QBoxLayout;
class QVBoxLayout;
class ThemedLabel;

// An outlined button with the toolkit's own word for "Back" that closes the
// page it sits on. It shows only while the stack holding it can go back.
// It finds its stack when its owner (the header holding it) is shown.
class BackButton : public QPushButton {
    Q_OBJECT

public:
    explicit BackButton(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _follow();
    void _update();

    QWidget *_owner;
    QPointer<PageStack> _stack;
};

class PageHeader : public QWidget {
    Q_OBJECT

public:
    PageHeader(const QString &title, const QString &subtitle = {}, QList<QWidget *> actions = {},
               QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    void addActionWidget(QWidget *action);
    BackButton *backButton() const { return _back; }
    // Whether the actions sit below the title, for want of room beside it.
    bool actionsWrapped() const;

    static constexpr int minimumTitleWidth = 200;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _arrange();

    QBoxLayout *_row;
    BackButton *_back;
    ThemedLabel *_title;
    ThemedLabel *_subtitle;
    QWidget *_actions;
    FlowLayout *_actionsLayout;
};

// A slimmer header of 76 pixels: one line of title, the actions, and the
// same back button.
class PageBar : public QWidget {
    Q_OBJECT

public:
    PageBar(const QString &title, QList<QWidget *> actions = {}, QWidget *parent = nullptr);

    BackButton *backButton() const { return _back; }
    QSize sizeHint() const override;

private:
    BackButton *_back;
};

struct AppPageOptions {
    bool showHeader = true;
    QString title{};
    QString subtitle{};
    QList<QWidget *> actions{};
    QList<QWidget *> children{};
    // With a body the page is the header above it and the body fills the
    // rest, scrolling when it needs more room than the window gives it (a
    // long list never makes the window taller); without one, the children
    // scroll as one column.
    QWidget *body = nullptr;
};

class AppPage : public QWidget {
    Q_OBJECT

public:
    explicit AppPage(AppPageOptions options, QWidget *parent = nullptr);

    PageHeader *header() const { return _header; }
    // Appends a section to the scrolling column.
    void addChild(QWidget *child);

private:
    PageHeader *_header = nullptr;
    QVBoxLayout *_column = nullptr;
};
