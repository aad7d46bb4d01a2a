#pragma once

class QWidget;

// Escape anywhere in `page` goes back to the page below it, as the back
// button does.
void leaveOnEscape(QWidget *page);
