/*
 * Decides which single screen fills the window and swaps it when the application state calls for
 * another. Each change signal runs _follow, which settles the theme first, then the language, then
 * the screen. It ends with nothing to do, with the same screen renewed for a new language, or with
 * a different screen built and shown. Because the last theme, language and screen are remembered,
 * a change that touches none of them rebuilds nothing.
 */
#include "app.h"

#include "components/renewal.h"
#include "core/app_state.h"
#include "l10n/language_catalog.h"
#include "screens/auth_screen.h"
#include "screens/company_screen.h"
#include "screens/home_shell/home_shell.h"
#include "screens/verification_screen.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

constexpr int themeTransitionMs = 200;

} // namespace

// The first match wins, so the order is the rule: somebody signed in with verification blocked and
// no company gets Verification, not CompanyChoice.
RootScreen rootScreenFor(const AppState &state)
{
    if (!state.signedIn())
        return RootScreen::SignIn;
    if (state.verificationBlocked())
        return RootScreen::Verification;
    if (!state.company())
        return RootScreen::CompanyChoice;
    return RootScreen::Home;
}

QuibelApp::QuibelApp(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("root"));
    setWindowTitle(QStringLiteral("Quibelar"));
    setAttribute(Qt::WA_StyledBackground);
    _layout->setContentsMargins(0, 0, 0, 0);
    connect(&_state, &AppState::changed, this, &QuibelApp::_follow);
    // With _content still null this first call always builds a screen; later calls come from the
    // signal.
    _follow();
}

void QuibelApp::_follow()
{
    _applyTheme();
    const L language = L::fromCode(_state.lang());
    const RootScreen screen = rootScreenFor(_state);
    if (_content && _language == language && _screen == screen)
        return;
    // Applied before _build, so that a new screen is constructed with the new language already in
    // force.
    if (_language != language) {
        _language = language;
        LanguageCatalog::apply(language);
    }
    setLayoutDirection(_language->direction());
    if (_content && _screen == screen) {
        _renew();
        return;
    }
    // _build reads _screen, so it has to be set first.
    _screen = screen;
    _show(_build());
    _content->setFocus();
}

void QuibelApp::_renew()
{
    // A Renewable may return itself, and then nothing is swapped.
    if (auto *renewable = dynamic_cast<Renewable *>(_content)) {
        if (QWidget *fresh = renewable->renewed(); fresh != _content)
            _show(fresh);
        return;
    }
    // Taken before _show, which hides the old content and schedules it for deletion.
    const InputSnapshot input = InputSnapshot::of(_content);
    _show(_build());
    input.applyTo(_content);
}

void QuibelApp::_applyTheme()
{
    const Brightness brightness = brightnessFor(_state.themeMode());
    if (_brightness == brightness)
        return;
    // On the first call there is no earlier look to fade from.
    const bool restyle = _brightness.has_value();
    _brightness = brightness;
    // The picture has to be grabbed before the new theme is applied below.
    if (restyle && isVisible())
        _fadeFromCurrentLook();
    QuibelTheme::apply(*qApp, brightness);
}

void QuibelApp::_fadeFromCurrentLook()
{
    // A picture of the old look on top, fading out over the restyled window.
    auto *picture = new QLabel(this);
    picture->setPixmap(grab());
    picture->setGeometry(rect());
    // The screen beneath stays usable during the fade.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *opacity = new QGraphicsOpacityEffect(picture);
    picture->setGraphicsEffect(opacity);
    picture->show();
    // The effect and the animation are children of the picture, so deleting it frees all three.
    auto *fade = new QPropertyAnimation(opacity, "opacity", picture);
    fade->setDuration(themeTransitionMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::Linear);
    connect(fade, &QPropertyAnimation::finished, picture, &QObject::deleteLater);
    fade->start();
}

QWidget *QuibelApp::_build()
{
    QuibelApp *self = this;
    switch (_screen) {
    case RootScreen::SignIn:
        return new AuthScreen(_state, self);
    case RootScreen::Verification:
        return new VerificationScreen(_state, VerificationScreen::Mode::Blocking, self);
    case RootScreen::CompanyChoice:
        return new CompanyScreen(_state, self);
    case RootScreen::Home:
        return new HomeShell(_state, self);
    }
    Q_UNREACHABLE();
}

void QuibelApp::_show(QWidget *content)
{
    if (_content) {
        // Hidden at once so the two never show together; deleted once the
        // event that led here is done with it.
        _content->hide();
        _content->deleteLater();
    }
    _content = content;
    _content->setParent(this);
    _layout->addWidget(_content);
    _content->show();
}
