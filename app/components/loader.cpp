/*
 * Provides a spinner that turns only while it is shown, and a widget that runs an asynchronous
 * load and swaps its content to match. reload() raises the generation and starts _run, which shows
 * the spinner, awaits the load and then hands either the built content or a failure state to
 * _show. The generation ties each result to the load that asked for it.
 */
#include "loader.h"

#include "core/api.h"
#include "message_bar.h"
#include "ui.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

Spinner::Spinner(int size, QWidget *parent) : QWidget(parent), _turn(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    setAccessibleName(tr("Loading"));
    _turn->setStartValue(0.0);
    _turn->setEndValue(360.0);
    _turn->setDuration(1000);
    _turn->setLoopCount(-1);
    connect(_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void Spinner::showEvent(QShowEvent *event)
{
    _turn->start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent *event)
{
    _turn->stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors &colors = QuibelTheme::current().colors;
    // The pen is 3 wide and centred on the line, so the inset keeps the ring inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(3, 3, -3, -3);
    painter.setPen(QPen(colors.border, 3));
    painter.drawEllipse(ring);
    painter.setPen(QPen(colors.primary, 3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus makes the arc
    // turn clockwise, so 90 degrees become -1440. The arc spans 100 degrees.
    const int start = -qRound(_turn->currentValue().toReal() * 16);
    painter.drawArc(ring, start, 100 * 16);
}

Loader::Loader(Load load, Builder builder, QWidget *parent)
    : QWidget(parent), _load(std::move(load)), _builder(std::move(builder)), _layout(new QStackedLayout(this))
{
    // A QCoro task starts running at once, so the spinner is put in place before the constructor
    // returns; the layout must exist by now.
    reload();
}

void Loader::reload()
{
    _run(++_generation);
}

void Loader::_show(QWidget *widget, State state)
{
    if (_current) {
        _layout->removeWidget(_current);
        _current->hide();
        // Later: a button of the old content (Retry, a reload) may be what
        // brought us here.
        _current->deleteLater();
    }
    _current = widget;
    _layout->addWidget(widget);
    _layout->setCurrentWidget(widget);
    _state = state;
    // Emitted last, when state() and content() already answer for the new widget.
    Q_EMIT stateChanged(state);
}

QCoro::Task<> Loader::_run(int generation)
{
    auto *busy = new QWidget;
    auto *centre = new QVBoxLayout(busy);
    centre->setContentsMargins(16, 48, 16, 48);
    centre->addWidget(new Spinner(36, busy), 0, Qt::AlignCenter);
    _show(busy, State::Loading);

    const QPointer<Loader> self(this);
    // A copy in this frame: the loader, and with it its load function (and a
    // coroutine lambda's captures), may be gone when the load resumes.
    const Load load = _load;
    std::exception_ptr failure;
    Json data;
    try {
        data = co_await load();
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer is tested first because _generation belongs to the loader. After one reload()
    // during the first load, that run holds 1 while _generation is 2, so its result is dropped.
    if (!self || generation != _generation)
        co_return;
    if (!failure) {
        // A builder that cannot read the data fails like the load.
        try {
            _show(_builder(data, *this), State::Loaded);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    _show(_failure(failure), State::Failed);
}

QWidget *Loader::_failure(const std::exception_ptr &error)
{
    bool offline = false;
    // The exception's type can only be found by rethrowing it; an ApiException without a status
    // counts as offline.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &apiError) {
        offline = !apiError.status.has_value();
    } catch (...) {
    }
    auto *state = offline ? new EmptyState(QStringLiteral("cloud_off"), tr("This report needs an internet connection."))
                          : new EmptyState(QStringLiteral("error_outline"), errorText(error));
    state->setObjectName(QStringLiteral("loadFailure"));
    auto *retry = new QPushButton(tr("Retry"), state);
    retry->setObjectName(QStringLiteral("retry"));
    retry->setAccessibleName(retry->text());
    retry->setProperty("kind", "primary");
    connect(retry, &QPushButton::clicked, this, &Loader::reload);
    state->addButton(retry);
    return state;
}
