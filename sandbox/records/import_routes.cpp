#include "records/import_routes.h"

#include "records/csv_reader.h"
#include "storage/database.h"
#include "http/multipart.h"
#include "http/router.h"
#include "records/xlsx_reader.h"

namespace {

HttpError fileProblem(Text problem)
{
    return HttpError::invalid(QStringLiteral("file"), std::move(problem));
}

QList<SheetRow> sheetOf(const QByteArray &bytes)
{
    // The header row comes on top of the data rows.
    const qsizetype maxRows = ImportRoutes::maxDataRows + 1;
    try {
        return looksLikeZip(bytes) ? readXlsx(bytes, maxRows, ImportRoutes::maxPartBytes) : readCsv(bytes, maxRows);
    } catch (const SheetError &error) {
        switch (error.kind) {
        case SheetError::NotSpreadsheet:
            throw fileProblem({Msg::ImportNotSpreadsheet});
        case SheetError::Damaged:
            throw fileProblem({Msg::ImportDamaged});
        case SheetError::NoWorksheet:
            throw fileProblem({Msg::ImportNoWorksheet});
        // A part that unpacks that far holds more rows than are taken.
        case SheetError::TooLarge:
        case SheetError::TooManyRows:
            break;
        }
        throw fileProblem({Msg::ImportTooManyRows, {QString::number(ImportRoutes::maxDataRows)}});
    }
}

// "1" (or true) for a dry run, "0" (or false) for the real one; without the
// field nothing is written.
bool isDryRun(const FormPart *field)
{
    const QString value = field ? QString::fromUtf8(field->data).trimmed().toLower() : QStringLiteral("1");
    if (value == u"1" || value == u"true")
        return true;
    if (value == u"0" || value == u"false")
        return false;
    throw HttpError::invalid(QStringLiteral("dry_run"), {Msg::FieldChoice, {QStringLiteral("dry_run")}});
}

} // namespace

void ImportRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("import/{target}"), Access::Member, [this](Call &call) {
        const ImportTarget *target = ImportTarget::byPath(call.captures.at(0));
        if (!target)
            throw HttpError::notFound();
        call.requireWrite(QString::fromLatin1(target->area));

        const std::optional<QList<FormPart>> parts =
            parseMultipart(call.request.header("Content-Type"), call.request.body);
        const FormPart *file = nullptr;
        const FormPart *dryRunField = nullptr;
        for (const FormPart &part : parts.value_or(QList<FormPart>())) {
            if (part.name == u"file" && part.fileName && !file)
                file = &part;
            else if (part.name == u"dry_run" && !dryRunField)
                dryRunField = &part;
        }
        if (!file || file->data.isEmpty())
            throw fileProblem({Msg::ImportFileMissing});
        if (file->data.size() > maxFileBytes)
            throw fileProblem({Msg::FileTooLarge, {QString::number(maxFileBytes / 1024 / 1024)}});
        const bool dryRun = isDryRun(dryRunField);

        const QList<SheetRow> rows = sheetOf(file->data);
        // A dry run's writes are rolled back when the transaction is left
        // uncommitted: it checks each row by really writing it.
        Database::Transaction transaction(_database);
        const Json report = _import.run(call.member(), *target, rows, call.lang());
        if (!dryRun)
            transaction.commit();
        return Response::json(report);
    });
}
