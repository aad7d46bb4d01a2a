/*
 * Defines, for each kind of form field, how a stored value is loaded into the form, read back for
 * sending, edited in a widget and shown as text. fieldKind returns the table row for a kind, and
 * callers go through its functions without testing the kind themselves. Texts, numbers and
 * translated names are held as editable text in FormValues and turned into JSON when read; dates,
 * choices, references, toggles and lines are held as JSON from the start. Loading must come before
 * building the widget, which takes its starting content from the values. The widgets keep a
 * reference to the FormValues, so it must outlive their use.
 */
#include "field_kinds.h"

#include "components/date_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "field_input.h"
#include "lines_editor.h"
#include "lines_kinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// ---- editable texts: text, multiline, number, and the per-language boxes

QString languageKey(const FieldSpec &field, const QString &language)
{
    // Gives each language its own entry among the editable texts: field "name" and language "ar"
    // make "name.ar".
    return QStringLiteral("%1.%2").arg(field.key, language);
}

QLineEdit *lineBox(const QString &label, FormValues &values, const QString &key, bool leftToRight)
{
    auto *box = new QLineEdit(values.c(key));
    box->setObjectName(key);
    box->setAccessibleName(label);
    if (leftToRight)
        box->setLayoutDirection(Qt::LeftToRight);
    // The key is copied but values is held by reference. With box as the context, the connection
    // ends when the box is destroyed.
    QObject::connect(box, &QLineEdit::textChanged, box, [&values, key](const QString &typed) { values.c(key) = typed; });
    return box;
}

QPlainTextEdit *longBox(const QString &label, FormValues &values, const QString &key, bool leftToRight)
{
    auto *box = new QPlainTextEdit(values.c(key));
    box->setObjectName(key);
    box->setAccessibleName(label);
    // Tab moves on to the next field instead of typing a tab character, so the form can be walked
    // by keyboard.
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 4 + 20);
    if (leftToRight)
        box->setLayoutDirection(Qt::LeftToRight);
    // This signal carries no text, unlike QLineEdit's, so the whole text is read from the box at
    // each change.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, &values, key] { values.c(key) = box->toPlainText(); });
    return box;
}

// A stored text; a list of texts (a webhook's events) reads as its elements
// parted by commas, as the service also takes it back.
QString storedText(const Json &stored)
{
    if (!stored.is_array())
        return json::text(stored);
    QStringList parts;
    for (const Json &element : stored)
        parts << json::text(element);
    return parts.join(QStringLiteral(", "));
}

void loadText(FormValues &values, const AppState &, const FieldSpec &field, const Json &stored)
{
    values.c(field.key) = storedText(stored);
}

// Blank text is read as null and not as an empty string: "  abc " gives "abc", and three spaces
// give null.
Json readText(const FormValues &values, const FieldSpec &field)
{
    const QString text = values.text(field.key).trimmed();
    return text.isEmpty() ? Json() : Json(text);
}

