#pragma once

class QWidget;

// Puts the application's window on the screen as the desktop program does:
// titled "Quibelar", at (10, 10) and 1280 x 720 logical pixels on the screen
// nearest that point, and visible only once its first frame is drawn. False
// when no window can be made (no screen to show it on).
bool showHostWindow(QWidget &window);
