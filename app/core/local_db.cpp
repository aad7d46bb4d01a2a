#include "local_db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QStandardPaths>
#include <QtGlobal>

#include "simdjson_json.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <filesystem>
#include <map>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

// How the file is kept (docs/local-store.md has the whole story):
// - In memory, every store is an ordered map from key to the raw JSON text of
//   the value, a view into the bytes that were read from the file or written to
//   it ("chunks"). Values are parsed only when read.
// - A commit appends one line per write and fsyncs. A commit of several lines
//   first writes them to a journal beside the file ("quibel.db-journal",
//   fsynced, with the file's length before the append and a checksum), so that
//   an interrupted append is completed from the journal on the next open.
// - Compaction writes the live records to a new file, fsyncs it and renames it
//   over the old one.

namespace {

namespace dom = simdjson::dom;

constexpr qsizetype kPadding = simdjson::SIMDJSON_PADDING;
constexpr std::string_view kFormatMember = "quibelar_store";
constexpr qint64 kFormatVersion = 1;
// Compaction also runs when superseded bytes outgrow the live ones by this much
// (a large record rewritten often makes few lines but many bytes).
constexpr qint64 kCompactFloorBytes = 1 << 20;

QByteArray headerLine(qint64 version)
{
    return "{\"version\":" + QByteArray::number(version) + ",\"" + QByteArray(kFormatMember.data(), kFormatMember.size())
        + "\":" + QByteArray::number(kFormatVersion) + "}\n";
}

QString journalPath(const QString &path) { return path + QStringLiteral("-journal"); }
QString compactPath(const QString &path) { return path + QStringLiteral(".compact"); }
QString lockPath(const QString &path) { return path + QStringLiteral(".lock"); }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// ---------------------------------------------------------------------------
// Platform: durable writes.

bool syncFile(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
#elif defined(Q_OS_DARWIN)
    return fcntl(file.handle(), F_FULLFSYNC) != -1 || ::fsync(file.handle()) == 0;
#else
    return ::fdatasync(file.handle()) == 0;
#endif
}

// Makes the creation, removal or renaming of a file in `dir` durable. Windows
// has no such call: NTFS logs its metadata, and renames are written through.
bool syncDirectory(const QString &dir)
{
#ifdef Q_OS_WIN
    Q_UNUSED(dir);
    return true;
#else
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#endif
}

bool replaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

QString directoryOf(const QString &path) { return QFileInfo(path).absolutePath(); }

// `chunk` > 0 splits the write into calls of at most that many bytes.
bool writeAll(QFile &file, QByteArrayView bytes, qint64 chunk)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 size = chunk > 0 ? std::min(chunk, bytes.size() - done) : bytes.size() - done;
        if (file.write(bytes.data() + done, size) != size)
            return false;
        done += size;
    }
    return true;
}

// The whole file, followed by kPadding spare bytes (simdjson reads past the end
// of what it parses).
// A count in the journal's head: a non-negative integer of 64 bits. A float or
// a value beyond range is damage, not something to convert.
qint64 journalCount(const Json &head, const char *name)
{
    const Json &value = head.at(name);
    if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())))
        throw Json::type_error::create(302, std::string("journal member is not a count: ") + name, &value);
    const qint64 count = value.get<qint64>();
    if (count < 0)
        throw Json::type_error::create(302, std::string("journal member is negative: ") + name, &value);
    return count;
}

QByteArray readPadded(QFile &file, const QString &path)
{
    const qint64 size = file.size();
    QByteArray bytes(size + kPadding, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(bytes.data() + done, size - done);
        if (got < 0)
            throw LocalDbError(path, 0, QStringLiteral("cannot be read: %1").arg(file.errorString()));
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done + kPadding);
    std::memset(bytes.data() + done, ' ', kPadding);
    return bytes;
}

// ---------------------------------------------------------------------------
// Writing lines. Texts are escaped as nlohmann::json spells them.

void appendJsonString(QByteArray &out, const QByteArray &utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xf];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

struct LineSpan {
    qsizetype valueOffset = 0;   // of the value's text inside the buffer
    qsizetype valueLength = 0;
    qsizetype lineLength = 0;    // with its newline
};

// One record line: {"key", "deleted" (deletions only), "store" (not for the
// default store), "value" (not for deletions)}. `value` is JSON text.
LineSpan appendLine(QByteArray &out, const QByteArray &store, const QByteArray &key, const char *value,
                    qsizetype valueLength, bool deleted)
{
    LineSpan span;
    const qsizetype start = out.size();
    out += "{\"key\":";
    appendJsonString(out, key);
    if (deleted)
        out += ",\"deleted\":true";
    if (store != "_main") {
        out += ",\"store\":";
        appendJsonString(out, store);
    }
    if (!deleted) {
        out += ",\"value\":";
        span.valueOffset = out.size();
        span.valueLength = valueLength;
        out.append(value, valueLength);
    }
    out += "}\n";
    span.lineLength = out.size() - start;
    return span;
}

// ---------------------------------------------------------------------------
// Reading lines.

bool simdjsonCannotRepresent(simdjson::error_code error)
{
    // Valid JSON that simdjson declines: integers beyond 64 bits, very deep
    // nesting. nlohmann::json decides those.
    return error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE
        || error == simdjson::DEPTH_ERROR;
}

const char *skipString(const char *p)
{
    ++p;
    while (*p != '"') {
        if (*p == '\\')
            ++p;
        ++p;
    }
    return p + 1;
}

