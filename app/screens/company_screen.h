#pragma once

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AppState;
class PageStack;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TextField;

// The root screen while someone is signed in but has no company open: the
// pending invitations, then the person's companies. A card opens its
// company; invitations are accepted or declined in place; the floating
// button opens NewCompanyScreen on top. The lists are asked for again when
// the screen appears (silently: the stored ones stay on failure) and redrawn
// whenever the application state changes.
class CompanyScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit CompanyScreen(AppState &state, QWidget *parent = nullptr);

    PageStack *stack() const { return _stack; }
    // A role's name in the interface language.
    static QString roleLabel(const QString &role);
    // Follows a new language in place: the list and an open new-company form
    // are built again, the form with what was chosen and typed.
    QWidget *renewed() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_listPage();
    void _showLists();
    QWidget *_invitationCard(const Json &invitation);
    QWidget *_companyCard(const Json &company);
    void _placeNewCompanyButton();
    QCoro::Task<> _answer(qint64 id, bool accept, QWidget *card);
    QCoro::Task<> _signOut();
    QCoro::Task<> _openNewCompany();

    AppState &_state;
    PageStack *_stack;
    QWidget *_page = nullptr;
    QVBoxLayout *_list = nullptr;
    QPushButton *_newCompany = nullptr;
    QToolButton *_signOutButton = nullptr;
};

// What the person chose and typed on the new-company form, handed to a copy
// in another language.
struct NewCompanyChoices {
    QString templateKey = QStringLiteral("generic");
    bool readyChart = true;
    InputSnapshot input;
};

// Creates a company from an optional starting template and opens it. While
// the templates load the standard loader shows; a failed load offers Retry.

class NewCompanyScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit NewCompanyScreen(AppState &state, NewCompanyChoices choices = {}, QWidget *parent = nullptr);

    bool busy() const { return _busy; }
    QWidget *renewed() override;

private:
    QWidget *_form(const Json &templates);
    QWidget *_templateChips(const Json &templates);
    QWidget *_chartChoice();
    Json _body() const;
    QCoro::Task<> _create();

    AppState &_state;
    QString _templateKey;
    bool _readyChart;
    InputSnapshot _typed;  // put into the form once the templates are in
    QPointer<QWidget> _formWidget;
    bool _busy = false;
    TextField *_name = nullptr;
    TextField *_currency = nullptr;
    QPushButton *_createButton = nullptr;
};
