#pragma once

#include <QWidget>

class QVBoxLayout;

// The root of the interface: it fills the window and chooses what is shown.
// Until sign-in and the home shell exist it shows a welcome page from which the
// language and the theme can be tried.
class QuibelApp : public QWidget {
    Q_OBJECT

public:
    explicit QuibelApp(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _rebuild();
    void _chooseLanguage(const QString &code);
    void _toggleTheme();

    QVBoxLayout *_layout = nullptr;
    QWidget *_content = nullptr;
};
