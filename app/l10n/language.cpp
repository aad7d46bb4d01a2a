/*
 * Holds the one current language and the translators that go with it. LanguageCatalog::apply
 * records the language, swaps both translators and sets the layout direction. L::of and
 * LanguageCatalog::current then read that same variable.
 */
#include "language.h"
#include "language_catalog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

namespace {

L currentLanguage = LAr;
std::unique_ptr<QTranslator> appTranslator;
std::unique_ptr<QTranslator> qtTranslator;

} // namespace

QString L::code() const
{
    return pick(QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("tr"));
}

std::optional<L> L::supported(const QString &code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    // Only the language part decides: "ar_EG" and "ar" both give LAr.
    switch (QLocale(code.trimmed()).language()) {
    case QLocale::Arabic:
        return LAr;
    case QLocale::English:
        return LEn;
    case QLocale::Turkish:
        return LTr;
    default:
        return std::nullopt;
    }
}

L L::fromCode(const QString &code)
{
    return supported(code).value_or(LAr);
}

L L::of(const QObject *)
{
    return currentLanguage;
}

void LanguageCatalog::_install(std::unique_ptr<QTranslator> &slot, const QString &resource)
{
    // The old translator leaves the application before it is destroyed, and the slot stays empty
    // when the new one cannot be loaded.
    if (slot) {
        QCoreApplication::removeTranslator(slot.get());
        slot.reset();
    }
    if (resource.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // The catalogues are compiled into the library; failing to load one is a
    // build fault that the translation tests catch.
    if (translator->load(resource) && QCoreApplication::installTranslator(translator.get()))
        slot = std::move(translator);
}

void LanguageCatalog::apply(const L &language)
{
    currentLanguage = language;
    const QString code = language.code();
    const bool english = language == LEn;
    // English too: its catalogue holds the plural forms of the source texts.
    _install(appTranslator, QStringLiteral(":/i18n/quibelar_%1.qm").arg(code));
    // Qt's own texts are already English, so the empty name only clears the slot, as when
    // switching from Turkish.
    _install(qtTranslator, english ? QString() : QStringLiteral(":/i18n/qtbase_%1.qm").arg(code));
    // The layout direction belongs to QGuiApplication, so a process with a plain QCoreApplication
    // skips it.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(language.direction());
}

L LanguageCatalog::current()
{
    return currentLanguage;
}
