/*
 * Runs a tabular report from the choice of record and dates to the table. The constructor builds
 * the header and controls from the TableReport description; a pick or a changed date leads to
 * _reload(), which has the Loader fetch the reply and hand it to _body(), where it is kept in
 * _shown and drawn through a ReportTableModel. _updateHeader() brings the header's buttons in line
 * with the pick, the dates and the loader's state, so it has to run after a change to them.
 * exportCsv() works from _shown without asking again, while shareLink() makes its own request and
 * offers the link in a ShareLinkSheet.
 */
#include "table_report_screen.h"

#include "components/bottom_sheet.h"
#include "components/external_links.h"
#include "components/file_choice.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/print_menu.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "report_cells.h"
#include "report_controls.h"
#include "screens/resources/field_input.h"
#include "screens/resources/resource_page.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QShortcut>
#include <QStackedLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Columns and rows are fixed from here on, and the model has no way to announce a change. A new
// reply gets a new table with a new model instead.
ReportTableModel::ReportTableModel(QList<ReportColumn> columns, QList<Json> rows, QObject *parent)
    : QAbstractTableModel(parent), _columns(std::move(columns)), _rows(std::move(rows))
{
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would be a cell, and cells of a flat table have no children, so Qt's model
    // rules ask for 0 here and in columnCount().
    return parent.isValid() ? 0 : int(_rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_columns.size());
}

// Answers from the column's description: its key finds the value in the row, and its numeric flag
// decides text form, alignment and font. Row and column are taken to be in range once the index is
// valid.
QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const ReportColumn &column = _columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = reportCellText(json::member(_rows.at(index.row()), column.key.toStdString()), column.numeric);
        // Figures read left to right inside Arabic rows, a minus sign included.
        return column.numeric ? ltr(text) : text;
    }
    case Qt::TextAlignmentRole:
        // Leading and trailing follow the layout direction, so figures sit at the end of the cell
        // in right-to-left screens too. headerData() uses the same rule to keep labels over their
        // columns.
        return QVariant::fromValue(Qt::Alignment((column.numeric ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter));
    case Qt::FontRole:
        return column.numeric ? QVariant(Fonts::body(ThemeFonts::bodySize, 500)) : QVariant();
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column headers have content; a section out of range gets an empty value rather than
    // reaching past the list.
    if (orientation != Qt::Horizontal || section < 0 || section >= _columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return _columns.at(section).label;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((_columns.at(section).numeric ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter));
    return {};
}

namespace {

// A figure line under the table, dense: the label, then the amount at the end.
QWidget *figureLine(const QString &label, const Json &value, bool bold)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(4, 6, 4, 6);
    row->addWidget(new ThemedLabel(label, {.weight = bold ? 700 : 500}), 1);
    row->addWidget(numCell(value, bold));
    return line;
}

} // namespace

// The report is moved into _report, so the body must read _report and not the emptied parameter.
// Buttons and the body layout are created before the first _reload(), because that call already
// uses them.
TableReportScreen::TableReportScreen(AppState &state, TableReport report, QWidget *parent)
    : QWidget(parent), _state(state), _report(std::move(report))
{
    setObjectName(QStringLiteral("tableReportScreen"));
    const ReportQuery defaults = ReportQuery::defaults();
    _from = defaults.from;
    _to = defaults.to;

    QList<QWidget *> actions;
    // A report without sharePathFor gets no share button at all; _share then stays null, which
    // _updateHeader() checks.
    if (_report.sharePathFor) {
        _share = iconButton(QStringLiteral("share"), tr("Share with customer"));
        _share->setObjectName(QStringLiteral("share"));
        connect(_share, &QToolButton::clicked, this, [this] { QCoro::connect(shareLink(), this, [] {}); });
        actions << _share;
    }
    // With a record still to be picked, this path is built from an empty id. It is only a start
    // value: _updateHeader() hides the menu until there is a pick and sets the path anew each
    // time.
    _print = new PrintMenu(state.api(), _report.pathFor(_picked), _report.ranged ? _query() : Json::object());
    _export = pageButton(QStringLiteral("exportCsv"), tr("Export CSV"), QStringLiteral("download"));
    // There is nothing to save before a reply has arrived; _updateHeader() enables the button once
    // the loader is in its Loaded state.
    _export->setEnabled(false);
    connect(_export, &QPushButton::clicked, this, [this] { QCoro::connect(exportCsv(), this, [](bool) {}); });
    actions << _print << _export;

    auto *controls = new QWidget;
    auto *controlColumn = new QVBoxLayout(controls);
    controlColumn->setContentsMargins(0, 0, 0, 0);
    controlColumn->setSpacing(10);
    if (_report.ref) {
        _picker = new RefPicker(state, *_report.ref, _report.refHint, Json(),
                                [this](const Json &value) { pick(json::text(value)); });
        _picker->setObjectName(QStringLiteral("reportPicker"));
        controlColumn->addWidget(captioned(_report.refHint, _picker));
    }
    if (_report.ranged) {
        auto *dates = new QHBoxLayout;
        dates->setSpacing(10);
        // Goes over pointers to the two date fields, so one callback serves both buttons: each
        // writes the picked date into its own field and then asks the server again.
        for (QString TableReportScreen::*date : {&TableReportScreen::_from, &TableReportScreen::_to}) {
            auto *button = new ReportDateButton(date == &TableReportScreen::_from ? tr("From") : tr("To"), this->*date, false,
                                                [this, date](const QString &picked) {
                                                    this->*date = picked;
                                                    _reload();
                                                });
            dates->addWidget(button, 1);
            _dates << button;
        }
        controlColumn->addLayout(dates);
    }

    auto *bodyHolder = new QWidget;
    _bodyLayout = new QStackedLayout(bodyHolder);
    // A report about a record starts with the hint and has no loader until the first pick; one
    // without a record asks the server straight away.
    if (_report.ref) {
        _waiting = new EmptyState(QStringLiteral("touch_app"), _report.refHint);
        _bodyLayout->addWidget(_waiting);
    } else {
        _reload();
    }

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(controls);
    column->addWidget(bodyHolder, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageBar(_report.title, actions));
    layout->addWidget(paddedBody(content), 1);
    // The loader exists only after a first request, so the refresh key does nothing while the
    // screen still waits for its first pick.
    new QShortcut(QKeySequence::Refresh, this, this, [this] {
        if (_loader)
            _reload();
    });
    // A report that waits for a pick has not been through _reload(), so this call is what hides
    // its print and share buttons at the start.
    _updateHeader();
}

