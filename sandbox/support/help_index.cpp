/*
 * Answers a help question by full-text search: the constructor refills an SQLite table from the
 * built-in articles, and answer() looks up the words of a question one by one and picks the
 * article that the largest number of them hit. Articles and questions go through the same
 * folded(), so a change to it alters both sides together, and the table has to be refilled before
 * the new spelling matches. The table serves for finding alone: the article returned is taken from
 * helpArticles() by slug and language.
 */
#include "support/help_index.h"

#include "storage/database.h"
#include "support/help_articles.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Words every question is made of, per language, as folded() spells them.
const QSet<QString> &stopWords(Lang lang)
{
    // The lists are folded because searchTerms() compares words that are already folded. "nasıl"
    // and "nasil" both end up as "nasil", so the set keeps one entry for them.
    const auto foldAll = [](std::initializer_list<const char *> words) {
        QSet<QString> set;
        for (const char *word : words)
            set.insert(HelpIndex::folded(QString::fromUtf8(word)));
        return set;
    };
    static const QSet<QString> english = foldAll(
        {"how", "do", "does", "did", "i", "a", "an", "the", "to", "in", "on", "of", "my", "me", "can", "is", "it",
         "what", "where", "when", "why", "which", "should", "would", "could", "you", "your", "and", "or", "for",
         "with", "this", "that", "there", "be", "are", "was", "will", "please", "help", "want", "need", "at",
         "from", "by", "as", "about", "we", "our", "us", "here", "get", "set", "up"});
    static const QSet<QString> arabic = foldAll(
        {"كيف", "هل", "ما", "ماذا", "متى", "أين", "لماذا", "من", "في", "على", "إلى", "عن", "مع", "أو", "أن", "إن",
         "أنا", "أريد", "يمكن", "يمكنني", "أستطيع", "هذا", "هذه", "ذلك", "التي", "الذي", "لي", "عند", "كل", "أي",
         "ممكن", "طريقة", "رجاء", "الرجاء", "لو", "سمحت", "ساعدني", "مساعدة"});
    static const QSet<QString> turkish = foldAll(
        {"nasıl", "ne", "neden", "nerede", "hangi", "bir", "bu", "şu", "ve", "ile", "için", "mi", "mı", "mu", "mü",
         "ben", "benim", "ya", "da", "de", "ki", "o", "çok", "yapabilirim", "yaparım", "yapılır", "istiyorum",
         "lütfen", "var", "yok", "olarak", "gibi", "nereden", "nasil", "yardım"});
    switch (lang) {
    case Lang::Ar:
        return arabic;
    case Lang::Tr:
        return turkish;
    case Lang::En:
        break;
    }
    return english;
}

// These letters have no Unicode decomposition, so removing marks does not reach them. Alef with
// hamza needs no case here: it decomposes into a bare alef and a mark, and folded() drops the
// mark.
QChar foldedLetter(QChar letter)
{
    switch (letter.unicode()) {
    case 0x0671:  // alef wasla
        return QChar(0x0627);
    case 0x0649:  // alef maksura
        return QChar(0x064A);
    case 0x0629:  // teh marbuta
        return QChar(0x0647);
    case 0x0131:  // dotless i
        return QChar(u'i');
    default:
        return letter;
    }
}

// "والوردية", "بالبنك", "للبيع" and "الفاتورة" are searched as the bare word.
QString withoutArabicArticle(const QString &word)
{
    // No prefix here begins with another one, so at most one fits a word and their order does not
    // matter. At least three letters must remain: "إلى", folded to "الي", would keep a single
    // letter and therefore stays whole.
    static const QStringList prefixes = {QStringLiteral("وال"), QStringLiteral("بال"), QStringLiteral("كال"),
                                         QStringLiteral("فال"), QStringLiteral("لل"), QStringLiteral("ال")};
    for (const QString &prefix : prefixes)
        if (word.startsWith(prefix) && word.size() - prefix.size() >= 3)
            return word.mid(prefix.size());
    return word;
}

