#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;
class ThemedLabel;

// What the pager shows for a 0-based page of `count`.
struct PagerState {
    bool navigation;  // only when there is more than one page
    bool previousEnabled;
    bool nextEnabled;
    QString counter;  // "page / count", left to right
};
PagerState pagerState(int page, int count);

// A strip under a list: its summary and, when there is more than one page,
// buttons to the previous and next page around the page counter.
class Pager : public QWidget {
    Q_OBJECT

public:
    Pager(const QString &summary, int page, int count, std::function<void(int page)> onPage,
          QWidget *parent = nullptr);

    void setState(const QString &summary, int page, int count);

private:
    std::function<void(int)> _onPage;
    int _page = 0;
    ThemedLabel *_summary;
    QToolButton *_previous;
    ThemedLabel *_counter;
    QToolButton *_next;
};
