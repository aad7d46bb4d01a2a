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
