/*
 * Builds an empty card with a column for fields, and stacks a page over a bar so that the page
 * takes all the spare height.
 */
#include "sheet_layout.h"

#include <QFrame>
#include <QVBoxLayout>

FieldsCard fieldsCard()
{
    auto *card = new QFrame;
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    return {card, column};
}

void placeAboveBar(QWidget *form, QWidget *page, QWidget *bar)
{
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(page, 1);
    layout->addWidget(bar);
}
