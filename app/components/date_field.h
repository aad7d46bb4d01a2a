#pragma once
// A date input: typed as yyyy-MM-dd or picked from a compact month calendar
// that speaks the interface language (month and day names, the first day of
// the week and the weekend of its locale) with figures in Latin digits.

#include <QCoroTask>
#include <QDate>
#include <QFrame>
#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;
class ThemedLabel;

// The dates a person may pick or type.
struct DateRange {
    static QDate first() { return {2000, 1, 1}; }
    static QDate last() { return {2100, 1, 1}; }
    static QDate clamp(const QDate &date);
};

// A yyyy-MM-dd text as a date within DateRange; digits of any script count
// (an Arabic keyboard types ٢٠٢٧). Nothing for anything else.
std::optional<QDate> parseTypedDate(const QString &text);

// The locale of the interface language: names, first day of the week and
// weekend come from it.
QLocale interfaceLocale();

// One month as a grid of days under a row of weekday names. Arrow keys move
// the cursor (mirrored right to left), Page Up and Page Down turn the month,
// Home and End go to its first and last day; Enter, Space or one click picks.
class MonthCalendar : public QWidget {
    Q_OBJECT

public:
    MonthCalendar(const QDate &selected, const QLocale &locale, QWidget *parent = nullptr);

    QDate cursor() const { return _cursor; }
    QDate selected() const { return _selected; }
    void setCursor(const QDate &date);
    // The month on show: the cursor's.
    int year() const { return _cursor.year(); }
    int month() const { return _cursor.month(); }

    // Where a day of the month on show is drawn (empty for other months).
    QRect dayRect(const QDate &date) const;
    // The weekday shown in a column, counted from the start edge, and the
    // name over it.
    Qt::DayOfWeek weekdayOfColumn(int column) const;
    QString weekdayLabel(int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int cellWidth = 38;
    static constexpr int cellHeight = 34;

Q_SIGNALS:
    void cursorChanged(const QDate &cursor);
    void picked(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QDate _dayAt(const QPoint &point) const;
    QRect _cellRect(int row, int column) const;
    int _leadingBlanks() const;
    QFont _weekdayFont() const;
    bool _shortNamesFit() const;

    QLocale _locale;
    QDate _selected;
    QDate _cursor;
    QDate _pressed;
    QDate _hovered;
};

// The pop-up under a date field: the month's name and year between previous
// and next buttons, over a MonthCalendar. Picking a day or Escape closes it,
// as does a click anywhere else.
class DatePicker : public QFrame {
    Q_OBJECT

public:
    DatePicker(const QDate &selected, QWidget *parent = nullptr);

    MonthCalendar *calendar() const { return _calendar; }
    // Shows the pop-up against `anchor`: below it, at its start edge, kept
    // on the screen.
    void showBelow(const QWidget *anchor);

Q_SIGNALS:
    void picked(const QDate &date);
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void _showMonth(const QDate &cursor);

    MonthCalendar *_calendar;
    ThemedLabel *_title;
    QToolButton *_previous;
    QToolButton *_next;
};

// Opens a DatePicker below `anchor` at `selected` and waits until it closes:
// the date picked, or an invalid date when it closed without one or the
// anchor went away. `holder` points at the pop-up while it is open.
QCoro::Task<QDate> pickDateBelow(QWidget *anchor, QDate selected, QPointer<DatePicker> *holder);

// A date box for forms: the date as typed text (left to right in every
// language) and a calendar button that opens a DatePicker at the box's date,
// or today when it has none. A typed date is stored as soon as it is whole
// and valid; an empty box stores nothing. A text that is no date is marked
// when the person leaves the box, and kept as typed.
class DateField : public QWidget {
    Q_OBJECT

public:
    DateField(const QString &label, const QString &date, std::function<void(const QString &date)> onChanged,
              QWidget *parent = nullptr);

    // The stored date, yyyy-MM-dd; empty for none.
    QString date() const { return _date; }
    void setDate(const QString &date);
    // Shows and stores a date the person chose.
    void choose(const QString &date);
    // Opens the picker and waits until it closes.
    QCoro::Task<> pick();

    QLineEdit *edit() const { return _edit; }
    DatePicker *picker() const { return _picker; }
    bool invalid() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _typed(const QString &text);
    void _markInvalid(bool invalid);

    QLineEdit *_edit;
    QToolButton *_button;
    QString _date;
    std::function<void(const QString &)> _onChanged;
    QPointer<DatePicker> _picker;
};
