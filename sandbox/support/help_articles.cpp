/*
 * Holds the built-in help texts and turns one of them into the reply a user reads. helpArticles()
 * builds a fixed list through the local article() helper, which decodes plain string literals into
 * a HelpArticle, and reply() joins an entry's title and steps into numbered lines. The list covers
 * six topics, each in English, Arabic and Turkish, so a topic is told by its slug and an entry by
 * slug and language together. Keywords are kept beside the visible text and are not added to the
 * reply.
 */
#include "support/help_articles.h"

// Builds plain text with line breaks and no markup. The English offline-invoice article has five
// steps, so its reply has six lines, from "Write an invoice offline" to "5. The sync indicator at
// the top shows how many changes are still waiting." The text is built anew on each call, and an
// article without steps gives its title alone.
QString HelpArticle::reply() const
{
    // QString shares its data until it is written to, so the first append detaches this copy and
    // the article's own title stays unchanged.
    QString text = title;
    // Numbers come from the position, counted from 1, so step texts must not carry numbers of
    // their own, and a reordered list renumbers itself. The line break stands before each step,
    // which leaves none at the end. The number has to be filled in before the step text: arg()
    // replaces the lowest marker left, and a step put in first could bring in a marker such as %1,
    // which the next arg() would then fill.
    for (qsizetype index = 0; index < steps.size(); ++index)
        text += QStringLiteral("\n%1. %2").arg(index + 1).arg(steps[index]);
    return text;
}

namespace {

// Turns the literals of one entry into a HelpArticle that owns its strings. Title and keywords
// have the same type and stand side by side, so swapping them still compiles and would show the
// search words to the user as the heading. A comma missing between two steps compiles as well:
// neighbouring literals are joined, and two steps become one.
HelpArticle article(const char *slug, Lang lang, const char *title, const char *keywords,
                    std::initializer_list<const char *> steps)
{
    QStringList list;
    // Each step is decoded on its own and keeps its place, since reply() numbers by position. The
    // array behind the initializer list lasts only for the call, so the texts are copied into a
    // list that the article can keep.
    for (const char *step : steps)
        list.append(QString::fromUtf8(step));
    // Latin-1 is enough for the slug because slugs are plain ASCII, such as "pos-shift". The
    // title, keywords and steps need UTF-8: read as Latin-1, a two-byte Arabic or Turkish letter
    // would come out as two wrong characters. The source must stay saved as UTF-8 for the same
    // reason. The braces fill HelpArticle by position, so the order of the values matters.
    return {QString::fromLatin1(slug), lang, QString::fromUtf8(title), QString::fromUtf8(keywords), list};
}

} // namespace

