/*
 * Turns a message id and its arguments into a sentence in English, Arabic or Turkish, and finds
 * out which of the three a client wants. The texts sit in one constant table whose row number is
 * the numeric value of the id; two compile-time checks guard that, and translate relies on it when
 * it indexes without a search. Text::in calls translate and then puts the arguments into the
 * placeholders. On the other side, langFromHeader weighs the entries of an Accept-Language header
 * and asks langFromCode about each, with English when none fits.
 */
#include "http/messages.h"

#include <QList>

#include <iterator>

namespace {

// One row of the table: an id and its text in each language. A placeholder's number names the same
// argument in all three texts, wherever it stands in the sentence. OverdueBillBody, for instance,
// is "%2 is still owed to %1" in English and starts with %1 in Turkish, yet both take the contact
// first and the amount second. Let no digit follow a placeholder directly: Qt reads up to two
// digits, so "%1" followed by "0" would be placeholder 10.
struct Entry {
    // Read only by inEnumOrder, at compile time. translate finds the row by position and does not
    // look at this field, so a wrong id here cannot pick a wrong text; it stops the build instead.
    Msg msg;
    // The texts are literals that live as long as the program, so nothing frees them. English also
    // serves as the fallback: translate returns it for a Lang value that has no case of its own.
    const char *en;
    // Some Arabic texts carry invisible direction marks beside a number, a sign or an address, as
    // before the "+" of the sample number in PhoneInvalid. They set the order in which these
    // characters are shown, so copy a text whole when editing it rather than typing it anew.
    const char *ar;
    // Turkish word order often turns the arguments round. InvoiceSubject with the arguments "17"
    // and "X" reads "Invoice 17 from X" in English and "X firmasından 17 numaralı fatura" here,
    // from the same two arguments in the same order.
    const char *tr;
};

// %1, %2 … are filled in per language, so each language orders its own words.
constexpr Entry entries[] = {
    {Msg::ServerError, "Something went wrong on the server.", "حدث خطأ في الخادم.", "Sunucuda bir hata oluştu."},
    {Msg::NotFound, "The requested address does not exist.", "العنوان المطلوب غير موجود.", "İstenen adres bulunamadı."},
    {Msg::RecordNotFound, "This record does not exist.", "هذا السجل غير موجود.", "Bu kayıt bulunamadı."},
    {Msg::MethodNotAllowed, "This action is not available here.", "هذا الإجراء غير متاح هنا.", "Bu işlem burada kullanılamaz."},
    {Msg::Unauthenticated, "Please sign in again.", "يرجى تسجيل الدخول مجددًا.", "Lütfen yeniden giriş yapın."},
    {Msg::CompanyRequired, "Choose a company first.", "اختر شركة أولًا.", "Önce bir şirket seçin."},
    {Msg::NotAMember, "You are not a member of this company.", "لست عضوًا في هذه الشركة.", "Bu şirketin üyesi değilsiniz."},
    {Msg::CannotRead, "Your role does not allow you to view this.", "صلاحياتك لا تسمح بعرض هذا.", "Rolünüz bunu görüntülemenize izin vermiyor."},
    {Msg::CannotWrite, "Your role does not allow this change.", "صلاحياتك لا تسمح بهذا التعديل.", "Rolünüz bu değişikliğe izin vermiyor."},
    {Msg::AdminOnly, "Only the owner or an admin can do this.", "هذا متاح للمالك أو المدير فقط.", "Bunu yalnızca sahip veya yönetici yapabilir."},
    {Msg::BadJson, "The request body is not valid JSON.", "محتوى الطلب ليس JSON صالحًا.", "İstek gövdesi geçerli JSON değil."},
    {Msg::BodyNotObject, "The request body must be a JSON object.", "يجب أن يكون محتوى الطلب كائن JSON.", "İstek gövdesi bir JSON nesnesi olmalıdır."},
    {Msg::FieldRequired, "The %1 field is required.", "الحقل %1 مطلوب.", "%1 alanı zorunludur."},
    {Msg::FieldText, "The %1 field must be a text.", "يجب أن يكون الحقل %1 نصًا.", "%1 alanı metin olmalıdır."},
    {Msg::FieldNumber, "The %1 field must be a number.", "يجب أن يكون الحقل %1 رقمًا.", "%1 alanı sayı olmalıdır."},
    {Msg::FieldInteger, "The %1 field must be a whole number.", "يجب أن يكون الحقل %1 عددًا صحيحًا.", "%1 alanı tam sayı olmalıdır."},
    {Msg::FieldBoolean, "The %1 field must be true or false.", "يجب أن تكون قيمة الحقل %1 نعم أو لا.", "%1 alanı doğru ya da yanlış olmalıdır."},
    {Msg::FieldList, "The %1 field must be a list.", "يجب أن يكون الحقل %1 قائمة.", "%1 alanı bir liste olmalıdır."},
    {Msg::FieldObject, "The %1 field must be an object.", "يجب أن يكون الحقل %1 كائنًا.", "%1 alanı bir nesne olmalıdır."},
    {Msg::FieldDate, "The %1 field must be a date (yyyy-MM-dd).", "يجب أن يكون الحقل %1 تاريخًا (yyyy-MM-dd).", "%1 alanı bir tarih olmalıdır (yyyy-MM-dd)."},
    {Msg::FieldChoice, "The selected %1 is invalid.", "القيمة المختارة في الحقل %1 غير صالحة.", "Seçilen %1 geçersiz."},
    {Msg::FieldPositive, "The %1 field must be greater than zero.", "يجب أن يكون الحقل %1 أكبر من صفر.", "%1 alanı sıfırdan büyük olmalıdır."},
    {Msg::FieldReference, "The selected %1 does not exist.", "العنصر المختار في الحقل %1 غير موجود.", "%1 alanında seçilen kayıt bulunamadı."},
    {Msg::FieldTooLarge, "The %1 field may be at most %2.", "يجب ألا يتجاوز الحقل %1 القيمة %2.", "%1 alanı en fazla %2 olabilir."},
    {Msg::EmailInvalid, "Enter a valid email address.", "أدخل بريدًا إلكترونيًا صالحًا.", "Geçerli bir e-posta adresi girin."},
    {Msg::EmailTaken, "An account with this email already exists.", "يوجد حساب مسجّل بهذا البريد الإلكتروني.", "Bu e-posta ile kayıtlı bir hesap zaten var."},
    {Msg::PasswordTooShort, "The password must be at least 10 characters.", "يجب ألا تقل كلمة المرور عن 10 أحرف.", "Parola en az 10 karakter olmalıdır."},
    {Msg::BadCredentials, "The email or password is incorrect.", "البريد الإلكتروني أو كلمة المرور غير صحيحة.", "E-posta veya parola hatalı."},
    {Msg::BadCode, "The code is not valid.", "الرمز غير صحيح.", "Kod geçersiz."},
    {Msg::ChallengeExpired, "This sign-in step has expired. Sign in again.", "انتهت صلاحية خطوة الدخول هذه. سجّل الدخول مجددًا.", "Bu giriş adımının süresi doldu. Yeniden giriş yapın."},
    {Msg::CaptchaRequired, "Complete the robot check first.", "أكمل التحقق من أنك لست روبوتًا أولًا.", "Önce robot doğrulamasını tamamlayın."},
    {Msg::ResetCodeSent, "If an account uses this email, we sent a 6-digit code to it.", "إن كان هناك حساب بهذا البريد فقد أرسلنا إليه رمزًا من 6 أرقام.", "Bu e-postayı kullanan bir hesap varsa ona 6 haneli bir kod gönderdik."},
    {Msg::ResetCodeInvalid, "The reset code is invalid or has expired.", "رمز إعادة التعيين غير صحيح أو انتهت صلاحيته.", "Sıfırlama kodu geçersiz ya da süresi dolmuş."},
    {Msg::PasswordChanged, "Password changed. Sign in now.", "تم تغيير كلمة المرور. سجّل الدخول الآن.", "Parola değiştirildi. Şimdi giriş yapın."},
    {Msg::EmailCodeSent, "We sent a code to your email.", "أرسلنا رمزًا إلى بريدك الإلكتروني.", "E-postanıza bir kod gönderdik."},
    {Msg::PhoneCodeSent, "We sent a code to %1.", "أرسلنا رمزًا إلى %1.", "%1 numarasına bir kod gönderdik."},
    {Msg::VerificationCodeInvalid, "The code is invalid or has expired.", "الرمز غير صحيح أو انتهت صلاحيته.", "Kod geçersiz ya da süresi dolmuş."},
    {Msg::PhoneInvalid, "Enter the number with its country code, for example +962791234567.", "أدخل الرقم مع رمز الدولة، مثل ‎+962791234567.", "Numarayı ülke koduyla girin, örneğin +905321234567."},
    {Msg::SignedOut, "Signed out.", "تم تسجيل الخروج.", "Çıkış yapıldı."},
    {Msg::InvitationAccepted, "You joined the company.", "انضممت إلى الشركة.", "Şirkete katıldınız."},
    {Msg::InvitationDeclined, "The invitation was declined.", "تم رفض الدعوة.", "Davet reddedildi."},
    {Msg::ActionNotAllowed, "This is not possible while the record is \"%1\".", "لا يمكن تنفيذ ذلك والسجل في حالة \"%1\".", "Kayıt \"%1\" durumundayken bu yapılamaz."},
    {Msg::UnknownOperation, "Unknown operation type \"%1\".", "نوع العملية \"%1\" غير معروف.", "Bilinmeyen işlem türü \"%1\"."},
    {Msg::TooManyOperations, "Send at most %1 operations at once.", "أرسل %1 عملية على الأكثر في كل مرة.", "Bir seferde en fazla %1 işlem gönderin."},
    {Msg::SessionNotOpen, "The point-of-sale shift is not open.", "وردية نقطة البيع غير مفتوحة.", "Satış noktası vardiyası açık değil."},
    {Msg::AllocationTooLarge, "The amount set against invoice %1 is more than its balance.", "المبلغ المخصص للفاتورة %1 أكبر من رصيدها.", "%1 faturasına ayrılan tutar bakiyesinden fazla."},
    {Msg::OwnerProtected, "The owner's membership cannot be changed.", "لا يمكن تعديل عضوية المالك.", "Sahibin üyeliği değiştirilemez."},
    {Msg::AlreadyMember, "This person is already a member of the company.", "هذا الشخص عضو في الشركة بالفعل.", "Bu kişi zaten şirketin üyesi."},
    {Msg::FileMissing, "Choose a file to attach.", "اختر ملفًا لإرفاقه.", "Eklemek için bir dosya seçin."},
    {Msg::FileTooLarge, "The file is larger than %1 MB.", "حجم الملف أكبر من %1 ميغابايت.", "Dosya %1 MB'tan büyük."},
    {Msg::FileTypeNotAccepted, "Files of this type cannot be attached.", "لا يمكن إرفاق ملفات من هذا النوع.", "Bu türdeki dosyalar eklenemez."},
    {Msg::DocumentUnavailable, "There is no printable document for this address.", "لا يوجد مستند قابل للطباعة لهذا العنوان.", "Bu adres için yazdırılabilir belge yok."},
    {Msg::LinkExpired, "This link has expired. Open it again from Quibelar.", "انتهت صلاحية هذا الرابط. افتحه مجددًا من Quibelar.", "Bu bağlantının süresi doldu. Quibelar'dan yeniden açın."},
    {Msg::CaptchaTitle, "Quick check", "تحقق سريع", "Hızlı kontrol"},
    {Msg::CaptchaPrompt, "Confirm that you are not a robot to finish creating your account.", "أكّد أنك لست روبوتًا لإكمال إنشاء حسابك.", "Hesabınızı oluşturmayı bitirmek için robot olmadığınızı onaylayın."},
    {Msg::CaptchaButton, "I am not a robot", "لست روبوتًا", "Robot değilim"},
    {Msg::CaptchaDone, "Thank you. Go back to Quibelar and press “Continue”.", "شكرًا لك. عد إلى Quibelar واضغط «متابعة».", "Teşekkürler. Quibelar'a dönüp “Devam”a basın."},
    {Msg::LowStockTitle, "Low stock: %1", "مخزون منخفض: %1", "Düşük stok: %1"},
    {Msg::LowStockBody, "%1 left; the reorder level is %2.", "المتبقي %1، وحد إعادة الطلب %2.", "%1 kaldı; yeniden sipariş seviyesi %2."},
    {Msg::OverdueInvoiceTitle, "Overdue invoice %1", "فاتورة متأخرة %1", "Vadesi geçmiş fatura %1"},
    {Msg::OverdueInvoiceBody, "%1 still owes %2; it was due on %3.", "ما زال على %1 مبلغ %2، وكان مستحقًا في %3.", "%1 hâlâ %2 borçlu; vadesi %3 idi."},
    {Msg::OverdueBillTitle, "Overdue bill %1", "فاتورة مشتريات متأخرة %1", "Vadesi geçmiş alış faturası %1"},
    {Msg::OverdueBillBody, "%2 is still owed to %1; it was due on %3.", "ما زال مبلغ %2 مستحقًا لـ %1، وكان موعده %3.", "%1 firmasına hâlâ %2 borç var; vadesi %3 idi."},
    {Msg::ChequeDueTitle, "Cheque %1 falls due", "استحقاق الشيك %1", "%1 numaralı çekin vadesi geliyor"},
    {Msg::ChequeDueBody, "%1 for %2 on %3.", "%1 بمبلغ %2 في %3.", "%1, %2 tutarında, %3 tarihinde."},
    {Msg::ContractEndingTitle, "Contract ending: %1", "عقد على وشك الانتهاء: %1", "Sona eren sözleşme: %1"},
    {Msg::ContractEndingBody, "It ends on %1.", "ينتهي في %1.", "%1 tarihinde sona eriyor."},
    {Msg::TemplateGeneric, "General business", "نشاط تجاري عام", "Genel işletme"},
    {Msg::TemplateRetail, "Retail and wholesale", "تجارة التجزئة والجملة", "Perakende ve toptan"},
    {Msg::TemplateServices, "Services", "الخدمات", "Hizmetler"},
    {Msg::TemplateRestaurant, "Restaurant and café", "مطعم ومقهى", "Restoran ve kafe"},
    {Msg::DocumentFooter, "Printed from the Quibelar sandbox on %1.", "طُبع من خادم Quibelar التجريبي في %1.", "Quibelar deneme sunucusundan %1 tarihinde yazdırıldı."},
    {Msg::DocumentPrint, "Print", "طباعة", "Yazdır"},
    {Msg::DocumentLines, "Lines", "البنود", "Satırlar"},
    {Msg::DocumentRecords, "%1 records", "%1 سجل", "%1 kayıt"},
    {Msg::JournalUnbalanced, "Debits (%1) and credits (%2) must be equal.", "يجب أن يتساوى المدين (%1) والدائن (%2).", "Borç (%1) ve alacak (%2) eşit olmalıdır."},
    {Msg::ShiftAlreadyOpen, "A shift is already open on this cash box.", "توجد وردية مفتوحة بالفعل على هذا الصندوق.", "Bu kasada zaten açık bir vardiya var."},
    {Msg::ReturnMismatch, "A return must refer to a posted invoice of the matching kind.", "يجب أن يُربط المرتجع بفاتورة مرحّلة من النوع المقابل.", "İade, uygun türde onaylı bir faturaya bağlı olmalıdır."},
    {Msg::ComponentNotStock, "Bundle components must be stock items.", "يجب أن تكون مكونات الحزمة أصنافًا مخزنية.", "Paket bileşenleri stok kalemi olmalıdır."},
    {Msg::HttpsRequired, "The %1 field must be an https address.", "يجب أن يكون الحقل %1 عنوان https.", "%1 alanı bir https adresi olmalıdır."},
    {Msg::GroupAccount, "The %1 field must name an account that is not a group.", "يجب أن يشير الحقل %1 إلى حساب ليس حسابًا تجميعيًا.", "%1 alanı grup olmayan bir hesap olmalıdır."},
    {Msg::RoleInUse, "Members still hold this role; give them another role first.", "ما زال بعض الأعضاء يحملون هذا الدور؛ امنحهم دورًا آخر أولًا.", "Bu rol hâlâ bazı üyelerde; önce onlara başka bir rol verin."},
    {Msg::FieldTooLong, "The %1 field may be at most %2 characters long.", "يجب ألا يتجاوز طول الحقل %1 عدد %2 حرفًا.", "%1 alanı en fazla %2 karakter olabilir."},
    {Msg::TooManyLines, "A document may have at most %1 lines.", "يمكن أن يحتوي المستند على %1 سطر على الأكثر.", "Bir belgede en fazla %1 satır olabilir."},
    {Msg::BodyTooLarge, "The request is larger than %1 KB.", "حجم الطلب أكبر من %1 كيلوبايت.", "İstek %1 KB'tan büyük."},
    {Msg::HeadTooLarge, "The request's headers are too large.", "ترويسات الطلب كبيرة جدًا.", "İsteğin başlıkları çok büyük."},
    {Msg::LengthRequired, "The request must state its length (Content-Length).", "يجب أن يذكر الطلب طوله (Content-Length).", "İstek uzunluğunu belirtmelidir (Content-Length)."},
    {Msg::CompanyInvalid, "The X-Company header must be a company id.", "يجب أن تكون ترويسة X-Company رقم شركة.", "X-Company başlığı bir şirket numarası olmalıdır."},
    {Msg::TooManySignIns, "Too many failed sign-ins. Try again in %1 seconds.", "محاولات دخول فاشلة كثيرة. حاول مجددًا بعد %1 ثانية.", "Çok fazla başarısız giriş denemesi. %1 saniye sonra tekrar deneyin."},
    {Msg::FieldNegative, "The %1 field may not be negative.", "لا يجوز أن يكون الحقل %1 سالبًا.", "%1 alanı negatif olamaz."},
    {Msg::PeriodClosed, "The fiscal period that holds %1 is closed.", "الفترة المالية التي تشمل %1 مغلقة.", "%1 tarihini içeren mali dönem kapalı."},
    {Msg::EarlierPeriodOpen, "Close the period starting %1 first: periods close in order.", "أغلق الفترة التي تبدأ في %1 أولًا، فالفترات تُغلق بالترتيب.", "Önce %1 tarihinde başlayan dönemi kapatın: dönemler sırayla kapanır."},
    {Msg::LaterPeriodClosed, "Reopen the period starting %1 first: periods reopen from the latest.", "أعد فتح الفترة التي تبدأ في %1 أولًا، فالفترات يُعاد فتحها بدءًا من الأحدث.", "Önce %1 tarihinde başlayan dönemi yeniden açın: dönemler en yeniden başlayarak açılır."},
    {Msg::NotYearStart, "The %1 field must be the first day of a year (YYYY-01-01).", "يجب أن يكون الحقل %1 أول يوم في السنة (YYYY-01-01).", "%1 alanı bir yılın ilk günü olmalıdır (YYYY-01-01)."},
    {Msg::NotYearEnd, "The %1 field must be the last day of a year (YYYY-12-31).", "يجب أن يكون الحقل %1 آخر يوم في السنة (YYYY-12-31).", "%1 alanı bir yılın son günü olmalıdır (YYYY-12-31)."},
    {Msg::YearAlreadyOpen, "The fiscal year %1 has its periods already.", "للسنة المالية %1 فتراتها بالفعل.", "%1 mali yılının dönemleri zaten var."},
    {Msg::YearHasNoPeriods, "The fiscal year %1 has no periods to close.", "لا توجد فترات لإغلاقها في السنة المالية %1.", "%1 mali yılında kapatılacak dönem yok."},
    {Msg::EarlierYearOpen, "Close the fiscal year %1 first.", "أغلق السنة المالية %1 أولًا.", "Önce %1 mali yılını kapatın."},
    {Msg::DraftJournalsInYear, "Post or delete the draft journal entries dated in %1 first (%2 left).", "رحّل قيود اليومية المسودة المؤرخة في %1 أو احذفها أولًا (المتبقي %2).", "Önce %1 tarihli taslak yevmiye kayıtlarını onaylayın ya da silin (%2 kaldı)."},
    {Msg::YearOpened, "Fiscal year %1 opened with %2 monthly periods.", "فُتحت السنة المالية %1 بعدد %2 فترة شهرية.", "%1 mali yılı %2 aylık dönemle açıldı."},
    {Msg::YearClosed, "Fiscal year %1 closed.", "أُغلقت السنة المالية %1.", "%1 mali yılı kapatıldı."},
    {Msg::NoExchangeRate, "There is no exchange rate for %1 on or before %2.", "لا يوجد سعر صرف للعملة %1 في %2 أو قبله.", "%1 için %2 tarihinde ya da öncesinde kur yok."},
    {Msg::CashBoxesRevalued, "Foreign-currency cash boxes revalued: %1.", "صناديق العملات الأجنبية التي أُعيد تقييمها: %1.", "Yeniden değerlenen döviz kasaları: %1."},
    {Msg::DepreciationRun, "Depreciation of %1 recorded for %2 assets.", "سُجّل استهلاك بمبلغ %1 لعدد %2 من الأصول.", "%2 varlık için %1 amortisman kaydedildi."},
    {Msg::JournalTooFewLines, "A journal entry needs at least two lines and a total above zero.", "يحتاج قيد اليومية إلى سطرين على الأقل ومجموع أكبر من صفر.", "Bir yevmiye kaydı en az iki satır ve sıfırdan büyük bir toplam gerektirir."},
    {Msg::SameRecord, "The %1 and %2 fields must name different records.", "يجب أن يشير الحقلان %1 و%2 إلى سجلين مختلفين.", "%1 ve %2 alanları farklı kayıtları göstermelidir."},
    {Msg::BaseCurrencyRate, "The base currency has no exchange rate; choose another currency.", "لا يوجد سعر صرف للعملة الأساسية؛ اختر عملة أخرى.", "Ana para biriminin kuru olmaz; başka bir para birimi seçin."},
    {Msg::DateBefore, "The %1 field may not be before %2.", "لا يجوز أن يكون الحقل %1 قبل %2.", "%1 alanı %2 tarihinden önce olamaz."},
    {Msg::CategoryLoop, "A category cannot be placed under itself or one of its subcategories.", "لا يمكن وضع الفئة تحت نفسها أو تحت إحدى فئاتها الفرعية.", "Bir kategori kendisinin ya da alt kategorilerinden birinin altına konamaz."},
    {Msg::MonthFormat, "The %1 field must be a month (YYYY-MM).", "يجب أن يكون الحقل %1 شهرًا (YYYY-MM).", "%1 alanı bir ay olmalıdır (YYYY-MM)."},
    {Msg::ContactNotCustomer, "The selected contact is not a customer; sales documents need a customer.", "جهة الاتصال المختارة ليست عميلًا؛ مستندات المبيعات تحتاج إلى عميل.", "Seçilen kişi bir müşteri değil; satış belgeleri bir müşteri gerektirir."},
    {Msg::ContactNotSupplier, "The selected contact is not a supplier; purchase documents need a supplier.", "جهة الاتصال المختارة ليست موردًا؛ مستندات المشتريات تحتاج إلى مورد.", "Seçilen kişi bir tedarikçi değil; satın alma belgeleri bir tedarikçi gerektirir."},
    {Msg::CreditLimitExceeded, "This invoice takes the customer over their credit limit (%1). Outstanding now %2; after this invoice %3.", "هذه الفاتورة تتجاوز بالعميل حدَّ ائتمانه (%1). المستحق الآن %2؛ وبعد هذه الفاتورة %3.", "Bu fatura müşteriyi kredi limitinin (%1) üzerine çıkarıyor. Şu anki açık bakiye %2; bu faturadan sonra %3."},
    {Msg::ReturnOverTotal, "Returns against %1 would come to %2, more than its total of %3.", "ستبلغ المرتجعات على %1 مبلغ %2، وهو أكثر من إجماليها البالغ %3.", "%1 belgesine karşı iadeler %2 tutarına ulaşır; bu, belgenin %3 olan toplamından fazladır."},
    {Msg::ReturnItemNotSold, "%1 does not hold this item, so it cannot be returned against it.", "لا يحتوي %1 على هذا الصنف، فلا يمكن إرجاعه مقابله.", "%1 bu kalemi içermiyor; bu nedenle ona karşı iade edilemez."},
    {Msg::ReturnQtyOverSold, "Only %1 of this item can still be returned against %2.", "يمكن إرجاع %1 فقط من هذا الصنف مقابل %2.", "Bu kalemden %2 belgesine karşı yalnızca %1 daha iade edilebilir."},
    {Msg::SendDraft, "A draft cannot be sent; post it first.", "لا يمكن إرسال مسودة؛ رحّلها أولًا.", "Taslak gönderilemez; önce onaylayın."},
    {Msg::NoEmailToSend, "%1 has no e-mail address to send to.", "لا يوجد لدى %1 بريد إلكتروني للإرسال إليه.", "%1 için gönderilecek bir e-posta adresi yok."},
    {Msg::NoPhoneToSend, "%1 has no phone number to send to.", "لا يوجد لدى %1 رقم هاتف للإرسال إليه.", "%1 için gönderilecek bir telefon numarası yok."},
    {Msg::EInvoiceNotIssued, "This document has no e-invoice: only posted sales invoices and returns are issued one.", "لا توجد فاتورة إلكترونية لهذا المستند: تصدر فقط لفواتير المبيعات ومرتجعاتها المرحّلة.", "Bu belgenin e-faturası yok: yalnızca onaylı satış faturaları ve iadeleri için düzenlenir."},
    {Msg::ColorInvalid, "The color must be # and six hexadecimal digits, for example #0062f0.", "يجب أن يكون اللون # وستة أرقام ست عشرية، مثل ‎#0062f0.", "Renk # ve altı onaltılık basamak olmalıdır, örneğin #0062f0."},
    {Msg::ReminderDaysInvalid, "Reminder days must be whole numbers from -365 to 365, at most 6 of them.", "يجب أن تكون أيام التذكير أعدادًا صحيحة من ‎-365 إلى 365، وستة على الأكثر.", "Hatırlatma günleri -365 ile 365 arasında tam sayılar olmalı, en fazla 6 tane."},
    {Msg::ImageNotAccepted, "Choose a PNG or JPG image.", "اختر صورة PNG أو JPG.", "Bir PNG veya JPG görseli seçin."},
    {Msg::HostInvalid, "The %1 field must be a host name or IP address.", "يجب أن يكون الحقل %1 اسم خادم أو عنوان IP.", "%1 alanı bir sunucu adı veya IP adresi olmalıdır."},
    {Msg::HttpAddressRequired, "The %1 field must be an http:// or https:// address.", "يجب أن يكون الحقل %1 عنوانًا يبدأ بـ http://‎ أو https://‎.", "%1 alanı http:// veya https:// ile başlayan bir adres olmalıdır."},
    {Msg::DeliveryFailed, "The message could not be sent: %1", "تعذّر إرسال الرسالة: %1", "İleti gönderilemedi: %1"},
    {Msg::DocumentSellerSignature, "Seller's signature and stamp", "توقيع البائع وختمه", "Satıcının imzası ve kaşesi"},
    {Msg::DocumentRecipientSignature, "Recipient's signature", "توقيع المستلم", "Alıcının imzası"},
    {Msg::DocumentTerms, "Terms and conditions", "الشروط والأحكام", "Şartlar ve koşullar"},
    {Msg::InvoiceSubject, "Invoice %1 from %2", "الفاتورة %1 من %2", "%2 firmasından %1 numaralı fatura"},
    {Msg::InvoiceMessage, "Invoice %1 from %2: %3 %4, due %5.", "الفاتورة %1 من %2: ‏%3 %4، تستحق في %5.", "%2 firmasından %1 numaralı fatura: %3 %4, vadesi %5."},
    {Msg::ReminderSubject, "Payment reminder: invoice %1", "تذكير بالدفع: الفاتورة %1", "Ödeme hatırlatması: %1 numaralı fatura"},
    {Msg::ReminderMessage, "Reminder from %1: invoice %2 has %3 %4 unpaid, due %5.", "تذكير من %1: على الفاتورة %2 مبلغ %3 %4 غير مدفوع، تستحق في %5.", "%1 hatırlatması: %2 numaralı faturanın %3 %4 tutarı ödenmedi, vadesi %5."},
    {Msg::MessageAttachment, "The document is attached as a page to open and print.", "المستند مرفق كصفحة للفتح والطباعة.", "Belge, açılıp yazdırılacak bir sayfa olarak ektedir."},
    {Msg::InvoiceNotOpen, "%1 is not a posted document with a balance.", "%1 ليس مستندًا مرحّلًا عليه رصيد.", "%1 bakiyesi olan onaylı bir belge değil."},
    {Msg::AdvanceOtherContact, "This advance belongs to another contact.", "هذه الدفعة المقدمة تخص جهة اتصال أخرى.", "Bu avans başka bir kişiye ait."},
    {Msg::AdvanceWrongDirection, "Receipts apply to sales invoices and payments to purchase bills.", "تُطبق سندات القبض على فواتير المبيعات وسندات الصرف على فواتير المشتريات.", "Tahsilatlar satış faturalarına, ödemeler alış faturalarına uygulanır."},
    {Msg::AdvanceOtherCurrency, "The advance is in %1 and the invoice in %2.", "الدفعة المقدمة بعملة %1 والفاتورة بعملة %2.", "Avans %1, fatura ise %2 cinsinden."},
    {Msg::AdvanceOverAvailable, "Only %1 of this advance is still available.", "المتاح من هذه الدفعة المقدمة %1 فقط.", "Bu avanstan yalnızca %1 kullanılabilir."},
    {Msg::AmountOverBalance, "The amount is more than the balance of %1 (%2).", "المبلغ أكبر من رصيد %1 (%2).", "Tutar %1 bakiyesinden (%2) fazla."},
    {Msg::PaymentLinkNotOpen, "Payment links are only for posted sales invoices with a balance.", "روابط الدفع متاحة فقط لفواتير المبيعات المرحّلة التي عليها رصيد.", "Ödeme bağlantıları yalnızca bakiyesi olan onaylı satış faturaları içindir."},
    {Msg::GatewayInactive, "This payment method is not set up and enabled for the company.", "طريقة الدفع هذه غير مُعدّة أو غير مفعّلة للشركة.", "Bu ödeme yöntemi şirket için ayarlanmamış veya etkin değil."},
    {Msg::CashBoxOtherCurrency, "The cash box is in %1 and the invoice in %2.", "الصندوق بعملة %1 والفاتورة بعملة %2.", "Kasa %1, fatura ise %2 cinsinden."},
    {Msg::PayTitle, "Invoice %1", "الفاتورة %1", "Fatura %1"},
    {Msg::PayInvoice, "Invoice", "الفاتورة", "Fatura"},
    {Msg::PayCustomer, "Customer", "العميل", "Müşteri"},
    {Msg::PayAmountDue, "Amount due", "المبلغ المستحق", "Ödenecek tutar"},
    {Msg::PayMethod, "Payment method", "طريقة الدفع", "Ödeme yöntemi"},
    {Msg::PayTestNote, "This is a test payment page: no money moves.", "هذه صفحة دفع تجريبية: لا تنتقل أي أموال.", "Bu bir deneme ödeme sayfasıdır: para hareketi olmaz."},
    {Msg::PayReference, "Transfer reference", "مرجع التحويل", "Havale referansı"},
    {Msg::PayButton, "Pay %1", "ادفع %1", "%1 öde"},
    {Msg::PaidTitle, "Paid", "تم الدفع", "Ödendi"},
    {Msg::PaidBody, "Thank you. %1 was received for invoice %2.", "شكرًا لك. تم استلام %1 للفاتورة %2.", "Teşekkürler. %2 faturası için %1 alındı."},
    {Msg::AlreadyPaid, "Invoice %1 is already paid. Nothing more is due.", "الفاتورة %1 مدفوعة بالفعل. لا يوجد مبلغ مستحق.", "%1 faturası zaten ödendi. Ödenecek bir şey kalmadı."},
    {Msg::LinkInvalid, "This link is not valid or has expired. Ask the sender for a new one.", "هذا الرابط غير صالح أو انتهت صلاحيته. اطلب رابطًا جديدًا من المرسل.", "Bu bağlantı geçersiz ya da süresi dolmuş. Gönderenden yenisini isteyin."},
    {Msg::PaymentByLink, "Paid through payment link (%1)", "دُفع عبر رابط الدفع (%1)", "Ödeme bağlantısıyla ödendi (%1)"},
    {Msg::DocumentSales, "Sales", "المبيعات", "Satışlar"},
    {Msg::SaleUnderpaid, "The amount received (%1) is less than the total (%2): a counter sale is paid in full.", "المبلغ المستلم (%1) أقل من الإجمالي (%2): بيع نقطة البيع يُدفع كاملًا.", "Alınan tutar (%1) toplamdan (%2) az: kasa satışı tam ödenir."},
    {Msg::SerialsRequired, "This item is sold by serial number: give one for each unit.", "هذا الصنف يُباع بالرقم التسلسلي: أدخل رقمًا لكل وحدة.", "Bu ürün seri numarasıyla satılır: her birim için bir numara girin."},
    {Msg::SerialsCount, "%1 serial numbers were given for a quantity of %2: give one for each unit.", "أُدخل %1 رقم تسلسلي لكمية قدرها %2: أدخل رقمًا لكل وحدة.", "%2 adetlik miktar için %1 seri numarası girildi: her birim için bir numara girin."},
    {Msg::SerialUnknown, "Serial number %1 is not in stock for this item.", "الرقم التسلسلي %1 غير موجود في مخزون هذا الصنف.", "%1 seri numarası bu ürünün stoğunda yok."},
    {Msg::SerialSold, "Serial number %1 has already been sold.", "الرقم التسلسلي %1 بيع من قبل.", "%1 seri numarası daha önce satıldı."},
    {Msg::SerialRepeated, "Serial number %1 is given more than once.", "الرقم التسلسلي %1 مكرر.", "%1 seri numarası birden fazla kez girildi."},
    {Msg::SerialInStock, "Serial number %1 is already in stock.", "الرقم التسلسلي %1 موجود في المخزون من قبل.", "%1 seri numarası zaten stokta."},
    {Msg::ImportFileMissing, "Choose a CSV or XLSX file to import.", "اختر ملف CSV أو XLSX لاستيراده.", "İçe aktarmak için bir CSV veya XLSX dosyası seçin."},
    {Msg::ImportNotSpreadsheet, "The file is not a CSV or XLSX spreadsheet.", "الملف ليس جدول بيانات بصيغة CSV أو XLSX.", "Dosya bir CSV veya XLSX tablosu değil."},
    {Msg::ImportDamaged, "The file is damaged and could not be read.", "الملف تالف ولا يمكن قراءته.", "Dosya bozuk ve okunamadı."},
    {Msg::ImportNoWorksheet, "The workbook holds no worksheet.", "لا يحتوي المصنف على ورقة عمل.", "Çalışma kitabında çalışma sayfası yok."},
    {Msg::ImportNoRows, "The file holds no data rows under its header row.", "لا يحتوي الملف على صفوف بيانات تحت صف العناوين.", "Dosyada başlık satırının altında veri satırı yok."},
    {Msg::ImportTooManyRows, "The file may hold at most %1 data rows.", "يجب ألا يتجاوز عدد صفوف البيانات في الملف %1 صف.", "Dosya en fazla %1 veri satırı içerebilir."},
    {Msg::ImportColumnMissing, "The file has no \"%1\" column in its header row.", "لا يحتوي صف العناوين في الملف على العمود \"%1\".", "Dosyanın başlık satırında \"%1\" sütunu yok."},
    {Msg::ImportRepeatedKey, "The %1 \"%2\" is already on row %3 of this file.", "قيمة %1 \"%2\" موجودة من قبل في الصف %3 من هذا الملف.", "%1 \"%2\" bu dosyanın %3. satırında zaten var."},
    {Msg::BankColumnsMissing, "The file needs a date column and an amount column (or in and out columns) in its header row.", "يجب أن يحتوي صف العناوين في الملف على عمود للتاريخ وعمود للمبلغ (أو عمودين للوارد والصادر).", "Dosyanın başlık satırında bir tarih sütunu ve bir tutar sütunu (ya da giriş ve çıkış sütunları) olmalıdır."},
    {Msg::BankRowIncomplete, "Row %1 needs a date and an amount.", "يحتاج الصف %1 إلى تاريخ ومبلغ.", "%1. satırda bir tarih ve bir tutar olmalıdır."},
    {Msg::BankRowDate, "Row %1: \"%2\" is not a date (yyyy-MM-dd, dd/MM/yyyy or d.M.yyyy).", "الصف %1: \"%2\" ليس تاريخًا (yyyy-MM-dd أو dd/MM/yyyy أو d.M.yyyy).", "%1. satır: \"%2\" bir tarih değil (yyyy-MM-dd, dd/MM/yyyy veya d.M.yyyy)."},
    {Msg::BankRowAmount, "Row %1: \"%2\" is not an amount.", "الصف %1: \"%2\" ليس مبلغًا.", "%1. satır: \"%2\" bir tutar değil."},
    {Msg::BankRowZero, "Row %1: an amount of zero moves no money.", "الصف %1: المبلغ صفر ولا يحرّك أي مال.", "%1. satır: sıfır tutar para hareketi değildir."},
    {Msg::BankStatementReconciled, "This statement is reconciled and can no longer change.", "تمت تسوية هذا الكشف ولا يمكن تغييره بعد الآن.", "Bu ekstre mutabık kılındı ve artık değiştirilemez."},
    {Msg::BankLineMatched, "This statement line is matched already; unmatch it first.", "هذا السطر من الكشف مطابق بالفعل؛ ألغِ مطابقته أولًا.", "Bu ekstre satırı zaten eşleşmiş; önce eşleşmeyi kaldırın."},
    {Msg::BankLineNotMatched, "This statement line is not matched.", "هذا السطر من الكشف غير مطابق.", "Bu ekstre satırı eşleşmemiş."},
    {Msg::BankBookLineTaken, "This book entry is matched to another statement line.", "هذا القيد مطابق لسطر آخر في كشف بنكي.", "Bu defter kaydı başka bir ekstre satırıyla eşleşmiş."},
    {Msg::BankBookLineOtherBox, "This book entry is not on the statement's cash box.", "هذا القيد ليس على الصندوق أو الحساب البنكي الخاص بالكشف.", "Bu defter kaydı ekstrenin kasasına ait değil."},
    {Msg::BankStatementUnbalanced, "The opening balance plus the statement lines comes to %1, not the closing balance %2.", "الرصيد الافتتاحي مع أسطر الكشف يساوي %1 وليس الرصيد الختامي %2.", "Açılış bakiyesi ile ekstre satırlarının toplamı %1 ediyor, kapanış bakiyesi olan %2 değil."},
    {Msg::BankLinesUnmatched, "%1 statement lines are still unmatched.", "ما زال %1 من أسطر الكشف غير مطابق.", "%1 ekstre satırı hâlâ eşleşmemiş."},
    {Msg::BankDocumentReconciled, "This document is on the reconciled bank statement %1 and can no longer be changed or voided.", "هذا المستند ضمن كشف بنكي تمت تسويته (%1) ولا يمكن تغييره أو إلغاؤه بعد الآن.", "Bu belge mutabık kılınmış %1 banka ekstresinde; artık değiştirilemez veya iptal edilemez."},
    {Msg::BankEntryMemo, "Bank statement line of %1", "سطر كشف بنكي بتاريخ %1", "%1 tarihli banka ekstresi satırı"},
    // The balance sheet's line of equity for income less expenses not yet closed.
    {Msg::PeriodResult, "Result of the period", "نتيجة الفترة", "Dönem sonucu"},
    // A contact's statement of account, as its shared page shows it.
    {Msg::StatementTitle, "Statement of account", "كشف حساب", "Hesap ekstresi"},
    {Msg::StatementPeriod, "From %1 to %2", "من %1 إلى %2", "%1 ile %2 arası"},
    {Msg::StatementDate, "Date", "التاريخ", "Tarih"},
    {Msg::StatementNumber, "Number", "الرقم", "Numara"},
    {Msg::StatementMemo, "Description", "البيان", "Açıklama"},
    {Msg::StatementDebit, "Debit", "مدين", "Borç"},
    {Msg::StatementCredit, "Credit", "دائن", "Alacak"},
    {Msg::StatementBalance, "Balance", "الرصيد", "Bakiye"},
    {Msg::StatementOpening, "Opening balance", "الرصيد الافتتاحي", "Açılış bakiyesi"},
    {Msg::StatementClosing, "Closing balance", "الرصيد الختامي", "Kapanış bakiyesi"},
    {Msg::StatementTruncated, "Only the first %1 entries are listed; the closing balance takes in all of them.", "تُعرض أول %1 قيود فقط، والرصيد الختامي يشملها كلها.", "Yalnızca ilk %1 kayıt listelenir; kapanış bakiyesi hepsini kapsar."},
    {Msg::StatementShareText, "Your statement of account with %1: %2", "كشف حسابكم لدى %1: %2", "%1 nezdindeki hesap ekstreniz: %2"},
    {Msg::AssistantNoAnswer, "I could not find an answer to that in the help articles. Our support team can help: open a support ticket with your question.", "لم أجد إجابة عن ذلك في مقالات المساعدة. يمكن لفريق الدعم مساعدتك: افتح تذكرة دعم بسؤالك.", "Yardım makalelerinde buna bir yanıt bulamadım. Destek ekibimiz yardımcı olabilir: sorunuzla bir destek talebi açın."},
    {Msg::ChatPeerNotMember, "This person is not a member of this company.", "هذا الشخص ليس عضوًا في هذه الشركة.", "Bu kişi bu şirketin üyesi değil."},
    {Msg::WrongPassword, "The password is incorrect.", "كلمة المرور غير صحيحة.", "Parola hatalı."},
    {Msg::TwoFactorAlreadyOn, "Two-step verification is already on.", "التحقق بخطوتين مفعّل بالفعل.", "İki adımlı doğrulama zaten açık."},
    {Msg::TwoFactorOff, "Two-step verification is off.", "التحقق بخطوتين غير مفعّل.", "İki adımlı doğrulama kapalı."},
    {Msg::TwoFactorNotStarted, "Turn on two-step verification first; the set-up has expired or was never started.", "فعّل التحقق بخطوتين أولًا؛ انتهت صلاحية الإعداد أو لم يبدأ.", "Önce iki adımlı doğrulamayı açın; kurulumun süresi doldu veya hiç başlatılmadı."},
};

// Checks that row n holds the message whose value is n, starting at 0. Being constexpr, it runs
// inside the compiler through the static_assert below and costs nothing at run time. If the rows
// of messages 3 and 4 changed places, the loop would find value 4 at index 3 and return false.
constexpr bool inEnumOrder()
{
    // Covers just the rows that exist; that none is missing at the end is for the size check to
    // prove. A table that stops early passes here, as its rows are still in order.
    for (std::size_t index = 0; index < std::size(entries); ++index)
        if (std::size_t(entries[index].msg) != index)
            return false;
    return true;
}
// Msg::Count has to stay the last enumerator, so that its value is the number of messages before
// it. Adding a message without a row makes Count one larger than the table and stops the build;
// otherwise translate would index past the end for the last message. Rows are counted here, not
// texts: a row with two strings would still compile and leave tr null, so give all three.
static_assert(std::size(entries) == std::size_t(Msg::Count), "every message has its three texts");
// The size alone does not show a swapped or doubled row. With one message listed twice and another
// left out the count is still right, but from the first misplaced row the values no longer match
// the indexes. A new message therefore goes at the same place in the enum and in the table.
static_assert(inEnumOrder(), "the texts are listed in the order of the messages");

} // namespace

