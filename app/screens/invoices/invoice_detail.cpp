/*
 * Shows one invoice with its figures, lines, returns and files, and runs the actions it offers.
 * The constructor sets up a header that stays and a Loader that fetches the invoice; _build()
 * stores each answer in _invoice, which the header, the panels and the actions then read. An
 * action is a coroutine that first takes a hold from the shared BusyGroup and gives up without
 * one. Applying an advance, settling and writing a return end in _reloadChanged() when they
 * succeed, so the content is rebuilt from a new answer.
 */
#include "invoice_detail.h"

#include "collect_sheet.h"
#include "components/attachments_panel.h"
#include "components/bottom_sheet.h"
#include "components/busy.h"
#include "components/chip.h"
#include "components/column_grid.h"
#include "components/data_card.h"
#include "components/dialogs.h"
#include "components/external_links.h"
#include "components/initials.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/panel.h"
#include "components/status.h"
#include "components/ui.h"
#include "components/window_width.h"
#include "core/api.h"
#include "core/app_state.h"
#include "core/format.h"
#include "invoice_editor.h"
#include "payment_link_sheet.h"
#include "records/invoice_kinds.h"
#include "screens/resources/resource_page.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// AdvanceChoice has no Q_OBJECT, so a bare tr() there would look in QDialog's context; this gives
// it and the free functions the InvoiceDetail one.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(InvoiceDetail)
};

constexpr int summaryWidth = 330;

QString currencyOf(const Json &invoice)
{
    return json::text(json::member(invoice, "currency"));
}

// One choice per advance; the dialog ends with the chosen index + 1, or 0.
class AdvanceChoice : public QDialog {
public:
    AdvanceChoice(const QList<Json> &advances, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("advanceChoice"));
        setWindowTitle(Tr::tr("Apply advance"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new SectionTitle(Tr::tr("Apply advance")));
        for (int index = 0; index < advances.size(); ++index) {
            const Json &advance = advances[index];
            const QString label = ltr(json::text(json::member(advance, "number"))) + QStringLiteral(" · ")
                                  + ltr(dateCellText(json::text(json::member(advance, "date")))) + QStringLiteral("  ")
                                  + ltr(money(json::member(advance, "available"),
                                              {.currency = json::text(json::member(advance, "currency"))}));
            auto *choice = new QPushButton(label);
            choice->setObjectName(QStringLiteral("advance.%1").arg(index));
            // Push buttons in a QDialog are auto-default unless told otherwise; turned off here so
            // that Enter does not pick an advance.
            choice->setAutoDefault(false);
            // Counting from 1 keeps 0 free for QDialog::reject: the third button ends the dialog
            // with 3, and applyAdvance() then takes advances[2].
            connect(choice, &QPushButton::clicked, this, [this, index] { done(index + 1); });
            layout->addWidget(choice);
        }
        auto *cancel = new QPushButton(Tr::tr("Cancel"));
        cancel->setObjectName(QStringLiteral("cancel"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        layout->addWidget(cancel, 0, Qt::AlignTrailing);
    }
};

// `color` reaches the figure alone; the label is coloured by `strong`, which also makes it bold
// and the figure two sizes larger. The object name goes on the figure, not on the line.
QWidget *summaryLine(const QString &label, const QString &figure, const QString &objectName, bool strong,
                     ColorRef color = &ThemeColors::text)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ThemedLabel(label, {.color = strong ? ColorRef(&ThemeColors::text) : ColorRef(&ThemeColors::muted),
                                           .weight = strong ? 700 : 400}));
    row->addStretch();
    auto *amount = new Amount(figure, color, strong ? ThemeFonts::bodySize + 2 : ThemeFonts::bodySize);
    amount->setObjectName(objectName);
    row->addWidget(amount);
    return line;
}

} // namespace

