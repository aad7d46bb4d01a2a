/*
 * Lets a person type a date as YYYY-MM-DD or pick it from a pop-up month. MonthCalendar paints the
 * days, moves a cursor and emits picked; DatePicker adds the month buttons, passes the pick on and
 * closes. pickDateBelow turns that pop-up into an awaited result, an invalid date meaning that
 * nothing was chosen. DateField joins the two ways: typing and picking both store the date and
 * call _onChanged, while setDate stores it silently. After each co_await the code checks that its
 * widget still exists.
 */
#include "date_field.h"

#include "l10n/language.h"
#include "pending.h"
#include "theme/accents.h"
#include "ui.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int weekdayRowHeight = 26;
constexpr int columns = 7;
// A 31-day month after six blank cells needs 37 cells, which is more than five rows of seven.
constexpr int rows = 6;  // enough for any month, so the pop-up never changes size

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

QDate DateRange::clamp(const QDate &date)
{
    return std::clamp(date, first(), last());
}

std::optional<QDate> parseTypedDate(const QString &text)
{
    QString latin;
    // Digits of other scripts become Latin ones, so a date typed in Arabic digits parses too.
    for (const QChar c : text.trimmed())
        latin.append(c.isDigit() ? QChar(u'0' + c.digitValue()) : c);
    // The length of YYYY-MM-DD: a half-typed date, or one with text after it, is no date.
    if (latin.size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(latin, Qt::ISODate);
    if (!date.isValid() || date < DateRange::first() || date > DateRange::last())
        return std::nullopt;
    return date;
}

QLocale interfaceLocale()
{
    return QLocale(L::of().code());
}

// The cursor starts on the selected day, or on today when none is selected, and inside the allowed
// range.
MonthCalendar::MonthCalendar(const QDate &selected, const QLocale &locale, QWidget *parent)
    : QWidget(parent), _locale(locale), _selected(selected),
      _cursor(DateRange::clamp(selected.isValid() ? selected : QDate::currentDate()))
{
    setObjectName(QStringLiteral("monthCalendar"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is down and hovering would not show.
    setMouseTracking(true);
    setAccessibleName(tr("Calendar"));
    setAccessibleDescription(_cursor.toString(Qt::ISODate));
}

// Keys, clicks and month buttons all move the cursor through here, so it stays in range: a step
// past the end stops at the last allowed day. No signal goes out when nothing changed.
void MonthCalendar::setCursor(const QDate &date)
{
    const QDate cursor = DateRange::clamp(date);
    if (!cursor.isValid() || cursor == _cursor)
        return;
    _cursor = cursor;
    setAccessibleDescription(_cursor.toString(Qt::ISODate));
    update();
    Q_EMIT cursorChanged(_cursor);
}

Qt::DayOfWeek MonthCalendar::weekdayOfColumn(int column) const
{
    // Qt numbers Monday 1 to Sunday 7. For a week starting on Sunday, column 0 gives (7 - 1 + 0) %
    // 7 + 1 = 7 and column 1 gives 7 % 7 + 1 = 1, Monday.
    return Qt::DayOfWeek((int(_locale.firstDayOfWeek()) - 1 + column) % columns + 1);
}

int MonthCalendar::_leadingBlanks() const
{
    const QDate first(year(), month(), 1);
    // A month starting on Wednesday (3) in a Sunday-first week (7) has (3 - 7 + 7) % 7 = 3 blanks.
    // Adding 7 keeps the remainder from going negative.
    return (first.dayOfWeek() - int(_locale.firstDayOfWeek()) + columns) % columns;
}

QRect MonthCalendar::_cellRect(int row, int column) const
{
    // Columns are counted in reading order; right to left, column 0 is drawn at the right edge.
    const int visualColumn = layoutDirection() == Qt::RightToLeft ? columns - 1 - column : column;
    return {visualColumn * cellWidth, weekdayRowHeight + row * cellHeight, cellWidth, cellHeight};
}

QRect MonthCalendar::dayRect(const QDate &date) const
{
    if (!date.isValid() || date.year() != year() || date.month() != month())
        return {};
    // With 3 blanks, the 15th has index 3 + 14 = 17: row 2, column 3.
    const int index = _leadingBlanks() + date.day() - 1;
    return _cellRect(index / columns, index % columns);
}

// The inverse of dayRect; an invalid date means that no day lies under the point.
QDate MonthCalendar::_dayAt(const QPoint &point) const
{
    // Checked before dividing: integer division rounds towards zero, so a point just left of the
    // grid would land in column 0.
    if (point.y() < weekdayRowHeight || point.x() < 0 || point.x() >= columns * cellWidth)
        return {};
    const int row = (point.y() - weekdayRowHeight) / cellHeight;
    int column = point.x() / cellWidth;
    if (layoutDirection() == Qt::RightToLeft)
        column = columns - 1 - column;
    // Row 2, column 3 with 3 blanks gives 17 - 3 + 1 = 15. Blank cells before the 1st come out
    // below 1, those after the month above its length.
    const int day = row * columns + column - _leadingBlanks() + 1;
    const QDate date(year(), month(), 1);
    if (row >= rows || day < 1 || day > date.daysInMonth())
        return {};
    return {year(), month(), day};
}

QString MonthCalendar::weekdayLabel(int column) const
{
    const QLocale::FormatType format = _shortNamesFit() ? QLocale::ShortFormat : QLocale::NarrowFormat;
    return _locale.standaloneDayName(weekdayOfColumn(column), format);
}

bool MonthCalendar::_shortNamesFit() const
{
    // Short names where all fit ("Mon", "Pzt"); Arabic short names are the
    // whole words, so narrow ones ("ن") take their place.
    const QFontMetrics metrics(_weekdayFont());
    // One name that is too wide switches the whole row to narrow names, so the labels never mix.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        if (metrics.horizontalAdvance(_locale.standaloneDayName(day, QLocale::ShortFormat)) > cellWidth - 8)
            return false;
    return true;
}

// Used for measuring and for painting alike; with different fonts the fit test would not match
// what is drawn.
QFont MonthCalendar::_weekdayFont() const
{
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize MonthCalendar::sizeHint() const
{
    return {columns * cellWidth, weekdayRowHeight + rows * cellHeight};
}

void MonthCalendar::keyPressEvent(QKeyEvent *event)
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QDate monthStart(year(), month(), 1);
    switch (event->key()) {
    case Qt::Key_Left:
        // The arrow follows the screen: right to left, the next day stands to the left.
        setCursor(_cursor.addDays(rightToLeft ? 1 : -1));
        return;
    case Qt::Key_Right:
        setCursor(_cursor.addDays(rightToLeft ? -1 : 1));
        return;
    case Qt::Key_Up:
        setCursor(_cursor.addDays(-columns));
        return;
    case Qt::Key_Down:
        setCursor(_cursor.addDays(columns));
        return;
    case Qt::Key_PageUp:
        // addMonths shortens the day where needed: 31 March goes back to the last day of February.
        setCursor(_cursor.addMonths(-1));
        return;
    case Qt::Key_PageDown:
        setCursor(_cursor.addMonths(1));
        return;
    case Qt::Key_Home:
        setCursor(monthStart);
        return;
    case Qt::Key_End:
        setCursor(monthStart.addDays(monthStart.daysInMonth() - 1));
        return;
    case Qt::Key_Space:
        // Needs no range check, as the cursor is kept in range by setCursor.
        Q_EMIT picked(_cursor);
        return;
    default:
        if (isEnter(event)) {
            Q_EMIT picked(_cursor);
            return;
        }
        QWidget::keyPressEvent(event);
    }
}

void MonthCalendar::mousePressEvent(QMouseEvent *event)
{
    // Only remembers the day; the pick happens on release. Another button or a blank cell stores
    // an invalid date, which matches no day.
    _pressed = event->button() == Qt::LeftButton ? _dayAt(event->position().toPoint()) : QDate();
}

void MonthCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    const QDate day = _dayAt(event->position().toPoint());
    const bool sameDay = day.isValid() && day == std::exchange(_pressed, QDate());
    // Dragging to another day before letting go picks nothing, nor does a day outside the range,
    // which differs from its clamped self.
    if (event->button() != Qt::LeftButton || !sameDay || day != DateRange::clamp(day))
        return;
    setCursor(day);
    Q_EMIT picked(day);
}

void MonthCalendar::mouseMoveEvent(QMouseEvent *event)
{
    const QDate day = _dayAt(event->position().toPoint());
    // Repaints only when the pointer enters another cell, not at each move.
    if (day != _hovered) {
        _hovered = day;
        update();
    }
}

void MonthCalendar::leaveEvent(QEvent *)
{
    _hovered = QDate();
    update();
}

void MonthCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors &colors = QuibelTheme::current().colors;

    // The weekend's columns stand on a soft band, so the week reads as the
    // interface's locale lays it out.
    const QList<Qt::DayOfWeek> workdays = _locale.weekdays();
    painter.setFont(_weekdayFont());
    for (int column = 0; column < columns; ++column) {
        const Qt::DayOfWeek weekday = weekdayOfColumn(column);
        const QRect top = _cellRect(0, column);
        const QRect label(top.x(), 0, cellWidth, weekdayRowHeight);
        if (!workdays.contains(weekday)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.soft);
            // The band runs from the label down to the last row, blank cells included.
            painter.drawRoundedRect(QRectF(label.united(_cellRect(rows - 1, column))).adjusted(2, 0, -2, 0), 8, 8);
        }
        painter.setPen(colors.muted);
        painter.drawText(label, Qt::AlignCenter, weekdayLabel(column));
    }

    QFont font = this->font();
    font.setPixelSize(13);
    const QDate today = QDate::currentDate();
    const QDate first(year(), month(), 1);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(year(), month(), day);
        const QRectF cell = QRectF(dayRect(date));
        const qreal side = std::min(cell.width(), cell.height()) - 4;
        QRectF mark(0, 0, side, side);
        mark.moveCenter(cell.center());
        const bool pickable = date == DateRange::clamp(date);
        const bool selected = date == _selected;
        const bool cursor = date == _cursor && hasFocus();

        painter.setPen(Qt::NoPen);
        // One fill per day: selection goes before cursor, cursor before hover.
        if (selected) {
            painter.setBrush(colors.primary);
            painter.drawEllipse(mark);
        } else if (cursor) {
            painter.setBrush(colors.primarySoft);
            painter.drawEllipse(mark);
        } else if (date == _hovered && pickable) {
            painter.setBrush(tint(colors.primary, 0.08));
            painter.drawEllipse(mark);
        }
        if (cursor || (date == today && !selected)) {
            painter.setBrush(Qt::NoBrush);
            // On a selected day the disc is already in the primary colour, so the cursor's ring
            // takes the text colour to stand out.
            painter.setPen(QPen(cursor && selected ? colors.text : colors.primary, 1.5));
            painter.drawEllipse(mark.adjusted(-1, -1, 1, 1));
        }

        QColor ink = selected ? colors.onPrimary : colors.text;
        if (!pickable)
            ink = tint(colors.muted, 0.5);
        font.setWeight(selected || date == today ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(cell, Qt::AlignCenter, QString::number(day));
    }
}

