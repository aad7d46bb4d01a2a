#pragma once
// One screen for every tabular report: a record to pick first when the
// report is about one (an account's ledger, a contact's statement), the
// period, then the table of the reply and its totals. A contact's statement
// can be shared with the contact as a link.

#include "table_reports.h"

#include <QAbstractTableModel>
#include <QCoroTask>
#include <QWidget>

class AppState;
class Loader;
class PrintMenu;
class QPushButton;
class QStackedLayout;
class QTableView;
class QToolButton;
class RefPicker;
class ReportDateButton;

// The rows of a reply under a report's columns.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    ReportTableModel(QList<ReportColumn> columns, QList<Json> rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ReportColumn> _columns;
    QList<Json> _rows;
};

class TableReportScreen : public QWidget {
    Q_OBJECT

public:
    TableReportScreen(AppState &state, TableReport report, QWidget *parent = nullptr);

    const TableReport &report() const { return _report; }
    QString from() const { return _from; }
    QString to() const { return _to; }
    QString picked() const { return _picked; }
    int reloads() const { return _reloads; }

    // Picks a record, as the picker does.
    void pick(const QString &id);

    RefPicker *picker() const { return _picker; }
    QList<ReportDateButton *> dateButtons() const { return _dates; }
    Loader *loader() const { return _loader; }
    PrintMenu *printMenu() const { return _print; }
    QToolButton *shareButton() const { return _share; }
    QPushButton *exportButton() const { return _export; }
    // The table of the reply shown, if any.
    QTableView *table() const;

    QCoro::Task<bool> exportCsv();
    // Asks for a link to the statement and offers it in a sheet.
    QCoro::Task<> shareLink();

private:
    void _reload();
    void _updateHeader();
    Json _query() const;
    QWidget *_body(const Json &reply);

    AppState &_state;
    TableReport _report;
    QString _from;
    QString _to;
    QString _picked;
    int _reloads = 0;
    Json _shown;
    RefPicker *_picker = nullptr;
    QList<ReportDateButton *> _dates;
    QStackedLayout *_bodyLayout;
    QWidget *_waiting = nullptr;  // the hint shown until a record is picked
    Loader *_loader = nullptr;
    PrintMenu *_print;
    QToolButton *_share = nullptr;
    QPushButton *_export;
};

// The sheet offering a statement's link: the link itself, "Send on
// WhatsApp" and "Copy link", which closes it.
class ShareLinkSheet : public QWidget {
    Q_OBJECT

public:
    ShareLinkSheet(QString url, QString whatsappUrl, QWidget *parent = nullptr);

    QPushButton *whatsappButton() const { return _whatsapp; }
    QPushButton *copyButton() const { return _copy; }
    // What the sheet closes with once the link is on the clipboard.
    static inline const QString copied = QStringLiteral("copied");

private:
    QPushButton *_whatsapp;
    QPushButton *_copy;
};
