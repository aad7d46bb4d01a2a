/*
 * Asks the server for a document's address and opens it outside the app, and offers this as a
 * button with a menu of print and PDF entries. Each menu entry carries its own copy of the query;
 * choosing one disables the button until openDocument() has finished.
 */
#include "print_menu.h"

#include "ui.h"

#include "core/api.h"
#include "external_links.h"
#include "message_bar.h"
#include "theme/icons.h"

#include <QMenu>
#include <QPointer>

namespace {

// Gives the free function below the same translation context as the button.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PrintMenu)
};

} // namespace

// Returns false after showing the error when the request fails or the reply holds no address, so
// callers need not catch these. The path and parameters are taken by value because the coroutine
// outlives the call; api must stay alive until it ends.
QCoro::Task<bool> openDocument(QWidget *context, Api &api, QString path, Json parameters, bool pdf)
{
    // The widget may be destroyed while the request is running.
    const QPointer<QWidget> screen(context);
    QString address;
    try {
        Json query = parameters.is_object() ? parameters : Json::object();
        // Set last, so it replaces any "lang" among the parameters.
        query["lang"] = api.lang();
        const Json reply = co_await api.get(path + QStringLiteral("/document"), query);
        const Json &link = json::member(reply, pdf ? "pdf_url" : "url");
        if (!link.is_string() || link.get<std::string>().empty())
            throw std::runtime_error(
                Tr::tr("The server did not send an address for this document.").toStdString());
        address = link.get<QString>();
    } catch (...) {
        showError(screen, std::current_exception());
        co_return false;
    }
    co_return openExternal(screen, address);
}

PrintMenu::PrintMenu(Api &api, QString path, Json parameters, QList<PrintVariant> variants, QWidget *parent)
    : QPushButton(Tr::tr("Print"), parent), _api(api), _path(std::move(path)), _variants(std::move(variants))
{
    setObjectName(QStringLiteral("print"));
    setAccessibleName(text());
    setToolTip(text());
    setIcon(Icons::icon(QStringLiteral("print")));
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);

    // Opened by hand rather than with setMenu: the style's menu arrow would
    // sit on the button's frame.
    _menu = new QMenu(this);
    _menu->setObjectName(QStringLiteral("printMenu"));
    connect(this, &QPushButton::clicked, this, &PrintMenu::_popUp);
    setParameters(std::move(parameters));
}

// Rebuilds all entries, since each one holds the query it was made with. Entry data runs 0 and 1
// for the plain pair, then 2 and 3 for the first variant, 4 and 5 for the second.
void PrintMenu::setParameters(Json parameters)
{
    _menu->clear();
    const auto addEntry = [this](const QString &label, int value, const Json &query, bool pdf) {
        QAction *entry = _menu->addAction(label);
        entry->setData(value);
        connect(entry, &QAction::triggered, this, [this, query, pdf] { _open(query, pdf); });
    };
    addEntry(Tr::tr("Print"), 0, parameters, false);
    addEntry(Tr::tr("Download PDF"), 1, parameters, true);
    for (qsizetype i = 0; i < _variants.size(); ++i) {
        Json merged = parameters.is_object() ? parameters : Json::object();
        // A variant's value wins over a shared one: {a: 1} updated with {a: 2, b: 3} gives {a: 2,
        // b: 3}.
        merged.update(_variants[i].parameters.is_object() ? _variants[i].parameters : Json::object());
        _menu->addSeparator();
        addEntry(_variants[i].label, int(2 * i + 2), merged, false);
        addEntry(_variants[i].label + QStringLiteral(" · PDF"), int(2 * i + 3), merged, true);
    }
}

void PrintMenu::_popUp()
{
    popUpBelow(this, _menu);
}

void PrintMenu::_open(Json parameters, bool pdf)
{
    // Prevents a second request while one is running. A failure enables the button again too,
    // because openDocument() reports it as a result.
    setEnabled(false);
    QCoro::connect(openDocument(this, _api, _path, std::move(parameters), pdf), this,
                   [this] { setEnabled(true); });
}
