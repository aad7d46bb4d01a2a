<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>Accounts</name>
    <message>
        <source>Group</source>
        <translation>مجموعة</translation>
    </message>
    <message>
        <source>No accounts yet</source>
        <translation>لا توجد حسابات بعد</translation>
    </message>
    <message>
        <source>Chart of accounts</source>
        <translation>دليل الحسابات</translation>
    </message>
</context>
<context>
    <name>Api</name>
    <message>
        <source>The server's reply could not be read.</source>
        <translation>تعذّرت قراءة ردّ الخادم.</translation>
    </message>
</context>
<context>
    <name>AppState</name>
    <message>
        <source>The server's answer did not include a sign-in token.</source>
        <translation>لم يتضمن رد الخادم رمز تسجيل الدخول.</translation>
    </message>
    <message>
        <source>The server did not say which company it created.</source>
        <translation>لم يحدد الخادم الشركة التي أنشأها.</translation>
    </message>
    <message>
        <source>This computer has no protected place for your sign-in, so it is kept only until you close Quibelar. You will be asked to sign in again next time.</source>
        <translation>لا يوجد على هذا الجهاز مكان محمي لحفظ تسجيل دخولك، لذا سيُحتفظ به حتى تغلق كويبلار فقط. سيُطلب منك تسجيل الدخول مجددًا في المرة القادمة.</translation>
    </message>
</context>
<context>
    <name>AssetRow</name>
    <message>
        <source>PNG or JPG, up to 1 MB</source>
        <translation>PNG أو JPG، حتى 1 ميغابايت</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>رفع</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>الصور</translation>
    </message>
</context>
<context>
    <name>AssetThumbnail</name>
    <message>
        <source>The image cannot be shown</source>
        <translation>لا يمكن عرض الصورة</translation>
    </message>
</context>
<context>
    <name>AssistantScreen</name>
    <message>
        <source>How do I issue a return invoice?</source>
        <translation>كيف أصدر فاتورة مرتجع؟</translation>
    </message>
    <message>
        <source>How do I add a teammate?</source>
        <translation>كيف أضيف زميلًا إلى الفريق؟</translation>
    </message>
    <message>
        <source>How do I import items from Excel?</source>
        <translation>كيف أستورد الأصناف من إكسل؟</translation>
    </message>
    <message>
        <source>Type your question…</source>
        <translation>اكتب سؤالك…</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>المساعد الذكي</translation>
    </message>
    <message>
        <source>The assistant is not enabled right now. You can open a support ticket.</source>
        <translation>المساعد غير مفعّل حاليًا. يمكنك فتح تذكرة دعم.</translation>
    </message>
    <message>
        <source>Hi! I am the Quibel assistant. Ask me how to do anything in the app.</source>
        <translation>مرحبًا! أنا مساعد كويبل. اسألني كيف تنجز أي شيء في التطبيق.</translation>
    </message>
    <message>
        <source>New ticket</source>
        <translation>تذكرة جديدة</translation>
    </message>
</context>
<context>
    <name>AttachmentsPanel</name>
    <message>
        <source>Attach file</source>
        <translation>إرفاق ملف</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>المرفقات</translation>
    </message>
    <message>
        <source>Could not read %1.</source>
        <translation>تعذّرت قراءة %1.</translation>
    </message>
    <message>
        <source>No attachments. Attach a photo of the receipt or the paper bill.</source>
        <translation>لا توجد مرفقات. أرفق صورة الإيصال أو الفاتورة الورقية.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Documents and images</source>
        <translation>المستندات والصور</translation>
    </message>
</context>
<context>
    <name>AuthScreen</name>
    <message>
        <source>Forgot password?</source>
        <translation>نسيت كلمة المرور؟</translation>
    </message>
    <message>
        <source>Enter your email and we will send a 6-digit code to set a new password.</source>
        <translation>أدخل بريدك الإلكتروني وسنرسل إليك رمزًا من 6 أرقام لتعيين كلمة مرور جديدة.</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Reset code</source>
        <translation>رمز إعادة التعيين</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>كلمة المرور الجديدة</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>At least 10 characters</source>
        <translation>10 أحرف على الأقل</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>إرسال الرمز</translation>
    </message>
    <message>
        <source>We sent the code to your email. Enter it with your new password.</source>
        <translation>أرسلنا الرمز إلى بريدك الإلكتروني. أدخله مع كلمة المرور الجديدة.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Accounting · Inventory · Point of sale</source>
        <translation>المحاسبة · المخزون · نقاط البيع</translation>
    </message>
    <message>
        <source>Your sales, stock and books</source>
        <translation>مبيعاتك ومخزونك ودفاترك</translation>
    </message>
    <message>
        <source>in one place</source>
        <translation>في مكان واحد</translation>
    </message>
    <message>
        <source>Invoices with double-entry posting done for you</source>
        <translation>فواتير تُرحَّل بالقيد المزدوج نيابةً عنك</translation>
    </message>
    <message>
        <source>Works offline on web, mobile and desktop</source>
        <translation>يعمل دون اتصال على الويب والجوال وسطح المكتب</translation>
    </message>
    <message>
        <source>In Arabic, English and Turkish, in any currency</source>
        <translation>بالعربية والإنجليزية والتركية، وبأي عملة</translation>
    </message>
    <message>
        <source>Sales invoice</source>
        <translation>فاتورة مبيعات</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>مدفوعة</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>العميل</translation>
    </message>
    <message>
        <source>Nour Café</source>
        <translation>مقهى نور</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Espresso beans, 1 kg × 4</source>
        <translation>بن إسبريسو، 1 كغ × 4</translation>
    </message>
    <message>
        <source>Paper cups, pack of 50 × 2</source>
        <translation>أكواب ورقية، عبوة 50 × 2</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Two-step verification</source>
        <translation>التحقق بخطوتين</translation>
    </message>
    <message>
        <source>Enter the 6-digit code from your authenticator app, or a recovery code.</source>
        <translation>أدخل الرمز المكوّن من 6 أرقام من تطبيق المصادقة، أو أحد رموز الاسترداد.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>تحقّق</translation>
    </message>
    <message>
        <source>Quick check</source>
        <translation>تحقّق سريع</translation>
    </message>
    <message>
        <source>We opened a page in your browser to confirm you are not a robot. Complete it, then come back and tap “Continue”.</source>
        <translation>فتحنا صفحة في متصفحك للتأكد من أنك لست روبوتًا. أكملها، ثم عُد إلى هنا واضغط «متابعة».</translation>
    </message>
    <message>
        <source>Open again</source>
        <translation>فتح الصفحة مجددًا</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>متابعة</translation>
    </message>
    <message>
        <source>The check expired, please try again.</source>
        <translation>انتهت صلاحية التحقق، يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>عنوان الخادم</translation>
    </message>
    <message>
        <source>Welcome back 👋</source>
        <translation>مرحبًا بعودتك 👋</translation>
    </message>
    <message>
        <source>Start free with Quibelar</source>
        <translation>ابدأ مجانًا مع Quibelar</translation>
    </message>
    <message>
        <source>Sign in to pick up your invoices, stock and accounts.</source>
        <translation>سجّل الدخول لتتابع فواتيرك ومخزونك وحساباتك.</translation>
    </message>
    <message>
        <source>Create your account in a minute, then add your company and issue your first invoice.</source>
        <translation>أنشئ حسابك في دقيقة، ثم أضف شركتك وأصدر فاتورتك الأولى.</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>تسجيل الدخول</translation>
    </message>
    <message>
        <source>Create account</source>
        <translation>إنشاء الحساب</translation>
    </message>
    <message>
        <source>New to Quibelar?</source>
        <translation>جديد على Quibelar؟</translation>
    </message>
    <message>
        <source>Already have an account?</source>
        <translation>لديك حساب بالفعل؟</translation>
    </message>
    <message>
        <source>Create a free account</source>
        <translation>أنشئ حسابًا مجانيًا</translation>
    </message>
    <message>
        <source>Password changed. Sign in now.</source>
        <translation>تم تغيير كلمة المرور. سجّل الدخول الآن.</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>ضريبة القيمة المضافة</translation>
    </message>
</context>
<context>
    <name>BankReconciliation</name>
    <message>
        <source>Import statement</source>
        <translation>استيراد كشف</translation>
    </message>
    <message>
        <source>CSV or Excel with columns: date, description, reference and amount (or in/out).</source>
        <translation>ملف CSV أو Excel بالأعمدة: التاريخ والوصف والمرجع والمبلغ (أو الوارد والصادر).</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>الصندوق</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Opening balance</source>
        <translation>الرصيد الافتتاحي</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>الرصيد الختامي</translation>
    </message>
    <message>
        <source>Choose a file (CSV or XLSX)</source>
        <translation>اختر ملفًا (CSV أو XLSX)</translation>
    </message>
    <message>
        <source>Bank statements</source>
        <translation>كشوف الحساب البنكية</translation>
    </message>
    <message>
        <source>Choose the matching book entry</source>
        <translation>اختر القيد المطابق من الدفاتر</translation>
    </message>
    <message>
        <source>No nearby unmatched entries</source>
        <translation>لا توجد قيود قريبة غير مطابقة</translation>
    </message>
    <message>
        <source>Create entry</source>
        <translation>إنشاء قيد</translation>
    </message>
    <message>
        <source>Counter account</source>
        <translation>الحساب المقابل</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>مطلوب</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>ملاحظة</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>BankReconciliationScreen</name>
    <message>
        <source>Import statement</source>
        <translation>استيراد كشف</translation>
    </message>
    <message>
        <source>Bank reconciliation</source>
        <translation>التسوية البنكية</translation>
    </message>
    <message>
        <source>Import a bank statement and match it to your books</source>
        <translation>استورد كشف حساب بنكي وطابقه مع دفاترك</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>الفترة</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>الرصيد الختامي</translation>
    </message>
    <message>
        <source>Matched</source>
        <translation>مطابق</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message>
        <source>Reconciled</source>
        <translation>تمت التسوية</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>مفتوح</translation>
    </message>
    <message>
        <source>No statements yet</source>
        <translation>لا توجد كشوف بعد</translation>
    </message>
</context>
<context>
    <name>BranchChooser</name>
    <message>
        <source>Branch</source>
        <translation>الفرع</translation>
    </message>
    <message>
        <source>All branches</source>
        <translation>كل الفروع</translation>
    </message>
</context>
<context>
    <name>Catalog</name>
    <message>
        <source>Item card</source>
        <translation>بطاقة الصنف</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>Download PDF</source>
        <translation>تنزيل PDF</translation>
    </message>
    <message>
        <source>Contact statement</source>
        <translation>كشف حساب جهة الاتصال</translation>
    </message>
    <message>
        <source>Stock item</source>
        <translation>مخزني</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>خدمة</translation>
    </message>
    <message>
        <source>Bundle</source>
        <translation>مجمّع</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>عميل</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>مورّد</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>تصدير CSV</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>بحث...</translation>
    </message>
    <message>
        <source>No items yet</source>
        <translation>لا توجد أصناف بعد</translation>
    </message>
    <message>
        <source>No contacts yet</source>
        <translation>لا توجد جهات اتصال بعد</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>العملاء والموردون</translation>
    </message>
    <message>
        <source>Manage items, services, customers and suppliers.</source>
        <translation>إدارة الأصناف والخدمات والعملاء والموردين.</translation>
    </message>
    <message>
        <source>Import from Excel/CSV</source>
        <translation>استيراد من Excel/CSV</translation>
    </message>
    <message>
        <source>New item</source>
        <translation>صنف جديد</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>جهة اتصال جديدة</translation>
    </message>
    <message numerus="yes">
        <source>%n records</source>
        <translation>
            <numerusform>لا سجلات</numerusform>
            <numerusform>سجل واحد</numerusform>
            <numerusform>سجلان</numerusform>
            <numerusform>%n سجلات</numerusform>
            <numerusform>%n سجلًا</numerusform>
            <numerusform>%n سجل</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>النوع</translation>
    </message>
    <message>
        <source>On hand</source>
        <translation>المتوفر</translation>
    </message>
    <message>
        <source>Sale price</source>
        <translation>سعر البيع</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>الفئة</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>الهاتف</translation>
    </message>
    <message>
        <source>Tax number</source>
        <translation>الرقم الضريبي</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>City</source>
        <translation>المدينة</translation>
    </message>
    <message>
        <source>Credit limit</source>
        <translation>حد الائتمان</translation>
    </message>
    <message>
        <source>Payment terms (days)</source>
        <translation>مدة السداد (أيام)</translation>
    </message>
    <message>
        <source>Price list</source>
        <translation>قائمة الأسعار</translation>
    </message>
    <message>
        <source>Regular prices</source>
        <translation>الأسعار العادية</translation>
    </message>
    <message>
        <source>Unit name</source>
        <translation>اسم الوحدة</translation>
    </message>
    <message>
        <source>Contains</source>
        <translation>تحتوي على</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>الباركود</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>الصنف</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message>
        <source>Purchase price</source>
        <translation>سعر الشراء</translation>
    </message>
    <message>
        <source>Components</source>
        <translation>المكوّنات</translation>
    </message>
    <message>
        <source>Add component</source>
        <translation>إضافة مكوّن</translation>
    </message>
    <message>
        <source>Remove component</source>
        <translation>إزالة المكوّن</translation>
    </message>
    <message>
        <source>Stock items taken out when one unit of this bundle is sold</source>
        <translation>الأصناف المخزنية التي تُخرج من المخزون عند بيع وحدة واحدة من هذا المجمّع</translation>
    </message>
    <message>
        <source>Track batches and expiry dates</source>
        <translation>تتبّع الدفعات وتواريخ الانتهاء</translation>
    </message>
    <message>
        <source>Record the batch and expiry date on purchases; sales take the soonest expiry first</source>
        <translation>تُسجَّل الدفعة وتاريخ الانتهاء في المشتريات، وتُصرف المبيعات من الأقرب انتهاءً أولاً</translation>
    </message>
    <message>
        <source>Track serial numbers</source>
        <translation>تتبّع الأرقام التسلسلية</translation>
    </message>
    <message>
        <source>One serial number per unit on purchases and sales, for warranty and returns</source>
        <translation>رقم تسلسلي لكل وحدة في المشتريات والمبيعات، للضمان والمرتجعات</translation>
    </message>
    <message>
        <source>Extra units</source>
        <translation>وحدات إضافية</translation>
    </message>
    <message>
        <source>Add unit</source>
        <translation>إضافة وحدة</translation>
    </message>
    <message>
        <source>Remove unit</source>
        <translation>إزالة الوحدة</translation>
    </message>
    <message>
        <source>E.g. carton = 12 base units. Each unit may have its own barcode and sale price; stock is always counted in the base unit.</source>
        <translation>مثال: كرتونة = 12 وحدة أساسية. يمكن أن يكون لكل وحدة باركود وسعر بيع خاصّان بها؛ ويُحسب المخزون دائماً بالوحدة الأساسية.</translation>
    </message>
    <message>
        <source>Add at least one component</source>
        <translation>أضف مكوّناً واحداً على الأقل</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>ملفات CSV</translation>
    </message>
    <message>
        <source>Edit and resend</source>
        <translation>تعديل وإعادة الإرسال</translation>
    </message>