// `p` at the first character of a value in valid JSON; returns one past it.
const char *skipValue(const char *p, const char *end)
{
    if (*p == '"')
        return skipString(p);
    if (*p == '{' || *p == '[') {
        int depth = 0;
        do {
            const char c = *p;
            if (c == '"') {
                p = skipString(p);
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            ++p;
        } while (depth > 0);
        return p;
    }
    while (p < end && !isSpace(*p) && *p != ',' && *p != '}' && *p != ']')
        ++p;
    return p;
}

const char *skipSpace(const char *p, const char *end)
{
    while (p < end && isSpace(*p))
        ++p;
    return p;
}

// The raw text of the top-level member "value" of a line already known to be
// a valid JSON object. When "value" is the last member (as every line this
// store writes has it), its text runs to the closing brace and only the short
// members before it are scanned.
std::string_view locateValue(const char *line, size_t length, bool valueIsLast)
{
    const char *end = line + length;
    const char *p = skipSpace(line, end) + 1;
    while (p < end) {
        p = skipSpace(p, end);
        const char *nameStart = p;
        p = skipString(p);
        std::string_view name(nameStart + 1, size_t(p - nameStart - 2));
        if (name.find('\\') != std::string_view::npos)   // spelt with escapes
            name = Json::parse(nameStart, p).get_ref<const std::string &>() == "value" ? "value" : "";
        p = skipSpace(p, end) + 1;   // ':'
        p = skipSpace(p, end);
        if (name == "value") {
            const char *stop;
            if (valueIsLast) {
                stop = end;
                while (isSpace(stop[-1]))
                    --stop;
                --stop;   // the object's '}'
                while (isSpace(stop[-1]))
                    --stop;
            } else {
                stop = skipValue(p, end);
            }
            return {p, size_t(stop - p)};
        }
        p = skipSpace(skipValue(p, end), end);
        if (p < end && *p == ',')
            ++p;
        else
            break;
    }
    return {};
}

struct RecordLine {
    QString key;
    std::string_view store;   // valid until the next parse
    bool hasStore = false;
    bool deleted = false;
    std::string_view value;   // raw text inside the line; empty for deletions
};

// A top-level member of a record line as the rules below need it: its name,
// and its value when that is a text or true. Views into the parser's buffers.
struct TopMember {
    enum class Kind { Text, True, Other };
    std::string_view name;
    Kind kind = Kind::Other;
    std::string_view text;
};

// For lines simdjson declines (integers beyond 64 bits, nesting beyond its
// depth): nlohmann's SAX parser, which keeps no tree and recurses on nothing,
// reports every top-level member in written order, repeats included, so the
// same rules decide both paths.
class TopMemberSax : public nlohmann::json_sax<Json> {
public:
    std::vector<TopMember> members;
    bool rootIsObject = false;
    std::string error;

    bool null() override { return _value(TopMember::Kind::Other); }
    bool boolean(bool value) override { return _value(value ? TopMember::Kind::True : TopMember::Kind::Other); }
    bool number_integer(number_integer_t) override { return _value(TopMember::Kind::Other); }
    bool number_unsigned(number_unsigned_t) override { return _value(TopMember::Kind::Other); }
    bool number_float(number_float_t, const string_t &) override { return _value(TopMember::Kind::Other); }
    bool string(string_t &value) override { return _value(TopMember::Kind::Text, &value); }
    bool binary(binary_t &) override { return _value(TopMember::Kind::Other); }
    bool start_object(std::size_t) override { return _open(true); }
    bool start_array(std::size_t) override { return _open(false); }
    bool end_object() override { return --_depth, true; }
    bool end_array() override { return --_depth, true; }
    bool key(string_t &name) override
    {
        if (_depth == 1)
            members.push_back({_keep(name), TopMember::Kind::Other, {}});
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &failure) override
    {
        error = failure.what();
        return false;
    }

private:
    bool _value(TopMember::Kind kind, const string_t *text = nullptr)
    {
        if (_depth == 1 && !members.empty()) {
            members.back().kind = kind;
            if (text)
                members.back().text = _keep(*text);
        }
        return true;
    }
    bool _open(bool object)
    {
        if (_depth == 0)
            rootIsObject = object;
        else
            _value(TopMember::Kind::Other);
        ++_depth;
        return true;
    }
    std::string_view _keep(const std::string &text) { return _kept.emplace_back(text); }

    int _depth = 0;
    std::deque<std::string> _kept;   // stable addresses for the views
};

// The one parser of lines, for opening and for checking. Each line is fully
// validated by simdjson's DOM parser (a flat tape, no tree of allocations);
// the value's text is then located in the line, never copied.
class LineParser {
public:
    // Empty on success, else what is wrong. `line` must be followed by
    // kPadding readable bytes.
    QString parseRecord(const char *line, size_t length, RecordLine &out)
    {
        out = RecordLine{};
        dom::element root;
        const auto error = _parser.parse(line, length, false).get(root);
        if (error) {
            if (simdjsonCannotRepresent(error))
                return _parseRecordSlowly(line, length, out);
            return QStringLiteral("not valid JSON (%1)").arg(QString::fromLatin1(simdjson::error_message(error)));
        }
        dom::object object;
        if (root.get_object().get(object))
            return QStringLiteral("not a JSON object");
        _members.clear();
        for (const auto [name, value] : object) {
            TopMember member{name, TopMember::Kind::Other, {}};
            bool flag = false;
            if (!value.get_string().get(member.text))
                member.kind = TopMember::Kind::Text;
            else if (!value.get_bool().get(flag) && flag)
                member.kind = TopMember::Kind::True;
            _members.push_back(member);
        }
        return _check(line, length, _members, out);
    }

    // Empty on success. The header: {"version": <integer>, "quibelar_store": 1}.
    QString parseHeader(const char *line, size_t length, qint64 &version)
    {
        Json header;
        try {
            header = Json::parse(line, line + length);
        } catch (const Json::exception &) {
            return QStringLiteral("not a Quibelar store: line 1 is not a store header");
        }
        if (!header.is_object() || !header.contains("version") || !header.contains(kFormatMember)) {
            if (header.is_object() && header.contains("key"))
                return QStringLiteral("not a Quibelar store: line 1 is a record, not the header");
            return QStringLiteral("not a Quibelar store: line 1 is not a store header");
        }
        for (const auto &[name, value] : header.items()) {
            if (name == "codec")
                return QStringLiteral("the store is encoded (\"codec\"), which this store does not support");
            if (name != "version" && name != kFormatMember)
                return QStringLiteral("unexpected member \"%1\" in the header").arg(QString::fromStdString(name));
        }
        // An unsigned value beyond qint64 would be written back negative.
        const Json &versionValue = header["version"];
        if (!versionValue.is_number_integer()
            || (versionValue.is_number_unsigned() && versionValue.get<quint64>() > quint64(std::numeric_limits<qint64>::max())))
            return QStringLiteral("the header's \"version\" is not an integer of 64 bits");
        const Json &format = header[std::string(kFormatMember)];
        if (!format.is_number_integer())
            return QStringLiteral("the header's \"%1\" is not an integer").arg(QLatin1String(kFormatMember));
        if (!format.is_number_unsigned() || format.get<quint64>() != quint64(kFormatVersion))
            return QStringLiteral("unsupported line format %1 (this store reads format %2)")
                .arg(QString::fromStdString(format.dump()))
                .arg(kFormatVersion);
        version = versionValue.get<qint64>();
        return {};
    }

private:
    // The rules of a record line, the same for both paths.
    static QString _check(const char *line, size_t length, const std::vector<TopMember> &members, RecordLine &out)
    {
        bool haveKey = false, haveValue = false, valueIsLast = false;
        for (size_t index = 0; index < members.size(); ++index) {
            const TopMember &member = members[index];
            if (member.name == "key") {
                if (haveKey)
                    return QStringLiteral("\"key\" appears twice");
                if (member.kind != TopMember::Kind::Text)
                    return QStringLiteral("\"key\" is not a text");
                out.key = fromUtf8(member.text);
                haveKey = true;
            } else if (member.name == "store") {
                if (out.hasStore)
                    return QStringLiteral("\"store\" appears twice");
                if (member.kind != TopMember::Kind::Text)
                    return QStringLiteral("\"store\" is not a text");
                out.store = member.text;
                out.hasStore = true;
            } else if (member.name == "deleted") {
                if (member.kind != TopMember::Kind::True)
                    return QStringLiteral("\"deleted\" is not true");
                if (out.deleted)
                    return QStringLiteral("\"deleted\" appears twice");
                out.deleted = true;
            } else if (member.name == "value") {
                if (haveValue)
                    return QStringLiteral("\"value\" appears twice");
                haveValue = true;
                valueIsLast = index + 1 == members.size();
            } else {
                return QStringLiteral("unexpected member \"%1\"").arg(fromUtf8(member.name));
            }
        }
        if (!haveKey)
            return QStringLiteral("no \"key\"");
        if (out.deleted && haveValue)
            return QStringLiteral("a deletion carries a \"value\"");
        if (!out.deleted && !haveValue)
            return QStringLiteral("no \"value\"");
        if (haveValue)
            out.value = locateValue(line, length, valueIsLast);
        return {};
    }

    QString _parseRecordSlowly(const char *line, size_t length, RecordLine &out)
    {
        // nlohmann skips a byte order mark that simdjson refuses.
        if (std::string_view(line, length).starts_with("\xEF\xBB\xBF"))
            return QStringLiteral("not valid JSON (a byte order mark)");
        _slow = std::make_unique<TopMemberSax>();
        if (!Json::sax_parse(line, line + length, _slow.get()))
            return QStringLiteral("not valid JSON (%1)").arg(QString::fromUtf8(_slow->error.c_str()));
        if (!_slow->rootIsObject)
            return QStringLiteral("not a JSON object");
        return _check(line, length, _slow->members, out);
    }

    dom::parser _parser;
    std::vector<TopMember> _members;
    std::unique_ptr<TopMemberSax> _slow;   // owns the texts of the last slow line
};


} // namespace

