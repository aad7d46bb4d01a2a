#pragma once

#include "l10n/language.h"
#include "theme/quibel_theme.h"

#include <QWidget>

#include <optional>

class AppState;
class QVBoxLayout;

// The screens the root chooses between, from the sign-in state alone.
enum class RootScreen { SignIn, Verification, CompanyChoice, Home };
RootScreen rootScreenFor(const AppState &state);

// The root of the interface. It fills the window, follows the application
// state, and swaps its whole content only when the chosen screen or the
// language changes; a theme change restyles in place.
class QuibelApp : public QWidget {
    Q_OBJECT

public:
    explicit QuibelApp(AppState &state, QWidget *parent = nullptr);

    RootScreen screen() const { return _screen; }

private:
    void _follow();
    void _applyTheme();
    void _rebuild();
    void _fadeFromCurrentLook();

    AppState &_state;
    QVBoxLayout *_layout = nullptr;
    QWidget *_content = nullptr;
    RootScreen _screen = RootScreen::SignIn;
    std::optional<L> _language;
    std::optional<Brightness> _brightness;
};
