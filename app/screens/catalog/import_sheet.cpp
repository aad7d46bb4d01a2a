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

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Import)
};

QList<Json> listOf(const Json &report, const char *key)
{
    const Json &list = json::member(report, key);
    return list.is_array() ? QList<Json>(list.begin(), list.end()) : QList<Json>{};
}

int countOf(const Json &report, const char *key)
{
    return int(toNum(json::member(report, key)));
}

// One line of the report: a sign, a title and the lines under it, and the
// row number at the end.
QWidget *reportEntry(const QString &icon, ColorRef color, const QString &title, const QString &details, const Json &row)
{
    auto *entry = new QWidget;
    entry->setObjectName(QStringLiteral("reportEntry"));
    auto *layout = new QHBoxLayout(entry);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(new IconView(icon, 20, color), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *heading = new ThemedLabel(title, {.weight = 600});
    heading->setWordWrap(true);
    texts->addWidget(heading);
    if (!details.isEmpty()) {
        auto *more = new ThemedLabel(details, {.color = &ThemeColors::muted, .size = 12});
        more->setWordWrap(true);
        texts->addWidget(more);
    }
    layout->addLayout(texts, 1);
    layout->addWidget(new ThemedLabel(Tr::tr("Row") + u' ' + ltr(json::text(row)), {.color = &ThemeColors::muted, .size = 12}),
                      0, Qt::AlignTop);
    return entry;
}

class ImportSheet : public QWidget {
public:
    ImportSheet(AppState &state, QString target) : _state(state), _target(std::move(target))
    {
        setObjectName(QStringLiteral("importSheet"));
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(12);
        layout->addWidget(new SectionTitle(Tr::tr("Import from Excel/CSV")));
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
        connect(_file, &QPushButton::clicked, this, [this] { QCoro::connect(pick(), this, [] {}); });
        layout->addWidget(_file, 0, Qt::AlignLeading);
        _spinner = new Spinner(28);
        _spinner->hide();
        layout->addWidget(_spinner, 0, Qt::AlignCenter);
        _report = new QWidget;
        _report->setObjectName(QStringLiteral("report"));
        _reportLayout = new QVBoxLayout(_report);
        _reportLayout->setContentsMargins(0, 0, 0, 0);
        _reportLayout->setSpacing(8);
        layout->addWidget(_report);
        _final = new QPushButton;
        _final->setObjectName(QStringLiteral("finish"));
        _final->setProperty("kind", "primary");
        _final->hide();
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
        const QPointer<ImportSheet> self(this);
        FileFilter spreadsheets{Tr::tr("Spreadsheets"), {QStringLiteral("csv"), QStringLiteral("xlsx")}};
        const QStringList chosen = co_await FileChoice::open(this, std::move(spreadsheets));
        if (!self || chosen.isEmpty())
            co_return;
        QFile file(chosen.first());
        if (!file.open(QIODevice::ReadOnly)) {
            showError(this, Tr::tr("The file could not be read: %1").arg(file.errorString()));
            co_return;
        }
        _bytes = file.readAll();
        _fileName = QFileInfo(file).fileName();
        _file->setText(_fileName);
        _reportValue = Json();
        _done = false;
        _show();
        co_await run(true);
    }

    QCoro::Task<> run(bool dryRun)
    {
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
            if (self)
                showError(this, std::current_exception());
        }
        if (!self)
            co_return;
        _setBusy(false);
        _show();
    }

private:
    void _setBusy(bool busy)
    {
        _busy = busy;
        _file->setEnabled(!busy);
        _spinner->setVisible(busy);
        _report->setVisible(!busy);
        _final->setEnabled(!busy);
    }

    void _show()
    {
        while (QLayoutItem *item = _reportLayout->takeAt(0)) {
            if (item->widget()) {
                item->widget()->hide();
                item->widget()->deleteLater();
            }
            delete item;
        }
        if (!_reportValue.is_object()) {
            _final->hide();
            return;
        }
        const int created = countOf(_reportValue, "created");
        const int updated = countOf(_reportValue, "updated");
        const int opening = countOf(_reportValue, "opening_rows");
        const QList<Json> errors = listOf(_reportValue, "errors");

        auto *chips = new QWidget;
        auto *chipRow = new QHBoxLayout(chips);
        chipRow->setContentsMargins(0, 0, 0, 0);
        const auto chip = [chipRow](const QString &name, const QString &label, int count, ColorRef color) {
            auto *badge = new Badge(label + QStringLiteral(": ") + ltr(QString::number(count)), color);
            badge->setObjectName(name);
            chipRow->addWidget(badge);
        };
        chip(QStringLiteral("created"), Tr::tr("New"), created, Tone::Emerald);
        chip(QStringLiteral("updated"), Tr::tr("Update"), updated, Tone::Blue);
        if (opening > 0)
            chip(QStringLiteral("openingRows"), Tr::tr("Opening balances"), opening, Tone::Purple);
        chip(QStringLiteral("errors"), Tr::tr("Errors"), int(errors.size()),
             errors.isEmpty() ? ColorRef(&ThemeColors::muted) : ColorRef(&ThemeColors::error));
        chipRow->addStretch();
        _reportLayout->addWidget(chips);

        for (const Json &error : errors) {
            QStringList messages;
            for (const Json &message : listOf(error, "messages"))
                messages << json::text(message);
            _reportLayout->addWidget(reportEntry(QStringLiteral("error"), &ThemeColors::error,
                                                 messages.value(0), messages.mid(1).join(u'\n'), json::member(error, "row")));
        }
        if (!_done)
            for (const Json &row : listOf(_reportValue, "preview")) {
                QStringList details;
                for (const char *key : {"code", "sku", "phone", "sale_price"})
                    if (const QString value = json::text(json::member(row, key)); !value.isEmpty())
                        details << ltr(value);
                const bool update = json::text(json::member(row, "action")) == u"update";
                _reportLayout->addWidget(reportEntry(update ? QStringLiteral("sync") : QStringLiteral("add_circle"),
                                                     update ? ColorRef(Tone::Blue) : ColorRef(Tone::Emerald),
                                                     _state.t(json::member(row, "name")), details.join(QStringLiteral(" · ")),
                                                     json::member(row, "row")));
            }
        for (QWidget *widget : _report->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            widget->show();  // the sheet is on screen already

        const int records = created + updated;
        _final->setText(_done ? Tr::tr("Done.") : Tr::tr("Import %1 records").arg(records));
        _final->setEnabled(_done || records > 0);
        _final->show();
    }

    AppState &_state;
    QString _target;
    QByteArray _bytes;
    QString _fileName;
    Json _reportValue;
    bool _busy = false;
    bool _done = false;
    QPushButton *_file;
    Spinner *_spinner;
    QWidget *_report;
    QVBoxLayout *_reportLayout;
    QPushButton *_final;
};

} // namespace

QCoro::Task<bool> openImportSheet(QWidget *context, AppState &state, QString target)
{
    const QVariant answer = co_await BottomSheet::open(context, new ImportSheet(state, std::move(target)));
    co_return answer.toBool();
}
