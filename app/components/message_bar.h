#pragma once

// Short notices that float over the bottom of the window for a few seconds: a
// red one for failures, a neutral one for successes. They never take the
// keyboard focus; assistive technology announces them.

#include <QFrame>
#include <QPointer>

#include <chrono>
#include <exception>

class QLabel;

// The text to show for a failure: an ApiException's message, any other
// error's own text.
QString errorText(const std::exception &error);
QString errorText(const std::exception_ptr &error);

class MessageBar : public QFrame {
    Q_OBJECT

public:
    enum class Kind { Error, Done };
    // How long a notice stays: the display time, or two and a half times it
    // for one that sums up a long piece of work.
    enum class Stay { Normal, Long };

    // Shows `text` over the window that holds `context`, replacing a notice
    // already there.
    static MessageBar *show(const QWidget *context, Kind kind, const QString &text, Stay stay = Stay::Normal);
    // The notice shown over the window that holds `context`, if any.
    static MessageBar *current(const QWidget *context);

    // How long a notice stays: 4 seconds unless a test shortens it.
    static std::chrono::milliseconds displayTime();
    static void setDisplayTime(std::chrono::milliseconds time);

    Kind kind() const { return _kind; }
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MessageBar(QWidget *window, Kind kind, const QString &text, Stay stay);
    void _place();

    Kind _kind;
    QLabel *_label;
};

// Both do nothing without a context: the screen that asked is gone.
void showError(const QWidget *context, const std::exception &error);
void showError(const QWidget *context, const std::exception_ptr &error);
void showError(const QWidget *context, const QString &message);
void showDone(const QWidget *context, const QString &text, MessageBar::Stay stay = MessageBar::Stay::Normal);
