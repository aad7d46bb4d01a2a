/*
 * Holds the fixed tables that fill the demo company: categories, items, contacts and salespeople,
 * with each name in English, Arabic and Turkish. Nothing here runs; the demo seeding walks the
 * tables from top to bottom and creates a record for each row. Rows refer to one another by
 * position or by SKU, and the seeding picks out some rows by their index, so the order of rows is
 * part of the data. A new row changes the array size declared in the header, and one inserted in
 * the middle shifts the rows after it.
 */
#include "demo/demo_catalogue.h"

namespace demo {

// An item names its category by its index here, so reordering these rows moves items to other
// categories without any error. Index 0 also decides the tax: goods in it are zero-rated, while a
// bundle in it still takes the standard rate. The header's extern declaration, included above,
// gives this const array external linkage; without it the array would be private to this source
// file.
const Names categories[4] = {
    {"Food and groceries", "مواد غذائية", "Gıda ve market"},
    {"Electronics and office", "إلكترونيات ومستلزمات مكتبية", "Elektronik ve ofis"},
    {"Home and cleaning", "منزل وتنظيف", "Ev ve temizlik"},
    {"Services", "خدمات", "Hizmetler"},
};

namespace {
// A factor of 0 means there is no larger unit to sell the item in: the seeding adds one only when
// the factor is above 0. The names are empty strings rather than null pointers, so code that reads
// them needs no special case.
constexpr PackUnit noPack = {{"", "", ""}, 0};
}

// Bundles stand last because the seeding looks their parts up among the SKUs already created; a
// bundle placed before its parts would get component id 0. "FD-1012:2" in the food basket means
// two of the 1 kg lentils. Indexes 9, 17 and 21 (powdered milk, earbuds, toner) are the goods made
// to run low, and barcodes are derived from the index too. Services and bundles carry a purchase
// price of 0 and get no opening stock. A table with fewer than 40 rows would still compile,
// leaving zeroed rows with null names and SKUs.
const ItemLine items[40] = {
    {{"Basmati rice 5 kg", "أرز بسمتي 5 كغ", "Basmati pirinç 5 kg"}, ItemKind::Stock, "FD-1001", 12.5, 9.0, 0, Tracking::None, {{"Sack of 4", "كيس 4 عبوات", "4'lü çuval"}, 4}, ""},
    {{"Sunflower oil 1.8 L", "زيت دوار الشمس 1.8 لتر", "Ayçiçek yağı 1,8 L"}, ItemKind::Stock, "FD-1002", 4.75, 3.4, 0, Tracking::None, {{"Carton of 6", "كرتونة 6 عبوات", "6'lı koli"}, 6}, ""},
    {{"Extra virgin olive oil 1 L", "زيت زيتون بكر ممتاز 1 لتر", "Natürel sızma zeytinyağı 1 L"}, ItemKind::Stock, "FD-1003", 9.9, 7.2, 0, Tracking::Batches, noPack, ""},
    {{"Medjool dates 1 kg", "تمر مجدول 1 كغ", "Medjool hurma 1 kg"}, ItemKind::Stock, "FD-1004", 14.0, 10.5, 0, Tracking::Batches, noPack, ""},
    {{"Arabic coffee with cardamom 500 g", "قهوة عربية بالهيل 500 غ", "Kakuleli Arap kahvesi 500 g"}, ItemKind::Stock, "FD-1005", 8.5, 6.0, 0, Tracking::None, noPack, ""},
    {{"Black tea 450 g", "شاي أسود 450 غ", "Siyah çay 450 g"}, ItemKind::Stock, "FD-1006", 5.25, 3.8, 0, Tracking::None, noPack, ""},
    {{"White sugar 2 kg", "سكر أبيض 2 كغ", "Toz şeker 2 kg"}, ItemKind::Stock, "FD-1007", 2.9, 2.1, 0, Tracking::None, {{"Sack of 10", "كيس 10 عبوات", "10'lu çuval"}, 10}, ""},
    {{"Tahini 800 g", "طحينة 800 غ", "Tahin 800 g"}, ItemKind::Stock, "FD-1008", 4.4, 3.1, 0, Tracking::None, noPack, ""},
    {{"Za'atar blend 250 g", "خلطة زعتر 250 غ", "Zahter karışımı 250 g"}, ItemKind::Stock, "FD-1009", 3.6, 2.2, 0, Tracking::None, noPack, ""},
    {{"Powdered milk 900 g", "حليب مجفف 900 غ", "Süt tozu 900 g"}, ItemKind::Stock, "FD-1010", 11.2, 8.6, 0, Tracking::Batches, noPack, ""},
    {{"Mineral water 1.5 L", "مياه معدنية 1.5 لتر", "Maden suyu 1,5 L"}, ItemKind::Stock, "FD-1011", 0.45, 0.28, 0, Tracking::None, {{"Pack of 6", "عبوة 6 زجاجات", "6'lı paket"}, 6}, ""},
    {{"Red lentils 1 kg", "عدس أحمر 1 كغ", "Kırmızı mercimek 1 kg"}, ItemKind::Stock, "FD-1012", 1.9, 1.3, 0, Tracking::None, noPack, ""},
    {{"Chickpeas 1 kg", "حمص حب 1 كغ", "Nohut 1 kg"}, ItemKind::Stock, "FD-1013", 2.1, 1.4, 0, Tracking::None, noPack, ""},
    {{"Bulgur 1 kg", "برغل 1 كغ", "Bulgur 1 kg"}, ItemKind::Stock, "FD-1014", 1.7, 1.1, 0, Tracking::None, noPack, ""},
    {{"Tomato paste 400 g", "معجون طماطم 400 غ", "Domates salçası 400 g"}, ItemKind::Stock, "FD-1015", 1.35, 0.9, 0, Tracking::None, noPack, ""},
    {{"Halva 500 g", "حلاوة طحينية 500 غ", "Tahin helvası 500 g"}, ItemKind::Stock, "FD-1016", 3.8, 2.6, 0, Tracking::None, noPack, ""},
    {{"Smartphone X10 128 GB", "هاتف ذكي X10 سعة 128 غيغابايت", "Akıllı telefon X10 128 GB"}, ItemKind::Stock, "EL-2001", 329.0, 265.0, 1, Tracking::Serials, noPack, ""},
    {{"Wireless earbuds", "سماعات أذن لاسلكية", "Kablosuz kulaklık"}, ItemKind::Stock, "EL-2002", 49.0, 32.0, 1, Tracking::Serials, noPack, ""},
    {{"USB-C charger 25 W", "شاحن USB-C بقوة 25 واط", "USB-C şarj aleti 25 W"}, ItemKind::Stock, "EL-2003", 15.0, 8.5, 1, Tracking::None, noPack, ""},
    {{"Laptop 14 inch, Core i5", "حاسوب محمول 14 إنش Core i5", "Dizüstü bilgisayar 14 inç, Core i5"}, ItemKind::Stock, "EL-2004", 689.0, 560.0, 1, Tracking::Serials, noPack, ""},
    {{"A4 copy paper, 500 sheets", "ورق تصوير A4 رزمة 500 ورقة", "A4 fotokopi kâğıdı, 500 yaprak"}, ItemKind::Stock, "EL-2005", 4.2, 3.1, 1, Tracking::None, {{"Box of 5", "صندوق 5 رزم", "5'li koli"}, 5}, ""},
    {{"Printer toner cartridge", "خرطوشة حبر للطابعة", "Yazıcı toneri"}, ItemKind::Stock, "EL-2006", 58.0, 41.0, 1, Tracking::None, noPack, ""},
    {{"Ballpoint pens, box of 50", "أقلام حبر جاف علبة 50 قلمًا", "Tükenmez kalem, 50'li kutu"}, ItemKind::Stock, "EL-2007", 6.5, 4.0, 1, Tracking::None, noPack, ""},
    {{"LED desk lamp", "مصباح مكتب LED", "LED masa lambası"}, ItemKind::Stock, "EL-2008", 22.0, 14.0, 1, Tracking::None, noPack, ""},
    {{"Extension cord 5 m", "وصلة كهرباء 5 أمتار", "Uzatma kablosu 5 m"}, ItemKind::Stock, "HM-3001", 7.8, 4.9, 2, Tracking::None, noPack, ""},
    {{"Paper towels, 6 rolls", "مناديل مطبخ 6 لفات", "Kâğıt havlu, 6 rulo"}, ItemKind::Stock, "HM-3002", 3.9, 2.7, 2, Tracking::None, noPack, ""},
    {{"Dish soap 1 L", "سائل جلي 1 لتر", "Bulaşık deterjanı 1 L"}, ItemKind::Stock, "HM-3003", 2.2, 1.45, 2, Tracking::None, noPack, ""},
    {{"Laundry detergent 3 kg", "مسحوق غسيل 3 كغ", "Çamaşır deterjanı 3 kg"}, ItemKind::Stock, "HM-3004", 9.4, 6.9, 2, Tracking::None, noPack, ""},
    {{"Shampoo 400 ml", "شامبو 400 مل", "Şampuan 400 ml"}, ItemKind::Stock, "HM-3005", 4.6, 3.0, 2, Tracking::None, noPack, ""},
    {{"Hand sanitiser 500 ml", "معقم يدين 500 مل", "El dezenfektanı 500 ml"}, ItemKind::Stock, "HM-3006", 3.3, 2.0, 2, Tracking::Batches, noPack, ""},
    {{"Storage box 20 L", "صندوق تخزين بلاستيكي 20 لترًا", "Saklama kutusu 20 L"}, ItemKind::Stock, "HM-3007", 8.9, 5.6, 2, Tracking::None, noPack, ""},
    {{"Wall clock", "ساعة حائط", "Duvar saati"}, ItemKind::Stock, "HM-3008", 12.5, 7.8, 2, Tracking::None, noPack, ""},
    {{"Home delivery", "توصيل إلى المنزل", "Eve teslimat"}, ItemKind::Service, "SV-4001", 3.0, 0, 3, Tracking::None, noPack, ""},
    {{"Device set-up and installation", "تجهيز الأجهزة وتركيبها", "Cihaz kurulumu"}, ItemKind::Service, "SV-4002", 25.0, 0, 3, Tracking::None, noPack, ""},
    {{"Maintenance visit", "زيارة صيانة", "Bakım ziyareti"}, ItemKind::Service, "SV-4003", 40.0, 0, 3, Tracking::None, noPack, ""},
    {{"Gift wrapping", "تغليف هدايا", "Hediye paketi"}, ItemKind::Service, "SV-4004", 2.0, 0, 3, Tracking::None, noPack, ""},
    {{"Consulting hour", "ساعة استشارة", "Danışmanlık saati"}, ItemKind::Service, "SV-4005", 60.0, 0, 3, Tracking::None, noPack, ""},
    {{"Ramadan food basket", "سلة رمضان الغذائية", "Ramazan gıda kolisi"}, ItemKind::Bundle, "BN-5001", 45.0, 0, 0, Tracking::None, noPack,
     "FD-1001:1 FD-1002:1 FD-1004:1 FD-1007:1 FD-1012:2 FD-1006:1"},
    {{"Office starter kit", "حقيبة المكتب الأساسية", "Ofis başlangıç seti"}, ItemKind::Bundle, "BN-5002", 29.0, 0, 1, Tracking::None, noPack,
     "EL-2005:2 EL-2007:1 HM-3008:1"},
    {{"Cleaning bundle", "باقة التنظيف", "Temizlik paketi"}, ItemKind::Bundle, "BN-5003", 17.5, 0, 2, Tracking::None, noPack,
     "HM-3003:2 HM-3004:1 HM-3002:1 HM-3006:1"},
};

// Rows 0 to 19 are customers, 20 to 27 suppliers, and the last two are both. The seeding splits
// them into a customer list and a supplier list in this order, and demo documents then pick
// partners by position: customer 13 is the hotel with the maintenance contract, supplier 0 is row
// 20. A non-empty e-mail marks a business, which gets a tax number and, as a customer, a credit
// limit of 5000. Rows 2 and 28 receive the wholesale price list. Rows 19 and 25 trade in TRY; an
// empty currency becomes USD.
const ContactLine contacts[30] = {
    {{"Al Fajr Trading Est.", "مؤسسة الفجر التجارية", "El Fecr Ticaret"}, true, false, "+962791234501", "orders@alfajr.example", "Amman", "", 30},
    {{"Mohammad Al-Ali", "محمد العلي", "Muhammed El-Ali"}, true, false, "+962795550102", "", "Irbid", "", 0},
    {{"Al Rayhan Supermarket", "سوبرماركت الريحان", "Reyhan Süpermarket"}, true, false, "+962786600103", "purchasing@rayhan.example", "Zarqa", "", 30},
    {{"Fatima Al-Zahrani", "فاطمة الزهراني", "Fatıma El-Zehrani"}, true, false, "+966551230104", "", "Jeddah", "", 0},
    {{"Bait Al Sham Restaurant", "مطعم بيت الشام", "Beyt eş-Şam Restoran"}, true, false, "+962790010105", "kitchen@baitalsham.example", "Amman", "", 15},
    {{"Al Rowad Technology Co.", "شركة الرواد للتقنية", "Revvad Teknoloji"}, true, false, "+966112340106", "it@rowad.example", "Riyadh", "", 45},
    {{"Ahmad Al-Husseini", "أحمد الحسيني", "Ahmed El-Hüseyni"}, true, false, "+962797770107", "", "Amman", "", 0},
    {{"Dar Al Maarifa Bookshop", "مكتبة دار المعرفة", "Darü'l-Marife Kitabevi"}, true, false, "+962785550108", "books@maarifa.example", "Salt", "", 30},
    {{"Al Shifa Pharmacy", "صيدلية الشفاء", "Şifa Eczanesi"}, true, false, "+962796660109", "", "Madaba", "", 30},
    {{"Layla Mansour", "ليلى منصور", "Leyla Mansur"}, true, false, "+961701230110", "", "Beirut", "", 0},
    {{"Al Amana Bakery", "مخبز الأمانة", "Emanet Fırını"}, true, false, "+962791110111", "", "Amman", "", 15},
    {{"Al Ajyal Private Schools", "مدارس الأجيال الأهلية", "Ecyal Özel Okulları"}, true, false, "+962795550112", "accounts@ajyal.example", "Amman", "", 60},
    {{"Yousef Al-Khatib", "يوسف الخطيب", "Yusuf El-Hatib"}, true, false, "+962798880113", "", "Aqaba", "", 0},
    {{"Al Waha Hotel", "فندق الواحة", "Vaha Otel"}, true, false, "+962322010114", "procurement@alwaha.example", "Aqaba", "", 30},
    {{"Nour Al Huda Contracting", "نور الهدى للمقاولات", "Nurü'l-Hüda İnşaat"}, true, false, "+962790040115", "office@nouralhuda.example", "Amman", "", 45},
    {{"Sara Al-Qahtani", "سارة القحطاني", "Sara El-Kahtani"}, true, false, "+966500220116", "", "Dammam", "", 0},
    {{"Jasmine Café", "مقهى الياسمين", "Yasemin Kafe"}, true, false, "+962787770117", "", "Amman", "", 15},
    {{"Smile Dental Clinic", "عيادة الابتسامة لطب الأسنان", "Gülüş Diş Kliniği"}, true, false, "+962799990118", "admin@smiledental.example", "Amman", "", 30},
    {{"Khaled Al-Omari", "خالد العمري", "Halid El-Ömeri"}, true, false, "+962796540119", "", "Jerash", "", 0},
    {{"Anatolia Market", "أسواق الأناضول", "Anadolu Market"}, true, false, "+905321230120", "siparis@anadolumarket.example", "Gaziantep", "TRY", 30},
    {{"Golden Grains Co.", "شركة الحبوب الذهبية", "Altın Tahıl A.Ş."}, false, true, "+962653210121", "sales@goldengrains.example", "Amman", "", 30},
    {{"Al Jabal Oil Mill", "معصرة زيوت الجبل", "Cebel Yağhanesi"}, false, true, "+962265430122", "", "Ajloun", "", 30},
    {{"Oasis Date Farms", "مزارع تمور الواحة", "Vaha Hurma Çiftlikleri"}, false, true, "+966163210123", "export@oasisdates.example", "Al Qassim", "", 45},
    {{"Al Sharq Electronics", "الشرق للإلكترونيات", "Şark Elektronik"}, false, true, "+97143210124", "b2b@alsharq.example", "Dubai", "", 30},
    {{"United Stationery Stores", "مستودعات القرطاسية المتحدة", "Birleşik Kırtasiye Depoları"}, false, true, "+962654320125", "", "Amman", "", 30},
    {{"Istanbul Cleaning Supplies", "شركة إسطنبول لمواد التنظيف", "İstanbul Temizlik Ürünleri"}, false, true, "+902123210126", "ihracat@istanbultemizlik.example", "Istanbul", "TRY", 60},
    {{"Express Freight", "النقل السريع للشحن", "Ekspres Nakliyat"}, false, true, "+962795430127", "", "Amman", "", 15},
    {{"Pure Water Co.", "شركة المياه النقية", "Saf Su A.Ş."}, false, true, "+962654000128", "", "Madaba", "", 30},
    {{"Al Baraka Trading Group", "مجموعة البركة التجارية", "Bereket Ticaret Grubu"}, true, true, "+962656540129", "info@albaraka.example", "Amman", "", 30},
    {{"Hani Al-Shami", "هاني الشامي", "Hani Eş-Şami"}, true, true, "+962797650130", "", "Zarqa", "", 0},
};

// The position sets the code and the commission: the first row becomes SP-01 at 2.5, the second
// SP-02 at 3 and the third SP-03 at 2. The seeding makes the third one inactive and puts only the
// first two on sales invoices, so swapping rows changes who has sales. The loop that reads this
// table runs to a fixed 3, which has to change along with the array size.
const Names salespeople[3] = {
    {"Ahmad Al-Khatib", "أحمد الخطيب", "Ahmed El-Hatib"},
    {"Rana Haddad", "رنا حداد", "Rana Haddad"},
    {"Tariq Al-Masri", "طارق المصري", "Tarık El-Mısri"},
};

} // namespace demo
