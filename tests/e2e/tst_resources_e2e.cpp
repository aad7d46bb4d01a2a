// The generic record screens against the sandbox: the flows a salesperson and
// a bookkeeper go through with quotations, contracts and other income.

#include "components/attachments_panel.h"
#include "components/bottom_sheet.h"
#include "components/data_card.h"
#include "components/date_field.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "sandbox_process.h"
#include "records/sales_specs.h"
#include "screens/resources/field_input.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_detail_screen.h"
#include "screens/resources/resource_form_screen.h"
#include "screens/resources/resource_list_screen.h"
#include "support/await.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives nullptr both for a missing parent and for a missing button. That lets it be polled while a
// page is still being built, and used to check that a button is absent.
QPushButton *button(QWidget *in, const QString &name)
{
    return in ? in->findChild<QPushButton *>(name) : nullptr;
}

// A message box is a window of its own, so it is looked for among all widgets of the application.
// The visibility check passes over boxes that are closed but not yet deleted.
QMessageBox *openConfirmation()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Answers at once and doesn't wait; callers poll it with QTRY_VERIFY. A null loader counts as not
// loaded.
bool loaded(Loader *loader)
{
    return loader && loader->state() == Loader::State::Loaded;
}

} // namespace

// Takes quotations, contracts and other income through the generic list, form and detail screens,
// which get their behaviour from the spec handed to them. The slots share one signed-in AppState,
// one local database and one page stack, and each starts by setting its own root page, so none
// relies on the page another left. Navigation is followed by polling the top page for the expected
// type. Results are checked in the screen and, for quotations and contracts, also in what the
// service returns.
class TestResourcesE2e : public QObject {
    Q_OBJECT

    SandboxProcess _sandbox;
    // Deletes its folder when destroyed. Declared before the settings and the database, it
    // outlives both files' users.
    QTemporaryDir _folder;
    std::unique_ptr<QSettings> _preferences;
    std::unique_ptr<LocalDb> _db;
    MemoryTokenStore _tokens;
    // Built on references to the preferences, the database and the tokens, so it must be declared
    // after them and is destroyed before them. _window comes later still, which removes the pages
    // before the state they use.
    std::unique_ptr<AppState> _state;
    QWidget _window;
    PageStack *_stack = nullptr;

    // The top page as the given type, or nullptr if it is of another type, as it is while a page
    // change is under way.
    template <typename Screen>
    Screen *_top()
    {
        return qobject_cast<Screen *>(_stack->currentPage());
    }

