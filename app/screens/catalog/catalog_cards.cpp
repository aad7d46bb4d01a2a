/*
 * Builds the card shown for one catalogue record and carries the user's choice on to the next
 * step. The opening coroutine puts the card in a bottom sheet and waits. The edit button ends the
 * sheet with a marker value, which the coroutine compares before it opens the matching form. The
 * document buttons leave the sheet's result alone and start a request of their own, so several
 * documents can be opened from one card.
 */
#include "catalog_cards.h"

#include "contact_form.h"
#include "item_form.h"

#include "components/bottom_sheet.h"
#include "components/print_menu.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "screens/resources/resource_page.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Texts are looked up under the context "Catalog", not under the class name that the widget's own
// tr would use.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Catalog)
};

// Sent by the edit button and compared after the sheet closes, so both sides must use this one
// constant.
const QString editChoice = QStringLiteral("edit");

// Documents of a record cover the year so far.
Json fromStartOfYear()
{
    // Only the first four characters of today's text are kept: 2031-05-17 gives a "from" of
    // 2031-01-01. No end date is set.
    Json parameters = Json::object();
    parameters["from"] = QString(today().left(4) + QStringLiteral("-01-01")).toStdString();
    return parameters;
}

} // namespace

// The record is read only during construction; its name and id are copied into strings, so the
// caller may move the record away afterwards. The state is kept by reference and must outlive the
// card.
CatalogCard::CatalogCard(AppState &state, Catalog catalog, const Json &record, QWidget *parent)
    : QWidget(parent), _state(state)
{
    setObjectName(catalog == Catalog::Items ? QStringLiteral("itemCard") : QStringLiteral("contactCard"));
    const QString name = state.t(json::member(record, "name"));
    const QString id = json::text(json::member(record, "id"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    if (catalog == Catalog::Items) {
        auto *title = new ThemedLabel(Tr::tr("Item card") + QStringLiteral(" · ") + name,
                                      {.size = 16, .weight = 700});
        title->setObjectName(QStringLiteral("cardTitle"));
        title->setWordWrap(true);
        layout->addWidget(title);
    } else {
        auto *title = new ThemedLabel(name, {.size = 16, .weight = 700});
        title->setObjectName(QStringLiteral("cardTitle"));
        title->setWordWrap(true);
        layout->addWidget(title);
        // Empty members are skipped, so no separator is left dangling, and a contact with neither
        // gets no line at all.
        QStringList reach;
        for (const std::string_view member : {"phone", "email"})
            if (const QString text = json::text(json::member(record, member)); !text.isEmpty())
                reach << ltr(text);
        if (!reach.isEmpty()) {
            auto *line = new Sub(reach.join(QStringLiteral(" · ")));
            line->setObjectName(QStringLiteral("cardReach"));
            layout->addWidget(line);
        }
    }
    layout->addSpacing(4);

    if (state.canWrite())
        connect(_action(QStringLiteral("edit"), Tr::tr("Edit"), QStringLiteral("edit")), &QPushButton::clicked, this,
                [this] {
                    // The sheet is looked up at the click because the card is built before it is
                    // placed in one. Outside a sheet the click does nothing.
                    if (BottomSheet *sheet = BottomSheet::of(this))
                        sheet->finish(editChoice);
                });
    if (catalog == Catalog::Items) {
        _documentAction(_action(QStringLiteral("print"), Tr::tr("Print"), QStringLiteral("print")), u"items/" + id,
                        false);
        _documentAction(_action(QStringLiteral("pdf"), Tr::tr("Download PDF"), QStringLiteral("picture_as_pdf")),
                        u"items/" + id, true);
    } else {
        _documentAction(_action(QStringLiteral("statement"), Tr::tr("Contact statement"), QStringLiteral("receipt_long")),
                        u"reports/statement/" + id, false);
    }
}

// Adds the button below what is already there, so the layout must exist first and the order of
// calls is the order on screen.
QPushButton *CatalogCard::_action(const QString &name, const QString &label, const QString &icon)
{
    QPushButton *button = pageButton(name, label, icon);
    layout()->addWidget(button);
    return button;
}

void CatalogCard::_documentAction(QPushButton *button, const QString &path, bool pdf)
{
    connect(button, &QPushButton::clicked, this, [this, button, path, pdf] {
        // One request at a time: the button waits for the address.
        button->setEnabled(false);
        // The button is the context of the callback: if it is destroyed with the card while the
        // request runs, the callback is dropped instead of touching a dead button.
        QCoro::connect(openDocument(this, _state.api(), path, fromStartOfYear(), pdf), button,
                       [button] { button->setEnabled(true); });
    });
}

QCoro::Task<bool> openCatalogCard(QWidget *context, AppState &state, Catalog catalog, Json record)
{
    // The context widget may be destroyed while the sheet is open, so it is checked again after
    // the wait before a form is opened over it.
    const QPointer<QWidget> guard(context);
    auto *card = new CatalogCard(state, catalog, record);
    const QVariant chosen = co_await BottomSheet::open(context, card);
    if (!guard || chosen.toString() != editChoice)
        co_return false;
    std::optional<Json> edited(std::move(record));
    if (catalog == Catalog::Items)
        co_return co_await openItemForm(guard, state, std::move(edited));
    co_return co_await openContactForm(guard, state, std::move(edited));
}
