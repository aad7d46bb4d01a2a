#pragma once

// Items and contacts as their forms hold them: read from a stored record,
// and turned into the body of the outbox operation that creates or changes
// one. The service keeps names per language, so a body carries the stored
// map with only the interface language's entry replaced.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

class AppState;

namespace ItemKinds {

inline const QString stock = QStringLiteral("stock");
inline const QString service = QStringLiteral("service");
inline const QString bundle = QStringLiteral("bundle");

} // namespace ItemKinds

// What one item form may hold at most; its "Add" buttons stop there.
inline constexpr int maxItemUnits = 10;
inline constexpr int maxBundleComponents = 30;

// A further unit of a stock item (a box of 12), as typed.
struct TypedUnit {
    Json id;  // the stored unit's id; null for a row added in the form
    Json storedName;  // the stored unit's name, whose other languages are kept
    QString name;
    QString factor;
    QString barcode;
    QString salePrice;
};

// A stock item taken out when one bundle is sold, as chosen.
struct TypedComponent {
    Json itemId;  // null while no item is chosen
    QString qty;
};

struct TypedItem {
    QString kind = ItemKinds::stock;
    QString name;
    QString sku;
    QString barcode;
    QString salePrice;
    QString purchasePrice;
    bool trackBatches = false;
    bool trackSerials = false;
    QList<TypedUnit> units;
    QList<TypedComponent> components;
};

// The form's values for a stored item: names in the interface language,
// figures without a needless fraction, missing texts empty.
TypedItem typedItem(const AppState &state, const Json &item);

enum class ItemRefusal {
    None,
    NoName,        // nothing is saved and nothing is said: the name box is empty
    NoComponents,  // a bundle needs at least one usable component
};

struct ItemBody {
    ItemRefusal refusal = ItemRefusal::None;
    Json item;  // the operation's data when nothing refused it
};

// The data of "item.upsert": `stored` is the edited item (none for a new
// one), `lang` the language the name was typed in. Unit and component rows
// that cannot be used (no name, no item, a factor or quantity not above zero)
// are left out.
ItemBody itemBody(const TypedItem &typed, const std::optional<Json> &stored, const QString &lang);

// The provisional row of a new item: its body with nothing on hand yet.
Json newItemRow(const Json &body);

// The stock items a bundle may be made of, by name: active ones, and any
// that `bundle` already holds (so an archived component still shows by name
// instead of being dropped on the next save).
QList<Json> componentChoices(const AppState &state, const QList<Json> &items, const std::optional<Json> &bundle);

struct TypedContact {
    QString name;
    QString phone;
    QString taxNumber;
    QString email;
    QString address;
    QString city;
    QString creditLimit;
    QString paymentTerms;
    bool customer = true;
    bool supplier = false;
    Json priceListId;  // null: regular prices
};

TypedContact typedContact(const AppState &state, const Json &contact);

// The data of "contact.upsert"; none when the name is empty.
std::optional<Json> contactBody(const TypedContact &typed, const std::optional<Json> &stored, const QString &lang);

// A refused "item.upsert" or "contact.upsert", to be corrected and sent again
// in place of its outbox operation.
struct RefusedRecord {
    Json data;
    QString replaces;  // the failed operation's uuid; empty for a plain form
};

// The stored record an upsert's data changes: the data itself when it names
// an id, none when it made a new record.
std::optional<Json> editedRecordOf(const Json &data);

// The price lists a customer may be given, by name: active ones, and the one
// `chosen` names even when it has been switched off since.
QList<Json> priceListChoices(const AppState &state, const QList<Json> &lists, const Json &chosen);
