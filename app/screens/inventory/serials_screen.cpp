/*
 * Shows a searchable, filterable list of serial numbers fetched from the service. The search box
 * and the status chips only store their filter and call the loader's reload(); the loader then
 * builds the query from both filters and hands the reply to _list. From there each serial becomes
 * one line with its item, documents, history and status badge. The filters are read at the moment
 * of loading, so a filter has to be stored before reload() is called.
 */
#include "serials_screen.h"

#include "components/badge.h"
#include "components/chip.h"
#include "components/loader.h"
#include "components/page.h"
#include "components/search_box.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "screens/resources/ref_source.h"
#include "sideways_scroll.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One table feeds both the filter chips and the badges. Its labels are only marked for translation
// here and go through tr() when they are used, so they follow the language in force at that time.
struct StatusChoice {
    const char *value;
    const char *label;
    const char *color;  // nullptr: the theme's primary colour
};

// The statuses offered as filters, in the chips' order, with their badges.
constexpr StatusChoice statusChoices[] = {
    {"in_stock", QT_TRANSLATE_NOOP("SerialsScreen", "In stock"), "#059669"},
    {"sold", QT_TRANSLATE_NOOP("SerialsScreen", "Sold"), nullptr},
    {"returned", QT_TRANSLATE_NOOP("SerialsScreen", "Returned to supplier"), "#D97706"},
    {"missing", QT_TRANSLATE_NOOP("SerialsScreen", "Missing"), "#E11D48"},
};
// Any other status the service sends shows its own text in amber, as a returned one.
constexpr const char *otherStatusColor = "#D97706";

// What happened to a serial, as its history lists the events.
QString eventLabel(const QString &event)
{
    if (event == u"received")
        return SerialsScreen::tr("Received");
    if (event == u"sold")
        return SerialsScreen::tr("Sold");
    if (event == u"returned")
        return SerialsScreen::tr("Returned by customer");
    if (event == u"returned_to_supplier")
        return SerialsScreen::tr("Returned to supplier");
    // An event not named above shows the service's own text, so it still appears in the history.
    return event;
}

} // namespace

SerialStatusLook serialStatusLook(const QString &status)
{
    for (const StatusChoice &choice : statusChoices)
        if (status == QLatin1String(choice.value))
            return {SerialsScreen::tr(choice.label), choice.color ? QColor(choice.color) : QColor()};
    // For example, "sold" matches the table and returns an invalid colour, while an unlisted
    // "lost" arrives here and gives the label "lost" in amber.
    return {status, QColor(otherStatusColor)};
}

QString serialDocumentText(const AppState &state, const Json &document)
{
    if (!document.is_object())
        return QStringLiteral("—");
    // The date keeps only what stands before the T: "2024-05-01T00:00:00" becomes "2024-05-01",
    // and a date without a T stays whole.
    QString text = ltr(json::text(json::member(document, "number"))) + QStringLiteral(" · ")
                   + ltr(json::text(json::member(document, "date")).section(u'T', 0, 0));
    const Json &contact = json::member(document, "contact");
    const QString name = contact.is_object() ? state.t(json::member(contact, "name")) : QString();
    if (!name.isEmpty())
        text += QStringLiteral(" · ") + name;
    return text;
}

