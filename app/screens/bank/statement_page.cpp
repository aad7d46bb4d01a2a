/*
 * Shows one bank statement with its figures, its lines and the open book items, and carries out
 * the actions on them. What is drawn comes from _data: _load fetches it, _run replaces it with the
 * reply to an action, and both then call _show, which discards the content and builds it anew.
 * _busy guards the requests that load or change the statement: an action that gets no hold ends
 * without sending. Its changes reach the progress bar and the close button through _followBusy.
 * Each coroutine tests a QPointer to the page after a wait before it touches a member.
 */
#include "statement_page.h"

#include "components/badge.h"
#include "components/busy.h"
#include "components/column_grid.h"
#include "components/data_card.h"
#include "components/dialogs.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/panel.h"
#include "components/print_menu.h"
#include "components/stat_card.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "core/format.h"
#include "screens/resources/resource_page.h"
#include "statement_dialogs.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Differences below half a cent are rounding, not money.
constexpr double closableDifference = 0.004;
// From this size on the difference is drawn as an error: 0.005 is marked, 0.001 is not.
constexpr double visibleDifference = 0.005;
constexpr int figureWidth = 190;

bool reconciledStatus(const Json &page)
{
    return json::text(json::member(json::member(page, "statement"), "status")) == u"reconciled";
}

// A figure of the service that may not be a number at all.
std::optional<double> figure(const Json &value)
{
    // Nothing is returned for an unreadable value, where toNum would count it as zero: an unknown
    // difference must not pass for a balanced one. The text " 0.00 " gives 0, while "n/a" and null
    // give nothing.
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

// A value that is not an array gives an empty list, so the tables can be built without checks of
// their own.
QList<Json> rowsOf(const Json &page, const char *key)
{
    const Json &list = json::member(page, key);
    return list.is_array() ? QList<Json>(list.begin(), list.end()) : QList<Json>{};
}

QString period(const Json &statement)
{
    return ltr(json::text(json::member(statement, "start_date"))) + QStringLiteral(" → ")
           + ltr(json::text(json::member(statement, "end_date")));
}

} // namespace

// The one rule for closing, used for the button's state and again at the click. A difference of
// 0.003 or -0.003 with no unmatched bank lines allows it; a difference of 0.01, an unreadable one
// or a single unmatched line refuses it. The object test rules out a page that has not loaded yet.
bool closeAllowed(const Json &page, bool busy)
{
    const std::optional<double> difference = figure(json::member(page, "difference"));
    return !busy && page.is_object() && !reconciledStatus(page) && difference
           && std::abs(*difference) <= closableDifference && toNum(json::member(page, "unmatched_bank")) == 0;
}

// Null data is the mark for "not loaded yet" and makes the other constructor start the request.
StatementPage::StatementPage(AppState &state, Json statementId, QWidget *parent)
    : StatementPage(state, std::move(statementId), Json(), parent)
{
}

// The busy group is made in the initialiser list because _show, called from the body, asks it for
// its state and adds buttons to it.
StatementPage::StatementPage(AppState &state, Json statementId, Json data, QWidget *parent)
    : QWidget(parent), _state(state), _statementId(std::move(statementId)), _data(std::move(data)),
      _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("statementPage"));
    // Connected before _load can take its hold, so that the first change of the busy state is
    // heard too.
    connect(_busy, &BusyGroup::busyChanged, this, &StatementPage::_followBusy);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _show();
    // _show has already put up the spinner. A page that was given data skips the request.
    if (_data.is_null())
        QCoro::connect(_load(), this, [] {});
}

// The copy takes over the data, so it can draw itself at once in the current language. If this
// page was still loading, the data is null and the copy loads for itself.
QWidget *StatementPage::renewed()
{
    return new StatementPage(_state, _statementId, _data, nullptr);
}

// Decides which actions exist at all; whether closing can be pressed is up to closeAllowed.
bool StatementPage::_open() const
{
    return !reconciledStatus(_data);
}

QString StatementPage::_currency() const
{
    return json::text(json::member(_data, "currency"));
}

