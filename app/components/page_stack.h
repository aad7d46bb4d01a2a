#pragma once

#include "pending.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedLayout;

// A page that may hold work not saved yet. Going back asks it before the page
// closes, and the menu asks every open page (PageStack::mayLeave) before it
// replaces them.
class LeaveGuard {
public:
    virtual ~LeaveGuard() = default;
    // True when the page may close: nothing is unsaved, or the person agreed
    // to drop it.
    virtual QCoro::Task<bool> confirmLeave() = 0;
};

// The content area in which screens open further screens on top of each
// other. Opening a page hands back its result when it closes:
//
//     const bool saved = (co_await PageStack::of(this)->push(form)).toBool();
//
// The stack owns its pages and deletes each one once it has closed. A page
// that is destroyed while it is open closes with an empty result, so nobody
// waits for ever. Going back (the back button, Alt+Left) closes the top page
// with the result it declared for that case, empty unless it said otherwise,
// once the page agreed (LeaveGuard).
class PageStack : public QWidget {
    Q_OBJECT

public:
    explicit PageStack(QWidget *parent = nullptr);
    ~PageStack() override;

    // The page at the bottom, which has no result: the screen chosen in the
    // menu. Every page above it closes with an empty result.
    void setRoot(QWidget *page);
    QCoro::Task<QVariant> push(QWidget *page);
    // Closes the top page with `result`; the root stays.
    void pop(const QVariant &result = {});
    // Closes the top page once it agreed to be left.
    void goBack();
    // Whether every open page agrees to be closed, asked from the top; false
    // while another question of this stack is open. Whoever replaces the
    // pages (the menu, before setRoot) asks first.
    QCoro::Task<bool> mayLeave();
    void setBackResult(const QWidget *page, const QVariant &result);

    // After a change of the interface language: the top page is built again
    // now, every other one when it comes back on top (once whoever waited
    // for the page above it has its result). Pages that are not `Renewable`
    // stay as they are. `renewRoot`, when given, builds a fresh bottom page
    // for a root that is not `Renewable`; its input is carried over.
    void renewPages(std::function<QWidget *()> renewRoot = {});

    bool canGoBack() const { return _entries.size() > 1; }
    int depth() const { return int(_entries.size()); }
    QWidget *currentPage() const;

    // The stack that holds `widget`, or nothing.
    static PageStack *of(const QWidget *widget);

Q_SIGNALS:
    // After a page was opened or closed.
    void changed();

private:
    struct Entry {
        QWidget *page;  // identity only: the page may already be gone
        std::optional<Pending<QVariant>> result;
        QVariant backResult;
        QPointer<QWidget> focusBefore;
        bool stale = false;  // built in an earlier language
    };

    void _add(QWidget *page, std::optional<Pending<QVariant>> result);
    void _close(std::vector<Entry>::iterator entry, const QVariant &result);
    void _forget(QObject *page);
    void _showTop(QWidget *focus);
    void _renewTop();
    QCoro::Task<> _goBackAsking(LeaveGuard *guard, QPointer<QWidget> page);

    QStackedLayout *_layout;
    std::vector<Entry> _entries;
    bool _asking = false;  // one question at a time: a second Back waits for none
    std::function<QWidget *()> _renewRoot;
};
