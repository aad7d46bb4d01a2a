#pragma once

// Plain stand-ins for the sign-in, verification, company and home screens, so
// the whole flow can be walked against a server until the real screens land.
// Each is small and honest: it calls the real application state.

#include <QCoroTask>
#include <QWidget>

class AppState;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The frame they share: a centred column with a title, a line of text, the
// page's own controls, a line for errors and the language choice.
class PlaceholderPage : public QWidget {
    Q_OBJECT

public:
    PlaceholderPage(AppState &state, const QString &title, const QString &text, QWidget *parent);

protected:
    QVBoxLayout *column() const { return _column; }
    QPushButton *addButton(const QString &objectName, const QString &label, bool primary = false);
    void showError(const QString &message);
    // Runs a request with the page's buttons disabled; errors are shown on it.
    void runBusy(QCoro::Task<> task);

    AppState &_state;

private:
    QVBoxLayout *_column = nullptr;
    QLabel *_error = nullptr;
};