// ---------------------------------------------------------------------------

LocalDbError::LocalDbError(const QString &file, qint64 line, const QString &message)
    : std::runtime_error((line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message)
                                   : QStringLiteral("%1: %2").arg(file, message))
                             .toStdString())
    , _file(file)
    , _line(line)
    , _message(message)
{
}

namespace {
struct Entry {
    std::string_view value;   // raw JSON text
    qsizetype lineLength;     // of the line that holds it, with its newline
};
using Records = std::map<QString, Entry>;
} // namespace

struct LocalDb::Data {
    QString path;
    Options options;
    std::map<QString, Records> stores;   // may hold emptied stores until compaction
    // The bytes that values point into: the file as read, the lines of each
    // commit, the file written by compaction. Each ends with kPadding spare bytes.
    std::vector<QByteArray> chunks;
    qint64 version = 1;         // the header's "version"
    qint64 headerLength = 0;
    qint64 recordLines = 0;     // record lines in the file
    qint64 live = 0;
    qint64 liveLineBytes = 0;
    qint64 validSize = 0;       // up to the end of the last complete line
    qint64 fileSize = 0;
    QFile file;
    std::unique_ptr<QLockFile> lock;
    bool inTransaction = false;
    mutable dom::parser reader;
    std::map<qint64, ChangeListener> listeners;
    qint64 lastListener = 0;

