/*
 * Builds the form for one contact, fills it from nothing, an existing record or a refused one, and
 * queues what was typed as "contact.upsert" in the sync engine. The two coroutines at the end
 * differ in what they hand the form; FormSheet shows it, calls save() and closes the sheet. Record
 * data turns into text through typedContact on the way in and goes back through contactBody on the
 * way out, with _typed collecting the widgets' values in between.
 */
#include "contact_form.h"

#include "components/choice_box.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "form_sheet.h"
#include "records/catalog_records.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Looks texts up under the "Catalog" context; the tr inherited from FormBody would use that class
// as the context instead.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Catalog)
};

class ContactForm : public FormBody {
public:
    // A non-empty refused.replaces means a resend: the contact argument is then ignored and
    // _contact comes from editedRecordOf, whose answer decides whether save() treats the record as
    // an edit or as new.
    ContactForm(AppState &state, std::optional<Json> contact, const RefusedRecord &refused = {})
        : _state(state), _contact(refused.replaces.isEmpty() ? std::move(contact) : editedRecordOf(refused.data)),
          _replaces(refused.replaces.isEmpty() ? std::nullopt : std::optional(refused.replaces))
    {
        setObjectName(QStringLiteral("contactForm"));
        // A resend shows the refused data even when _contact holds a record, so the user corrects
        // what was sent.
        const TypedContact typed = _replaces ? typedContact(_state, refused.data)
                                   : _contact ? typedContact(_state, *_contact)
                                              : TypedContact{};
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);

        const auto field = [column](TextField *made, const QString &text) {
            made->setText(text);
            column->addWidget(made);
            return made;
        };
        _name = field(formField(QStringLiteral("name"), Tr::tr("Name")), typed.name);
        _phone = field(formField(QStringLiteral("phone"), Tr::tr("Phone"), Typed::Phone), typed.phone);
        _taxNumber = field(formField(QStringLiteral("taxNumber"), Tr::tr("Tax number"), Typed::Code), typed.taxNumber);
        _email = field(formField(QStringLiteral("email"), Tr::tr("Email"), Typed::Email), typed.email);
        _address = formField(QStringLiteral("address"), Tr::tr("Address"));
        _address->setText(typed.address);
        _city = formField(QStringLiteral("city"), Tr::tr("City"));
        _city->setText(typed.city);
        column->addWidget(sideBySide(_address, _city));
        _creditLimit = formField(QStringLiteral("creditLimit"), Tr::tr("Credit limit"), Typed::Figure);
        _creditLimit->setText(typed.creditLimit);
        _paymentTerms = formField(QStringLiteral("paymentTerms"), Tr::tr("Payment terms (days)"), Typed::Figure);
        _paymentTerms->setText(typed.paymentTerms);
        column->addWidget(sideBySide(_creditLimit, _paymentTerms));

        auto *flags = new QHBoxLayout;
        flags->setSpacing(24);
        _customer = new QCheckBox(Tr::tr("Customer"));
        _customer->setObjectName(QStringLiteral("isCustomer"));
        _customer->setChecked(typed.customer);
        _supplier = new QCheckBox(Tr::tr("Supplier"));
        _supplier->setObjectName(QStringLiteral("isSupplier"));
        _supplier->setChecked(typed.supplier);
        flags->addWidget(_customer);
        flags->addWidget(_supplier);
        flags->addStretch();
        column->addLayout(flags);

