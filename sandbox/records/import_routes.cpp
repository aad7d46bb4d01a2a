#include "records/import_routes.h"

#include "storage/database.h"
#include "http/multipart.h"
#include "http/router.h"
#include "records/sheet_file.h"

namespace {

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
        const QList<FormPart> fields = parts.value_or(QList<FormPart>());
        const FormPart &file = SheetFile::uploaded(fields);
        const auto dryRunField = std::find_if(fields.cbegin(), fields.cend(),
                                              [](const FormPart &part) { return part.name == u"dry_run"; });
        const bool dryRun = isDryRun(dryRunField == fields.cend() ? nullptr : &*dryRunField);

        const QList<SheetRow> rows = SheetFile::rows(file.data, maxDataRows);
        // A dry run's writes are rolled back when the transaction is left
        // uncommitted: it checks each row by really writing it.
        Database::Transaction transaction(_database);
        const Json report = _import.run(call.member(), *target, rows, call.lang());
        if (!dryRun)
            transaction.commit();
        return Response::json(report);
    });
}
