#pragma once

#include "http/messages.h"

#include <QList>
#include <QStringList>

// One help article in one language. Keywords carry the words people ask
// with (verb forms, plurals, other names of a screen) that the steps do not
// happen to use, so a question finds its article without a language model.
struct HelpArticle {
    QString slug;
    Lang lang;
    QString title;
    QString keywords;
    QStringList steps;

    // The title, then the steps numbered one per line: the assistant's reply.
    QString reply() const;
};

// The product's own help articles on the common tasks, each in Arabic,
// English and Turkish.
const QList<HelpArticle> &helpArticles();
