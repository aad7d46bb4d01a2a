#pragma once

#include <QString>

class Database;
class Router;
struct ServerAddress;

// The robot check of registration: the client starts a check, opens its page
// in the browser, where a person confirms it, and polls its state; the
// registration then spends the verified nonce.
class Captcha {
public:
    Captcha(Database &database, const ServerAddress &address) : _database(database), _address(address) {}

    void addRoutes(Router &router);
    // Spends a verified, unexpired nonce; false when there is none.
    bool spend(const QString &nonce);

private:
    QString _state(const QString &nonce);

    Database &_database;
    const ServerAddress &_address;
};
