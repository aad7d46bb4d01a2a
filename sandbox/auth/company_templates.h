#pragma once

#include "http/json.h"
#include "http/messages.h"

#include <QMap>
#include <QString>

class RecordStore;

// The starting data a new company can be created with.
struct CompanyTemplate {
    QString key;
    Msg name;
};

const QList<CompanyTemplate> &companyTemplates();
// Template key → name in `lang`, in the order the company screen offers them.
Json templateNames(Lang lang);
bool isTemplate(const QString &key);

// What a template created, for data that refers to it.
struct StarterData {
    QMap<QString, qint64> accounts;  // by code
    QMap<QString, qint64> taxes;     // by code
    qint64 branch = 0;
    qint64 warehouse = 0;
    qint64 cashBox = 0;
};

// Currencies, taxes, the chart of accounts (when `withChart`), a main branch,
// warehouse and cash box.
StarterData applyTemplate(RecordStore &records, qint64 company, const QString &key, bool withChart,
                          const QString &baseCurrency);
