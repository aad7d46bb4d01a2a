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
// state, and swaps its whole content when the chosen screen changes. A
// theme change restyles in place; a language change builds the screen
// again where the user was, with what was typed (see Renewable).
class QuibelApp : public QWidget {
    Q_OBJECT

public:
    explicit QuibelApp(AppState &state, QWidget *parent = nullptr);

    RootScreen screen() const { return _screen; }

private:
    void _follow();
    void _applyTheme();
    QWidget *_build();
    void _show(QWidget *content);
    void _renew();
    void _fadeFromCurrentLook();

    AppState &_state;
    QVBoxLayout *_layout = nullptr;
    QWidget *_content = nullptr;
    RootScreen _screen = RootScreen::SignIn;
    std::optional<L> _language;
    std::optional<Brightness> _brightness;
};
