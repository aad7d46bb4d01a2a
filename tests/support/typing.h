#pragma once

// Input as a person gives it to a form: a choice made in a drop-down, a text
// typed over what a box held, and a shown text read without the marks that
// keep its figures left to right.

#include "components/choice_box.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

inline QString withoutIsolates(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}]")));
    return text;
}

// Chooses entry `index` of the ChoiceBox named `box` under `root`.
inline void chooseIn(QWidget *root, const QString &box, int index)
{
    auto *choice = root ? root->findChild<ChoiceBox *>(box) : nullptr;
    QVERIFY2(choice, qPrintable(box));
    choice->setCurrentIndex(index);
    Q_EMIT choice->activated(index);
}

// Types `text` over what the line edit named `box` under `root` holds.
inline void typeIn(QWidget *root, const QString &box, const QString &text)
{
    auto *edit = root ? root->findChild<QLineEdit *>(box) : nullptr;
    QVERIFY2(edit, qPrintable(box));
    edit->selectAll();
    // The test keyboard types Latin letters only; other scripts are pasted.
    const bool latin = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (latin)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}
