/*
 * Turns exceptions into readable text and shows one notice at a time per window. show() finds the
 * window from a widget inside it, discards the previous bar, adds a new one as a direct child of
 * the window and announces it. The bar then follows the window's resizes through an event filter
 * and deletes itself after a timer or a click. showError and showDone both lead into show().
 */
#include "message_bar.h"

#include "core/api.h"
#include "ui.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Messages)
};

// Shared by the bars of all windows and read when a bar is built, so a change affects later bars
// only.
std::chrono::milliseconds shownFor{4000};

constexpr int margin = 24;
constexpr int barWidth = 560;

} // namespace

QString errorText(const std::exception &error)
{
    if (const auto *apiError = dynamic_cast<const ApiException *>(&error))
        return apiError->message;
    return QString::fromUtf8(error.what());
}

QString errorText(const std::exception_ptr &error)
{
    // The pointer must hold an exception, as rethrowing a null one is undefined. Something not
    // derived from std::exception carries no text and gets the general sentence.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return errorText(caught);
    } catch (...) {
        return Tr::tr("Something went wrong.");
    }
}

std::chrono::milliseconds MessageBar::displayTime()
{
    return shownFor;
}

void MessageBar::setDisplayTime(std::chrono::milliseconds time)
{
    shownFor = time;
}

MessageBar *MessageBar::current(const QWidget *context)
{
    // A bar is a direct child of its window, so the search leaves out a bar that belongs to a
    // dialog parented to that window.
    return context->window()->findChild<MessageBar *>(QString(), Qt::FindDirectChildrenOnly);
}

MessageBar *MessageBar::show(const QWidget *context, Kind kind, const QString &text, Stay stay)
{
    QWidget *window = context->window();
    if (MessageBar *previous = current(context)) {
        previous->hide();
        previous->deleteLater();
        // Not found again while it waits to be deleted.
        previous->setParent(nullptr);
    }
    auto *bar = new MessageBar(window, kind, text, stay);
    // The static show() hides the inherited one, hence the qualified call.
    bar->QFrame::show();
    bar->raise();
    QAccessibleEvent announcement(bar, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
    return bar;
}

MessageBar::MessageBar(QWidget *window, Kind kind, const QString &text, Stay stay) : QFrame(window), _kind(kind)
{
    setObjectName(kind == Kind::Error ? QStringLiteral("errorMessage") : QStringLiteral("doneMessage"));
    setAccessibleName(text);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    if (kind == Kind::Error) {
        // The theme's own notice role: white on the error colour.
        setProperty("role", "errorNotice");
        setAttribute(Qt::WA_StyledBackground);
        _label = new QLabel(text, this);
        // At the start edge of the interface, whatever the message's language.
        _label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                             (window->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    } else {
        // Neutral: the page's colours turned inside out.
        _label = new ThemedLabel(text, {.color = &ThemeColors::pageBackground}, this);
    }
    _label->setWordWrap(true);
    row->addWidget(_label);
    window->installEventFilter(this);
    // Placing measures the layout, so it has to come after the label is added.
    _place();
    // With the default of 4000 a long stay is 4000 * 5 / 2 = 10000 milliseconds. The bar is the
    // timer's receiver, so nothing fires if it was deleted earlier.
    QTimer::singleShot(stay == Stay::Long ? shownFor * 5 / 2 : shownFor, this, &QObject::deleteLater);
}

QString MessageBar::text() const
{
    return _label->text();
}

void MessageBar::_place()
{
    const QWidget *window = parentWidget();
    // A window 1000 wide gives a bar of 560 starting at x = 220; one 400 wide gives 368, which
    // leaves 16 on each side.
    const int width = std::min(barWidth, window->width() - 2 * 16);
    // The label wraps, so the height depends on the width; the size hint stands in when no such
    // height is given.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - height - margin, width, height);
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        _place();
    // The filter only watches; the window still handles its own events.
    return false;
}

void MessageBar::mousePressEvent(QMouseEvent *)
{
    // A click sends the notice away early.
    deleteLater();
}

void MessageBar::paintEvent(QPaintEvent *event)
{
    // The error bar gets its background from the style through its role property; only the neutral
    // one is drawn by hand.
    if (_kind == Kind::Error) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QuibelTheme::current().colors.text);
    painter.drawRoundedRect(QRectF(rect()), ThemeShapes::fieldRadius, ThemeShapes::fieldRadius);
}

void showError(const QWidget *context, const std::exception &error)
{
    showError(context, errorText(error));
}

void showError(const QWidget *context, const std::exception_ptr &error)
{
    showError(context, errorText(error));
}

void showError(const QWidget *context, const QString &message)
{
    if (context)
        MessageBar::show(context, MessageBar::Kind::Error, message);
}

void showDone(const QWidget *context, const QString &text, MessageBar::Stay stay)
{
    if (context)
        MessageBar::show(context, MessageBar::Kind::Done, text, stay);
}