    // Last store looked up while loading: lines of one store come in runs.
    std::string lastStoreName;
    Records *lastStore = nullptr;

    Records &storeNamed(const QString &name) { return stores[name]; }

    const Records *findStore(const QString &name) const
    {
        const auto found = stores.find(name);
        return found == stores.end() ? nullptr : &found->second;
    }

    bool contains(const QString &store, const QString &key) const
    {
        const Records *records = findStore(store);
        return records && records->count(key) > 0;
    }

    Records &storeForLine(const RecordLine &line)
    {
        const std::string_view name = line.hasStore ? line.store : std::string_view("_main");
        if (!lastStore || name != lastStoreName) {
            lastStoreName.assign(name);
            lastStore = &stores[fromUtf8(name)];
        }
        return *lastStore;
    }

    // One record line in file order: a put (value) or a deletion (nullptr).
    void apply(Records &records, QString &&key, const std::string_view *value, qsizetype lineLength)
    {
        ++recordLines;
        if (!value) {
            const auto found = records.find(key);
            if (found != records.end()) {
                liveLineBytes -= found->second.lineLength;
                records.erase(found);
                --live;
            }
            return;
        }
        liveLineBytes += lineLength;
        const Entry entry{*value, lineLength};
        if (records.empty() || records.rbegin()->first < key) {
            records.emplace_hint(records.end(), std::move(key), entry);
            ++live;
            return;
        }
        const auto at = records.lower_bound(key);
        if (at != records.end() && at->first == key) {
            liveLineBytes -= at->second.lineLength;
            at->second = entry;
        } else {
            records.emplace_hint(at, std::move(key), entry);
            ++live;
        }
    }

    Json parse(const QString &store, const QString &key, std::string_view text, size_t spare = 0) const
    {
        dom::element root;
        const auto error = reader.parse(text.data(), text.size(), false).get(root);
        if (!error)
            return toJson(root, spare);
        try {
            return Json::parse(text);
        } catch (const Json::exception &failure) {
            throw LocalDbError(path, 0, QStringLiteral("the value of \"%1\" in store \"%2\" cannot be read: %3")
                                            .arg(key, store, QString::fromUtf8(failure.what())));
        }
    }

    void mustWrite(const char *what) const
    {
        if (options.readOnly)
            throw LocalDbError(path, 0, QStringLiteral("the store is open read-only"));
        if (inTransaction)
            throw std::logic_error(std::string("LocalDb::") + what + " inside a transaction");
    }
};

// ---------------------------------------------------------------------------
// Loading: one routine for opening (stops at the first damage) and for
// checking (collects every problem). It reads and decides; the repairs it
// plans are carried out by the caller, after everything has been read.

namespace {

struct Journal {
    qint64 offset = 0;     // file length before the transaction's append
    QByteArray bytes;      // its lines, followed by kPadding spare bytes
    qint64 length = 0;     // of the lines
    qint64 lines = 0;
};

struct Plan {
    bool writeHeader = false;    // empty file, or one cut off inside its header
    bool removeJournal = false;
    std::optional<Journal> replay;
};

class Loader {
public:
    Loader(LocalDb::Data &d, QList<LocalDb::Problem> *problems) : _d(d), _problems(problems) {}

    Plan load(const QByteArray &bytes, qint64 size, bool exists)
    {
        Plan plan;
        _d.fileSize = size;
        if (!exists || size == 0) {
            if (exists)
                _note(_d.path, 0, QStringLiteral("empty file: the header is written when the store is next opened for writing"));
            plan.writeHeader = true;
            _readJournal(plan, bytes, 0, 0);
            return plan;
        }
        const char *data = bytes.constData();
        const char *firstNewline = static_cast<const char *>(std::memchr(data, '\n', size_t(size)));
        if (!firstNewline) {
            if (headerLine(1).startsWith(QByteArrayView(data, size))) {
                _note(_d.path, 1, QStringLiteral("incomplete header line left by an interrupted creation: "
                                                 "rewritten on the next open for writing"));
                plan.writeHeader = true;
            } else {
                _fail(_d.path, 1, QStringLiteral("not a Quibelar store: no complete header line"));
            }
            return plan;
        }
        const qint64 headerEnd = firstNewline - data + 1;
        const QString headerProblem = _parser.parseHeader(data, size_t(headerEnd - 1), _d.version);
        if (!headerProblem.isEmpty()) {
            _fail(_d.path, 1, headerProblem);
            return plan;
        }
        _d.headerLength = headerEnd;
        _d.validSize = headerEnd;

        qint64 limit = size;
        _readJournal(plan, bytes, size, headerEnd);
        if (plan.replay)
            limit = plan.replay->offset;

        _loadLines(_d.path, data, headerEnd, limit, 2, true, size == limit);
        if (plan.replay) {
            const Journal &journal = *plan.replay;
            _loadLines(journalPath(_d.path), journal.bytes.constData(), 0, journal.length, 2, false, false);
            _d.validSize = journal.offset + journal.length;
        }
        return plan;
    }

private:
    void _fail(const QString &file, qint64 line, const QString &message)
    {
        if (!_problems)
            throw LocalDbError(file, line, message);
        _problems->append({file, line, message, false});
    }

