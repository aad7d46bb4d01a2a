/*
 * Imports items or contacts from a spreadsheet in two passes over the same upload path. Choosing a
 * file sends it at once as a dry run, and the report that comes back is shown as count chips and a
 * list of lines; pressing the import button sends the same bytes again for real and then syncs.
 * The sheet's state is held in _bytes, _reportValue, _busy and _done, and _show redraws everything
 * below the file button from it. Work runs in coroutines that can outlive the sheet, so they check
 * for it after waiting.
 */
#include "import_sheet.h"

#include "components/bottom_sheet.h"
#include "components/file_choice.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/status.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/sync_engine.h"
#include "theme/accents.h"
#include "theme/fonts.h"
#include "theme/icons.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int reportHeight = 320;  // the report scrolls within it

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Import)
};

// Anything other than an array reads as an empty list, so callers can loop without checking the
// report's shape.
QList<Json> listOf(const Json &report, const char *key)
{
    const Json &list = json::member(report, key);
    return list.is_array() ? QList<Json>(list.begin(), list.end()) : QList<Json>{};
}

int countOf(const Json &report, const char *key)
{
    return int(toNum(json::member(report, key)));
}

// The report's lines: a sign, a title and the lines under it, and the row
// number at the end. A file may hold thousands of rows, so the lines are
// drawn by a delegate rather than built as widgets.
struct ReportLine {
    // The name under which Icons::paint draws the sign.
    QString icon;
    ColorRef color;
    QString title;
    QString details;  // may hold several lines
    QString row;
};

// Holds the lines for the list view. The delegate reads whole lines through line(), while data()
// serves the view, the size hint and accessibility.
class ReportModel : public QAbstractListModel {
public:
    enum Role { Details = Qt::UserRole, Row, Icon };

    void setLines(QList<ReportLine> lines)
    {
        // The reset makes the view drop its old indexes and sizes before the new lines are drawn.
        beginResetModel();
        _lines = std::move(lines);
        endResetModel();
    }
    // Does not check the row; it must come from a valid index of this model.
    const ReportLine &line(int row) const { return _lines[row]; }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(_lines.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= _lines.size())
            return {};
        const ReportLine &line = _lines[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            return line.title;
        case Details:
            return line.details;
        case Row:
            return line.row;
        case Icon:
            return line.icon;
        // The lines are painted, not built from labels, so this joined text is what a screen
        // reader can read out.
        case Qt::AccessibleTextRole:
            return QStringList{line.title, line.details, line.row}.join(QStringLiteral(", "));
        default:
            return {};
        }
    }

private:
    QList<ReportLine> _lines;
};

class ReportDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Has to agree with paint: 12 is the 6 pixels left free above and below, then come one title
    // line and the detail lines. Details of "a\nb" hold one line break and so count as two lines,
    // while empty details add nothing.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString details = index.data(ReportModel::Details).toString();
        const int detailLines = details.isEmpty() ? 0 : int(details.count(u'\n')) + 1;
        return {option.rect.width(), 12 + QFontMetrics(Fonts::body(ThemeFonts::bodySize, 600)).height()
                                         + detailLines * QFontMetrics(Fonts::body(12)).height()};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds because the delegate is set on a list that uses ReportModel directly; a
        // proxy model in between would break it.
        const auto *model = static_cast<const ReportModel *>(index.model());
        const ReportLine &line = model->line(index.row());
        const ThemeColors &colors = QuibelTheme::current().colors;
        const bool rtl = option.direction == Qt::RightToLeft;
        // Left and right are worked out here from the screen's direction. AlignAbsolute stops Qt
        // from mirroring them again when the painter's direction changes for a single text below.
        const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        const Qt::Alignment end = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
        painter->save();
        if (option.state & QStyle::State_HasFocus)
            painter->fillRect(option.rect, colors.primarySoft);
        const QRect area = option.rect.adjusted(4, 6, -4, -6);
        const QRect icon(rtl ? area.right() - 20 : area.left(), area.top(), 20, 20);
        Icons::paint(*painter, QRectF(icon), line.icon, line.color.resolve(), option.direction);

        const QFont small = Fonts::body(12);
        const QString row = Tr::tr("Row") + u' ' + line.row;
        // The row number is measured first, with 8 pixels of gap, so that title and details stop
        // short of it.
        const int rowWidth = QFontMetrics(small).horizontalAdvance(row) + 8;
        // Leaves 28 pixels on the icon's side, 20 for the icon and 8 of gap, and the row number's
        // width on the other. With an area 300 wide and a rowWidth of 48, 224 pixels remain for
        // the text.
        const QRect text = area.adjusted(rtl ? rowWidth : 28, 0, rtl ? -28 : -rowWidth, 0);
        painter->setFont(small);
        painter->setPen(colors.muted);
        painter->drawText(area, end | Qt::AlignTop, row);

        const QFont title = Fonts::body(ThemeFonts::bodySize, 600);
        const int titleHeight = QFontMetrics(title).height();
        painter->setFont(title);
        painter->setPen(colors.text);
        // Each text in its own direction (a message may come in another
        // language than the screen's), kept to the screen's start edge.
        painter->setLayoutDirection(line.title.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        // Cut with an ellipsis to the width left, as the size hint allows one line for the title.
        painter->drawText(QRect(text.left(), text.top(), text.width(), titleHeight), start | Qt::AlignVCenter,
                          QFontMetrics(title).elidedText(line.title, Qt::ElideRight, text.width()));
        painter->setFont(small);
        painter->setPen(colors.muted);
        int y = text.top() + titleHeight;
        // Drawn one at a time, so that each detail gets its own direction and its own ellipsis,
        // with y moving down a line after each.
        for (const QString &detail : line.details.split(u'\n', Qt::SkipEmptyParts)) {
            const int height = QFontMetrics(small).height();
            painter->setLayoutDirection(detail.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
            painter->drawText(QRect(text.left(), y, text.width(), height), start | Qt::AlignVCenter,
                              QFontMetrics(small).elidedText(detail, Qt::ElideRight, text.width()));
            y += height;
        }
        painter->restore();
    }
};

// The sheet itself. pick() reads a file and starts the dry run, run() uploads, _setBusy locks the
// buttons meanwhile and _show turns the last report into widgets.
class ImportSheet : public QWidget {
public:
    ImportSheet(AppState &state, QString target) : _state(state), _target(std::move(target))
    {
        setObjectName(QStringLiteral("importSheet"));
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(12);
        layout->addWidget(new SectionTitle(Tr::tr("Import from Excel/CSV")));
        // Only "items" gets the item columns; any other target is described as contacts.
        auto *note = new Sub(_target == u"items"
                                 ? Tr::tr("First row holds headers: name, sku, barcode, kind, unit, sale price, purchase "
                                          "price. Items with an existing SKU are updated.")
                                 : Tr::tr("First row holds headers: name, code, phone, email, tax number, address, city, "
                                          "currency, type (customer/supplier/both). Contacts with an existing code are "
                                          "updated."));
        note->setObjectName(QStringLiteral("layoutNote"));
        note->setWordWrap(true);
        note->setElided(false);
        layout->addWidget(note);
        _file = new QPushButton(Tr::tr("Choose a file (CSV or XLSX)"));
        _file->setObjectName(QStringLiteral("chooseFile"));
        // Starts the coroutine from an ordinary click. The callback is empty because pick() and
        // run() update the sheet themselves.
        connect(_file, &QPushButton::clicked, this, [this] { QCoro::connect(pick(), this, [] {}); });
        layout->addWidget(_file, 0, Qt::AlignLeading);
        _spinner = new Spinner(28);
        _spinner->hide();
        layout->addWidget(_spinner, 0, Qt::AlignCenter);
        _report = new QWidget;
        _report->setObjectName(QStringLiteral("report"));
        auto *reportLayout = new QVBoxLayout(_report);
        reportLayout->setContentsMargins(0, 0, 0, 0);
        reportLayout->setSpacing(8);
        _chips = new QWidget;
        _chipRow = new QHBoxLayout(_chips);
        _chipRow->setContentsMargins(0, 0, 0, 0);
        reportLayout->addWidget(_chips);
        _lines = new ReportModel;
        // A view does not own its model, so the sheet becomes the parent and deletes it.
        _lines->setParent(this);
        _list = new QListView;
        _list->setObjectName(QStringLiteral("reportLines"));
        _list->setAccessibleName(Tr::tr("Import report"));
        _list->setModel(_lines);
        _list->setItemDelegate(new ReportDelegate(_list));
        _list->setFrameShape(QFrame::NoFrame);
        _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Lets the sheet's own background show behind the lines.
        _list->viewport()->setAutoFillBackground(false);
        _list->setFixedHeight(reportHeight);
        reportLayout->addWidget(_list);
        _report->hide();
        layout->addWidget(_report);
        _final = new QPushButton;
        _final->setObjectName(QStringLiteral("finish"));
        _final->setProperty("kind", "primary");
        _final->hide();
        // One button with two roles: it starts the real import while a dry run is on show, and
        // closes the sheet with true once the import is done.
        connect(_final, &QPushButton::clicked, this, [this] {
            if (_done) {
                if (BottomSheet *sheet = BottomSheet::of(this))
                    sheet->finish(true);
                return;
            }
            QCoro::connect(run(false), this, [] {});
        });
        layout->addWidget(_final, 0, Qt::AlignTrailing);
    }

