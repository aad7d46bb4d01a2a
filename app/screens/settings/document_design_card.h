#pragma once
// The company details printed on documents and the look of printed and PDF
// invoices: layout, brand colour, logo, stamp, header, footer, terms and
// signature boxes. Pictures are stored at once; everything else on "Save".

#include "company_card.h"
#include "core/json.h"

class AssetRow;
class ColorSwatches;
class LinesField;
class SegmentedChoice;
class TextField;

class DocumentDesignCard : public CompanyCard {
    Q_OBJECT

public:
    static const QString defaultTemplate;
    static const QString defaultColor;

    DocumentDesignCard(AppState &state, QWidget *parent = nullptr);

    // PATCH "company" as "Save" would send it now.
    Json body() const;
    AssetRow *logo() const { return _logo; }
    AssetRow *stamp() const { return _stamp; }

    QCoro::Task<> save();

protected:
    QCoro::Task<> load() override;

private:
    void _showSettings(const Json &settings);
    void _showDocument(const Json &document);

    TextField *_address;
    TextField *_phone;
    TextField *_taxNumber;
    AssetRow *_logo;
    AssetRow *_stamp;
    SegmentedChoice *_template;
    ColorSwatches *_color;
    TextField *_headerText;
    TextField *_footerText;
    LinesField *_terms;
    QCheckBox *_signature;
};
