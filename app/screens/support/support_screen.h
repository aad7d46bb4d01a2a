#pragma once

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

class AppState;
class Loader;

// The help desk: the service's notice and support contacts, the way to the
// assistant, and the person's support tickets. The page loads the platform's
// details, then the tickets, and loads again after a ticket was created and
// after coming back from one.
class SupportScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit SupportScreen(AppState &state, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }
    QWidget *renewed() override;

    // The address a contact opens: WhatsApp's click-to-chat for the digits of
    // the number, "mailto:" or "tel:".
    static QString whatsAppAddress(const QString &number);

    QCoro::Task<> newTicket(QString message = {});

private:
    QWidget *_build(const Json &data);
    QWidget *_contacts(const Json &platform);
    QWidget *_ticketCard(const Json &ticket);
    QCoro::Task<> _openTicket(qint64 id);
    QCoro::Task<> _openAssistant();
    bool _onTop() const;

    AppState &_state;
    Loader *_loader;
};