</context>
<context>
    <name>ChatScreen</name>
    <message>
        <source>Pick a conversation</source>
        <translation>اختر محادثة</translation>
    </message>
    <message>
        <source>Team chat</source>
        <translation>محادثة الفريق</translation>
    </message>
    <message>
        <source>Talk with your teammates inside the company</source>
        <translation>تحدّث مع زملائك داخل الشركة</translation>
    </message>
    <message>
        <source>General channel</source>
        <translation>القناة العامة</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>لا رسائل غير مقروءة</numerusform>
            <numerusform>رسالة واحدة غير مقروءة</numerusform>
            <numerusform>رسالتان غير مقروءتين</numerusform>
            <numerusform>%n رسائل غير مقروءة</numerusform>
            <numerusform>%n رسالة غير مقروءة</numerusform>
            <numerusform>%n رسالة غير مقروءة</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CollectSheet</name>
    <message>
        <source>Receipt</source>
        <translation>سند قبض</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>الصندوق</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>المبلغ</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Enter an amount greater than zero.</source>
        <translation>أدخل مبلغًا أكبر من صفر.</translation>
    </message>
    <message>
        <source>The amount is more than the balance (%1).</source>
        <translation>المبلغ أكبر من الرصيد المستحق (%1).</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Saved on this device; it will be sent on sync</source>
        <translation>حُفظ على هذا الجهاز؛ سيُرسل عند المزامنة</translation>
    </message>
</context>
<context>
    <name>CompanyCard</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>CompanyScreen</name>
    <message>
        <source>Sign out</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Choose a company</source>
        <translation>اختر شركة</translation>
    </message>
    <message>
        <source>New company</source>
        <translation>شركة جديدة</translation>
    </message>
    <message>
        <source>Invitation to join %1</source>
        <translation>دعوة للانضمام إلى %1</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>رفض</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>قبول</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>المالك</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>المدير</translation>
    </message>
    <message>
        <source>Accountant</source>
        <translation>محاسب</translation>
    </message>
    <message>
        <source>Cashier</source>
        <translation>أمين الصندوق</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>مشاهد</translation>
    </message>
    <message>
        <source>Custom role</source>
        <translation>دور مخصص</translation>
    </message>
    <message>
        <source>Role: %1</source>
        <translation>الدور: %1</translation>
    </message>
</context>
<context>
    <name>Conversation</name>
    <message>
        <source>Type a message…</source>
        <translation>اكتب رسالة…</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>No messages yet</source>
        <translation>لا توجد رسائل بعد</translation>
    </message>
</context>
<context>
    <name>CreditPolicyCard</name>
    <message>
        <source>Ignore</source>
        <translation>تجاهل</translation>
    </message>
    <message>
        <source>Warn</source>
        <translation>تنبيه</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>منع</translation>
    </message>
    <message>
        <source>What happens when a posted sales invoice takes a customer over the credit limit on their card.</source>
        <translation>ماذا يحدث عندما تتجاوز فاتورة مبيعات مرحّلة حدّ الائتمان المسجّل في بطاقة العميل.</translation>
    </message>
    <message>
        <source>Customer credit limit</source>
        <translation>حد ائتمان العميل</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>Dashboard</source>
        <translation>لوحة التحكم</translation>
    </message>
    <message>
        <source>Track financial performance, revenue, expenses and customer and supplier activity.</source>
        <translation>تابع الأداء المالي والإيرادات والمصروفات ونشاط العملاء والموردين.</translation>
    </message>
    <message>
        <source>customers</source>
        <translation>عملاء</translation>
    </message>
    <message>
        <source>Items below reorder level</source>
        <translation>أصناف دون حد إعادة الطلب</translation>
    </message>
    <message>
        <source>Revenue this month</source>
        <translation>إيرادات هذا الشهر</translation>
    </message>
    <message>
        <source>Expenses this month</source>
        <translation>مصروفات هذا الشهر</translation>
    </message>
    <message>
        <source>Net profit this month</source>
        <translation>صافي ربح هذا الشهر</translation>
    </message>
    <message>
        <source>Owed by customers</source>
        <translation>مستحق على العملاء</translation>
    </message>
    <message>
        <source>Owed to suppliers</source>
        <translation>مستحق للموردين</translation>
    </message>
    <message>
        <source>Overdue invoices</source>
        <translation>فواتير متأخرة</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>نقطة البيع</translation>
    </message>
    <message>
        <source>Sales invoices</source>
        <translation>فواتير المبيعات</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>العملاء والموردون</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>التقارير</translation>
    </message>
    <message>
        <source>Accounting &amp; finance</source>
        <translation>المحاسبة والمالية</translation>
    </message>
    <message>
        <source>Your</source>
        <translation>لوحة</translation>
    </message>
    <message>
        <source>dashboard</source>
        <translation>تحكمك</translation>
    </message>
    <message>
        <source>New invoice</source>
        <translation>فاتورة جديدة</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Net this month</source>
        <translation>صافي هذا الشهر</translation>
    </message>
    <message>
        <source>Surplus</source>
        <translation>فائض</translation>
    </message>
    <message>
        <source>Deficit</source>
        <translation>عجز</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>متأخرة</translation>
    </message>
    <message>
        <source>Recent invoices</source>
        <translation>أحدث الفواتير</translation>
    </message>
    <message>
        <source>View all</source>
        <translation>عرض الكل</translation>
    </message>
    <message>
        <source>Cash and banks</source>
        <translation>الصناديق والبنوك</translation>
    </message>
    <message>
        <source>Cash and bank balance</source>
        <translation>رصيد الصناديق والبنوك</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>الرقم</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>جهة التعامل</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>تاريخ الاستحقاق</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message>
        <source>No invoices yet</source>
        <translation>لا توجد فواتير بعد</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>الإيرادات</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>المصروفات</translation>
    </message>
    <message>
        <source>Monthly sales</source>
        <translation>المبيعات الشهرية</translation>
    </message>
    <message>
        <source>Sales and expenses over the last 12 months</source>
        <translation>المبيعات والمصروفات خلال آخر 12 شهرًا</translation>
    </message>
</context>
<context>
    <name>DateField</name>
    <message>
        <source>Choose a date</source>
        <translation>اختر تاريخًا</translation>
    </message>
</context>
<context>
    <name>DatePicker</name>
    <message>
        <source>Previous month</source>
        <translation>الشهر السابق</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>الشهر التالي</translation>
    </message>
</context>
<context>
    <name>DocumentDesignCard</name>
    <message>
        <source>Address</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>الهاتف</translation>
    </message>
    <message>
        <source>Tax number</source>
        <translation>الرقم الضريبي</translation>
    </message>
    <message>
        <source>Company details</source>
        <translation>بيانات الشركة</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>الشعار</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>الختم</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>كلاسيكي</translation>
    </message>
    <message>
        <source>Modern</source>
        <translation>حديث</translation>
    </message>
    <message>
        <source>Minimal</source>
        <translation>بسيط</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>التخطيط</translation>
    </message>
    <message>
        <source>Brand color</source>
        <translation>لون العلامة التجارية</translation>
    </message>
    <message>
        <source>Line under the company name (tagline)</source>
        <translation>سطر تحت اسم الشركة (شعار نصي)</translation>
    </message>
    <message>
        <source>Page footer</source>
        <translation>تذييل الصفحة</translation>
    </message>
    <message>
        <source>Default terms and conditions</source>
        <translation>الشروط والأحكام الافتراضية</translation>
    </message>
    <message>
        <source>Show seller and recipient signature boxes</source>
        <translation>إظهار خانتي توقيع البائع والمستلم</translation>
    </message>
    <message>
        <source>Your company details and how invoices look in print and PDF: layout, color, logo, stamp, header, footer and terms.</source>
        <translation>بيانات شركتك وشكل الفواتير المطبوعة وملفات PDF: التخطيط واللون والشعار والختم والترويسة والتذييل والشروط.</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Document design</source>
        <translation>تصميم المستندات</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>EmailSettingsCard</name>
    <message>
        <source>SMTP host</source>
        <translation>خادم SMTP</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>المنفذ</translation>
    </message>
    <message>
        <source>STARTTLS</source>
        <translation>STARTTLS</translation>
    </message>
    <message>
        <source>SSL</source>
        <translation>SSL</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>اسم المستخدم</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message>
        <source>From address</source>
        <translation>عنوان المرسل</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Reply-to</source>
        <translation>عنوان الرد</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>Without setup, emails go from the platform address with your reply-to. Add your own SMTP server to send from your domain.</source>
        <translation>دون إعداد، تُرسل الرسائل من عنوان المنصة مع عنوان الرد الخاص بك. أضف خادم SMTP الخاص بك للإرسال من نطاقك.</translation>
    </message>
    <message>
        <source>Email settings (SMTP)</source>
        <translation>إعدادات البريد الإلكتروني (SMTP)</translation>
    </message>
    <message>
        <source>Leave empty to keep the saved value</source>
        <translation>اتركه فارغًا للإبقاء على القيمة المحفوظة</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>Nothing here yet</source>
        <translation>لا توجد بيانات بعد</translation>
    </message>
</context>
<context>
    <name>ExternalLinks</name>
    <message>
        <source>There is no address to open.</source>
        <translation>لا يوجد عنوان لفتحه.</translation>
    </message>
    <message>
        <source>This is not a valid address: %1</source>
        <translation>هذا ليس عنوانًا صالحًا: %1</translation>
    </message>
    <message>
        <source>Only web, e-mail and telephone addresses can be opened. This address was refused: %1</source>
        <translation>لا يمكن فتح سوى عناوين الويب والبريد الإلكتروني والهاتف. رُفض هذا العنوان: %1</translation>
    </message>
    <message>
        <source>No application on this computer could open %1.</source>
        <translation>لا يوجد على هذا الجهاز تطبيق يستطيع فتح %1.</translation>
    </message>
</context>
<context>
    <name>FileChoice</name>
    <message>
        <source>The file could not be saved to %1: %2</source>
        <translation>تعذّر حفظ الملف في %1: %2</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>تعذّرت قراءة الملف: %1</translation>
    </message>
</context>
<context>
    <name>FormSheet</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>%1 (Ctrl+S)</source>
        <translation>%1 (Ctrl+S)</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Saved on this device; it will be sent on sync</source>
        <translation>حُفظ على هذا الجهاز؛ سيُرسل عند المزامنة</translation>
    </message>
</context>
<context>
    <name>Gateways</name>
    <message>
        <source>Sham Cash</source>
        <translation>شام كاش</translation>
    </message>
    <message>
        <source>Bank transfer</source>
        <translation>حوالة بنكية</translation>
    </message>
    <message>
        <source>E-wallet</source>
        <translation>محفظة إلكترونية</translation>
    </message>
    <message>
        <source>Payment instructions</source>
        <translation>تعليمات الدفع</translation>
    </message>
</context>
<context>
    <name>HomeShell</name>
    <message>
        <source>Hide menu</source>
        <translation>إخفاء القائمة</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>لوحة التحكم</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>الرئيسية</translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>الفواتير</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>نقطة البيع</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>More</source>
        <translation>المزيد</translation>
    </message>
    <message>
        <source>Verify your email or mobile number.</source>
        <translation>وثّق بريدك الإلكتروني أو رقم جوالك.</translation>
    </message>
    <message>
        <source>Verify now</source>
        <translation>وثّق الآن</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>المظهر</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>Switch company</source>
        <translation>تبديل الشركة</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>تسجيل الخروج</translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <source>Row</source>
        <translation>الصف</translation>
    </message>
    <message>
        <source>Import from Excel/CSV</source>
        <translation>استيراد من Excel/CSV</translation>
    </message>
    <message>
        <source>First row holds headers: name, sku, barcode, kind, unit, sale price, purchase price. Items with an existing SKU are updated.</source>
        <translation>يحمل الصف الأول العناوين: name, sku, barcode, kind, unit, sale price, purchase price. تُحدَّث الأصناف ذات الرمز (SKU) الموجود.</translation>
    </message>
    <message>
        <source>First row holds headers: name, code, phone, email, tax number, address, city, currency, type (customer/supplier/both). Contacts with an existing code are updated.</source>
        <translation>يحمل الصف الأول العناوين: name, code, phone, email, tax number, address, city, currency, type (customer/supplier/both). تُحدَّث جهات التعامل ذات الرمز الموجود.</translation>
    </message>
    <message>
        <source>Choose a file (CSV or XLSX)</source>
        <translation>اختر ملفًا (CSV أو XLSX)</translation>
    </message>
    <message>
        <source>Spreadsheets</source>
        <translation>جداول البيانات</translation>
    </message>
    <message>
        <source>New</source>
        <translation>جديد</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Opening balances</source>
        <translation>أرصدة افتتاحية</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>أخطاء</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>تم.</translation>
    </message>
    <message>
        <source>Import %1 records</source>
        <translation>استيراد %1 سجل</translation>
    </message>
    <message>
        <source>Import report</source>
        <translation>تقرير الاستيراد</translation>
    </message>
