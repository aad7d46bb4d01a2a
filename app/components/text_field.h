#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class ThemedLabel;

// A labelled text field as forms show it: the label above (with room for a
// link at the end of its line), the field, an optional note below, and the
// field's error in red under it. The field's accessible name is its label.
// An error goes away as soon as the person edits the field.
class TextField : public QWidget {
    Q_OBJECT

public:
    TextField(const QString &objectName, const QString &label, QWidget *parent = nullptr);

    QLineEdit *edit() const { return _edit; }
    QString label() const;
    // As typed: passwords are sent exactly so.
    QString text() const;
    QString trimmed() const { return text().trimmed(); }
    void setText(const QString &text);

    void setNote(const QString &note);
    // Figures, codes and addresses are typed and shown left to right in every
    // language.
    void setLeftToRight();
    // Hidden typing with an eye button (reachable with Tab) that shows it.
    void makePassword(const QString &toggleTooltip);
    void addLabelWidget(QWidget *widget);
    // For a field whose section already names it; it stays its accessible name.
    void setLabelShown(bool shown);

    // Shows "Required" when the field is empty after trimming.
    bool checkRequired();
    void setError(const QString &error);
    QString error() const;

private:
    QHBoxLayout *_labelRow;
    ThemedLabel *_label;
    QLineEdit *_edit;
    ThemedLabel *_note;
    ThemedLabel *_error;
};

// Checks every field (so each shows its own error) and puts the keyboard in
// the first that failed. True when all are filled.
bool checkRequired(const QList<TextField *> &fields);