    void _note(const QString &file, qint64 line, const QString &message)
    {
        if (_problems)
            _problems->append({file, line, message, true});
    }

    // Lines [from, to) of `data`; `lineNumber` is the number of the first.
    // `inFile`: the lines are the store file's own (not the journal's).
    void _loadLines(const QString &file, const char *data, qint64 from, qint64 to, qint64 lineNumber, bool inFile,
                    bool tailAllowed)
    {
        RecordLine line;
        qint64 position = from;
        while (position < to) {
            const char *start = data + position;
            const char *newline = static_cast<const char *>(std::memchr(start, '\n', size_t(to - position)));
            if (!newline) {
                if (tailAllowed)
                    _note(file, lineNumber,
                          QStringLiteral("incomplete last line (%1 bytes) left by an interrupted write: ignored, "
                                         "and cut off on the next write")
                              .arg(to - position));
                else
                    _fail(file, lineNumber, QStringLiteral("no newline at the end of the line"));
                return;
            }
            const qint64 length = newline - start;
            const char *end = skipSpace(start, newline);
            if (end != newline) {   // blank lines are skipped
                const QString problem = _parser.parseRecord(start, size_t(length), line);
                if (problem.isEmpty()) {
                    Records &records = _d.storeForLine(line);
                    _d.apply(records, std::move(line.key), line.deleted ? nullptr : &line.value, length + 1);
                } else {
                    _fail(file, lineNumber, QStringLiteral("damaged line: %1").arg(problem));
                }
            }
            if (inFile)
                _d.validSize = newline - data + 1;
            position = newline - data + 1;
            ++lineNumber;
        }
    }

    // The journal of a multi-line commit that may have been interrupted. It is
    // whole when its first line parses, its length is exact and its checksum
    // matches; only then was the append into the file begun.
    void _readJournal(Plan &plan, const QByteArray &file, qint64 size, qint64 headerEnd)
    {
        const QString path = journalPath(_d.path);
        QFile journalFile(path);
        if (!journalFile.exists())
            return;
        if (!journalFile.open(QIODevice::ReadOnly)) {
            _fail(path, 0, QStringLiteral("the journal cannot be read: %1").arg(journalFile.errorString()));
            return;
        }
        const QByteArray bytes = readPadded(journalFile, path);
        const qint64 total = bytes.size() - kPadding;
        const qsizetype newline = bytes.indexOf('\n');
        Journal journal;
        QByteArray checksum;
        bool whole = false;
        if (newline > 0 && newline < total) {
            try {
                const Json head = Json::parse(bytes.constData(), bytes.constData() + newline);
                journal.offset = journalCount(head, "offset");
                journal.length = journalCount(head, "bytes");
                journal.lines = journalCount(head, "lines");
                checksum = QByteArray::fromStdString(head.at("sha256").get<std::string>());
                const QByteArrayView lines(bytes.constData() + newline + 1, total - newline - 1);
                whole = head.at("journal") == 1 && lines.size() == journal.length && journal.length > 0
                    && lines.endsWith('\n') && lines.count('\n') == journal.lines
                    && QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex() == checksum;
                if (whole)
                    journal.bytes = bytes.mid(newline + 1);
            } catch (const Json::exception &) {
                whole = false;
            }
        }
        plan.removeJournal = true;
        if (!whole) {
            _note(path, 0, QStringLiteral("incomplete journal of a transaction that never committed: discarded"));
            return;
        }
        // A journal is replayed only over the very append it records: from its
        // offset the file holds a beginning of its lines, then at most a torn
        // rest without a newline (a power cut can leave zeros). A complete
        // line that differs proves a journal of another file or moment, and
        // replaying it would cut off every later line.
        const bool fits = headerEnd > 0 && journal.offset >= headerEnd && journal.offset <= size
            && file.at(journal.offset - 1) == '\n';
        if (!fits) {
            _fail(path, 0, QStringLiteral("journal that does not belong to this file (its offset %1 is not the start "
                                          "of a line): refused; nothing was changed")
                               .arg(journal.offset));
            return;
        }
        const QByteArrayView tail(file.constData() + journal.offset, size - journal.offset);
        const QByteArrayView lines(journal.bytes.constData(), journal.length);
        if (tail.size() >= lines.size() && tail.first(lines.size()) == lines) {
            _note(path, 0, QStringLiteral("journal of a transaction already whole in the file: removed"));
            return;
        }
        qsizetype same = 0;
        while (same < tail.size() && same < lines.size() && tail[same] == lines[same])
            ++same;
        if (tail.sliced(same).contains('\n')) {
            _fail(path, 0, QStringLiteral("journal that does not match the file from byte %1 (the file holds other "
                                          "lines there): refused; nothing was changed")
                               .arg(journal.offset));
            return;
        }
        _note(path, 0, QStringLiteral("journal of an interrupted transaction (%1 lines): the file's end from byte %2 "
                                      "is replaced by it")
                           .arg(journal.lines)
                           .arg(journal.offset));
        plan.replay = std::move(journal);
    }

