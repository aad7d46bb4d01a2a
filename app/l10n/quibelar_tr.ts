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
    <name>Menu</name>
    <message>
        <source>Overview</source>
        <translation>Genel bakış</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Gösterge paneli</translation>
    </message>
    <message>
        <source>Sales &amp; revenue</source>
        <translation>Satış ve gelir</translation>
    </message>
    <message>
        <source>Sales invoices</source>
        <translation>Satış faturaları</translation>
    </message>
    <message>
        <source>Quotations</source>
        <translation>Teklifler</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>Satış noktası</translation>
    </message>
    <message>
        <source>Recurring invoices</source>
        <translation>Tekrarlayan faturalar</translation>
    </message>
    <message>
        <source>Contracts</source>
        <translation>Sözleşmeler</translation>
    </message>
    <message>
        <source>Other income</source>
        <translation>Diğer gelirler</translation>
    </message>
    <message>
        <source>Salespeople</source>
        <translation>Satış temsilcileri</translation>
    </message>
    <message>
        <source>Price lists</source>
        <translation>Fiyat listeleri</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>Müşteriler ve tedarikçiler</translation>
    </message>
    <message>
        <source>Purchases &amp; inventory</source>
        <translation>Satın alma ve stok</translation>
    </message>
    <message>
        <source>Purchase bills</source>
        <translation>Alış faturaları</translation>
    </message>
    <message>
        <source>Purchase orders</source>
        <translation>Satın alma siparişleri</translation>
    </message>
    <message>
        <source>Landed costs</source>
        <translation>Maliyete eklenen giderler</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Ürünler</translation>
    </message>
    <message>
        <source>Item categories</source>
        <translation>Ürün kategorileri</translation>
    </message>
    <message>
        <source>Warehouses</source>
        <translation>Depolar</translation>
    </message>
    <message>
        <source>Stock transfers</source>
        <translation>Stok transferleri</translation>
    </message>
    <message>
        <source>Stock counts</source>
        <translation>Stok sayımları</translation>
    </message>
    <message>
        <source>Serial numbers</source>
        <translation>Seri numaraları</translation>
    </message>
    <message>
        <source>Accounting &amp; finance</source>
        <translation>Muhasebe ve finans</translation>
    </message>
    <message>
        <source>Chart of accounts</source>
        <translation>Hesap planı</translation>
    </message>
    <message>
        <source>Journal entries</source>
        <translation>Yevmiye kayıtları</translation>
    </message>
    <message>
        <source>Cost centers</source>
        <translation>Maliyet merkezleri</translation>
    </message>
    <message>
        <source>Branches</source>
        <translation>Şubeler</translation>
    </message>
    <message>
        <source>Opening balances</source>
        <translation>Açılış bakiyeleri</translation>
    </message>
    <message>
        <source>Fiscal periods</source>
        <translation>Mali dönemler</translation>
    </message>
    <message>
        <source>Cash and banks</source>
        <translation>Kasa ve bankalar</translation>
    </message>
    <message>
        <source>Bank reconciliation</source>
        <translation>Banka mutabakatı</translation>
    </message>
    <message>
        <source>Cash transfers</source>
        <translation>Nakit transferleri</translation>
    </message>
    <message>
        <source>Cheques</source>
        <translation>Çekler</translation>
    </message>
    <message>
        <source>Receipts &amp; payments</source>
        <translation>Tahsilatlar ve ödemeler</translation>
    </message>
    <message>
        <source>Exchange rates</source>
        <translation>Döviz kurları</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>Giderler</translation>
    </message>
    <message>
        <source>Taxes</source>
        <translation>Vergiler</translation>
    </message>
    <message>
        <source>Budgets</source>
        <translation>Bütçeler</translation>
    </message>
    <message>
        <source>Goals</source>
        <translation>Hedefler</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Raporlar</translation>
    </message>
    <message>
        <source>Trial balance</source>
        <translation>Mizan</translation>
    </message>
    <message>
        <source>Income statement</source>
        <translation>Gelir tablosu</translation>
    </message>
    <message>
        <source>Balance sheet</source>
        <translation>Bilanço</translation>
    </message>
    <message>
        <source>Cash flow</source>
        <translation>Nakit akışı</translation>
    </message>
    <message>
        <source>Comparative P&amp;L</source>
        <translation>Karşılaştırmalı kâr-zarar</translation>
    </message>
    <message>
        <source>General journal</source>
        <translation>Genel yevmiye</translation>
    </message>
    <message>
        <source>Aging</source>
        <translation>Yaşlandırma</translation>
    </message>
    <message>
        <source>Stock report</source>
        <translation>Stok raporu</translation>
    </message>
    <message>
        <source>Batches and expiry</source>
        <translation>Partiler ve son kullanma</translation>
    </message>
    <message>
        <source>Contact statement</source>
        <translation>Cari hesap ekstresi</translation>
    </message>
    <message>
        <source>Ledger</source>
        <translation>Defteri kebir</translation>
    </message>
    <message>
        <source>Sales by item</source>
        <translation>Ürüne göre satışlar</translation>
    </message>
    <message>
        <source>Invoice profitability</source>
        <translation>Fatura kârlılığı</translation>
    </message>
    <message>
        <source>Sales by customer</source>
        <translation>Müşteriye göre satışlar</translation>
    </message>
    <message>
        <source>Sales and commission by salesperson</source>
        <translation>Temsilciye göre satış ve komisyon</translation>
    </message>
    <message>
        <source>Purchases by supplier</source>
        <translation>Tedarikçiye göre alışlar</translation>
    </message>
    <message>
        <source>Purchases by item</source>
        <translation>Ürüne göre alışlar</translation>
    </message>
    <message>
        <source>Cost centres</source>
        <translation>Maliyet merkezleri</translation>
    </message>
    <message>
        <source>Tax report</source>
        <translation>Vergi raporu</translation>
    </message>
    <message>
        <source>Assets &amp; HR</source>
        <translation>Varlıklar ve İK</translation>
    </message>
    <message>
        <source>Fixed assets</source>
        <translation>Sabit kıymetler</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Bakım</translation>
    </message>
    <message>
        <source>Employees</source>
        <translation>Çalışanlar</translation>
    </message>
    <message>
        <source>Payroll runs</source>
        <translation>Bordro çalıştırmaları</translation>
    </message>
    <message>
        <source>Support &amp; system</source>
        <translation>Destek ve sistem</translation>
    </message>
    <message>
        <source>Team chat</source>
        <translation>Ekip sohbeti</translation>
    </message>
    <message>
        <source>Help and support</source>
        <translation>Yardım ve destek</translation>
    </message>
    <message>
        <source>Message templates</source>
        <translation>Mesaj şablonları</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Ekip</translation>
    </message>
    <message>
        <source>Roles &amp; permissions</source>
        <translation>Roller ve izinler</translation>
    </message>
    <message>
        <source>Audit log</source>
        <translation>Denetim günlüğü</translation>
    </message>
    <message>
        <source>Ways to get paid</source>
        <translation>Ödeme alma yolları</translation>
    </message>
    <message>
        <source>Online stores</source>
        <translation>Çevrimiçi mağazalar</translation>
    </message>
    <message>
        <source>Webhooks</source>
        <translation>Web kancaları</translation>
    </message>
    <message>
        <source>App settings</source>
        <translation>Uygulama ayarları</translation>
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