QWidget *textInput(AppState &, const FieldSpec &field, FormValues &values, const QString &label)
{
    QLineEdit *box = lineBox(label, values, field.key, field.ltr);
    // Only the display is hidden; textChanged still carries the real characters into the values.
    if (field.masked)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

QWidget *multilineInput(AppState &, const FieldSpec &field, FormValues &values, const QString &label)
{
    return longBox(label, values, field.key, field.ltr);
}

QString showText(const AppState &, const FieldSpec &, const Json &value)
{
    const QString text = storedText(value);
    static const QRegularExpression datePrefix(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    // A long text that begins with a date is taken for a date-time and cut to its day:
    // "2024-05-01T10:00:00Z" has 20 characters and shows "2024-05-01". A plain date has 10 and
    // passes unchanged.
    if (text.size() > 19 && datePrefix.match(text).hasMatch())
        return text.left(10);
    return text;
}

void loadNumber(FormValues &values, const AppState &, const FieldSpec &field, const Json &stored)
{
    // Fifteen significant digits hide the rounding noise of doubles: 0.30000000000000004 becomes
    // "0.3", and 1500.0 becomes "1500". Null leaves the box empty, so it stays distinct from zero.
    values.c(field.key) = stored.is_null() ? QString() : QString::number(toNum(stored), 'g', 15);
}

Json readNumberField(const FormValues &values, const FieldSpec &field)
{
    // An empty result becomes null and not 0, which keeps "nothing entered" apart from a typed
    // zero.
    const std::optional<double> number = readNumber(Json(values.text(field.key)), shown(field.label));
    return number ? bodyNumber(*number) : Json();
}

QWidget *numberInput(AppState &, const FieldSpec &field, FormValues &values, const QString &label)
{
    return lineBox(label, values, field.key, true);
}

QString showNumber(const AppState &, const FieldSpec &, const Json &value)
{
    const double number = toNum(value);
    // Whole numbers are shown without decimals and others with four, so 3 has none and 2.5 has
    // four.
    return ltr(money(number, {.currency = {}, .decimals = number == std::floor(number) ? 0 : 4}));
}

void loadTranslated(FormValues &values, const AppState &state, const FieldSpec &field, const Json &stored)
{
    // A plain text stored before names had languages is the interface language's.
    const Json byLanguage =
        stored.is_object() ? stored : Json{{state.lang().toStdString(), stored.is_null() ? Json("") : stored}};
    // Languages the stored value lacks get an empty text. A plain "Cash" with the interface in
    // English fills the English box and leaves the others blank.
    for (const QString &language : FormValues::languages)
        values.c(languageKey(field, language)) = json::text(json::member(byLanguage, language.toStdString()));
}

// Blank languages are left out of the object, and if all are blank the result is null instead of
// an empty object, so the field reads as empty.
Json readTranslated(const FormValues &values, const FieldSpec &field)
{
    Json object = Json::object();
    for (const QString &language : FormValues::languages) {
        const QString text = values.text(languageKey(field, language)).trimmed();
        if (!text.isEmpty())
            object[language.toStdString()] = text;
    }
    return object.empty() ? Json() : object;
}

// Makes one labelled box per language, each bound to its own key from languageKey, so typing in
// one leaves the others alone.
QWidget *translatedInput(const FieldSpec &field, FormValues &values, const QString &label, bool multiline)
{
    auto *boxes = new QWidget;
    auto *column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    for (const QString &language : FormValues::languages) {
        const QString boxLabel = QStringLiteral("%1 (%2)").arg(label, language.toUpper());
        column->addWidget(new ThemedLabel(boxLabel, {.color = &ThemeColors::muted, .size = 13}));
        const QString key = languageKey(field, language);
        // Arabic is the one language laid out from right to left; the others are fixed left to
        // right whatever the direction of the interface.
        const bool leftToRight = language != u"ar";
        QWidget *box = multiline ? static_cast<QWidget *>(longBox(boxLabel, values, key, leftToRight))
                                 : lineBox(boxLabel, values, key, leftToRight);
        if (!leftToRight)
            box->setLayoutDirection(Qt::RightToLeft);
        column->addWidget(box);
    }
    return boxes;
}

QString showTranslated(const AppState &state, const FieldSpec &, const Json &value)
{
    return state.t(value);
}

// ---- values: dates, choices, references, toggles

void loadValue(FormValues &values, const AppState &, const FieldSpec &field, const Json &stored)
{
    values.setValue(field.key, stored);
}

Json readValue(const FormValues &values, const FieldSpec &field)
{
    return values.value(field.key);
}

// The key is copied, so the callback doesn't depend on the field staying alive. It does depend on
// values, which is held by reference.
std::function<void(const Json &)> storeInto(FormValues &values, const FieldSpec &field)
{
    return [&values, key = field.key](const Json &value) { values.setValue(key, value); };
}

void loadDate(FormValues &values, const AppState &, const FieldSpec &field, const Json &stored)
{
    // Keeps the day and drops any time after it, since the first ten characters of an ISO
    // date-time are its date.
    values.setValue(field.key, stored.is_null() ? Json() : Json(json::text(stored).left(10)));
}

QWidget *dateInput(AppState &, const FieldSpec &field, FormValues &values, const QString &label)
{
    auto *box = new DateField(label, json::text(values.value(field.key)),
                              [store = storeInto(values, field)](const QString &date) {
                                  // A cleared date is stored as null and not as an empty text.
                                  store(date.isEmpty() ? Json() : Json(date));
                              });
    box->setObjectName(field.key);
    return box;
}

QWidget *selectInput(AppState &, const FieldSpec &field, FormValues &values, const QString &label)
{
    auto *box = new QComboBox;
    box->setObjectName(field.key);
    box->setAccessibleName(label);
    // The item shows the translated label and carries the option's value as its data, so the
    // stored value doesn't change with the language.
    for (const Option &option : field.options)
        box->addItem(shown(option.label), option.value);
    const std::optional<QString> current = field.optionLabel(values.value(field.key));
    // A QComboBox picks its first item by itself once items are added. Setting -1 for an unknown
    // or missing value avoids showing a choice that the form doesn't hold.
    box->setCurrentIndex(current ? box->findText(*current) : -1);
    QObject::connect(box, &QComboBox::activated, box, [box, store = storeInto(values, field)](int index) {
        // The choice is stored as text, even if the loaded value was of another type. optionLabel
        // compares as text, so both find their label.
        store(Json(box->itemData(index).toString()));
    });
    return box;
}

QString showSelect(const AppState &, const FieldSpec &field, const Json &value)
{
    // A value missing from the options is shown as it is, so it isn't lost from view.
    return field.optionLabel(value).value_or(json::text(value));
}

QWidget *refInput(AppState &state, const FieldSpec &field, FormValues &values, const QString &label)
{
    // A field of this kind must have its ref set, as it is dereferenced without a check. The
    // picker loads its rows after this returns.
    auto *picker = new RefPicker(state, *field.ref, label, values.value(field.key), storeInto(values, field));
    picker->setObjectName(field.key);
    return picker;
}

Json readToggle(const FormValues &values, const FieldSpec &field)
{
    // The result is a plain true or false even when nothing was stored: null reads as false and
    // the number 1 as true.
    return isTrue(values.value(field.key));
}

QWidget *toggleInput(AppState &, const FieldSpec &field, FormValues &values, const QString &label)
{
    auto *toggle = new QCheckBox(label);
    toggle->setObjectName(field.key);
    // Set before the signal is connected, so showing the loaded state doesn't write to the values.
    toggle->setChecked(isTrue(values.value(field.key)));
    QObject::connect(toggle, &QCheckBox::toggled, toggle,
                     [store = storeInto(values, field)](bool on) { store(Json(on)); });
    return toggle;
}

QString showToggle(const AppState &, const FieldSpec &, const Json &value)
{
    return isTrue(value) ? RecordsText::tr("✓") : QStringLiteral("—");
}

// ---- lines: their own table of kinds says what a line holds

void loadLines(FormValues &values, const AppState &state, const FieldSpec &field, const Json &stored)
{
    Json lines = Json::array();
    if (stored.is_array())
        for (Json line : stored) {
            // Elements that aren't objects are dropped, because the steps below and the editor
            // work on a line's members.
            if (!line.is_object())
                continue;
            // A line's text may be an item's name in every language: the form
            // edits and sends it in the interface language.
            for (const char *key : {"description", "memo"})
                if (json::member(line, key).is_object())
                    line[key] = state.t(line[key]);
            lines.push_back(std::move(line));
        }
    // At least one empty line is kept so that there is a row to type in: both null and an empty
    // list load as [{}].
    if (lines.empty())
        lines.push_back(Json::object());
    values.setValue(field.key, lines);
}

Json readLines(const FormValues &values, const FieldSpec &field)
{
    // What is sent differs by kind of line, so the kind's own bodyOf builds it from the edited
    // lines.
    return linesKind(field.kind).bodyOf(values.value(field.key));
}

QWidget *linesInput(AppState &state, const FieldSpec &field, FormValues &values, const QString &label)
{
    // The editor starts from the current lines and hands changed ones back through the callback,
    // which replaces the field's whole value.
    return new LinesEditor(state, field.kind, label, values.value(field.key), storeInto(values, field));
}

QString showLines(const AppState &, const FieldSpec &, const Json &value)
{
    // A list of lines is summed up by its count; a value that isn't an array counts as 0.
    return QString::number(value.is_array() ? value.size() : 0);
}

constexpr FieldKind textKind{loadText, readText, textInput, showText, false, false};
// The four line kinds can share one row because its functions pass field.kind on to the lines
// editor and to linesKind.
constexpr FieldKind linesKindRow{loadLines, readLines, linesInput, showLines, true, true};

} // namespace

// The kind's number is the index into the table, so the rows must stand in the order in which F
// declares its kinds.
const FieldKind &fieldKind(F kind)
{
    static const FieldKind kinds[] = {
        /* text */ textKind,
        /* multiline */ {loadText, readText, multilineInput, showText, true, false},
        /* number */ {loadNumber, readNumberField, numberInput, showNumber, false, false},
        /* date */ {loadDate, readValue, dateInput, showText, false, false},
        /* select */ {loadValue, readValue, selectInput, showSelect, false, false},
        /* ref */ {loadValue, readValue, refInput, showText, false, false},
        /* translated */
        {loadTranslated, readTranslated,
         [](AppState &, const FieldSpec &field, FormValues &values, const QString &label) {
             // The two translated kinds differ in this last argument, which picks one-line or
             // multi-line boxes, and in their first flag.
             return translatedInput(field, values, label, false);
         },
         showTranslated, false, true},
        /* translatedLong */
        {loadTranslated, readTranslated,
         [](AppState &, const FieldSpec &field, FormValues &values, const QString &label) {
             return translatedInput(field, values, label, true);
         },
         showTranslated, true, true},
        /* toggle */ {loadValue, readToggle, toggleInput, showToggle, false, true},
        /* saleLines */ linesKindRow,
        /* accountLines */ linesKindRow,
        /* qtyLines */ linesKindRow,
        /* journalLines */ linesKindRow,
    };
    // This catches a kind added to or removed from F without its row. It checks the count alone:
    // two swapped rows would still compile and give fields the wrong input.
    static_assert(std::size(kinds) == size_t(F::journalLines) + 1, "one row per input kind, in the order of F");
    return kinds[size_t(kind)];
}
