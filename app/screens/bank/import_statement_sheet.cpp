/*
 * Shows the form of a statement upload in a bottom sheet and returns the service's reply to the
 * coroutine that opened it. The two share one Json through a shared_ptr: the sheet writes the
 * reply into it before it finishes, and the coroutine reads it afterwards, so an untouched null
 * stands for a dismissal. The buttons start the coroutines _pick and _upload, while _updateImport
 * weighs the cash box, the file and the busy flag to decide whether the import can be pressed.
 */
#include "import_statement_sheet.h"

#include "components/bottom_sheet.h"
#include "components/column_grid.h"
#include "components/file_choice.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "records/resource_spec.h"
#include "screens/resources/field_input.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The sheet has no Q_OBJECT, so its inherited tr() would look in the context of QWidget. This
// gives it the context of the reconciliation screen instead.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(BankReconciliation)
};

class ImportStatementSheet : public QWidget {
public:
    ImportStatementSheet(AppState &state, std::shared_ptr<Json> answer) : _state(state), _answer(std::move(answer))
    {
        setObjectName(QStringLiteral("importStatementSheet"));
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(12);
        layout->addWidget(new SectionTitle(Tr::tr("Import statement")));
        auto *note = new Sub(Tr::tr("CSV or Excel with columns: date, description, reference and amount (or in/out)."));
        note->setObjectName(QStringLiteral("columnsNote"));
        note->setWordWrap(true);
        note->setElided(false);
        layout->addWidget(note);

        const QString boxLabel = Tr::tr("Cash box") + QStringLiteral(" *");
        // Each choice is stored and the import button judged again, so it doesn't matter whether
        // the cash box or the file is chosen first.
        auto *box = new RefPicker(_state, _cashBoxes(), boxLabel, Json(), [this](const Json &id) {
            _cashBoxId = id;
            _updateImport();
        });
        box->setObjectName(QStringLiteral("cashBox"));
        layout->addWidget(captioned(boxLabel, box));
        _name = new TextField(QStringLiteral("name"), Tr::tr("Name"));
        layout->addWidget(_name);
        _opening = _amountField(QStringLiteral("openingBalance"), Tr::tr("Opening balance"));
        _closing = _amountField(QStringLiteral("closingBalance"), Tr::tr("Closing balance"));
        layout->addWidget(new FormGrid({_opening, _closing}, 200));

        _file = new QPushButton(Tr::tr("Choose a file (CSV or XLSX)"));
        _file->setObjectName(QStringLiteral("chooseFile"));
        _file->setAccessibleName(_file->text());
        connect(_file, &QPushButton::clicked, this, [this] { QCoro::connect(_pick(), this, [] {}); });
        layout->addWidget(_file, 0, Qt::AlignLeading);

        auto *footer = new QHBoxLayout;
        footer->addStretch();
        _spinner = new Spinner(22);
        _spinner->setObjectName(QStringLiteral("uploading"));
        _spinner->hide();
        footer->addWidget(_spinner);
        _import = new QPushButton(Tr::tr("Import statement"));
        _import->setObjectName(QStringLiteral("importStatement"));
        _import->setAccessibleName(_import->text());
        _import->setProperty("kind", "primary");
        connect(_import, &QPushButton::clicked, this, [this] { QCoro::connect(_upload(), this, [] {}); });
        footer->addWidget(_import);
        layout->addLayout(footer);
        // Neither a cash box nor a file is chosen yet, so this first call disables the button.
        _updateImport();
    }

private:
    static TextField *_amountField(const QString &name, const QString &label)
    {
        auto *field = new TextField(name, label);
        field->setLeftToRight();
        // The hint only shapes on-screen keyboards. It does not check the text, which is sent as
        // typed apart from trimming.
        field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        return field;
    }

