/*
 * Shows the help desk: a notice, the way to the assistant, the contacts and the reader's tickets.
 * The loader runs loadDesk and passes the joined answer to _build, which makes the whole column
 * anew. Creating a ticket or coming back from one reloads the desk, so the list follows the server
 * and is not patched by hand. Pages are pushed only while this screen is on top, and each
 * coroutine checks that the screen still exists after waiting.
 */
#include "support_screen.h"

#include "assistant_screen.h"
#include "components/external_links.h"
#include "components/loader.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/status.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "new_ticket_sheet.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_page.h"
#include "ticket_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

namespace {

// The two requests run one after the other, and an exception from either leaves without data, so
// _build gets both answers or is not called with half of them.
QCoro::Task<Json> loadDesk(Api &api)
{
    Json data = Json::object();
    data["platform"] = co_await api.get(QStringLiteral("platform"));
    data["tickets"] = co_await api.get(QStringLiteral("support-tickets"));
    co_return data;
}

// Trimmed, so a value of spaces alone counts as empty. The notice, the contact rows and the date
// of a ticket rely on that to leave out or replace a blank value.
QString memberText(const Json &value, const char *key)
{
    return json::text(json::member(value, key)).trimmed();
}

// A card in the primary container colour, painted so that it follows a
// change of theme in place.
class NoticeCard : public QWidget {
public:
    NoticeCard(const QString &icon, const QString &text)
    {
        setObjectName(QStringLiteral("announcement"));
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(16, 14, 16, 14);
        line->setSpacing(12);
        line->addWidget(new IconView(icon, 24, &ThemeColors::primary), 0, Qt::AlignTop);
        auto *label = new ThemedLabel(isolateFigures(text));
        label->setObjectName(QStringLiteral("announcementText"));
        label->setWordWrap(true);
        line->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColorRef(&ThemeColors::primarySoft).resolve());
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

struct Contact {
    const char *key;
    const char *icon;
    const char *label;
};

// The key names the field of the platform answer and the object name of the row, and
// contactAddress picks the kind of link by it. The rows appear in this order.
constexpr Contact contacts[] = {
    {"support_whatsapp", "chat", QT_TRANSLATE_NOOP("SupportScreen", "WhatsApp")},
    {"support_email", "mail", QT_TRANSLATE_NOOP("SupportScreen", "Email")},
    {"support_phone", "call", QT_TRANSLATE_NOOP("SupportScreen", "Phone")},
};

// Any key other than the first two is taken for a phone number, so a new kind of contact needs a
// branch of its own here. The phone link keeps a plus sign and the WhatsApp link does not: "+12
// (34) 56-78" becomes +12345678 in the one and 12345678 in the other.
QString contactAddress(const QString &key, const QString &value)
{
    if (key == u"support_whatsapp")
        return SupportScreen::whatsAppAddress(value);
    if (key == u"support_email")
        return QStringLiteral("mailto:") + value;
    static const QRegularExpression notDialled(QStringLiteral("[^0-9+]"));
    return QStringLiteral("tel:") + QString(value).remove(notDialled);
}

} // namespace

SupportScreen::SupportScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("supportScreen"));
    auto *create = pageButton(QStringLiteral("newTicket"), tr("New ticket"), QStringLiteral("add"), ButtonLook::Filled);
    connect(create, &QPushButton::clicked, this, [this] { QCoro::connect(newTicket(), this, [] {}); });
    // The request captures only the api, not the screen. The second function turns each answer
    // into the widget that the loader shows.
    _loader = new Loader([&api = _state.api()] { return loadDesk(api); },
                         [this](const Json &data, Loader &) { return _build(data); });
    _loader->setObjectName(QStringLiteral("desk"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppPage({.title = tr("Help and support"), .actions = {create}, .children = {_loader}}));
}

QWidget *SupportScreen::renewed()
{
    return new SupportScreen(_state);
}

QString SupportScreen::whatsAppAddress(const QString &number)
{
    // Compiled once, at the first call. The number is copied because remove() edits the string in
    // place.
    static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
    return QStringLiteral("https://wa.me/") + QString(number).remove(notDigit);
}

// Nothing is kept from an earlier build: every widget here comes from `data` alone. The column is
// returned without a parent, for the loader to place.
QWidget *SupportScreen::_build(const Json &data)
{
    const Json &platform = json::member(data, "platform");
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    if (const QString notice = memberText(platform, "announcement"); !notice.isEmpty())
        layout->addWidget(new NoticeCard(QStringLiteral("campaign"), notice));

    auto *assistant = new TappableCard;
    assistant->setObjectName(QStringLiteral("assistant"));
    assistant->setText(tr("AI assistant"));
    assistant->setAccessibleName(tr("AI assistant"));
    assistant->setAccessibleDescription(tr("Ask about any step in the app and get an instant answer"));
    auto *assistantLine = new QHBoxLayout(assistant);
    assistantLine->setContentsMargins(16, 14, 16, 14);
    assistantLine->setSpacing(14);
    assistantLine->addWidget(new IconTile(QStringLiteral("smart_toy"), 42));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ThemedLabel(tr("AI assistant"), {.weight = 700}));
    auto *subtitle = new ThemedLabel(tr("Ask about any step in the app and get an instant answer"), {.color = &ThemeColors::muted});
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    assistantLine->addLayout(texts, 1);
    assistantLine->addWidget(new IconView(QStringLiteral("chevron_right"), 22));
    // The clicked signal cannot wait for a coroutine, so QCoro::connect lets it run on, tied to
    // this screen.
    connect(assistant, &Tappable::clicked, this, [this] { QCoro::connect(_openAssistant(), this, [] {}); });
    layout->addWidget(assistant);

    layout->addWidget(_contacts(platform));
    layout->addWidget(new SectionTitle(tr("My tickets")));

    const QList<Json> tickets = unwrap(json::member(data, "tickets"));
    if (tickets.isEmpty()) {
        auto *none = new EmptyState(QStringLiteral("support_agent"), tr("No tickets yet. Write to us if you need help."));
        none->setObjectName(QStringLiteral("noTickets"));
        layout->addWidget(none);
    }
    for (const Json &ticket : tickets)
        layout->addWidget(_ticketCard(ticket));
    layout->addStretch();
    return column;
}

