/*
 * Lays out a card from its options: a header row, a divider and an optional padded child. The
 * widgets passed in become children of the panel through its layouts and are deleted with it.
 */
#include "panel.h"

#include "ui.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

Panel::Panel(PanelOptions options, QWidget *parent) : QFrame(parent)
{
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 14, 16, 14);
    header->setSpacing(12);
    header->addWidget(new IconTile(options.icon, 38, options.color, this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new ThemedLabel(options.title, {.size = 16, .weight = 700, .headline = true}, this);
    title->setObjectName(QStringLiteral("panelTitle"));
    title->setWordWrap(true);
    titles->addWidget(title);
    // The subtitle label exists only when there is text at construction, which also decides
    // whether setSubtitle() can have an effect later.
    if (!options.subtitle.isEmpty()) {
        _subtitle = new Sub(options.subtitle, this);
        titles->addWidget(_subtitle);
    }
    // The stretch gives the titles all spare width and so pushes the trailing control to the far
    // edge.
    header->addLayout(titles, 1);
    if (options.trailing)
        header->addWidget(options.trailing);
    column->addLayout(header);

    auto *divider = new QFrame(this);
    divider->setProperty("role", "divider");
    column->addWidget(divider);

    // Without a child the card ends at the divider.
    if (options.child) {
        auto *body = new QVBoxLayout;
        body->setContentsMargins(options.padding);
        body->addWidget(options.child);
        column->addLayout(body);
    }
}

// Does nothing on a panel built without a subtitle, as there is no label to change.
void Panel::setSubtitle(const QString &subtitle)
{
    if (_subtitle)
        _subtitle->setText(subtitle);
}
