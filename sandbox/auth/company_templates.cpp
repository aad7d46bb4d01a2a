/*
 * Holds the starter data of a new company as constant tables and writes it out as records.
 * applyTemplate() drives the work, and StarterData carries the ids of stored records from one step
 * to the next. That fixes the order: accounts come before the taxes and the cash box that point at
 * them, and the branch before the warehouse and cash box. The template key changes only the taxes;
 * the accounts, currencies and other records are the same for each template.
 */
#include "auth/company_templates.h"

#include "storage/record_store.h"

namespace {

// Arguments come in the order en, ar, tr, as in the tables below; swapping two of them compiles
// but puts a name under the wrong language.
Json names(const char *en, const char *ar, const char *tr)
{
    return {{"ar", ar}, {"en", en}, {"tr", tr}};
}

// One row of the starter chart. Rows refer to their parent by code, because ids exist only once
// addChart() has stored the records.
struct AccountLine {
    const char *code;
    const char *parent;  // "" for a top-level group
    bool group;
    const char *en;
    const char *ar;
    const char *tr;
};

// A parent must stand above its children, since addChart() looks up its id and depth among the
// rows already stored: "1", then "11", then "1101". The codes 1101, 1105, 2102, 2104 and 4103 are
// also looked up by the taxes and the cash box below; renaming one here alone would leave those
// links null.
const AccountLine chart[] = {
    {"1", "", true, "Assets", "الأصول", "Varlıklar"},
    {"11", "1", true, "Current assets", "الأصول المتداولة", "Dönen varlıklar"},
    {"1101", "11", false, "Cash on hand", "النقدية في الصندوق", "Kasa"},
    {"1102", "11", false, "Bank accounts", "الحسابات المصرفية", "Bankalar"},
    {"1103", "11", false, "Accounts receivable", "الذمم المدينة", "Alıcılar"},
    {"1104", "11", false, "Inventory", "المخزون", "Stoklar"},
    {"1105", "11", false, "VAT receivable", "ضريبة القيمة المضافة على المشتريات", "İndirilecek KDV"},
    {"1106", "11", false, "Cheques under collection", "شيكات برسم التحصيل", "Tahsildeki çekler"},
    {"12", "1", true, "Fixed assets", "الأصول الثابتة", "Duran varlıklar"},
    {"1201", "12", false, "Furniture and equipment", "الأثاث والمعدات", "Demirbaşlar"},
    {"1202", "12", false, "Vehicles", "المركبات", "Taşıtlar"},
    {"1203", "12", false, "Accumulated depreciation", "مجمع الإهلاك", "Birikmiş amortismanlar"},
    {"2", "", true, "Liabilities", "الخصوم", "Yükümlülükler"},
    {"21", "2", true, "Current liabilities", "الخصوم المتداولة", "Kısa vadeli yükümlülükler"},
    {"2101", "21", false, "Accounts payable", "الذمم الدائنة", "Satıcılar"},
    {"2102", "21", false, "VAT payable", "ضريبة القيمة المضافة المستحقة", "Hesaplanan KDV"},
    {"2103", "21", false, "Salaries payable", "الرواتب المستحقة", "Ödenecek ücretler"},
    {"2104", "21", false, "Withholding tax payable", "ضريبة الاستقطاع المستحقة", "Ödenecek stopaj"},
    {"2105", "21", false, "Cheques payable", "شيكات مستحقة الدفع", "Ödenecek çekler"},
    {"3", "", true, "Equity", "حقوق الملكية", "Özkaynaklar"},
    {"3101", "3", false, "Owner's capital", "رأس المال", "Sermaye"},
    {"3102", "3", false, "Retained earnings", "الأرباح المحتجزة", "Geçmiş yıl kârları"},
    {"3103", "3", false, "Opening balance equity", "حقوق ملكية الأرصدة الافتتاحية", "Açılış bakiyeleri özkaynağı"},
    {"4", "", true, "Revenue", "الإيرادات", "Gelirler"},
    {"4101", "4", false, "Sales", "المبيعات", "Satışlar"},
    {"4102", "4", false, "Sales returns", "مردودات المبيعات", "Satıştan iadeler"},
    {"4103", "4", false, "Service revenue", "إيرادات الخدمات", "Hizmet gelirleri"},
    {"4104", "4", false, "Other income", "إيرادات أخرى", "Diğer gelirler"},
    {"4105", "4", false, "Gain on disposal of assets", "أرباح بيع الأصول الثابتة", "Duran varlık satış kârları"},
    {"5", "", true, "Expenses", "المصروفات", "Giderler"},
    {"5101", "5", false, "Cost of goods sold", "تكلفة البضاعة المباعة", "Satılan malın maliyeti"},
    {"5102", "5", false, "Salaries and wages", "الرواتب والأجور", "Maaş ve ücretler"},
    {"5103", "5", false, "Rent", "الإيجار", "Kira giderleri"},
    {"5104", "5", false, "Electricity and water", "الكهرباء والماء", "Elektrik ve su"},
    {"5105", "5", false, "Depreciation", "الإهلاك", "Amortisman giderleri"},
    {"5106", "5", false, "Marketing", "التسويق والإعلان", "Pazarlama"},
    {"5107", "5", false, "Freight and customs", "الشحن والجمارك", "Nakliye ve gümrük"},
    {"5108", "5", false, "Inventory adjustment", "تسويات المخزون", "Stok düzeltmeleri"},
    {"5109", "5", false, "Loss on disposal of assets", "خسائر بيع الأصول الثابتة", "Duran varlık satış zararları"},
};

// `decimals` is stored per currency because it differs: 3 for JOD, 2 for the other rows.
struct CurrencyLine {
    const char *code;
    const char *symbol;
    int decimals;
    const char *en;
    const char *ar;
    const char *tr;
};

// A lookup table, not the list of what gets created: a row is used only when addCurrencies() asks
// for its code.
const CurrencyLine currencies[] = {
    {"USD", "$", 2, "US dollar", "دولار أمريكي", "ABD doları"},
    {"EUR", "€", 2, "Euro", "يورو", "Euro"},
    {"SAR", "ر.س", 2, "Saudi riyal", "ريال سعودي", "Suudi riyali"},
    {"AED", "د.إ", 2, "UAE dirham", "درهم إماراتي", "BAE dirhemi"},
    {"JOD", "د.أ", 3, "Jordanian dinar", "دينار أردني", "Ürdün dinarı"},
    {"EGP", "ج.م", 2, "Egyptian pound", "جنيه مصري", "Mısır lirası"},
    {"SYP", "ل.س", 2, "Syrian pound", "ليرة سورية", "Suriye lirası"},
    {"TRY", "₺", 2, "Turkish lira", "ليرة تركية", "Türk lirası"},
};

void addCurrencies(RecordStore &records, qint64 company, const QString &base)
{
    // The base comes first and removeDuplicates() keeps first occurrences, so base "TRY" gives
    // TRY, USD, EUR, while base "JOD" gives JOD, USD, EUR, TRY. Without that step, a base of USD,
    // EUR or TRY would be stored twice.
    QStringList codes = {base, QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("TRY")};
    codes.removeDuplicates();
    for (const QString &code : codes) {
        // Fallback for a base currency missing from the table: "GBP" gets its code as name and
        // symbol, and 2 decimals. A match below replaces the whole object.
        Json currency = {{"code", code}, {"name", code}, {"symbol", code}, {"decimals", 2}};
        for (const CurrencyLine &known : currencies)
            if (code == QLatin1String(known.code))
                currency = {{"code", known.code},
                            {"name", names(known.en, known.ar, known.tr)},
                            {"symbol", known.symbol},
                            {"decimals", known.decimals}};
        // Set after the lookup, because a match there would have dropped the field. As the codes
        // are distinct, exactly one record is marked as base.
        currency["is_base"] = code == base;
        records.insert(company, QStringLiteral("currencies"), currency);
    }
}

// Stores the chart row by row and fills `data.accounts` on the way; that map serves both the
// parent links here and accountId() later.
void addChart(RecordStore &records, qint64 company, StarterData &data)
{
    QMap<QString, int> depths;
    for (const AccountLine &line : chart) {
        const QString parent = QString::fromLatin1(line.parent);
        // One more than the parent's depth: "1" is 0, "11" is 1 and "1101" is 2, while "3101",
        // directly under "3", is 1.
        const int depth = parent.isEmpty() ? 0 : depths.value(parent) + 1;
        depths.insert(QString::fromLatin1(line.code), depth);
        // A top-level row gets a null parent_id. For the others the parent's id is already in
        // `data.accounts`, thanks to the order of the table.
        const Json account = records.insert(company, QStringLiteral("accounts"),
                                            {{"code", line.code},
                                             {"name", names(line.en, line.ar, line.tr)},
                                             {"is_group", line.group},
                                             {"parent_id", parent.isEmpty() ? Json() : Json(data.accounts.value(parent))},
                                             {"depth", depth}});
        data.accounts.insert(QString::fromLatin1(line.code), account["id"].get<qint64>());
    }
}

// Gives null for a code that was not stored, as happens for each code when the chart is left out.
// Reading the map directly would give 0, which looks like an id.
Json accountId(const StarterData &data, const char *code)
{
    const QString key = QString::fromLatin1(code);
    return data.accounts.contains(key) ? Json(data.accounts.value(key)) : Json();
}

// The code is read from the stored record because `tax` has been moved from by then.
void addTax(RecordStore &records, qint64 company, StarterData &data, Json tax)
{
    const Json stored = records.insert(company, QStringLiteral("taxes"), std::move(tax));
    data.taxes.insert(stored["code"].get<QString>(), stored["id"].get<qint64>());
}

// Every template gets VAT15 and VAT0; "services" adds WHT5 and "restaurant" adds SVC10. Any other
// key, "retail" included, ends with the first two. Run it after addChart(), or the account links
// come out null.
void addTaxes(RecordStore &records, qint64 company, const QString &key, StarterData &data)
{
    const bool restaurant = key == u"restaurant";
    // Sales and purchases link to different accounts: 2102, a liability, and 1105, an asset. Only
    // the restaurant template marks prices as already including this tax.
    addTax(records, company, data,
           {{"code", "VAT15"}, {"name", names("VAT 15%", "ضريبة القيمة المضافة 15٪", "KDV %15")}, {"kind", "percent"},
            {"rate", 15}, {"applies_to", "both"}, {"price_includes", restaurant}, {"is_withholding", false},
            {"is_compound", false}, {"sales_account_id", accountId(data, "2102")},
            {"purchase_account_id", accountId(data, "1105")}});
    // At a rate of zero there is no amount to book, so no accounts are linked.
    addTax(records, company, data,
           {{"code", "VAT0"}, {"name", names("Zero-rated", "معفى من الضريبة", "KDV %0")}, {"kind", "percent"},
            {"rate", 0}, {"applies_to", "both"}, {"price_includes", false}, {"is_withholding", false},
            {"is_compound", false}});
    // Applies to sales only, hence no purchase account; the same holds for the service charge
    // below.
    if (key == u"services")
        addTax(records, company, data,
               {{"code", "WHT5"}, {"name", names("Withholding 5%", "ضريبة استقطاع 5٪", "Stopaj %5")},
                {"kind", "percent"}, {"rate", 5}, {"applies_to", "sales"}, {"price_includes", false},
                {"is_withholding", true}, {"is_compound", false}, {"sales_account_id", accountId(data, "2104")}});
    if (restaurant)
        addTax(records, company, data,
               {{"code", "SVC10"}, {"name", names("Service charge 10%", "رسم خدمة 10٪", "Servis ücreti %10")},
                {"kind", "percent"}, {"rate", 10}, {"applies_to", "sales"}, {"price_includes", false},
                {"is_withholding", false}, {"is_compound", false}, {"sales_account_id", accountId(data, "4103")}});
}

} // namespace

