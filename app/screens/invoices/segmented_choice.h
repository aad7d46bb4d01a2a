#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class QPushButton;

// A few choices side by side, exactly one of them chosen at any time. Each
// choice is a button of its own, so Tab reaches every one of them in the
// order they are drawn, and Enter or Space chooses it. (Buttons of an
// exclusive QButtonGroup would leave all but the chosen one out of the Tab
// order.)
class SegmentedChoice : public QWidget {
    Q_OBJECT

public:
    using Choice = std::pair<QString, QString>;  // value, label

    SegmentedChoice(const QString &objectName, const QList<Choice> &choices, const QString &current,
                    QWidget *parent = nullptr);

    QString current() const { return _current; }
    // Chooses a value without telling (a screen putting back its state).
    void setCurrent(const QString &value);
    // The button of a value (tests and keyboard paths), or nullptr.
    QPushButton *button(const QString &value) const;

Q_SIGNALS:
    // Another value was chosen.
    void chosen(const QString &value);

private:
    QString _current;
};
