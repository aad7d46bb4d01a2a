#pragma once
// A list of rows inside a form (an item's further units, a bundle's
// components): a heading with its "Add" button, a note, and the rows, each
// with a button that removes it. "Add" is off once the list holds as many
// rows as it may.

#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

// One row of such a list.
class FormRow : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The row's inputs in the order they are drawn.
    virtual QList<QWidget *> inputs() const = 0;
    // Names the inputs after the row's place in the list (0 first).
    virtual void numberAs(int index) = 0;
};

struct FormRowsOptions {
    QString name{};  // "unit": the button "addUnit", the rows' remove buttons "removeUnit.0", …
    QString title{};
    QString addLabel{};
    QString removeLabel{};
    QString note{};
    int limit = 10;
    std::function<FormRow *()> makeRow{};  // an empty row, for "Add"
};

class FormRows : public QWidget {
    Q_OBJECT

public:
    explicit FormRows(FormRowsOptions options, QWidget *parent = nullptr);

    void append(FormRow *row);
    const QList<FormRow *> &rows() const { return _rows; }
    QPushButton *addButton() const { return _add; }
    // "Add", then each row's inputs followed by its remove button.
    QList<QWidget *> inputs() const;

Q_SIGNALS:
    void rowsChanged();

private:
    void _addEmpty();
    void _remove(FormRow *row);
    void _renumber();

    FormRowsOptions _options;
    QPushButton *_add;
    QVBoxLayout *_column;
    QList<FormRow *> _rows;
    QList<QWidget *> _removeButtons;
};
