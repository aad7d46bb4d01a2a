/*
 * Shows the menu as a searchable list with groups that open and close. sidebarRows works out the
 * visible lines from the menu, the search text, the expanded groups and the current key, without
 * touching a widget; _showRows then replaces all row widgets with new ones for that result.
 * Typing, toggling a group, restoring a memory and changing the current entry all alter one of
 * those inputs and go through _showRows. A click on a plain entry only emits `selected`; the
 * highlight moves when setCurrent is called.
 */
#include "sidebar.h"

#include "components/initials.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "theme/icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>

namespace {

constexpr int childIndent = 24;

bool matches(const NavEntry &entry, const QString &search)
{
    if (search.isEmpty() || entry.label.contains(search))
        return true;
    // Keeps a group whose own label does not match. In English, "Cash flow" keeps "Reports"
    // because of one child, and sidebarRows then lists just that child below it.
    return std::any_of(entry.children.begin(), entry.children.end(),
                       [&search](const NavEntry &child) { return matches(child, search); });
}

// One clickable line of the list.
class SidebarItem : public Tappable {
public:
    SidebarItem(const SidebarRow &row, QWidget *parent) : Tappable(parent), _row(row)
    {
        // _revealCurrent and _focusRow find a row by this name, so the prefix has to stay the same
        // in all three places.
        setObjectName(QStringLiteral("menu_") + row.key);
        setAccessibleName(row.label);
        setRadius(ThemeShapes::fieldRadius);
        setCheckable(false);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(10, 7, 10, 7);
        line->setSpacing(10);
        // Spacing inside the line, unlike margins, follows the reading direction.
        if (row.child)
            line->addSpacing(childIndent - line->spacing());
        const ColorRef accent = row.current ? ColorRef(&ThemeColors::primary) : ColorRef(&ThemeColors::muted);
        line->addWidget(new IconView(row.icon, 20, accent, this));
        auto *label = new ThemedLabel(row.label,
                                      {.color = row.current ? ColorRef(&ThemeColors::primary) : ColorRef(&ThemeColors::text),
                                       .weight = row.current || row.holdsCurrent ? 600 : 400},
                                      this);
        label->setElided(true);
        line->addWidget(label, 1);
        if (row.group)
            line->addWidget(new IconView(row.open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), 18,
                                         &ThemeColors::muted, this));
        // Says in words what the arrow icon shows only visually.
        if (row.group)
            setAccessibleDescription(row.open ? Sidebar::tr("Open") : Sidebar::tr("Closed"));
    }

protected:
    void paintBackground(QPainter &painter) override
    {
        if (!_row.current)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QuibelTheme::current().colors.primarySoft);
        painter.drawRoundedRect(rect(), radius(), radius());
    }

private:
    SidebarRow _row;
};

} // namespace

QList<SidebarRow> sidebarRows(const QList<NavSection> &menu, const QString &search, const QSet<QString> &expanded,
                              const QString &current)
{
    QList<SidebarRow> rows;
    for (const NavSection &section : menu) {
        // Collected per section first, so that the title is added only when at least one entry is
        // left.
        QList<SidebarRow> entries;
        for (const NavEntry &entry : section.entries) {
            if (!matches(entry, search))
                continue;
            // A search opens each group it keeps without changing `expanded`; clearing the search
            // brings back the groups as they were.
            const bool open = entry.isGroup() && (expanded.contains(entry.key) || !search.isEmpty());
            // Worked out for closed groups too, so a group hiding the current entry is still
            // emphasised.
            const bool holdsCurrent = std::any_of(entry.children.begin(), entry.children.end(),
                                                  [&current](const NavEntry &child) { return child.key == current; });
            // The values are matched to the fields of SidebarRow by position, and the last five
            // are all bool. A field inserted in the middle would shift them without a compile
            // error.
            entries.append({SidebarRow::Type::Entry, entry.key, entry.label, entry.icon, false, entry.isGroup(), open,
                            entry.key == current, holdsCurrent});
            if (!open)
                continue;
            for (const NavEntry &child : entry.children)
                if (matches(child, search))
                    entries.append({SidebarRow::Type::Entry, child.key, child.label, child.icon, true, false, false,
                                    child.key == current, false});
        }
        if (entries.isEmpty())
            continue;
        rows.append({SidebarRow::Type::Section, {}, section.title, {}});
        rows.append(entries);
    }
    return rows;
}

QSet<QString> groupsHolding(const QList<NavSection> &menu, const QString &key)
{
    // Empty for a key at the top level: "cheques" gives "cash", while "pos" gives nothing.
    QSet<QString> groups;
    for (const NavSection &section : menu)
        for (const NavEntry &entry : section.entries)
            for (const NavEntry &child : entry.children)
                if (child.key == key)
                    groups.insert(entry.key);
    return groups;
}

