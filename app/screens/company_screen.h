#pragma once

#include "core/json.h"

#include <QCoroTask>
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
class CompanyScreen : public QWidget {
    Q_OBJECT

public:
    explicit CompanyScreen(AppState &state, QWidget *parent = nullptr);

    PageStack *stack() const { return _stack; }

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

// Creates a company from an optional starting template and opens it. While
// the templates load the standard loader shows; a failed load offers Retry.
class NewCompanyScreen : public QWidget {
    Q_OBJECT

public:
    explicit NewCompanyScreen(AppState &state, QWidget *parent = nullptr);

    bool busy() const { return _busy; }

private:
    QWidget *_form(const Json &templates);
    QWidget *_templateChips(const Json &templates);
    QWidget *_chartChoice();
    Json _body() const;
    QCoro::Task<> _create();

    AppState &_state;
    QString _templateKey = QStringLiteral("generic");
    bool _readyChart = true;
    bool _busy = false;
    TextField *_name = nullptr;
    TextField *_currency = nullptr;
    QPushButton *_createButton = nullptr;
};
