#pragma once

#include "http/messages.h"

#include <QStringList>

#include <optional>

class Database;
struct HelpArticle;

// The help articles in SQLite's full-text index (FTS5), searched in the
// language of the question. Both the articles and the questions are folded
// the same way before the index sees them: case, accents and Arabic
// vowel marks dropped, the Arabic letter forms that people type
// interchangeably made one, and the Arabic article "ال" taken off a word,
// so "الوردية" finds "وردية" and "kapatirim" finds "kapatırım".
class HelpIndex {
public:
    // Fills the index afresh from the built-in articles.
    explicit HelpIndex(Database &database);

    // The article that answers `question` well enough: it holds more than half
    // of the question's meaningful words. Nothing when no article does.
    std::optional<HelpArticle> answer(const QString &question, Lang lang);

    // The words of `text` as they are searched, in order, without the words
    // that any question holds ("how", "كيف", "nasıl").
    static QStringList searchTerms(const QString &text, Lang lang);
    // `text` folded as the index stores it.
    static QString folded(const QString &text);

private:
    Database &_database;
};