Sidebar::Sidebar(AppState &state, const QList<NavSection> &menu, const QString &current, QWidget *parent)
    : QWidget(parent), _menu(menu), _current(current), _expanded(groupsHolding(menu, current))
{
    setObjectName(QStringLiteral("sidebar"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette background = palette();
    // This colour and the logo below are chosen once, at construction. Nothing in this class
    // updates them when the theme changes.
    background.setColor(QPalette::Window, QuibelTheme::current().colors.sidebar);
    setPalette(background);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 16, 14, 12);
    column->setSpacing(12);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    const QString logoFile = QuibelTheme::isDark() ? QStringLiteral(":/images/quibelar-logo-reversed.png")
                                                   : QStringLiteral(":/images/quibelar-logo.png");
    logo->setPixmap(QPixmap(logoFile).scaledToHeight(34, Qt::SmoothTransformation));
    logo->setAccessibleName(QStringLiteral("Quibelar"));
    column->addWidget(logo);

    // Without an open company the name is empty and the chip is still built.
    const QString companyName = state.company() ? state.t(json::member(*state.company(), "name")) : QString();
    auto *chip = new QWidget(this);
    auto *chipLine = new QHBoxLayout(chip);
    chipLine->setContentsMargins(0, 0, 0, 0);
    chipLine->setSpacing(8);
    chipLine->addWidget(new Initials(companyName, 28, chip));
    auto *name = new ThemedLabel(companyName, {.weight = 600}, chip);
    name->setElided(true);
    chipLine->addWidget(name, 1);
    column->addWidget(chip);

    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("menuSearch"));
    _search->setPlaceholderText(tr("Search menu..."));
    _search->setAccessibleName(tr("Search menu..."));
    _search->setClearButtonEnabled(true);
    _search->addAction(Icons::icon(QStringLiteral("search"), &ThemeColors::muted), QLineEdit::LeadingPosition);
    connect(_search, &QLineEdit::textChanged, this, &Sidebar::_showRows);
    column->addWidget(_search);

    QScrollArea *scroll = columnScroll(this);
    _scroll = scroll;
    // The list lies on the sidebar's own colour.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _list = new QWidget(scroll);
    _list->setAutoFillBackground(false);
    // As wide as the sidebar, never wider: long labels elide rather than
    // give the list a width to scroll sideways through.
    _list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _listLayout = new QVBoxLayout(_list);
    _listLayout->setContentsMargins(0, 0, 0, 0);
    _listLayout->setSpacing(2);
    scroll->setWidget(_list);
    column->addWidget(scroll, 1);
    // _showRows uses the search field, the list and its layout, so the first call has to wait
    // until all three exist.
    _showRows();
    _revealCurrent();
}

void Sidebar::_revealCurrent()
{
    // Once the list is laid out: the highlighted row, inside its open group.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (int i = 0; i < _listLayout->count(); ++i) {
                // Null for the stretch that ends the list, which is why `item` is tested. The
                // lambda reads _current when it runs, so after several quick changes the latest
                // entry is the one revealed.
                QWidget *item = _listLayout->itemAt(i)->widget();
                if (item && item->objectName() == u"menu_" + _current)
                    _scroll->ensureWidgetVisible(item, 0, 48);
            }
        },
        Qt::QueuedConnection);
}

void Sidebar::_showRows()
{
    // The old rows go later (one of them may be handling its own click), but
    // are hidden at once.
    while (QLayoutItem *item = _listLayout->takeAt(0)) {
        // takeAt hands over the layout item but not the widget, so the two are deleted separately.
        // The closing stretch has no widget and is removed here as well.
        if (QWidget *row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    // Trimmed only for matching; the field keeps the text as typed. rows() returns this list, so
    // it always describes the widgets created below.
    _rows = sidebarRows(_menu, _search->text().trimmed(), _expanded, _current);
    for (const SidebarRow &row : _rows) {
        if (row.type == SidebarRow::Type::Section) {
            auto *title = new ThemedLabel(row.label, {.color = &ThemeColors::muted, .size = 12, .weight = 600}, _list);
            title->setContentsMargins(10, 12, 10, 4);
            title->setElided(true);
            _listLayout->addWidget(title);
            title->show();
            continue;
        }
        auto *item = new SidebarItem(row, _list);
        // Copied for the lambdas: `row` refers into _rows, which the next rebuild replaces while
        // the old widget may still exist.
        const QString key = row.key;
        if (row.group)
            connect(item, &Tappable::clicked, this, [this, key] { _toggle(key); });
        else
            connect(item, &Tappable::clicked, this, [this, key] { Q_EMIT selected(key); });
        _listLayout->addWidget(item);
        // Shown at once, so the keyboard can reach a row while typing.
        item->show();
    }
    // Takes up the remaining height so that a short list stays at the top.
    _listLayout->addStretch(1);
}

Sidebar::Memory Sidebar::memory() const
{
    return {_search->text(), _expanded, _search->hasFocus()};
}

void Sidebar::restore(const Memory &memory)
{
    // Replaces the set instead of adding to it, so a group the user had closed does not come back
    // open.
    _expanded = memory.expanded;
    // Stops setText from triggering a rebuild through textChanged. The explicit _showRows is
    // needed in any case, because _expanded changed and an equal text would emit nothing.
    const QSignalBlocker quiet(_search);
    _search->setText(memory.search);
    _showRows();
    if (memory.searching)
        _search->setFocus();
}

void Sidebar::setCurrent(const QString &key)
{
    // Has to be read before _showRows, which hides the focused row and so makes it lose the
    // keyboard.
    const bool keyboardInList = _list->isAncestorOf(QApplication::focusWidget());
    _current = key;
    // The highlighted row is never hidden in a closed group.
    _expanded.unite(groupsHolding(_menu, key));
    _showRows();
    _revealCurrent();
    if (keyboardInList)
        _focusRow(key);
}

void Sidebar::_focusRow(const QString &key)
{
    // The old rows are still around until the event loop deletes them.
    for (int i = 0; i < _listLayout->count(); ++i) {
        QWidget *item = _listLayout->itemAt(i)->widget();
        if (item && item->objectName() == u"menu_" + key)
            item->setFocus();
    }
}

void Sidebar::_toggle(const QString &key)
{
    // remove returns false when the key was not in the set, and only then is it inserted. During a
    // search the group stays open on screen either way; the changed set shows once the search is
    // cleared.
    if (!_expanded.remove(key))
        _expanded.insert(key);
    _showRows();
    // Keeps the keyboard on the group that was just opened or closed.
    _focusRow(key);
}
