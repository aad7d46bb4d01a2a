// quibelar-store: checks, dumps, counts and compacts a local store file with
// the application's own store code.

#include "core/local_db.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// These values are the exit statuses promised in usageText, so scripts depend on them and the two
// places must change together.
constexpr int exitFailure = 1;   // the file is missing, unreadable, damaged or in use
constexpr int exitUsage = 2;

const char usageText[] = R"(Usage: quibelar-store COMMAND FILE [OPTIONS]

Checks, dumps, counts and compacts a Quibelar local store file (quibel.db).

Commands:
  check FILE                Verify every line and print each problem with its
                            line number. Problems marked "recoverable" (an
                            incomplete last line or a journal left by a crash)
                            are handled by opening and repaired by the next write.
  dump FILE [--store NAME]  Print each live record as one JSON line
                            {"store": ..., "key": ..., "value": ...}: stores by
                            name, keys in ascending text order.
  stats FILE                Print the number of stores, live records and
                            superseded lines, and the file's size in bytes.
  compact FILE              Rewrite the file with one line per live record.

check, dump and stats never modify the file; compact refuses a store that the
application has open.

Exit status:
  0  success; for check, the store opens as it is (recoverable problems aside)
  1  the file is missing, unreadable, damaged or in use; for check, the store
     cannot be opened as it is
  2  wrong usage
)";

// Writes exactly text.size() bytes, so the length comes from the array and not from a terminator;
// an empty array writes nothing.
void write(FILE *stream, const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
}

void print(const QString &text) { write(stdout, text.toUtf8() + '\n'); }

int usageError(const QString &message)
{
    write(stderr, "quibelar-store: " + message.toUtf8() + "\nTry 'quibelar-store --help'.\n");
    return exitUsage;
}

// Returns the text as a JSON string literal with its quotes and escapes, so callers can paste it
// straight into a JSON line or a message.
QByteArray jsonText(const QString &text) { return QByteArray::fromStdString(Json(text).dump()); }

QString location(const LocalDb::Problem &problem)
{
    return problem.line > 0 ? QStringLiteral("%1:%2").arg(problem.file).arg(problem.line) : problem.file;
}

int check(const QString &path)
{
    const LocalDb::Report report = LocalDb::check(path);
    // Every problem is printed, recoverable or not, before the verdict. The three texts go into
    // one arg() call, so a percent sign in a message is not taken for a placeholder.
    for (const LocalDb::Problem &problem : report.problems)
        print(QStringLiteral("%1: %2%3").arg(location(problem), problem.message,
                                              problem.recoverable ? QStringLiteral(" [recoverable]") : QString()));
    const LocalDb::Stats &stats = report.stats;
    // The verdict rests on openable, not on whether the problem list is empty: a report whose
    // single problem is recoverable, with openable set, prints "opens, after recovery" and returns
    // 0.
    if (!report.openable) {
        const auto damaged = std::count_if(report.problems.cbegin(), report.problems.cend(),
                                           [](const LocalDb::Problem &problem) { return !problem.recoverable; });
        print(QStringLiteral("%1: cannot be opened as it is (%2 unrecoverable problem(s))").arg(path).arg(damaged));
        return exitFailure;
    }
    print(QStringLiteral("%1: %2 (%3 stores, %4 live records, %5 superseded lines)")
              .arg(path, report.problems.isEmpty() ? QStringLiteral("ok") : QStringLiteral("opens, after recovery"))
              .arg(stats.stores)
              .arg(stats.liveRecords)
              .arg(stats.supersededLines));
    return 0;
}

int dump(const QString &path, const std::optional<QString> &onlyStore)
{
    const auto db = LocalDb::openFile(path, {.readOnly = true});
    const QStringList stores = db->storeNames();
    // Tested before any output, so an unknown store name leaves stdout empty and gives a failure
    // status instead of an empty dump.
    if (onlyStore && !stores.contains(*onlyStore)) {
        write(stderr, "quibelar-store: " + path.toUtf8() + ": no store named " + jsonText(*onlyStore) + '\n');
        return exitFailure;
    }
    QByteArray out;
    for (const QString &store : onlyStore ? QStringList{*onlyStore} : stores) {
        const QByteArray storeText = jsonText(store);
        db->forEachRaw(store, [&](const QString &key, std::string_view value) {
            // The value is inserted as it is stored, without parsing or quoting, so it has to be
            // JSON text already. Only the store name and key need jsonText.
            out += "{\"store\":" + storeText + ",\"key\":" + jsonText(key) + ",\"value\":";
            out.append(value.data(), qsizetype(value.size()));
            out += "}\n";
            // Output is gathered and flushed once it passes 1048576 bytes, which bounds memory to
            // about that much plus one record. The test follows a complete record, and the write
            // after the loops sends whatever remains.
            if (out.size() > (1 << 20)) {
                write(stdout, out);
                out.clear();
            }
        });
    }
    write(stdout, out);
    return 0;
}

