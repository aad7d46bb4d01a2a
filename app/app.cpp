#include "app.h"

#include "l10n/language_catalog.h"
#include "preferences.h"
#include "theme/quibel_theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

QuibelApp::QuibelApp(QWidget *parent) : QWidget(parent), _layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("root"));
    setAttribute(Qt::WA_StyledBackground);
    _layout->setContentsMargins(0, 0, 0, 0);
    _rebuild();
}

void QuibelApp::changeEvent(QEvent *event)
{
    // The interface is rebuilt in the new language rather than retranslated
    // piece by piece: direction, composed texts and sizes all change with it.
    if (event->type() == QEvent::LanguageChange)
        _rebuild();
    QWidget::changeEvent(event);
}

void QuibelApp::_rebuild()
{
    setWindowTitle(QStringLiteral("Quibel"));
    setLayoutDirection(LanguageCatalog::current().direction());
    if (_content)
        _content->deleteLater();

    _content = new QWidget(this);
    auto *column = new QVBoxLayout(_content);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(14);

    auto *title = new QLabel(tr("Welcome to Quibelar"), _content);
    title->setProperty("role", "headline1");
    title->setAlignment(Qt::AlignCenter);
    auto *subtitle = new QLabel(tr("Sales and accounting for your business, online and offline."), _content);
    subtitle->setProperty("role", "muted");
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(subtitle);

    auto *choices = new QHBoxLayout;
    choices->setAlignment(Qt::AlignCenter);
    // Each language is named in its own words, so anyone can find theirs.
    const std::pair<QString, QString> languages[] = {
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
    };
    for (const auto &[code, name] : languages) {
        auto *button = new QPushButton(name, _content);
        button->setObjectName(QStringLiteral("language_") + code);
        button->setAccessibleName(name);
        button->setCheckable(true);
        button->setChecked(LanguageCatalog::current().code() == code);
        connect(button, &QPushButton::clicked, this, [this, code] { _chooseLanguage(code); });
        choices->addWidget(button);
    }
    auto *theme = new QPushButton(QuibelTheme::isDark() ? tr("Light theme") : tr("Dark theme"), _content);
    theme->setObjectName(QStringLiteral("toggleTheme"));
    theme->setAccessibleName(theme->text());
    theme->setProperty("kind", "primary");
    connect(theme, &QPushButton::clicked, this, &QuibelApp::_toggleTheme);
    choices->addWidget(theme);
    column->addLayout(choices);

    _layout->addWidget(_content);
}

void QuibelApp::_chooseLanguage(const QString &code)
{
    QSettings().setValue(Preferences::locale, code);
    // Installing the catalogue sends LanguageChange, which rebuilds the page.
    LanguageCatalog::apply(L::fromCode(code));
}

void QuibelApp::_toggleTheme()
{
    const Brightness next = QuibelTheme::isDark() ? Brightness::Light : Brightness::Dark;
    QSettings().setValue(Preferences::theme, next == Brightness::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QuibelTheme::apply(*qApp, next);
    _rebuild();
}
