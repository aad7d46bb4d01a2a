#pragma once

#include "core/json.h"
#include "core/print_variant.h"

#include <QCoroTask>
#include <QList>
#include <QPushButton>

class Api;
class QMenu;

// Asks the server for the address of a document it renders (GET path +
// "/document" with `parameters` and the interface language as "lang") and
// opens its "url", or its "pdf_url" when `pdf` is set, in the browser. A
// failure is shown over `context` while it is still there. True when the
// document was opened.
QCoro::Task<bool> openDocument(QWidget *context, Api &api, QString path, Json parameters = Json::object(),
                               bool pdf = false);

// The "Print" button of a screen's header. Its menu: "Print" and "Download
// PDF", then for each variant its label and its label with " · PDF". The
// button is disabled while a document is being asked for.
class PrintMenu : public QPushButton {
    Q_OBJECT

public:
    PrintMenu(Api &api, QString path, Json parameters = Json::object(), QList<PrintVariant> variants = {},
              QWidget *parent = nullptr);

    QMenu *entries() const { return _menu; }
    // What the entries ask the document with from now on (a report whose
    // period changed).
    void setParameters(Json parameters);
    // The document the entries ask for from now on (a report about another record).
    void setPath(QString path) { _path = std::move(path); }

private:
    void _popUp();
    void _open(Json parameters, bool pdf);

    Api &_api;
    QString _path;
    QList<PrintVariant> _variants;
    QMenu *_menu;
};