    LocalDb::Data &_d;
    QList<LocalDb::Problem> *_problems;
    LineParser _parser;
};

// Reads the store (and journal) at d.path into d. Throws when the file cannot
// be read; damage throws or, with `problems`, is collected.
Plan loadInto(LocalDb::Data &d, QList<LocalDb::Problem> *problems)
{
    QFile file(d.path);
    const bool exists = file.exists();
    QByteArray bytes(kPadding, ' ');
    qint64 size = 0;
    if (exists) {
        if (QFileInfo(d.path).isDir())
            throw LocalDbError(d.path, 0, QStringLiteral("is a folder, not a store"));
        if (!file.open(QIODevice::ReadOnly))
            throw LocalDbError(d.path, 0, QStringLiteral("cannot be opened: %1").arg(file.errorString()));
        bytes = readPadded(file, d.path);
        size = bytes.size() - kPadding;
    }
    Loader loader(d, problems);
    Plan plan = loader.load(bytes, size, exists);
    d.chunks.push_back(std::move(bytes));
    if (plan.replay)
        d.chunks.push_back(plan.replay->bytes);
    d.lastStore = nullptr;
    return plan;
}

[[noreturn]] void writeFailed(const QString &path, const QFile &file)
{
    throw LocalDbError(path, 0, QStringLiteral("cannot be written: %1").arg(file.errorString()));
}

} // namespace

// ---------------------------------------------------------------------------

LocalDb::LocalDb() : d(std::make_unique<Data>()) {}

LocalDb::~LocalDb() = default;

std::unique_ptr<LocalDb> LocalDb::open()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!QDir().mkpath(dir))
        throw LocalDbError(dir, 0, QStringLiteral("the folder cannot be created"));
    return openFile(dir + QStringLiteral("/quibel.db"));
}

std::unique_ptr<LocalDb> LocalDb::openFile(const QString &path)
{
    return openFile(path, Options{});
}