// Fetches the page data and redraws. A failure leaves older data and its content in place. Only a
// page that never had data shows the failure with a Retry button, which starts this coroutine
// again.
QCoro::Task<> StatementPage::_load()
{
    const QPointer<StatementPage> self(this);
    // The hold lives as long as the coroutine's frame, so it is given back on each way out,
    // failures included.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    try {
        Json page = co_await _state.api().get(u"bank-statements/" + json::text(_statementId));
        if (!self)
            co_return;
        _data = std::move(page);
        // The hold is still alive here, so the content is built in its busy state. The release
        // then reaches the new widgets through _busy and _followBusy.
        _show();
    } catch (...) {
        if (!self)
            co_return;
        showError(this, std::current_exception());
        // Nothing to keep yet: say why where the page would be.
        if (_data.is_null()) {
            auto *failed = new EmptyState(QStringLiteral("cloud_off"), errorText(std::current_exception()));
            failed->setObjectName(QStringLiteral("loadFailed"));
            auto *retry = new QPushButton(tr("Retry"));
            retry->setObjectName(QStringLiteral("retry"));
            connect(retry, &QPushButton::clicked, this, [this] { QCoro::connect(_load(), this, [] {}); });
            failed->addButton(retry);
            // The spinner or an earlier failure goes first; deleting a widget also takes it out of
            // the layout. _close and _progress need no reset here, because they are null as long
            // as no data has been shown.
            delete _content;
            _content = new AppPage({.title = tr("Bank reconciliation"), .children = {failed}});
            _column->addWidget(_content);
        }
    }
}

// Sends one request that changes the statement. The reply is the whole page data again, so no
// second fetch is needed. The request comes as a function and is called only after the hold is
// won, so a refused action sends nothing. An empty done text means success is shown by the redrawn
// page alone.
QCoro::Task<> StatementPage::_run(Request request, QString done)
{
    const QPointer<StatementPage> self(this);
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    try {
        Json page = co_await request();
        if (!self)
            co_return;
        _data = std::move(page);
        _show();
        if (!done.isEmpty())
            showDone(this, done);
    } catch (...) {
        // _data has not been touched at this point, so the page goes on showing the last good
        // state.
        if (self)
            showError(this, std::current_exception());
    }
}

// Both pointers can be null: there is no progress bar before the first data, and no close button
// on a reconciled statement. The button is not simply enabled when the work ends, since the
// figures must allow closing too.
void StatementPage::_followBusy(bool busy)
{
    if (_progress)
        _progress->setVisible(busy);
    if (_close)
        _close->setEnabled(closeAllowed(_data, busy));
}

void StatementPage::_show()
{
    // The new page takes the keyboard where the old one had it.
    const QWidget *focused = focusWidget();
    // The old widgets are about to be deleted, so only the object name of the focused one is kept.
    // Focus outside the content is left alone.
    const QString focusedName = focused && _content && _content->isAncestorOf(focused) ? focused->objectName() : QString();
    // Both point into the content deleted below. Clearing them first keeps _followBusy from
    // reaching destroyed widgets.
    _close = nullptr;
    _progress = nullptr;
    // Deleted at once and not later, so that old and new widgets with the same object names do not
    // stand side by side.
    delete _content;

    if (_data.is_null()) {
        auto *loading = new Spinner;
        loading->setObjectName(QStringLiteral("loading"));
        auto *holder = new QWidget;
        auto *centre = new QVBoxLayout(holder);
        centre->addStretch();
        centre->addWidget(loading, 0, Qt::AlignCenter);
        centre->addStretch();
        _content = holder;
        _column->addWidget(_content);
        // Without data there is nothing further to build, and _close and _progress stay null.
        return;
    }

    const Json &statement = json::member(_data, "statement");
    const QString name = json::text(json::member(statement, "name"));
    _progress = new QProgressBar;
    _progress->setObjectName(QStringLiteral("working"));
    // An empty range makes QProgressBar show endless movement instead of a percentage, as the
    // length of a request is not known.
    _progress->setRange(0, 0);
    _progress->setTextVisible(false);
    _progress->setFixedHeight(3);
    // The content is often rebuilt while a request still holds the group, so the bar has to start
    // from the current state and not hidden.
    _progress->setVisible(_busy->busy());

    QList<QWidget *> children{_progress, _figures(), _linesPanel()};
    if (!rowsOf(_data, "outstanding_book").isEmpty())
        children << _outstandingPanel();
    _content = new AppPage({.title = name.isEmpty() ? tr("Bank reconciliation") : name,
                            .subtitle = period(statement),
                            .actions = _headerActions(),
                            .children = children});
    _column->addWidget(_content);
    // The widget is looked up by its name in the new content. If there is none, as with the match
    // button of a line that has just been matched, or if it is disabled, no focus is set.
    if (!focusedName.isEmpty())
        if (auto *again = _content->findChild<QWidget *>(focusedName); again && again->isEnabled())
            again->setFocus();
}

