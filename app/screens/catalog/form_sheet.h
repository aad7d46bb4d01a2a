#pragma once
// The frame the item and contact forms share inside a bottom sheet: a title,
// the form's fields and "Save". A save queues the record in the outbox, so it
// works without a connection; the sheet then closes with true and says
// whether the record can leave this device at once.

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class SyncEngine;
class TextField;

// The fields of one form and what saving them means.
class FormBody : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Queues the record: false when the form refused it (it says why, or
    // nothing for an empty name) and the sheet stays open as typed. Throws
    // when the local store cannot take it.
    virtual bool save() = 0;
    // The form's inputs in the order they are drawn, hidden ones included.
    virtual QList<QWidget *> inputs() const = 0;

Q_SIGNALS:
    // Inputs came or went (a row added to or removed from a list).
    void inputsChanged();
};

class FormSheet : public QWidget {
    Q_OBJECT

public:
    FormSheet(SyncEngine &sync, const QString &title, FormBody *body, QWidget *parent = nullptr);

    // Opens the form over `context`; true once a save succeeded, false when
    // the sheet was dismissed.
    static QCoro::Task<bool> open(QWidget *context, SyncEngine &sync, const QString &title, FormBody *body);

    FormBody *body() const { return _body; }
    void save();

private:
    void _orderTabs();

    SyncEngine &_sync;
    FormBody *_body;
    QPushButton *_save;
    bool _saved = false;
};

// Two fields sharing a line, each half of it.
QWidget *sideBySide(QWidget *start, QWidget *end);

// How a box is typed: words follow the interface's direction; codes,
// figures, phone numbers and addresses are typed and shown left to right in
// every language, with the matching on-screen keyboard where there is one.
enum class Typed { Words, Code, Figure, Phone, Email };
void setTyping(QLineEdit *edit, Typed typed);

// A labelled field typed as `typed`.
TextField *formField(const QString &objectName, const QString &label, Typed typed = Typed::Words);
