#include "sync/store_hook_address.h"

#include "auth/secrets.h"
#include "http/server_address.h"

namespace storeHookAddress {

namespace {

const ServerAddress *sandboxAddress = nullptr;

} // namespace

QString pathOf(const QString &token)
{
    return QStringLiteral("api/v1/store-hooks/") + token;
}

void publish(const ServerAddress &address)
{
    sandboxAddress = &address;
}

void assign(Json &row)
{
    if (row.contains("hook_token"))
        return;
    const QString token = secrets::newToken();
    row["hook_token"] = token;
    // Rows written before the sandbox listens (none: it listens before seeding) get a path alone.
    const bool listening = sandboxAddress && !sandboxAddress->base.isEmpty();
    row["webhook_url"] = listening ? sandboxAddress->link(pathOf(token)) : u'/' + pathOf(token);
}

} // namespace storeHookAddress
