/*
 * Edits the company details printed on documents, and the look of those documents, in one
 * collapsible form. The constructor builds the fields, load() fills them from two separate reads,
 * and save() sends what body() gathers from them. The first read gives address, phone and tax
 * number, the second the layout, color, texts, signature switch and pictures. The pictures are
 * handled by their own rows and are not part of body().
 */
#include "document_design_card.h"

#include "asset_row.h"
#include "color_swatches.h"
#include "company_policies.h"
#include "components/column_grid.h"
#include "components/form_send.h"
#include "components/message_bar.h"
#include "components/panel.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "screens/invoices/segmented_choice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

const QString DocumentDesignCard::defaultTemplate = QStringLiteral("classic");
const QString DocumentDesignCard::defaultColor = QStringLiteral("#0062f0");

namespace {

// The stored names of the layouts. The constructor pairs them with their labels by position and
// _showDocument() checks a stored layout against them, so a change of order or a new entry here
// needs the same change in the constructor.
const QStringList templates{QStringLiteral("classic"), QStringLiteral("modern"), QStringLiteral("minimal")};

QWidget *titled(const QString &title, QWidget *content)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new ThemedLabel(title, {.weight = 600}));
    column->addWidget(content);
    return box;
}

// The stretch after the content takes up the spare width, so the content stays at the start of the
// row.
QWidget *atStart(QWidget *content)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(content);
    row->addStretch();
    return box;
}

QString textOf(const Json &object, const char *key)
{
    // Only a JSON string is taken; a number or null gives an empty text, which leaves a field
    // blank or makes the caller use its default.
    const Json &value = json::member(object, key);
    return value.is_string() ? json::text(value) : QString();
}

} // namespace

DocumentDesignCard::DocumentDesignCard(AppState &state, QWidget *parent) : CompanyCard(state, true, parent)
{
    setObjectName(QStringLiteral("documentDesignCard"));

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(16);

    _address = new TextField(QStringLiteral("address"), tr("Address"));
    _phone = new TextField(QStringLiteral("phone"), tr("Phone"));
    _phone->setLeftToRight();
    _taxNumber = new TextField(QStringLiteral("tax_number"), tr("Tax number"));
    _taxNumber->setLeftToRight();
    auto *details = new QWidget;
    auto *detailsColumn = new QVBoxLayout(details);
    detailsColumn->setContentsMargins(0, 0, 0, 0);
    detailsColumn->setSpacing(8);
    detailsColumn->addWidget(_address);
    detailsColumn->addWidget(new FormGrid({_phone, _taxNumber}, 200));
    column->addWidget(titled(tr("Company details"), details));

    // Both picture rows work with the card's own busy group, the one save() passes on as well.
    _logo = new AssetRow(_state, *_busy, QStringLiteral("logo"), tr("Logo"));
    _stamp = new AssetRow(_state, *_busy, QStringLiteral("stamp"), tr("Stamp"));
    column->addWidget(_logo);
    column->addWidget(_stamp);

    _template = new SegmentedChoice(QStringLiteral("template"),
                                    {{templates[0], tr("Classic")}, {templates[1], tr("Modern")}, {templates[2], tr("Minimal")}},
                                    defaultTemplate);
    column->addWidget(titled(tr("Layout"), atStart(_template)));
    _color = new ColorSwatches(QStringLiteral("color"), defaultColor);
    column->addWidget(titled(tr("Brand color"), _color));

    _headerText = new TextField(QStringLiteral("header_text"), tr("Line under the company name (tagline)"));
    _footerText = new TextField(QStringLiteral("footer_text"), tr("Page footer"));
    _terms = new LinesField(QStringLiteral("terms"), tr("Default terms and conditions"));
    column->addWidget(_headerText);
    column->addWidget(_footerText);
    column->addWidget(_terms);
    _signature = switchBox(QStringLiteral("show_signature"), tr("Show seller and recipient signature boxes"));
    column->addWidget(_signature);

    QPushButton *saveButton = nullptr;
    // saveRow() sets the pointer, so it has to run before the connection below uses it.
    column->addWidget(saveRow(saveButton));
    connect(saveButton, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });

    QWidget *body = collapsible(tr("Your company details and how invoices look in print and PDF: layout, color, "
                                   "logo, stamp, header, footer and terms."),
                                tr("Edit"), form);
    setPanel(new Panel({.icon = QStringLiteral("palette"), .title = tr("Document design"), .child = body}));
}

