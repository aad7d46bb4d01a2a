#pragma once
// The buttons of one screen that send requests. While one of its requests
// runs, every one of them is disabled, so a second press (of the same button
// or another) cannot send a second request; a button built meanwhile, in a
// header rebuilt by a reload, starts disabled.
//
//     const BusyGroup::Hold hold = _busy->hold();
//     if (!hold)
//         co_return;  // a request of this screen is already running
//     co_await _state.api().post(...);

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>

class QAbstractButton;
class Spinner;

class BusyGroup : public QObject {
    Q_OBJECT

public:
    // Keeps the group busy while it lives; empty when the group already was.
    class Hold {
    public:
        Hold() = default;
        explicit Hold(BusyGroup *group);
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&other) noexcept;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        ~Hold();

        explicit operator bool() const { return _held; }

    private:
        void _release();

        QPointer<BusyGroup> _group;
        bool _held = false;
    };

    explicit BusyGroup(QObject *owner);

    void add(QAbstractButton *button);
    bool busy() const { return _busy; }
    [[nodiscard]] Hold hold();

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void _setBusy(bool busy);

    QList<QPointer<QAbstractButton>> _buttons;
    bool _busy = false;
};

// The main button of a form: while its group is busy it shows a spinner
// instead of its text (which stays its accessible name).
class BusyButton : public QPushButton {
    Q_OBJECT

public:
    explicit BusyButton(BusyGroup *group, QWidget *parent = nullptr);

    bool spinning() const { return _spinning; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Spinner *_spinner;
    bool _spinning = false;
};