    QCoro::Task<> pick()
    {
        if (_busy)
            co_return;
        // The sheet may be closed while the file dialog is open. The pointer then turns null, and
        // no member may be touched after the wait.
        const QPointer<ImportSheet> self(this);
        FileFilter spreadsheets{Tr::tr("Spreadsheets"), {QStringLiteral("csv"), QStringLiteral("xlsx")}};
        std::optional<ChosenFile> chosen = co_await FileChoice::read(this, std::move(spreadsheets));
        // Cancelling the choice keeps the earlier file and its report.
        if (!self || !chosen)
            co_return;
        _bytes = std::move(chosen->bytes);
        _fileName = chosen->name;
        _file->setText(_fileName);
        // The old report belongs to the previous file, so it is dropped and hidden before the new
        // dry run; otherwise its counts would return if that run failed.
        _reportValue = Json();
        _done = false;
        _show();
        co_await run(true);
    }

    // Uploads the chosen file, as a trial when dryRun is set and for real otherwise. It does
    // nothing during another run or before a file was chosen.
    QCoro::Task<> run(bool dryRun)
    {
        // Tests for null, not for empty: an empty but non-null array is still uploaded.
        if (_busy || _bytes.isNull())
            co_return;
        const QPointer<ImportSheet> self(this);
        _setBusy(true);
        try {
            const QString path = QStringLiteral("import/") + _target;
            const QMap<QString, QString> fields{{QStringLiteral("dry_run"), dryRun ? QStringLiteral("1") : QStringLiteral("0")}};
            const Json report = co_await _state.api().upload(path, _bytes, _fileName, fields);
            if (!self)
                co_return;
            _reportValue = report;
            // Set before the sync, so a sync that fails still leaves the import marked as done and
            // the button does not offer it a second time.
            _done = !dryRun;
            if (!dryRun) {
                // The imported records reach the lists through the local store.
                try {
                    co_await _state.sync().sync();
                } catch (...) {
                    // They come with a later sync.
                }
            }
        } catch (...) {
            // After a failed real import the dry run's report and _done = false remain, so the
            // button can be pressed again. After a failed dry run there is no report, and _show
            // hides the button.
            if (self)
                showError(this, std::current_exception());
        }
        // Checked again, because the sheet may also have gone during the sync or before an error
        // arrived.
        if (!self)
            co_return;
        // This order matters: _setBusy(false) enables the final button whatever the report says,
        // and _show then disables it if there is nothing to import.
        _setBusy(false);
        _show();
    }

private:
    void _setBusy(bool busy)
    {
        _busy = busy;
        _file->setEnabled(!busy);
        _spinner->setVisible(busy);
        // Hidden while busy, and shown afterwards only if there is a report to show.
        _report->setVisible(!busy && _reportValue.is_object());
        _final->setEnabled(!busy);
    }