// Builds only what does not depend on the invoice: the return button and the content wait for
// _build(), which runs once an answer has come.
InvoiceDetail::InvoiceDetail(AppState &state, qint64 id, QWidget *parent)
    : QWidget(parent), _state(state), _id(id), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("invoiceDetail"));
    auto *actions = new QWidget;
    _actionsRow = new QHBoxLayout(actions);
    _actionsRow->setContentsMargins(0, 0, 0, 0);

    auto *printButton = pageButton(QStringLiteral("print"), Tr::tr("Print"), QStringLiteral("print"));
    _printEntries = new QMenu(printButton);
    _printEntries->setObjectName(QStringLiteral("printEntries"));
    // The format serves twice, as the end of the action's object name ("print.a4") and as the
    // argument of print().
    const struct {
        QString label;
        QString format;
    } entries[] = {{Tr::tr("Print") + QStringLiteral(" · A4"), QStringLiteral("a4")},
                   {Tr::tr("Print") + QStringLiteral(" · ") + ltr(QStringLiteral("80mm")), QStringLiteral("80mm")},
                   {Tr::tr("Download PDF"), QStringLiteral("pdf")}};
    for (const auto &entry : entries) {
        QAction *action = _printEntries->addAction(entry.label);
        action->setObjectName(u"print." + entry.format);
        // The format is copied into the lambda because `entries` ends with the constructor, while
        // the menu lives on.
        connect(action, &QAction::triggered, this, [this, format = entry.format] { QCoro::connect(print(format), this, [] {}); });
    }
    connect(printButton, &QPushButton::clicked, this, [this, printButton] {
        // The menu opens under the button from its leading edge: with a button 90 wide, x is 90 in
        // a right-to-left layout and 0 otherwise.
        const int start = layoutDirection() == Qt::RightToLeft ? printButton->width() : 0;
        _printEntries->popup(printButton->mapToGlobal(QPoint(start, printButton->height())));
    });
    // Added by hand, since this button opens a menu and so is not made by _button(), which adds
    // the others to the group.
    _busy->add(printButton);
    _actionsRow->addWidget(printButton);
    const struct {
        const char *channel;
        QString label;
        const char *icon;
    } channels[] = {{"whatsapp", Tr::tr("WhatsApp"), "chat"}, {"sms", Tr::tr("SMS"), "sms"}, {"email", Tr::tr("Email"), "mail"}};
    for (const auto &channel : channels) {
        const QString code = QString::fromLatin1(channel.channel);
        _actionsRow->addWidget(_button(u"send." + code, channel.label, QString::fromLatin1(channel.icon),
                                       [this, code] { return send(code); }));
    }

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    _page = new AppPage({.actions = {actions}, .body = paddedBody(body)});
    // The fetch holds the api and its own copy of the path, not the page; only the build step uses
    // the page. The Loader keeps both, so _reloadChanged() can ask for the same invoice again.
    _loader = new Loader([&api = state.api(), path = _path()] { return api.get(path); },
                         [this](const Json &invoice, Loader &) { return _build(invoice); });
    bodyLayout->addWidget(_loader);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
}

bool InvoiceDetail::busy() const
{
    return _busy->busy();
}

// The base of the invoice's own addresses: for id 42 it gives "invoices/42", to which the actions
// add "/share", "/send", "/ubl" or "/advances".
QString InvoiceDetail::_path() const
{
    return QStringLiteral("invoices/%1").arg(_id);
}

// Makes a header or summary button that starts a coroutine and belongs to the busy group. The
// empty callback takes any arguments, so `action` may return a plain Task<> as well as a
// Task<bool>, whose result is dropped here. `action` is copied into the connection and must not
// refer to locals of the caller.
template <typename Action>
QPushButton *InvoiceDetail::_button(const QString &objectName, const QString &text, const QString &icon, Action action)
{
    auto *button = pageButton(objectName, text, icon);
    connect(button, &QPushButton::clicked, this, [this, action] { QCoro::connect(action(), this, [](auto &&...) {}); });
    _busy->add(button);
    return button;
}

