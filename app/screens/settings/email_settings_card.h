#pragma once
// The company's own SMTP server for the e-mails its documents and reminders
// go out with; without one the service sends from its own address with the
// company's reply-to. The saved password is never shown: the field stays
// empty and the saved one is kept unless something is typed.

#include "company_card.h"
#include "integration_bodies.h"

class QHBoxLayout;
class SegmentedChoice;
class TextField;

class EmailSettingsCard : public CompanyCard {
    Q_OBJECT

public:
    EmailSettingsCard(AppState &state, QWidget *parent = nullptr);

    bool configured() const { return _configured; }
    // What the card holds now, as the save would send it.
    SmtpSettings settings() const;

    QCoro::Task<> save();

protected:
    QCoro::Task<> load() override;

private:
    TextField *_field(const QString &name, const QString &label);
    void _showConfigured();

    TextField *_host;
    TextField *_port;
    TextField *_username;
    TextField *_password;
    TextField *_fromAddress;
    TextField *_fromName;
    TextField *_replyTo;
    SegmentedChoice *_encryption;
    QCheckBox *_enabled;
    QHBoxLayout *_badge;
    bool _configured = false;
};
