#pragma once
// What the generic list, form and detail screens need to know about one kind
// of record. Descriptions are pure data: each is a const value built once with
// designated initialisers, so a catalogue file reads like the table it comes
// from. Labels are source texts marked with QT_TRANSLATE_NOOP in the
// "Records" context and translated when shown (`shown`), so one description
// serves every language.
//
// This layer knows no widgets: where a kind needs a piece of the screens (an
// extra detail section, a message after creation, a dedicated creation
// screen) it names the piece, and the screens layer supplies it
// (screens/resources/record_hooks.h).

#include "core/json.h"
#include "core/print_variant.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppState;


// The one translation context of the record framework: descriptions and the
// list, form and detail screens.
inline constexpr char recordsContext[] = "Records";

// tr() in that context, for the framework's code outside the descriptions.
struct RecordsText {
    Q_DECLARE_TR_FUNCTIONS(Records)
};

// The text of a description's label in the interface language.
QString shown(const char *label);

// Input kinds, in the order the forms know them.
enum class F {
    text,
    multiline,
    number,
    date,
    select,
    ref,
    translated,
    translatedLong,
    toggle,
    saleLines,
    accountLines,
    qtyLines,
    journalLines,
};

bool isLinesKind(F kind);

using RowText = std::function<QString(const AppState &state, const Json &row)>;
using RowTest = std::function<bool(const Json &row)>;

// Where the choices of a reference field come from.
struct RefSpec {
    QString resource{};  // a local table when `local`, else a server path
    bool local = false;
    QString valueKey = QStringLiteral("id");
    RowText label{};  // absent: labelOf's default
    RowTest where{};

    // The text of one choice: "code · name", a cash box's currency after it.
    QString labelOf(const AppState &state, const Json &row) const;
};

struct Option {
    QString value{};
    const char *label = nullptr;
};

struct FieldSpec {
    QString key{};
    const char *label = nullptr;
    F kind = F::text;
    bool required = false;
    QList<Option> options{};  // of a select, in display order
    std::optional<RefSpec> ref{};
    bool ltr = false;  // codes, addresses: left to right in every language
    std::function<Json(const AppState &state)> initial{};
    bool onlyCreate = false;  // shown and sent only when creating
    bool masked = false;      // a password or secret: the box hides what is typed, the detail view never shows it

    // The label of the option holding `value` (2 matches "2"), if any.
    std::optional<QString> optionLabel(const Json &value) const;
};

// The same field, shown and sent only when a record is created.
FieldSpec copyOnlyCreate(FieldSpec field);

struct ActionSpec {
    QString path{};  // under the record's address; complete for list actions or when `absolute`
    const char *label = nullptr;
    QString icon{};
    RowTest visible{};  // absent: always offered
    bool confirm = false;
    QList<FieldSpec> fields{};  // asked for in a prompt before sending
    QString method = QStringLiteral("post");  // "post", "patch" or "delete"
    Json body = Json::object();
    bool absolute = false;
    bool danger = false;  // always asks first; drawn outlined

    bool offeredFor(const Json &row) const { return !visible || visible(row); }
};

// Extra sections of the detail view that the screens layer draws.
enum class DetailSection {
    none,
    goalProgress,         // a bar of the row's "percent"
    payrollLines,         // each employee's net pay
    auditChanges,         // old → new of each changed member
    storeWebhook,         // the address to paste into the online store
    webhookNote,          // the last delivery error, else how requests are signed
    budgetReport,         // budget against actual, from the reports
    assetMaintenance,     // the asset's maintenance history, from the reports
    landedCostLines,      // the allocation of a landed cost
    openingBalanceLines,  // the lines of an opening balance
    stockCountLines,      // counted against book quantities
};

// What the form shows after the server created a record, before it closes.
enum class AfterCreate {
    none,
    teamMember,     // the invitation, or the temporary password shown once
    storeWebhook,   // the store's webhook address, to copy
    webhookSecret,  // the signing secret, shown once
};

// The screen "Create" opens.
enum class CreateScreen {
    genericForm,
    landedCost,
    openingBalance,
    stockCount,
};

struct ResourceSpec {
    QString path{};
    const char *label = nullptr;
    const char *one = nullptr;  // one record, in a question about it ("quotation"); absent: the title alone
    QString icon{};
    RowText title{};
    RowText subtitle{};
    RowText amount{};
    std::function<std::optional<QString>(const Json &row)> status{};
    QList<FieldSpec> fields{};
    bool canCreate = false;
    RowTest canEdit{};    // absent: never
    RowTest canDelete{};  // absent: never
    QList<ActionSpec> actions{};
    QList<ActionSpec> listActions{};
    bool fetchDetail = false;  // the detail view always asks the server for the record
    DetailSection detail = DetailSection::none;
    AfterCreate onCreated = AfterCreate::none;
    QString attachments{};  // owner type of the attachments panel; empty: none
    bool printable = false;
    std::function<QList<PrintVariant>(const AppState &state, const Json &row)> printOptions{};
    bool listPrintable = false;
    CreateScreen createScreen = CreateScreen::genericForm;
    // Who may open and change the kind: the permission area of custom roles,
    // which is also the service's; administration kinds are for owners and
    // administrators only.
    QString area{};
    bool adminOnly = false;

    bool editable(const Json &row) const { return canEdit && canEdit(row); }
    bool deletable(const Json &row) const { return canDelete && canDelete(row); }
};

// Building blocks the catalogue files share.
FieldSpec _date(const QString &key, const char *label, bool defaultToday = true, bool required = true);
FieldSpec _notes();
FieldSpec _currency();
QString _amount(const AppState &state, const Json &row);
QString _d(const Json &value);
QString _contactName(const AppState &state, const Json &row);
extern const char *const _currencyLabel;
extern const char *const _branchLabel;
RefSpec _customers();
RefSpec _suppliers();
RefSpec _postable();
RefSpec _localContacts();
ActionSpec _voidable();
// A document offered before it turns into an invoice or a bill (quotations,
// purchase orders): the other party, its date and the date it holds until,
// items; sent, perhaps accepted, rejected or converted by its actions. The
// texts are QT_TRANSLATE_NOOP("Records", ...) marks; `until` takes the date as %1.
struct Proposal {
    QString path;
    const char *label;
    const char *one;
    QString icon;
    const char *party;     // "Customer", "Supplier"
    RefSpec parties;
    const char *untilLabel;  // the field's label
    const char *until;       // the subtitle's text, "Valid until %1"
    const char *convert;     // the action that makes the invoice or bill
    bool accepts;            // offers "Mark accepted"
    QString area;
};
ResourceSpec proposal(const Proposal &described);
// The row's status member as the pill's status.
std::optional<QString> _rowStatus(const Json &row);
// A value counts as set when it is true or the number 1 (older records store flags as 1).
bool isTrue(const Json &value);
// The text form of a row's member ("" when absent).
QString _text(const Json &row, const char *key);
// Row texts join their present parts with " · ".
QString joined(const QStringList &parts);
RowTest statusIn(const QStringList &statuses);
RowTest statusNotIn(const QStringList &statuses);
bool always(const Json &row);
// The body of an action that only sets the status.
Json setStatus(const char *status);
// A field's initial value that does not depend on the state.
std::function<Json(const AppState &)> initially(Json value);
// The local cash boxes and bank accounts, with their currency in each choice.
RefSpec _cashBoxes();
// The shared "Branch" field: a reference to a local branch, not required.
FieldSpec _branch();
