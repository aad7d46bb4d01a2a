#pragma once

// The one catalogue of everything a signed-in user can open from the home
// shell, built afresh from the current language and the user's role in the
// open company.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AppState;
class QWidget;

// What an entry opens: a screen of another area, the resource list of one
// resource description, or a report.
struct NavTarget {
    enum class Kind { Screen, ResourceList, Report, TableReport };
    Kind kind;
    QString name;     // screen class, resource description or report kind
    QString variant;  // e.g. "sales" or "purchase" documents, a catalogue tab
};

struct NavEntry {
    QString key;
    QString icon;  // a Material icon name
    QString label;
    std::function<QWidget *()> builder;  // empty for a group
    QList<NavEntry> children;            // only for a group; one level deep

    bool isGroup() const { return !builder; }
};

struct NavSection {
    QString title;
    QList<NavEntry> entries;
};

// Turns a target into a builder of its screen. Screens that do not exist yet
// get a "coming soon" page with the entry's title.
using NavScreenFactory = std::function<std::function<QWidget *()>(const NavTarget &, const QString &label)>;

// The complete menu in the current language; administration entries only for
// administrators.
QList<NavSection> _fullMenu(bool isAdmin, const NavScreenFactory &factory);

// The menu the user of `state` may see.
QList<NavSection> buildMenu(const AppState &state, const NavScreenFactory &factory);

// The first entry with that key: sections in order, entries in order, each
// entry followed by its children.
std::optional<NavEntry> _find(const QList<NavSection> &sections, const QString &key);

// The permission area of an entry key for custom roles; nothing when the
// entry belongs to no area.
std::optional<QString> navPermissionArea(const QString &key);
