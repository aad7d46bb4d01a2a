/*
 * Connects the bank reconciliation addresses to BankStatements. A handler checks the member's
 * right first, then reads its input, calls one method and wraps the result as JSON. The upload is
 * the one request that is not JSON: uploadOf turns its form parts and file into a StatementUpload.
 * The handlers hold no state, and errors leave them as exceptions.
 */
#include "banking/bank_routes.h"

#include "http/fields.h"
#include "http/multipart.h"
#include "http/router.h"
#include "records/sheet_file.h"

namespace {

const QString area = QStringLiteral("cash");

// The text of a form field, trimmed; empty when the upload has none.
QString formText(const QList<FormPart> &parts, const QString &name)
{
    // Parts with a file name are passed over, so an uploaded file is not taken for a text field.
    // The first fitting part wins.
    for (const FormPart &part : parts)
        if (part.name == name && !part.fileName)
            return QString::fromUtf8(part.data).trimmed();
    return {};
}

// An empty result means one of two things: the field was left out, which is allowed, or it could
// not be read, which adds to problems. The caller has to look at problems to tell them apart.
std::optional<Decimal> formAmount(const QList<FormPart> &parts, const QString &name, FieldErrors &problems)
{
    const QString text = formText(parts, name);
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<Decimal> amount = bankAmount(text, false);
    if (!amount)
        problems.emplace_back(name, Text{Msg::FieldNumber, {name}});
    return amount;
}

// Gathers the problems of all form fields before throwing, so the user sees them together. The
// file is read after that, when the fields are known to be good.
StatementUpload uploadOf(const Request &request)
{
    // A body that is not multipart counts as a form without parts and so ends in the error for the
    // required cash_box_id.
    const QList<FormPart> parts =
        parseMultipart(request.header("Content-Type"), request.body).value_or(QList<FormPart>());
    FieldErrors problems;
    StatementUpload upload;
    const QString box = formText(parts, QStringLiteral("cash_box_id"));
    if (box.isEmpty())
        problems.emplace_back(QStringLiteral("cash_box_id"), Text{Msg::FieldRequired, {QStringLiteral("cash_box_id")}});
    else if (const std::optional<qint64> id = toId(Json(box)))
        upload.cashBoxId = *id;
    else
        problems.emplace_back(QStringLiteral("cash_box_id"), Text{Msg::FieldReference, {QStringLiteral("cash_box_id")}});
    // A long name is cut to the limit rather than refused, and so is the file name below.
    upload.name = formText(parts, QStringLiteral("name")).left(Fields::maxTextLength);
    upload.opening = formAmount(parts, QStringLiteral("opening_balance"), problems);
    upload.closing = formAmount(parts, QStringLiteral("closing_balance"), problems);
    if (!problems.empty())
        throw HttpError::invalid(std::move(problems));
    const FormPart &file = SheetFile::uploaded(parts);
    upload.fileName = file.fileName->left(255);
    // The row limit goes to the sheet reader, so it applies before the rows are turned into
    // statement lines.
    upload.lines = readStatementLines(SheetFile::rows(file.data, BankRoutes::maxLines));
    return upload;
}

// For a removal, which has nothing to send back; the content type is emptied along with the body.
Response noContent()
{
    return {.status = 204, .contentType = {}, .body = {}};
}

} // namespace

void BankRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("bank-statements"), Access::Member, [this](Call &call) {
        call.requireRead(area);
        // Without the parameter the list covers the statements of all the company's boxes.
        const QString box = call.request.param(QStringLiteral("cash_box_id"));
        return Response::json(_statements.list(call.member(), box.isEmpty() ? std::nullopt : toId(Json(box))));
    });
    // The right is checked before the upload is parsed, so a member without it does not cause that
    // work.
    router.api("POST", QStringLiteral("bank-statements"), Access::Member, [this](Call &call) {
        call.requireWrite(area);
        return Response::json(_statements.import(call.member(), uploadOf(call.request), call.lang()), 201);
    });
    router.api("GET", QStringLiteral("bank-statements/{id}"), Access::Member, [this](Call &call) {
        call.requireRead(area);
        return Response::json(_statements.page(call.member(), call.id(), call.lang()));
    });
    router.api("POST", QStringLiteral("bank-statements/{id}/auto-match"), Access::Member, [this](Call &call) {
        call.requireWrite(area);
        return Response::json(_statements.autoMatch(call.member(), call.id(), call.lang()));
    });
    router.api("POST", QStringLiteral("bank-statements/{id}/close"), Access::Member, [this](Call &call) {
        call.requireWrite(area);
        return Response::json(_statements.close(call.member(), call.id(), call.lang()));
    });
    router.api("DELETE", QStringLiteral("bank-statements/{id}"), Access::Member, [this](Call &call) {
        call.requireWrite(area);
        _statements.remove(call.member(), call.id());
        return noContent();
    });
    // Suggesting candidates changes nothing, so the right to read is enough here.
    router.api("GET", QStringLiteral("bank-statement-lines/{id}/candidates"), Access::Member, [this](Call &call) {
        call.requireRead(area);
        return Response::json(_statements.candidates(call.member(), call.id(), call.lang()));
    });
    router.api("POST", QStringLiteral("bank-statement-lines/{id}/match"), Access::Member, [this](Call &call) {
        call.requireWrite(area);
        Fields fields(call.request.json());
        const std::optional<qint64> posting = fields.integer("journal_line_id", Fields::Required);
        // Has to come before the dereference of posting, which is empty when the field is missing.
        fields.check();
        return Response::json(_statements.match(call.member(), call.id(), *posting, call.lang()));
    });
    router.api("POST", QStringLiteral("bank-statement-lines/{id}/unmatch"), Access::Member, [this](Call &call) {
        call.requireWrite(area);
        return Response::json(_statements.unmatch(call.member(), call.id(), call.lang()));
    });
    router.api("POST", QStringLiteral("bank-statement-lines/{id}/create-entry"), Access::Member, [this](Call &call) {
        call.requireWrite(area);
        // Booking writes a journal as well as a match, so both rights are asked for before
        // anything is done.
        call.requireWrite(QStringLiteral("accounting"));
        return Response::json(_statements.createEntry(call.member(), call.id(), call.request.json(), call.lang()));
    });
}