</context>
<context>
    <name>InventoryLines</name>
    <message>
        <source>Book qty</source>
        <translation>الكمية الدفترية</translation>
    </message>
    <message>
        <source>Counted</source>
        <translation>المعدود</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>Surplus</source>
        <translation>الزيادة</translation>
    </message>
    <message>
        <source>Shortage</source>
        <translation>العجز</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>التكلفة</translation>
    </message>
    <message>
        <source>Credit (we owe)</source>
        <translation>دائن (علينا)</translation>
    </message>
    <message>
        <source>Debit (owed to us)</source>
        <translation>مدين (مستحق لنا)</translation>
    </message>
    <message>
        <source>Opening stock</source>
        <translation>مخزون أول المدة</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>العملاء والموردون</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
</context>
<context>
    <name>InvoiceDetail</name>
    <message>
        <source>Apply advance</source>
        <translation>تطبيق دفعة مقدمة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>Download PDF</source>
        <translation>تنزيل PDF</translation>
    </message>
    <message>
        <source>WhatsApp</source>
        <translation>واتساب</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>رسالة نصية</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>بريد إلكتروني</translation>
    </message>
    <message>
        <source>The server sent a record of the wrong shape.</source>
        <translation>أرسل الخادم سجلًا بشكل غير صحيح.</translation>
    </message>
    <message>
        <source>Credit note (return)</source>
        <translation>إشعار دائن (مرتجع)</translation>
    </message>
    <message>
        <source>Debit note (return)</source>
        <translation>إشعار مدين (مرتجع)</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>جهة التعامل</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>الرقم</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>تاريخ الاستحقاق</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>متأخرة</translation>
    </message>
    <message>
        <source>Original invoice</source>
        <translation>الفاتورة الأصلية</translation>
    </message>
    <message>
        <source>Returns</source>
        <translation>المرتجعات</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>التفاصيل</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>الوصف</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>السعر</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>No lines</source>
        <translation>لا توجد بنود</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>المجموع الفرعي</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>الضريبة</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>المدفوع</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>الرصيد المستحق</translation>
    </message>
    <message>
        <source>Collect</source>
        <translation>تحصيل</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>سداد</translation>
    </message>
    <message>
        <source>E-invoice XML</source>
        <translation>الفاتورة الإلكترونية XML</translation>
    </message>
    <message>
        <source>Payment link</source>
        <translation>رابط دفع</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>الملخص</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>No unallocated advances for this contact</source>
        <translation>لا توجد دفعات مقدمة غير مخصصة لجهة التعامل هذه</translation>
    </message>
</context>
<context>
    <name>Invoices</name>
    <message>
        <source>Sales return</source>
        <translation>مرتجع مبيعات</translation>
    </message>
    <message>
        <source>Purchase bill</source>
        <translation>فاتورة مشتريات</translation>
    </message>
    <message>
        <source>Purchase return</source>
        <translation>مرتجع مشتريات</translation>
    </message>
    <message>
        <source>Sales invoice</source>
        <translation>فاتورة مبيعات</translation>
    </message>
    <message>
        <source>Manage invoices, payments and balances.</source>
        <translation>إدارة الفواتير والمدفوعات والأرصدة.</translation>
    </message>
    <message>
        <source>Original invoice</source>
        <translation>الفاتورة الأصلية</translation>
    </message>
    <message>
        <source>Reason for return</source>
        <translation>سبب الإرجاع</translation>
    </message>
    <message>
        <source>Basic information</source>
        <translation>المعلومات الأساسية</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>العميل</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>المورد</translation>
    </message>
    <message>
        <source>Branch</source>
        <translation>الفرع</translation>
    </message>
    <message>
        <source>No branch</source>
        <translation>بلا فرع</translation>
    </message>
    <message>
        <source>Salesperson</source>
        <translation>مندوب المبيعات</translation>
    </message>
    <message>
        <source>No salesperson</source>
        <translation>بلا مندوب</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>العملة</translation>
    </message>
    <message>
        <source>Add line</source>
        <translation>إضافة سطر</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>المجموع الفرعي</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>الضريبة</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Save and post</source>
        <translation>حفظ وترحيل</translation>
    </message>
    <message>
        <source>Save as draft</source>
        <translation>حفظ كمسودة</translation>
    </message>
    <message>
        <source>%1 (Ctrl+S)</source>
        <translation>%1 (Ctrl+S)</translation>
    </message>
    <message>
        <source>%1 (Ctrl+Shift+S)</source>
        <translation>%1 (Ctrl+Shift+S)</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>الملخص</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>مطلوب</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Saved on this device; it will be sent on sync</source>
        <translation>حُفظ على الجهاز وسيُرسل عند المزامنة</translation>
    </message>
    <message>
        <source>This invoice takes the customer over their credit limit (%1). Outstanding now %2; after this invoice %3.</source>
        <translation>هذه الفاتورة تتجاوز حد ائتمان العميل (%1). المستحق الآن %2؛ وبعد هذه الفاتورة %3.</translation>
    </message>
    <message>
        <source>Customer credit limit</source>
        <translation>حد ائتمان العميل</translation>
    </message>
    <message>
        <source>Post anyway</source>
        <translation>ترحيل على أي حال</translation>
    </message>
    <message>
        <source>Base unit</source>
        <translation>الوحدة الأساسية</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>الوصف</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>الصنف</translation>
    </message>
    <message>
        <source>Unit name</source>
        <translation>اسم الوحدة</translation>
    </message>
    <message>
        <source>Remove line</source>
        <translation>حذف السطر</translation>
    </message>
    <message>
        <source>Serial numbers</source>
        <translation>الأرقام التسلسلية</translation>
    </message>
    <message>
        <source>One per line or comma separated; the quantity equals their count</source>
        <translation>رقم في كل سطر أو مفصولة بفواصل؛ الكمية تساوي عددها</translation>
    </message>
    <message>
        <source>Batch no.</source>
        <translation>رقم الدفعة</translation>
    </message>
    <message>
        <source>Leave empty to take the soonest expiry</source>
        <translation>اتركه فارغًا لأخذ الأقرب انتهاءً</translation>
    </message>
    <message>
        <source>Expiry date</source>
        <translation>تاريخ الانتهاء</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>السعر</translation>
    </message>
    <message>
        <source>Discount %</source>
        <translation>الخصم %</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>الرقم</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>النوع</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>جهة الاتصال</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>تاريخ الاستحقاق</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>المدفوع</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message>
        <source>Sales invoices</source>
        <translation>فواتير المبيعات</translation>
    </message>
    <message>
        <source>Purchase bills</source>
        <translation>فواتير المشتريات</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>تصدير CSV</translation>
    </message>
    <message>
        <source>New invoice</source>
        <translation>فاتورة جديدة</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>متأخرة</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>بحث...</translation>
    </message>
    <message>
        <source>No invoices yet</source>
        <translation>لا توجد فواتير بعد</translation>
    </message>
    <message numerus="yes">
        <source>%n records</source>
        <translation>
            <numerusform>لا سجلات</numerusform>
            <numerusform>سجل واحد</numerusform>
            <numerusform>سجلان</numerusform>
            <numerusform>%n سجلات</numerusform>
            <numerusform>%n سجلًا</numerusform>
            <numerusform>%n سجل</numerusform>
        </translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>الفواتير</translation>
    </message>
    <message>
        <source>Balance due</source>
        <translation>الرصيد المستحق</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>ملفات CSV</translation>
    </message>
</context>
<context>
    <name>Keyboard</name>
    <message>
        <source>Discard changes?</source>
        <translation>تجاهل التغييرات؟</translation>
    </message>
    <message>
        <source>What you typed here will be lost.</source>
        <translation>سيضيع ما كتبته هنا.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>تجاهل</translation>
    </message>
</context>
<context>
    <name>LabelsScreen</name>
    <message>
        <source>Print barcode labels</source>
        <translation>طباعة ملصقات الباركود</translation>
    </message>
    <message>
        <source>Choose items and how many labels of each; the barcode comes from the item's barcode or code.</source>
        <translation>اختر الأصناف وعدد الملصقات لكل منها؛ يؤخذ الباركود من باركود الصنف أو رمزه.</translation>
    </message>
    <message>
        <source>Label size</source>
        <translation>حجم الملصق</translation>
    </message>
    <message>
        <source>A4 sheet (70×37 mm)</source>
        <translation>ورقة A4 (70×37 مم)</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 مم</translation>
    </message>
    <message>
        <source>Show price</source>
        <translation>إظهار السعر</translation>
    </message>
    <message>
        <source>Show company name</source>
        <translation>إظهار اسم الشركة</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>No items with a barcode or code</source>
        <translation>لا توجد أصناف لها باركود أو رمز</translation>
    </message>
    <message>
        <source>One label fewer: %1</source>
        <translation>ملصق أقل: %1</translation>
    </message>
    <message>
        <source>One label more: %1</source>
        <translation>ملصق إضافي: %1</translation>
    </message>
</context>
<context>
    <name>LandedCostForm</name>
    <message>
        <source>Paid from cash box</source>
        <translation>مدفوعة من صندوق</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>الصندوق</translation>
    </message>
    <message>
        <source>Owed to supplier</source>
        <translation>مستحقة للمورد</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>المورد</translation>
    </message>
    <message>
        <source>Credit account</source>
        <translation>حساب دائن</translation>
    </message>
    <message>
        <source>Record freight, customs and clearing costs against posted purchase bills; they are spread over the bills' items and raise their cost. The share of goods already sold goes to cost of sales.</source>
        <translation>سجّل تكاليف الشحن والجمارك والتخليص على فواتير شراء مرحّلة؛ تُوزَّع على أصناف الفواتير وترفع تكلفتها. حصة البضاعة المباعة من قبل تذهب إلى تكلفة المبيعات.</translation>
    </message>
    <message>
        <source>Purchase bills</source>
        <translation>فواتير الشراء</translation>
    </message>
    <message>
        <source>Save and post</source>
        <translation>حفظ وترحيل</translation>
    </message>
    <message>
        <source>New landed cost</source>
        <translation>تكلفة إضافية جديدة</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>المبلغ</translation>
    </message>
    <message>
        <source>By value</source>
        <translation>حسب القيمة</translation>
    </message>
    <message>
        <source>By quantity</source>
        <translation>حسب الكمية</translation>
    </message>
    <message>
        <source>Allocation</source>
        <translation>التوزيع</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>ملاحظة</translation>
    </message>
    <message>
        <source>Landed cost</source>
        <translation>التكلفة الإضافية</translation>
    </message>
    <message>
        <source>Enter the amount, choose a cash box or account and at least one purchase bill</source>
        <translation>أدخل المبلغ واختر صندوقًا أو حسابًا وفاتورة شراء واحدة على الأقل</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>الصنف</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>الحصة</translation>
    </message>
    <message>
        <source>To inventory</source>
        <translation>إلى المخزون</translation>
    </message>
    <message>
        <source>To cost of sales</source>
        <translation>إلى تكلفة المبيعات</translation>
    </message>
</context>
<context>
    <name>Loader</name>
    <message>
        <source>This report needs an internet connection.</source>
        <translation>هذا التقرير يحتاج إلى اتصال بالإنترنت.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Overview</source>
        <translation>نظرة عامة</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>لوحة التحكم</translation>
    </message>
    <message>
        <source>Sales &amp; revenue</source>
        <translation>المبيعات والإيرادات</translation>
    </message>
    <message>
        <source>Sales invoices</source>
        <translation>فواتير المبيعات</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>نقطة البيع</translation>
    </message>
    <message>
        <source>Price lists</source>
        <translation>قوائم الأسعار</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>العملاء والموردون</translation>
    </message>
    <message>
        <source>Purchases &amp; inventory</source>
        <translation>المشتريات والمخزون</translation>
    </message>
    <message>
        <source>Purchase bills</source>
        <translation>فواتير المشتريات</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>Serial numbers</source>
        <translation>الأرقام التسلسلية</translation>
    </message>
    <message>
        <source>Accounting &amp; finance</source>
        <translation>المحاسبة والمالية</translation>
    </message>
    <message>
        <source>Chart of accounts</source>
        <translation>دليل الحسابات</translation>
    </message>
    <message>
        <source>Cash and banks</source>
        <translation>الصناديق والبنوك</translation>
    </message>
    <message>
        <source>Bank reconciliation</source>
        <translation>التسوية البنكية</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>التقارير</translation>
    </message>
    <message>
        <source>Trial balance</source>
        <translation>ميزان المراجعة</translation>
    </message>
    <message>
        <source>Income statement</source>
        <translation>قائمة الدخل</translation>
    </message>
    <message>
        <source>Balance sheet</source>
        <translation>الميزانية العمومية</translation>
    </message>
    <message>
        <source>Cash flow</source>
        <translation>التدفقات النقدية</translation>
    </message>
    <message>
        <source>Comparative P&amp;L</source>
        <translation>الأرباح والخسائر المقارنة</translation>
    </message>
    <message>
        <source>General journal</source>
        <translation>دفتر اليومية العامة</translation>
    </message>
    <message>
        <source>Aging</source>
        <translation>أعمار الديون</translation>
    </message>
    <message>
        <source>Stock report</source>
        <translation>تقرير المخزون</translation>
    </message>
    <message>
        <source>Batches and expiry</source>
        <translation>الدفعات وتواريخ الانتهاء</translation>
    </message>
    <message>
        <source>Contact statement</source>
        <translation>كشف حساب جهة الاتصال</translation>
    </message>
    <message>
        <source>Ledger</source>
        <translation>دفتر الأستاذ</translation>
    </message>
    <message>
        <source>Sales by item</source>
        <translation>المبيعات حسب الصنف</translation>
    </message>
    <message>
        <source>Invoice profitability</source>
        <translation>ربحية الفواتير</translation>
    </message>
    <message>
        <source>Sales by customer</source>
        <translation>المبيعات حسب العميل</translation>
    </message>
    <message>
        <source>Sales and commission by salesperson</source>
        <translation>المبيعات والعمولات حسب المندوب</translation>
    </message>
    <message>
        <source>Purchases by supplier</source>
        <translation>المشتريات حسب المورد</translation>
    </message>
    <message>
        <source>Purchases by item</source>
        <translation>المشتريات حسب الصنف</translation>
    </message>
    <message>
        <source>Cost centres</source>
        <translation>مراكز التكلفة</translation>
    </message>
    <message>
        <source>Tax report</source>
        <translation>التقرير الضريبي</translation>
    </message>
    <message>
        <source>Assets &amp; HR</source>
        <translation>الأصول والموارد البشرية</translation>
    </message>
    <message>
        <source>Support &amp; system</source>
        <translation>الدعم والنظام</translation>
    </message>
    <message>
        <source>Team chat</source>
        <translation>محادثة الفريق</translation>
    </message>
    <message>
        <source>Help and support</source>
        <translation>المساعدة والدعم</translation>
    </message>
    <message>
        <source>Roles &amp; permissions</source>
        <translation>الأدوار والصلاحيات</translation>
    </message>
    <message>
        <source>Ways to get paid</source>
        <translation>طرق استلام المدفوعات</translation>
    </message>
    <message>
        <source>App settings</source>
        <translation>إعدادات التطبيق</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Something went wrong.</source>
        <translation>حدث خطأ ما.</translation>
    </message>
