/*
 * Gives each socket one queue, found again among its direct children, and hands waiting requests
 * out first in, first out; when eight already wait, hold() refuses the ninth and the caller must
 * deal with it.
 */
#include "http/answer_queue.h"

#include <QTcpSocket>

AnswerQueue::AnswerQueue(QTcpSocket &socket) : QObject(&socket) {}

AnswerQueue &AnswerQueue::of(QTcpSocket &socket)
{
    if (auto *queue = socket.findChild<AnswerQueue *>(QString(), Qt::FindDirectChildrenOnly))
        return *queue;
    return *new AnswerQueue(socket);
}

bool AnswerQueue::hold(Request request)
{
    if (_waiting.size() >= maxWaiting)
        return false;
    _waiting.push_back(std::move(request));
    return true;
}

std::optional<Request> AnswerQueue::next()
{
    if (_waiting.empty())
        return std::nullopt;
    Request request = std::move(_waiting.front());
    _waiting.pop_front();
    return request;
}
