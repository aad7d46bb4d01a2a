/*
 * Turns the stored account records into a flat, sorted list of lines and shows it in a list view,
 * where indentation alone makes the tree. The records are read once, while the screen is
 * constructed. The model then owns the lines and answers the text roles, while the delegate
 * fetches the whole line by its row and paints it. The two therefore belong together: the delegate
 * draws only for an AccountsModel set directly on the view.
 */
#include "accounts_screen.h"

#include "components/page.h"
#include "components/print_menu.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/repo.h"
#include "theme/fonts.h"
#include "theme/icons.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Gives the delegate-side code and the model one shared translation context, "Accounts", instead
// of a context per class.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Accounts)
};

constexpr int indentStep = 16;
constexpr int lineHeight = 40;
constexpr int iconSize = 18;

// One dense line: the indent, a folder or document sign, the name, and the
// code (with the currency) at the end, left to right.
class AccountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every row has the same height whatever it holds, which setUniformItemSizes on the view
    // relies on.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), lineHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Code, currency, depth and group reach the painter through line(), not through roles.
        // With a proxy model in between the cast gives null and the row stays blank.
        const auto *model = qobject_cast<const AccountsModel *>(index.model());
        if (!model)
            return;
        const AccountLine &line = model->line(index.row());
        const ThemeColors &colors = QuibelTheme::current().colors;
        const bool rtl = option.direction == Qt::RightToLeft;
        painter->save();
        if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus))
            painter->fillRect(option.rect, colors.primarySoft);
        const QRect area = option.rect.adjusted(12, 0, -12, 0);
        // A negative depth is drawn at the top level; depth 2 indents by 32 pixels.
        const int indent = indentStep * std::max(0, line.depth);
        // Positions measured from the start edge, mirrored right to left.
        const auto fromStart = [&](int offset, int width) {
            // QRect::right() is the last pixel inside, hence the + 1: with right() at 287, offset
            // 0 and width 18, the box starts at 270 and ends on 287.
            return rtl ? QRect(area.right() - offset - width + 1, area.top(), width, area.height())
                       : QRect(area.left() + offset, area.top(), width, area.height());
        };
        // Trims (40 - 18) / 2 = 11 pixels from the top and the bottom, leaving an 18 pixel square
        // in the middle of the row.
        const QRect icon = fromStart(indent, iconSize).adjusted(0, (lineHeight - iconSize) / 2, 0, -(lineHeight - iconSize) / 2);
        Icons::paint(*painter, QRectF(icon), line.group ? QStringLiteral("folder") : QStringLiteral("description"),
                     line.group ? colors.primary : colors.muted, option.direction);

        const QFont codeFont = Fonts::body(12);
        const QString code = line.currency.isEmpty() ? line.code : line.code + QStringLiteral(" · ") + line.currency;
        // The code is measured first because it is drawn in full; the name gets what remains and
        // is shortened.
        const int codeWidth = QFontMetrics(codeFont).horizontalAdvance(code) + 4;
        painter->setFont(codeFont);
        painter->setPen(colors.muted);
        const QRect codeRect = rtl ? QRect(area.left(), area.top(), codeWidth, area.height())
                                   : QRect(area.right() - codeWidth + 1, area.top(), codeWidth, area.height());
        // AlignAbsolute stops Qt from swapping left and right by itself, since the side was
        // already chosen from rtl.
        painter->drawText(codeRect, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight), code);

        const QFont nameFont = Fonts::body(ThemeFonts::bodySize, line.group ? QFont::DemiBold : QFont::Normal);
        const int nameStart = indent + iconSize + 10;
        // At depth 1 the name starts at 16 + 18 + 10 = 44, so an area of 276 with a code of 60
        // leaves 276 - 44 - 60 - 12 = 160. Deep indents in a narrow view stop at 0.
        const int nameWidth = std::max(0, area.width() - nameStart - codeWidth - 12);
        painter->setFont(nameFont);
        painter->setPen(colors.text);
        painter->drawText(fromStart(nameStart, nameWidth),
                          Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                          QFontMetrics(nameFont).elidedText(line.name, Qt::ElideRight, nameWidth));
        painter->restore();
    }
};

} // namespace

QList<AccountLine> accountLines(const QList<Json> &accounts, const std::function<QString(const Json &)> &nameOf)
{
    QList<AccountLine> lines;
    lines.reserve(accounts.size());
    for (const Json &account : accounts)
        lines << AccountLine{.code = json::text(json::member(account, "code")),
                             .name = nameOf(json::member(account, "name")),
                             .currency = json::text(json::member(account, "currency")),
                             .depth = int(toNum(json::member(account, "depth"))),
                             .group = json::member(account, "is_group") == true};
    // The stable sort keeps accounts with equal codes in the order they were given.
    std::stable_sort(lines.begin(), lines.end(), [](const AccountLine &a, const AccountLine &b) { return a.code < b.code; });
    return lines;
}

AccountsModel::AccountsModel(QList<AccountLine> lines, QObject *parent)
    : QAbstractListModel(parent), _lines(std::move(lines))
{
}

int AccountsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_lines.size());
}

QVariant AccountsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _lines.size())
        return {};
    const AccountLine &line = _lines[index.row()];
    if (role == Qt::DisplayRole)
        return line.name;
    // Says in words what the delegate shows by sign and position, for example "Cash, 1101, USD,
    // Group".
    if (role == Qt::AccessibleTextRole) {
        QStringList parts{line.name, line.code};
        if (!line.currency.isEmpty())
            parts << line.currency;
        if (line.group)
            parts << Tr::tr("Group");
        return parts.join(QStringLiteral(", "));
    }
    return {};
}

AccountsScreen::AccountsScreen(AppState &state, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accountsScreen"));
    // Names are resolved here, so the lines hold plain text in the language of this moment.
    const QList<AccountLine> lines =
        accountLines(state.repo().all(QStringLiteral("accounts")), [&state](const Json &name) { return state.t(name); });
    // With no accounts _tree stays null, and so does what tree() returns.
    QWidget *body = nullptr;
    if (lines.isEmpty()) {
        body = new EmptyState(QStringLiteral("account_tree"), Tr::tr("No accounts yet"));
    } else {
        _tree = new QListView;
        _tree->setObjectName(QStringLiteral("accountsTree"));
        _tree->setAccessibleName(Tr::tr("Chart of accounts"));
        // A view doesn't take ownership of its model or delegate, so both get the view as parent
        // and go with it.
        _tree->setModel(new AccountsModel(lines, _tree));
        _tree->setItemDelegate(new AccountDelegate(_tree));
        _tree->setUniformItemSizes(true);  // lines are laid out as they scroll into view
        _tree->setFrameShape(QFrame::NoFrame);
        _tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Row 0 exists because the list isn't empty; it gives the arrow keys a place to start.
        _tree->setCurrentIndex(_tree->model()->index(0, 0));
        auto *card = new QFrame;
        card->setProperty("card", true);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(1, 1, 1, 1);
        cardLayout->addWidget(_tree);
        body = card;
    }
    auto *page = new AppPage({.title = Tr::tr("Chart of accounts"),
                              .actions = {new PrintMenu(state.api(), QStringLiteral("accounts"))},
                              .body = body});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}
