#pragma once
// The chart of accounts as an indented tree, read from the local store so it
// opens without a connection. Read-only: accounts are written through the
// accounts records; the printed chart comes from the service.

#include "core/json.h"

#include <QAbstractListModel>
#include <QWidget>

class AppState;
class QListView;

// An account as the tree shows it.
struct AccountLine {
    QString code;
    QString name;
    QString currency;
    int depth = 0;
    bool group = false;
};

// The accounts in the tree's order: by the text of their code, as plain
// text (so "10" comes before "9").
QList<AccountLine> accountLines(const QList<Json> &accounts, const std::function<QString(const Json &)> &nameOf);

class AccountsModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit AccountsModel(QList<AccountLine> lines, QObject *parent = nullptr);

    const AccountLine &line(int row) const { return _lines[row]; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<AccountLine> _lines;
};

class AccountsScreen : public QWidget {
    Q_OBJECT

public:
    explicit AccountsScreen(AppState &state, QWidget *parent = nullptr);

    QListView *tree() const { return _tree; }

private:
    QListView *_tree = nullptr;
};