// Picks the supported language with the highest weight from a header such as "fr, tr;q=0.8,
// ar;q=0.9". Here fr has weight 1 but no texts and is passed over, tr is taken with 0.8, and ar
// then replaces it with 0.9, so the answer is Arabic. There is a result for whatever input: an
// absent header, which Request::header returns as an empty value, ends in English.
Lang langFromHeader(const QByteArray &acceptLanguage)
{
    // Stays empty until a supported language turns up, which keeps "none found" apart from
    // "English asked for" until the last line.
    std::optional<Lang> best;
    // Lower than the weights a header carries, which run from 0 to 1, so the first supported
    // language is taken without a special case for "nothing chosen yet".
    double bestWeight = -1;
    // An empty header still gives one item, an empty one, which langFromCode does not know. Spaces
    // after the commas stay in the items and are trimmed further down.
    for (const QByteArray &item : acceptLanguage.split(',')) {
        // The tag comes first and its parameters after it: "tr;q=0.8" gives "tr" and "q=0.8".
        // split returns at least one part even for an empty item, so the call of first() below has
        // an element to read.
        const QList<QByteArray> parts = item.split(';');
        // A language without a q parameter counts in full, so "ar;q=0.9, tr" gives Turkish
        // although Arabic is named first. Declared inside the loop, so one item's weight does not
        // carry over to the next.
        double weight = 1;
        // From 1, as part 0 is the language tag; an item without parameters skips the loop and
        // keeps its full weight.
        for (qsizetype index = 1; index < parts.size(); ++index) {
            // Clients may write "tr; q=0.8"; untrimmed, the part would start with a space and the
            // weight would be missed.
            const QByteArray parameter = parts[index].trimmed();
            if (parameter.startsWith("q="))
                weight = parameter.mid(2).toDouble();
        }
        // A tag that langFromCode does not know, such as "fr" or the wildcard "*", yields no value
        // and is left out of the comparison, whatever its weight. Regions are cut off there too,
        // so "ar-JO" counts as Arabic.
        const std::optional<Lang> lang = langFromCode(QString::fromLatin1(parts.first().trimmed()));
        // Strictly greater, so on equal weights the language named first stays: "tr, ar" has 1 for
        // both and gives Turkish. With >= the last one would win, against the order the client
        // wrote.
        if (lang && weight > bestWeight) {
            // Language and weight change together; a new language with the old weight would let a
            // later, lower entry take its place.
            best = lang;
            bestWeight = weight;
        }
    }
    // There is no value when the header is empty or names only other languages, as in "fr, de".
    return best.value_or(Lang::En);
}