    Json _get(const QString &path)
    {
        return await(_state->api().get(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
        // Settings go to a file in the temporary folder, so the test never touches those of the
        // person running it.
        _preferences = std::make_unique<QSettings>(_folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        // The sandbox's address is known only once it has started, and it must be in the
        // preferences before AppState receives them.
        _preferences->setValue(QStringLiteral("base_url"), _sandbox.baseUrl());
        _preferences->setValue(QStringLiteral("locale"), QStringLiteral("en"));
        LanguageCatalog::apply(L::fromCode(QStringLiteral("en")));
        _db = LocalDb::openFile(_folder.filePath(QStringLiteral("quibel.db")));
        _state = std::make_unique<AppState>(*_preferences, *_db, _tokens);
        await(_state->login(QStringLiteral("demo@quibelar.test"), QStringLiteral("demo-password-1")));
        QVERIFY(!_state->companies().isEmpty());
        // Needs the check above, since first() on an empty list is not allowed.
        _state->selectCompany(_state->companies().first()["id"].get<qint64>());
        // The pickers read contacts and cash boxes from the local copy.
        QTRY_VERIFY_WITH_TIMEOUT(!_db->rows(*_state->companyId(), QStringLiteral("contacts")).isEmpty(), 60000);
        // Contacts having arrived doesn't mean that the rest has. The income slot also reads cash
        // boxes and accounts from the local copy, so the whole run has to finish.
        QTRY_VERIFY_WITH_TIMEOUT(!_state->sync().running(), 60000);
        // Without the delay a search starts as soon as its text is set.
        ResourceListScreen::searchDelay = std::chrono::milliseconds(0);
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
        _window.resize(1200, 820);
        _stack = new PageStack(&_window);
        _stack->resize(_window.size());
        _window.show();
    }

    // Create a quotation with two lines, find it, open it, mark it sent, convert it.
    void quotationFromCreationToInvoice()
    {
        _stack->setRoot(new ResourceListScreen(*_state, quotesSpec()));
        auto *list = _top<ResourceListScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(list->loader()), 10000);
        button(list, QStringLiteral("create"))->click();
        ResourceFormScreen *form = nullptr;
        // The assignment sits inside the polled condition, so form is set by the same try that
        // finds the page. The inner parentheses mark it as intended.
        QTRY_VERIFY((form = _top<ResourceFormScreen>()));
        auto *customer = form->findChild<RefPicker *>(QStringLiteral("contact_id"));
        // Until the picker has loaded, its entries can't be counted or chosen.
        QTRY_VERIFY(!customer->loading());
        QVERIFY(customer->count() > 1);
        customer->setCurrentIndex(1);
        Q_EMIT customer->activated(1);
        form->findChild<QLineEdit *>(QStringLiteral("description.0"))->setText(QStringLiteral("Fitting out the shop"));
        form->findChild<QLineEdit *>(QStringLiteral("qty.0"))->setText(QStringLiteral("2"));
        form->findChild<QLineEdit *>(QStringLiteral("price.0"))->setText(QStringLiteral("1,250.50"));
        button(form, QStringLiteral("addLine"))->click();
        // The second line's fields don't exist before the click, and looking them up too early
        // would give null.
        QTRY_VERIFY(form->findChild<QLineEdit *>(QStringLiteral("description.1")));
        form->findChild<QLineEdit *>(QStringLiteral("description.1"))->setText(QStringLiteral("Delivery"));
        form->findChild<QLineEdit *>(QStringLiteral("price.1"))->setText(QStringLiteral("40"));
        button(form, QStringLiteral("save"))->click();
        // Comparing pointers shows that the form was closed and the very same list is back, not a
        // new one.
        QTRY_VERIFY_WITH_TIMEOUT(_top<ResourceListScreen>() == list, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(list->loader()) && list->card(), 10000);

        // The newest quotation is ours; the server numbered it.
        const QList<Json> rows = list->card()->rows();
        Json mine;
        // Keeps the row with the highest id: of 4, 9 and 7 it ends with 9. The null test comes
        // first because mine has no id to compare on the first pass.
        for (const Json &row : rows)
            if (mine.is_null() || row["id"].get<qint64>() > mine["id"].get<qint64>())
                mine = row;
        const Json stored = _get(QStringLiteral("quotes/%1").arg(mine["id"].get<qint64>()));
        // The list row only supplies the id; the lines are counted in the record the service
        // stored.
        QCOMPARE(stored["lines"].size(), size_t(2));
        const QString number = json::text(stored["number"]);
        list->findChild<QLineEdit *>(QStringLiteral("search"))->setText(number);
        // The rows change some time after the text does, so the count is polled until only the
        // match is left.
        QTRY_COMPARE_WITH_TIMEOUT(list->card()->rows().size(), 1, 10000);
        QCOMPARE(json::text(list->card()->rows().first()["id"]), json::text(stored["id"]));

        qobject_cast<QAbstractButton *>(list->card()->rowWidgets().first())->click();
        ResourceDetailScreen *detail = nullptr;
        QTRY_VERIFY((detail = _top<ResourceDetailScreen>()));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(detail->loader()), 10000);
        button(detail, QStringLiteral("action.Mark sent"))->click();
        // Both conditions matter: the row must carry the new status and the loader must have
        // finished before the next action is looked for.
        QTRY_VERIFY_WITH_TIMEOUT(loaded(detail->loader()) && json::text(json::member(detail->row(), "status")) == u"sent", 10000);
        QTRY_VERIFY(button(detail, QStringLiteral("action.Convert to invoice")));
        button(detail, QStringLiteral("action.Convert to invoice"))->click();
        // The conversion waits for this question to be answered, and the status changes only after
        // "proceed".
        QTRY_VERIFY(openConfirmation());
        for (QAbstractButton *choice : openConfirmation()->buttons())
            if (choice->objectName() == u"proceed")
                choice->click();
        QTRY_VERIFY_WITH_TIMEOUT(json::text(json::member(detail->row(), "status")) == u"converted", 10000);
        // The checks below expect buttons to be missing. Made during a reload, they could pass
        // merely because the page wasn't built yet.
        QTRY_VERIFY(loaded(detail->loader()));
        // A converted quotation may no longer be changed or removed.
        QVERIFY(!button(detail, QStringLiteral("edit")));
        QVERIFY(!button(detail, QStringLiteral("delete")));
        _stack->goBack();
        QTRY_VERIFY(_top<ResourceListScreen>() == list);
    }

    // Create an active contract, then renew it through the prompt.
    void contractCreatedAndRenewed()
    {
        auto *form = new ResourceFormScreen(*_state, contractsSpec());
        // A bare root page gives the form something to be pushed onto, so that saving can close it
        // again.
        _stack->setRoot(new QWidget);
        QVariant saved;
        // The pointers are passed as parameters, not captured: parameters are copied into the
        // coroutine's frame, while the temporary lambda with its captures would be gone once the
        // coroutine is suspended. The task writes the result of push() to saved when the form
        // closes, and until then saved.toBool() is false.
        auto opened = [](PageStack *stack, QWidget *page, QVariant *saved) -> QCoro::Task<> {
            *saved = co_await stack->push(page);
        }(_stack, form, &saved);
        auto *contact = form->findChild<RefPicker *>(QStringLiteral("contact_id"));
        QTRY_VERIFY(!contact->loading());
        contact->setCurrentIndex(1);
        Q_EMIT contact->activated(1);
        form->findChild<QLineEdit *>(QStringLiteral("title"))->setText(QStringLiteral("Maintenance 2027"));
        // Typed with a thousands separator; the stored value must come back as 12000.0.
        form->findChild<QLineEdit *>(QStringLiteral("value"))->setText(QStringLiteral("12,000"));
        form->findChild<QLineEdit *>(QStringLiteral("signed_by"))->setText(QStringLiteral("Huda Salem"));
        auto *status = form->findChild<QComboBox *>(QStringLiteral("status"));
        status->setCurrentIndex(1);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is raised by hand. That index 1 means "active" is confirmed by the stored
        // status.
        Q_EMIT status->activated(1);
        button(form, QStringLiteral("save"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(saved.toBool(), 10000);

        Json contract;
        // A large page, so that the new contract is among the rows searched.
        const Json query{{"per_page", 200}};
        for (const Json &row : unwrap(await(_state->api().get(QStringLiteral("contracts"), query))))
            if (row["title"] == "Maintenance 2027")
                contract = row;
        // contract is still null if no title matched, and null is not an object.
        QVERIFY(contract.is_object());
        QCOMPARE(toNum(contract["value"]), 12000.0);
        QCOMPARE(json::text(contract["status"]), u"active"_qs);

        auto *detail = new ResourceDetailScreen(*_state, contractsSpec(), contract);
        _stack->setRoot(detail);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(detail->loader()), 10000);
        button(detail, QStringLiteral("action.Renew"))->click();
        QWidget *sheet = nullptr;
        // Searched from the window, because the prompt is not looked for inside the detail page.
        QTRY_VERIFY((sheet = _window.findChild<QWidget *>(QStringLiteral("promptSheet"))));
        sheet->findChild<DateField *>(QStringLiteral("end_date"))->choose(QStringLiteral("2028-12-31"));
        sheet->findChild<QLineEdit *>(QStringLiteral("value"))->setText(QStringLiteral("13500"));
        button(sheet, QStringLiteral("submit"))->click();
        // Only the start is compared, so a time after the date does no harm. Once the new end date
        // shows, the value is read from the same row.
        QTRY_VERIFY_WITH_TIMEOUT(json::text(json::member(detail->row(), "end_date")).startsWith(u"2028-12-31"), 10000);
        QCOMPARE(toNum(json::member(detail->row(), "value")), 13500.0);
    }

    // Attach a file to an income and delete it again.
    void incomeAttachment()
    {
        // The demo books have no other income yet: record one as the screen's form would.
        const qint64 company = *_state->companyId();
        const QList<Json> boxes = _db->rows(company, QStringLiteral("cash_boxes"));
        QList<Json> accounts;
        // Leaves out group accounts; an account without the flag counts as an ordinary one.
        for (const Json &account : _db->rows(company, QStringLiteral("accounts")))
            if (account.value("is_group", false) != true)
                accounts << account;
        QVERIFY(!boxes.isEmpty() && !accounts.isEmpty());
        Json body{{"date", "2026-03-01"}, {"cash_box_id", boxes.first()["id"]}, {"notes", "Rent of the upper floor"}};
        // Json::array keeps the single line wrapped in a list: [{account_id, amount: 500}].
        body["lines"] = Json::array({Json{{"account_id", accounts.first()["id"]}, {"amount", 500}}});
        const Json income = await(_state->api().post(QStringLiteral("incomes"), body));
        QVERIFY(income["id"].is_number_integer());
        QFile file(_folder.filePath(QStringLiteral("receipt.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 receipt");
        file.close();
        const QString path = file.fileName();
        // Replaces the file dialog, which would wait for a person, with an answer that is ready at
        // once. The chooser is set on the class, not on one panel, and is therefore cleared at the
        // end of the slot.
        AttachmentsPanel::setFileChooser([path](QWidget *) -> QCoro::Task<QStringList> { co_return QStringList{path}; });
        auto *detail = new ResourceDetailScreen(*_state, incomesSpec(), income);
        _stack->setRoot(detail);
        AttachmentsPanel *panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panel = detail->findChild<AttachmentsPanel *>()), 10000);
        // The panel can exist before its own list has arrived; counting must wait until it is idle
        // and offers the attach button.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->busy() && panel->findChild<QPushButton *>(QStringLiteral("attachFile")), 10000);
        // Counts are compared with this starting value, so attachments already there wouldn't
        // disturb the test.
        const qsizetype before = panel->attachments().size();
        await(panel->add());
        QCOMPARE(panel->attachments().size(), before + 1);
        const Json added = panel->attachments().last();
        QCOMPARE(json::text(added["name"]), u"receipt.pdf"_qs);
        // Removes exactly the record just added, after which the count must be back where it
        // began.
        await(panel->remove(added));
        QCOMPARE(panel->attachments().size(), before);
        AttachmentsPanel::setFileChooser({});
    }
};

// Creates the QApplication first, then the test object with its widget member, and runs the slots
// in the order they are declared.
QTEST_MAIN(TestResourcesE2e)
#include "tst_resources_e2e.moc"
