/*
 * Turns the rows of a spreadsheet into created or updated items and contacts. A static table
 * describes each target: its columns, the words that name them and the writer that stores a
 * record. The header row is first mapped to those columns; each later row then becomes a request
 * body, is matched by key with a stored record, completed, and written in its own savepoint.
 * Problems found on the way are gathered per row and reported, so one refused row does not stop
 * the rows after it.
 */
#include "records/spreadsheet_import.h"

#include "records/sheet_file.h"
#include "storage/audit_log.h"
#include "storage/database.h"
#include "http/fields.h"
#include "auth/identity.h"
#include "ledger/ledger.h"
#include "storage/record_store.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>

namespace {

// The list is built once and never changed, so the pointers that byPath() and columnsOf() hand out
// into it stay valid. Header words are compared with the result of SheetFile::headerKey(), so a
// new one has to be lower case, with single spaces and no underscores, or it will never match.
const QList<ImportTarget> &targets()
{
    static const QList<ImportTarget> list = {
        {"items", "items", "inventory", "sku",
         {
             {"name", CellKind::Translated, {"name", "item name", "الاسم", "اسم الصنف", "ad", "isim", "ürün adı"}},
             {"sku", CellKind::Text, {"sku", "code", "item code", "رمز الصنف", "الرمز", "stok kodu", "kod"}},
             {"barcode", CellKind::Text, {"barcode", "الباركود", "barkod"}},
             {"kind", CellKind::ItemKind, {"kind", "type", "النوع", "tür", "tip"}},
             {"unit", CellKind::Translated, {"unit", "الوحدة", "birim"}},
             {"sale_price", CellKind::Number, {"sale price", "price", "سعر البيع", "satış fiyatı"}},
             {"purchase_price", CellKind::Number, {"purchase price", "cost", "سعر الشراء", "alış fiyatı"}},
         },
         // What the item form starts with.
         {{"kind", "stock"}},
         [](Ledger &ledger, const Membership &member, const Json &data) {
             return ledger.masterData.upsertItem(member, data);
         }},
        {"contacts", "contacts", "contacts", "code",
         {
             {"name", CellKind::Translated, {"name", "الاسم", "ad", "isim", "unvan"}},
             {"code", CellKind::Text, {"code", "الرمز", "الكود", "kod"}},
             {"phone", CellKind::Text, {"phone", "الهاتف", "telefon"}},
             {"email", CellKind::Text, {"email", "e-mail", "البريد الإلكتروني", "e-posta"}},
             {"tax_number", CellKind::Text, {"tax number", "الرقم الضريبي", "vergi numarası", "vergi no"}},
             {"address", CellKind::Text, {"address", "العنوان", "adres"}},
             {"city", CellKind::Text, {"city", "المدينة", "şehir"}},
             {"currency", CellKind::Currency, {"currency", "العملة", "para birimi"}},
             {"type", CellKind::ContactType, {"type", "النوع", "tür", "tip"}},
         },
         Json::object(),
         [](Ledger &ledger, const Membership &member, const Json &data) {
             return ledger.masterData.upsertContact(member, data);
         }},
    };
    return list;
}

// A word of a cell, or of one of its labels, in the form the tables below hold.
std::optional<QString> lookUp(const QString &cell, const QList<std::pair<QString, QStringList>> &words)
{
    // Cells are folded the same way as headers, so "Stoklu_Ürün" meets the label "stoklu ürün" and
    // gives "stock". The codes and labels in the tables must be in that folded form too.
    const QString key = SheetFile::headerKey(cell);
    for (const auto &[code, labels] : words)
        if (key == code || labels.contains(key))
            return code;
    return std::nullopt;
}

std::optional<QString> itemKind(const QString &cell)
{
    static const QList<std::pair<QString, QStringList>> words = {
        {QStringLiteral("stock"), {"stock item", "مخزني", "stoklu ürün"}},
        {QStringLiteral("service"), {"خدمة", "hizmet"}},
        {QStringLiteral("bundle"), {"مجمّع", "مجمع", "set"}},
    };
    return lookUp(cell, words);
}

// is_customer and is_supplier of a type cell.
std::optional<std::pair<bool, bool>> contactType(const QString &cell)
{
    static const QList<std::pair<QString, QStringList>> words = {
        {QStringLiteral("customer"), {"عميل", "müşteri"}},
        {QStringLiteral("supplier"), {"مورد", "مورّد", "tedarikçi"}},
        {QStringLiteral("both"), {"كلاهما", "her ikisi", "customer and supplier"}},
    };
    const std::optional<QString> type = lookUp(cell, words);
    if (!type)
        return std::nullopt;
    // "customer" gives {true, false}, "supplier" {false, true} and "both" {true, true}.
    return std::pair{*type != u"supplier", *type != u"customer"};
}

// "12,50" as written where the comma is the decimal sign; grouped thousands
// and anything else are left for the writer to judge.
QString decimalText(QString text)
{
    // Just one comma with digits on both sides matches: "12,50" becomes "12.50", while "1.234,50"
    // and "1,234,567" pass through unchanged.
    static const QRegularExpression decimalComma(QStringLiteral("^[+-]?\\d+,\\d+$"));
    if (decimalComma.match(text).hasMatch())
        text.replace(u',', u'.');
    return text;
}

// Which column of the sheet fills which of the target's columns.
QHash<int, const ImportColumn *> columnsOf(const ImportTarget &target, const SheetRow &header)
{
    // Keyed by sheet column, with pointers into target.columns, so the target must outlive the
    // map. Sheet columns whose header is unknown get no entry, and rowBody() passes over their
    // cells.
    QHash<int, const ImportColumn *> found;
    QSet<const ImportColumn *> taken;
    // Cells come in column order, so of two headers for one member, such as "Price" and "Sale
    // price", the leftmost fills it and the other is left out of the map.
    for (const SheetCell &cell : header.cells) {
        const QString key = SheetFile::headerKey(cell.text);
        for (const ImportColumn &column : target.columns) {
            // The first column of a name counts; a repeated one is ignored.
            if (!taken.contains(&column) && column.headers.contains(key)) {
                found.insert(cell.column, &column);
                taken.insert(&column);
                break;
            }
        }
    }
    // The other columns may be absent from the sheet; their members are then left out of each
    // row's body.
    if (!taken.contains(&target.columns.first()))
        throw HttpError::invalid(QStringLiteral("file"), {Msg::ImportColumnMissing, {QString::fromLatin1(target.columns.first().member)}});
    return found;
}

// The request body of one row, before it is matched with a stored record.
// Empty cells are left out, so an update keeps what they would have changed.
Json rowBody(const QHash<int, const ImportColumn *> &columns, const SheetRow &row, Lang lang, FieldErrors &problems)
{
    Json body = Json::object();
    for (const SheetCell &cell : row.cells) {
        // A column without an entry in the map gives a null pointer here, which the check below
        // skips.
        const ImportColumn *column = columns.value(cell.column);
        const QString text = SheetFile::cellText(cell.text);
        if (!column || text.isEmpty())
            continue;
        const char *member = column->member;
        switch (column->kind) {
        case CellKind::Text:
            body[member] = text;
            break;
        case CellKind::Translated:
            // The body gets an object with a single entry, under the request's language. For an
            // update, keepOtherLanguages() later adds the entries the record already has.
            body[member] = Json{{langCode(lang).toStdString(), text}};
            break;
        case CellKind::Number:
            // The number stays a string; whether it is a valid amount is decided by the writer.
            body[member] = decimalText(text);
            break;
        case CellKind::Currency:
            body[member] = text.toUpper();
            break;
        case CellKind::ItemKind:
            // An unknown word goes on as it is, for the writer to refuse.
            body[member] = itemKind(text).value_or(text);
            break;
        case CellKind::ContactType:
            // The body has two flags and no member for the word itself, so an unknown word could
            // not reach the writer to be refused there. It is recorded as a problem here instead.
            if (const auto flags = contactType(text)) {
                body["is_customer"] = flags->first;
                body["is_supplier"] = flags->second;
            } else {
                problems.emplace_back(QString::fromLatin1(member), Text{Msg::FieldChoice, {QString::fromLatin1(member)}});
            }
            break;
        }
    }
    return body;
}

// A per-language name of a row that updates a record keeps the record's
// other languages, as the item and contact forms do.
void keepOtherLanguages(const ImportTarget &target, const Json &stored, Json &body)
{
    for (const ImportColumn &column : target.columns) {
        if (column.kind != CellKind::Translated || !body.contains(column.member))
            continue;
        // Without a stored object there is nothing to merge, and the body keeps the row's single
        // entry.
        const Json before = stored.value(column.member, Json());
        if (!before.is_object())
            continue;
        // The stored entries come first and the row's entry goes over them: stored English and
        // Arabic names with a new English one give the new English name and the old Arabic one.
        Json merged = before;
        for (const auto &[code, text] : body[column.member].items())
            merged[code] = text;
        body[column.member] = std::move(merged);
    }
}

// Builds the preview from the record the writer returned, not from the cells, so it shows the
// values as stored. A member the record lacks comes out as null, such as the SKU of a contact.
Json previewOf(qint64 row, bool updating, const Json &record, Lang lang)
{
    auto member = [&record](const char *key) { return record.value(key, Json()); };
    return {{"row", row},
            {"action", updating ? "update" : "create"},
            {"name", localized(record.value("name", Json("")), lang)},
            {"code", member("code")},
            {"sku", member("sku")},
            {"phone", member("phone")},
            {"sale_price", member("sale_price")}};
}

QStringList messagesOf(const FieldErrors &problems, Lang lang)
{
    QStringList messages;
    // The report holds just the texts; the field each problem belongs to is dropped.
    for (const auto &[field, problem] : problems)
        messages.append(problem.in(lang));
    return messages;
}

} // namespace

