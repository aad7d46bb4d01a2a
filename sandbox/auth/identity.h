#pragma once

#include "http/json.h"

#include <QString>

// The signed-in person behind a request.
struct User {
    qint64 id = 0;
    QString email = {};
    QString name = {};
    QString locale = {};
    bool twoFactor = false;
    bool emailVerified = false;
    QString phone = {};
    bool phoneVerified = false;

    // As "auth/me" and sign-in replies show the user.
    Json json() const;
};

enum class Level { None, Read, Write };

// The area of the administration screens (team, roles, integrations): owners
// and admins only, whatever a custom role says.
inline const QString adminArea = QStringLiteral("admin");

// A user's place in the company a request is scoped to.
struct Membership {
    qint64 companyId = 0;
    qint64 userId = 0;
    QString userName = {};
    QString role = {};             // "owner", "admin", "accountant", "cashier", "viewer" or "role:…"
    Json permissions = Json::object();  // area → "none" | "read" | "write", for custom roles
    Json company = Json::object();      // the company record

    Level level(const QString &area) const;
    bool isAdmin() const { return role == u"owner" || role == u"admin"; }
    QString baseCurrency() const;
};
