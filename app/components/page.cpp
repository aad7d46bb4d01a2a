/*
 * Builds the frame around a screen: a header or slim bar with a back button, and either one body
 * or a scrolling column of sections. The back button waits for its owner's Show event, looks up
 * the stack around it and then follows that stack's changed signal, so it appears and disappears
 * with the stack's depth. Side margins depend on the window's width: the header, the bar and the
 * column each set them once while being built and again from a WindowWidthWatcher callback. The
 * header also decides anew on each resize whether its actions fit beside the title.
 */
#include "page.h"

#include "flow_layout.h"
#include "page_stack.h"
#include "theme/icons.h"
#include "ui.h"
#include "window_width.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>

BackButton::BackButton(QWidget *owner) : QPushButton(owner), _owner(owner)
{
    // The toolkit's own translation of the Back key's name.
    const QString label = QKeySequence(Qt::Key_Back).toString(QKeySequence::NativeText);
    setObjectName(QStringLiteral("back"));
    setText(label);
    setAccessibleName(label);
    setIcon(Icons::icon(QStringLiteral("arrow_back")));
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);
    // Hidden explicitly, because showing the owner would otherwise show this child too; it stays
    // hidden until _update() finds a page to go back to.
    hide();
    // The owner may not sit in a stack yet while it is being built, so the lookup waits for its
    // Show event.
    owner->installEventFilter(this);
    // Goes through goBack() rather than pop(), so a page that is a LeaveGuard is asked before it
    // closes.
    connect(this, &QPushButton::clicked, this, [this] {
        if (_stack)
            _stack->goBack();
    });
}

bool BackButton::eventFilter(QObject *watched, QEvent *event)
{
    // Layouts may move the button into an inner widget; its owner stays.
    if (watched == _owner && event->type() == QEvent::Show)
        _follow();
    // Returning false lets the owner handle the event itself as well.
    return false;
}

// Runs at every show of the owner, so a page that was moved to another stack, or out of one, is
// picked up the next time it appears.
void BackButton::_follow()
{
    PageStack *stack = PageStack::of(this);
    if (stack != _stack) {
        // Without this the button would keep reacting to the stack it has left.
        if (_stack)
            disconnect(_stack, nullptr, this, nullptr);
        _stack = stack;
        if (stack)
            connect(stack, &PageStack::changed, this, &BackButton::_update);
    }
    _update();
}

void BackButton::_update()
{
    // With the root alone the depth is 1 and the button hides; a page pushed on top makes it 2 and
    // the button shows. No stack, or one already destroyed, hides it too.
    setVisible(_stack && _stack->canGoBack());
}

PageHeader::PageHeader(const QString &title, const QString &subtitle, QList<QWidget *> actions, QWidget *parent)
    : QWidget(parent), _row(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    _row->setSpacing(12);

    auto *titleArea = new QWidget(this);
    auto *titleLine = new QHBoxLayout(titleArea);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(12);
    _back = new BackButton(this);
    titleLine->addWidget(_back, 0, Qt::AlignVCenter);
    auto *titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(2);
    _title = new ThemedLabel(title, {.size = ThemeFonts::headlineSizes[2], .weight = 700, .headline = true}, this);
    _title->setObjectName(QStringLiteral("pageTitle"));
    _title->setWordWrap(true);
    _subtitle = new ThemedLabel(subtitle, {.color = &ThemeColors::muted}, this);
    _subtitle->setWordWrap(true);
    // An empty subtitle is hidden rather than left blank, so it takes no line and no spacing under
    // the title.
    _subtitle->setVisible(!subtitle.isEmpty());
    titleBlock->addWidget(_title);
    titleBlock->addWidget(_subtitle);
    titleLine->addLayout(titleBlock, 1);
    titleArea->setMinimumWidth(minimumTitleWidth);
    _row->addWidget(titleArea, 1);

    _actions = new QWidget(this);
    _actionsLayout = new FlowLayout(_actions, 8, 8);
    for (QWidget *action : actions)
        _actionsLayout->addWidget(action);
    _row->addWidget(_actions);

    auto *watcher = new WindowWidthWatcher(this, [this](int width) {
        const int pad = pagePadFor(width);
        setContentsMargins(pad, 20, pad, 12);
        _arrange();
    });
    // The callback covers later widths; the first margins are set here from the width the watcher
    // already knows.
    const int pad = pagePadFor(watcher->width());
    setContentsMargins(pad, 20, pad, 12);
}

void PageHeader::setTitle(const QString &title)
{
    _title->setText(title);
}

