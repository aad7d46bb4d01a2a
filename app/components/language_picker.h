#pragma once

#include <QWidget>

class AppState;
class QButtonGroup;

// The interface language as a three-way choice, each language named in its
// own words so anyone finds theirs. Choosing one stores it in the application
// state, which rebuilds the interface in it.
class LanguagePicker : public QWidget {
    Q_OBJECT

public:
    explicit LanguagePicker(AppState &state, QWidget *parent = nullptr);

private:
    AppState &_state;
    QButtonGroup *_group;
};
