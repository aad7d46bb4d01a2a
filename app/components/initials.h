#pragma once

#include <QString>
#include <QWidget>

// Up to two initials of a name: the first user-perceived character of each
// of its first two words (words are split on runs of white space); "?" for a
// name without words.
QString initialsOf(const QString &name);

// Which of the six accent colours a name is drawn in: the same one for the
// same name on every run and every machine.
int initialsColorIndex(const QString &name);

// A circle of the given size with the initials of a name, in the name's
// accent colour on a 12 % tint of it.
class Initials : public QWidget {
    Q_OBJECT

public:
    explicit Initials(const QString &name, int size = 34, QWidget *parent = nullptr);

    QString initials() const { return _initials; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _initials;
    int _colorIndex;
};
