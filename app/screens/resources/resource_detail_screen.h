#pragma once
// One record of a described kind, read-only: its fields, a summary with its
// status, total and actions, its lines, an extra section and its files. It
// closes reporting whether anything changed, so the list reloads only then.

#include "components/ui.h"
#include "records/resource_spec.h"

#include <QPointer>
#include <QWidget>

class AppState;
class AppPage;
class BusyGroup;
class Loader;
class QHBoxLayout;

// The text of a value as the detail view shows it (references aside).
QString displayText(const AppState &state, const FieldSpec &field, const Json &value);

// A field's value, read-only. A reference shows its row's label once the
// choices have loaded (at once when the row embeds the referenced record).
class DisplayValue : public ThemedLabel {
    Q_OBJECT

public:
    DisplayValue(AppState &state, const FieldSpec &field, const Json &value, const Json &row,
                 QWidget *parent = nullptr);

private:
    QCoro::Task<> _resolve(AppState &state, RefSpec ref, Json value);
};

// The lines of a record: one compact row per line.
class LinesTable : public QWidget {
    Q_OBJECT

public:
    LinesTable(AppState &state, F kind, const Json &lines, QWidget *parent = nullptr);
};

class ResourceDetailScreen : public QWidget {
    Q_OBJECT

public:
    ResourceDetailScreen(AppState &state, const ResourceSpec &spec, Json row, QWidget *parent = nullptr);

    const Json &row() const;
    bool changed() const { return _changed; }
    Loader *loader() const { return _loader; }
    bool busy() const;
    // Each does nothing while another request of this record runs.
    QCoro::Task<bool> runRowAction(ActionSpec action);
    QCoro::Task<> edit();
    QCoro::Task<> remove();

private:
    struct Shared;
    QString _base() const;
    QWidget *_build(const Json &row);
    void _fillHeader(const Json &row);
    QWidget *_details(const Json &row);
    QWidget *_summary(const Json &row);
    void _refresh();

    AppState &_state;
    const ResourceSpec &_spec;
    std::shared_ptr<Shared> _shared;
    BusyGroup *_busy;  // actions, "Edit" and "Delete": one request at a time
    AppPage *_page;
    QWidget *_actions;
    QHBoxLayout *_actionsRow;
    Loader *_loader;
    bool _changed = false;
};
