#pragma once

// Finding what a screen opened: a dialog by its object name, a sheet's
// content by its type.

#include <QApplication>
#include <QDialog>
#include <QTest>

// The visible dialog with that object name, if one is open now.
template <typename Dialog = QDialog>
Dialog *openDialogNamed(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->objectName() == name && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The same, once it has opened (within `timeout` milliseconds).
template <typename Dialog = QDialog>
Dialog *waitForDialog(const QString &name, int timeout = 5000)
{
    Dialog *dialog = nullptr;
    (void)QTest::qWaitFor([&] { return (dialog = openDialogNamed<Dialog>(name)) != nullptr; }, timeout);
    return dialog;
}

// The visible widget of that type anywhere in the application (the content
// of a bottom sheet), if one shows now.
template <typename Content>
Content *shownNow()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *content = qobject_cast<Content *>(widget); content && content->isVisible())
            return content;
    return nullptr;
}

// The same, once it shows (within `timeout` milliseconds).
template <typename Content>
Content *waitForShown(int timeout = 5000)
{
    Content *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = shownNow<Content>()) != nullptr; }, timeout);
    return found;
}