// Looks the table up in what the loader shows now, since each reply brings a new one. The result
// is null before the first request, without content, and for a reply without rows, where an
// EmptyState takes the table's place. Do not keep the pointer across a reload.
QTableView *TableReportScreen::table() const
{
    return _loader && _loader->content() ? _loader->content()->findChild<QTableView *>() : nullptr;
}

// An empty id means the choice was cleared. Reports without a record have no _waiting, so for them
// the call simply loads again.
void TableReportScreen::pick(const QString &id)
{
    _picked = id;
    if (_picked.isEmpty() && _waiting) {
        // Back to the hint: nothing is asked without a record.
        _bodyLayout->setCurrentWidget(_waiting);
        // Dropping the reply leaves exportCsv() with nothing to save, so a record no longer picked
        // cannot end up in a file.
        _shown = Json();
        _updateHeader();
        return;
    }
    _reload();
}

Json TableReportScreen::_query() const
{
    return Json{{"from", _from}, {"to", _to}};
}

void TableReportScreen::_updateHeader()
{
    // A report is ready when it needs no record or has one. Export asks for more, a loaded reply,
    // and so goes off during a reload and comes back through the loader's stateChanged signal.
    const bool ready = !_report.ref || !_picked.isEmpty();
    _print->setVisible(ready);
    _print->setPath(_report.pathFor(_picked));
    _print->setParameters(_report.ranged ? _query() : Json::object());
    if (_share)
        _share->setVisible(ready);
    _export->setEnabled(ready && _loader && _loader->state() == Loader::State::Loaded);
}

// Creates the loader on the first call and reuses it afterwards. The count includes that first
// request.
void TableReportScreen::_reload()
{
    ++_reloads;
    // The old reply goes before the new one is asked for, so an export in between cannot save
    // figures that no longer match the controls.
    _shown = Json();
    if (!_loader) {
        // The request reads _picked and the dates when it runs, not when the loader is made, so a
        // later reload() uses the current choices without a new loader.
        _loader = new Loader(
            [this]() -> QCoro::Task<Json> { return _state.api().get(_report.pathFor(_picked), _query()); },
            [this](const Json &reply, Loader &) { return _body(reply); });
        _loader->setObjectName(QStringLiteral("report"));
        connect(_loader, &Loader::stateChanged, this, &TableReportScreen::_updateHeader);
        _bodyLayout->addWidget(_loader);
    } else {
        _loader->reload();
    }
    // Brings the loader to the front again when the hint was showing after a cleared pick.
    _bodyLayout->setCurrentWidget(_loader);
    _updateHeader();
}

// Called by the loader with each reply. From top to bottom it stacks a notice if there is one, the
// opening balance if the reply has it, the table or an empty state, and the totals, which are
// drawn even when there are no rows.
QWidget *TableReportScreen::_body(const Json &reply)
{
    _shown = reply;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (QWidget *notice = truncationNotice(reply))
        column->addWidget(notice);
    if (reply.is_object() && reply.contains("opening"))
        column->addWidget(figureLine(tr("Opening balance"), reply["opening"], false));
    const QList<Json> rows = objectsUnder(reply, "rows");
    if (rows.isEmpty()) {
        column->addWidget(new EmptyState(QStringLiteral("inbox"), tr("Nothing to show for this period")), 1);
    } else {
        auto *table = new QTableView;
        table->setObjectName(QStringLiteral("reportTable"));
        table->setAccessibleName(_report.title);
        // setModel() does not take ownership, so the table is made the model's parent and the two
        // are deleted together.
        table->setModel(new ReportTableModel(_report.columns, rows, table));
        table->verticalHeader()->hide();
        table->setShowGrid(false);
        table->setWordWrap(false);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->verticalHeader()->setDefaultSectionSize(40);
        table->horizontalHeader()->setHighlightSections(false);
        // Columns as wide as their contents need, the last one taking what is left;
        // a table wider than the window scrolls sideways.
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->horizontalHeader()->setStretchLastSection(true);
        column->addWidget(table, 1);
    }
    for (const ReportTotalLine &line : reportTotalLines(_report, reply))
        column->addWidget(figureLine(line.label, line.value, true));
    return body;
}

