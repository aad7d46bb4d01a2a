/*
 * Builds the widget for one form field and shows its errors. FieldInput asks the field's kind for
 * the actual input and puts a label above and a hidden error line below; RefPicker is the input
 * for references and fills itself from an asynchronous load. markMissing ties a list of inputs to
 * the form's values and marks the required ones left empty. Values flow one way after building: a
 * change in a widget is written into FormValues, and the widget isn't told of changes made there.
 */
#include "field_input.h"

#include "components/loader.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "field_kinds.h"
#include "lines_editor.h"
#include "ref_source.h"
#include "theme/icons.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

RefPicker::RefPicker(AppState &state, RefSpec ref, const QString &label, Json value,
                     std::function<void(const Json &)> onChanged, QWidget *parent)
    : QComboBox(parent), _state(state), _ref(std::move(ref)), _onChanged(std::move(onChanged)),
      _spinner(new Spinner(16, this))
{
    setAccessibleName(label);
    setMinimumContentsLength(12);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    addItem(QStringLiteral("—"));
    setEnabled(false);
    _spinner->move(8, 8);
    // activated comes from a person's choice and not from setCurrentIndex, so filling the picker
    // doesn't write to the form. Index 0 is "—" and stores null; index 2 is the second row,
    // _rows[1].
    connect(this, &QComboBox::activated, this, [this](int index) {
        _onChanged(index <= 0 ? Json() : json::member(_rows.value(index - 1), _ref.valueKey.toStdString()));
    });
    QCoro::connect(_load(std::move(value)), this, [] {});
}

QCoro::Task<> RefPicker::_load(Json value)
{
    const QPointer<RefPicker> self(this);
    QList<Json> rows;
    try {
        rows = co_await loadRef(_state, _ref);
    } catch (...) {
        // A picker that could not load offers only "—".
    }
    // The picker may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    _rows = rows;
    const QString wanted = json::text(value);
    // Stays -1, which shows no choice, when the value is null or no loaded row has it. The form
    // keeps its stored value in that case, as _onChanged isn't called.
    int current = -1;
    for (const Json &row : _rows) {
        const QString text = _ref.labelOf(_state, row);
        // A long label is cut to 320 pixels to keep the list narrow; the tooltip holds it in full.
        addItem(fontMetrics().elidedText(text, Qt::ElideRight, 320));
        setItemData(count() - 1, text, Qt::ToolTipRole);
        if (!value.is_null() && json::text(json::member(row, _ref.valueKey.toStdString())) == wanted)
            current = count() - 1;
    }
    setCurrentIndex(current);
    _loading = false;
    _spinner->hide();
    setEnabled(true);
    Q_EMIT loaded();
}

QString FieldInput::labelFor(const FieldSpec &field)
{
    return field.required ? shown(field.label) + QStringLiteral(" *") : shown(field.label);
}

FieldInput::FieldInput(AppState &state, const FieldSpec &field, FormValues &values, QWidget *parent)
    : QWidget(parent), _error(new ThemedLabel({}, {.color = &ThemeColors::error, .size = 12}))
{
    setObjectName(u"field." + field.key);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const FieldKind &kind = fieldKind(field.kind);
    // Some inputs write their own label, such as a checkbox, and would show it twice.
    if (!kind.ownLabel)
        layout->addWidget(new ThemedLabel(labelFor(field), {.color = &ThemeColors::muted, .size = 13}));
    layout->addWidget(kind.input(state, field, values, labelFor(field)));
    _error->setObjectName(u"error." + field.key);
    _error->setWordWrap(true);
    _error->hide();
    layout->addWidget(_error);
}

void FieldInput::setError(const QString &error)
{
    _error->setText(error);
    _error->setVisible(!error.isEmpty());
    _outline(!error.isEmpty());
    if (error.isEmpty())
        return;
    // One change clears the error. The connections fire once and are then gone, so they don't pile
    // up with typing. This must come after the early return above, or clearing an error would
    // connect again.
    const auto clear = [this] { setError({}); };
    for (auto *box : findChildren<QLineEdit *>())
        connect(box, &QLineEdit::textChanged, this, clear, Qt::SingleShotConnection);
    for (auto *box : findChildren<QPlainTextEdit *>())
        connect(box, &QPlainTextEdit::textChanged, this, clear, Qt::SingleShotConnection);
    for (auto *box : findChildren<QComboBox *>())
        connect(box, &QComboBox::activated, this, clear, Qt::SingleShotConnection);
}

QString FieldInput::error() const
{
    return _error->text();
}

void FieldInput::_outline(bool invalid)
{
    // A lines editor says it under its lines; its many boxes stay as they are.
    if (findChild<LinesEditor *>())
        return;
    for (QWidget *box : findChildren<QWidget *>()) {
        // The search finds labels and inner widgets too; only text boxes and drop-downs get the
        // outline.
        if (!qobject_cast<QLineEdit *>(box) && !qobject_cast<QPlainTextEdit *>(box) && !qobject_cast<QComboBox *>(box))
            continue;
        box->setProperty("invalid", invalid);
        // The style sheet reads the property only when the style is applied again.
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
}

// The inputs must be in the same order as the fields, since they are matched by index. The
// returned pointer points into fields and is valid as long as that list is unchanged.
const FieldSpec *markMissing(const FormValues &values, const QList<FieldSpec> &fields,
                             const QList<FieldInput *> &inputs)
{
    const QList<const FieldSpec *> missing = values.missingFields(fields);
    // Membership is tested by address, which works because missingFields is given this same list
    // and not a copy.
    for (qsizetype index = 0; index < fields.size() && index < inputs.size(); ++index)
        inputs[index]->setError(missing.contains(&fields[index]) ? RecordsText::tr("Required") : QString());
    if (missing.isEmpty())
        return nullptr;
    // Subtracting the list's start turns the pointer into an index: the third field gives 2. It is
    // checked because there may be fewer inputs than fields.
    const qsizetype first = missing.first() - fields.constData();
    if (first < inputs.size())
        focusFirstIn(inputs[first]);
    return missing.first();
}
