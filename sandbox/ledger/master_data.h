#pragma once

#include "http/json.h"

class Books;
struct Membership;

// Items and contacts: created when the data has no "id", otherwise updated with
// the members the data carries (null clears an optional member).
class MasterData {
public:
    explicit MasterData(Books &books) : _books(books) {}

    Json upsertContact(const Membership &member, const Json &data);
    Json upsertItem(const Membership &member, const Json &data);

private:
    // The stored row of an update (empty for a creation); 404 for an unknown id.
    Json _existing(qint64 company, const QString &table, const Json &data);

    Books &_books;
};
