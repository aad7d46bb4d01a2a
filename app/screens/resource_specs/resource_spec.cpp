/*
 * Supplies the building blocks from which resource descriptions are put together: ready-made
 * fields, references, an action and small functions that turn a row into text. Labels are kept as
 * untranslated C strings and go through shown() when they are displayed, so a description can be
 * built before the language is known. References carry a filter and a labelOf that decides how a
 * row reads in a picker. _showCopyable stands apart and opens a dialog with a text ready to copy.
 */
#include "resource_spec.h"

#include "components/dialogs.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

QString shown(const char *label)
{
    // The context "Resources" must equal the one in the QT_TRANSLATE_NOOP marks, or the
    // translation isn't found. A null label gives an empty text.
    return label ? QCoreApplication::translate("Resources", label) : QString();
}

bool isLinesKind(F kind)
{
    return kind == F::saleLines || kind == F::accountLines || kind == F::qtyLines || kind == F::journalLines;
}

bool isTrue(const Json &value)
{
    // A flag may arrive as true or as the number 1. Null, other numbers and texts such as "1"
    // count as false.
    return value == true || (value.is_number() && value == 1);
}

// A description's own label function wins. Otherwise the parts are code, name and, for cash boxes,
// currency: code "1100" and name "Cash" give "1100 · Cash".
QString RefSpec::labelOf(const AppState &state, const Json &row) const
{
    if (label)
        return label(state, row);
    QString name;
    if (row.contains("name") && !row.at("name").is_null()) {
        name = state.t(row.at("name"));
    } else {
        // Without a name the first of these members that is present and not null stands in, so
        // their order is their priority.
        for (const std::string &key : {std::string("title"), std::string("subject"), std::string("number"),
                                        valueKey.toStdString()})
            if (row.contains(key) && !row.at(key).is_null()) {
                name = json::text(row.at(key));
                break;
            }
    }
    const Json &codeValue = row.contains("code") ? row.at("code") : json::member(row, "number");
    const QString code = json::text(codeValue);
    QStringList parts;
    // The code is left out when it repeats the name. A row with just the number "QT-7" takes it as
    // both name and code and so shows it once.
    if (!code.isEmpty() && code != name && resource != u"currencies")
        parts << code;
    parts << name;
    if (resource == u"cash_boxes" && row.contains("currency") && !json::text(row.at("currency")).isEmpty())
        parts << QStringLiteral("(%1)").arg(json::text(row.at("currency")));
    return parts.join(QStringLiteral(" · "));
}

// Values are compared as text. Nothing is returned for an unknown value, so that callers choose
// what to show: showSelect falls back to the raw text, selectInput to no choice.
std::optional<QString> FieldSpec::optionLabel(const Json &value) const
{
    const QString text = json::text(value);
    for (const Option &option : options)
        if (option.value == text)
            return shown(option.label);
    return std::nullopt;
}

FieldSpec copyOnlyCreate(FieldSpec field)
{
    field.onlyCreate = true;
    return field;
}

FieldSpec _date(const QString &key, const char *label, bool defaultToday, bool required)
{
    FieldSpec field{.key = key, .label = label, .kind = F::date, .required = required};
    // A function and not a fixed value, so the day is worked out when the initial value is asked
    // for and not when the field is described.
    if (defaultToday)
        field.initial = [](const AppState &) { return Json(today().toStdString()); };
    return field;
}

FieldSpec _notes()
{
    return {.key = QStringLiteral("notes"), .label = QT_TRANSLATE_NOOP("Resources", "Note"), .kind = F::multiline};
}

const char *const _currencyLabel = QT_TRANSLATE_NOOP("Resources", "Currency");
const char *const _branchLabel = QT_TRANSLATE_NOOP("Resources", "Branch");

FieldSpec _currency()
{
    return {.key = QStringLiteral("currency"),
            .label = _currencyLabel,
            .kind = F::ref,
            .ref = RefSpec{.resource = QStringLiteral("currencies"), .local = true, .valueKey = QStringLiteral("code")}};
}

// The first of the three members that is present and not null wins, and a zero counts:
// {"total":null,"amount":50} shows 50. The row's own currency goes with it.
QString _amount(const AppState &, const Json &row)
{
    for (const char *key : {"total", "amount", "value"})
        if (row.contains(key) && !row.at(key).is_null())
            return money(row.at(key), {.currency = json::text(json::member(row, "currency"))});
    return money(Json(), {.currency = json::text(json::member(row, "currency"))});
}

QString _d(const Json &value)
{
    return json::text(value).left(10);
}

QString _contactName(const AppState &state, const Json &row)
{
    const Json &contact = json::member(row, "contact");
    if (!contact.is_object())
        return {};
    return state.t(json::member(contact, "name"));
}

namespace {

// The filter keeps the flag pointer, so it must be a string literal, as both callers below pass.
RefSpec contactsWhere(const char *flag)
{
    return {.resource = QStringLiteral("contacts"),
            .local = true,
            .where = [flag](const Json &row) { return isTrue(json::member(row, flag)); }};
}

} // namespace

RefSpec _customers()
{
    return contactsWhere("is_customer");
}

RefSpec _suppliers()
{
    return contactsWhere("is_supplier");
}

RefSpec _localContacts()
{
    return {.resource = QStringLiteral("contacts"), .local = true};
}

RefSpec _postable()
{
    return {.resource = QStringLiteral("accounts"),
            .local = true,
            .where = [](const Json &row) { return json::member(row, "is_group") != true; }};
}

// Offered for posted rows alone. It has no fields, so its danger flag makes runAction ask for
// confirmation before sending.
ActionSpec _voidable()
{
    return {.path = QStringLiteral("void"),
            .label = QT_TRANSLATE_NOOP("Resources", "Void"),
            .icon = QStringLiteral("block"),
            .visible = [](const Json &row) { return json::member(row, "status") == "posted"; },
            .danger = true};
}

std::optional<QString> _rowStatus(const Json &row)
{
    const Json &status = json::member(row, "status");
    if (status.is_null())
        return std::nullopt;
    return json::text(status);
}

// The texts are taken by value because a coroutine may outlive its caller's variables.
QCoro::Task<> _showCopyable(QWidget *context, QString title, QString text)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("copyable"));
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new ThemedLabel(title, {.weight = 600}));
    auto *value = new QLineEdit(text);
    value->setObjectName(QStringLiteral("copyableText"));
    value->setReadOnly(true);
    value->setLayoutDirection(Qt::LeftToRight);
    value->setAccessibleName(title);
    value->setMinimumWidth(360);
    layout->addWidget(value);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    value->selectAll();
    // The dialog is a child of context and may be destroyed with it while it is open. The guard
    // turns null then, which keeps deleteLater off a dead object.
    const QPointer<QDialog> guard(dialog);
    co_await openDialog(dialog);
    if (guard)
        guard->deleteLater();
}
