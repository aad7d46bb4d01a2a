/*
 * Shows a list's summary with previous and next buttons around a page counter. A click only
 * reports the wanted page through the callback; the pager itself moves when its user calls
 * setState(), which derives what is visible and enabled from pagerState().
 */
#include "pager.h"

#include "ui.h"

#include <QHBoxLayout>
#include <QToolButton>

// Page 0 of 3 gives "1 / 3" with only next enabled, page 2 of 3 gives "3 / 3" with only previous
// enabled. A count of 0 or 1 turns the navigation off.
PagerState pagerState(int page, int count)
{
    return {count > 1, page >= 1, page < count - 1,
            ltr(QString::number(page + 1) + QStringLiteral(" / ") + QString::number(count))};
}

Pager::Pager(const QString &summary, int page, int count, std::function<void(int)> onPage, QWidget *parent)
    : QWidget(parent), _onPage(std::move(onPage))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(6);
    _summary = new ThemedLabel(summary, {.color = &ThemeColors::muted, .size = 13}, this);
    _summary->setObjectName(QStringLiteral("pagerSummary"));
    row->addWidget(_summary, 1);
    _previous = iconButton(QStringLiteral("chevron_left"), tr("Previous page"), this);
    _previous->setObjectName(QStringLiteral("previousPage"));
    _counter = new ThemedLabel(QString(), {.size = 13, .weight = 600}, this);
    _counter->setObjectName(QStringLiteral("pageCounter"));
    _next = iconButton(QStringLiteral("chevron_right"), tr("Next page"), this);
    _next->setObjectName(QStringLiteral("nextPage"));
    row->addWidget(_previous);
    row->addWidget(_counter);
    row->addWidget(_next);
    // _page is read at the time of the click, so the target follows the latest setState().
    connect(_previous, &QToolButton::clicked, this, [this] { _onPage(_page - 1); });
    connect(_next, &QToolButton::clicked, this, [this] { _onPage(_page + 1); });
    setState(summary, page, count);
}

void Pager::setState(const QString &summary, int page, int count)
{
    const PagerState state = pagerState(page, count);
    _page = page;
    _summary->setText(summary);
    // The casts give the list a single element type, which the braces need.
    for (QWidget *part : {static_cast<QWidget *>(_previous), static_cast<QWidget *>(_counter),
                          static_cast<QWidget *>(_next)})
        part->setVisible(state.navigation);
    _previous->setEnabled(state.previousEnabled);
    _next->setEnabled(state.nextEnabled);
    _counter->setText(state.counter);
}