    void _show()
    {
        // Removes the previous chips together with their layout items. The stretch at the end has
        // no widget, and deleting null does nothing.
        while (QLayoutItem *item = _chipRow->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // No report yet, or one that is not an object: the list is emptied, and the report and the
        // final button are hidden.
        if (!_reportValue.is_object()) {
            _lines->setLines({});
            _report->hide();
            _final->hide();
            return;
        }
        const int created = countOf(_reportValue, "created");
        const int updated = countOf(_reportValue, "updated");
        const int opening = countOf(_reportValue, "opening_rows");
        const QList<Json> errors = listOf(_reportValue, "errors");

        const auto chip = [this](const QString &name, const QString &label, int count, ColorRef color) {
            auto *badge = new Badge(label + QStringLiteral(": ") + ltr(QString::number(count)), color);
            badge->setObjectName(name);
            _chipRow->addWidget(badge);
        };
        chip(QStringLiteral("created"), Tr::tr("New"), created, Tone::Emerald);
        chip(QStringLiteral("updated"), Tr::tr("Update"), updated, Tone::Blue);
        // Shown only when there are such rows, whereas the other three chips appear even at zero.
        if (opening > 0)
            chip(QStringLiteral("openingRows"), Tr::tr("Opening balances"), opening, Tone::Purple);
        chip(QStringLiteral("errors"), Tr::tr("Errors"), int(errors.size()),
             errors.isEmpty() ? ColorRef(&ThemeColors::muted) : ColorRef(&ThemeColors::error));
        _chipRow->addStretch();

        QList<ReportLine> lines;
        // Errors come first in the list. The first message is the title and the others go below
        // it: messages A, B and C give the title "A" and the details "B\nC". An error without
        // messages keeps an empty title and still shows its row.
        for (const Json &error : errors) {
            QStringList messages;
            for (const Json &message : listOf(error, "messages"))
                messages << json::text(message);
            lines << ReportLine{QStringLiteral("error"), &ThemeColors::error, messages.value(0),
                                messages.mid(1).join(u'\n'), json::text(json::member(error, "row"))};
        }
        // The preview lists what would be imported, so after the real import only the errors
        // remain.
        if (!_done)
            for (const Json &row : listOf(_reportValue, "preview")) {
                QStringList details;
                // Values that are empty are left out: a row with sku "A1" and phone "555" but no
                // code or price reads "A1 · 555".
                for (const char *key : {"code", "sku", "phone", "sale_price"})
                    if (const QString value = json::text(json::member(row, key)); !value.isEmpty())
                        details << value;
                // Any action other than "update" is shown as a new record.
                const bool update = json::text(json::member(row, "action")) == u"update";
                lines << ReportLine{update ? QStringLiteral("sync") : QStringLiteral("add_circle"),
                                    update ? ColorRef(Tone::Blue) : ColorRef(Tone::Emerald),
                                    _state.t(json::member(row, "name")), details.join(QStringLiteral(" · ")),
                                    json::text(json::member(row, "row"))};
            }
        _lines->setLines(std::move(lines));
        // Asks the model after the new lines are in; an empty list would otherwise leave a blank
        // area of fixed height.
        _list->setVisible(_lines->rowCount() > 0);
        _report->show();

        // Opening balances and errors do not count: 3 created and 2 updated give "Import 5
        // records". Errors alone do not block the import, but zero records do.
        const int records = created + updated;
        _final->setText(_done ? Tr::tr("Done.") : Tr::tr("Import %1 records").arg(records));
        _final->setEnabled(_done || records > 0);
        _final->show();
    }

    AppState &_state;
    QString _target;
    // Kept after the dry run, so that the real import sends the very bytes that were checked.
    QByteArray _bytes;
    QString _fileName;
    // The last report received; null until one arrives and again once another file is chosen.
    Json _reportValue;
    bool _busy = false;
    // True once a real import was accepted; it turns the final button into "Done." and hides the
    // preview lines.
    bool _done = false;
    QPushButton *_file;
    Spinner *_spinner;
    QWidget *_report;
    QWidget *_chips;
    QHBoxLayout *_chipRow;
    ReportModel *_lines;
    QListView *_list;
    QPushButton *_final;
};

} // namespace

QCoro::Task<bool> openImportSheet(QWidget *context, AppState &state, QString target)
{
    // True comes from pressing "Done."; an answer without a value converts to false.
    const QVariant answer = co_await BottomSheet::open(context, new ImportSheet(state, std::move(target)));
    co_return answer.toBool();
}
