#pragma once

class Clock;
class Database;
class RecordStore;
class Router;
class UrlSigner;
struct ServerAddress;

// Files kept with a business record: uploaded as multipart form data, listed
// per record, opened by a signed address that a browser can follow without the
// sign-in token, and deleted.
class AttachmentRoutes {
public:
    AttachmentRoutes(Database &database, RecordStore &records, Clock &clock, const UrlSigner &signer,
                     const ServerAddress &address)
        : _database(database), _records(records), _clock(clock), _signer(signer), _address(address)
    {
    }

    void addRoutes(Router &router);

    static constexpr qint64 maxBytes = 10 * 1024 * 1024;

private:
    Database &_database;
    RecordStore &_records;
    Clock &_clock;
    const UrlSigner &_signer;
    const ServerAddress &_address;
};