std::unique_ptr<LocalDb> LocalDb::openFile(const QString &path, const Options &options)
{
    std::unique_ptr<LocalDb> db(new LocalDb);
    Data &d = *db->d;
    d.path = path;
    d.options = options;
    const bool exists = QFileInfo::exists(path);
    if (!exists && (options.readOnly || !options.create))
        throw LocalDbError(path, 0, QStringLiteral("no such file"));
    if (!exists && !QFileInfo(directoryOf(path)).isDir())
        throw LocalDbError(path, 0, QStringLiteral("its folder does not exist"));

    if (!options.readOnly) {
        d.lock = std::make_unique<QLockFile>(lockPath(path));
        d.lock->setStaleLockTime(0);   // held for the life of the process; only a dead owner frees it
        if (!d.lock->tryLock(0)) {
            if (d.lock->error() == QLockFile::LockFailedError)
                throw LocalDbError(path, 0, QStringLiteral("the store is in use by another program"));
            throw LocalDbError(path, 0, QStringLiteral("the lock file %1 cannot be created").arg(lockPath(path)));
        }
    }

    const Plan plan = loadInto(d, nullptr);
    if (options.readOnly)
        return db;

    // Repairs, now that everything has been read and found sound.
    d.file.setFileName(path);
    if (!d.file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw LocalDbError(path, 0, QStringLiteral("cannot be opened for writing: %1").arg(d.file.errorString()));
    if (plan.writeHeader) {
        const QByteArray header = headerLine(d.version);
        if (!d.file.resize(0) || d.file.write(header) != header.size() || !syncFile(d.file))
            writeFailed(path, d.file);
        if (!exists && !syncDirectory(directoryOf(path)))
            throw LocalDbError(path, 0, QStringLiteral("its folder cannot be synced"));
        d.headerLength = d.validSize = d.fileSize = header.size();
    }
    if (plan.replay) {
        const Journal &journal = *plan.replay;
        if (!d.file.resize(journal.offset) || !d.file.seek(journal.offset)
            || d.file.write(journal.bytes.constData(), journal.length) != journal.length || !syncFile(d.file))
            writeFailed(path, d.file);
        d.fileSize = d.validSize = journal.offset + journal.length;
    }
    if (plan.removeJournal && QFile::exists(journalPath(path)) && !QFile::remove(journalPath(path)))
        throw LocalDbError(journalPath(path), 0, QStringLiteral("the journal cannot be removed"));
    QFile::remove(compactPath(path));   // left by a compaction that was interrupted
    return db;
}

LocalDb::Report LocalDb::check(const QString &path)
{
    LocalDb db;
    db.d->path = path;
    db.d->options.readOnly = true;
    if (!QFileInfo::exists(path))
        throw LocalDbError(path, 0, QStringLiteral("no such file"));
    Report report;
    loadInto(*db.d, &report.problems);
    report.openable = std::none_of(report.problems.cbegin(), report.problems.cend(),
                                   [](const Problem &problem) { return !problem.recoverable; });
    report.stats = db.stats();
    return report;
}

QString LocalDb::path() const { return d->path; }

bool LocalDb::isReadOnly() const { return d->options.readOnly; }

QString LocalDb::tableStore(qint64 company, const QString &table)
{
    return QStringLiteral("c%1.%2").arg(QString::number(company), table);
}

QString LocalDb::outboxStore(qint64 company) { return QStringLiteral("c%1._outbox").arg(company); }

QString LocalDb::metaStore() { return QStringLiteral("meta"); }

QString LocalDb::defaultStore() { return QStringLiteral("_main"); }

// ---------------------------------------------------------------------------
// Reading.

std::optional<Json> LocalDb::get(const QString &store, const QString &key) const
{
    const std::optional<std::string_view> value = raw(store, key);
    if (!value)
        return std::nullopt;
    return d->parse(store, key, *value);
}

std::vector<std::pair<QString, Json>> LocalDb::records(const QString &store) const
{
    std::vector<std::pair<QString, Json>> result;
    if (const Records *records = d->findStore(store)) {
        result.reserve(records->size());
        for (const auto &[key, entry] : *records)
            result.emplace_back(key, d->parse(store, key, entry.value));
    }
    return result;
}

QStringList LocalDb::storeNames() const
{
    QStringList names;
    for (const auto &[name, records] : d->stores) {
        if (!records.empty())
            names.append(name);
    }
    return names;
}

void LocalDb::forEachRaw(const QString &store,
                         const std::function<void(const QString &key, std::string_view value)> &visit) const
{
    if (const Records *records = d->findStore(store)) {
        for (const auto &[key, entry] : *records)
            visit(key, entry.value);
    }
}

std::optional<std::string_view> LocalDb::raw(const QString &store, const QString &key) const
{
    const Records *records = d->findStore(store);
    if (!records)
        return std::nullopt;
    const auto found = records->find(key);
    if (found == records->end())
        return std::nullopt;
    return found->second.value;
}

qint64 LocalDb::addChangeListener(ChangeListener listener) const
{
    d->listeners.emplace(++d->lastListener, std::move(listener));
    return d->lastListener;
}

void LocalDb::removeChangeListener(qint64 id) const
{
    d->listeners.erase(id);
}

LocalDb::Stats LocalDb::stats() const
{
    int stores = 0;
    for (const auto &[name, records] : d->stores)
        stores += records.empty() ? 0 : 1;
    return {stores, d->live, d->recordLines - d->live, d->fileSize};
}

// ---------------------------------------------------------------------------
// Writing.

struct LocalDb::Transaction::Pending {
    struct Write {
        QString store;
        QString key;
        LineSpan span;
        bool deleted;
    };
    QByteArray lines;
    std::vector<Write> writes;
    // Whether a record exists after this transaction's writes so far.
    QHash<std::pair<QString, QString>, bool> exists;

    // A put (`value` is JSON text) or a deletion (nullptr).
    void add(const QString &store, const QString &key, const std::string *value)
    {
        const QByteArray storeText = store.toUtf8();
        const QByteArray keyText = key.toUtf8();
        const LineSpan span = appendLine(lines, storeText, keyText, value ? value->data() : nullptr,
                                         value ? qsizetype(value->size()) : 0, !value);
        // Names as they will read back from the file (a lone surrogate does not survive UTF-8).
        Write write{QString::fromUtf8(storeText), QString::fromUtf8(keyText), span, !value};
        exists.insert({write.store, write.key}, value != nullptr);
        writes.push_back(std::move(write));
    }
};

LocalDb::Transaction::Transaction(const LocalDb &db) : _db(db), _p(std::make_unique<Pending>()) {}

LocalDb::Transaction::~Transaction() = default;

void LocalDb::Transaction::put(const QString &store, const QString &key, const Json &value)
{
    // Invalid UTF-8 inside texts is replaced rather than thrown on, as json::encode does.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    _p->add(store, key, &text);
}

void LocalDb::Transaction::remove(const QString &store, const QString &key)
{
    // Deleting what does not exist writes no line.
    const auto pending = _p->exists.constFind({QString::fromUtf8(store.toUtf8()), QString::fromUtf8(key.toUtf8())});
    if (pending != _p->exists.cend() ? *pending : _db.d->contains(store, key))
        _p->add(store, key, nullptr);
}

void LocalDb::transaction(const std::function<void(Transaction &)> &writes)
{
    d->mustWrite("transaction");
    Transaction transaction(*this);
    d->inTransaction = true;
    try {
        writes(transaction);
    } catch (...) {
        d->inTransaction = false;
        throw;
    }
    d->inTransaction = false;
    _commit(transaction);
}

void LocalDb::put(const QString &store, const QString &key, const Json &value)
{
    transaction([&](Transaction &t) { t.put(store, key, value); });
}

void LocalDb::remove(const QString &store, const QString &key)
{
    transaction([&](Transaction &t) { t.remove(store, key); });
}

void LocalDb::_commit(Transaction &transaction)
{
    auto &pending = *transaction._p;
    if (pending.writes.empty())
        return;
    const QByteArray &lines = pending.lines;
    const qint64 start = d->validSize;
    const bool journaled = pending.writes.size() > 1;
    const QString journal = journalPath(d->path);
    try {
        // A line cut off by a crash is dropped before anything is appended.
        if (d->fileSize != start) {
            if (!d->file.resize(start))
                writeFailed(d->path, d->file);
            d->fileSize = start;
        }
        if (journaled) {
            QFile file(journal);
            const QByteArray head = QByteArray::fromStdString(
                Json{{"journal", 1},
                     {"offset", start},
                     {"bytes", lines.size()},
                     {"lines", qint64(pending.writes.size())},
                     {"sha256", QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex().toStdString()}}
                    .dump()) + '\n';
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
                || !writeAll(file, head, d->options.writeChunk) || !writeAll(file, lines, d->options.writeChunk)
                || !syncFile(file))
                writeFailed(journal, file);
            file.close();
            if (!syncDirectory(directoryOf(d->path)))
                throw LocalDbError(journal, 0, QStringLiteral("its folder cannot be synced"));
        }
        if (!d->file.seek(start) || !writeAll(d->file, lines, d->options.writeChunk) || !syncFile(d->file))
            writeFailed(d->path, d->file);
        d->fileSize = d->validSize = start + lines.size();
    } catch (...) {
        // Not committed: take back what may have reached the file.
        if (d->file.resize(start))
            d->fileSize = start;
        if (journaled && !QFile::remove(journal)) {
            QFile stale(journal);
            if (stale.open(QIODevice::WriteOnly | QIODevice::Truncate))   // an empty journal is discarded
                stale.close();
        }
        throw;
    }
    if (journaled)
        QFile::remove(journal);   // if it stays, opening finds it already whole in the file

    QByteArray chunk = std::move(pending.lines);
    chunk.append(kPadding, ' ');
    for (const auto &write : pending.writes) {
        const std::string_view value(chunk.constData() + write.span.valueOffset, size_t(write.span.valueLength));
        d->apply(d->storeNamed(write.store), QString(write.key), write.deleted ? nullptr : &value,
                 write.span.lineLength);
    }
    d->chunks.push_back(std::move(chunk));
    _compactIfWorthwhile();
    for (const auto &[id, listener] : d->listeners) {
        for (const auto &write : pending.writes)
            listener(write.store, write.key);
    }
}

