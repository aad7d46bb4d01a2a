#pragma once

class Companies;
class Database;
class RecordStore;
class Router;

// Creating companies from a template, the template list, and answers to
// invitations.
class CompanyRoutes {
public:
    CompanyRoutes(Database &database, Companies &companies, RecordStore &records)
        : _database(database), _companies(companies), _records(records)
    {
    }

    void addRoutes(Router &router);

private:
    Database &_database;
    Companies &_companies;
    RecordStore &_records;
};
