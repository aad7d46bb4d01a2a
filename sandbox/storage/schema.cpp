#include "storage/schema.h"

#include "storage/database.h"

#include <QStringList>

void createSchema(Database &database)
{
    static const QStringList statements = {
        // Record ids and document numbers.
        QStringLiteral("CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS users ("
                       " id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
                       " password_hash TEXT NOT NULL, locale TEXT NOT NULL,"
                       " two_factor_secret TEXT, email_verified INTEGER NOT NULL DEFAULT 0,"
                       " phone TEXT, phone_verified INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sessions ("
                       " token_hash TEXT PRIMARY KEY,"
                       " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                       " device TEXT, created_at TEXT NOT NULL)"),
        // Reset and verification codes: one live code per user and purpose.
        QStringLiteral("CREATE TABLE IF NOT EXISTS one_time_codes ("
                       " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                       " purpose TEXT NOT NULL, code_hash TEXT NOT NULL, detail TEXT,"
                       " expires_at TEXT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0,"
                       " PRIMARY KEY (user_id, purpose))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS login_challenges ("
                       " challenge_hash TEXT PRIMARY KEY,"
                       " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                       " device TEXT, expires_at TEXT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0)"),
        // A two-step set-up waiting for its first code: the new secret, sealed.
        QStringLiteral("CREATE TABLE IF NOT EXISTS two_factor_setups ("
                       " user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,"
                       " secret TEXT NOT NULL, expires_at TEXT NOT NULL)"),
        // Recovery codes as salted hashes ("salt$hash"); a spent code keeps its row.
        QStringLiteral("CREATE TABLE IF NOT EXISTS recovery_codes ("
                       " id INTEGER PRIMARY KEY,"
                       " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                       " code_hash TEXT NOT NULL, spent_at TEXT)"),
        // Every sign-in attempt on an account, for its history.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sign_ins ("
                       " id INTEGER PRIMARY KEY,"
                       " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                       " result TEXT NOT NULL, method TEXT, channel TEXT NOT NULL, ip TEXT, device TEXT, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS sign_ins_by_user ON sign_ins (user_id, id)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS captchas ("
                       " nonce TEXT PRIMARY KEY, state TEXT NOT NULL, expires_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS companies (id INTEGER PRIMARY KEY, body TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS members ("
                       " company_id INTEGER NOT NULL REFERENCES companies(id) ON DELETE CASCADE,"
                       " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                       " role TEXT NOT NULL, PRIMARY KEY (company_id, user_id))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS invitations ("
                       " id INTEGER PRIMARY KEY,"
                       " company_id INTEGER NOT NULL REFERENCES companies(id) ON DELETE CASCADE,"
                       " email TEXT NOT NULL, role TEXT NOT NULL, status TEXT NOT NULL, created_at TEXT NOT NULL)"),
        // Every business record of every company, one JSON document each.
        QStringLiteral("CREATE TABLE IF NOT EXISTS records ("
                       " company_id INTEGER NOT NULL, tbl TEXT NOT NULL, id INTEGER NOT NULL,"
                       " body TEXT NOT NULL, search_text TEXT NOT NULL, updated_at TEXT NOT NULL,"
                       " PRIMARY KEY (company_id, tbl, id))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS records_by_change ON records (company_id, tbl, updated_at)"),
        // The double-entry ledger: what each document debits and credits.
        // Amounts are whole thousandths of the base currency, so that sums are
        // exact; `amount` is the line's side in the document's own currency.
        QStringLiteral("CREATE TABLE IF NOT EXISTS postings ("
                       " id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL, date TEXT NOT NULL,"
                       " document_type TEXT NOT NULL, document_id INTEGER NOT NULL, document_number TEXT,"
                       " line INTEGER NOT NULL, account_id INTEGER NOT NULL,"
                       " debit_milli INTEGER NOT NULL CHECK (debit_milli >= 0),"
                       " credit_milli INTEGER NOT NULL CHECK (credit_milli >= 0),"
                       " currency TEXT NOT NULL, rate TEXT NOT NULL, amount TEXT NOT NULL,"
                       " branch_id INTEGER, cost_center_id INTEGER, contact_id INTEGER, item_id INTEGER, memo TEXT,"
                       " reversal INTEGER NOT NULL DEFAULT 0,"
                       " CHECK (debit_milli = 0 OR credit_milli = 0))"),
        // In the general journal's order, so that it reads a period's first
        // entries without sorting the whole period.
        QStringLiteral("CREATE INDEX IF NOT EXISTS postings_in_order ON postings"
                       " (company_id, date, document_type, document_id, reversal, line)"),
        // Holding what account reports add up, so that they never read the table itself.
        QStringLiteral("CREATE INDEX IF NOT EXISTS postings_by_account_covering ON postings"
                       " (company_id, account_id, date, branch_id, debit_milli, credit_milli)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS postings_by_contact ON postings (company_id, contact_id, date)"),
        // Each contact's balance on one account (what every customer owes, in
        // the aging and on the home screen) read off the index alone. Only
        // postings with a contact: without the condition the planner takes it
        // for the trial balance too, which needs the branch it does not hold.
        QStringLiteral("CREATE INDEX IF NOT EXISTS postings_by_account_contact ON postings"
                       " (company_id, account_id, contact_id, date, debit_milli, credit_milli)"
                       " WHERE contact_id IS NOT NULL"),
        // The few lines booked to a cost centre, found without reading the
        // period's other postings.
        QStringLiteral("CREATE INDEX IF NOT EXISTS postings_by_cost_center ON postings"
                       " (company_id, cost_center_id, date, account_id, branch_id, debit_milli, credit_milli)"
                       " WHERE cost_center_id IS NOT NULL"),
        // With the line, so that the next line of a document is found in it
        // alone, and no wider index covering the same columns wins instead.
        QStringLiteral("CREATE INDEX IF NOT EXISTS postings_by_document_line ON postings"
                       " (company_id, document_type, document_id, line)"),
        // Bank statements as the bank sent them, and which book line (a
        // posting on the cash box's account) each of their lines stands for.
        // Amounts are exact decimal texts in the cash box's currency. A book
        // line stands for one statement line at most, whichever statement.
        QStringLiteral("CREATE TABLE IF NOT EXISTS bank_statements ("
                       " id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL, cash_box_id INTEGER NOT NULL,"
                       " name TEXT NOT NULL, file_name TEXT NOT NULL, start_date TEXT NOT NULL, end_date TEXT NOT NULL,"
                       " opening_balance TEXT NOT NULL, closing_balance TEXT NOT NULL, status TEXT NOT NULL,"
                       " created_by INTEGER NOT NULL, created_at TEXT NOT NULL, reconciled_at TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS bank_statement_lines ("
                       " id INTEGER PRIMARY KEY,"
                       " statement_id INTEGER NOT NULL REFERENCES bank_statements(id) ON DELETE CASCADE,"
                       " company_id INTEGER NOT NULL, row INTEGER NOT NULL, date TEXT NOT NULL,"
                       " description TEXT NOT NULL, reference TEXT NOT NULL, amount TEXT NOT NULL,"
                       " posting_id INTEGER, match_type TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS bank_statement_lines_by_statement ON bank_statement_lines"
                       " (statement_id, date, row)"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS bank_statement_lines_by_posting ON bank_statement_lines"
                       " (posting_id) WHERE posting_id IS NOT NULL"),
        // Every change of stock, one row per item, warehouse and document
        // line: what a warehouse holds is the sum of its rows, so no stored
        // figure can drift from them. Quantities are whole millionths of the
        // item's base unit, so that sums are exact; a receipt notes its unit
        // cost in the base currency. A void writes the mirror, marked `reversal`.
        QStringLiteral("CREATE TABLE IF NOT EXISTS stock_movements ("
                       " id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL, item_id INTEGER NOT NULL,"
                       " warehouse_id INTEGER NOT NULL, date TEXT NOT NULL, qty_micro INTEGER NOT NULL,"
                       " document_type TEXT NOT NULL, document_id INTEGER NOT NULL, line INTEGER NOT NULL,"
                       " unit_cost TEXT, reversal INTEGER NOT NULL DEFAULT 0)"),
        // Holding the quantity, so that a warehouse's or an item's stock is
        // summed from the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS stock_movements_by_item ON stock_movements"
                       " (company_id, item_id, warehouse_id, qty_micro)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS stock_movements_by_document ON stock_movements"
                       " (company_id, document_type, document_id, reversal)"),
        // Data written before stock was kept as movements holds it only on the
        // items: each item with stock and no movement yet carries its figure
        // into its company's first warehouse once, so the sums start from it.
        QStringLiteral("INSERT INTO stock_movements (company_id, item_id, warehouse_id, date, qty_micro,"
                       " document_type, document_id, line)"
                       " SELECT item.company_id, item.id,"
                       " COALESCE((SELECT MIN(store.id) FROM records store"
                       " WHERE store.company_id = item.company_id AND store.tbl = 'warehouses'), 0),"
                       " date('now'), CAST(ROUND(json_extract(item.body, '$.qty_on_hand') * 1000000) AS INTEGER),"
                       " 'items', item.id, 0 FROM records item"
                       " WHERE item.tbl = 'items' AND json_extract(item.body, '$.qty_on_hand') <> 0"
                       " AND NOT EXISTS (SELECT 1 FROM stock_movements moved"
                       " WHERE moved.company_id = item.company_id AND moved.item_id = item.id)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS devices ("
                       " company_id INTEGER NOT NULL, device_uuid TEXT NOT NULL, user_id INTEGER NOT NULL,"
                       " platform TEXT, first_seen_at TEXT NOT NULL, last_seen_at TEXT NOT NULL,"
                       " PRIMARY KEY (company_id, device_uuid))"),
        // The first answer to each pushed operation, so that a retry gets it again.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sync_results ("
                       " company_id INTEGER NOT NULL, uuid TEXT NOT NULL, result TEXT NOT NULL,"
                       " created_at TEXT NOT NULL, PRIMARY KEY (company_id, uuid))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS attachments ("
                       " id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL,"
                       " owner_type TEXT NOT NULL, owner_id INTEGER NOT NULL, name TEXT NOT NULL,"
                       " mime TEXT NOT NULL, size INTEGER NOT NULL, content BLOB NOT NULL, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS attachments_by_owner ON attachments (company_id, owner_type, owner_id)"),
        // A company's logo and stamp, printed on its documents.
        QStringLiteral("CREATE TABLE IF NOT EXISTS company_assets ("
                       " company_id INTEGER NOT NULL, kind TEXT NOT NULL, mime TEXT NOT NULL, content BLOB NOT NULL,"
                       " updated_at TEXT NOT NULL, PRIMARY KEY (company_id, kind))"),
        // Each payment reminder sent: an invoice is reminded once per chosen day.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sent_reminders ("
                       " company_id INTEGER NOT NULL, invoice_id INTEGER NOT NULL, day INTEGER NOT NULL,"
                       " channel TEXT NOT NULL, recipient TEXT NOT NULL, sent_at TEXT NOT NULL,"
                       " PRIMARY KEY (company_id, invoice_id, day))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS documents ("
                       " id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL, path TEXT NOT NULL,"
                       " parameters TEXT NOT NULL, lang TEXT NOT NULL, created_at TEXT NOT NULL)"),
        // What would have been sent to a customer (the sandbox sends nothing).
        QStringLiteral("CREATE TABLE IF NOT EXISTS sent_messages ("
                       " id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL, invoice_id INTEGER NOT NULL,"
                       " channel TEXT NOT NULL, recipient TEXT NOT NULL, document TEXT NOT NULL,"
                       " sent_by INTEGER NOT NULL, sent_at TEXT NOT NULL)"),
        // Share addresses of invoices: only the token's hash is kept.
        QStringLiteral("CREATE TABLE IF NOT EXISTS shared_invoices ("
                       " token_hash TEXT PRIMARY KEY, company_id INTEGER NOT NULL, invoice_id INTEGER NOT NULL,"
                       " expires_at TEXT NOT NULL, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS payment_links ("
                       " id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL, invoice_id INTEGER NOT NULL,"
                       " cash_box_id INTEGER NOT NULL, gateway TEXT NOT NULL, created_by INTEGER NOT NULL,"
                       " created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS notification_reads ("
                       " company_id INTEGER NOT NULL, user_id INTEGER NOT NULL, key TEXT NOT NULL,"
                       " PRIMARY KEY (company_id, user_id, key))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS announcements ("
                       " id INTEGER PRIMARY KEY, level TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL,"
                       " link_url TEXT, link_label TEXT, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS announcement_dismissals ("
                       " announcement_id INTEGER NOT NULL REFERENCES announcements(id) ON DELETE CASCADE,"
                       " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                       " PRIMARY KEY (announcement_id, user_id))"),
        // Support tickets with both sides of their threads, the service's own
        // support staff, team chat and the assistant's conversations.
        QStringLiteral("CREATE TABLE IF NOT EXISTS support_staff ("
                       " user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS support_tickets ("
                       " id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id) ON DELETE CASCADE,"
                       " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                       " subject TEXT NOT NULL, category TEXT NOT NULL, status TEXT NOT NULL,"
                       " created_at TEXT NOT NULL, last_reply_at TEXT, closed_at TEXT, closed_by INTEGER)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS support_tickets_by_company ON support_tickets (company_id, user_id)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS support_messages ("
                       " id INTEGER PRIMARY KEY, ticket_id INTEGER NOT NULL REFERENCES support_tickets(id) ON DELETE CASCADE,"
                       " user_id INTEGER NOT NULL, is_staff INTEGER NOT NULL, body TEXT NOT NULL, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS support_messages_by_ticket ON support_messages (ticket_id, id)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS chat_messages ("
                       " id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id) ON DELETE CASCADE,"
                       " sender_id INTEGER NOT NULL, peer_id INTEGER NOT NULL, body TEXT NOT NULL, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS chat_messages_by_thread ON chat_messages (company_id, peer_id, sender_id, id)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS chat_reads ("
                       " company_id INTEGER NOT NULL, user_id INTEGER NOT NULL, peer_id INTEGER NOT NULL, last_id INTEGER NOT NULL,"
                       " PRIMARY KEY (company_id, user_id, peer_id))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS assistant_conversations ("
                       " id TEXT PRIMARY KEY, company_id INTEGER NOT NULL, user_id INTEGER NOT NULL, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS assistant_messages ("
                       " id INTEGER PRIMARY KEY, conversation_id TEXT NOT NULL REFERENCES assistant_conversations(id) ON DELETE CASCADE,"
                       " role TEXT NOT NULL, content TEXT NOT NULL, article TEXT, created_at TEXT NOT NULL)"),
    };
    Database::Transaction transaction(database);
    for (const QString &statement : statements)
        database.exec(statement);
    transaction.commit();
}
