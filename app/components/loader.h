#pragma once

#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

#include <exception>
#include <functional>

class QStackedLayout;
class QVariantAnimation;

// A turning arc for work in progress.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int size = 36, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *_turn;
};

// Loads data once when it is created and shows what a builder makes of it: a
// spinner while the load runs, the built content when it succeeds, and on
// failure an empty state with the error and a "Retry" button. A load that
// found no connection gets its own message. The builder may call reload();
// a result that arrives after a newer load started, or after the loader is
// gone, is dropped.
class Loader : public QWidget {
    Q_OBJECT

public:
    using Load = std::function<QCoro::Task<Json>()>;
    using Builder = std::function<QWidget *(const Json &data, Loader &loader)>;

    Loader(Load load, Builder builder, QWidget *parent = nullptr);

    void reload();

    enum class State { Loading, Loaded, Failed };
    State state() const { return _state; }
    // The built content while loaded, else nothing.
    QWidget *content() const { return _state == State::Loaded ? _current : nullptr; }

Q_SIGNALS:
    void stateChanged(Loader::State state);

private:
    QCoro::Task<> _run(int generation);
    void _show(QWidget *widget, State state);
    QWidget *_failure(const std::exception_ptr &error);

    Load _load;
    Builder _builder;
    QStackedLayout *_layout;
    QWidget *_current = nullptr;
    State _state = State::Loading;
    int _generation = 0;
};