// Gives nullptr for an unknown path; otherwise the pointer is into the static list and is not the
// caller's to delete.
const ImportTarget *ImportTarget::byPath(const QString &path)
{
    for (const ImportTarget &target : targets())
        if (path == QLatin1String(target.path))
            return &target;
    return nullptr;
}

// The first row is the header and the rest are data. Only an HttpError counts as the refusal of a
// row; another exception leaves this method and ends the whole import.
Json SpreadsheetImport::run(const Membership &member, const ImportTarget &target, const QList<SheetRow> &rows,
                            Lang lang)
{
    if (rows.size() < 2)
        throw HttpError::invalid(QStringLiteral("file"), {Msg::ImportNoRows});
    const QHash<int, const ImportColumn *> columns = columnsOf(target, rows.first());
    const QString table = QString::fromLatin1(target.table);
    const QString keyMember = QString::fromLatin1(target.key);
    // Read once before the loop, so it lacks the keys of records this run creates. A second row
    // with such a key is caught by keysInFile instead.
    const QHash<QString, qint64> stored = _ledger.books.records().idsByText(member.companyId, table, keyMember);
    QHash<QString, qint64> keysInFile;  // key → the row that has it first

    qint64 created = 0;
    qint64 updated = 0;
    Json errors = Json::array();
    Json preview = Json::array();
    for (qsizetype index = 1; index < rows.size(); ++index) {
        const SheetRow &row = rows[index];
        FieldErrors problems;
        Json body = rowBody(columns, row, lang, problems);
        const QString key = textOf(body.value(target.key, Json()));
        // Rows without a key are compared neither with each other nor with stored records, so each
        // of them is taken as a new record.
        if (!key.isEmpty()) {
            // If rows 2 and 5 both have the SKU "A1", row 5 is refused with a message naming row
            // 2. The key is kept before row 2 is written, so row 5 is refused even when row 2 is
            // refused as well.
            if (const auto first = keysInFile.constFind(key); first != keysInFile.cend())
                problems.emplace_back(keyMember, Text{Msg::ImportRepeatedKey, {keyMember, key, QString::number(*first)}});
            else
                keysInFile.insert(key, row.number);
        }
        std::optional<Json> before;
        // When the id no longer leads to a record, `before` stays empty and the row is handled as
        // a creation.
        if (const auto match = stored.constFind(key); !key.isEmpty() && match != stored.cend())
            before = _ledger.books.records().find(member.companyId, table, *match);
        if (before) {
            body["id"] = before->at("id");
            // Must come before the write, since until then a translated member holds one language
            // only.
            keepOtherLanguages(target, *before, body);
        } else {
            // Defaults are for new records only: an item row with an empty kind cell creates a
            // stock item, but on an update the kind is left out of the body rather than set back
            // to "stock".
            for (const auto &[name, value] : target.creationDefaults.items())
                if (!body.contains(name))
                    body[name] = value;
        }
        // Checked after both the cells and the key, so a repeated key and an unknown contact type
        // are reported together. Such a row never reaches the writer.
        if (!problems.empty()) {
            errors.push_back({{"row", row.number}, {"messages", messagesOf(problems, lang)}});
            continue;
        }
        try {
            // The audit entry is written inside the savepoint as well, so it stays or goes
            // together with the record it describes.
            Database::Transaction savepoint(_database);
            const Json record = target.write(_ledger, member, body);
            if (before)
                _audit.changed(member, table, *before, record, QStringLiteral("updated"));
            else
                _audit.created(member, table, record);
            savepoint.commit();
            // Counted after the commit, so a refused row adds to neither number and has no
            // preview.
            ++(before ? updated : created);
            preview.push_back(previewOf(row.number, before.has_value(), record, lang));
        } catch (const HttpError &refusal) {
            // A refusal may carry errors per field or just one message; falling back to the
            // message keeps the row from being reported without a reason.
            QStringList messages = messagesOf(refusal.errors, lang);
            if (messages.isEmpty())
                messages.append(refusal.message.in(lang));
            errors.push_back({{"row", row.number}, {"messages", messages}});
        }
    }
    return {{"created", created}, {"updated", updated}, {"errors", errors}, {"preview", preview}};
}
