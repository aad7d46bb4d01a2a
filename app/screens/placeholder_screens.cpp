/*
 * Lays out the common frame of the simple pages and runs their requests with the buttons locked.
 * Derived pages append their own controls to the column the constructor builds, and hand their
 * requests to runBusy. It disables the buttons, clears the last error and waits, then turns the
 * buttons on again and shows what failed, if anything.
 */
#include "placeholder_screens.h"

#include "core/app_state.h"
#include "core/json.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(AppState &state, const QString &title, const QString &text, QWidget *parent)
    : QWidget(parent), _state(state)
{
    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto *frame = new QWidget(this);
    frame->setMaximumWidth(460);
    _column = new QVBoxLayout(frame);
    _column->setSpacing(12);
    outer->addWidget(frame);

    auto *heading = new QLabel(title, frame);
    heading->setProperty("role", "headline2");
    heading->setWordWrap(true);
    auto *body = new QLabel(text, frame);
    body->setProperty("role", "muted");
    body->setWordWrap(true);
    _error = new QLabel(frame);
    _error->setProperty("role", "fieldError");
    _error->setWordWrap(true);
    _error->hide();
    _column->addWidget(heading);
    _column->addWidget(body);
    _column->addWidget(_error);

    auto *languages = new QHBoxLayout;
    // Each language is named in its own words, so anyone can find theirs.
    const std::pair<QString, QString> choices[] = {
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
    };
    for (const auto &[code, name] : choices) {
        auto *button = new QPushButton(name, frame);
        button->setObjectName(QStringLiteral("language_") + code);
        button->setAccessibleName(name);
        button->setCheckable(true);
        button->setChecked(_state.lang() == code);
        // The code is copied into the handler, because the array it comes from ends with the
        // constructor.
        connect(button, &QPushButton::clicked, this, [this, code] { _state.setLocale(code); });
        languages->addWidget(button);
    }
    // Added to the outer layout and not to the column, so controls that derived pages add later
    // stay above the languages.
    outer->addLayout(languages);
}

QPushButton *PlaceholderPage::addButton(const QString &objectName, const QString &label, bool primary)
{
    auto *button = new QPushButton(label, this);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    if (primary)
        button->setProperty("kind", "primary");
    _column->addWidget(button);
    return button;
}

// An empty message hides the line, which is how runBusy clears an old error.
void PlaceholderPage::showError(const QString &message)
{
    _error->setText(message);
    _error->setAccessibleName(message);
    _error->setVisible(!message.isEmpty());
}

// The lambda takes the page and the task as parameters and captures nothing: parameters are kept
// in the coroutine's frame, while captures would be lost with the lambda object at the end of the
// statement.
void PlaceholderPage::runBusy(QCoro::Task<> task)
{
    // The page may be replaced while the request runs (a successful sign-in
    // swaps the whole screen), so it is only touched while it still exists.
    [](QPointer<PlaceholderPage> page, QCoro::Task<> work) -> QCoro::Task<> {
        const auto buttons = page->findChildren<QPushButton *>();
        for (QPushButton *button : buttons)
            button->setEnabled(false);
        page->showError({});
        QString failure;
        try {
            co_await work;
        } catch (const std::exception &error) {
            // Service errors carry their own message; for other exceptions what() is shown.
            const auto *apiError = dynamic_cast<const ApiException *>(&error);
            failure = apiError ? apiError->message : QString::fromUtf8(error.what());
        }
        if (!page)
            co_return;
        // Looked up again, as buttons may have come or gone during the wait and the earlier
        // pointers could be stale.
        for (QPushButton *button : page->findChildren<QPushButton *>())
            button->setEnabled(true);
        page->showError(failure);
    }(this, std::move(task));
}