// Reads a language code by its primary part alone, without regard to case: "ar-JO" gives Arabic,
// "tr_TR" Turkish and "EN" English. The rest of the code is neither checked nor kept. An empty
// code, or one for another language, gives nullopt instead of a default, so that langFromHeader
// can go on to the client's next choice.
std::optional<Lang> langFromCode(const QString &code)
{
    // Cut first at "-", then at "_", since codes come in both spellings. section returns the whole
    // string when the separator is absent, so a plain "ar" passes through both cuts unchanged, and
    // "zh-Hans_CN" comes down to "zh". Lowering the case here lets the comparisons below be exact.
    const QString primary = code.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    // The whole primary part has to match: "arz" or "arabic" is not taken for Arabic. A further
    // language needs its comparison here as well as cases in langCode and translate and a text
    // column in Entry.
    if (primary == u"ar")
        return Lang::Ar;
    if (primary == u"en")
        return Lang::En;
    if (primary == u"tr")
        return Lang::Tr;
    return std::nullopt;
}

// The short code of a language, the reverse of langFromCode: each code returned here is read back
// there as the same Lang.
QString langCode(Lang lang)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when Lang grows. Until it has a case, a new language would be reported as "en".
    switch (lang) {
    case Lang::Ar:
        return QStringLiteral("ar");
    case Lang::Tr:
        return QStringLiteral("tr");
    // English leaves the switch and shares the return below with values outside the enumerators,
    // so every path returns a code.
    case Lang::En:
        break;
    }
    return QStringLiteral("en");
}