// Printing and deleting are offered in both states. An open statement adds matching and closing; a
// reconciled one has a badge in their place.
QList<QWidget *> StatementPage::_headerActions()
{
    QList<QWidget *> actions;
    actions << new PrintMenu(_state.api(), u"bank-statements/" + json::text(_statementId));
    if (_open()) {
        QPushButton *autoMatch = pageButton(QStringLiteral("autoMatch"), tr("Auto match"), QStringLiteral("auto_fix_high"));
        // Each redraw makes new buttons, so they have to join the group again each time.
        _busy->add(autoMatch);
        connect(autoMatch, &QPushButton::clicked, this, [this] {
            QCoro::connect(_run([this] { return _state.api().post(u"bank-statements/" + json::text(_statementId) + u"/auto-match"); }),
                           this, [] {});
        });
        actions << autoMatch;
        _close = pageButton(QStringLiteral("closeReconciliation"), tr("Close reconciliation"), QStringLiteral("lock"),
                            ButtonLook::Filled);
        // This button stays out of the busy group, because its state depends on the figures as
        // well; _followBusy keeps it up to date.
        _close->setEnabled(closeAllowed(_data, _busy->busy()));
        connect(_close, &QPushButton::clicked, this, [this] {
            // The rule is applied again to the current data, so the request doesn't rest on the
            // button's state alone.
            if (!closeAllowed(_data, _busy->busy()))
                return;
            QCoro::connect(_run([this] { return _state.api().post(u"bank-statements/" + json::text(_statementId) + u"/close"); },
                                tr("Reconciled")),
                           this, [] {});
        });
        actions << _close;
    } else {
        auto *badge = new SoftBadge(tr("Reconciled"), Tone::Emerald, QStringLiteral("check_circle"));
        badge->setObjectName(QStringLiteral("reconciledBadge"));
        actions << badge;
    }
    QToolButton *remove = iconButton(QStringLiteral("delete"), tr("Delete"));
    remove->setObjectName(QStringLiteral("deleteStatement"));
    _busy->add(remove);
    connect(remove, &QToolButton::clicked, this, [this] { QCoro::connect(_delete(), this, [] {}); });
    actions << remove;
    return actions;
}

QWidget *StatementPage::_figures()
{
    const QString currency = _currency();
    // Capturing by reference is sound because the function is called only inside this method.
    const auto card = [&](const char *objectName, Tone tone, const QString &icon, const QString &label, const char *key) {
        auto *stat = new StatCard({.tone = tone, .icon = icon, .label = label,
                                   .value = money(json::member(_data, key), {.currency = currency})});
        stat->setObjectName(QString::fromLatin1(objectName));
        return stat;
    };
    const std::optional<double> difference = figure(json::member(_data, "difference"));
    // An unreadable difference counts as off, so that the tile is not green for an unknown value.
    // 0 is green, -3.20 is rose: the sign doesn't matter.
    const bool off = !difference || std::abs(*difference) >= visibleDifference;
    auto *grid = new StatGrid({card("bankBalance", Tone::Teal, QStringLiteral("account_balance"), tr("Bank balance"), "bank_balance"),
                               card("bookBalance", Tone::Blue, QStringLiteral("menu_book"), tr("Book balance"), "book_balance"),
                               card("adjustedBookBalance", Tone::Amber, QStringLiteral("tune"), tr("Adjusted book balance"),
                                    "adjusted_book_balance"),
                               card("difference", off ? Tone::Rose : Tone::Emerald,
                                    off ? QStringLiteral("error") : QStringLiteral("check_circle"), tr("Difference"),
                                    "difference")},
                              figureWidth);
    grid->setObjectName(QStringLiteral("figures"));
    return grid;
}

