#pragma once
// The yes-or-no question a screen has open, and answering it as a person would.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

// The confirmation that is open, if one is.
inline QMessageBox *openConfirmation()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Answers it with its yes button or with Cancel.
inline void answer(QMessageBox *box, bool proceed)
{
    for (QAbstractButton *button : box->buttons())
        if (proceed ? button->objectName() == u"proceed" : box->buttonRole(button) == QMessageBox::RejectRole)
            return button->click();
}