DatePicker::DatePicker(const QDate &selected, QWidget *parent)
    : QFrame(parent, Qt::Popup), _calendar(new MonthCalendar(selected, interfaceLocale())),
      _title(new ThemedLabel({}, {.size = 15, .weight = 700})),
      _previous(iconButton(QStringLiteral("chevron_left"), tr("Previous month"))),
      _next(iconButton(QStringLiteral("chevron_right"), tr("Next month")))
{
    setObjectName(QStringLiteral("datePicker"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QFrame#datePicker { background: %1; border: 1px solid %2; }")
                      .arg(QuibelTheme::current().colors.surface.name(), QuibelTheme::current().colors.border.name()));
    _previous->setObjectName(QStringLiteral("previousMonth"));
    _next->setObjectName(QStringLiteral("nextMonth"));
    _title->setObjectName(QStringLiteral("monthTitle"));
    _title->setAlignment(Qt::AlignCenter);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(_previous);
    header->addWidget(_title, 1);
    header->addWidget(_next);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(6);
    column->addLayout(header);
    column->addWidget(_calendar);

    // The buttons only move the cursor; the title and the buttons' own state follow through
    // cursorChanged.
    connect(_previous, &QToolButton::clicked, this, [this] { _calendar->setCursor(_calendar->cursor().addMonths(-1)); });
    connect(_next, &QToolButton::clicked, this, [this] { _calendar->setCursor(_calendar->cursor().addMonths(1)); });
    connect(_calendar, &MonthCalendar::cursorChanged, this, &DatePicker::_showMonth);
    connect(_calendar, &MonthCalendar::picked, this, [this](const QDate &date) {
        // Must go out before close(): closing hides the pop-up, which emits closed, and
        // pickDateBelow answers that with an empty date.
        Q_EMIT picked(date);
        close();
    });
    // The calendar's first cursor sends no signal, so the first title is set by hand.
    _showMonth(_calendar->cursor());
    setFocusProxy(_calendar);
}

void DatePicker::_showMonth(const QDate &cursor)
{
    const QLocale locale = interfaceLocale();
    // The year in Latin digits, as every figure of the interface.
    _title->setText(QStringLiteral("%1 %2").arg(locale.standaloneMonthName(cursor.month()), QString::number(cursor.year())));
    const QDate monthStart(cursor.year(), cursor.month(), 1);
    // Each button works while the month it leads to has at least one allowed day: the day before
    // this month's 1st, or the next month's 1st.
    _previous->setEnabled(monthStart > DateRange::first());
    _next->setEnabled(monthStart.addMonths(1) <= DateRange::last());
}

void DatePicker::showBelow(const QWidget *anchor)
{
    // The size is needed below, before the pop-up has been shown.
    adjustSize();
    const bool rightToLeft = anchor->layoutDirection() == Qt::RightToLeft;
    // Lines up with the anchor's leading edge: its right edge when the interface runs right to
    // left.
    const QPoint corner = anchor->mapToGlobal(rightToLeft ? QPoint(anchor->width() - width(), anchor->height() + 4)
                                                          : QPoint(0, anchor->height() + 4));
    QRect area(corner, size());
    if (const QScreen *screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // With no room below, the pop-up goes above the anchor, its bottom 4 pixels over the
        // anchor's top.
        if (area.bottom() > room.bottom())
            area.moveBottom(anchor->mapToGlobal(QPoint(0, -4)).y());
        // The inner max matters when the pop-up is wider than the screen: std::clamp needs an
        // upper bound that is not below the lower one.
        area.moveLeft(std::clamp(area.left(), room.left(), std::max(room.left(), room.right() - area.width())));
        area.moveTop(std::max(area.top(), room.top()));
    }
    move(area.topLeft());
    show();
    _calendar->setFocus(Qt::PopupFocusReason);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    // The calendar has the focus but does not handle Escape, so the key travels up to here.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void DatePicker::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // A pick, Escape and a click outside all end in a hide, so this one place reports each of
    // them.
    Q_EMIT closed();
}

DateField::DateField(const QString &label, const QString &date, std::function<void(const QString &)> onChanged,
                     QWidget *parent)
    : QWidget(parent), _edit(new QLineEdit), _button(iconButton(QStringLiteral("calendar_today"), tr("Choose a date"))),
      _onChanged(std::move(onChanged))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    _edit->setObjectName(QStringLiteral("dateText"));
    _edit->setAccessibleName(label);
    // Year, month and day keep their order even when the interface runs right to left.
    _edit->setLayoutDirection(Qt::LeftToRight);
    // The notation itself, the same in every language, as the date is typed.
    _edit->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    _edit->installEventFilter(this);
    _button->setObjectName(QStringLiteral("pickDate"));
    layout->addWidget(_edit, 1);
    layout->addWidget(_button);
    setFocusProxy(_edit);
    setDate(date);

    // textEdited comes only from the person's typing, so the setText in setDate does not lead back
    // into _typed.
    connect(_edit, &QLineEdit::textEdited, this, &DateField::_typed);
    // A wrong text is marked only when the person is done with it, not at each key; an empty field
    // is valid.
    connect(_edit, &QLineEdit::editingFinished, this,
            [this] { _markInvalid(!_edit->text().trimmed().isEmpty() && !parseTypedDate(_edit->text())); });
    connect(_button, &QToolButton::clicked, this, [this] { QCoro::connect(pick(), this, [] {}); });
}

