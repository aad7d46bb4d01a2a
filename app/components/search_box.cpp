/*
 * Lays out a search field and the caller's extra controls in one flow, and passes each change of
 * the text to a callback.
 */
#include "search_box.h"

#include "flow_layout.h"
#include "theme/icons.h"

#include <QLineEdit>

namespace {

// Asks for its widest size; the flow gives it less when the row is narrower.
class SearchField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Only the width is replaced; the height stays what the font and style ask for.
    QSize sizeHint() const override { return {SearchBox::maximumFieldWidth, QLineEdit::sizeHint().height()}; }
};

} // namespace

SearchBox::SearchBox(const QString &hint, std::function<void(const QString &)> onChange, QList<QWidget *> extras,
                     QWidget *parent)
    : QWidget(parent), _field(new SearchField(this))
{
    auto *flow = new FlowLayout(this, 10, 10);
    _field->setObjectName(QStringLiteral("search"));
    _field->setPlaceholderText(hint);
    _field->setAccessibleName(hint);
    _field->setClearButtonEnabled(true);
    _field->addAction(Icons::icon(QStringLiteral("search"), &ThemeColors::muted), QLineEdit::LeadingPosition);
    _field->setMinimumWidth(minimumFieldWidth);
    _field->setMaximumWidth(maximumFieldWidth);
    _field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Changes made by code or by the clear button are reported as well. The callback must hold a
    // function, as calling an empty one throws.
    connect(_field, &QLineEdit::textChanged, this, [onChange = std::move(onChange)](const QString &text) {
        onChange(text);
    });
    flow->addWidget(_field);
    for (QWidget *extra : extras)
        flow->addWidget(extra);
}