// An FTS5 expression for one folded word: longer words also find the forms
// that end differently ("reconcile" finds "reconciliation", "vardiyayı"
// finds "vardiya"). The word holds only letters and digits, and goes in as a
// quoted string, so it can never be read as a query operator.
QString matchExpression(const QString &term)
{
    // Up to three letters the word must match exactly, since a short prefix would hit many
    // unrelated words.
    if (term.size() <= 3)
        return u'"' + term + u'"';
    // From six letters on, two are cut from the end, but five remain: "reconcile" (9) becomes
    // "reconci", a word of six letters keeps five. Words of four or five letters stay whole and
    // still match longer forms through the star.
    const QString stem = term.size() >= 6 ? term.left(std::max<qsizetype>(5, term.size() - 2)) : term;
    return u'"' + stem + QStringLiteral("\"*");
}

} // namespace

QString HelpIndex::folded(const QString &text)
{
    // Decomposing splits an accented letter into its base letter and marks, which lets the loop
    // below drop the marks by category.
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toLower();
    QString letters;
    letters.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c.unicode() == 0x0640)  // marks, tatweel
            continue;
        // Punctuation becomes a space rather than vanishing, so "e-mail" gives the two words "e"
        // and "mail".
        letters.append(c.isLetterOrNumber() ? foldedLetter(c) : QChar(u' '));
    }
    // The article comes off after the letters are folded, so one written with alef wasla is
    // recognised too.
    QStringList words = letters.split(u' ', Qt::SkipEmptyParts);
    for (QString &word : words)
        word = withoutArabicArticle(word);
    return words.join(u' ');
}

QStringList HelpIndex::searchTerms(const QString &text, Lang lang)
{
    QStringList terms;
    // A repeated word is kept once, because answer() measures its majority against the number of
    // terms.
    for (const QString &word : folded(text).split(u' ', Qt::SkipEmptyParts))
        if (!stopWords(lang).contains(word) && !terms.contains(word))
            terms.append(word);
    return terms;
}

HelpIndex::HelpIndex(Database &database) : _database(database)
{
    Database::Transaction transaction(_database);
    // The slug and language are stored but not searchable, so a question word that equals a
    // language code hits nothing through them.
    _database.exec(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS help_index USING fts5("
                                  "slug UNINDEXED, lang UNINDEXED, title, keywords, body,"
                                  " tokenize = 'unicode61 remove_diacritics 2')"));
    // The table may remain from an earlier run. Without the delete its articles would be stored
    // twice, and answer(), which counts rows as word hits, would count them double.
    _database.exec(QStringLiteral("DELETE FROM help_index"));
    for (const HelpArticle &article : helpArticles())
        _database.exec(QStringLiteral("INSERT INTO help_index (slug, lang, title, keywords, body) VALUES (?, ?, ?, ?, ?)"),
                       {article.slug, langCode(article.lang), folded(article.title), folded(article.keywords),
                        folded(article.steps.join(u' '))});
    transaction.commit();
}

std::optional<HelpArticle> HelpIndex::answer(const QString &question, Lang lang)
{
    const QStringList terms = searchTerms(question, lang);
    if (terms.isEmpty())
        return std::nullopt;

    struct Score {
        int words = 0;
        double rank = 0;  // bm25: lower is better
    };
    QHash<QString, Score> scores;
    // One query per word, because FTS5 joins several words with AND and would then find just the
    // articles that hold them all. A row returned here means one more word found in that article.
    for (const QString &term : terms) {
        for (const QSqlRecord &row :
             _database.all(QStringLiteral("SELECT slug, bm25(help_index) FROM help_index WHERE help_index MATCH ? AND lang = ?"),
                           {matchExpression(term), langCode(lang)})) {
            Score &score = scores[row.value(0).toString()];
            ++score.words;
            score.rank += row.value(1).toDouble();
        }
    }
    // The number of words found decides first, and bm25 only breaks a tie: with two words each, a
    // rank of -3.1 beats -1.4, so the larger rank counts as the lesser score.
    const auto best = std::max_element(scores.cbegin(), scores.cend(), [](const Score &a, const Score &b) {
        return a.words != b.words ? a.words < b.words : a.rank > b.rank;
    });
    // The end check comes first because nothing may have matched. The share must be more than
    // half: one hit is enough for one term, two terms need both, three need two and four need
    // three.
    if (best == scores.cend() || best->words * 2 <= terms.size())
        return std::nullopt;
    for (const HelpArticle &article : helpArticles())
        if (article.slug == best.key() && article.lang == lang)
            return article;
    return std::nullopt;
}