// The raw text of a message, with placeholders such as %1 still in it; Text::in fills them. The
// table is indexed directly, so msg must be a real message: Msg::Count is one past the last row. A
// text without placeholders can be used as it comes.
QString translate(Msg msg, Lang lang)
{
    // Row number and message value agree because the two static_asserts compare them; without
    // these checks a shifted table would give the text of a neighbouring message with no sign of
    // an error.
    const Entry &entry = entries[std::size_t(msg)];
    switch (lang) {
    case Lang::Ar:
        // fromUtf8 decodes the literal's bytes into QString's UTF-16. A byte-by-byte conversion
        // such as fromLatin1 would show two wrong characters for each Arabic letter, since those
        // take two bytes in UTF-8.
        return QString::fromUtf8(entry.ar);
    case Lang::Tr:
        return QString::fromUtf8(entry.tr);
    case Lang::En:
        break;
    }
    return QString::fromUtf8(entry.en);
}

// Gives the finished sentence in one language. A Text keeps the message and its arguments apart,
// so it can be made where the language is not known yet, as in an HttpError, and put into words
// when the reply is built. The arguments go in as they are, whatever the language: a value that
// needs translating must be in the right language already. Their number decides how the text is
// filled, and it should equal the number of different placeholders in the message.
QString Text::in(Lang lang) const
{
    // One pass over all arguments, so that a "%2" inside a value is not taken
    // for a placeholder.
    const QString text = translate(msg, lang);
    // One pass needs a single call with all the arguments, and their number is fixed in the code
    // of a call, so each count has its own. Chained calls differ: with FieldTooLarge and the
    // arguments "%2" and "9", the first would leave "The %2 field may be at most %2." and the
    // second would turn both into 9. The single pass gives "The %2 field may be at most 9."
    switch (args.size()) {
    case 0:
        // Returned untouched, so a message that does have placeholders would show its %1 to the
        // reader. A text such as SignedOut has none and comes through here.
        return text;
    case 1:
        // A single argument replaces every occurrence of the lowest-numbered placeholder. If the
        // text holds none, Qt prints a warning and leaves the text as it is.
        return text.arg(args[0]);
    case 2:
        // Qt goes by rank, not by the number itself: the first argument takes the lowest-numbered
        // placeholder present, the second the next one. A translation must therefore use the same
        // numbers as the others. Were %1 left out of the Turkish text of a two-argument message,
        // its %2 would receive args[0].
        return text.arg(args[0], args[1]);
    case 3:
        // OverdueInvoiceBody with "X", "50" and "Friday" gives "X still owes 50; it was due on
        // Friday." Too few arguments for a text leave its highest-numbered placeholders standing.
        return text.arg(args[0], args[1], args[2]);
    case 4:
        return text.arg(args[0], args[1], args[2], args[3]);
    // Five or more arguments: the first five are used and further ones are not read. Five is also
    // the highest placeholder in the table, in InvoiceMessage and ReminderMessage; a text with %6
    // would need a case of its own. InvoiceMessage with "17", "X", "250", "JOD" and "Friday" gives
    // "Invoice 17 from X: 250 JOD, due Friday."
    default:
        return text.arg(args[0], args[1], args[2], args[3], args[4]);
    }
}