QWidget *StatementPage::_linesPanel()
{
    const QList<Json> lines = rowsOf(_data, "lines");
    const QString currency = _currency();
    auto *table = new DataCard({
        .rows = lines,
        .columns = {
            {.label = tr("Date"), .cell = [](const Json &line) -> QWidget * {
                 return new DateCell(json::text(json::member(line, "date")));
             }, .flex = 2},
            {.label = tr("Description"), .cell = [](const Json &line) -> QWidget * {
                 QString text = json::text(json::member(line, "description"));
                 // The separator is added only together with a reference, so a line without one
                 // does not end in a stray dot.
                 if (const QString reference = json::text(json::member(line, "reference")); !reference.isEmpty())
                     text += QStringLiteral(" · ") + ltr(reference);
                 auto *label = new ThemedLabel(text);
                 label->setObjectName(QStringLiteral("description"));
                 label->setElided(true);
                 return label;
             }, .flex = 4},
            {.label = tr("Amount"), .cell = [currency](const Json &line) -> QWidget * {
                 // The currency is captured by value, so the cell function does not depend on this
                 // method's local variable.
                 return signedAmount(json::member(line, "amount"), currency);
             }, .flex = 2, .end = true},
            {.label = tr("Status"), .cell = [this](const Json &line) -> QWidget * { return _matchCell(line); },
             .flex = 4, .end = true},
        },
        .empty = new EmptyState(QStringLiteral("receipt_long"), tr("No statement lines")),
    });
    table->setObjectName(QStringLiteral("statementLines"));
    // One sentence per language, so that each orders the two counts itself.
    const QString subtitle = tr("%1 of %2 matched").arg(json::text(json::member(_data, "matched"))).arg(lines.size());
    auto *panel = new Panel({.icon = QStringLiteral("receipt_long"), .title = tr("Statement lines"), .subtitle = subtitle,
                             .child = table, .padding = {0, 0, 0, 0}});
    panel->setObjectName(QStringLiteral("linesPanel"));
    return panel;
}

// Shows how a statement line stands and what can be done about it. An unmatched line has buttons
// to match it or to book an entry; a matched one has a badge with the entry's number and, where
// allowed, a button to undo the match. The line's id in the object names tells the buttons of
// different rows apart, and lets _show find the same one after a redraw.
QWidget *StatementPage::_matchCell(const Json &line)
{
    const QString id = json::text(json::member(line, "id"));
    auto *cell = new QWidget;
    cell->setObjectName(u"status_" + id);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // No journal line means unmatched. Once the statement is reconciled such a cell stays empty,
    // as these actions belong to open statements.
    if (json::member(line, "journal_line_id").is_null()) {
        if (_open()) {
            auto *match = new QPushButton(tr("Match"));
            _busy->add(match);
            match->setObjectName(u"match_" + id);
            match->setAccessibleName(match->text());
            // The handler keeps its own copy of the line and passes it by value, so the coroutine
            // can go on after a redraw has removed this button.
            connect(match, &QPushButton::clicked, this, [this, line] { QCoro::connect(_pickMatch(line), this, [] {}); });
            auto *create = new QPushButton(tr("Create entry"));
            _busy->add(create);
            create->setObjectName(u"createEntry_" + id);
            create->setAccessibleName(create->text());
            connect(create, &QPushButton::clicked, this, [this, line] { QCoro::connect(_createEntry(line), this, [] {}); });
            row->addWidget(match);
            row->addWidget(create);
        }
        return cell;
    }
    const QString type = json::text(json::member(line, "match_type"));
    // Besides "auto" and "created", each type falls under "Matched", so an unfamiliar one still
    // gets a label.
    const QString label = type == u"auto" ? tr("Auto") : type == u"created" ? tr("New entry") : tr("Matched");
    const QString number = json::text(json::member(json::member(json::member(line, "journal_line"), "entry"), "number"));
    auto *badge = new SoftBadge(label + u' ' + ltr(number), Tone::Emerald, QStringLiteral("link"));
    badge->setObjectName(QStringLiteral("matchBadge"));
    row->addWidget(badge);
    // A line whose entry was created from it offers no unmatching, even on an open statement.
    if (_open() && type != u"created") {
        QToolButton *unmatch = iconButton(QStringLiteral("link_off"), tr("Unmatch"));
        unmatch->setObjectName(u"unmatch_" + id);
        _busy->add(unmatch);
        connect(unmatch, &QToolButton::clicked, this, [this, id] {
            // The request carries its own copy of the id, since the click handler and its captures
            // go with the button at the next redraw.
            QCoro::connect(_run([this, id] { return _state.api().post(u"bank-statement-lines/" + id + u"/unmatch"); }),
                           this, [] {});
        });
        row->addWidget(unmatch);
    }
    return cell;
}