QWidget *InvoiceDetail::_build(const Json &invoice)
{
    // Checked before anything is stored, so an answer of the wrong shape leaves _invoice and the
    // header as they were.
    if (!invoice.is_object())
        throw std::runtime_error(Tr::tr("The server sent a record of the wrong shape.").toStdString());
    // Stored first, because the header, the panels and the offers below read _invoice instead of
    // being handed the answer.
    _invoice = invoice;
    _fillHeader();
    const InvoiceOffers offers = offersFor(_invoice, _state.canWrite(), _state.role());

    auto *content = new QWidget;
    auto *columns = new QGridLayout(content);
    columns->setContentsMargins(0, 0, 0, 16);
    columns->setSpacing(16);
    auto *main = new QWidget;
    auto *mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(16);
    mainColumn->addWidget(_details());
    mainColumn->addWidget(_items());
    QWidget *summary = _summary(offers);
    auto *attachments = new AttachmentsPanel(_state, QStringLiteral("invoice"), _id);
    // Wide windows: details, items and files on the left, the summary in a
    // column of its own; narrow ones: the summary before the files.
    const auto arrange = [=](int width) {
        // May run many times for the same widgets. It captures by value, since it is still called
        // after _build() has returned and its local pointers have ended.
        const bool wide = width >= Breakpoints::wide;
        // Both widgets are taken out of the places an earlier run may have given them;
        // `attachments` can sit in either layout, so it is removed from both.
        columns->removeWidget(summary);
        columns->removeWidget(attachments);
        mainColumn->removeWidget(attachments);
        if (wide) {
            mainColumn->addWidget(attachments);
            columns->addWidget(summary, 0, 1, Qt::AlignTop);
        } else {
            columns->addWidget(summary, 1, 0);
            columns->addWidget(attachments, 2, 0);
        }
        // Equal minimum and maximum fix the column at summaryWidth; in a narrow window 0 and
        // QWIDGETSIZE_MAX lift both limits, so that the summary fills the row.
        summary->setMinimumWidth(wide ? summaryWidth : 0);
        summary->setMaximumWidth(wide ? summaryWidth : QWIDGETSIZE_MAX);
    };
    // The first arrangement is made by hand with the watcher's present width; the watcher holds
    // the same function for later changes.
    arrange((new WindowWidthWatcher(content, arrange))->width());
    columns->addWidget(main, 0, 0, Qt::AlignTop);
    columns->setColumnStretch(0, 1);
    // Rows 0 to 2 are the ones in use. The empty row 3 takes the spare height, so that a short
    // invoice stays at the top instead of being spread over the page.
    columns->setRowStretch(3, 1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

// Runs on each load. The title and subtitle are simply set again, but the return button is removed
// and made anew, because a new answer can change whether it is offered.
void InvoiceDetail::_fillHeader()
{
    const QString kind = json::text(json::member(_invoice, "kind"));
    _page->header()->setTitle(kindLabel(kind) + u' ' + ltr(json::text(json::member(_invoice, "number"))));
    _page->header()->setSubtitle(_state.t(json::member(json::member(_invoice, "contact"), "name")));
    if (_returnButton) {
        // Deletion waits for the event loop, so the old button is hidden at once. deleteLater()
        // also allows for a reload that began with this very button, through writeReturn().
        _returnButton->hide();
        _returnButton->deleteLater();
        _returnButton = nullptr;
    }
    if (!offersFor(_invoice, _state.canWrite(), _state.role()).returnNote)
        return;
    const QString label = kind == InvoiceKinds::salesInvoice ? Tr::tr("Credit note (return)") : Tr::tr("Debit note (return)");
    _returnButton = _button(QStringLiteral("return"), label, QStringLiteral("assignment_return"), [this] { return writeReturn(); });
    // Index 1 puts it right after the print button, ahead of the sending buttons.
    _actionsRow->insertWidget(1, _returnButton);
    _returnButton->show();  // the header is on screen already
}

QWidget *InvoiceDetail::_details()
{
    auto *grid = new QWidget;
    // As many columns of at least 200 as fit with gaps of 16, from 1 to 4. Adding one gap to the
    // width makes the division exact: 632 gives 648 / 216 = 3 columns, while 631 gives 2.
    auto *layout = new ColumnGridLayout(
        [](int width, int) { return std::max(1, std::min(4, (width + 16) / (200 + 16))); }, 16, 12, grid);
    const auto add = [layout](const QString &objectName, const QString &label, QWidget *value) {
        auto *item = new InfoItem(label, value);
        item->setObjectName(objectName);
        layout->addWidget(item);
    };

    const QString name = _state.t(json::member(json::member(_invoice, "contact"), "name"));
    auto *contact = new QWidget;
    auto *contactRow = new QHBoxLayout(contact);
    contactRow->setContentsMargins(0, 0, 0, 0);
    contactRow->addWidget(new Initials(name, 28));
    auto *contactName = new ThemedLabel(name, {.weight = 600});
    contactName->setElided(true);
    contactRow->addWidget(contactName, 1);
    add(QStringLiteral("detail.contact"), Tr::tr("Contact"), contact);

    const QString number = json::text(json::member(_invoice, "number"));
    add(QStringLiteral("detail.number"), Tr::tr("Number"),
        new ThemedLabel(number.isEmpty() ? QStringLiteral("—") : ltr(number), {.weight = 600}));
    add(QStringLiteral("detail.date"), Tr::tr("Date"), new DateCell(json::text(json::member(_invoice, "date"))));
    add(QStringLiteral("detail.dueDate"), Tr::tr("Due date"),
        new DateCell(json::text(json::member(_invoice, "due_date")),
                     isOverdue(_invoice, today()) ? Tr::tr("Overdue") : QString()));
    // Only a document that names an original gets this item.
    if (const QString original = json::text(json::member(_invoice, "original_number")); !original.isEmpty())
        add(QStringLiteral("detail.original"), Tr::tr("Original invoice"), new ThemedLabel(ltr(original), {.weight = 600}));

    // The figures of the returns carry this invoice's currency, not one read from the note. A
    // missing or empty list adds no item at all.
    const Json &returns = json::member(_invoice, "returns");
    if (returns.is_array() && !returns.empty()) {
        auto *chips = new QWidget;
        auto *chipRow = new QVBoxLayout(chips);
        chipRow->setContentsMargins(0, 0, 0, 0);
        for (const Json &note : returns) {
            const QString noteNumber = json::text(json::member(note, "number"));
            auto *chip = new Chip(u"return." + json::text(json::member(note, "id")),
                                  ltr(noteNumber.isEmpty() ? QStringLiteral("—") : noteNumber) + QStringLiteral(" · ")
                                      + ltr(money(json::member(note, "total"), {.currency = currencyOf(_invoice)})));
            chip->setCheckable(false);
            const Json &id = json::member(note, "id");
            // A note without an integer id still shows its number and total, but its chip opens
            // nothing. The id is copied, since the lambda outlives the loop, and the stack is
            // looked up at the click, when the page is in place.
            if (id.is_number_integer())
                connect(chip, &QPushButton::clicked, this, [this, id = id.get<qint64>()] {
                    if (PageStack *stack = PageStack::of(this))
                        QCoro::connect(stack->push(new InvoiceDetail(_state, id)), this, [](const QVariant &) {});
                });
            chipRow->addWidget(chip, 0, Qt::AlignLeading);
        }
        add(QStringLiteral("detail.returns"), Tr::tr("Returns"), chips);
    }
    const QString status = json::text(json::member(_invoice, "status"));
    return new Panel({.icon = QStringLiteral("receipt_long"),
                      .title = Tr::tr("Details"),
                      .subtitle = kindLabel(json::text(json::member(_invoice, "kind"))),
                      .trailing = new StatusChip(status),
                      .child = grid});
}

QWidget *InvoiceDetail::_items()
{
    // Anything but an array leaves `rows` empty, the case for which the card is given its "No
    // lines" state.
    const Json &lines = json::member(_invoice, "lines");
    QList<Json> rows;
    if (lines.is_array())
        rows = QList<Json>(lines.begin(), lines.end());
    // Line prices and totals are formatted with an empty currency; the summary passes the
    // invoice's own.
    const MoneyFormat format{.currency = {}};
    // The cell functions below hold this helper and `format` by value, as the card may call them
    // after _items() has returned.
    const auto text = [](const QString &value, int weight = 400) {
        auto *label = new ThemedLabel(value, {.weight = weight});
        label->setElided(true);
        return label;
    };
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 14, 16, 8);
    headerRow->addWidget(new SectionTitle(Tr::tr("Items")));
    auto *card = new DataCard({
        .rows = rows,
        .columns = {{.label = Tr::tr("Description"),
                     .cell = [text](const Json &line) -> QWidget * {
                         return text(json::text(json::member(line, "description")));
                     },
                     .flex = 5},
                    {.label = Tr::tr("Qty"),
                     .cell = [text](const Json &line) -> QWidget * { return text(ltr(qty(json::member(line, "qty")))); },
                     .flex = 2},
                    {.label = Tr::tr("Price"),
                     .cell = [format](const Json &line) -> QWidget * {
                         return new Amount(money(json::member(line, "price"), format));
                     },
                     .flex = 2},
                    {.label = Tr::tr("Total"),
                     .cell = [format](const Json &line) -> QWidget * {
                         return new Amount(money(json::member(line, "total"), format));
                     },
                     .flex = 2,
                     .end = true}},
        .header = header,
        .compactRow = [text, format](const Json &line) -> QWidget * {
            auto *row = new QWidget;
            auto *layout = new QHBoxLayout(row);
            layout->setContentsMargins(16, 8, 16, 8);
            auto *texts = new QVBoxLayout;
            texts->addWidget(text(json::text(json::member(line, "description")), 700));
            // Quantity, sign and price are wrapped as one left-to-right piece, so that their order
            // holds inside right-to-left text.
            texts->addWidget(new Sub(ltr(qty(json::member(line, "qty")) + QStringLiteral(" × ")
                                         + money(json::member(line, "price"), format))));
            layout->addLayout(texts, 1);
            layout->addWidget(new Amount(money(json::member(line, "total"), format)));
            return row;
        },
        .empty = new EmptyState(QStringLiteral("list"), Tr::tr("No lines")),
    });
    card->setObjectName(QStringLiteral("items"));
    return card;
}

// The amounts are those the service sent; nothing is added up here, so they can change only
// through a reload. `offers` decides which buttons appear, and each of them starts one of the
// coroutines below.
QWidget *InvoiceDetail::_summary(const InvoiceOffers &offers)
{
    const MoneyFormat format{.currency = currencyOf(_invoice)};
    // Captures by reference, which holds because it is called only within this method.
    const auto figure = [&](const char *key) { return ltr(money(json::member(_invoice, key), format)); };
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(summaryLine(Tr::tr("Subtotal"), figure("subtotal"), QStringLiteral("subtotal"), false));
    column->addWidget(summaryLine(Tr::tr("Tax"), figure("tax_total"), QStringLiteral("tax"), false));
    auto *divider = new QFrame;
    divider->setProperty("role", "divider");
    divider->setFixedHeight(1);
    column->addWidget(divider);
    column->addWidget(summaryLine(Tr::tr("Total"), figure("total"), QStringLiteral("total"), true));
    column->addWidget(summaryLine(Tr::tr("Paid"), figure("paid"), QStringLiteral("paid"), false));
    // The balance is in the error colour while the document is open, and emerald otherwise.
    column->addWidget(summaryLine(Tr::tr("Balance"), figure("balance"), QStringLiteral("balance"), true,
                                  isOpenDocument(_invoice) ? ColorRef(&ThemeColors::error) : ColorRef(Tone::Emerald)));

    const QString kind = json::text(json::member(_invoice, "kind"));
    // Gathered first, so that the layout rule below is applied to all of them in one place, in the
    // order they are offered.
    QList<QPushButton *> buttons;
    if (offers.settle)
        buttons << _button(QStringLiteral("settle"), kind == InvoiceKinds::salesInvoice ? Tr::tr("Collect") : Tr::tr("Payment"),
                           QStringLiteral("payments"), [this] { return settle(); });
    if (offers.applyAdvance)
        buttons << _button(QStringLiteral("applyAdvance"), Tr::tr("Apply advance"), QStringLiteral("savings"),
                           [this] { return applyAdvance(); });
    if (offers.eInvoiceXml)
        buttons << _button(QStringLiteral("eInvoiceXml"),
                           Tr::tr("E-invoice XML") + QStringLiteral(" · ")
                               + ltr(QStringLiteral("ICV ") + json::text(json::member(_invoice, "icv"))),
                           QStringLiteral("code"), [this] { return openXml(); });
    if (offers.paymentLink)
        buttons << _button(QStringLiteral("paymentLink"), Tr::tr("Payment link"), QStringLiteral("link"),
                           [this] { return offerPaymentLink(); });
    // At their own width: a style-sheet button wider than its label draws a
    // right-to-left label apart from its icon.
    for (QPushButton *button : buttons)
        column->addWidget(button, 0, Qt::AlignLeading);
    return new Panel({.icon = QStringLiteral("summarize"), .title = Tr::tr("Summary"), .child = content,
                      .color = Tone::Emerald});
}

// Leaves true as the result of going back, so that the page underneath can learn of the change,
// then fetches the invoice again. Outside a page stack only the reload happens.
void InvoiceDetail::_reloadChanged()
{
    if (PageStack *stack = PageStack::of(this))
        stack->setBackResult(this, true);
    _loader->reload();
}

// Asks the service for a share address, then opens the printable page or the PDF under it.
// `format` is taken by value because a coroutine keeps its own copy of such a parameter, while a
// reference could dangle after the first await.
QCoro::Task<> InvoiceDetail::print(QString format)
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<InvoiceDetail> self(this);
    // Read before the await, so the document comes in the language that was in use when the person
    // asked for it.
    const QString lang = _state.lang();
    QString url;
    try {
        const QString address = _path() + QStringLiteral("/share");
        const Json shared = co_await _state.api().post(address);
        url = json::text(json::member(shared, "url"));
    } catch (...) {
        showError(self, std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    // With "en", "pdf" gives "/pdf?lang=en" and "a4" gives "/print?format=a4&lang=en"; any format
    // but "pdf" takes the second form.
    const QString page = format == u"pdf" ? QStringLiteral("/pdf?lang=%1").arg(lang)
                                           : QStringLiteral("/print?format=%1&lang=%2").arg(format, lang);
    openExternal(this, url + page);
}

// The service does the sending; only the channel's code goes in the body. The invoice is not
// loaded again afterwards.
QCoro::Task<> InvoiceDetail::send(QString channel)
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<InvoiceDetail> self(this);
    try {
        // Named first: GCC 12 mishandles temporaries of a co_await expression.
        const QString address = _path() + QStringLiteral("/send");
        const Json body{{"channel", channel}};
        co_await _state.api().post(address, body);
    } catch (...) {
        showError(self, std::current_exception());
        co_return;
    }
    showDone(self, Tr::tr("Saved"));
}

// Fetches the address of the XML and opens it outside the app, unless the page has gone in the
// meantime.
QCoro::Task<> InvoiceDetail::openXml()
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<InvoiceDetail> self(this);
    QString url;
    try {
        const QString address = _path() + QStringLiteral("/ubl");
        url = json::text(json::member(co_await _state.api().get(address), "url"));
    } catch (...) {
        showError(self, std::current_exception());
        co_return;
    }
    if (self)
        openExternal(this, url);
}

