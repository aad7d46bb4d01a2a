/*
 * Builds the subtitle, the header buttons and the padded body that the pages of a record kind have
 * in common.
 */
#include "resource_page.h"

#include "components/window_width.h"
#include "theme/icons.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

QString resourceSubtitle(const ResourceSpec &spec)
{
    return RecordsText::tr("Manage and track %1.").arg(shown(spec.label));
}

QPushButton *pageButton(const QString &objectName, const QString &text, const QString &icon, ButtonLook look)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    switch (look) {
    case ButtonLook::Filled:
        // Filled and Danger set the "kind" property together with a matching icon colour; Outlined
        // leaves both at their defaults. A new look needs its own case here.
        button->setProperty("kind", "primary");
        button->setIcon(Icons::icon(icon, &ThemeColors::onPrimary));
        break;
    case ButtonLook::Outlined:
        button->setIcon(Icons::icon(icon));
        break;
    case ButtonLook::Danger:
        button->setProperty("kind", "danger");
        button->setIcon(Icons::icon(icon, &ThemeColors::error));
        break;
    }
    return button;
}

QWidget *paddedBody(QWidget *content)
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->addWidget(content);
    const auto pad = [layout](int width) {
        const int margin = pagePadFor(width);
        layout->setContentsMargins(margin, 0, margin, 16);
    };
    // Gives the layout valid margins at once, before the watcher has reported a width. The side
    // margins follow the width, while the 16 at the bottom is fixed.
    pad(0);
    new WindowWidthWatcher(body, pad);
    return body;
}
