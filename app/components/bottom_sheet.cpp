/*
 * Slides a panel with the given content up from the window's bottom edge, over a dimmed page, and
 * hands its result to whoever awaits open. finish settles the result, gives the focus back and
 * slides the panel down, after which the sheet deletes itself. Escape and a press outside the
 * panel go through _dismissAsking, which asks first if the content was changed. _shown runs from 0
 * to 1 and drives both the panel's position and the dimming.
 */
#include "bottom_sheet.h"

#include "theme/accents.h"
#include "ui.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// One value for all sheets; zero or less turns the animation off.
std::chrono::milliseconds slide{180};

constexpr int sheetWidth = 720;
constexpr double sheetHeightShare = 0.85;
constexpr int handleArea = 20;  // above the content, holding the grip
constexpr int contentPadding = 20;

} // namespace

std::chrono::milliseconds BottomSheet::slideTime()
{
    return slide;
}

void BottomSheet::setSlideTime(std::chrono::milliseconds time)
{
    slide = time;
}

QCoro::Task<QVariant> BottomSheet::open(const QWidget *context, QWidget *content)
{
    const Pending<QVariant> result;
    auto *sheet = new BottomSheet(context, content, result);
    // Covers a sheet destroyed without finish, for instance along with its window: the waiter gets
    // an invalid QVariant instead of hanging. After a normal finish this resolves a second time,
    // so the first value has to stand.
    QObject::connect(sheet, &QObject::destroyed, [result] { result.resolve(QVariant()); });
    co_return co_await result;
}

BottomSheet *BottomSheet::of(const QWidget *content)
{
    // Starts at the parent and returns the nearest sheet, so a sheet is not its own answer.
    for (QWidget *ancestor = content ? content->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget())
        if (auto *sheet = qobject_cast<BottomSheet *>(ancestor))
            return sheet;
    return nullptr;
}

// The focused widget is noted in the initialisers, before the sheet takes the focus, for
// _returnFocus.
BottomSheet::BottomSheet(const QWidget *context, QWidget *content, Pending<QVariant> result)
    : QWidget(context->window()), _result(std::move(result)), _panel(new QWidget(this)),
      _scroll(new QScrollArea(_panel)), _animation(new QVariantAnimation(this)),
      _focusBefore(context->window()->focusWidget()), _context(context), _typed(content)
{
    QWidget *window = parentWidget();
    setObjectName(QStringLiteral("bottomSheet"));
    _panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    auto *column = new QVBoxLayout(_panel);
    // The top margin keeps the content clear of the grip, which paintEvent draws there.
    column->setContentsMargins(0, handleArea, 0, 0);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Tab reaches the content's controls, which the area scrolls into view.
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    auto *padded = new QWidget;
    auto *padding = new QVBoxLayout(padded);
    padding->setContentsMargins(contentPadding, 0, contentPadding, contentPadding);
    padding->addWidget(content);
    _scroll->setWidget(padded);
    column->addWidget(_scroll);
    // Content that grows or shrinks while open (a report, rows added) gets a
    // panel of its new height, up to the sheet's share of the window.
    padded->installEventFilter(this);

    // Nothing to focus inside still lets Escape reach the sheet.
    setFocusPolicy(Qt::StrongFocus);
    auto *escape = new QShortcut(Qt::Key_Escape, this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { QCoro::connect(_dismissAsking(), this, [] {}); });

    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _shown = value.toReal();
        _panel->setGeometry(_panelRect(_shown));
        update();
    });

    window->installEventFilter(this);
    setGeometry(window->rect());
    show();
    raise();
    _slide(0, 1);
    if (!focusFirstIn(_panel))
        setFocus(Qt::OtherFocusReason);
}

// In a window of 1000 by 800, content 300 high gives a panel 720 wide and 322 high at x 140. Its
// top is at 800, just out of sight, for shown 0, and at 478 for shown 1. Content above 658 meets
// the limit of 680 and scrolls.
QRect BottomSheet::_panelRect(qreal shown) const
{
    const int width = std::min(sheetWidth, this->width());
    const QWidget *content = _scroll->widget();
    const int contentHeight =
        content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    const int height = std::min(contentHeight + handleArea + 2, int(this->height() * sheetHeightShare));
    return {(this->width() - width) / 2, this->height() - qRound(height * shown), width, height};
}

