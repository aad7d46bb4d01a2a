#pragma once
// The brand colours a company can give its documents, as round swatches;
// the chosen one carries a check mark. Each swatch is a button of its own,
// reached with Tab and chosen with Enter or Space.

#include <QAbstractButton>
#include <QWidget>

class ColorSwatch : public QAbstractButton {
    Q_OBJECT

public:
    ColorSwatch(const QString &color, QWidget *parent = nullptr);

    QString color() const { return _color; }
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _color;
};

class ColorSwatches : public QWidget {
    Q_OBJECT

public:
    // "#0062f0" and the seven others, in the order they are offered.
    static const QStringList choices;

    ColorSwatches(const QString &objectName, const QString &current, QWidget *parent = nullptr);

    QString current() const { return _current; }
    // Shows `color` as chosen (none of the swatches when it is not offered).
    void setCurrent(const QString &color);
    ColorSwatch *swatch(const QString &color) const;

Q_SIGNALS:
    void chosen(const QString &color);

private:
    QString _current;
};
