#pragma once

#include "auth/identity.h"
#include "http/json.h"

#include <QList>

#include <optional>

class Clock;
class Database;
class RecordStore;

struct Invitation {
    qint64 id;
    qint64 companyId;
    QString email;
    QString role;
};

struct TeamMember {
    User user;
    QString role;
};

// Companies, who belongs to them with which role, and invitations to join.
class Companies {
public:
    Companies(Database &database, RecordStore &records, Clock &clock)
        : _database(database), _records(records), _clock(clock)
    {
    }

    // Stores the company record and returns it with its new "id".
    Json create(Json company);
    std::optional<Json> find(qint64 companyId);
    // Stores a record read by find() back, changed.
    void save(const Json &company);

    void addMember(qint64 companyId, qint64 userId, const QString &role);
    void setRole(qint64 companyId, qint64 userId, const QString &role);
    void removeMember(qint64 companyId, qint64 userId);
    std::optional<Membership> membership(qint64 companyId, const User &user);
    QList<Membership> membershipsOf(const User &user);
    QList<TeamMember> members(qint64 companyId);
    // The display name of a custom role ("role:7"), or nothing.
    std::optional<QString> customRoleName(qint64 companyId, const QString &role);

    qint64 invite(qint64 companyId, const QString &email, const QString &role);
    QList<Invitation> pendingInvitationsFor(const QString &email);
    std::optional<Invitation> pendingInvitation(qint64 invitationId, const QString &email);
    void closeInvitation(qint64 invitationId, const QString &status);

    // A company as "auth/me" lists it for this member.
    static Json listed(const Membership &membership);

private:
    std::optional<Json> _customRole(qint64 companyId, const QString &role);

    Database &_database;
    RecordStore &_records;
    Clock &_clock;
};