void BottomSheet::_slide(qreal from, qreal to)
{
    _animation->stop();
    // Without animation the end state is set at once, and closing still has to delete the sheet.
    if (slide.count() <= 0) {
        _shown = to;
        _panel->setGeometry(_panelRect(_shown));
        update();
        if (to == 0)
            deleteLater();
        return;
    }
    _animation->setDuration(int(slide.count()));
    _animation->setEasingCurve(to > from ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    _animation->setStartValue(from);
    _animation->setEndValue(to);
    // Connected for closing only, as the end of the opening slide must leave the sheet alive.
    if (to == 0)
        connect(_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    _animation->start();
}

void BottomSheet::finish(const QVariant &result)
{
    // Only the first result counts; a second call during the slide down does nothing.
    if (_finished)
        return;
    _finished = true;
    _result.resolve(result);
    _returnFocus();
    // Clicks during the slide down reach the window again.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts from where the panel is, so closing halfway through the opening does not make it
    // jump.
    _slide(_shown, 0);
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        _panel->setGeometry(_panelRect(_shown));
    } else if (watched == _scroll->widget() && event->type() == QEvent::LayoutRequest) {
        _panel->setGeometry(_panelRect(_shown));
    }
    // The events are only observed; their receivers still get them.
    return false;
}

void BottomSheet::_returnFocus()
{
    if (_focusBefore && _focusBefore->isVisible() && _focusBefore->isEnabled()) {
        _focusBefore->setFocus(Qt::OtherFocusReason);
        return;
    }
    // What had the focus went away meanwhile (a list reloaded under the
    // sheet): the screen that opened the sheet takes it, not nobody.
    if (!_context)
        return;
    // The focus chain is a ring, so the walk ends when it comes back to _context.
    for (QWidget *candidate = _context->nextInFocusChain(); candidate != _context;
         candidate = candidate->nextInFocusChain())
        if (_context->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus) &&
            candidate->isVisible() && candidate->isEnabled()) {
            candidate->setFocus(Qt::OtherFocusReason);
            return;
        }
}

QCoro::Task<> BottomSheet::_dismissAsking()
{
    // A second Escape or outside press while the question is open must not ask again.
    if (_asking || _finished)
        co_return;
    _asking = true;
    const QPointer<BottomSheet> self(this);
    // Unchanged content skips the question, and with it the wait.
    const bool leave = !_typed.changed() || co_await askDiscard(this);
    // The sheet may have been destroyed while the question was open.
    if (!self)
        co_return;
    _asking = false;
    if (leave)
        dismiss();
}

// Visibility is judged relative to the panel, so controls scrolled out of view still belong to the
// chain.
QList<QWidget *> BottomSheet::_tabChain() const
{
    QList<QWidget *> chain;
    for (QWidget *candidate = _panel->nextInFocusChain(); candidate != _panel;
         candidate = candidate->nextInFocusChain())
        if (_panel->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus) &&
            candidate->isVisibleTo(_panel) && candidate->isEnabled())
            chain.append(candidate);
    return chain;
}

QPushButton *BottomSheet::_mainButton() const
{
    QList<QPushButton *> primary;
    for (QPushButton *button : _panel->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(_panel) || !button->isEnabled())
            continue;
        if (button->isDefault())
            return button;
        if (button->property("kind").toString() == u"primary")
            primary.append(button);
    }
    // A default button has already won above. Otherwise a single primary button is taken; with two
    // or more the choice would be unclear, so Enter presses none.
    return primary.size() == 1 ? primary.first() : nullptr;
}

void BottomSheet::keyPressEvent(QKeyEvent *event)
{
    // Fields let Enter pass on to here; multi-line ones keep it for new lines.
    if (!isEnterKey(event) || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Enter moves to the next field and, after the last one, presses the main button. In a chain
    // of field, checkbox, field, button, the first Enter skips the checkbox and the second clicks.
    // If the focus is on nothing in the chain, at is -1 and the button is pressed directly.
    const QList<QWidget *> chain = _tabChain();
    const qsizetype at = chain.indexOf(focusWidget());
    for (qsizetype i = at + 1; at >= 0 && i < chain.size(); ++i)
        if (isField(chain[i])) {
            chain[i]->setFocus(Qt::TabFocusReason);
            return;
        }
    if (QPushButton *button = _mainButton())
        button->click();
}

bool BottomSheet::focusNextPrevChild(bool next)
{
    // Tab goes round the sheet's own controls, never to the page beneath.
    const QList<QWidget *> chain = _tabChain();
    if (chain.isEmpty())
        return true;
    const qsizetype current = chain.indexOf(focusWidget());
    // Going back is a step of size - 1 around the ring: from 0 in a chain of four, (0 + 3) % 4 is
    // 3, the last. With no current control, Tab starts at the first and Backtab at the last.
    const qsizetype step = next ? 1 : chain.size() - 1;
    const qsizetype target = current < 0 ? (next ? 0 : chain.size() - 1) : (current + step) % chain.size();
    chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    // The sheet covers the whole window, so a press outside the panel lands here. The base class
    // is not called, which would ignore the event and let it travel on to the window.
    if (!_panel->geometry().contains(event->position().toPoint()))
        QCoro::connect(_dismissAsking(), this, [] {});
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor scrim = scrimColor();
    // The dimming grows and fades in step with the slide.
    scrim.setAlphaF(float(scrim.alphaF() * _shown));
    painter.fillRect(rect(), scrim);

    const ThemeColors &colors = QuibelTheme::current().colors;
    const QRectF panel = QRectF(_panel->geometry()).adjusted(0.5, 0.5, -0.5, 0);
    const qreal radius = ThemeShapes::dialogRadius;
    // Rounded at the top only: the bottom corners run past the window's edge.
    QPainterPath outline;
    // Extended downwards by one radius, which puts the lower rounded corners below the visible
    // edge.
    outline.addRoundedRect(panel.adjusted(0, 0, 0, radius), radius, radius);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.surface);
    painter.drawPath(outline);

    QRectF grip(0, 0, 40, 4);
    // Centred in the handle area: 10 below the panel's top, so the grip covers 8 to 12.
    grip.moveCenter(QPointF(panel.center().x(), panel.top() + handleArea / 2.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.border);
    painter.drawRoundedRect(grip, 2, 2);
}