void DateField::setDate(const QString &date)
{
    _date = date;
    _edit->setText(date);
    _markInvalid(false);
}

void DateField::choose(const QString &date)
{
    setDate(date);
    _onChanged(date);
}

bool DateField::invalid() const
{
    return _edit->property("invalid").toBool();
}

void DateField::_typed(const QString &text)
{
    // What is stored always matches what is shown: a text that is no date
    // (yet) stores nothing rather than the date it replaced.
    const std::optional<QDate> date = parseTypedDate(text);
    // Stored in ISO form with Latin digits, whatever digits were typed.
    const QString stored = date ? date->toString(Qt::ISODate) : QString();
    if (date)
        _markInvalid(false);
    // Deleting a digit of a stored date reports an empty string once; further keys that still make
    // no date report nothing.
    if (stored == _date)
        return;
    _date = stored;
    _onChanged(_date);
}

void DateField::_markInvalid(bool invalid)
{
    if (_edit->property("invalid").toBool() == invalid)
        return;
    _edit->setProperty("invalid", invalid);
    // The style does not look at a changed property by itself; polishing again applies the rules
    // for the new value.
    _edit->style()->unpolish(_edit);
    _edit->style()->polish(_edit);
}

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    // Alt+Down and F4 open the calendar, as they open any drop-down.
    if (watched == _edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)) {
            QCoro::connect(pick(), this, [] {});
            // Handled here, so the line edit does not get the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<QDate> pickDateBelow(QWidget *anchor, QDate selected, QPointer<DatePicker> *holder)
{
    const QPointer<QWidget> alive(anchor);
    const Pending<QDate> result;
    auto *picker = new DatePicker(selected, anchor);
    *holder = picker;
    QObject::connect(picker, &DatePicker::picked, anchor, [result](const QDate &date) { result.resolve(date); });
    QObject::connect(picker, &DatePicker::closed, anchor, [result] { result.resolve(QDate()); });
    // Has no context object, so it still fires when the anchor's end takes the picker with it;
    // otherwise the await below might never finish.
    QObject::connect(picker, &QObject::destroyed, [result] { result.resolve(QDate()); });
    picker->showBelow(anchor);
    const QDate picked = co_await result;
    // pick() passes a member of the anchor as `holder`, so with the anchor gone that pointer must
    // not be touched.
    if (!alive)
        co_return QDate();
    // Deleted later, since this may run inside one of the picker's own signals.
    if (*holder)
        (*holder)->deleteLater();
    co_return picked;
}

QCoro::Task<> DateField::pick()
{
    // One pop-up at a time: the pointer is null again only once the last picker has been deleted.
    if (_picker)
        co_return;
    const QPointer<DateField> self(this);
    // A text that is no date opens the calendar with nothing selected.
    const std::optional<QDate> typed = parseTypedDate(_edit->text());
    const QDate picked = co_await pickDateBelow(this, typed.value_or(QDate()), &_picker);
    if (!self)
        co_return;
    // Focus returns to the text after a cancel too, but then the date is left as it was.
    _edit->setFocus(Qt::PopupFocusReason);
    if (picked.isValid())
        choose(picked.toString(Qt::ISODate));
}
