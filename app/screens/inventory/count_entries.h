#pragma once
// What a person has entered on a stock count sheet, apart from the widgets
// that show it: the counted quantity of each item, the count of each book
// batch, a batch found that the books do not know, and the serial numbers
// found. It lives as long as the form, whichever lines the search shows, and
// makes the lines the count sends.

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

class CountEntries {
public:
    // The sheet's objects, in order; each item's counted text starts as its
    // book quantity (written as quantities are shown, so 5.0 reads 5),
    // unless one was entered already.
    void load(const Json &sheet);
    const QList<Json> &lines() const { return _lines; }

    QString counted(const QString &itemId) const { return _counted.value(itemId); }
    void setCounted(const QString &itemId, const QString &text) { _counted[itemId] = text; }

    QString batchCounted(const QString &itemId, const QString &batchNo) const;
    QString newBatchNo(const QString &itemId) const { return _newBatchNo.value(itemId); }
    QString newBatchQty(const QString &itemId) const { return _newBatchQty.value(itemId); }
    QString serials(const QString &itemId) const { return _serials.value(itemId); }

    // Each of these returns the item's counted text as it follows: the sum
    // of its batches once any batch is counted, the number of serial numbers
    // for the serial text; the number of the new batch changes nothing else.
    QString setBatchCounted(const QString &itemId, const QString &batchNo, const QString &text);
    QString setNewBatchQty(const QString &itemId, const QString &text);
    void setNewBatchNo(const QString &itemId, const QString &text) { _newBatchNo[itemId] = text; }
    QString setSerials(const QString &itemId, const QString &text);

    // {"item_id", "counted_qty"} of every line with a counted text, in sheet
    // order, with "serials" for items tracked by serial number and "batches"
    // for items tracked by batch whose batches were counted.
    Json countLines() const;

    static QString idOf(const Json &line);
    static bool tracksBatches(const Json &line);
    static bool tracksSerials(const Json &line);

private:
    bool _batchesUsed(const Json &line) const;
    Json _batchLines(const Json &line) const;
    QString _sumBatches(const Json &line);
    const Json *_line(const QString &itemId) const;

    QList<Json> _lines;
    QHash<QString, QString> _counted;
    QHash<QString, QString> _batchCounted;  // by "item id\nbatch number"
    QHash<QString, QString> _newBatchNo;
    QHash<QString, QString> _newBatchQty;
    QHash<QString, QString> _serials;
};
