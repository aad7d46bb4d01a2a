#pragma once
// The frame the stock screens share: their fields on one card above the
// item cards, and the page above a bottom bar of buttons.

class QFrame;
class QVBoxLayout;
class QWidget;

struct FieldsCard {
    QFrame *card;
    QVBoxLayout *column;  // the fields go here: 16 inside the card, 14 apart
};
FieldsCard fieldsCard();

// Lays `page` out to fill `form` above `bar`, which keeps its own height.
void placeAboveBar(QWidget *form, QWidget *page, QWidget *bar);
