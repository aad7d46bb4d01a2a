#pragma once

// How the shell shows the synchronisation state: an indicator in the top bar
// and a banner across the content while something is waiting or offline.

#include "components/tappable.h"
#include "theme/accents.h"

#include <QString>
#include <QToolButton>

class IconView;
class Spinner;
class SyncEngine;
class ThemedLabel;

struct SyncLook {
    QString icon;
    ColorRef color;
    QString text;
    bool showBanner;  // hidden when online with nothing waiting
};

SyncLook syncLookFor(bool online, int pending);

// An icon button with the state as its tooltip; clicking it starts a pass.
class SyncIndicator : public QToolButton {
    Q_OBJECT

public:
    explicit SyncIndicator(SyncEngine &sync, QWidget *parent = nullptr);

private:
    void _show();

    SyncEngine &_sync;
};

// A full-width strip, amber when offline and light blue while changes wait;
// clicking anywhere on it starts a pass. A spinner runs while a pass does.
class SyncBanner : public Tappable {
    Q_OBJECT

public:
    explicit SyncBanner(SyncEngine &sync, QWidget *parent = nullptr);

protected:
    void paintBackground(QPainter &painter) override;

private:
    void _show();

    SyncEngine &_sync;
    IconView *_icon = nullptr;
    ThemedLabel *_text = nullptr;
    Spinner *_spinner = nullptr;
    bool _offline = false;
};

// Starts a pass that nobody awaits; its outcome shows in the engine's state.
void startSync(SyncEngine &sync);
