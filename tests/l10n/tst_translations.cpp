/*
 * Extracts the translatable texts into a temporary copy of each catalogue with lupdate, reads that
 * copy into a list of messages and reports each one that is unfinished, empty or has lost a
 * placeholder. The committed catalogues are only read, so a run leaves them unchanged. A second
 * test switches the application between Arabic, Turkish and English and looks up sample texts,
 * which shows that the compiled catalogues are present and that plural forms are chosen by count.
 * The paths of the catalogues, the sources and lupdate are macros that the build has to define.
 */
#include "l10n/language_catalog.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Keeps the Arabic and Turkish catalogues complete: every text of the
// application's sources must have a finished, non-empty translation that keeps
// the source's placeholders. The sources are extracted afresh, so a text added
// to the code without a translation fails here.

namespace {

struct Message {
    QString context;
    QString source;
    QStringList translations;  // one per numerus form, or one
    QString type;               // "unfinished", "vanished", "obsolete" or empty
    bool numerus = false;
};

// Reads the file as a stream and relies on its order: a context's name comes before its messages,
// and a message's source before its translation. The end of the translation completes the message.
// An unreadable or malformed file ends the whole run.
QList<Message> readCatalogue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            // Starts from a clean message so that no forms of the previous one remain, while the
            // context carries over until the next name.
            current = Message{context, {}, {}, {}, xml.attributes().value(QStringLiteral("numerus")) == u"yes"};
        } else if (name == u"source") {
            current.source = xml.readElementText();
        } else if (name == u"translation") {
            current.type = xml.attributes().value(QStringLiteral("type")).toString();
            // A plain translation's text, or the forms of a numerus one.
            QString text;
            while (!xml.atEnd()) {
                xml.readNext();
                // Line breaks between plural forms also end up in this text. That does no harm, as
                // the text is used only when there are no forms.
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == u"numerusform")
                    current.translations.append(xml.readElementText());
                else if (xml.isEndElement() && xml.name() == u"translation")
                    break;
            }
            // An empty translation becomes one empty string here, so the test finds it instead of
            // looping over nothing.
            if (current.translations.isEmpty())
                current.translations.append(text);
            messages.append(current);
        }
    }
    // The loop also ends at a syntax error, so without this check a damaged file would pass as a
    // short one.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

// Finds %n, %1 and %L1 and the like. As a set, it ignores order and repetition, so a translation
// may move %2 in front of %1, but %1 and %L1 count as different.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(?:n|L?\\d+)"));
    QSet<QString> found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        found.insert(match.next().captured());
    return found;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogueIsComplete_data();
    void catalogueIsComplete();
    void compiledCataloguesLoad_data();
    void compiledCataloguesLoad();
};

void TestTranslations::catalogueIsComplete_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<bool>("pluralsOnly");
    // The build passes the paths as one string separated by |, and the file name after the last
    // slash names the row.
    for (const QString &path : QStringLiteral(QUIBELAR_TS_FILES).split(u'|'))
        QTest::newRow(qPrintable(path.section(u'/', -1))) << path << false;
    QTest::newRow("English plural forms") << QStringLiteral(QUIBELAR_PLURALS_TS) << true;
}

void TestTranslations::catalogueIsComplete()
{
    QFETCH(QString, catalogue);
    QFETCH(bool, pluralsOnly);

    // Extract the sources into a copy, as the update target would, so the
    // check sees texts that the committed file does not have yet.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("catalogue.ts"));
    QVERIFY(QFile::copy(catalogue, copy));
    // The copy takes over the permissions of the original, which may be read-only, and lupdate has
    // to write to it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // With -no-obsolete, entries whose text has left the sources are dropped from the copy and are
    // not reported as problems.
    QProcess lupdate;
    QStringList options{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                        QStringLiteral("-no-obsolete")};
    if (pluralsOnly)
        options << QStringLiteral("-pluralonly");
    lupdate.start(QStringLiteral(LUPDATE_EXECUTABLE), options + QStringList{QStringLiteral(APP_SOURCE_DIR), QStringLiteral("-ts"), copy});
    QVERIFY(lupdate.waitForFinished(120'000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    const QList<Message> messages = readCatalogue(copy);
    QVERIFY2(!messages.isEmpty(), "the sources hold no translatable text");
    QStringList problems;
    for (const Message &message : messages) {
        const QString where = message.context + u": \"" + message.source + u'"';
        if (!message.type.isEmpty()) {
            problems << where + u" is " + message.type;
            continue;
        }
        for (const QString &translation : message.translations) {
            // For a plural source "%n of %1", the form "two of %1" is accepted, but "two" alone is
            // reported because %1 is missing.
            QSet<QString> expected = placeholders(message.source);
            // A plural form may say its count in words ("two records"): only
            // %n may be left out, and only there.
            if (message.numerus && !translation.contains(u"%n"))
                expected.remove(QStringLiteral("%n"));
            if (translation.trimmed().isEmpty())
                problems << where + u" has an empty translation";
            else if (placeholders(translation) != expected)
                problems << where + u" does not keep its placeholders: \"" + translation + u'"';
        }
    }
    // The problems are collected first, so one run lists them all.
    QVERIFY2(problems.isEmpty(),
             qPrintable(u"\n  " + problems.join(u"\n  ")
                        + u"\n  (build the update_translations target, then translate: scripts/ts_fill.py)"));
}

void TestTranslations::compiledCataloguesLoad_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("oneChange");

    QTest::newRow("ar") << int(L::Kind::Ar) << QStringLiteral("لم يحدد الخادم الشركة التي أنشأها.") << QStringLiteral("ألغِ")
                        << QStringLiteral("تغيير واحد بانتظار الإرسال");
    QTest::newRow("tr") << int(L::Kind::Tr) << QStringLiteral("Sunucu hangi şirketi oluşturduğunu bildirmedi.") << QStringLiteral("İptal")
                        << QStringLiteral("Gönderilmeyi bekleyen 1 değişiklik");
    // The first two English samples equal their source texts and would match without a catalogue.
    // The third would not: it would read "1 changes".
    QTest::newRow("en") << int(L::Kind::En) << QStringLiteral("The server did not say which company it created.") << QStringLiteral("Cancel")
                        << QStringLiteral("1 change waiting to be sent");
}

void TestTranslations::compiledCataloguesLoad()
{
    QFETCH(int, language);
    QFETCH(QString, sample);
    QFETCH(QString, cancel);
    QFETCH(QString, oneChange);

    // The application's catalogue and Qt's own travel inside the library.
    LanguageCatalog::apply(L(L::Kind(language)));
    // translate() returns the source text when it finds nothing, so a missing Arabic or Turkish
    // catalogue shows up as a difference.
    QCOMPARE(QCoreApplication::translate("AppState", "The server did not say which company it created."), sample);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // Counts take the language's plural form, English's included.
    QCOMPARE(QCoreApplication::translate("SyncStatus", "%n changes waiting to be sent", nullptr, 1), oneChange);
}

// Translation and QProcess need an application object but no display, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