// Gives false at once when no reply is on screen. The small coroutine used for that captures
// nothing, so it does not depend on the lambda object, which is gone by the end of the statement.
QCoro::Task<bool> TableReportScreen::exportCsv()
{
    // Not a coroutine itself: GCC 12 destroys a lambda built inside a
    // co_await's arguments twice.
    if (_shown.is_null())
        return []() -> QCoro::Task<bool> { co_return false; }();
    CsvTable table = csvTable(_report.columns, objectsUnder(_shown, "rows"));
    for (const ReportTotalLine &line : reportTotalLines(_report, _shown)) {
        // A total becomes a row as wide as the header, with the label first, the amount last and
        // blanks between: with four columns, the label, two empty cells and the amount. The report
        // needs at least two columns, or the amount would replace the label.
        QStringList total(table.header.size(), QString());
        total[0] = line.label;
        total.back() = csvNumber(line.value);
        table.rows << total;
    }
    const QByteArray bytes = csvDocument(table);
    // The name is the path without its first segment, with slashes turned into dashes: "a/b/7"
    // gives "b-7". Only a ranged report adds its dates.
    const QString name = csvFileName(_report.pathFor(_picked).section(u'/', 1).replace(u'/', u'-'),
                                     _report.ranged ? _from : QString(), _report.ranged ? _to : QString(), QString());
    // The finished bytes are captured by value, so a reload while the user chooses a place does
    // not change what is written.
    return FileChoice::saveAs(this, name, csvFilter(), [bytes] { return bytes; });
}

QCoro::Task<> TableReportScreen::shareLink()
{
    if (!_report.sharePathFor || _picked.isEmpty())
        co_return;
    // The screen can be closed during either wait below. The pointer turns null when that happens,
    // so it is checked after each co_await before the screen is touched again.
    const QPointer<TableReportScreen> self(this);
    Json query = _query();
    // The sheet's note tells the user 30 days in its own text, so the two must be changed
    // together.
    query["days"] = 30;
    Json reply;
    try {
        reply = co_await _state.api().get(_report.sharePathFor(_picked), query);
    } catch (...) {
        // The exception has to be taken inside the catch block; outside it, current_exception()
        // would be null.
        if (self)
            showError(self, std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    const QVariant closedWith = co_await BottomSheet::open(
        this, new ShareLinkSheet(json::text(json::member(reply, "url")), json::text(json::member(reply, "whatsapp_url"))));
    // Only the copy button closes the sheet with this value. Closing it in another way gives no
    // message.
    if (self && closedWith.toString() == ShareLinkSheet::copied)
        showDone(self, tr("Copied"));
}

ShareLinkSheet::ShareLinkSheet(QString url, QString whatsappUrl, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shareLinkSheet"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(new ThemedLabel(tr("Share with customer"), {.size = 17, .weight = 700}));
    auto *note = new ThemedLabel(tr("Anyone with this link can view the statement for 30 days."), {.color = &ThemeColors::muted});
    note->setWordWrap(true);
    column->addWidget(note);
    auto *link = new ThemedLabel(url);
    link->setObjectName(QStringLiteral("shareUrl"));
    link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // An address reads left to right even when the rest of the sheet runs the other way.
    link->setLayoutDirection(Qt::LeftToRight);
    link->setWordWrap(true);
    // Caps a long link at three lines plus 4 pixels so it cannot push the buttons away; a line
    // spacing of 20 allows 64. The copy button still takes the full text from url, not from the
    // label.
    link->setMaximumHeight(link->fontMetrics().lineSpacing() * 3 + 4);
    column->addWidget(link);
    _whatsapp = pageButton(QStringLiteral("whatsapp"), tr("Send on WhatsApp"), QStringLiteral("chat"), ButtonLook::Filled);
    _copy = pageButton(QStringLiteral("copyLink"), tr("Copy link"), QStringLiteral("content_copy"));
    // Opening WhatsApp leaves the sheet open, so the link can still be copied afterwards.
    connect(_whatsapp, &QPushButton::clicked, this, [this, whatsappUrl] { openExternal(this, whatsappUrl); });
    connect(_copy, &QPushButton::clicked, this, [this, url] {
        QGuiApplication::clipboard()->setText(url);
        // Outside a BottomSheet there is nothing to close, and the click just fills the clipboard.
        if (BottomSheet *sheet = BottomSheet::of(this))
            sheet->finish(copied);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(_whatsapp, 1);
    buttons->addWidget(_copy, 1);
    column->addLayout(buttons);
}
