#pragma once

#include <QWidget>

// The shown widget of that name below `root`: parts of a screen that were
// rebuilt linger hidden until the event loop deletes them.
template <typename T = QWidget>
T *shown(const QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>(name))
        if (widget->isVisibleTo(root->window()))
            return widget;
    return nullptr;
}
