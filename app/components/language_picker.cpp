/*
 * Builds a row with one checkable button per language and writes a clicked choice to the
 * application state. A button group keeps the choices exclusive.
 */
#include "language_picker.h"

#include "core/app_state.h"
#include "l10n/language.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

LanguagePicker::LanguagePicker(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("languagePicker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const std::pair<QString, QString> languages[] = {
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
    };
    // The stored code goes through L::fromCode both here and in the click handler, so both compare
    // the same form of it.
    const QString current = L::fromCode(state.lang()).code();
    for (const auto &[code, name] : languages) {
        auto *choice = new QPushButton(name, this);
        choice->setObjectName(QStringLiteral("language_") + code);
        choice->setAccessibleName(name);
        choice->setCheckable(true);
        choice->setChecked(current == code);
        choice->setCursor(Qt::PointingHandCursor);
        _group->addButton(choice);
        row->addWidget(choice);
        connect(choice, &QPushButton::clicked, this, [this, code] {
            // A click on the language already in use also arrives here; the comparison keeps it
            // from setting the same locale again.
            if (L::fromCode(_state.lang()).code() != code)
                _state.setLocale(code);
        });
    }
    _group->setExclusive(true);
}
