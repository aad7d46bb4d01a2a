#pragma once

#include "http/json.h"

#include <QString>

struct ServerAddress;

// The address an online store posts a connection's orders to: the sandbox's
// own address, the store-hook path and an unguessable token of the connection.
namespace storeHookAddress {

// The interface path of the token, below "api/v1".
QString pathOf(const QString &token);

// The catalogue writes connections, and is built before the sandbox knows the
// port it listens on; the sandbox hands its address over here once, and the
// address is read when a connection is made.
void publish(const ServerAddress &address);

// Gives a connection its token ("hook_token") and "webhook_url" when it is
// first written; later writes keep both, so the store's setting stays valid.
void assign(Json &row);

} // namespace storeHookAddress
