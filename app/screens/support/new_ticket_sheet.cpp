/*
 * Shows the form of a new support ticket and posts it. open() puts the form in a bottom sheet and
 * waits for the sheet's result. send() checks the fields, posts them through sendFromForm and, on
 * success, finishes the sheet with true, which is what open() then returns. After a refusal the
 * sheet is not finished, so the reader can try again.
 */
#include "new_ticket_sheet.h"

#include "components/bottom_sheet.h"
#include "components/busy.h"
#include "components/form_send.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Category {
    const char *value;
    const char *label;
};

// The value goes to the server and is never translated. The label is only marked here and
// translated by tr() in the constructor, so the context named here must stay that of the class.
constexpr Category categories[] = {
    {"general", QT_TRANSLATE_NOOP("NewTicketSheet", "General")},
    {"technical", QT_TRANSLATE_NOOP("NewTicketSheet", "Technical issue")},
    {"billing", QT_TRANSLATE_NOOP("NewTicketSheet", "Billing")},
    {"feature", QT_TRANSLATE_NOOP("NewTicketSheet", "Feature request")},
};

// A subject made from a handed-over question: its first line, shortened.
QString subjectFrom(const QString &message)
{
    constexpr qsizetype longest = 80;
    const QString line = message.section(u'\n', 0, 0).trimmed();
    // A line of 80 characters is kept whole; one of 100 is cut to 79 plus the ellipsis, 80 again.
    // The second trim avoids a space before the ellipsis.
    return line.size() <= longest ? line : line.left(longest - 1).trimmed() + QChar(0x2026);
}

} // namespace

NewTicketSheet::NewTicketSheet(AppState &state, const QString &message, QWidget *parent)
    : QWidget(parent), _state(state), _busy(new BusyGroup(this)), _category(new QComboBox),
      _subject(new TextField(QStringLiteral("subject"), tr("Subject"))), _message(new QPlainTextEdit),
      _send(new QPushButton(tr("Send")))
{
    setObjectName(QStringLiteral("newTicket"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(new SectionTitle(tr("New ticket")));

    _category->setObjectName(QStringLiteral("category"));
    _category->setAccessibleName(tr("Category"));
    for (const Category &category : categories)
        _category->addItem(tr(category.label), QString::fromLatin1(category.value));
    column->addWidget(captioned(tr("Category"), _category));

    column->addWidget(_subject);

    _message->setObjectName(QStringLiteral("message"));
    _message->setAccessibleName(tr("Message"));
    _message->setTabChangesFocus(true);
    _message->setFixedHeight(_message->fontMetrics().lineSpacing() * 5 + 20);
    column->addWidget(captioned(tr("Message"), _message));

    // The whole question goes into the message box, and the subject made from it is only a start
    // that can be edited.
    if (!message.isEmpty()) {
        _subject->setText(subjectFrom(message));
        _message->setPlainText(message);
    }

    _send->setObjectName(QStringLiteral("send"));
    _send->setAccessibleName(_send->text());
    _send->setProperty("kind", "primary");
    _send->setDefault(true);
    _busy->add(_send);
    connect(_send, &QPushButton::clicked, this, [this] { QCoro::connect(send(), this, [] {}); });
    column->addWidget(_send, 0, Qt::AlignTrailing);
}

QCoro::Task<bool> NewTicketSheet::open(QWidget *context, AppState &state, QString message)
{
    co_return (co_await BottomSheet::open(context, new NewTicketSheet(state, message))).toBool();
}

QCoro::Task<> NewTicketSheet::send()
{
    // Both are trimmed first, so spaces alone count as blank. When both are blank, the subject
    // gets the focus.
    const QString subject = _subject->trimmed();
    const QString message = _message->toPlainText().trimmed();
    if (subject.isEmpty() || message.isEmpty()) {
        // Nothing goes out; the keyboard goes where something is missing.
        if (subject.isEmpty())
            _subject->edit()->setFocus();
        else
            _message->setFocus();
        co_return;
    }
    Json body = Json::object();
    body["subject"] = subject;
    body["body"] = message;
    body["category"] = _category->currentData().toString();
    const QPointer<NewTicketSheet> self(this);
    // The request captures the api and a copy of the body, not the sheet, so it does not depend on
    // the form's widgets. A lambda coroutine reads its captures from the closure, which is kept
    // here as a local through the await.
    const FormRequest request = [&api = _state.api(), body]() -> QCoro::Task<Json> {
        co_return co_await api.post(QStringLiteral("support-tickets"), body);
    };
    // The order matters: self is tested after the await and before `this` is used again, as the
    // sheet may have been closed meanwhile.
    if (co_await sendFromForm(this, *_busy, request) && self)
        if (BottomSheet *sheet = BottomSheet::of(this))
            sheet->finish(true);
}
