#pragma once

// The cards a catalogue list opens on a record: the item card (edit, print,
// PDF) and the contact card (edit, statement of account), in a bottom sheet.

#include "core/catalog_index.h"

#include <QCoroTask>
#include <QWidget>

class AppState;
class QPushButton;

// Opens the card of `record` (a record the server knows) over `context`; an
// "Edit" chosen on it opens the record's form. True when the form queued a
// change, so the list reads the store again.
QCoro::Task<bool> openCatalogCard(QWidget *context, AppState &state, Catalog catalog, Json record);

// The card's content, shown by openCatalogCard (tests reach it through the sheet).
class CatalogCard : public QWidget {
    Q_OBJECT

public:
    CatalogCard(AppState &state, Catalog catalog, const Json &record, QWidget *parent = nullptr);

private:
    QPushButton *_action(const QString &name, const QString &label, const QString &icon);
    // Opens the document at `path` when `button` is pressed.
    void _documentAction(QPushButton *button, const QString &path, bool pdf);

    AppState &_state;
};
