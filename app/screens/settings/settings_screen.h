#pragma once

// The settings page: the person's own preferences (language, appearance),
// synchronisation with the changes the service refused, the company's
// settings cards and data export for owners and administrators, security,
// switching company and signing out.

#include "components/renewal.h"

#include <QCoroTask>
#include <QWidget>

class AppState;
class BusyGroup;
class SegmentedChoice;
class SyncCard;
class ThemedLabel;

class SettingsScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit SettingsScreen(AppState &state, QWidget *parent = nullptr);

    QWidget *renewed() override;
    SyncCard *syncCard() const { return _sync; }

    QCoro::Task<> exportCompanyData();
    void switchCompany();
    QCoro::Task<> signOut();

private:
    QWidget *_preferences();
    QWidget *_companySection();
    QWidget *_accountSection();
    void _follow();

    AppState &_state;
    BusyGroup *_busy;
    SegmentedChoice *_theme = nullptr;
    SyncCard *_sync = nullptr;
    QWidget *_company = nullptr;
    ThemedLabel *_footer = nullptr;
};
