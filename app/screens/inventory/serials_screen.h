#pragma once
// Looks up the serial numbers the service tracks: the item a number belongs
// to, the purchase it came in on, the sale it went out on, its status and its
// history. Read-only, and always asked of the service: a search waits for a
// pause in typing, a status chip asks at once.

#include "core/json.h"

#include <QString>
#include <QWidget>

#include <chrono>

class AppState;
class Loader;
class QTimer;

// The status of a serial as the badge shows it.
struct SerialStatusLook {
    QString label;
    QColor color;  // invalid: the theme's primary colour
};
SerialStatusLook serialStatusLook(const QString &status);

// "—" for anything but a document; else its number and date, and its
// contact's name when it has one, joined by " · ".
QString serialDocumentText(const AppState &state, const Json &document);

class SerialsScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds searchPause{350};
    static constexpr int perPage = 100;

    explicit SerialsScreen(AppState &state, std::chrono::milliseconds pause = searchPause, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }

private:
    QWidget *_chips();
    QWidget *_list(const Json &reply);
    QWidget *_line(const Json &serial);
    QWidget *_history(const Json &events);

    AppState &_state;
    QString _search;
    QString _status;  // empty: every status
    QTimer *_typingPause;
    Loader *_loader;
};
