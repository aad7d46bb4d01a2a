#pragma once

#include "language.h"

#include <QTranslator>

#include <memory>

// Installs the translations of one language: the application's own catalogue
// and Qt's texts (dialog buttons, text-field menus, date pickers), and sets the
// application's layout direction. English needs no catalogue: the source texts
// are English.
class LanguageCatalog {
public:
    static void apply(const L &language);
    static L current();

private:
    static void _install(std::unique_ptr<QTranslator> &slot, const QString &resource);
};