QCoro::Task<> DocumentDesignCard::load()
{
    const QPointer<DocumentDesignCard> self(this);
    Api &api = _state.api();
    // Either read may fail on its own; the card then opens with what it has.
    try {
        // The reads run one after the other. Each has its own try block, so a failure of the first
        // does not keep the second from being sent.
        const Json company = co_await api.get(QStringLiteral("company"));
        if (self)
            _showSettings(companySettings(company));
    } catch (...) {
    }
    // The card may have been deleted during the first read; there is then nothing left to fill and
    // the second read is not sent.
    if (!self)
        co_return;
    try {
        const Json document = co_await api.get(QStringLiteral("company/document"));
        if (self)
            _showDocument(document);
    } catch (...) {
    }
}

void DocumentDesignCard::_showSettings(const Json &settings)
{
    _address->setText(textOf(settings, "address"));
    _phone->setText(textOf(settings, "phone"));
    _taxNumber->setText(textOf(settings, "tax_number"));
}

void DocumentDesignCard::_showDocument(const Json &document)
{
    const QString layout = textOf(document, "template");
    // A layout that is not among the offered ones shows as "classic", and the next save stores
    // that.
    _template->setCurrent(templates.contains(layout) ? layout : defaultTemplate);
    // Takes a hash sign and six hex digits: "#FF8800" is kept as "#ff8800", while "#f80" or "red"
    // gives the default color. The pattern is static so that it is built only once.
    static const QRegularExpression colorCode(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    const QString color = textOf(document, "color");
    _color->setCurrent(colorCode.match(color).hasMatch() ? color.toLower() : defaultColor);
    // Only a JSON true switches this on; 1 or "true" leaves it off.
    _signature->setChecked(json::member(document, "show_signature") == true);
    _logo->setAddress(textOf(document, "logo_url"));
    _stamp->setAddress(textOf(document, "stamp_url"));
    _headerText->setText(textOf(document, "header_text"));
    _footerText->setText(textOf(document, "footer_text"));
    _terms->setText(textOf(document, "terms"));
}

Json DocumentDesignCard::body() const
{
    Json document = Json::object();
    document["template"] = _template->current();
    document["color"] = _color->current();
    document["show_signature"] = _signature->isChecked();
    document["header_text"] = _headerText->trimmed();
    document["footer_text"] = _footerText->trimmed();
    // Trimming removes space at both ends only, so the line breaks between the terms stay.
    document["terms"] = _terms->text().trimmed();
    Json settings = Json::object();
    settings["address"] = _address->trimmed();
    settings["phone"] = _phone->trimmed();
    settings["tax_number"] = _taxNumber->trimmed();
    // The look is sent nested in the settings as "document", although load() reads it from
    // "company/document".
    settings["document"] = document;
    return Json{{"settings", settings}};
}

QCoro::Task<> DocumentDesignCard::save()
{
    const QPointer<DocumentDesignCard> self(this);
    // The form is read once, here, so typing during the request does not change what is sent. The
    // request captures the values and the API but not the card, and therefore does not depend on
    // the card staying alive.
    const FormRequest request = [&api = _state.api(), sent = body()] {
        return api.patch(QStringLiteral("company"), sent);
    };
    // The wait comes first and the pointer is tested after it, because the card can disappear in
    // between. A failed send shows no "Saved".
    if (co_await sendFromForm(this, *_busy, request) && self)
        showDone(this, tr("Saved"));
}
