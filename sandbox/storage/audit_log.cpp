/*
 * Turns changes of business records into history rows kept in the same record store. Creations,
 * edits and deletions differ only in the action word and the changes they hand to _write, which
 * assembles and inserts the entry. The label, subject type and user name are stored as text, so an
 * entry can still be read after its record is gone.
 */
#include "storage/audit_log.h"

#include "http/fields.h"
#include "auth/identity.h"
#include "storage/record_store.h"

namespace {

// The subject types the audit screen names; other tables go by their own name.
QString subjectType(const QString &table)
{
    static const QList<std::pair<const char *, const char *>> types = {
        {"invoices", "invoice"},        {"payments", "payment"},           {"journals", "journal_entry"},
        {"expenses", "expense"},        {"incomes", "income"},             {"contacts", "contact"},
        {"items", "item"},              {"accounts", "account"},           {"cash_boxes", "cash_box"},
        {"taxes", "tax"},               {"employees", "employee"},         {"payrolls", "payroll_run"},
        {"assets", "fixed_asset"},      {"quotes", "quote"},               {"cash_transfers", "cash_transfer"},
        {"stock_transfers", "stock_transfer"}, {"store_connections", "integration"}, {"pos_sessions", "pos_session"},
    };
    for (const auto &[name, type] : types)
        if (table == QLatin1String(name))
            return QString::fromLatin1(type);
    return table;
}

// What people call the record: its number, code or title, else its name in
// the company's language.
QString labelOf(const Json &row, const Membership &member)
{
    // The first member with text wins: a row with an empty number and the code "C-7" is labelled
    // "C-7".
    for (const char *key : {"number", "code", "cheque_no", "title", "period"})
        if (row.contains(key) && !textOf(row[key]).isEmpty())
            return textOf(row[key]);
    // Arabic is used both when the company has no default_locale and when its code names no known
    // language.
    const Lang lang = langFromCode(textOf(member.company.value("default_locale", Json("ar")))).value_or(Lang::Ar);
    return localized(row.value("name", Json("")), lang);
}

} // namespace

void AuditLog::created(const Membership &member, const QString &table, const Json &row)
{
    _write(member, table, row, QStringLiteral("created"), nullptr);
}

void AuditLog::changed(const Membership &member, const QString &table, const Json &before, const Json &after,
                       const QString &action)
{
    Json changes = Json::object();
    // A member absent before counts as null, so one that appears holding null is no change. A
    // total going from 10 to 12 becomes [10, 12]. The stamp is skipped because every replace
    // renews it.
    for (const auto &[key, value] : after.items())
        if (key != "updated_at" && before.value(key, Json()) != value)
            changes[key] = Json::array({before.value(key, Json()), value});
    // Members that disappeared are not seen by the loop above.
    for (const auto &[key, value] : before.items())
        if (!after.contains(key))
            changes[key] = Json::array({value, nullptr});
    _write(member, table, after, action, std::move(changes));
}

void AuditLog::deleted(const Membership &member, const QString &table, const Json &row)
{
    _write(member, table, row, QStringLiteral("deleted"), nullptr);
}

void AuditLog::_write(const Membership &member, const QString &table, const Json &row, const QString &action, Json changes)
{
    Json entry = {{"label", labelOf(row, member)},
                  {"subject_type", subjectType(table)},
                  {"subject_id", row.value("id", Json())},
                  {"action", action},
                  {"user", {{"id", member.userId}, {"name", member.userName}}}};
    // Null means there is nothing to compare; an edit that altered nothing still stores an empty
    // object.
    if (!changes.is_null())
        entry["changes"] = std::move(changes);
    _records.insert(member.companyId, QStringLiteral("audit_logs"), std::move(entry));
}
