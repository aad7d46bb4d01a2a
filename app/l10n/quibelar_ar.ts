<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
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
    <name>CompanyPlaceholder</name>
    <message>
        <source>Choose a company</source>
        <translation>اختر شركة</translation>
    </message>
    <message>
        <source>You have no companies yet.</source>
        <translation>ليست لديك شركات بعد.</translation>
    </message>
    <message>
        <source>Open one of your companies.</source>
        <translation>افتح إحدى شركاتك.</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>تسجيل الخروج</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>Nothing here yet</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>HomePlaceholder</name>
    <message>
        <source>The company is open. Its screens arrive in the next versions.</source>
        <translation>الشركة مفتوحة. ستصل شاشاتها في الإصدارات القادمة.</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>زامن الآن</translation>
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
        <source>Syncing…</source>
        <translation>جارٍ المزامنة…</translation>
    </message>
    <message>
        <source>Offline: changes are kept on this device.</source>
        <translation>دون اتصال: التغييرات محفوظة على هذا الجهاز.</translation>
    </message>
    <message>
        <source>Everything is synced</source>
        <translation>كل شيء متزامن</translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting to be sent</source>
        <translation>
            <numerusform>%n تغييرات بانتظار الإرسال</numerusform>
            <numerusform>%n تغييرات بانتظار الإرسال</numerusform>
            <numerusform>%n تغييرات بانتظار الإرسال</numerusform>
            <numerusform>%n تغييرات بانتظار الإرسال</numerusform>
            <numerusform>%n تغييرات بانتظار الإرسال</numerusform>
            <numerusform>%n تغييرات بانتظار الإرسال</numerusform>
        </translation>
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
        <source>Quotations</source>
        <translation>عروض الأسعار</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>نقطة البيع</translation>
    </message>
    <message>
        <source>Recurring invoices</source>
        <translation>الفواتير المتكررة</translation>
    </message>
    <message>
        <source>Contracts</source>
        <translation>العقود</translation>
    </message>
    <message>
        <source>Other income</source>
        <translation>إيرادات أخرى</translation>
    </message>
    <message>
        <source>Salespeople</source>
        <translation>مندوبو المبيعات</translation>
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
        <source>Purchase orders</source>
        <translation>أوامر الشراء</translation>
    </message>
    <message>
        <source>Landed costs</source>
        <translation>تكاليف الشحن والتخليص</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message>
        <source>Item categories</source>
        <translation>فئات الأصناف</translation>
    </message>
    <message>
        <source>Warehouses</source>
        <translation>المستودعات</translation>
    </message>
    <message>
        <source>Stock transfers</source>
        <translation>التحويلات المخزنية</translation>
    </message>
    <message>
        <source>Stock counts</source>
        <translation>الجرد</translation>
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
        <source>Journal entries</source>
        <translation>القيود اليومية</translation>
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
        <source>Opening balances</source>
        <translation>الأرصدة الافتتاحية</translation>
    </message>
    <message>
        <source>Fiscal periods</source>
        <translation>الفترات المالية</translation>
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
        <source>Cash transfers</source>
        <translation>التحويلات النقدية</translation>
    </message>
    <message>
        <source>Cheques</source>
        <translation>الشيكات</translation>
    </message>
    <message>
        <source>Receipts &amp; payments</source>
        <translation>سندات القبض والصرف</translation>
    </message>
    <message>
        <source>Exchange rates</source>
        <translation>أسعار الصرف</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>المصروفات</translation>
    </message>
    <message>
        <source>Taxes</source>
        <translation>الضرائب</translation>
    </message>
    <message>
        <source>Budgets</source>
        <translation>الموازنات</translation>
    </message>
    <message>
        <source>Goals</source>
        <translation>الأهداف</translation>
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
        <source>Fixed assets</source>
        <translation>الأصول الثابتة</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>الصيانة</translation>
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
        <source>Message templates</source>
        <translation>قوالب الرسائل</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>الفريق</translation>
    </message>
    <message>
        <source>Roles &amp; permissions</source>
        <translation>الأدوار والصلاحيات</translation>
    </message>
    <message>
        <source>Audit log</source>
        <translation>سجل التدقيق</translation>
    </message>
    <message>
        <source>Ways to get paid</source>
        <translation>طرق استلام المدفوعات</translation>
    </message>
    <message>
        <source>Online stores</source>
        <translation>المتاجر الإلكترونية</translation>
    </message>
    <message>
        <source>Webhooks</source>
        <translation>خطافات الويب</translation>
    </message>
    <message>
        <source>App settings</source>
        <translation>إعدادات التطبيق</translation>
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
    <name>SignInPlaceholder</name>
    <message>
        <source>Sign in</source>
        <translation>تسجيل الدخول</translation>
    </message>
    <message>
        <source>Sign in with your account to open your companies.</source>
        <translation>سجّل الدخول بحسابك لفتح شركاتك.</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>عنوان الخادم</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Code from your authenticator app</source>
        <translation>الرمز من تطبيق المصادقة</translation>
    </message>
    <message>
        <source>Enter your e-mail and password.</source>
        <translation>أدخل بريدك الإلكتروني وكلمة المرور.</translation>
    </message>
</context>
<context>
    <name>VerificationPlaceholder</name>
    <message>
        <source>Verify your account</source>
        <translation>تحقّق من حسابك</translation>
    </message>
    <message>
        <source>Your account must be verified before you can go on.</source>
        <translation>يجب التحقق من حسابك قبل المتابعة.</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>تسجيل الخروج</translation>
    </message>
</context>
</TS>
