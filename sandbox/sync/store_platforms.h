#pragma once

#include "http/http.h"
#include "http/json.h"

#include <QList>
#include <QString>

// One line of a store's order, matched to an item by its SKU.
struct StoreOrderLine {
    QString sku;
    double qty = 0;
    double price = 0;  // per unit, as the store charged it
};

// What the books need of an order, whichever platform sent it.
struct StoreOrder {
    QString id;            // the platform's own id: the same order posted again has the same one
    QString number;        // what the shop calls the order ("1042", "#1042")
    QString customerName;
    QString email;         // empty for a guest without one
    QString currency;      // empty when the order names none
    QList<StoreOrderLine> lines;
    bool paid = false;
};

// How one online-store platform signs the orders it posts and shapes them.
class StorePlatform {
public:
    // The platform of a connection's "platform" member; nothing for others.
    static const StorePlatform *named(const QString &platform);

    QString label() const { return _label; }
    // Whether the request carries the HMAC-SHA256 of its raw body under the
    // connection's secret, in this platform's header and encoding. A
    // connection without a secret accepts nothing: anyone could sign for it.
    bool signedBy(const Request &request, const QString &secret) const;
    // The order in the body; 422 naming the members that are missing or wrong.
    StoreOrder read(const Json &body) const;

    enum class Encoding { Base64, Hex };
    using Reader = StoreOrder (*)(const Json &body);
    StorePlatform(QString key, QString label, QByteArray header, Encoding encoding, Reader reader)
        : _key(std::move(key)), _label(std::move(label)), _header(std::move(header)), _encoding(encoding), _reader(reader)
    {
    }

private:
    QString _key;
    QString _label;
    QByteArray _header;
    Encoding _encoding;
    Reader _reader;
};
