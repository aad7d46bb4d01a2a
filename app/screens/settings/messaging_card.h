#pragma once
// The company's SMS and WhatsApp providers. Each provider asks for its own
// fields; what was typed for one stays when another is looked at. Secret
// fields are never filled from the service and are emptied once saved.

#include "company_card.h"
#include "integration_bodies.h"

#include <QHash>
#include <QPointer>

class ChoiceBox;
class QHBoxLayout;
class QVBoxLayout;
class SegmentedChoice;
class ThemedLabel;

class MessagingCard : public CompanyCard {
    Q_OBJECT

public:
    MessagingCard(AppState &state, QWidget *parent = nullptr);

    QString kind() const { return _kind; }
    QString provider() const { return _provider; }
    // The body a save would send now.
    Json body() const;
    // The SMS and WhatsApp integrations last read.
    const QList<Json> &integrations() const { return _integrations; }

    QCoro::Task<> save();

protected:
    QCoro::Task<> load() override;

private:
    QCoro::Task<> _read();
    void _showBadges();
    void _chooseKind(const QString &kind);
    void _showProvider();
    QWidget *_providerField(const ProviderField &field, bool saved);
    bool _saved() const;
    void _chainTabs();

    QList<Json> _integrations;
    QString _kind = QStringLiteral("sms");
    QString _provider = QStringLiteral("twilio");
    Messaging::Gateway _gateway;
    QHash<QString, QString> _texts;

    QHBoxLayout *_badges;
    SegmentedChoice *_kindChoice;
    ChoiceBox *_providerChoice;
    ThemedLabel *_twilioNote;
    QWidget *_gatewayChoices;
    ChoiceBox *_method;
    ChoiceBox *_as;
    QVBoxLayout *_fields;
    QPointer<QWidget> _shownFields;
    QCheckBox *_enabled;
    QPushButton *_saveButton = nullptr;
};
