#include "field_input.h"

#include "components/date_field.h"
#include "components/dialogs.h"
#include "components/loader.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "lines_editor.h"
#include "ref_source.h"
#include "theme/icons.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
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
    if (!self)
        co_return;
    _rows = rows;
    const QString wanted = json::text(value);
    int current = -1;
    for (const Json &row : _rows) {
        const QString text = _ref.labelOf(_state, row);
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
    if (field.kind != F::toggle && !isLinesKind(field.kind) && field.kind != F::translated
        && field.kind != F::translatedLong)
        layout->addWidget(new ThemedLabel(labelFor(field), {.color = &ThemeColors::muted, .size = 13}));
    layout->addWidget(_input(state, field, values));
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
        if (!qobject_cast<QLineEdit *>(box) && !qobject_cast<QPlainTextEdit *>(box) && !qobject_cast<QComboBox *>(box))
            continue;
        box->setProperty("invalid", invalid);
        // The style sheet reads the property only when the style is applied again.
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
}

const FieldSpec *markMissing(const FormValues &values, const QList<FieldSpec> &fields,
                             const QList<FieldInput *> &inputs)
{
    const QList<const FieldSpec *> missing = values.missingFields(fields);
    for (qsizetype index = 0; index < fields.size() && index < inputs.size(); ++index)
        inputs[index]->setError(missing.contains(&fields[index]) ? FormValues::tr("Required") : QString());
    if (missing.isEmpty())
        return nullptr;
    const qsizetype first = missing.first() - fields.constData();
    if (first < inputs.size())
        focusFirstIn(inputs[first]);
    return missing.first();
}

namespace {

QLineEdit *lineBox(const QString &name, const QString &label, FormValues &values, const QString &key,
                   bool leftToRight)
{
    auto *box = new QLineEdit(values.c(key));
    box->setObjectName(name);
    box->setAccessibleName(label);
    if (leftToRight)
        box->setLayoutDirection(Qt::LeftToRight);
    QObject::connect(box, &QLineEdit::textChanged, box, [&values, key](const QString &typed) { values.c(key) = typed; });
    return box;
}

QPlainTextEdit *longBox(const QString &name, const QString &label, FormValues &values, const QString &key,
                        bool leftToRight)
{
    auto *box = new QPlainTextEdit(values.c(key));
    box->setObjectName(name);
    box->setAccessibleName(label);
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 4 + 20);
    if (leftToRight)
        box->setLayoutDirection(Qt::LeftToRight);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, &values, key] { values.c(key) = box->toPlainText(); });
    return box;
}

} // namespace

QWidget *FieldInput::_input(AppState &state, const FieldSpec &field, FormValues &values)
{
    const QString label = labelFor(field);
    const auto store = [&values, key = field.key](const Json &value) { values.setValue(key, value); };
    switch (field.kind) {
    case F::text: {
        QLineEdit *box = lineBox(field.key, label, values, field.key, field.ltr);
        if (field.masked)
            box->setEchoMode(QLineEdit::Password);
        return box;
    }
    case F::number:
        return lineBox(field.key, label, values, field.key, true);
    case F::multiline:
        return longBox(field.key, label, values, field.key, field.ltr);
    case F::date: {
        auto *box = new DateField(label, json::text(values.value(field.key)),
                                  [store](const QString &date) { store(date.isEmpty() ? Json() : Json(date)); });
        box->setObjectName(field.key);
        return box;
    }
    case F::select: {
        auto *box = new QComboBox;
        box->setObjectName(field.key);
        box->setAccessibleName(label);
        for (const Option &option : field.options)
            box->addItem(shown(option.label), option.value);
        const std::optional<QString> current = field.optionLabel(values.value(field.key));
        box->setCurrentIndex(current ? box->findText(*current) : -1);
        QObject::connect(box, &QComboBox::activated, box,
                         [box, store](int index) { store(Json(box->itemData(index).toString())); });
        return box;
    }
    case F::ref: {
        auto *picker = new RefPicker(state, *field.ref, label, values.value(field.key), store);
        picker->setObjectName(field.key);
        return picker;
    }
    case F::translated:
    case F::translatedLong: {
        auto *boxes = new QWidget;
        auto *column = new QVBoxLayout(boxes);
        column->setContentsMargins(0, 0, 0, 0);
        for (const QString &language : FormValues::languages) {
            const QString boxLabel = QStringLiteral("%1 (%2)").arg(label, language.toUpper());
            column->addWidget(new ThemedLabel(boxLabel, {.color = &ThemeColors::muted, .size = 13}));
            const QString key = QStringLiteral("%1.%2").arg(field.key, language);
            const bool leftToRight = language != u"ar";
            QWidget *box = field.kind == F::translated ? static_cast<QWidget *>(lineBox(key, boxLabel, values, key, leftToRight))
                                                       : longBox(key, boxLabel, values, key, leftToRight);
            if (!leftToRight)
                box->setLayoutDirection(Qt::RightToLeft);
            column->addWidget(box);
        }
        return boxes;
    }
    case F::toggle: {
        auto *toggle = new QCheckBox(label);
        toggle->setObjectName(field.key);
        toggle->setChecked(isTrue(values.value(field.key)));
        QObject::connect(toggle, &QCheckBox::toggled, toggle, [store](bool on) { store(Json(on)); });
        return toggle;
    }
    case F::saleLines:
    case F::accountLines:
    case F::qtyLines:
    case F::journalLines:
        return new LinesEditor(state, field.kind, label, values.value(field.key), store);
    }
    return new QWidget;
}
