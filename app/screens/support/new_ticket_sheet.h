#pragma once

#include <QCoroTask>
#include <QWidget>

class AppState;
class BusyGroup;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TextField;

// The form of a new support ticket inside a bottom sheet: a category, a
// subject and a message. It sends nothing while the subject or the message
// is blank; a refusal is shown over it and everything typed stays.
class NewTicketSheet : public QWidget {
    Q_OBJECT

public:
    // `message` starts the message box (a question handed over by the assistant).
    NewTicketSheet(AppState &state, const QString &message = {}, QWidget *parent = nullptr);

    // Opens the form over `context`; true once the ticket was created.
    static QCoro::Task<bool> open(QWidget *context, AppState &state, QString message = {});

    QCoro::Task<> send();

private:
    AppState &_state;
    BusyGroup *_busy;
    QComboBox *_category;
    TextField *_subject;
    QPlainTextEdit *_message;
    QPushButton *_send;
};