        // Kept in the order of the choices: entry 0 is "Regular prices", so entry n stands for
        // _lists[n - 1]. _typed relies on that offset.
        _lists = priceListChoices(_state, _state.repo().all(QStringLiteral("price_lists")), typed.priceListId);
        _priceList = new ChoiceBox(QStringLiteral("priceList"), Tr::tr("Price list"));
        QStringList labels{Tr::tr("Regular prices")};
        int current = 0;
        // The size after appending, less one, is the index of the label just added: when the
        // second list matches, labels holds 3 entries and current becomes 2. A null id stays at 0.
        for (const Json &list : std::as_const(_lists)) {
            labels << _state.t(json::member(list, "name"));
            if (!typed.priceListId.is_null() && json::text(json::member(list, "id")) == json::text(typed.priceListId))
                current = int(labels.size()) - 1;
        }
        _priceList->setChoices(labels, current);
        _priceListBlock = captioned(Tr::tr("Price list"), _priceList);
        column->addWidget(_priceListBlock);
        // Connected after the box got its state, so the call below sets the first visibility; it
        // needs _lists and _priceListBlock in place.
        connect(_customer, &QCheckBox::toggled, this, &ContactForm::_showPriceList);
        _showPriceList();
    }

    QList<QWidget *> inputs() const override
    {
        // A field added to the form belongs here too, or the sheet's tab order does not place it.
        return {_name->edit(),        _phone->edit(),        _taxNumber->edit(),    _email->edit(),
                _address->edit(),     _city->edit(),         _creditLimit->edit(),  _paymentTerms->edit(),
                _customer,            _supplier,             _priceList};
    }

    bool save() override
    {
        // Without a body nothing is queued: the name takes the focus, and returning false keeps
        // the sheet open with the typed text.
        const std::optional<Json> body = contactBody(_typed(), _contact, _state.lang());
        if (!body) {
            _name->edit()->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // An edit shows in the list once the service has taken it; a new
        // contact shows at once and can be chosen on an invoice straight away.
        if (_contact)
            _state.sync().enqueue(QStringLiteral("contact.upsert"), *body, std::nullopt, std::nullopt, _replaces);
        else
            _state.sync().enqueue(QStringLiteral("contact.upsert"), *body, *body, QStringLiteral("contacts"), _replaces);
        return true;
    }

private:
    // The designated initialisers must follow the order in which TypedContact declares its
    // members.
    TypedContact _typed() const
    {
        // Choice 0 gives a null price list id; choice 2 gives the id of _lists[1].
        const int chosen = _priceList->currentIndex();
        return {.name = _name->text(),
                .phone = _phone->text(),
                .taxNumber = _taxNumber->text(),
                .email = _email->text(),
                .address = _address->text(),
                .city = _city->text(),
                .creditLimit = _creditLimit->text(),
                .paymentTerms = _paymentTerms->text(),
                .customer = _customer->isChecked(),
                .supplier = _supplier->isChecked(),
                .priceListId = chosen > 0 ? json::member(_lists.value(chosen - 1), "id") : Json()};
    }

    // Hiding the block leaves the choice as it is, so ticking "Customer" again brings the same
    // list back.
    void _showPriceList() { _priceListBlock->setVisible(_customer->isChecked() && !_lists.isEmpty()); }

    AppState &_state;
    // Empty for a new contact; save() chooses its enqueue arguments by it.
    std::optional<Json> _contact;
    // Set only for a resend, and handed to enqueue so that the corrected contact takes the refused
    // one's place.
    std::optional<QString> _replaces;
    QList<Json> _lists;
    TextField *_name;
    TextField *_phone;
    TextField *_taxNumber;
    TextField *_email;
    TextField *_address;
    TextField *_city;
    TextField *_creditLimit;
    TextField *_paymentTerms;
    QCheckBox *_customer;
    QCheckBox *_supplier;
    ChoiceBox *_priceList;
    QWidget *_priceListBlock;
};

} // namespace

QCoro::Task<bool> openContactForm(QWidget *context, AppState &state, std::optional<Json> contact)
{
    // Chosen before the contact is moved into the form.
    const QString title = contact ? Tr::tr("Edit") : Tr::tr("New contact");
    co_return co_await FormSheet::open(context, state.sync(), title, new ContactForm(state, std::move(contact)));
}

QCoro::Task<bool> resendContact(QWidget *context, AppState &state, RefusedRecord refused)
{
    // No contact is passed, as the form takes its record from refused. That needs a non-empty
    // refused.replaces; with an empty one the form would open blank, as for a new contact.
    co_return co_await FormSheet::open(context, state.sync(), Tr::tr("Edit and resend"),
                                       new ContactForm(state, std::nullopt, refused));
}
