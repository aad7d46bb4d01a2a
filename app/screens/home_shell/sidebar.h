#pragma once

#include "nav_menu.h"

#include <QSet>
#include <QWidget>

class AppState;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// One line of the sidebar list: a section title or an entry.
struct SidebarRow {
    enum class Type { Section, Entry };
    Type type;
    QString key;  // empty for a section
    QString label;
    QString icon;
    bool child = false;       // indented below its group
    bool group = false;
    bool open = false;        // a group showing its children
    bool current = false;     // the selected entry: highlighted
    bool holdsCurrent = false;  // a group whose child is selected: emphasised
};

// The rows the sidebar shows for a search text (already trimmed) and the set
// of expanded groups. An entry matches when the search is empty, its label
// contains the text (case-sensitive), or one of its children matches; a
// group is open when expanded or while searching.
QList<SidebarRow> sidebarRows(const QList<NavSection> &menu, const QString &search, const QSet<QString> &expanded,
                              const QString &current);

// The groups whose children include `key`: open when the sidebar is created.
QSet<QString> groupsHolding(const QList<NavSection> &menu, const QString &key);

// The logo, the company chip, the menu search and the menu itself.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 276;

    Sidebar(AppState &state, const QList<NavSection> &menu, const QString &current, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return _search; }

    // What the user did in a sidebar that a rebuilt one takes over, so a
    // refresh in the background loses neither the search nor the open groups.
    struct Memory {
        QString search;
        QSet<QString> expanded;
        bool searching = false;  // the search field had the keyboard
    };
    Memory memory() const;
    void restore(const Memory &memory);
    const QList<SidebarRow> &rows() const { return _rows; }
    // Highlights another entry, opening the groups that hold it; open
    // groups stay open.
    void setCurrent(const QString &key);

Q_SIGNALS:
    void selected(const QString &key);

private:
    void _showRows();
    void _toggle(const QString &key);
    void _focusRow(const QString &key);
    void _revealCurrent();

    QList<NavSection> _menu;
    QString _current;
    QSet<QString> _expanded;
    QLineEdit *_search = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_list = nullptr;
    QVBoxLayout *_listLayout = nullptr;
    QList<SidebarRow> _rows;
};