    // Reads the chosen file into memory; nothing is sent until the import button is pressed.
    // Cancelling the choice keeps an earlier file.
    QCoro::Task<> _pick()
    {
        if (_busy)
            co_return;
        const QPointer<ImportStatementSheet> self(this);
        FileFilter statements{Tr::tr("Bank statements"), {QStringLiteral("csv"), QStringLiteral("xlsx")}};
        std::optional<ChosenFile> chosen = co_await FileChoice::read(this, std::move(statements));
        if (!self || !chosen)
            co_return;
        // Content and name change together with no wait between them, so one file's bytes are not
        // paired with another's name.
        _bytes = std::move(chosen->bytes);
        _fileName = chosen->name;
        _file->setText(_fileName);
        _file->setAccessibleName(_fileName);
        _updateImport();
    }

    QCoro::Task<> _upload()
    {
        // The button's own conditions, tested again so that a request without a cash box or a file
        // cannot start by another way.
        if (_busy || _cashBoxId.is_null() || _fileName.isEmpty())
            co_return;
        const QPointer<ImportStatementSheet> self(this);
        // Set before the first wait, so a second press during the transfer finds _busy and
        // returns.
        _setBusy(true);
        try {
            const QMap<QString, QString> fields =
                statementUploadFields(_cashBoxId, _name->text(), _opening->text(), _closing->text());
            Json answer = co_await _state.api().upload(QStringLiteral("bank-statements"), _bytes, _fileName, fields);
            if (!self)
                co_return;
            *_answer = std::move(answer);
            // The shared answer has to be filled before this: finishing lets
            // openImportStatementSheet go on and read it.
            if (BottomSheet *sheet = BottomSheet::of(this))
                sheet->finish(true);
            // The sheet stays busy on this path. It is closing, and an enabled button would allow
            // a second upload.
            co_return;
        } catch (...) {
            if (self)
                showError(this, std::current_exception());
        }
        // Reached only after a failure. The file, the cash box and the typed text are still there
        // for another try.
        if (self)
            _setBusy(false);
    }

    void _setBusy(bool busy)
    {
        _busy = busy;
        _spinner->setVisible(busy);
        _file->setEnabled(!busy);
        // Being idle is not enough to enable the import, so the button is left to _updateImport.
        _updateImport();
    }

    // An empty file name is the mark for "no file". With a cash box but no file the button stays
    // disabled; choosing a file then enables it.
    void _updateImport() { _import->setEnabled(!_busy && !_cashBoxId.is_null() && !_fileName.isEmpty()); }

    AppState &_state;
    std::shared_ptr<Json> _answer;
    Json _cashBoxId;
    QByteArray _bytes;
    QString _fileName;
    bool _busy = false;
    TextField *_name;
    TextField *_opening;
    TextField *_closing;
    QPushButton *_file;
    Spinner *_spinner;
    QPushButton *_import;
};

} // namespace

// Builds the form fields without asking whether the balances are numbers. The name " May ", an
// empty opening and the closing "1200.50" give cash_box_id, name "May" and closing_balance
// "1200.50", with no opening_balance key at all. A typed "0" is text like any other and is sent.
QMap<QString, QString> statementUploadFields(const Json &cashBoxId, const QString &name, const QString &opening,
                                             const QString &closing)
{
    QMap<QString, QString> fields{{QStringLiteral("cash_box_id"), json::text(cashBoxId)}};
    const std::pair<QString, QString> optional[] = {{QStringLiteral("name"), name},
                                                    {QStringLiteral("opening_balance"), opening},
                                                    {QStringLiteral("closing_balance"), closing}};
    for (const auto &[key, value] : optional)
        if (const QString trimmed = value.trimmed(); !trimmed.isEmpty())
            fields.insert(key, trimmed);
    return fields;
}

QCoro::Task<Json> openImportStatementSheet(QWidget *context, AppState &state)
{
    // The coroutine keeps its own share, so the answer can be read after the sheet is gone.
    auto answer = std::make_shared<Json>();
    co_await BottomSheet::open(context, new ImportStatementSheet(state, answer));
    co_return *answer;
}