// Called only when there are such items, so the table needs no text for an empty list.
QWidget *StatementPage::_outstandingPanel()
{
    const QString currency = _currency();
    auto *table = new DataCard({
        .rows = rowsOf(_data, "outstanding_book"),
        .columns = {
            {.label = tr("Date"), .cell = [](const Json &entry) -> QWidget * {
                 return new DateCell(json::text(json::member(entry, "date")));
             }, .flex = 2},
            {.label = tr("Number"), .cell = [](const Json &entry) -> QWidget * {
                 return new NumberTag(json::text(json::member(entry, "number")));
             }, .flex = 2},
            {.label = tr("Note"), .cell = [](const Json &entry) -> QWidget * {
                 auto *note = new ThemedLabel(json::text(json::member(entry, "memo")));
                 note->setElided(true);
                 return note;
             }, .flex = 4},
            {.label = tr("Amount"), .cell = [currency](const Json &entry) -> QWidget * {
                 return signedAmount(json::member(entry, "amount"), currency);
             }, .flex = 2, .end = true},
        },
    });
    table->setObjectName(QStringLiteral("outstandingBook"));
    auto *panel = new Panel({.icon = QStringLiteral("pending_actions"), .title = tr("Book items not on the statement"),
                             .subtitle = tr("Outstanding cheques or deposits within the period"), .child = table,
                             .padding = {0, 0, 0, 0}, .color = Tone::Amber});
    panel->setObjectName(QStringLiteral("outstandingPanel"));
    return panel;
}

// Fetches the candidates for a line, lets the person choose one and sends the match. The line
// comes by value because the coroutine outlives the button that started it.
QCoro::Task<> StatementPage::_pickMatch(Json line)
{
    // The group is only asked here, not held: the dialog may stay open for long, and _run has to
    // take the hold itself.
    if (_busy->busy())
        co_return;
    const QPointer<StatementPage> self(this);
    const QString id = json::text(json::member(line, "id"));
    Json reply;
    try {
        reply = co_await _state.api().get(u"bank-statement-lines/" + id + u"/candidates");
    } catch (...) {
        if (self)
            showError(this, std::current_exception());
        // Ends here so that a failed request is not followed by a dialog that claims there are no
        // entries.
        co_return;
    }
    if (!self)
        co_return;
    // A reply that is not an array counts as no candidates, and the dialog then shows its empty
    // state.
    const QList<Json> candidates = reply.is_array() ? QList<Json>(reply.begin(), reply.end()) : QList<Json>();
    const std::optional<Json> chosen = co_await chooseBookEntry(this, candidates, _currency());
    if (!self || !chosen)
        co_return;
    const Json body{{"journal_line_id", json::member(*chosen, "id")}};
    // Named, not a temporary of the co_await: GCC 12 destroys such
    // temporaries twice (so are the question of _delete and the request of
    // _createEntry).
    const Request match = [this, id, body] { return _state.api().post(u"bank-statement-lines/" + id + u"/match", body); };
    co_await _run(match);
}

// Needs no request before the dialog, unlike _pickMatch, because the line itself holds the amount
// and description shown there. As there, the hold is left to _run.
QCoro::Task<> StatementPage::_createEntry(Json line)
{
    if (_busy->busy())
        co_return;
    const QPointer<StatementPage> self(this);
    const std::optional<NewEntry> entry = co_await askNewEntry(this, _state, line, _currency());
    if (!self || !entry)
        co_return;
    const QString id = json::text(json::member(line, "id"));
    // The memo goes out as typed, even when it was emptied; the account has been checked by
    // askNewEntry.
    const Json body{{"account_id", entry->accountId}, {"memo", entry->memo}};
    const Request create = [this, id, body] {
        return _state.api().post(u"bank-statement-lines/" + id + u"/create-entry", body);
    };
    co_await _run(create);
}

// Does not go through _run: after a deletion there is no page data to draw, and success closes the
// page.
QCoro::Task<> StatementPage::_delete()
{
    if (_busy->busy())
        co_return;
    const QPointer<StatementPage> self(this);
    const Confirmation question{.title = tr("Delete"),
                                .question = tr("Delete this statement? Entries created from it stay in the books."),
                                .proceed = tr("Delete"),
                                .danger = true};
    const bool sure = co_await confirm(this, question);
    if (!self || !sure)
        co_return;
    // Taken only after the question is answered. If another action has started meanwhile, there is
    // no hold and the deletion is not sent.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    try {
        co_await _state.api().del(u"bank-statements/" + json::text(_statementId));
        if (!self)
            co_return;
        // Closing the page ends the wait in BankReconciliationScreen::_open, which reloads the
        // list without this statement.
        if (PageStack *stack = PageStack::of(this))
            stack->pop(true);
        co_return;
    } catch (...) {
        // The statement is still shown with its data, and the hold is released on leaving, so the
        // deletion can be tried again.
        if (self)
            showError(this, std::current_exception());
    }
}