QWidget *SupportScreen::_contacts(const Json &platform)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("contacts"));
    card->setProperty("card", true);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    for (const Contact &contact : contacts) {
        const QString value = memberText(platform, contact.key);
        // A contact the platform does not fill in gets no row.
        if (value.isEmpty())
            continue;
        const QString label = tr(contact.label);
        auto *row = new Tappable;
        row->setObjectName(QString::fromLatin1(contact.key));
        row->setRadius(8);
        row->setText(label);
        row->setAccessibleName(label);
        row->setAccessibleDescription(value);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(14);
        line->addWidget(new IconTile(QString::fromLatin1(contact.icon), 36));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(new ThemedLabel(label, {.weight = 600}));
        auto *shown = new Sub(ltr(value));
        shown->setObjectName(QStringLiteral("value"));
        texts->addWidget(shown);
        line->addLayout(texts, 1);
        // The address is worked out now and captured by value, since `value` ends with this turn
        // of the loop.
        connect(row, &Tappable::clicked, this,
                [this, address = contactAddress(QString::fromLatin1(contact.key), value)] { openExternal(this, address); });
        layout->addWidget(row);
    }
    return card;
}

QWidget *SupportScreen::_ticketCard(const Json &ticket)
{
    // The id may be a number or text: 17 and "17" both give 17. Text that is not a number gives 0.
    const qint64 id = json::member(ticket, "id").is_number_integer() ? json::member(ticket, "id").get<qint64>()
                                                                      : json::text(json::member(ticket, "id")).toLongLong();
    const QString subject = memberText(ticket, "subject");
    QString when = memberText(ticket, "last_reply_at");
    // A ticket without a reply shows when it was created. Of an ISO time the first ten characters
    // are the date, so the time of day is dropped.
    if (when.isEmpty())
        when = memberText(ticket, "created_at");
    const QString line = ltr(QStringLiteral("#%1").arg(id)) + QStringLiteral(" · ") + ltr(when.left(10));

    auto *card = new TappableCard;
    card->setObjectName(u"ticket_" + QString::number(id));
    card->setText(subject);
    // The title below may be shown cut short; the accessible name holds the subject whole.
    card->setAccessibleName(subject);
    card->setAccessibleDescription(line);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(subject, {.weight = 700});
    title->setObjectName(QStringLiteral("subject"));
    title->setElided(true);
    texts->addWidget(title);
    auto *sub = new Sub(line);
    sub->setObjectName(QStringLiteral("when"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto *pill = new Pill(memberText(ticket, "status"));
    pill->setObjectName(QStringLiteral("status"));
    row->addWidget(pill);
    connect(card, &Tappable::clicked, this, [this, id] { QCoro::connect(_openTicket(id), this, [] {}); });
    return card;
}

// True when the current page is this screen or a page that holds it. It is false without a stack,
// so after a true answer the callers can use PageStack::of(this) at once without testing it. A
// late second tap, when another page is already current, opens nothing.
bool SupportScreen::_onTop() const
{
    const PageStack *stack = PageStack::of(this);
    return stack && stack->currentPage() && (stack->currentPage() == this || stack->currentPage()->isAncestorOf(this));
}

// Serves the button, with an empty message, and the assistant, with the question it handed over. A
// sheet closed without a ticket leaves the list as it is.
QCoro::Task<> SupportScreen::newTicket(QString message)
{
    const QPointer<SupportScreen> self(this);
    const bool created = co_await NewTicketSheet::open(this, _state, message);
    if (self && created)
        _loader->reload();
}

QCoro::Task<> SupportScreen::_openTicket(qint64 id)
{
    if (!_onTop())
        co_return;
    const QPointer<SupportScreen> self(this);
    // Waits until the ticket page is gone and then reloads in any case, as a reply written there
    // may have changed the date or the status on the card.
    co_await PageStack::of(this)->push(new TicketScreen(_state, id));
    if (self)
        _loader->reload();
}

QCoro::Task<> SupportScreen::_openAssistant()
{
    if (!_onTop())
        co_return;
    const QPointer<SupportScreen> self(this);
    // The assistant hands back the question it could not answer; the page is
    // closed first, and the new ticket opens over this screen.
    auto handedOver = std::make_shared<std::optional<QString>>();
    // The callback and this coroutine share the slot, so it lives as long as either needs it. The
    // question must be stored before the pop, because closing the page lets the coroutine below go
    // on and read it.
    auto *assistant = new AssistantScreen(_state, [handedOver](QWidget *page, const QString &question) {
        *handedOver = question;
        if (PageStack *stack = PageStack::of(page))
            stack->pop();
    });
    co_await PageStack::of(this)->push(assistant);
    // The slot stays empty when the reader simply goes back, and then no form opens. The first
    // star reaches the optional, the second the question in it.
    if (self && *handedOver)
        co_await newTicket(**handedOver);
}