void PageHeader::setSubtitle(const QString &subtitle)
{
    _subtitle->setText(subtitle);
    _subtitle->setVisible(!subtitle.isEmpty());
}

void PageHeader::addActionWidget(QWidget *action)
{
    _actionsLayout->addWidget(action);
    _arrange();
}

bool PageHeader::actionsWrapped() const
{
    return _row->direction() == QBoxLayout::TopToBottom;
}

void PageHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _arrange();
}

// Puts the actions beside the title when both fit and below it otherwise. With no back button and
// actions 300 wide, 200 + 12 + 300 = 512 pixels are needed, so 520 keeps one row and 500 wraps.
void PageHeader::_arrange()
{
    // The page margins are the widget's own contents margins, so they are already taken off here.
    const int available = contentsRect().width();
    // isVisibleTo() counts a back button that will show with the header even while the header
    // itself is still hidden. The 12 is the spacing of the title line.
    const int titleNeeds = minimumTitleWidth + (_back->isVisibleTo(this) ? _back->sizeHint().width() + 12 : 0);
    const bool fits = _actionsLayout->count() == 0 ||
                      titleNeeds + _row->spacing() + _actionsLayout->sizeHint().width() <= available;
    const QBoxLayout::Direction direction = fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Set only on a real change, since setDirection() invalidates the layout and this runs on
    // every resize.
    if (_row->direction() != direction)
        _row->setDirection(direction);
    _actionsLayout->setAlignment(fits ? Qt::AlignTrailing : Qt::AlignLeading);
}

PageBar::PageBar(const QString &title, QList<QWidget *> actions, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setSpacing(12);
    _back = new BackButton(this);
    row->addWidget(_back);
    auto *label = new ThemedLabel(title, {.size = ThemeFonts::headlineSizes[3], .weight = 700, .headline = true}, this);
    label->setObjectName(QStringLiteral("pageTitle"));
    label->setElided(true);
    row->addWidget(label, 1);
    for (QWidget *action : actions)
        row->addWidget(action);
    // The fixed vertical policy holds the bar at the 76 pixels that sizeHint() returns.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *watcher = new WindowWidthWatcher(this, [this](int width) {
        const int pad = pagePadFor(width);
        setContentsMargins(pad, 0, pad, 0);
    });
    const int pad = pagePadFor(watcher->width());
    setContentsMargins(pad, 0, pad, 0);
}

QSize PageBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), 76};
}

AppPage::AppPage(AppPageOptions options, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (options.showHeader)
        _header = new PageHeader(options.title, options.subtitle, options.actions, this);

    // With a body the constructor ends inside this branch: options.children are not used and
    // _column stays null.
    if (options.body) {
        if (_header)
            outer->addWidget(_header);
        // The body fills the area and keeps its own minimum size inside it;
        // the area's minimum does not grow with what the body holds.
        auto *area = new QScrollArea(this);
        area->setObjectName(QStringLiteral("bodyScroll"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->viewport()->setAutoFillBackground(false);
        area->setWidget(options.body);
        // Has to follow setWidget(), which switches the widget's background filling on.
        options.body->setAutoFillBackground(false);
        outer->addWidget(area, 1);
        return;
    }

    QScrollArea *scroll = columnScroll(this);
    scroll->setObjectName(QStringLiteral("pageScroll"));
    auto *content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The header goes inside the scrolled content here, so it scrolls away with the sections,
    // unlike the one above a body.
    QWidget *top = _header;
    if (!top) {
        // Without a header the first section keeps a margin's distance from the top.
        top = new QWidget(content);
        top->setFixedHeight(pagePad(this));
    }
    stack->addWidget(top);
    _column = new QVBoxLayout;
    _column->setSpacing(16);
    stack->addLayout(_column);
    // Takes up the spare height, so a short column stays at the top instead of spreading out.
    stack->addStretch();
    for (QWidget *child : options.children)
        _column->addWidget(child);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    const auto applyPad = [this, top](int width) {
        const int pad = pagePadFor(width);
        _column->setContentsMargins(pad, 0, pad, pad);
        // Only the spacer that stands in for a missing header follows the margin; a real header
        // keeps its own height.
        if (top != _header)
            top->setFixedHeight(pad);
    };
    auto *watcher = new WindowWidthWatcher(this, applyPad);
    applyPad(watcher->width());
}

// Lands below the earlier sections and above the stretch, which belongs to the outer layout. On a
// page built with a body there is no column and the call does nothing.
void AppPage::addChild(QWidget *child)
{
    if (_column)
        _column->addWidget(child);
}