// Lists the contact's advances, lets the person choose one and applies it to this invoice. The
// result is true only once the service has accepted it; an empty list, a cancelled dialog or a
// failure gives false.
QCoro::Task<bool> InvoiceDetail::applyAdvance()
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return false;
    const QPointer<InvoiceDetail> self(this);
    try {
        const QString address = _path() + QStringLiteral("/advances");
        const Json listed = co_await _state.api().get(address);
        // Checked after the await and before `this` is used as the parent of a message or the
        // dialog.
        if (!self)
            co_return false;
        const QList<Json> advances = listed.is_array() ? QList<Json>(listed.begin(), listed.end()) : QList<Json>{};
        if (advances.isEmpty()) {
            showDone(this, Tr::tr("No unallocated advances for this contact"));
            co_return false;
        }
        auto *dialog = new AdvanceChoice(advances, this);
        const int chosen = co_await openDialog(dialog);
        if (!self)
            co_return false;
        // The dialog is a child of the page, so it needs deleting only when the page is still
        // there; otherwise it went with it.
        dialog->deleteLater();
        if (chosen <= 0)
            co_return false;
        // Undoes the + 1 of AdvanceChoice; the check above has ruled out 0, which would give index
        // -1.
        const Json &advance = advances[chosen - 1];
        // Worked out from the balance of the last loaded invoice and what is left of the advance,
        // not asked of the person.
        const Decimal amount = advanceAmount(toDecimal(json::member(_invoice, "balance")),
                                             toDecimal(json::member(advance, "available")));
        const QString applyAddress = QStringLiteral("payments/%1/apply").arg(json::text(json::member(advance, "id")));
        // Parsing the decimal's plain text puts the amount in the body as a JSON number instead of
        // a string.
        const Json body{{"invoice_id", _id}, {"amount", Json::parse(amount.plain())}};
        co_await _state.api().post(applyAddress, body);
    } catch (...) {
        showError(self, std::current_exception());  // nobody is told once the page has gone
        co_return false;
    }
    // The advance has been applied by now, so the answer is true even though there is no page left
    // to refresh.
    if (!self)
        co_return true;
    showDone(this, Tr::tr("Saved"));
    _reloadChanged();
    co_return true;
}

