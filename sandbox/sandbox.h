#pragma once

#include "settings.h"

#include <memory>

// The whole service: storage, business rules and every route, wired together.
class Sandbox {
public:
    explicit Sandbox(Settings settings);
    ~Sandbox();

    // Seeds the demo data when the database holds no account yet, then reads
    // what the reports keep of it in memory; false when the data was already
    // there.
    bool seedWhenEmpty();
    // Listens on 127.0.0.1; the port, or 0 when it cannot.
    quint16 listen();
    // Lines that tell a newcomer how to sign in.
    QStringList banner() const;

private:
    struct Parts;
    Settings _settings;
    std::unique_ptr<Parts> _parts;
};
