#pragma once
// The controls in a report's header: a button that picks one of the report's
// dates from a calendar, and the branch chooser.

#include "components/date_field.h"
#include "core/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>

class AppState;
class QMenu;

// "From: 2026-01-01": the word, ": " and the date, which the calendar under
// the button replaces (2000-01-01 … 2100-01-01, opened at the button's date).
// Closing the calendar without a pick changes nothing. `isolated` wraps the
// date in left-to-right isolate marks, for a date inside Arabic text.
class ReportDateButton : public QPushButton {
    Q_OBJECT

public:
    ReportDateButton(const QString &word, const QString &date, bool isolated,
                     std::function<void(const QString &date)> onPicked, QWidget *parent = nullptr);

    QString date() const { return _date; }
    // Opens the calendar and waits until it closes.
    QCoro::Task<> pick();
    DatePicker *picker() const { return _picker; }

private:
    void _show();

    QString _word;
    QString _date;
    bool _isolated;
    std::function<void(const QString &)> _onPicked;
    QPointer<DatePicker> _picker;
};

// A drop-down of "All branches" and the company's branches; it reads the
// chosen one's name in the interface language ("All branches" when there is
// none, nothing when it is no longer on the list).
class BranchChooser : public QPushButton {
    Q_OBJECT

public:
    BranchChooser(AppState &state, QList<Json> branches, std::optional<qint64> chosen,
                  std::function<void(std::optional<qint64> branch)> onChosen, QWidget *parent = nullptr);

    QMenu *entries() const { return _menu; }
    // The name shown for a branch id among `branches`.
    static QString labelFor(AppState &state, const QList<Json> &branches, std::optional<qint64> chosen);

private:
    QMenu *_menu;
};
