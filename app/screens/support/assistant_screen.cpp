/*
 * Runs a question-and-answer page over one list of messages. A question from the field or from a
 * suggestion button goes through ask, which adds it to the list, posts the recent history and adds
 * the reply or the error text as the answer. The list on screen is never patched: _redraw rebuilds
 * it from _messages, _busy and _handoff, so these have to be set before it is called. One question
 * is under way at a time, which keeps questions and answers in turn.
 */
#include "assistant_screen.h"

#include "components/loader.h"
#include "components/page.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "leave_key.h"
#include "message_bubble.h"
#include "message_input.h"
#include "screens/resources/resource_page.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

// Only marked for translation here; _redraw translates them when it makes the buttons, after a
// translator can have been installed. The context has to equal the class name, since that is where
// tr() looks.
const char *const suggestions[] = {
    QT_TRANSLATE_NOOP("AssistantScreen", "How do I issue a return invoice?"),
    QT_TRANSLATE_NOOP("AssistantScreen", "How do I add a teammate?"),
    QT_TRANSLATE_NOOP("AssistantScreen", "How do I import items from Excel?"),
};

} // namespace

// Members are initialised in the order the header declares them, and _listLayout is built on
// _list, so _list has to stay declared before it.
AssistantScreen::AssistantScreen(AppState &state, OpenNewTicket openNewTicket, QWidget *parent)
    : QWidget(parent), _state(state), _openNewTicket(std::move(openNewTicket)), _scroll(columnScroll()),
      _list(new QWidget), _listLayout(new QVBoxLayout(_list)),
      _input(new MessageInput(QStringLiteral("question"), tr("Type your question…"), tr("Send"), maxQuestionLength)),
      _scrolling(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("assistantScreen"));
    _listLayout->setContentsMargins(0, 0, 0, 0);
    _listLayout->setSpacing(10);
    _scroll->setWidget(_list);
    _scrolling->setDuration(250);
    _scrolling->setEasingCurve(QEasingCurve::OutCubic);
    // The animation moves nothing by itself; each interpolated value is handed on to the scroll
    // bar here.
    connect(_scrolling, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { _scroll->verticalScrollBar()->setValue(value.toInt()); });
    connect(_input, &MessageInput::submitted, this, [this] { QCoro::connect(ask(), this, [] {}); });

    QWidget *body = withInputBelow(_scroll, _input);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppPage({.title = tr("AI assistant"), .body = paddedBody(body)}));
    leaveOnEscape(this);
    _redraw();
}

// Takes the newest historyLength messages, oldest first. With 23 messages the loop starts at 3 and
// sends 3 to 22; with 5 the difference is -15 and max turns it into 0. The count has to be signed
// for that.
Json AssistantScreen::_history() const
{
    Json list = Json::array();
    for (qsizetype index = std::max<qsizetype>(0, _messages.size() - historyLength); index < _messages.size(); ++index) {
        Json message = Json::object();
        message["role"] = _messages[index].role;
        message["content"] = _messages[index].content;
        list.push_back(std::move(message));
    }
    return list;
}

// Searches from the newest message back, because the answer stands after the question it belongs
// to.
QString AssistantScreen::_lastQuestion() const
{
    for (auto message = _messages.crbegin(); message != _messages.crend(); ++message)
        if (message->role == u"user")
            return message->content;
    return {};
}