</context>
<context>
    <name>MessagingCard</name>
    <message>
        <source>Twilio</source>
        <translation>Twilio</translation>
    </message>
    <message>
        <source>Account SID</source>
        <translation>معرّف الحساب (SID)</translation>
    </message>
    <message>
        <source>Auth Token</source>
        <translation>رمز المصادقة</translation>
    </message>
    <message>
        <source>Sender number</source>
        <translation>رقم المرسل</translation>
    </message>
    <message>
        <source>Messaging Service SID (optional)</source>
        <translation>معرّف خدمة المراسلة (اختياري)</translation>
    </message>
    <message>
        <source>Vonage (Nexmo)</source>
        <translation>Vonage (Nexmo)</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>مفتاح API</translation>
    </message>
    <message>
        <source>API Secret</source>
        <translation>سر API</translation>
    </message>
    <message>
        <source>WhatsApp Cloud (Meta)</source>
        <translation>واتساب السحابي (Meta)</translation>
    </message>
    <message>
        <source>Phone number ID</source>
        <translation>معرّف رقم الهاتف</translation>
    </message>
    <message>
        <source>Access token</source>
        <translation>رمز الوصول</translation>
    </message>
    <message>
        <source>HTTP gateway (local SMS company)</source>
        <translation>بوابة HTTP (شركة رسائل محلية)</translation>
    </message>
    <message>
        <source>URL (https://)</source>
        <translation>الرابط (https://)</translation>
    </message>
    <message>
        <source>Recipient number field name</source>
        <translation>اسم حقل رقم المستلم</translation>
    </message>
    <message>
        <source>Message text field name</source>
        <translation>اسم حقل نص الرسالة</translation>
    </message>
    <message>
        <source>Sender field name (optional)</source>
        <translation>اسم حقل المرسل (اختياري)</translation>
    </message>
    <message>
        <source>Sender name</source>
        <translation>اسم المرسل</translation>
    </message>
    <message>
        <source>Extra fields (one per line: key=value)</source>
        <translation>حقول إضافية (واحد في كل سطر: key=value)</translation>
    </message>
    <message>
        <source>Test (log only)</source>
        <translation>تجريبي (تسجيل فقط)</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>رسائل SMS</translation>
    </message>
    <message>
        <source>WhatsApp</source>
        <translation>واتساب</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>المزوّد</translation>
    </message>
    <message>
        <source>For WhatsApp via Twilio, use a WhatsApp-enabled number in your account (or the Sandbox number for testing).</source>
        <translation>لواتساب عبر Twilio، استخدم رقمًا مفعّلًا لواتساب في حسابك (أو رقم Sandbox للتجربة).</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>الطريقة</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>صيغة المحتوى</translation>
    </message>
    <message>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>نموذج</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>To send invoices and reminders by SMS or WhatsApp. Choose Twilio, Vonage, Meta WhatsApp, or any local SMS company with an HTTP API.</source>
        <translation>لإرسال الفواتير والتذكيرات عبر الرسائل القصيرة أو واتساب. اختر Twilio أو Vonage أو واتساب من Meta أو أي شركة رسائل محلية لديها واجهة HTTP.</translation>
    </message>
    <message>
        <source>Set up a provider</source>
        <translation>إعداد مزوّد</translation>
    </message>
    <message>
        <source>SMS and WhatsApp providers</source>
        <translation>مزوّدو الرسائل القصيرة وواتساب</translation>
    </message>
    <message>
        <source>api_key=XXXX</source>
        <translation>api_key=XXXX</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message>
        <source>Leave empty to keep the saved value</source>
        <translation>اتركه فارغًا للإبقاء على القيمة المحفوظة</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>MethodForm</name>
    <message>
        <source>Bank name</source>
        <translation>اسم البنك</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>اسم الحساب</translation>
    </message>
    <message>
        <source>Account number</source>
        <translation>رقم الحساب</translation>
    </message>
    <message>
        <source>IBAN</source>
        <translation>رقم الآيبان (IBAN)</translation>
    </message>
    <message>
        <source>SWIFT</source>
        <translation>رمز السويفت (SWIFT)</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>العملة</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّلة</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Details are stored encrypted and not shown again. Re-enter them to change.</source>
        <translation>تُحفظ البيانات مشفّرة ولا تُعرض مرة أخرى. أعد إدخالها لتغييرها.</translation>
    </message>
    <message>
        <source>The customer transfers and sends the reference; you confirm receipt</source>
        <translation>يحوّل العميل المبلغ ويرسل رقم المرجع، وتؤكّد أنت الاستلام</translation>
    </message>
    <message>
        <source>Add bank account</source>
        <translation>إضافة حساب بنكي</translation>
    </message>
    <message>
        <source>Bank account %1</source>
        <translation>الحساب البنكي %1</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message>
        <source>Leave empty to keep the saved value</source>
        <translation>اتركه فارغًا للإبقاء على القيمة المحفوظة</translation>
    </message>
</context>
<context>
    <name>MonthCalendar</name>
    <message>
        <source>Calendar</source>
        <translation>التقويم</translation>
    </message>
</context>
<context>
    <name>NewCompanyScreen</name>
    <message>
        <source>New company</source>
        <translation>شركة جديدة</translation>
    </message>
    <message>
        <source>Company name</source>
        <translation>اسم الشركة</translation>
    </message>
    <message>
        <source>Starting data</source>
        <translation>بيانات البداية</translation>
    </message>
    <message>
        <source>An optional template with currencies, taxes and a chart of accounts. Everything can be changed later.</source>
        <translation>قالب اختياري يضم العملات والضرائب ودليل الحسابات. يمكنك تغيير كل شيء لاحقًا.</translation>
    </message>
    <message>
        <source>Base currency</source>
        <translation>العملة الأساسية</translation>
    </message>
    <message>
        <source>SYP, USD, TRY, SAR…</source>
        <translation>SYP، USD، TRY، SAR…</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>إنشاء</translation>
    </message>
    <message>
        <source>Ready chart of accounts</source>
        <translation>دليل حسابات جاهز</translation>
    </message>
    <message>
        <source>I will build my own chart</source>
        <translation>سأبني دليل حساباتي بنفسي</translation>
    </message>
</context>
<context>
    <name>NewTicketSheet</name>
    <message>
        <source>General</source>
        <translation>عام</translation>
    </message>
    <message>
        <source>Technical issue</source>
        <translation>مشكلة تقنية</translation>
    </message>
    <message>
        <source>Billing</source>
        <translation>الفوترة</translation>
    </message>
    <message>
        <source>Feature request</source>
        <translation>طلب ميزة</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>الموضوع</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>New ticket</source>
        <translation>تذكرة جديدة</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>الفئة</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>الرسالة</translation>
    </message>
</context>
<context>
    <name>NotificationBell</name>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>لا إشعارات غير مقروءة</numerusform>
            <numerusform>إشعار واحد غير مقروء</numerusform>
            <numerusform>إشعاران غير مقروءين</numerusform>
            <numerusform>%n إشعارات غير مقروءة</numerusform>
            <numerusform>%n إشعارًا غير مقروء</numerusform>
            <numerusform>%n إشعار غير مقروء</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationsScreen</name>
    <message>
        <source>Mark all read</source>
        <translation>تعليم الكل كمقروء</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Nothing needs your attention right now.</source>
        <translation>لا شيء يحتاج إلى انتباهك الآن.</translation>
    </message>
</context>
<context>
    <name>OpeningBalanceForm</name>
    <message>
        <source>New opening balance</source>
        <translation>رصيد افتتاحي جديد</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>العملاء والموردون</translation>
    </message>
    <message>
        <source>Opening stock</source>
        <translation>مخزون أول المدة</translation>
    </message>
    <message>
        <source>Enter the quantity on hand and unit cost of each item; stock is added to the warehouse and booked against opening balances.</source>
        <translation>أدخل الكمية المتوفرة وتكلفة الوحدة لكل صنف؛ يُضاف المخزون إلى المستودع ويُقيَّد مقابل الأرصدة الافتتاحية.</translation>
    </message>
    <message>
        <source>Enter what each customer owes and what you owe each supplier on your start date; each balance becomes an opening document you can collect or pay later.</source>
        <translation>أدخل ما يدين به كل عميل وما تدين به لكل مورد في تاريخ البدء؛ يصبح كل رصيد مستنداً افتتاحياً يمكنك تحصيله أو دفعه لاحقاً.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Warehouse</source>
        <translation>المستودع</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>ملاحظة</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>Save and post</source>
        <translation>حفظ وترحيل</translation>
    </message>
    <message>
        <source>No stock items</source>
        <translation>لا توجد أصناف مخزنية</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>لا توجد جهات اتصال</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>الجانب</translation>
    </message>
    <message>
        <source>Debit (owed to us)</source>
        <translation>مدين (مستحق لنا)</translation>
    </message>
    <message>
        <source>Credit (we owe)</source>
        <translation>دائن (علينا)</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>المبلغ</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>التكلفة</translation>
    </message>
    <message>
        <source>Serial numbers</source>
        <translation>الأرقام التسلسلية</translation>
    </message>
    <message>
        <source>One per line or comma separated; the quantity equals their count</source>
        <translation>رقم في كل سطر أو مفصولة بفواصل؛ الكمية تساوي عددها</translation>
    </message>
    <message>
        <source>Batch no.</source>
        <translation>رقم الدفعة</translation>
    </message>
    <message>
        <source>Expiry date</source>
        <translation>تاريخ الانتهاء</translation>
    </message>
</context>
<context>
    <name>Pager</name>
    <message>
        <source>Previous page</source>
        <translation>الصفحة السابقة</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>الصفحة التالية</translation>
    </message>
</context>
<context>
    <name>PaymentLinkSheet</name>
    <message>
        <source>Payment link</source>
        <translation>رابط دفع</translation>
    </message>
    <message>
        <source>Choose a payment method</source>
        <translation>اختر طريقة الدفع</translation>
    </message>
    <message>
        <source>Deposit into</source>
        <translation>الإيداع في</translation>
    </message>
    <message>
        <source>Create link</source>
        <translation>إنشاء الرابط</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>تم النسخ</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
</context>
<context>
    <name>PaymentMethodsScreen</name>
    <message>
        <source>Ways to get paid</source>
        <translation>طرق استلام المدفوعات</translation>
    </message>
    <message>
        <source>How your customers pay your invoices through payment links. You can enable several at once.</source>
        <translation>كيف يدفع عملاؤك فواتيرك عبر روابط الدفع. يمكنك تفعيل أكثر من طريقة في الوقت نفسه.</translation>
    </message>
    <message>
        <source>No ways to get paid are offered yet</source>
        <translation>لا تتوفر طرق لاستلام المدفوعات بعد</translation>
    </message>
    <message>
        <source>Online payments</source>
        <translation>المدفوعات الإلكترونية</translation>
    </message>
    <message>
        <source>Transfers and wallets</source>
        <translation>التحويلات والمحافظ</translation>
    </message>
    <message>
        <source>Card payment, confirmed automatically</source>
        <translation>دفع بالبطاقة، يُؤكَّد تلقائيًا</translation>
    </message>
    <message>
        <source>The customer transfers and sends the reference; you confirm receipt</source>
        <translation>يحوّل العميل المبلغ ويرسل رقم المرجع، وتؤكّد أنت الاستلام</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّلة</translation>
    </message>
    <message>
        <source>Not enabled</source>
        <translation>غير مفعّلة</translation>
    </message>
</context>
<context>
    <name>Pos</name>
    <message>
        <source>Cart</source>
        <translation>السلة</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>ادفع</translation>
    </message>
    <message>
        <source>The cart is empty. Pick items.</source>
        <translation>السلة فارغة. اختر أصنافًا.</translation>
    </message>
    <message>
        <source>One less</source>
        <translation>واحد أقل</translation>
    </message>
    <message>
        <source>One more</source>
        <translation>واحد أكثر</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Open shift</source>
        <translation>فتح وردية</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>الصندوق</translation>
    </message>
    <message>
        <source>Opening cash</source>
        <translation>النقد الافتتاحي</translation>
    </message>
    <message>
        <source>Close shift</source>
        <translation>إغلاق الوردية</translation>
    </message>
    <message>
        <source>Counted cash</source>
        <translation>النقد المعدود</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>الرقم التسلسلي</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>تم.</translation>
    </message>
    <message>
        <source>Scan or type the number</source>
        <translation>امسح الرقم أو اكتبه</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Amount received</source>
        <translation>المبلغ المستلم</translation>
    </message>
    <message>
        <source>No salesperson</source>
        <translation>بلا مندوب مبيعات</translation>
    </message>
    <message>
        <source>Salesperson</source>
        <translation>مندوب المبيعات</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>الباقي</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>طباعة التقرير</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>الباركود</translation>
    </message>
    <message>
        <source>Scan a barcode or type a name; Enter adds it (F2)</source>
        <translation>امسح باركودًا أو اكتب اسمًا؛ Enter يضيفه (F2)</translation>
    </message>
    <message>
        <source>F2 search · Enter add · Alt+Enter unit · F4 quantity · F8 remove line · F9 pay</source>
        <translation>F2 بحث · Enter إضافة · Alt+Enter الوحدة · F4 الكمية · F8 حذف السطر · F9 الدفع</translation>
    </message>
    <message>
        <source>No items match</source>
        <translation>لا توجد أصناف مطابقة</translation>
    </message>
    <message>
        <source>An item with serial numbers is counted by its serials.</source>
        <translation>الصنف ذو الأرقام التسلسلية يُعدّ بأرقامه التسلسلية.</translation>
    </message>
    <message>
        <source>Sale completed</source>
        <translation>تمت عملية البيع</translation>
    </message>
    <message>
        <source>Opening a shift needs the service.</source>
        <translation>فتح الوردية يحتاج إلى الاتصال بالخدمة.</translation>
    </message>
    <message>
        <source>Sales of this shift are still waiting to be sent. Close the shift once the service is reachable.</source>
        <translation>ما زالت مبيعات هذه الوردية بانتظار الإرسال. أغلق الوردية عندما تتوفر الخدمة.</translation>
    </message>
    <message>
        <source>Closing a shift needs the service.</source>
        <translation>إغلاق الوردية يحتاج إلى الاتصال بالخدمة.</translation>
    </message>
    <message>
        <source>Shift closed. Difference: </source>
        <translation>أُغلقت الوردية. الفرق: </translation>
    </message>
    <message>
        <source>On hand</source>
        <translation>المتوفر</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>Enter adds one; Alt+Enter chooses a unit</source>
        <translation>Enter يضيف واحدًا؛ Alt+Enter يختار الوحدة</translation>
    </message>
    <message>
        <source>Base unit</source>
        <translation>الوحدة الأساسية</translation>
    </message>
</context>
<context>
    <name>PriceListForm</name>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>New price list</source>
        <translation>قائمة أسعار جديدة</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Other items adjustment %</source>
        <translation>نسبة تعديل الأصناف الأخرى %</translation>
    </message>
    <message>
        <source>Items without a price here: -10 means 10% off the regular price</source>
        <translation>الأصناف التي ليس لها سعر هنا: القيمة سالب 10 تعني خصم 10 بالمئة من السعر العادي</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّلة</translation>
    </message>
    <message>
        <source>Type a special price for the items (or units) you want; empty fields use the regular price adjusted by the percentage above.</source>
        <translation>اكتب سعرًا خاصًا للأصناف (أو الوحدات) التي تريدها؛ الحقول الفارغة تستخدم السعر العادي معدّلًا بالنسبة أعلاه.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
</context>
<context>
    <name>PriceListsScreen</name>
    <message>
        <source>New price list</source>
        <translation>قائمة أسعار جديدة</translation>
    </message>
    <message>
        <source>Price lists</source>
        <translation>قوائم الأسعار</translation>
    </message>
    <message>
        <source>Special prices (wholesale, distributors…) applied automatically to invoices of customers on the list.</source>
        <translation>أسعار خاصة (الجملة، الموزعون…) تُطبَّق تلقائيًا على فواتير العملاء المرتبطين بالقائمة.</translation>
    </message>
    <message numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>لا أصناف</numerusform>
            <numerusform>صنف واحد</numerusform>
            <numerusform>صنفان</numerusform>
            <numerusform>%n أصناف</numerusform>
            <numerusform>%n صنفًا</numerusform>
            <numerusform>%n صنف</numerusform>
        </translation>
    </message>
    <message>
        <source>Other items</source>
        <translation>الأصناف الأخرى</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>غير نشطة</translation>
    </message>
    <message>
        <source>No price lists yet</source>
        <translation>لا توجد قوائم أسعار بعد</translation>
    </message>
</context>
<context>
    <name>PrintMenu</name>
    <message>
        <source>The server did not send an address for this document.</source>
        <translation>لم يرسل الخادم عنوانًا لهذا المستند.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>Download PDF</source>
        <translation>تنزيل PDF</translation>
    </message>
</context>
<context>
    <name>QrCodeView</name>
    <message>
        <source>QR code</source>
        <translation>رمز QR</translation>
    </message>
</context>
<context>
    <name>QuibelApp</name>
    <message>
        <source>The local data file cannot be opened:
%1</source>
        <translation>تعذّر فتح ملف البيانات المحلي:
%1</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message>
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Journal entries</source>
        <translation>القيود اليومية</translation>
    </message>
    <message>
        <source>journal entry</source>
        <translation>القيد اليومي</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>المرجع</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>الوصف</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>البنود</translation>
    </message>
    <message>
        <source>Post</source>
        <translation>ترحيل</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>عكس القيد</translation>
    </message>
    <message>
        <source>Cost centers</source>
        <translation>مراكز التكلفة</translation>
    </message>
    <message>
        <source>Branches</source>
        <translation>الفروع</translation>
    </message>
    <message>
        <source>branch</source>
        <translation>الفرع</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>الهاتف</translation>
    </message>
    <message>
        <source>Opening balances</source>
        <translation>الأرصدة الافتتاحية</translation>
    </message>
    <message>
        <source>Opening stock</source>
        <translation>مخزون أول المدة</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>العملاء والموردون</translation>
    </message>
    <message>
        <source>Fiscal periods</source>
        <translation>الفترات المالية</translation>
    </message>
    <message>
        <source>Close period</source>
        <translation>إقفال الفترة</translation>
    </message>
    <message>
        <source>Reopen period</source>
        <translation>إعادة فتح الفترة</translation>
    </message>
    <message>
        <source>Open fiscal year</source>
        <translation>فتح سنة مالية</translation>
    </message>
    <message>
        <source>Year start</source>
        <translation>بداية السنة</translation>
    </message>
    <message>
        <source>Close year</source>
        <translation>إقفال السنة</translation>
    </message>
    <message>
        <source>Year end to close</source>
        <translation>نهاية السنة المراد إقفالها</translation>
    </message>
    <message>
        <source>Currency revaluation</source>
        <translation>إعادة تقييم العملات</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>نسبة مئوية</translation>
    </message>
    <message>
        <source>Fixed amount</source>
        <translation>مبلغ ثابت</translation>
    </message>
    <message>
        <source>Sales and purchases</source>
        <translation>المبيعات والمشتريات</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>المبيعات</translation>
    </message>
    <message>
        <source>Purchases</source>
        <translation>المشتريات</translation>
    </message>
    <message>
        <source>Taxes</source>
        <translation>الضرائب</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>النوع</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>المعدل</translation>
    </message>
    <message>
        <source>Applies to</source>
        <translation>تُطبَّق على</translation>
    </message>
    <message>
        <source>Price includes tax</source>
        <translation>السعر شامل الضريبة</translation>
    </message>
    <message>
        <source>Withholding tax</source>
        <translation>ضريبة مستقطعة</translation>
    </message>
    <message>
        <source>Compound tax</source>
        <translation>ضريبة مركّبة</translation>
    </message>
    <message>
        <source>Sales tax account</source>
        <translation>حساب ضريبة المبيعات</translation>
    </message>
    <message>
        <source>Purchase tax account</source>
        <translation>حساب ضريبة المشتريات</translation>
    </message>
    <message>
        <source>Budgets</source>
        <translation>الموازنات</translation>
    </message>
    <message>
        <source>budget</source>
        <translation>الموازنة</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>تاريخ البدء</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>تاريخ الانتهاء</translation>
    </message>
    <message>
        <source>Budget lines</source>
        <translation>بنود الموازنة</translation>
    </message>
    <message>
        <source>Revenue</source>
        <translation>الإيرادات</translation>
    </message>
    <message>
        <source>Net profit</source>
        <translation>صافي الربح</translation>
    </message>
    <message>
        <source>Collections</source>
        <translation>التحصيلات</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>مخصص</translation>
    </message>
    <message>
        <source>Goal type</source>
        <translation>نوع الهدف</translation>
    </message>
    <message>
        <source>Goals</source>
        <translation>الأهداف</translation>
    </message>
    <message>
        <source>goal</source>
        <translation>الهدف</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>المستهدف</translation>
    </message>
    <message>
        <source>Achieved (custom goals)</source>
        <translation>المُحقَّق (للأهداف المخصصة)</translation>
    </message>
    <message>
        <source>Message templates</source>
        <translation>قوالب الرسائل</translation>
    </message>
    <message>
        <source>message template</source>
        <translation>قالب الرسالة</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>الحدث</translation>
    </message>
    <message>
        <source>Invoice posted</source>
        <translation>ترحيل فاتورة</translation>
    </message>
    <message>
        <source>Payment received</source>
        <translation>استلام دفعة</translation>
    </message>
    <message>
        <source>Due date reminder</source>
        <translation>تذكير بموعد الاستحقاق</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>نص الرسالة</translation>
    </message>
    <message>
        <source>Email subject</source>
        <translation>موضوع البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Email body (empty = the short message)</source>
        <translation>نص البريد الإلكتروني (فارغ = الرسالة القصيرة)</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>الدور</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>مدير</translation>
    </message>
    <message>
        <source>Accountant</source>
        <translation>محاسب</translation>
    </message>
    <message>
        <source>Cashier</source>
        <translation>أمين الصندوق</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>مشاهد</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>الفريق</translation>
    </message>
    <message>
        <source>team member</source>
        <translation>عضو الفريق</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Custom role (optional)</source>
        <translation>دور مخصص (اختياري)</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>فاتورة</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>دفعة</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>المصروفات</translation>
    </message>
    <message>
        <source>Other income</source>
        <translation>إيرادات أخرى</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>Chart of accounts</source>
        <translation>دليل الحسابات</translation>
    </message>
    <message>
        <source>Cash and banks</source>
        <translation>الصناديق والبنوك</translation>
    </message>
    <message>
        <source>Employees</source>
        <translation>الموظفون</translation>
    </message>
    <message>
        <source>Payroll runs</source>
        <translation>مسيرات الرواتب</translation>
    </message>
    <message>
        <source>Fixed assets</source>
        <translation>الأصول الثابتة</translation>
    </message>
    <message>
        <source>Quotations</source>
        <translation>عروض الأسعار</translation>
    </message>
    <message>
        <source>Cash transfers</source>
        <translation>التحويلات النقدية</translation>
    </message>
    <message>
        <source>Stock transfers</source>
        <translation>التحويلات المخزنية</translation>
    </message>
    <message>
        <source>Integration</source>
        <translation>التكامل</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>نقطة البيع</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>إنشاء</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Audit log</source>
        <translation>سجل التدقيق</translation>
    </message>
    <message>
        <source>WooCommerce</source>
        <translation>WooCommerce</translation>
    </message>
    <message>
        <source>Shopify</source>
        <translation>Shopify</translation>
    </message>
    <message>
        <source>Salla — سلة</source>
        <translation>سلة</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>المنصة</translation>
    </message>
    <message>
        <source>Online stores</source>
        <translation>المتاجر الإلكترونية</translation>
    </message>
    <message>
        <source>store connection</source>
        <translation>ربط المتجر</translation>
    </message>
    <message numerus="yes">
        <source>%n orders imported</source>
        <translation>
            <numerusform>لم يُستورد أي طلب</numerusform>
            <numerusform>طلب واحد مستورد</numerusform>
            <numerusform>طلبان مستوردان</numerusform>
            <numerusform>%n طلبات مستوردة</numerusform>
            <numerusform>%n طلبًا مستوردًا</numerusform>
            <numerusform>%n طلب مستورد</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>لم يفشل أي طلب</numerusform>
            <numerusform>فشل طلب واحد</numerusform>
            <numerusform>فشل طلبان</numerusform>
            <numerusform>فشلت %n طلبات</numerusform>
            <numerusform>فشل %n طلبًا</numerusform>
            <numerusform>فشل %n طلب</numerusform>
        </translation>
    </message>
    <message>
        <source>Signing secret</source>
        <translation>مفتاح التوقيع السري</translation>
    </message>
    <message>
        <source>Warehouse</source>
        <translation>المستودع</translation>
    </message>
    <message>
        <source>Cash box for paid orders</source>
        <translation>الصندوق للطلبات المدفوعة</translation>
    </message>
    <message>
        <source>Tax on store prices</source>
        <translation>الضريبة على أسعار المتجر</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>Webhooks</source>
        <translation>Webhooks</translation>
    </message>
    <message>
        <source>webhook</source>
        <translation>الـ Webhook</translation>
    </message>
    <message>
        <source>Endpoint URL (https)</source>
        <translation>عنوان الاستقبال (https)</translation>
    </message>
    <message>
        <source>Events (comma separated, or * for all)</source>
        <translation>الأحداث (مفصولة بفواصل، أو * لجميعها)</translation>
    </message>
    <message>
        <source>Send test</source>
        <translation>إرسال تجريبي</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>Bank name</source>
        <translation>اسم البنك</translation>
    </message>
    <message>
        <source>IBAN</source>
        <translation>رقم الحساب الدولي (IBAN)</translation>
    </message>
    <message>
        <source>From box</source>
        <translation>من الصندوق</translation>
    </message>
    <message>
        <source>To box</source>
        <translation>إلى الصندوق</translation>
    </message>
    <message>
        <source>Amount sent</source>
        <translation>المبلغ المحوَّل</translation>
    </message>
    <message>
        <source>Amount received (target currency)</source>
        <translation>المبلغ المستلَم (بعملة الصندوق المستلِم)</translation>
    </message>
    <message>
        <source>Cheques</source>
        <translation>الشيكات</translation>
    </message>
    <message>
        <source>Received (from customer)</source>
        <translation>وارد (من عميل)</translation>
    </message>
    <message>
        <source>Issued (to supplier)</source>
        <translation>صادر (إلى مورد)</translation>
    </message>
    <message>
        <source>Due date %1</source>
        <translation>تاريخ الاستحقاق %1</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>جهة الاتصال</translation>
    </message>
    <message>
        <source>Cheque no.</source>
        <translation>رقم الشيك</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>المبلغ</translation>
    </message>
    <message>
        <source>Issue date</source>
        <translation>تاريخ الإصدار</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>تاريخ الاستحقاق</translation>
    </message>
    <message>
        <source>Exchange rates</source>
        <translation>أسعار الصرف</translation>
    </message>
    <message>
        <source>Rate in base currency</source>
        <translation>السعر بالعملة الأساسية</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>الصندوق</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>بنك</translation>
    </message>
    <message>
        <source>E-wallet</source>
        <translation>محفظة إلكترونية</translation>
    </message>
    <message>
        <source>Deposit into</source>
        <translation>الإيداع في</translation>
    </message>
    <message>
        <source>Bounced</source>
        <translation>مرتجع</translation>
    </message>
    <message>
        <source>Deposit to bank</source>
        <translation>إيداع في البنك</translation>
    </message>
    <message>
        <source>Mark cleared</source>
        <translation>تعيين كمحصَّل</translation>
    </message>
    <message>
        <source>Cancel cheque</source>
        <translation>إلغاء الشيك</translation>
    </message>
    <message numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>لا أصناف</numerusform>
            <numerusform>صنف واحد</numerusform>
            <numerusform>صنفان</numerusform>
            <numerusform>%n أصناف</numerusform>
            <numerusform>%n صنفًا</numerusform>
            <numerusform>%n صنف</numerusform>
        </translation>
    </message>
    <message>
        <source>Item categories</source>
        <translation>فئات الأصناف</translation>
    </message>
    <message>
        <source>item category</source>
        <translation>فئة الأصناف</translation>
    </message>
    <message>
        <source>Parent category</source>
        <translation>الفئة الأم</translation>
    </message>
    <message>
        <source>Warehouses</source>
        <translation>المستودعات</translation>
    </message>
    <message>
        <source>From warehouse</source>
        <translation>من المستودع</translation>
    </message>
    <message>
        <source>To warehouse</source>
        <translation>إلى المستودع</translation>
    </message>
    <message>
        <source>Stock counts</source>
        <translation>الجرد</translation>
    </message>
    <message>
        <source>stock count</source>
        <translation>الجرد</translation>
    </message>
    <message>
        <source>Post count</source>
        <translation>ترحيل الجرد</translation>
    </message>
    <message>
        <source>Straight line</source>
        <translation>القسط الثابت</translation>
    </message>
    <message>
        <source>Declining balance</source>
        <translation>القسط المتناقص</translation>
    </message>
    <message>
        <source>No depreciation</source>
        <translation>بدون إهلاك</translation>
    </message>
    <message>
        <source>fixed asset</source>
        <translation>الأصل الثابت</translation>
    </message>
    <message>
        <source>Asset account</source>
        <translation>حساب الأصل</translation>
    </message>
    <message>
        <source>Acquired on</source>
        <translation>تاريخ الاقتناء</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>التكلفة</translation>
    </message>
    <message>
        <source>Salvage value</source>
        <translation>القيمة التخريدية</translation>
    </message>
    <message>
        <source>Useful life (months)</source>
        <translation>العمر الإنتاجي (بالأشهر)</translation>
    </message>
    <message>
        <source>Depreciation method</source>
        <translation>طريقة الإهلاك</translation>
    </message>
    <message>
        <source>Paid from</source>
        <translation>مدفوع من</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>الموقع</translation>
    </message>
    <message>
        <source>Custodian</source>
        <translation>المسؤول عن العهدة</translation>
    </message>
    <message>
        <source>Cost center</source>
        <translation>مركز التكلفة</translation>
    </message>
    <message>
        <source>Sell / dispose</source>
        <translation>بيع / استبعاد</translation>
    </message>
    <message>
        <source>Sale proceeds</source>
        <translation>متحصلات البيع</translation>
    </message>
    <message>
        <source>Run depreciation</source>
        <translation>احتساب الإهلاك</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>الصيانة</translation>
    </message>
    <message>
        <source>maintenance record</source>
        <translation>سجل الصيانة</translation>
    </message>
    <message>
        <source>Next date: %1</source>
        <translation>الموعد التالي: %1</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>المورد</translation>
    </message>
    <message>
        <source>Next maintenance</source>
        <translation>الصيانة التالية</translation>
    </message>
    <message>
        <source>employee</source>
        <translation>الموظف</translation>
    </message>
    <message>
        <source>Job title</source>
        <translation>المسمى الوظيفي</translation>
    </message>
    <message>
        <source>Hired on</source>
        <translation>تاريخ التعيين</translation>
    </message>
    <message>
        <source>Base salary</source>
        <translation>الراتب الأساسي</translation>
    </message>
    <message>
        <source>payroll run</source>
        <translation>مسير الرواتب</translation>
    </message>
    <message>
        <source>Month (YYYY-MM)</source>
        <translation>الشهر (YYYY-MM)</translation>
    </message>
    <message>
        <source>Pay salaries</source>
        <translation>صرف الرواتب</translation>
    </message>
    <message>
        <source>Payslip · %1</source>
        <translation>قسيمة راتب · %1</translation>
    </message>
    <message>
        <source>Purchase orders</source>
        <translation>أوامر الشراء</translation>
    </message>
    <message>
        <source>purchase order</source>
        <translation>أمر الشراء</translation>
    </message>
    <message>
        <source>Expected delivery %1</source>
        <translation>التسليم المتوقع %1</translation>
    </message>
    <message>
        <source>Expected delivery</source>
        <translation>تاريخ التسليم المتوقع</translation>
    </message>
    <message>
        <source>Convert to purchase bill</source>
        <translation>تحويل إلى فاتورة مشتريات</translation>
    </message>
    <message>
        <source>Mark sent</source>
        <translation>تعيين كمُرسل</translation>
    </message>
    <message>
        <source>Mark rejected</source>
        <translation>تعيين كمرفوض</translation>
    </message>
    <message>
        <source>Landed costs</source>
        <translation>تكاليف الشحن والتخليص</translation>
    </message>
    <message>
        <source>By quantity</source>
        <translation>حسب الكمية</translation>
    </message>
    <message>
        <source>By value</source>
        <translation>حسب القيمة</translation>
    </message>
    <message>
        <source>Receipts &amp; payments</source>
        <translation>سندات القبض والصرف</translation>
    </message>
    <message>
        <source>Receipt</source>
        <translation>سند قبض</translation>
    </message>
    <message>
        <source>Payment voucher</source>
        <translation>سند صرف</translation>
    </message>
    <message>
        <source>Payment method</source>
        <translation>طريقة الدفع</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>ملاحظة</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>العملة</translation>
    </message>
    <message>
        <source>Branch</source>
        <translation>الفرع</translation>
    </message>
    <message>
        <source>Void</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>quotation</source>
        <translation>عرض السعر</translation>
    </message>
    <message>
        <source>Valid until %1</source>
        <translation>صالح حتى %1</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>العميل</translation>
    </message>
    <message>
        <source>Valid until</source>
        <translation>صالح حتى</translation>
    </message>
    <message>
        <source>Convert to invoice</source>
        <translation>تحويل إلى فاتورة</translation>
    </message>
    <message>
        <source>Mark accepted</source>
        <translation>تعيين كمقبول</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>أسبوعيًا</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>شهريًا</translation>
    </message>
    <message>
        <source>Quarterly</source>
        <translation>ربع سنوي</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>سنويًا</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>التكرار</translation>
    </message>
    <message>
        <source>Recurring invoices</source>
        <translation>الفواتير المتكررة</translation>
    </message>
    <message>
        <source>recurring invoice</source>
        <translation>الفاتورة المتكررة</translation>
    </message>
    <message>
        <source>Next date</source>
        <translation>التاريخ التالي</translation>
    </message>
    <message>
        <source>Post automatically</source>
        <translation>ترحيل تلقائي</translation>
    </message>
    <message>
        <source>Issue now</source>
        <translation>إصدار الآن</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>مسودة</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>منتهي</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>مُنهى</translation>
    </message>
    <message>
        <source>Contract value</source>
        <translation>قيمة العقد</translation>
    </message>
    <message>
        <source>Signed by</source>
        <translation>وقّعه</translation>
    </message>
    <message>
        <source>Contracts</source>
        <translation>العقود</translation>
    </message>
    <message>
        <source>contract</source>
        <translation>العقد</translation>
    </message>
    <message>
        <source>Contract title</source>
        <translation>عنوان العقد</translation>
    </message>
    <message>
        <source>Contract type</source>
        <translation>نوع العقد</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>الشروط</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>توقيع</translation>
    </message>
    <message>
        <source>Renew</source>
        <translation>تجديد</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>الإيراد</translation>
    </message>
    <message>
        <source>Salespeople</source>
        <translation>مندوبو المبيعات</translation>
    </message>
    <message>
        <source>salesperson</source>
        <translation>مندوب المبيعات</translation>
    </message>
    <message>
        <source>Commission %1</source>
        <translation>العمولة %1</translation>
    </message>
    <message>
        <source>Commission rate %</source>
        <translation>نسبة العمولة %</translation>
    </message>
    <message>
        <source>Do you want to: %1?</source>
        <translation>هل تريد تنفيذ: %1؟</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>حذف %1؟</translation>
    </message>
    <message>
        <source>Delete %1 %2?</source>
        <translation>حذف %1 %2؟</translation>
    </message>
    <message>
        <source>%1: Required</source>
        <translation>%1: مطلوب</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>تم.</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>مطلوب</translation>
    </message>
    <message>
        <source>✓</source>
        <translation>✓</translation>
    </message>
    <message>
        <source>%1: "%2" is not a number.</source>
        <translation>%1: «%2» ليس رقمًا.</translation>
    </message>
    <message>
        <source>Add line</source>
        <translation>إضافة بند</translation>
    </message>
    <message>
        <source>Remove line</source>
        <translation>حذف البند</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>الصنف</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>السعر</translation>
    </message>
    <message>
        <source>Discount %</source>
        <translation>الخصم %</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>مدين</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>دائن</translation>
    </message>
    <message>
        <source>Line %1 · %2</source>
        <translation>السطر %1 · %2</translation>
    </message>
    <message>
        <source>%1 Dr</source>
        <translation>%1 مدين</translation>
    </message>
    <message>
        <source>%1 Cr</source>
        <translation>%1 دائن</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>التفاصيل</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>الملخص</translation>
    </message>
    <message>
        <source>The server sent a record of the wrong shape.</source>
        <translation>أرسل الخادم سجلًا بصيغة غير متوقعة.</translation>
    </message>
    <message>
        <source>Create · %1</source>
        <translation>إنشاء · %1</translation>
    </message>
    <message>
        <source>Edit · %1</source>
        <translation>تعديل · %1</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Basic information</source>
        <translation>المعلومات الأساسية</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>إنشاء</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>بحث...</translation>
    </message>
    <message>
        <source>Nothing here yet</source>
        <translation>لا توجد سجلات بعد</translation>
    </message>
    <message numerus="yes">
        <source>%n records</source>
        <translation>
            <numerusform>لا سجلات</numerusform>
            <numerusform>سجل واحد</numerusform>
            <numerusform>سجلان</numerusform>
            <numerusform>%n سجلات</numerusform>
            <numerusform>%n سجلًا</numerusform>
            <numerusform>%n سجل</numerusform>
        </translation>
    </message>
    <message>
        <source>Manage and track %1.</source>
        <translation>إدارة %1 ومتابعتها.</translation>
    </message>
    <message>
        <source>An invitation was sent to this account. They join once they accept it from the company picker.</source>
        <translation>أُرسلت دعوة إلى هذا الحساب، وينضم صاحبه إلى الفريق بعد قبولها من قائمة اختيار الشركات.</translation>
    </message>
    <message>
        <source>Account created. Temporary password (shown once):</source>
        <translation>أُنشئ الحساب. كلمة المرور المؤقتة (تظهر مرة واحدة فقط):</translation>
    </message>
    <message>
        <source>Webhook URL to add in your store</source>
        <translation>عنوان Webhook لإضافته في متجرك</translation>
    </message>
    <message>
        <source>Signing secret — copy it now, it will not be shown again</source>
        <translation>مفتاح التوقيع السري — انسخه الآن، فلن يظهر مرة أخرى</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>نسبة الإنجاز</translation>
    </message>
    <message>
        <source>Net pay</source>
        <translation>صافي الرواتب</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>التغييرات</translation>
    </message>
    <message>
        <source>Add this URL in your store's webhook settings for the order-created event, with the same signing secret. Items are matched by SKU.</source>
        <translation>أضف هذا العنوان في إعدادات Webhook في متجرك لحدث إنشاء الطلب، مع مفتاح التوقيع السري نفسه. تُطابَق الأصناف برمز SKU.</translation>
    </message>
    <message>
        <source>Every request is signed with the X-Quibel-Signature header (HMAC-SHA256).</source>
        <translation>كل طلب يُرسل موقَّعًا بالترويسة X-Quibel-Signature (HMAC-SHA256).</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>التوقيع</translation>
    </message>
    <message>
        <source>Last delivery error</source>
        <translation>آخر خطأ في الإرسال</translation>
    </message>
    <message>
        <source>Budget vs actual</source>
        <translation>الموازنة مقابل الفعلي</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>الفعلي</translation>
    </message>
</context>
<context>
    <name>RemindersCard</name>
    <message>
        <source>Remind customers about unpaid invoices</source>
        <translation>تذكير العملاء بالفواتير غير المدفوعة</translation>
    </message>
    <message>
        <source>The customer gets the balance and a payment link on the days you choose. Needs WhatsApp or SMS set up.</source>
        <translation>يتلقى العميل الرصيد ورابط الدفع في الأيام التي تختارها. يتطلب إعداد واتساب أو الرسائل القصيرة.</translation>
    </message>
    <message>
        <source>WhatsApp</source>
        <translation>واتساب</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>رسائل SMS</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Reminder days</source>
        <translation>أيام التذكير</translation>
    </message>
    <message>
        <source>Automatic payment reminders</source>
        <translation>تذكيرات الدفع التلقائية</translation>
    </message>
    <message>
        <source>7 days before</source>
        <translation>قبل 7 أيام</translation>
    </message>
    <message>
        <source>3 days before</source>
        <translation>قبل 3 أيام</translation>
    </message>
    <message>
        <source>On the due date</source>
        <translation>في تاريخ الاستحقاق</translation>
    </message>
    <message>
        <source>1 day after</source>
        <translation>بعد يوم واحد</translation>
    </message>
    <message>
        <source>3 days after</source>
        <translation>بعد 3 أيام</translation>
    </message>
    <message>
        <source>7 days after</source>
        <translation>بعد 7 أيام</translation>
    </message>
    <message>
        <source>14 days after</source>
        <translation>بعد 14 يومًا</translation>
    </message>
    <message>
        <source>30 days after</source>
        <translation>بعد 30 يومًا</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>ReportBodies</name>
    <message>
        <source>No entries in this period</source>
        <translation>لا توجد قيود في هذه الفترة</translation>
    </message>
    <message>
        <source>Only the first 2,000 entries are shown; narrow the period.</source>
        <translation>تُعرض أول 2,000 قيد فقط؛ ضيّق الفترة.</translation>
    </message>
    <message>
        <source>Nothing to show for this period</source>
        <translation>لا شيء لعرضه في هذه الفترة</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>مدين</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>دائن</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>الرصيد</translation>
    </message>
    <message>
        <source>Not due</source>
        <translation>غير مستحق</translation>
    </message>
    <message>
        <source>1-30 days</source>
        <translation>1-30 يومًا</translation>
    </message>
    <message>
        <source>31-60 days</source>
        <translation>31-60 يومًا</translation>
    </message>
    <message>
        <source>61-90 days</source>
        <translation>61-90 يومًا</translation>
    </message>
    <message>
        <source>Over 90 days</source>
        <translation>أكثر من 90 يومًا</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>جهة الاتصال</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>الصنف</translation>
    </message>
    <message>
        <source>On hand</source>
        <translation>المتوفر</translation>
    </message>
    <message>
        <source>Items below reorder level</source>
        <translation>أصناف دون حد إعادة الطلب</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>القسم</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>المبلغ</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>الحالية</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>المقارنة</translation>
    </message>
    <message>
        <source>Change %</source>
        <translation>التغير %</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>الإيرادات</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>المصروفات</translation>
    </message>
    <message>
        <source>Net profit</source>
        <translation>صافي الربح</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>الرقم</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>البيان</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>ملفات CSV</translation>
    </message>
    <message>
        <source>Assets</source>
        <translation>الأصول</translation>
    </message>
    <message>
        <source>Liabilities</source>
        <translation>الخصوم</translation>
    </message>
    <message>
        <source>Equity</source>
        <translation>حقوق الملكية</translation>
    </message>
    <message>
        <source>Operating activities</source>
        <translation>الأنشطة التشغيلية</translation>
    </message>
    <message>
        <source>Investing activities</source>
        <translation>الأنشطة الاستثمارية</translation>
    </message>
    <message>
        <source>Financing activities</source>
        <translation>الأنشطة التمويلية</translation>
    </message>
    <message>
        <source>Opening cash</source>
        <translation>النقد الافتتاحي</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>متوازنة</translation>
    </message>
    <message>
        <source>Total assets</source>
        <translation>إجمالي الأصول</translation>
    </message>
    <message>
        <source>Closing cash</source>
        <translation>النقد الختامي</translation>
    </message>
</context>
<context>
    <name>ReportKind</name>
    <message>
        <source>Trial balance</source>
        <translation>ميزان المراجعة</translation>
    </message>
    <message>
        <source>Income statement</source>
        <translation>قائمة الدخل</translation>
    </message>
    <message>
        <source>Balance sheet</source>
        <translation>الميزانية العمومية</translation>
    </message>
    <message>
        <source>Aging</source>
        <translation>أعمار الذمم</translation>
    </message>
    <message>
        <source>Stock report</source>
        <translation>تقرير المخزون</translation>
    </message>
    <message>
        <source>Cash flow</source>
        <translation>التدفق النقدي</translation>
    </message>
    <message>
        <source>Comparative P&amp;L</source>
        <translation>قائمة الدخل المقارنة</translation>
    </message>
    <message>
        <source>General journal</source>
        <translation>دفتر اليومية العام</translation>
    </message>
</context>
<context>
    <name>ReportScreen</name>
    <message>
        <source>From</source>
        <translation>من</translation>
    </message>
    <message>
        <source>To</source>
        <translation>إلى</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Previous period</source>
        <translation>الفترة السابقة</translation>
    </message>
    <message>
        <source>Same period last year</source>
        <translation>الفترة نفسها من العام الماضي</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>تصدير CSV</translation>
    </message>
    <message>
        <source>Manage and track %1.</source>
        <translation>إدارة ومتابعة %1.</translation>
    </message>
</context>
<context>
    <name>RoleEditor</name>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>الصلاحيات</translation>
    </message>
    <message>
        <source>New role</source>
        <translation>دور جديد</translation>
    </message>
    <message>
        <source>Team and integration settings stay with owners and admins.</source>
        <translation>تبقى إعدادات الفريق والتكاملات للمالكين والمديرين.</translation>
    </message>
    <message>
        <source>No access</source>
        <translation>بلا وصول</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>قراءة فقط</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>كامل</translation>
    </message>
</context>
<context>
    <name>Roles</name>
    <message>
        <source>Sales invoices</source>
        <translation>فواتير المبيعات</translation>
    </message>
    <message>
        <source>Purchase orders</source>
        <translation>أوامر الشراء</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>العملاء والموردون</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>Cash and banks</source>
        <translation>الصناديق والبنوك</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>المصروفات</translation>
    </message>
    <message>
        <source>Chart of accounts</source>
        <translation>دليل الحسابات</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>التقارير</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>نقطة البيع</translation>
    </message>
    <message>
        <source>Fixed assets</source>
        <translation>الأصول الثابتة</translation>
    </message>
    <message>
        <source>Employees</source>
        <translation>الموظفون</translation>
    </message>
</context>
<context>
    <name>RolesScreen</name>
    <message>
        <source>New role</source>
        <translation>دور جديد</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>الصلاحيات</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>الفريق</translation>
    </message>
    <message>
        <source>No custom roles yet</source>
        <translation>لا توجد أدوار مخصصة بعد</translation>
    </message>
    <message>
        <source>Roles &amp; permissions</source>
        <translation>الأدوار والصلاحيات</translation>
    </message>
    <message>
        <source>Create roles that set what each member can see and change</source>
        <translation>أنشئ أدوارًا تحدد ما يمكن لكل عضو رؤيته وتعديله</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>قراءة فقط</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
</context>
<context>
    <name>ScreenDirectory</name>
    <message>
        <source>This screen is on its way. It arrives with one of the next versions.</source>
        <translation>هذه الشاشة في الطريق، وستصل مع أحد الإصدارات القادمة.</translation>
    </message>
</context>
<context>
    <name>SecurityScreen</name>
    <message>
        <source>Signed in</source>
        <translation>تم تسجيل الدخول</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>كلمة مرور خاطئة</translation>
    </message>
    <message>
        <source>Wrong code</source>
        <translation>رمز خاطئ</translation>
    </message>
    <message>
        <source>Code requested</source>
        <translation>طُلب الرمز</translation>
    </message>
    <message>
        <source>Account disabled</source>
        <translation>الحساب معطّل</translation>
    </message>
    <message>
        <source>Enter your password to continue</source>
        <translation>أدخل كلمة المرور للمتابعة</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>تحقق</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Two-step verification and sign-in history</source>
        <translation>التحقق بخطوتين وسجل تسجيل الدخول</translation>
    </message>
    <message>
        <source>On</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>غير مفعّل</translation>
    </message>
    <message numerus="yes">
        <source>%n recovery codes left</source>
        <translation>
            <numerusform>لم يتبقَّ أي رمز استرداد</numerusform>
            <numerusform>بقي رمز استرداد واحد</numerusform>
            <numerusform>بقي رمزا استرداد</numerusform>
            <numerusform>بقيت %n رموز استرداد</numerusform>
            <numerusform>بقي %n رمزًا للاسترداد</numerusform>
            <numerusform>بقي %n رمز استرداد</numerusform>
        </translation>
    </message>
    <message>
        <source>New recovery codes</source>
        <translation>رموز استرداد جديدة</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>تفعيل</translation>
    </message>
    <message>
        <source>Two-step verification</source>
        <translation>التحقق بخطوتين</translation>
    </message>
    <message>
        <source>After your password, sign-in asks for a 6-digit code from an authenticator app (Google Authenticator, Microsoft Authenticator, Authy…).</source>
        <translation>بعد كلمة المرور، يطلب تسجيل الدخول رمزًا من 6 أرقام من تطبيق مصادقة (Google Authenticator أو Microsoft Authenticator أو Authy…).</translation>
    </message>
    <message>
        <source>Recovery codes</source>
        <translation>رموز الاسترداد</translation>
    </message>
    <message>
        <source>Keep these somewhere safe. Each one signs you in once if you lose your phone. They are shown only now.</source>
        <translation>احفظها في مكان آمن. كل رمز يتيح لك تسجيل الدخول مرة واحدة إذا فقدت هاتفك. لن تُعرض إلا الآن.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>تم النسخ</translation>
    </message>
    <message>
        <source>Scan this code with your authenticator app, or type the key, then enter the 6-digit code it shows.</source>
        <translation>امسح هذا الرمز بتطبيق المصادقة أو اكتب المفتاح، ثم أدخل الرمز المكوّن من 6 أرقام الذي يظهره.</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>المفتاح</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message>
        <source>No sign-ins yet</source>
        <translation>لا توجد عمليات تسجيل دخول بعد</translation>
    </message>
    <message>
        <source>Sign-in history</source>
        <translation>سجل تسجيل الدخول</translation>
    </message>
    <message>
        <source>Admin panel</source>
        <translation>لوحة الإدارة</translation>
    </message>
    <message>
        <source>App</source>
        <translation>التطبيق</translation>
    </message>
</context>
<context>
    <name>SerialsScreen</name>
    <message>
        <source>In stock</source>
        <translation>في المخزون</translation>
    </message>
    <message>
        <source>Sold</source>
        <translation>مباع</translation>
    </message>
    <message>
        <source>Returned to supplier</source>
        <translation>أُعيد إلى المورد</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>مفقود</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>استُلم</translation>
    </message>
    <message>
        <source>Returned by customer</source>
        <translation>أعاده العميل</translation>
    </message>
    <message>
        <source>Search by serial number</source>
        <translation>ابحث بالرقم التسلسلي</translation>
    </message>
    <message>
        <source>Serial numbers</source>
        <translation>الأرقام التسلسلية</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>الشراء</translation>
    </message>
    <message>
        <source>Sale</source>
        <translation>البيع</translation>
    </message>
    <message>
        <source>History</source>
        <translation>السجل</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Counter sale</source>
        <translation>بيع من نقطة البيع</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>دفعة</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>صنف</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>جهة الاتصال</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>النوع</translation>
    </message>
    <message>
        <source>Made on this device</source>
        <translation>أُنشئ على هذا الجهاز</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>البنود</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Message from the service</source>
        <translation>رسالة الخدمة</translation>
    </message>
    <message>
        <source>No message</source>
        <translation>لا توجد رسالة</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>التفاصيل</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Edit and resend</source>
        <translation>تعديل وإعادة الإرسال</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>فاتح</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>داكن</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>المظهر</translation>
    </message>
    <message>
        <source>Export company data</source>
        <translation>تصدير بيانات الشركة</translation>
    </message>
    <message>
        <source>A zip file with all your tables as CSV</source>
        <translation>ملف مضغوط يضم جميع جداولك بصيغة CSV</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Two-step verification and sign-in history</source>
        <translation>التحقق بخطوتين وسجل تسجيل الدخول</translation>
    </message>
    <message>
        <source>Switch company</source>
        <translation>تبديل الشركة</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Quibel · %1</source>
        <translation>Quibel · %1</translation>
    </message>
    <message>
        <source>Last sync: %1</source>
        <translation>آخر مزامنة: %1</translation>
    </message>
    <message>
        <source>never</source>
        <translation>لم تتم بعد</translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting to be sent</source>
        <translation>
            <numerusform>لا توجد تغييرات بانتظار الإرسال</numerusform>
            <numerusform>تغيير واحد بانتظار الإرسال</numerusform>
            <numerusform>تغييران بانتظار الإرسال</numerusform>
            <numerusform>%n تغييرات بانتظار الإرسال</numerusform>
            <numerusform>%n تغييرًا بانتظار الإرسال</numerusform>
            <numerusform>%n تغيير بانتظار الإرسال</numerusform>
        </translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>المزامنة</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>زامن الآن</translation>
    </message>
    <message>
        <source>Copy details</source>
        <translation>نسخ التفاصيل</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>تم النسخ</translation>
    </message>
    <message>
        <source>The invoice this payment settles is not on this device.</source>
        <translation>الفاتورة التي تسددها هذه الدفعة غير موجودة على هذا الجهاز.</translation>
    </message>
</context>
<context>
    <name>ShareLinkSheet</name>
    <message>
        <source>Share with customer</source>
        <translation>مشاركة مع العميل</translation>
    </message>
    <message>
        <source>Anyone with this link can view the statement for 30 days.</source>
        <translation>يمكن لأي شخص لديه هذا الرابط عرض كشف الحساب لمدة 30 يومًا.</translation>
    </message>
    <message>
        <source>Send on WhatsApp</source>
        <translation>إرسال عبر واتساب</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>نسخ الرابط</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Search menu...</source>
        <translation>ابحث في القائمة...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>مفتوحة</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>مغلقة</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
</context>
<context>
    <name>StatementPage</name>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Bank reconciliation</source>
        <translation>التسوية البنكية</translation>
    </message>
    <message>
        <source>Auto match</source>
        <translation>مطابقة تلقائية</translation>
    </message>
    <message>
        <source>Close reconciliation</source>
        <translation>إغلاق التسوية</translation>
    </message>
    <message>
        <source>Reconciled</source>
        <translation>تمت التسوية</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Bank balance</source>
        <translation>رصيد البنك</translation>
    </message>
    <message>
        <source>Book balance</source>
        <translation>رصيد الدفاتر</translation>
    </message>
    <message>
        <source>Adjusted book balance</source>
        <translation>رصيد الدفاتر المعدّل</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>الفرق</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>الوصف</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>المبلغ</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message>
        <source>No statement lines</source>
        <translation>لا توجد أسطر في الكشف</translation>
    </message>
    <message>
        <source>Matched</source>
        <translation>مطابق</translation>
    </message>
    <message>
        <source>Statement lines</source>
        <translation>أسطر الكشف</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>مطابقة</translation>
    </message>
    <message>
        <source>Create entry</source>
        <translation>إنشاء قيد</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>New entry</source>
        <translation>قيد جديد</translation>
    </message>
    <message>
        <source>Unmatch</source>
        <translation>إلغاء المطابقة</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>الرقم</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>ملاحظة</translation>
    </message>
    <message>
        <source>Book items not on the statement</source>
        <translation>قيود في الدفاتر ليست في الكشف</translation>
    </message>
    <message>
        <source>Outstanding cheques or deposits within the period</source>
        <translation>شيكات أو إيداعات معلّقة خلال الفترة</translation>
    </message>
    <message>
        <source>Delete this statement? Entries created from it stay in the books.</source>
        <translation>حذف هذا الكشف؟ القيود التي أُنشئت منه تبقى في الدفاتر.</translation>
    </message>
    <message>
        <source>%1 of %2 matched</source>
        <translation>طوبق %1 من %2</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>Draft</source>
        <translation>مسودة</translation>
    </message>
    <message>
        <source>Posted</source>
        <translation>مرحّلة</translation>
    </message>
    <message>
        <source>Void</source>
        <translation>ملغاة</translation>
    </message>
    <message>
        <source>Waiting to sync</source>
        <translation>بانتظار المزامنة</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>مُرسلة</translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation>مقبولة</translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation>مرفوضة</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>محوّلة</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>انتهت صلاحيته</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>تم إنهاؤه</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>مفتوحة</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>تم الرد</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>بانتظار ردك</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>مغلقة</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>مدفوعة</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>غير نشط</translation>
    </message>
    <message>
        <source>In hand</source>
        <translation>في الحوزة</translation>
    </message>
    <message>
        <source>Deposited</source>
        <translation>مودَع في البنك</translation>
    </message>
    <message>
        <source>Issued</source>
        <translation>صادر</translation>
    </message>
    <message>
        <source>Cleared</source>
        <translation>محصَّل</translation>
    </message>
    <message>
        <source>Bounced</source>
        <translation>مرتجع</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>ملغى</translation>
    </message>
</context>
<context>
    <name>StockCountForm</name>
    <message>
        <source>Enter what you physically counted; differences are booked to inventory adjustment when posted.</source>
        <translation>أدخل ما عددته فعلياً؛ تُقيَّد الفروقات في حساب تسوية المخزون عند الترحيل.</translation>
    </message>
    <message>
        <source>New stock count</source>
        <translation>جرد مخزون جديد</translation>
    </message>
    <message>
        <source>Warehouse</source>
        <translation>المستودع</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>ملاحظة</translation>
    </message>
    <message>
        <source>Load items</source>
        <translation>تحميل الأصناف</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>No items</source>
        <translation>لا توجد أصناف</translation>
    </message>
    <message>
        <source>Book qty</source>
        <translation>الكمية الدفترية</translation>
    </message>
    <message>
        <source>Counted</source>
        <translation>المعدود</translation>
    </message>
    <message>
        <source>Batch no.</source>
        <translation>رقم الدفعة</translation>
    </message>
    <message>
        <source>New batch found (number)</source>
        <translation>دفعة جديدة وُجدت (رقمها)</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Serial numbers found</source>
        <translation>الأرقام التسلسلية الموجودة</translation>
    </message>
    <message>
        <source>On the books</source>
        <translation>في الدفاتر</translation>
    </message>
    <message>
        <source>Save as draft</source>
        <translation>حفظ كمسودة</translation>
    </message>
    <message>
        <source>Save and post</source>
        <translation>حفظ وترحيل</translation>
    </message>
</context>
<context>
    <name>SupportScreen</name>
    <message>
        <source>WhatsApp</source>
        <translation>واتساب</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>الهاتف</translation>
    </message>
    <message>
        <source>New ticket</source>
        <translation>تذكرة جديدة</translation>
    </message>
    <message>
        <source>Help and support</source>
        <translation>المساعدة والدعم</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>المساعد الذكي</translation>
    </message>
    <message>
        <source>Ask about any step in the app and get an instant answer</source>
        <translation>اسأل عن أي خطوة في التطبيق واحصل على إجابة فورية</translation>
    </message>
    <message>
        <source>My tickets</source>
        <translation>تذاكري</translation>
    </message>
    <message>
        <source>No tickets yet. Write to us if you need help.</source>
        <translation>لا توجد تذاكر بعد. راسلنا إذا احتجت إلى مساعدة.</translation>
    </message>
</context>
<context>
    <name>SyncStatus</name>
    <message>
        <source>You are offline. Changes will be sent when you reconnect.</source>
        <translation>أنت تعمل دون اتصال. ستُرسل التغييرات عند عودة الاتصال.</translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting to be sent</source>
        <translation>
            <numerusform>لا تغييرات بانتظار الإرسال</numerusform>
            <numerusform>تغيير واحد بانتظار الإرسال</numerusform>
            <numerusform>تغييران بانتظار الإرسال</numerusform>
            <numerusform>%n تغييرات بانتظار الإرسال</numerusform>
            <numerusform>%n تغييرًا بانتظار الإرسال</numerusform>
            <numerusform>%n تغيير بانتظار الإرسال</numerusform>
        </translation>
    </message>
    <message>
        <source>Everything is synced</source>
        <translation>كل شيء متزامن</translation>
    </message>
</context>
<context>
    <name>TableReportScreen</name>
    <message>
        <source>Share with customer</source>
        <translation>مشاركة مع العميل</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>تصدير CSV</translation>
    </message>
    <message>
        <source>From</source>
        <translation>من</translation>
    </message>
    <message>
        <source>To</source>
        <translation>إلى</translation>
    </message>
    <message>
        <source>Opening balance</source>
        <translation>الرصيد الافتتاحي</translation>
    </message>
    <message>
        <source>Nothing to show for this period</source>
        <translation>لا شيء لعرضه في هذه الفترة</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>تم النسخ</translation>
    </message>
</context>
<context>
    <name>TableReports</name>
    <message>
        <source>Contact</source>
        <translation>جهة الاتصال</translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>الفواتير</translation>
    </message>
    <message>
        <source>Returns</source>
        <translation>المرتجعات</translation>
    </message>
    <message>
        <source>Net</source>
        <translation>الصافي</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>الضريبة</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>الرقم</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>البيان</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>مدين</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>دائن</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>الرصيد</translation>
    </message>
    <message>
        <source>Tax report</source>
        <translation>تقرير الضرائب</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>Net tax payable</source>
        <translation>صافي الضريبة المستحقة</translation>
    </message>
    <message>
        <source>Cost centres</source>
        <translation>مراكز التكلفة</translation>
    </message>
    <message>
        <source>Cost center</source>
        <translation>مركز التكلفة</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>الإيرادات</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>المصروفات</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>النتيجة</translation>
    </message>
    <message>
        <source>Purchases by item</source>
        <translation>المشتريات حسب الصنف</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>الصنف</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message>
        <source>Avg cost</source>
        <translation>متوسط التكلفة</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>Purchases by supplier</source>
        <translation>المشتريات حسب المورد</translation>
    </message>
    <message>
        <source>Sales and commission by salesperson</source>
        <translation>المبيعات والعمولة حسب المندوب</translation>
    </message>
    <message>
        <source>Salesperson</source>
        <translation>المندوب</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>المبلغ</translation>
    </message>
    <message>
        <source>Commission rate %</source>
        <translation>نسبة العمولة %</translation>
    </message>
    <message>
        <source>Commission</source>
        <translation>العمولة</translation>
    </message>
    <message>
        <source>Sales by customer</source>
        <translation>المبيعات حسب العميل</translation>
    </message>
    <message>
        <source>Invoice profitability</source>
        <translation>ربحية الفواتير</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>العميل</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>المبيعات</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>التكلفة</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>الربح</translation>
    </message>
    <message>
        <source>Margin %</source>
        <translation>الهامش %</translation>
    </message>
    <message>
        <source>Sales by item</source>
        <translation>المبيعات حسب الصنف</translation>
    </message>
    <message>
        <source>Ledger</source>
        <translation>دفتر الأستاذ</translation>
    </message>
    <message>
        <source>Contact statement</source>
        <translation>كشف حساب جهة اتصال</translation>
    </message>
    <message>
        <source>Batches and expiry</source>
        <translation>الدفعات وتواريخ الانتهاء</translation>
    </message>
    <message>
        <source>Warehouse</source>
        <translation>المستودع</translation>
    </message>
    <message>
        <source>Batch no.</source>
        <translation>رقم الدفعة</translation>
    </message>
    <message>
        <source>Expiry date</source>
        <translation>تاريخ الانتهاء</translation>
    </message>
    <message>
        <source>Days left</source>
        <translation>الأيام المتبقية</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>الرصيد الختامي</translation>
    </message>
</context>
<context>
    <name>TextField</name>
    <message>
        <source>Required</source>
        <translation>مطلوب</translation>
    </message>
</context>
<context>
    <name>TicketScreen</name>
    <message>
        <source>Close ticket</source>
        <translation>إغلاق التذكرة</translation>
    </message>
    <message>
        <source>Write a reply…</source>
        <translation>اكتب ردًا…</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>Ticket</source>
        <translation>التذكرة</translation>
    </message>
    <message>
        <source>Support team</source>
        <translation>فريق الدعم</translation>
    </message>
</context>
<context>
    <name>TotalRow</name>
    <message>
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>Only the first 2,000 rows are shown; the totals include every row.</source>
        <translation>تُعرض أول 2,000 سطر فقط؛ تشمل الإجماليات كل الأسطر.</translation>
    </message>
</context>
<context>
    <name>VerificationScreen</name>
    <message>
        <source>Verified</source>
        <translation>تم التحقق</translation>
    </message>
    <message>
        <source>Your account needs to be verified before you can open your companies.</source>
        <translation>يجب التحقق من حسابك قبل أن تتمكن من فتح شركاتك.</translation>
    </message>
    <message>
        <source>Confirm your details to keep your account secure and to receive important notices.</source>
        <translation>أكّد بياناتك للحفاظ على أمان حسابك ولتصلك الإشعارات المهمة.</translation>
    </message>
    <message>
        <source>Verify your account</source>
        <translation>تحقّق من حسابك</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>6-digit code</source>
        <translation>رمز من 6 أرقام</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Mobile number</source>
        <translation>رقم الجوال</translation>
    </message>
    <message>
        <source>The code is sent by SMS.</source>
        <translation>يُرسَل الرمز برسالة نصية قصيرة.</translation>
    </message>
    <message>
        <source>The code is sent by WhatsApp.</source>
        <translation>يُرسَل الرمز عبر واتساب.</translation>
    </message>
    <message>
        <source>Mobile number with country code</source>
        <translation>رقم الجوال مع رمز الدولة</translation>
    </message>
    <message>
        <source>Resend code</source>
        <translation>إعادة إرسال الرمز</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>إرسال الرمز</translation>
    </message>
    <message>
        <source>Change number</source>
        <translation>تغيير الرقم</translation>
    </message>
</context>
</TS>
