#include "page_stack.h"

#include "renewal.h"
#include "ui.h"

#include <QApplication>
#include <QShortcut>
#include <QStackedLayout>

PageStack::PageStack(QWidget *parent) : QWidget(parent), _layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("pageStack"));
    auto *back = new QShortcut(QKeySequence::Back, this);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, &PageStack::goBack);
}

PageStack::~PageStack()
{
    // The pages die with the stack's QWidget part, after this body: they must
    // not call back into a stack that is half gone, and whoever waits for
    // them hears of it now.
    for (Entry &entry : _entries) {
        disconnect(entry.page, nullptr, this, nullptr);
        if (entry.result)
            entry.result->resolve(QVariant());
    }
    _entries.clear();
}

void PageStack::setRoot(QWidget *page)
{
    while (!_entries.empty())
        _close(_entries.end() - 1, QVariant());
    _add(page, std::nullopt);
}

QCoro::Task<QVariant> PageStack::push(QWidget *page)
{
    const Pending<QVariant> result;
    _add(page, result);
    // The stack may be gone when the result comes: touch nothing of it here.
    co_return co_await result;
}

void PageStack::_add(QWidget *page, std::optional<Pending<QVariant>> result)
{
    QWidget *focus = window()->focusWidget();
    _entries.push_back({page, std::move(result), QVariant(), focus});
    connect(page, &QObject::destroyed, this, &PageStack::_forget);
    _layout->addWidget(page);
    _showTop(nullptr);
    Q_EMIT changed();
}

void PageStack::pop(const QVariant &result)
{
    if (canGoBack())
        _close(_entries.end() - 1, result);
}

void PageStack::goBack()
{
    if (!canGoBack() || _asking)
        return;
    QWidget *page = _entries.back().page;
    if (auto *guard = dynamic_cast<LeaveGuard *>(page))
        QCoro::connect(_goBackAsking(guard, page), this, [] {});
    else
        _close(_entries.end() - 1, _entries.back().backResult);
}

QCoro::Task<> PageStack::_goBackAsking(LeaveGuard *guard, QPointer<QWidget> page)
{
    const QPointer<PageStack> self(this);
    _asking = true;
    const bool agreed = co_await guard->confirmLeave();
    if (!self)
        co_return;
    _asking = false;
    // The page may have closed some other way while the question was open.
    if (agreed && page && currentPage() == page && canGoBack())
        _close(_entries.end() - 1, _entries.back().backResult);
}

QCoro::Task<bool> PageStack::mayLeave()
{
    if (_asking)
        co_return false;
    const QPointer<PageStack> self(this);
    QList<QPointer<QWidget>> pages;
    for (auto entry = _entries.rbegin(); entry != _entries.rend(); ++entry)
        pages << entry->page;
    _asking = true;
    bool agreed = true;
    for (const QPointer<QWidget> &page : pages) {
        auto *guard = dynamic_cast<LeaveGuard *>(page.data());
        if (!guard)
            continue;
        agreed = co_await guard->confirmLeave();
        if (!self)
            co_return false;
        if (!agreed)
            break;
    }
    _asking = false;
    co_return agreed;
}

void PageStack::setBackResult(const QWidget *page, const QVariant &result)
{
    for (Entry &entry : _entries)
        if (entry.page == page)
            entry.backResult = result;
}

QWidget *PageStack::currentPage() const
{
    return _entries.empty() ? nullptr : _entries.back().page;
}

PageStack *PageStack::of(const QWidget *widget)
{
    for (QWidget *ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget())
        if (auto *stack = qobject_cast<PageStack *>(ancestor))
            return stack;
    return nullptr;
}

void PageStack::_close(std::vector<Entry>::iterator entry, const QVariant &result)
{
    const bool wasTop = entry == _entries.end() - 1;
    QWidget *page = entry->page;
    const QPointer<QWidget> focus = entry->focusBefore;
    if (entry->result)
        entry->result->resolve(result);
    _entries.erase(entry);
    disconnect(page, nullptr, this, nullptr);
    _layout->removeWidget(page);
    page->hide();
    page->deleteLater();
    if (wasTop) {
        _showTop(focus);
        // After the waiter's result, which travels through the event loop.
        QMetaObject::invokeMethod(this, &PageStack::_renewTop, Qt::QueuedConnection);
    }
    Q_EMIT changed();
}

void PageStack::renewPages(std::function<QWidget *()> renewRoot)
{
    _renewRoot = std::move(renewRoot);
    for (Entry &entry : _entries)
        entry.stale = true;
    _renewTop();
}

void PageStack::_renewTop()
{
    // Only the top page is renewed: nothing waits for a page above it, so
    // the waiters of the pages it opened cannot lose their results.
    if (_entries.empty() || !_entries.back().stale)
        return;
    Entry &top = _entries.back();
    top.stale = false;
    QWidget *old = top.page;
    QWidget *fresh = nullptr;
    if (auto *renewable = dynamic_cast<Renewable *>(old)) {
        fresh = renewable->renewed();
    } else if (_entries.size() == 1 && _renewRoot) {
        fresh = _renewRoot();
        carryInput(old, fresh);
    }
    if (!fresh || fresh == old)
        return;
    const bool hadFocus = old->isAncestorOf(QApplication::focusWidget());
    disconnect(old, nullptr, this, nullptr);
    top.page = fresh;
    top.focusBefore = nullptr;
    connect(fresh, &QObject::destroyed, this, &PageStack::_forget);
    _layout->addWidget(fresh);
    _layout->setCurrentWidget(fresh);
    _layout->removeWidget(old);
    old->hide();
    old->deleteLater();
    if (hadFocus && !fresh->isAncestorOf(QApplication::focusWidget()))
        focusFirstIn(fresh);
    Q_EMIT changed();
}

void PageStack::_forget(QObject *page)
{
    // A page destroyed by someone else: its waiter gets an empty result. The
    // layout has already let go of it.
    const auto entry = std::find_if(_entries.begin(), _entries.end(),
                                    [page](const Entry &candidate) { return candidate.page == page; });
    if (entry == _entries.end())
        return;
    const bool wasTop = entry == _entries.end() - 1;
    const QPointer<QWidget> focus = entry->focusBefore;
    if (entry->result)
        entry->result->resolve(QVariant());
    _entries.erase(entry);
    if (wasTop) {
        _showTop(focus);
        QMetaObject::invokeMethod(this, &PageStack::_renewTop, Qt::QueuedConnection);
    }
    Q_EMIT changed();
}

void PageStack::_showTop(QWidget *focus)
{
    QWidget *top = currentPage();
    if (!top)
        return;
    _layout->setCurrentWidget(top);
    // Keyboard users carry on where they were before the page above opened,
    // or start inside the page that just opened.
    if (focus && top->isAncestorOf(focus))
        focus->setFocus(Qt::OtherFocusReason);
    else if (isVisible())
        focusFirstIn(top);
}