void printStats(const LocalDb::Stats &stats)
{
    print(QStringLiteral("stores: %1").arg(stats.stores));
    print(QStringLiteral("live records: %1").arg(stats.liveRecords));
    print(QStringLiteral("superseded lines: %1").arg(stats.supersededLines));
    print(QStringLiteral("size: %1 bytes").arg(stats.fileBytes));
}

int stats(const QString &path)
{
    // The temporary returned by openFile lives until the end of this full expression, so the store
    // is still open while printStats reads its figures.
    printStats(LocalDb::openFile(path, {.readOnly = true})->stats());
    return 0;
}

int compact(const QString &path)
{
    // Opened for writing because the file gets rewritten, but with create off so that a mistyped
    // path does not leave a new store behind.
    const auto db = LocalDb::openFile(path, {.create = false});
    // Held by value, so these figures still describe the old file after compact() has run.
    const LocalDb::Stats before = db->stats();
    db->compact();
    const LocalDb::Stats after = db->stats();
    print(QStringLiteral("%1: %2 -> %3 bytes, %4 superseded lines dropped")
              .arg(path)
              .arg(before.fileBytes)
              .arg(after.fileBytes)
              .arg(before.supersededLines));
    return 0;
}

// Takes the list by value because parsing consumes it: the command, the option and the path are
// removed in turn, and anything left over is a usage error.
int run(QStringList args)
{
    // Looked for anywhere in the arguments and ahead of all other parsing, so "dump a.db --help"
    // prints the help and opens nothing.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        write(stdout, usageText);
        return 0;
    }
    if (args.isEmpty())
        return usageError(QStringLiteral("missing COMMAND"));
    const QString command = args.takeFirst();
    static const QStringList commands{QStringLiteral("check"), QStringLiteral("dump"), QStringLiteral("stats"),
                                      QStringLiteral("compact")};
    if (!commands.contains(command))
        return usageError(QStringLiteral("unknown command '%1'").arg(command));

    std::optional<QString> onlyStore;
    // Only dump accepts the option; "stats a.db --store x" ends with "unexpected argument
    // '--store'". The option may stand before or after FILE: from "a.db --store x", remove(1, 2)
    // leaves just "a.db". The loop stops after the first match, so a repeated option stays in the
    // list.
    if (command == QLatin1String("dump")) {
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--store")) {
                if (i + 1 >= args.size())
                    return usageError(QStringLiteral("--store needs a NAME"));
                onlyStore = args[i + 1];
                args.remove(i, 2);
                break;
            }
            if (args[i].startsWith(QLatin1String("--store="))) {
                // The prefix "--store=" is 8 characters long. With nothing after it the name is
                // empty but still set, so dump looks for a store with an empty name instead of
                // printing all of them.
                onlyStore = args[i].mid(8);
                args.remove(i);
                break;
            }
        }
    }
    if (args.isEmpty())
        return usageError(QStringLiteral("%1: missing FILE").arg(command));
    const QString path = args.takeFirst();
    if (!args.isEmpty())
        return usageError(QStringLiteral("%1: unexpected argument '%2'").arg(command, args.first()));

    if (command == QLatin1String("check"))
        return check(path);
    if (command == QLatin1String("dump"))
        return dump(path, onlyStore);
    if (command == QLatin1String("stats"))
        return stats(path);
    // Reached for any command not matched above, which the earlier list check limits to "compact".
    // A command added to that list without its own branch here would compact the file.
    return compact(path);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quibelar-store"));
    try {
        QStringList args = QCoreApplication::arguments();
        // Drops the program name, so run() sees the command first.
        args.removeFirst();
        const int status = run(args);
        std::fflush(stdout);
        return status;
    } catch (const LocalDbError &error) {
        write(stderr, QByteArray("quibelar-store: ") + error.what() + '\n');
    } catch (const std::exception &error) {
        write(stderr, QByteArray("quibelar-store: ") + error.what() + '\n');
    }
    // Reached only after a caught exception, so errors thrown while opening or reading a store end
    // with status 1 and a message on stderr.
    return exitFailure;
}