void LocalDb::_compactIfWorthwhile()
{
    const qint64 superseded = d->recordLines - d->live;
    const qint64 deadBytes = d->validSize - d->headerLength - d->liveLineBytes;
    if (superseded > std::max(d->live, d->options.compactFloor)
        || deadBytes > std::max(d->liveLineBytes, kCompactFloorBytes)) {
        try {
            compact();
        } catch (const LocalDbError &error) {
            // The commit stands; the file stays as it is and compaction is
            // tried again after a later commit.
            qWarning("Local store not compacted: %s", error.what());
        }
    }
}

void LocalDb::compact()
{
    d->mustWrite("compact");
    QByteArray content = headerLine(d->version);
    const qsizetype headerLength = content.size();
    content.reserve(headerLength + d->liveLineBytes + kPadding);
    std::vector<LineSpan> spans;
    spans.reserve(size_t(d->live));
    for (const auto &[name, records] : d->stores) {
        const QByteArray storeText = name.toUtf8();
        for (const auto &[key, entry] : records)
            spans.push_back(appendLine(content, storeText, key.toUtf8(), entry.value.data(),
                                       qsizetype(entry.value.size()), false));
    }

    const QString temporary = compactPath(d->path);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        || !writeAll(file, content, d->options.writeChunk) || !syncFile(file)) {
        file.close();
        QFile::remove(temporary);
        writeFailed(temporary, file);
    }
    file.close();
    // A journal is never left behind by a finished commit; make sure of it, so
    // that no old journal meets the new file.
    if (QFile::exists(journalPath(d->path)) && !QFile::remove(journalPath(d->path))) {
        QFile::remove(temporary);
        throw LocalDbError(journalPath(d->path), 0, QStringLiteral("the journal cannot be removed"));
    }
    d->file.close();
    const bool replaced = replaceFile(temporary, d->path);
    if (!replaced)
        QFile::remove(temporary);
    if (!d->file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw LocalDbError(d->path, 0, QStringLiteral("cannot be reopened: %1").arg(d->file.errorString()));
    if (!replaced)
        throw LocalDbError(d->path, 0, QStringLiteral("the compacted file cannot replace it"));
    syncDirectory(directoryOf(d->path));

    const qint64 size = content.size();
    content.append(kPadding, ' ');
    auto span = spans.cbegin();
    for (auto store = d->stores.begin(); store != d->stores.end();) {
        for (auto &[key, entry] : store->second) {
            entry.value = std::string_view(content.constData() + span->valueOffset, size_t(span->valueLength));
            entry.lineLength = span->lineLength;
            ++span;
        }
        store = store->second.empty() ? d->stores.erase(store) : std::next(store);
    }
    d->chunks.clear();
    d->chunks.push_back(std::move(content));
    d->headerLength = headerLength;
    d->recordLines = d->live;
    d->liveLineBytes = size - headerLength;
    d->validSize = d->fileSize = size;
}

// ---------------------------------------------------------------------------
// The application's operations.

Json LocalDb::getMeta(const QString &key) const
{
    return get(metaStore(), key).value_or(Json());
}

void LocalDb::setMeta(const QString &key, const Json &value)
{
    if (value.is_null())
        remove(metaStore(), key);
    else
        put(metaStore(), key, value);
}

QList<Json> LocalDb::rows(qint64 company, const QString &table) const
{
    QList<Json> rows;
    const QString store = tableStore(company, table);
    if (const Records *records = d->findStore(store)) {
        rows.reserve(qsizetype(records->size()));
        for (const auto &[key, entry] : *records) {
            Json row = d->parse(store, key, entry.value, 1);
            if (row.is_object())
                row["_key"] = key;
            rows.append(std::move(row));
        }
    }
    return rows;
}

void LocalDb::putRows(qint64 company, const QString &table, const QList<Json> &rows)
{
    for (const Json &row : rows) {
            if (json::member(row, "id").is_null())
            throw std::invalid_argument("LocalDb::putRows: a row without \"id\"");
    }
    const QString store = tableStore(company, table);
    transaction([&](Transaction &t) {
        for (const Json &row : rows)
            t.put(store, json::text(json::member(row, "id")), row);
    });
}

void LocalDb::putLocal(qint64 company, const QString &table, const QString &key, const Json &row)
{
    if (!row.is_object())
        throw std::invalid_argument("LocalDb::putLocal: the row is not an object");
    Json local = row;
    local["_local"] = true;
    put(tableStore(company, table), key, local);
}

void LocalDb::removeLocal(qint64 company, const QString &table, const QString &key)
{
    remove(tableStore(company, table), key);
}
