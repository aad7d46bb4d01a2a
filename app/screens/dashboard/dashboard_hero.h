#pragma once
// The greeting at the top of the dashboard: what the page is for, the
// places most often gone to from it, its actions, and beside it the month's
// result as a surplus or a deficit.

#include "core/json.h"

#include <QFrame>

class FittedText;
class QBoxLayout;
class QWidget;

// The text and the month's result stand side by side from this width of the
// block itself, else the result goes below the text.
bool heroSideBySide(int width);

class DashboardHero : public QFrame {
    Q_OBJECT

public:
    static constexpr int sideWidth = 250;

    // `profit` and `currency` as the service sent them; "New invoice" only for
    // those who may write.
    DashboardHero(const Json &profit, const QString &currency, bool canWrite, QWidget *parent = nullptr);

    bool sideBySide() const { return _sideBySide; }

Q_SIGNALS:
    // A quick link, by the menu key it opens.
    void openEntry(const QString &key);
    void newInvoice();
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_texts(bool canWrite);
    QWidget *_netBox(const Json &profit, const QString &currency);
    void _arrange(int width);

    QBoxLayout *_row;
    QWidget *_side = nullptr;
    bool _sideBySide = false;
};