// Returns without touching anything when the trimmed text is empty or a question is still under
// way, so what was typed stays in the field. Otherwise the page is redrawn twice: once with the
// question and the spinner, once with the answer.
QCoro::Task<> AssistantScreen::ask(std::optional<QString> suggestion)
{
    const QString text = suggestion.value_or(_input->text()).trimmed();
    if (text.isEmpty() || _busy)
        co_return;
    const QPointer<AssistantScreen> self(this);
    _input->clear();
    _messages.append({QStringLiteral("user"), text});
    _busy = true;
    // A ticket offer belongs to the previous answer, so it goes with the next redraw.
    _handoff = false;
    _input->sendButton()->setEnabled(false);
    _redraw();
    _scrollToEnd();

    Json body = Json::object();
    // The question was appended above, so it travels as the last entry of the history and needs no
    // field of its own.
    body["messages"] = _history();
    // The first question goes out without this key; later ones carry the id the service gave.
    if (_conversation)
        body["conversation"] = *_conversation;
    QString answer;
    bool handoff = false;
    try {
        const Json reply = co_await _state.api().post(QStringLiteral("assistant"), body);
        if (const Json &id = json::member(reply, "conversation"); !id.is_null())
            _conversation = json::text(id);
        // Compared with true instead of converted, so a null or a string counts as no handoff.
        handoff = json::member(reply, "handoff") == true;
        answer = json::text(json::member(reply, "reply"));
    } catch (const ApiException &error) {
        // A failure becomes the text of the answer, with 404 given its own wording. As handoff
        // keeps its false, no ticket button follows it.
        answer = error.status == 404 ? tr("The assistant is not enabled right now. You can open a support ticket.")
                                     : error.message;
    } catch (const std::exception &error) {
        answer = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    // A failed question gets an answer entry too, so the list keeps its pairs; that text is then
    // part of the history sent with the next question.
    _messages.append({QStringLiteral("assistant"), answer});
    _handoff = handoff;
    // Cleared before the redraw, which would otherwise put the spinner under the finished answer.
    _busy = false;
    _input->sendButton()->setEnabled(true);
    _redraw();
    _scrollToEnd();
}

void AssistantScreen::_redraw()
{
    // The stretch added at the end of each redraw is an item without a widget, which is why the
    // widget is checked before use.
    while (QLayoutItem *item = _listLayout->takeAt(0)) {
        // Later: the row or button being pressed may be among them.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Greeting and suggestions exist only while there are no messages; the redraw after the first
    // question drops them.
    if (_messages.isEmpty()) {
        auto *greeting = new ThemedLabel(tr("Hi! I am the Quibel assistant. Ask me how to do anything in the app."),
                                         {.size = 16, .weight = 600});
        greeting->setObjectName(QStringLiteral("greeting"));
        greeting->setWordWrap(true);
        _listLayout->addWidget(greeting);
        for (const char *suggestion : suggestions) {
            const QString text = tr(suggestion);
            auto *button = new QPushButton(text);
            button->setObjectName(QStringLiteral("suggestion"));
            button->setAccessibleName(text);
            button->setCursor(Qt::PointingHandCursor);
            connect(button, &QPushButton::clicked, this, [this, text] { QCoro::connect(ask(text), this, [] {}); });
            _listLayout->addWidget(button, 0, Qt::AlignLeading);
        }
    }
    for (const Message &message : std::as_const(_messages)) {
        const bool mine = message.role == u"user";
        BubbleLook look{.maxWidth = 560, .lineHeight = 150};
        // The assignment replaces the whole look, so width and line height have to be repeated
        // here or they would fall back to their defaults.
        if (mine)
            look = {.fill = &ThemeColors::primary, .text = &ThemeColors::onPrimary, .maxWidth = 560, .lineHeight = 150};
        auto *bubble = new MessageBubble({.body = message.content}, look);
        bubble->setObjectName(mine ? QStringLiteral("question") : QStringLiteral("answer"));
        _listLayout->addWidget(bubble->onRow(mine));
    }
    if (_busy) {
        auto *spinner = new Spinner(22);
        spinner->setObjectName(QStringLiteral("thinking"));
        _listLayout->addWidget(spinner, 0, Qt::AlignLeading);
    }
    // An empty std::function tests false, and calling one throws, so without a callback the button
    // is not made.
    if (_handoff && _openNewTicket) {
        auto *ticket = new QPushButton(tr("New ticket"));
        ticket->setObjectName(QStringLiteral("handoff"));
        ticket->setAccessibleName(ticket->text());
        ticket->setProperty("kind", "primary");
        // The question is looked up at the click. Asking another one removes this button first, so
        // it is still the question that was handed over.
        connect(ticket, &QPushButton::clicked, this, [this] { _openNewTicket(this, _lastQuestion()); });
        _listLayout->addWidget(ticket, 0, Qt::AlignLeading);
    }
    _listLayout->addStretch();
}

// Called after each redraw in ask. The scroll bar's maximum is read inside the timer callback,
// since reading it here would give the range from before the layout was done.
void AssistantScreen::_scrollToEnd()
{
    // After the next frame, when the new bubble has its height.
    QTimer::singleShot(0, this, [self = QPointer<AssistantScreen>(this)] {
        if (!self)
            return;
        QScrollBar *bar = self->_scroll->verticalScrollBar();
        // Stopping first and starting from the present position lets a new scroll take over from
        // one still running. With the bar at 120 and a maximum of 400 it runs from 120 to 400.
        self->_scrolling->stop();
        self->_scrolling->setStartValue(bar->value());
        self->_scrolling->setEndValue(bar->maximum());
        self->_scrolling->start();
    });
}
