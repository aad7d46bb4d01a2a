#pragma once

class Database;

// Creates the tables the sandbox needs when they are missing, so that a data
// folder from an earlier run is reused as it is.
void createSchema(Database &database);