// Builds the list on the first call and hands out the same one afterwards. As a static local it is
// initialised once even when several threads call at the same time, and the returned reference
// stays valid until static objects are destroyed at exit. The list is const, so a new or changed
// text means editing the entries here.
const QList<HelpArticle> &helpArticles()
{
    // The slug has to be the same in the three versions of a topic, since the assistant stores it
    // without a language and returns it to the client; after a rename, messages stored earlier
    // would still hold the old one. Keywords are divided by spaces, with inflected forms and
    // spelling variants written out, such as "invoice invoices" in English or "kapat kapatma
    // kapatmak" in Turkish. A word may belong to several topics: "sync" and "pending" stand in
    // both offline-invoice and failed-change. The versions of a topic also have the same number of
    // steps.
    static const QList<HelpArticle> articles = {
        // Writing an invoice without a connection
        article("offline-invoice", Lang::En, "Write an invoice offline",
                "offline internet connection network sale sales invoice invoices create write new sync synced pending",
                {"Open Invoices from the menu and press \"New invoice\"; no connection is needed.",
                 "Choose the customer, add the items and check the totals.",
                 "Press \"Save\": the invoice is kept on this device and marked as waiting to sync.",
                 "When the connection is back, the next sync sends it and the invoice gets its number.",
                 "The sync indicator at the top shows how many changes are still waiting."}),
        article("offline-invoice", Lang::Ar, "كتابة فاتورة دون اتصال",
                "بدون انترنت اتصال شبكة اوفلاين فاتورة فواتير بيع مبيعات انشاء أنشئ اكتب كتابة اصدار جديدة مزامنة معلقة",
                {"افتح الفواتير من القائمة واضغط \"فاتورة جديدة\"؛ لا حاجة إلى اتصال.",
                 "اختر العميل وأضف الأصناف وراجع الإجماليات.",
                 "اضغط \"حفظ\": تُحفظ الفاتورة على هذا الجهاز وتظهر بانتظار المزامنة.",
                 "عند عودة الاتصال ترسلها المزامنة التالية وتأخذ الفاتورة رقمها.",
                 "يبيّن مؤشر المزامنة في الأعلى عدد التغييرات التي ما زالت تنتظر."}),
        article("offline-invoice", Lang::Tr, "Bağlantı olmadan fatura yazma",
                "çevrimdışı internet bağlantı bağlantısız ağ satış fatura faturası faturalar oluştur oluşturma yaz yazarım kes kesmek yeni eşitleme senkron bekleyen",
                {"Menüden Faturalar'ı açın ve \"Yeni fatura\"ya basın; bağlantı gerekmez.",
                 "Müşteriyi seçin, kalemleri ekleyin ve toplamları kontrol edin.",
                 "\"Kaydet\"e basın: fatura bu cihazda saklanır ve eşitleme bekliyor olarak görünür.",
                 "Bağlantı geri geldiğinde sonraki eşitleme onu gönderir ve fatura numarasını alır.",
                 "Üstteki eşitleme göstergesi kaç değişikliğin hâlâ beklediğini gösterir."}),

        // Opening and closing a shift at the point of sale
        article("pos-shift", Lang::En, "Open and close a shift at the point of sale",
                "pos point of sale cashier till register drawer shift shifts open opening close closing end cash count difference",
                {"Open Point of sale from the menu.",
                 "To start, press \"Open shift\", choose the cash box and type the cash in the drawer.",
                 "Ring up sales as usual; they are recorded against the open shift.",
                 "To finish, press \"Close shift\" and type the cash you counted in the drawer.",
                 "The shift closes after a sync, and the summary shows the expected cash and the difference."}),
        article("pos-shift", Lang::Ar, "فتح الوردية وإغلاقها في نقطة البيع",
                "نقطة البيع كاشير صندوق درج وردية الوردية ورديات شفت افتح فتح أفتح اغلق أغلق اغلاق إغلاق انهاء إنهاء نقدية جرد فرق",
                {"افتح نقطة البيع من القائمة.",
                 "للبدء اضغط \"فتح الوردية\" واختر الصندوق واكتب النقد الموجود في الدرج.",
                 "سجّل المبيعات كالمعتاد؛ تُسجَّل على الوردية المفتوحة.",
                 "للإنهاء اضغط \"إغلاق الوردية\" واكتب النقد الذي عددته في الدرج.",
                 "تُغلق الوردية بعد المزامنة، ويعرض الملخص النقد المتوقع والفرق."}),
        article("pos-shift", Lang::Tr, "Satış noktasında vardiya açma ve kapatma",
                "pos satış noktası kasiyer kasa çekmece vardiya vardiyayı vardiyalar aç açma açarım kapat kapatma kapatmak kapatırım bitir nakit sayım fark",
                {"Menüden Satış noktası'nı açın.",
                 "Başlamak için \"Vardiya aç\"a basın, kasayı seçin ve çekmecedeki nakdi yazın.",
                 "Satışları her zamanki gibi yapın; açık vardiyaya kaydedilirler.",
                 "Bitirmek için \"Vardiyayı kapat\"a basın ve çekmecede saydığınız nakdi yazın.",
                 "Vardiya bir eşitlemeden sonra kapanır; özet beklenen nakdi ve farkı gösterir."}),

        // Importing items from a spreadsheet
        article("import-items", Lang::En, "Import items from a spreadsheet",
                "import importing upload items products goods catalogue excel spreadsheet sheet xlsx csv file columns bulk",
                {"Open Items from the menu and press \"Import\".",
                 "Choose an Excel (.xlsx) or CSV file whose first row names the columns.",
                 "Check the preview: each column is matched to an item field, and rows with problems are listed.",
                 "Press \"Import\" to add the new items and update the ones whose code already exists."}),
        article("import-items", Lang::Ar, "استيراد الأصناف من جدول بيانات",
                "استيراد استورد رفع أصناف اصناف الأصناف منتجات بضائع مواد اكسل إكسل جدول ملف xlsx csv أعمدة دفعة",
                {"افتح الأصناف من القائمة واضغط \"استيراد\".",
                 "اختر ملف Excel ‏(.xlsx) أو CSV يسمّي صفه الأول الأعمدة.",
                 "راجع المعاينة: يُطابَق كل عمود مع حقل من حقول الصنف، وتُعرض الصفوف التي فيها مشكلات.",
                 "اضغط \"استيراد\" لإضافة الأصناف الجديدة وتحديث الأصناف التي يوجد رمزها."}),
        article("import-items", Lang::Tr, "Ürünleri bir tablodan içe aktarma",
                "içe aktar aktarma aktarırım yükle ürün ürünler ürünleri stok kalem kalemleri excel tablo elektronik dosya xlsx csv sütun toplu",
                {"Menüden Ürünler'i açın ve \"İçe aktar\"a basın.",
                 "İlk satırı sütunları adlandıran bir Excel (.xlsx) veya CSV dosyası seçin.",
                 "Önizlemeyi kontrol edin: her sütun bir ürün alanıyla eşleşir, sorunlu satırlar listelenir.",
                 "Yeni ürünleri eklemek ve kodu zaten olanları güncellemek için \"İçe aktar\"a basın."}),

        // Reconciling a bank statement
        article("bank-reconciliation", Lang::En, "Reconcile a bank statement",
                "bank reconcile reconciling reconciliation statement account match matching upload lines transactions",
                {"Open Bank reconciliation from the menu and choose the bank account.",
                 "Upload the statement file your bank gives you.",
                 "Match each statement line with the payment or receipt it belongs to; suggested matches are shown first.",
                 "Record lines that have no entry yet, such as bank charges, from the same screen.",
                 "When the difference is zero, finish the reconciliation."}),
        article("bank-reconciliation", Lang::Ar, "مطابقة كشف حساب البنك",
                "بنك البنك مطابقة طابق تسوية كشف حساب مصرف ملف حركات سطور",
                {"افتح مطابقة البنك من القائمة واختر الحساب البنكي.",
                 "ارفع ملف الكشف الذي يعطيك إياه البنك.",
                 "طابق كل سطر من الكشف مع الدفعة أو المقبوض الذي يخصه؛ تظهر المطابقات المقترحة أولًا.",
                 "سجّل السطور التي ليس لها قيد بعد، مثل عمولات البنك، من الشاشة نفسها.",
                 "عندما يصبح الفرق صفرًا أنهِ المطابقة."}),
        article("bank-reconciliation", Lang::Tr, "Banka ekstresi mutabakatı",
                "banka mutabakat mutabakatı uzlaştır uzlaştırma ekstre ekstresi hesap eşleştir eşleştirme yükle hareket satır",
                {"Menüden Banka mutabakatı'nı açın ve banka hesabını seçin.",
                 "Bankanızın verdiği ekstre dosyasını yükleyin.",
                 "Her ekstre satırını ait olduğu ödeme veya tahsilatla eşleştirin; önerilen eşleşmeler önce gösterilir.",
                 "Banka masrafları gibi henüz kaydı olmayan satırları aynı ekrandan kaydedin.",
                 "Fark sıfır olduğunda mutabakatı bitirin."}),

        // Two-step sign-in
        article("two-step-sign-in", Lang::En, "Set up two-step sign-in",
                "two step factor 2fa two-factor authenticator app code security sign in login enable turn on protect account",
                {"Open Security from the menu.",
                 "Press \"Turn on two-step sign-in\".",
                 "Scan the code shown with an authenticator app on your phone, or type its key into the app.",
                 "Type the six-digit code the app shows to confirm.",
                 "From then on, signing in asks for a code from the app after your password."}),
        article("two-step-sign-in", Lang::Ar, "إعداد تسجيل الدخول بخطوتين",
                "خطوتين التحقق بخطوتين المصادقة الثنائية تطبيق رمز كود أمان حماية تسجيل الدخول دخول تفعيل فعل",
                {"افتح الأمان من القائمة.",
                 "اضغط \"تفعيل تسجيل الدخول بخطوتين\".",
                 "امسح الرمز المعروض بتطبيق مصادقة على هاتفك، أو اكتب مفتاحه في التطبيق.",
                 "اكتب الرمز المكوّن من ستة أرقام الذي يعرضه التطبيق للتأكيد.",
                 "بعد ذلك يطلب تسجيل الدخول رمزًا من التطبيق بعد كلمة المرور."}),
        article("two-step-sign-in", Lang::Tr, "İki adımlı girişi ayarlama",
                "iki adımlı adım doğrulama faktör 2fa kimlik doğrulayıcı uygulama kod güvenlik giriş oturum aç etkinleştir koru",
                {"Menüden Güvenlik'i açın.",
                 "\"İki adımlı girişi aç\"a basın.",
                 "Gösterilen kodu telefonunuzdaki bir kimlik doğrulayıcı uygulamayla tarayın veya anahtarını uygulamaya yazın.",
                 "Onaylamak için uygulamanın gösterdiği altı haneli kodu yazın.",
                 "Bundan sonra giriş, şifrenizden sonra uygulamadan bir kod ister."}),

        // A change the service refused
        article("failed-change", Lang::En, "Fix a change that failed to sync",
                "failed fail error refused rejected change changes sync syncing outbox pending retry fix correct",
                {"A change the service refused is marked as failed, with the service's message.",
                 "Open the record from the sync indicator or from its list.",
                 "Read the message, correct what it names (a missing customer, a closed period, a price) and save again.",
                 "The corrected change is sent with the next sync; a change you no longer want can be discarded."}),
        article("failed-change", Lang::Ar, "إصلاح تغيير فشلت مزامنته",
                "فشل فشلت فاشل خطأ مرفوض رفض تغيير تغييرات مزامنة معلقة اعادة إعادة محاولة اصلاح إصلاح تصحيح",
                {"يظهر التغيير الذي رفضته الخدمة فاشلًا مع رسالة الخدمة.",
                 "افتح السجل من مؤشر المزامنة أو من قائمته.",
                 "اقرأ الرسالة وصحّح ما تذكره (عميل ناقص، فترة مغلقة، سعر) ثم احفظ مجددًا.",
                 "يُرسل التغيير المصحّح مع المزامنة التالية، ويمكن تجاهل تغيير لم تعد تريده."}),
        article("failed-change", Lang::Tr, "Eşitlenemeyen bir değişikliği düzeltme",
                "başarısız hata reddedildi ret değişiklik değişiklikler eşitleme senkron bekleyen yeniden dene düzelt düzeltme",
                {"Hizmetin reddettiği bir değişiklik, hizmetin mesajıyla birlikte başarısız olarak işaretlenir.",
                 "Kaydı eşitleme göstergesinden veya listesinden açın.",
                 "Mesajı okuyun, belirttiği şeyi (eksik müşteri, kapalı dönem, fiyat) düzeltin ve yeniden kaydedin.",
                 "Düzeltilen değişiklik sonraki eşitlemeyle gönderilir; artık istemediğiniz bir değişiklik silinebilir."}),
    };
    // Returned by reference, so the call itself copies no article; a caller that wants to alter
    // one has to copy it first.
    return articles;
}