SerialsScreen::SerialsScreen(AppState &state, std::chrono::milliseconds pause, QWidget *parent)
    : QWidget(parent), _state(state), _typingPause(new QTimer(this))
{
    setObjectName(QStringLiteral("serialsScreen"));
    // Starting a running timer begins its wait anew. With the default 350 ms, a second key pressed
    // 200 ms after the first puts the request off to 550 ms after the first.
    _typingPause->setSingleShot(true);
    _typingPause->setInterval(pause);

    auto *search = new SearchBox(tr("Search by serial number"), [this](const QString &) { _typingPause->start(); });
    search->field()->setObjectName(QStringLiteral("serialSearch"));
    search->field()->setLayoutDirection(Qt::LeftToRight);
    // The text is read when the pause ends, so one request covers all the keys typed before it. A
    // chip clicked during the pause still asks with the previous search, and the timer then asks
    // again with the new one.
    connect(_typingPause, &QTimer::timeout, this, [this, field = search->field()] {
        _search = field->text().trimmed();
        _loader->reload();
    });

    _loader = new Loader(
        [this]() -> QCoro::Task<Json> {
            Json query = Json::object();
            // An empty filter is left out of the query instead of being sent as empty text.
            if (!_search.isEmpty())
                query["serial"] = _search;
            if (!_status.isEmpty())
                query["status"] = _status;
            // The screen asks for one page of at most this many rows and never for a second; a
            // longer result has to be narrowed by search or status.
            query["per_page"] = QString::number(perPage);
            co_return co_await _state.api().get(QStringLiteral("items/serials"), query);
        },
        [this](const Json &reply, Loader &) { return _list(reply); });
    _loader->setObjectName(QStringLiteral("serialsLoader"));

    // The loader is created before this line because the page takes the pointer itself, while the
    // chips reach it through the form only when clicked.
    auto *page = new AppPage({.title = tr("Serial numbers"), .children = {search, _chips(), _loader}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

QWidget *SerialsScreen::_chips()
{
    auto *row = new QWidget;
    auto *chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    // Chips of their own rather than an exclusive button group, which would
    // leave every chip but the chosen one out of the Tab order.
    const auto add = [&](const QString &value, const QString &label) {
        // The object name needs a word where the filter is empty, so the first chip is
        // "status_all".
        auto *chip = new Chip(u"status_" + (value.isEmpty() ? QStringLiteral("all") : value), label);
        chip->setChecked(value == _status);
        chips->addWidget(chip);
        // Each chip in the row is set, the clicked one included, so clicking the chosen chip again
        // leaves it chosen and two are never marked together.
        connect(chip, &Chip::clicked, this, [this, value, chip, row] {
            for (Chip *other : row->findChildren<Chip *>())
                other->setChecked(other == chip);
            _status = value;
            _loader->reload();
        });
    };
    add({}, tr("All"));
    for (const StatusChoice &choice : statusChoices)
        add(QString::fromLatin1(choice.value), tr(choice.label));
    chips->addStretch();

    auto *scroll = new SidewaysScroll(row);
    scroll->setObjectName(QStringLiteral("statusChips"));
    return scroll;
}

QWidget *SerialsScreen::_list(const Json &reply)
{
    const QList<Json> serials = unwrap(reply);
    if (serials.isEmpty())
        return new EmptyState(QStringLiteral("qr_code"));
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("serials"));
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (qsizetype index = 0; index < serials.size(); ++index) {
        // The divider goes before every line but the first, so three serials get two dividers and
        // none hangs at either end.
        if (index > 0) {
            auto *divider = new QFrame;
            divider->setProperty("role", "divider");
            column->addWidget(divider);
        }
        column->addWidget(_line(serials[index]));
    }
    return card;
}

QWidget *SerialsScreen::_line(const Json &serial)
{
    const QString number = json::text(json::member(serial, "serial"));
    auto *line = new QWidget;
    line->setObjectName(u"serial_" + number);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(new IconView(QStringLiteral("qr_code"), 24), 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(ltr(number), {.weight = 600});
    title->setObjectName(QStringLiteral("serialNumber"));
    texts->addWidget(title);
    const Json &item = json::member(serial, "item");
    QStringList subtitle{item.is_object() ? _state.t(json::member(item, "name")) : QString(),
                         tr("Purchase") + QStringLiteral(": ") + serialDocumentText(_state, json::member(serial, "in_invoice"))};
    const Json &out = json::member(serial, "out_invoice");
    // A number given back to its supplier went out on the return, not on a sale.
    const bool returned = json::member(out, "kind") == "purchase_return";
    // A serial without an outgoing document gets no such line at all, whereas the purchase line is
    // always there and shows "—" when its document is absent.
    if (!out.is_null())
        subtitle << (returned ? tr("Returned to supplier") : tr("Sale")) + QStringLiteral(": ")
                        + serialDocumentText(_state, out);
    auto *details = new ThemedLabel(subtitle.join(u'\n'), {.color = &ThemeColors::muted, .size = 13});
    details->setObjectName(QStringLiteral("serialDetails"));
    texts->addWidget(details);
    // _history returns null when there is nothing worth listing, and then no empty box takes up
    // space under the details.
    if (QWidget *history = _history(json::member(serial, "history")))
        texts->addWidget(history);
    row->addLayout(texts, 1);

    const SerialStatusLook look = serialStatusLook(json::text(json::member(serial, "status")));
    // The invalid colour from serialStatusLook is resolved here, as a reference to the theme's own
    // primary colour.
    auto *badge = new Badge(look.label, look.color.isValid() ? ColorRef(look.color) : ColorRef(&ThemeColors::primary));
    badge->setObjectName(QStringLiteral("serialStatus"));
    row->addWidget(badge, 0, Qt::AlignTop);
    return line;
}

QWidget *SerialsScreen::_history(const Json &events)
{
    // One event says no more than the purchase line above it.
    if (!events.is_array() || events.size() < 2)
        return nullptr;
    QStringList lines;
    // Events keep the order in which the service sent them; an entry that is not an object is
    // passed over.
    for (const Json &event : events)
        if (event.is_object())
            lines << eventLabel(json::text(json::member(event, "event"))) + QStringLiteral(": ")
                         + serialDocumentText(_state, json::member(event, "invoice"));
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("serialHistory"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(2);
    column->addWidget(new ThemedLabel(tr("History"), {.size = 12, .weight = 600}));
    auto *list = new ThemedLabel(lines.join(u'\n'), {.color = &ThemeColors::muted, .size = 12});
    list->setObjectName(QStringLiteral("serialEvents"));
    column->addWidget(list);
    return box;
}