// Opens the collect sheet on a copy of the invoice. The hold lasts until the sheet has closed, as
// it ends with the coroutine.
QCoro::Task<> InvoiceDetail::settle()
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<InvoiceDetail> self(this);
    const QVariant saved = co_await BottomSheet::open(this, new CollectSheet(_state, _invoice));
    // CollectSheet finishes with true once its payment is queued. A sheet closed without a result
    // gives an empty QVariant, which reads as false, so nothing is reloaded.
    if (self && saved.toBool())
        _reloadChanged();
}

// Nothing is done after the sheet closes, so its result is dropped and the page needs no QPointer
// here.
QCoro::Task<> InvoiceDetail::offerPaymentLink()
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    co_await BottomSheet::open(this, new PaymentLinkSheet(_state, _invoice));
}

// Opens the editor for the return kind that matches this invoice, and reloads when one was
// written, so that the new note can appear among the returns.
QCoro::Task<> InvoiceDetail::writeReturn()
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<InvoiceDetail> self(this);
    const QString kind = returnKindFor(json::text(json::member(_invoice, "kind")));
    // A copy is moved into the editor, so that _invoice stays whole for the page while the return
    // is being written.
    std::optional<Json> original = _invoice;
    const bool written = co_await writeInvoice(this, _state, kind, std::move(original));
    if (self && written)
        _reloadChanged();
}
