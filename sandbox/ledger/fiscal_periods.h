#pragma once

#include "http/json.h"

#include <QList>
#include <QString>

class RecordStore;

// A company's fiscal periods and the rules around them: nothing is written
// into a closed period, periods close oldest first and reopen newest first,
// and a fiscal year is twelve calendar months from 1 January.
class FiscalPeriods {
public:
    FiscalPeriods(RecordStore &records, qint64 company) : _records(records), _company(company) {}

    static bool isClosed(const Json &period);

    // Throws 422 on `field` when `date` lies in a closed period. Dates that no
    // period holds are open: a company need not keep periods at all.
    void requireOpen(const QString &date, const QString &field = QStringLiteral("date"));
    // Throws 422 unless every period before `period` is closed.
    void requireClosable(const Json &period);
    // Throws 422 while a period after `period` is closed.
    void requireReopenable(const Json &period);

    // The periods that start within `year`, oldest first.
    QList<Json> ofYear(int year);
    // Twelve new open monthly periods; throws 422 when the year has periods.
    QList<Json> openYear(int year);
    // Throws 422 unless the year can be closed: it has periods, no earlier
    // year has an open one, and no draft journal entry is dated in it (its
    // result is carried into the next year without them).
    void requireYearClosable(int year);

    // The period as it is once closed or reopened.
    static Json closed(Json period);
    static Json reopened(Json period);

private:
    QList<Json> _all();

    RecordStore &_records;
    qint64 _company;
};
