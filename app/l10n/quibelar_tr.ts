<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>AppState</name>
    <message>
        <source>The server's answer did not include a sign-in token.</source>
        <translation>Sunucunun yanıtında oturum açma anahtarı yoktu.</translation>
    </message>
    <message>
        <source>The server did not say which company it created.</source>
        <translation>Sunucu hangi şirketi oluşturduğunu bildirmedi.</translation>
    </message>
    <message>
        <source>This computer has no protected place for your sign-in, so it is kept only until you close Quibelar. You will be asked to sign in again next time.</source>
        <translation>Bu bilgisayarda oturumunuz için korumalı bir yer yok; bu yüzden oturumunuz yalnızca Quibelar'ı kapatana kadar saklanır. Bir dahaki sefere yeniden oturum açmanız istenecek.</translation>
    </message>
</context>
<context>
    <name>CompanyPlaceholder</name>
    <message>
        <source>Choose a company</source>
        <translation>Bir şirket seçin</translation>
    </message>
    <message>
        <source>You have no companies yet.</source>
        <translation>Henüz şirketiniz yok.</translation>
    </message>
    <message>
        <source>Open one of your companies.</source>
        <translation>Şirketlerinizden birini açın.</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Oturumu kapat</translation>
    </message>
</context>
<context>
    <name>HomePlaceholder</name>
    <message>
        <source>The company is open. Its screens arrive in the next versions.</source>
        <translation>Şirket açık. Ekranları sonraki sürümlerde gelecek.</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Şimdi eşitle</translation>
    </message>
    <message>
        <source>Switch company</source>
        <translation>Şirket değiştir</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Oturumu kapat</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Eşitleniyor…</translation>
    </message>
    <message>
        <source>Offline: changes are kept on this device.</source>
        <translation>Çevrimdışı: değişiklikler bu cihazda saklanıyor.</translation>
    </message>
    <message>
        <source>Everything is synced</source>
        <translation>Her şey eşitlendi</translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting to be sent</source>
        <translation>
            <numerusform>Gönderilmeyi bekleyen %n değişiklik</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QuibelApp</name>
    <message>
        <source>The local data file cannot be opened:
%1</source>
        <translation>Yerel veri dosyası açılamıyor:
%1</translation>
    </message>
</context>
<context>
    <name>SignInPlaceholder</name>
    <message>
        <source>Sign in</source>
        <translation>Oturum aç</translation>
    </message>
    <message>
        <source>Sign in with your account to open your companies.</source>
        <translation>Şirketlerinizi açmak için hesabınızla oturum açın.</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Sunucu adresi</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-posta</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message>
        <source>Code from your authenticator app</source>
        <translation>Doğrulama uygulamanızdaki kod</translation>
    </message>
    <message>
        <source>Enter your e-mail and password.</source>
        <translation>E-posta adresinizi ve parolanızı girin.</translation>
    </message>
</context>
<context>
    <name>VerificationPlaceholder</name>
    <message>
        <source>Verify your account</source>
        <translation>Hesabınızı doğrulayın</translation>
    </message>
    <message>
        <source>Your account must be verified before you can go on.</source>
        <translation>Devam etmeden önce hesabınızın doğrulanması gerekiyor.</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Oturumu kapat</translation>
    </message>
</context>
</TS>