const QList<CompanyTemplate> &companyTemplates()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QList<CompanyTemplate> templates = {
        {QStringLiteral("generic"), Msg::TemplateGeneric},
        {QStringLiteral("retail"), Msg::TemplateRetail},
        {QStringLiteral("services"), Msg::TemplateServices},
        {QStringLiteral("restaurant"), Msg::TemplateRestaurant},
    };
    return templates;
}

Json templateNames(Lang lang)
{
    // Starting from an object makes an empty list come out as {} rather than null.
    Json names = Json::object();
    for (const CompanyTemplate &companyTemplate : companyTemplates())
        names[companyTemplate.key.toStdString()] = translate(companyTemplate.name, lang);
    return names;
}

// An exact, case-sensitive comparison: "retail" matches, "Retail" does not.
bool isTemplate(const QString &key)
{
    return std::any_of(companyTemplates().cbegin(), companyTemplates().cend(),
                       [&](const CompanyTemplate &companyTemplate) { return companyTemplate.key == key; });
}

// Inserts without looking for existing records, so a second call for the same company would try to
// add everything again. It opens no transaction of its own; company creation wraps the call in
// one, together with the company and its owner.
StarterData applyTemplate(RecordStore &records, qint64 company, const QString &key, bool withChart,
                          const QString &baseCurrency)
{
    StarterData data;
    addCurrencies(records, company, baseCurrency);
    if (withChart)
        addChart(records, company, data);
    addTaxes(records, company, key, data);
    // Stored before the warehouse and the cash box, which both keep this id as their branch_id.
    data.branch = records
                      .insert(company, QStringLiteral("branches"),
                              {{"code", "HQ"}, {"name", names("Main branch", "الفرع الرئيسي", "Merkez şube")},
                               {"address", ""}, {"phone", ""}})["id"]
                      .get<qint64>();
    data.warehouse = records
                         .insert(company, QStringLiteral("warehouses"),
                                 {{"code", "WH1"}, {"name", names("Main warehouse", "المستودع الرئيسي", "Ana depo")},
                                  {"branch_id", data.branch}})["id"]
                         .get<qint64>();
    // The account is null when the chart was left out. The currency is the base, for which
    // addCurrencies() has already stored a record.
    data.cashBox = records
                       .insert(company, QStringLiteral("cash_boxes"),
                               {{"name", names("Main cash box", "الصندوق الرئيسي", "Ana kasa")},
                                {"kind", "cash"},
                                {"account_id", accountId(data, "1101")},
                                {"currency", baseCurrency},
                                {"branch_id", data.branch}})["id"]
                       .get<qint64>();
    return data;
}
