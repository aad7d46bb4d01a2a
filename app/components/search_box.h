#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

// A search field followed by further controls (filters, choices), wrapping
// onto more rows when narrow. Every keystroke reports the whole text at once:
// screens that ask the server add their own delay.
class SearchBox : public QWidget {
    Q_OBJECT

public:
    SearchBox(const QString &hint, std::function<void(const QString &text)> onChange, QList<QWidget *> extras = {},
              QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }

    static constexpr int minimumFieldWidth = 220;
    static constexpr int maximumFieldWidth = 340;

private:
    QLineEdit *_field;
};
