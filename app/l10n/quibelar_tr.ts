<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>Accounts</name>
    <message>
        <source>Group</source>
        <translation>Grup</translation>
    </message>
    <message>
        <source>No accounts yet</source>
        <translation>Henüz hesap yok</translation>
    </message>
    <message>
        <source>Chart of accounts</source>
        <translation>Hesap planı</translation>
    </message>
</context>
<context>
    <name>Api</name>
    <message>
        <source>The server's reply could not be read.</source>
        <translation>Sunucunun yanıtı okunamadı.</translation>
    </message>
</context>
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
    <name>AssetRow</name>
    <message>
        <source>PNG or JPG, up to 1 MB</source>
        <translation>PNG veya JPG, en fazla 1 MB</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Yükle</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Görseller</translation>
    </message>
</context>
<context>
    <name>AssetThumbnail</name>
    <message>
        <source>The image cannot be shown</source>
        <translation>Görsel gösterilemiyor</translation>
    </message>
</context>
<context>
    <name>AssistantScreen</name>
    <message>
        <source>How do I issue a return invoice?</source>
        <translation>İade faturasını nasıl düzenlerim?</translation>
    </message>
    <message>
        <source>How do I add a teammate?</source>
        <translation>Ekibe nasıl arkadaş eklerim?</translation>
    </message>
    <message>
        <source>How do I import items from Excel?</source>
        <translation>Ürünleri Excel'den nasıl içe aktarırım?</translation>
    </message>
    <message>
        <source>Type your question…</source>
        <translation>Sorunuzu yazın…</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Gönder</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>Yapay zekâ asistanı</translation>
    </message>
    <message>
        <source>The assistant is not enabled right now. You can open a support ticket.</source>
        <translation>Asistan şu anda etkin değil. Bir destek talebi açabilirsiniz.</translation>
    </message>
    <message>
        <source>Hi! I am the Quibel assistant. Ask me how to do anything in the app.</source>
        <translation>Merhaba! Ben Quibel asistanıyım. Uygulamada herhangi bir şeyi nasıl yapacağınızı bana sorun.</translation>
    </message>
    <message>
        <source>New ticket</source>
        <translation>Yeni talep</translation>
    </message>
</context>
<context>
    <name>AttachmentsPanel</name>
    <message>
        <source>Attach file</source>
        <translation>Dosya ekle</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Ekler</translation>
    </message>
    <message>
        <source>Could not read %1.</source>
        <translation>%1 okunamadı.</translation>
    </message>
    <message>
        <source>No attachments. Attach a photo of the receipt or the paper bill.</source>
        <translation>Ek yok. Fişin veya kâğıt faturanın fotoğrafını ekleyin.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Documents and images</source>
        <translation>Belgeler ve görseller</translation>
    </message>
</context>
<context>
    <name>AuthScreen</name>
    <message>
        <source>Forgot password?</source>
        <translation>Şifrenizi mi unuttunuz?</translation>
    </message>
    <message>
        <source>Enter your email and we will send a 6-digit code to set a new password.</source>
        <translation>E-posta adresinizi girin; yeni şifre belirlemeniz için 6 haneli bir kod gönderelim.</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-posta</translation>
    </message>
    <message>
        <source>Reset code</source>
        <translation>Sıfırlama kodu</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Yeni şifre</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Şifre</translation>
    </message>
    <message>
        <source>At least 10 characters</source>
        <translation>En az 10 karakter</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>Kod gönder</translation>
    </message>
    <message>
        <source>We sent the code to your email. Enter it with your new password.</source>
        <translation>Kodu e-posta adresinize gönderdik. Yeni şifrenizle birlikte girin.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>Accounting · Inventory · Point of sale</source>
        <translation>Muhasebe · Stok · Satış noktası</translation>
    </message>
    <message>
        <source>Your sales, stock and books</source>
        <translation>Satışlarınız, stokunuz ve defterleriniz</translation>
    </message>
    <message>
        <source>in one place</source>
        <translation>tek bir yerde</translation>
    </message>
    <message>
        <source>Invoices with double-entry posting done for you</source>
        <translation>Çift taraflı kayıtları sizin yerinize yapılan faturalar</translation>
    </message>
    <message>
        <source>Works offline on web, mobile and desktop</source>
        <translation>Web, mobil ve masaüstünde çevrimdışı da çalışır</translation>
    </message>
    <message>
        <source>In Arabic, English and Turkish, in any currency</source>
        <translation>Arapça, İngilizce ve Türkçe; her para biriminde</translation>
    </message>
    <message>
        <source>Sales invoice</source>
        <translation>Satış faturası</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Ödendi</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Müşteri</translation>
    </message>
    <message>
        <source>Nour Café</source>
        <translation>Nour Kafe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Espresso beans, 1 kg × 4</source>
        <translation>Espresso çekirdeği, 1 kg × 4</translation>
    </message>
    <message>
        <source>Paper cups, pack of 50 × 2</source>
        <translation>Karton bardak, 50'li paket × 2</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>Two-step verification</source>
        <translation>İki adımlı doğrulama</translation>
    </message>
    <message>
        <source>Enter the 6-digit code from your authenticator app, or a recovery code.</source>
        <translation>Kimlik doğrulama uygulamanızdaki 6 haneli kodu ya da bir kurtarma kodunu girin.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Doğrula</translation>
    </message>
    <message>
        <source>Quick check</source>
        <translation>Hızlı kontrol</translation>
    </message>
    <message>
        <source>We opened a page in your browser to confirm you are not a robot. Complete it, then come back and tap “Continue”.</source>
        <translation>Robot olmadığınızı doğrulamak için tarayıcınızda bir sayfa açtık. Oradaki adımı tamamlayın, sonra buraya dönüp “Devam”a dokunun.</translation>
    </message>
    <message>
        <source>Open again</source>
        <translation>Yeniden aç</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Devam</translation>
    </message>
    <message>
        <source>The check expired, please try again.</source>
        <translation>Kontrolün süresi doldu, lütfen yeniden deneyin.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad soyad</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Sunucu adresi</translation>
    </message>
    <message>
        <source>Welcome back 👋</source>
        <translation>Tekrar hoş geldiniz 👋</translation>
    </message>
    <message>
        <source>Start free with Quibelar</source>
        <translation>Quibelar ile ücretsiz başlayın</translation>
    </message>
    <message>
        <source>Sign in to pick up your invoices, stock and accounts.</source>
        <translation>Faturalarınıza, stokunuza ve hesaplarınıza kaldığınız yerden devam etmek için oturum açın.</translation>
    </message>
    <message>
        <source>Create your account in a minute, then add your company and issue your first invoice.</source>
        <translation>Hesabınızı bir dakikada oluşturun, ardından şirketinizi ekleyip ilk faturanızı kesin.</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Oturum aç</translation>
    </message>
    <message>
        <source>Create account</source>
        <translation>Hesap oluştur</translation>
    </message>
    <message>
        <source>New to Quibelar?</source>
        <translation>Quibelar'da yeni misiniz?</translation>
    </message>
    <message>
        <source>Already have an account?</source>
        <translation>Zaten hesabınız var mı?</translation>
    </message>
    <message>
        <source>Create a free account</source>
        <translation>Ücretsiz hesap oluşturun</translation>
    </message>
    <message>
        <source>Password changed. Sign in now.</source>
        <translation>Şifreniz değiştirildi. Şimdi oturum açın.</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>KDV</translation>
    </message>
</context>
<context>
    <name>BankReconciliation</name>
    <message>
        <source>Import statement</source>
        <translation>Ekstreyi içe aktar</translation>
    </message>
    <message>
        <source>CSV or Excel with columns: date, description, reference and amount (or in/out).</source>
        <translation>Sütunları tarih, açıklama, referans ve tutar (veya giriş/çıkış) olan CSV ya da Excel dosyası.</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>Kasa</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Opening balance</source>
        <translation>Açılış bakiyesi</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>Kapanış bakiyesi</translation>
    </message>
    <message>
        <source>Choose a file (CSV or XLSX)</source>
        <translation>Bir dosya seçin (CSV veya XLSX)</translation>
    </message>
    <message>
        <source>Bank statements</source>
        <translation>Banka ekstreleri</translation>
    </message>
    <message>
        <source>Choose the matching book entry</source>
        <translation>Eşleşen defter kaydını seçin</translation>
    </message>
    <message>
        <source>No nearby unmatched entries</source>
        <translation>Yakında eşleşmemiş kayıt yok</translation>
    </message>
    <message>
        <source>Create entry</source>
        <translation>Kayıt oluştur</translation>
    </message>
    <message>
        <source>Counter account</source>
        <translation>Karşı hesap</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Zorunlu</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Not</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
</context>
<context>
    <name>BankReconciliationScreen</name>
    <message>
        <source>Import statement</source>
        <translation>Ekstreyi içe aktar</translation>
    </message>
    <message>
        <source>Bank reconciliation</source>
        <translation>Banka mutabakatı</translation>
    </message>
    <message>
        <source>Import a bank statement and match it to your books</source>
        <translation>Bir banka ekstresini içe aktarın ve defterlerinizle eşleştirin</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Dönem</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>Kapanış bakiyesi</translation>
    </message>
    <message>
        <source>Matched</source>
        <translation>Eşleşti</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Durum</translation>
    </message>
    <message>
        <source>Reconciled</source>
        <translation>Mutabık</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>No statements yet</source>
        <translation>Henüz ekstre yok</translation>
    </message>
</context>
<context>
    <name>BranchChooser</name>
    <message>
        <source>Branch</source>
        <translation>Şube</translation>
    </message>
    <message>
        <source>All branches</source>
        <translation>Tüm şubeler</translation>
    </message>
</context>
<context>
    <name>Catalog</name>
    <message>
        <source>Item card</source>
        <translation>Ürün kartı</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Düzenle</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Yazdır</translation>
    </message>
    <message>
        <source>Download PDF</source>
        <translation>PDF indir</translation>
    </message>
    <message>
        <source>Contact statement</source>
        <translation>Cari hesap ekstresi</translation>
    </message>
    <message>
        <source>Stock item</source>
        <translation>Stoklu ürün</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Hizmet</translation>
    </message>
    <message>
        <source>Bundle</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Müşteri</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Tedarikçi</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tümü</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV dışa aktar</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Ara...</translation>
    </message>
    <message>
        <source>No items yet</source>
        <translation>Henüz ürün yok</translation>
    </message>
    <message>
        <source>No contacts yet</source>
        <translation>Henüz kişi yok</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Ürünler</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>Müşteriler ve tedarikçiler</translation>
    </message>
    <message>
        <source>Manage items, services, customers and suppliers.</source>
        <translation>Ürünleri, hizmetleri, müşterileri ve tedarikçileri yönetin.</translation>
    </message>
    <message>
        <source>Import from Excel/CSV</source>
        <translation>Excel/CSV'den içe aktar</translation>
    </message>
    <message>
        <source>New item</source>
        <translation>Yeni ürün</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>Yeni kişi</translation>
    </message>
    <message numerus="yes">
        <source>%n records</source>
        <translation>
            <numerusform>%n kayıt</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tür</translation>
    </message>
    <message>
        <source>On hand</source>
        <translation>Eldeki</translation>
    </message>
    <message>
        <source>Sale price</source>
        <translation>Satış fiyatı</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategori</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Tax number</source>
        <translation>Vergi numarası</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-posta</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adres</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Şehir</translation>
    </message>
    <message>
        <source>Credit limit</source>
        <translation>Kredi limiti</translation>
    </message>
    <message>
        <source>Payment terms (days)</source>
        <translation>Ödeme vadesi (gün)</translation>
    </message>
    <message>
        <source>Price list</source>
        <translation>Fiyat listesi</translation>
    </message>
    <message>
        <source>Regular prices</source>
        <translation>Normal fiyatlar</translation>
    </message>
    <message>
        <source>Unit name</source>
        <translation>Birim adı</translation>
    </message>
    <message>
        <source>Contains</source>
        <translation>İçerir</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Barkod</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ürün</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source>Purchase price</source>
        <translation>Alış fiyatı</translation>
    </message>
    <message>
        <source>Components</source>
        <translation>Bileşenler</translation>
    </message>
    <message>
        <source>Add component</source>
        <translation>Bileşen ekle</translation>
    </message>
    <message>
        <source>Remove component</source>
        <translation>Bileşeni kaldır</translation>
    </message>
    <message>
        <source>Stock items taken out when one unit of this bundle is sold</source>
        <translation>Bu setten bir adet satıldığında stoktan düşülen stoklu ürünler</translation>
    </message>
    <message>
        <source>Track batches and expiry dates</source>
        <translation>Parti ve son kullanma tarihlerini izle</translation>
    </message>
    <message>
        <source>Record the batch and expiry date on purchases; sales take the soonest expiry first</source>
        <translation>Alışlarda parti ve son kullanma tarihi kaydedilir; satışlarda önce son kullanma tarihi en yakın olan düşülür</translation>
    </message>
    <message>
        <source>Track serial numbers</source>
        <translation>Seri numaralarını izle</translation>
    </message>
    <message>
        <source>One serial number per unit on purchases and sales, for warranty and returns</source>
        <translation>Alış ve satışlarda her birim için bir seri numarası; garanti ve iadeler için</translation>
    </message>
    <message>
        <source>Extra units</source>
        <translation>Ek birimler</translation>
    </message>
    <message>
        <source>Add unit</source>
        <translation>Birim ekle</translation>
    </message>
    <message>
        <source>Remove unit</source>
        <translation>Birimi kaldır</translation>
    </message>
    <message>
        <source>E.g. carton = 12 base units. Each unit may have its own barcode and sale price; stock is always counted in the base unit.</source>
        <translation>Örneğin koli = 12 temel birim. Her birimin kendi barkodu ve satış fiyatı olabilir; stok her zaman temel birimle sayılır.</translation>
    </message>
    <message>
        <source>Add at least one component</source>
        <translation>En az bir bileşen ekleyin</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>CSV dosyaları</translation>
    </message>
    <message>
        <source>Edit and resend</source>
        <translation>Düzenle ve yeniden gönder</translation>
    </message>
</context>
<context>
    <name>ChatScreen</name>
    <message>
        <source>Pick a conversation</source>
        <translation>Bir sohbet seçin</translation>
    </message>
    <message>
        <source>Team chat</source>
        <translation>Ekip sohbeti</translation>
    </message>
    <message>
        <source>Talk with your teammates inside the company</source>
        <translation>Şirket içindeki ekip arkadaşlarınızla konuşun</translation>
    </message>
    <message>
        <source>General channel</source>
        <translation>Genel kanal</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n okunmamış</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CollectSheet</name>
    <message>
        <source>Receipt</source>
        <translation>Tahsilat makbuzu</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>Kasa</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Tutar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>Enter an amount greater than zero.</source>
        <translation>Sıfırdan büyük bir tutar girin.</translation>
    </message>
    <message>
        <source>The amount is more than the balance (%1).</source>
        <translation>Tutar kalan bakiyeden (%1) fazla.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
    <message>
        <source>Saved on this device; it will be sent on sync</source>
        <translation>Bu cihazda kaydedildi; eşitlemede gönderilecek</translation>
    </message>
</context>
<context>
    <name>CompanyCard</name>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
</context>
<context>
    <name>CompanyScreen</name>
    <message>
        <source>Sign out</source>
        <translation>Oturumu kapat</translation>
    </message>
    <message>
        <source>Choose a company</source>
        <translation>Bir şirket seçin</translation>
    </message>
    <message>
        <source>New company</source>
        <translation>Yeni şirket</translation>
    </message>
    <message>
        <source>Invitation to join %1</source>
        <translation>%1 şirketine katılma daveti</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Reddet</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Kabul et</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Sahip</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Yönetici</translation>
    </message>
    <message>
        <source>Accountant</source>
        <translation>Muhasebeci</translation>
    </message>
    <message>
        <source>Cashier</source>
        <translation>Kasiyer</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>Görüntüleyici</translation>
    </message>
    <message>
        <source>Custom role</source>
        <translation>Özel rol</translation>
    </message>
    <message>
        <source>Role: %1</source>
        <translation>Rol: %1</translation>
    </message>
</context>
<context>
    <name>Conversation</name>
    <message>
        <source>Type a message…</source>
        <translation>Bir mesaj yazın…</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Gönder</translation>
    </message>
    <message>
        <source>No messages yet</source>
        <translation>Henüz mesaj yok</translation>
    </message>
</context>
<context>
    <name>CreditPolicyCard</name>
    <message>
        <source>Ignore</source>
        <translation>Yok say</translation>
    </message>
    <message>
        <source>Warn</source>
        <translation>Uyar</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Engelle</translation>
    </message>
    <message>
        <source>What happens when a posted sales invoice takes a customer over the credit limit on their card.</source>
        <translation>Kesinleşen bir satış faturası müşteriyi kartındaki kredi limitinin üzerine çıkardığında ne olacağı.</translation>
    </message>
    <message>
        <source>Customer credit limit</source>
        <translation>Müşteri kredi limiti</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>Dashboard</source>
        <translation>Gösterge paneli</translation>
    </message>
    <message>
        <source>Track financial performance, revenue, expenses and customer and supplier activity.</source>
        <translation>Finansal performansı, gelirleri, giderleri ve müşteri ile tedarikçi hareketlerini izleyin.</translation>
    </message>
    <message>
        <source>customers</source>
        <translation>müşteri</translation>
    </message>
    <message>
        <source>Items below reorder level</source>
        <translation>Yeniden sipariş seviyesinin altındaki ürünler</translation>
    </message>
    <message>
        <source>Revenue this month</source>
        <translation>Bu ayın geliri</translation>
    </message>
    <message>
        <source>Expenses this month</source>
        <translation>Bu ayın giderleri</translation>
    </message>
    <message>
        <source>Net profit this month</source>
        <translation>Bu ayın net kârı</translation>
    </message>
    <message>
        <source>Owed by customers</source>
        <translation>Müşterilerden alacaklar</translation>
    </message>
    <message>
        <source>Owed to suppliers</source>
        <translation>Tedarikçilere borçlar</translation>
    </message>
    <message>
        <source>Overdue invoices</source>
        <translation>Vadesi geçmiş faturalar</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>Satış noktası</translation>
    </message>
    <message>
        <source>Sales invoices</source>
        <translation>Satış faturaları</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>Müşteriler ve tedarikçiler</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Raporlar</translation>
    </message>
    <message>
        <source>Accounting &amp; finance</source>
        <translation>Muhasebe ve finans</translation>
    </message>
    <message>
        <source>Your</source>
        <translation>Kontrol</translation>
    </message>
    <message>
        <source>dashboard</source>
        <translation>paneliniz</translation>
    </message>
    <message>
        <source>New invoice</source>
        <translation>Yeni fatura</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Yenile</translation>
    </message>
    <message>
        <source>Net this month</source>
        <translation>Bu ayın neti</translation>
    </message>
    <message>
        <source>Surplus</source>
        <translation>Fazla</translation>
    </message>
    <message>
        <source>Deficit</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Vadesi geçmiş</translation>
    </message>
    <message>
        <source>Recent invoices</source>
        <translation>Son faturalar</translation>
    </message>
    <message>
        <source>View all</source>
        <translation>Tümünü gör</translation>
    </message>
    <message>
        <source>Cash and banks</source>
        <translation>Kasa ve bankalar</translation>
    </message>
    <message>
        <source>Cash and bank balance</source>
        <translation>Kasa ve banka bakiyesi</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numara</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Cari</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Vade tarihi</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Durum</translation>
    </message>
    <message>
        <source>No invoices yet</source>
        <translation>Henüz fatura yok</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>Gelir</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>Giderler</translation>
    </message>
    <message>
        <source>Monthly sales</source>
        <translation>Aylık satışlar</translation>
    </message>
    <message>
        <source>Sales and expenses over the last 12 months</source>
        <translation>Son 12 ayın satışları ve giderleri</translation>
    </message>
</context>
<context>
    <name>DateField</name>
    <message>
        <source>Choose a date</source>
        <translation>Tarih seçin</translation>
    </message>
</context>
<context>
    <name>DatePicker</name>
    <message>
        <source>Previous month</source>
        <translation>Önceki ay</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Sonraki ay</translation>
    </message>
</context>
<context>
    <name>DocumentDesignCard</name>
    <message>
        <source>Address</source>
        <translation>Adres</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Tax number</source>
        <translation>Vergi numarası</translation>
    </message>
    <message>
        <source>Company details</source>
        <translation>Şirket bilgileri</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Kaşe</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klasik</translation>
    </message>
    <message>
        <source>Modern</source>
        <translation>Modern</translation>
    </message>
    <message>
        <source>Minimal</source>
        <translation>Sade</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Düzen</translation>
    </message>
    <message>
        <source>Brand color</source>
        <translation>Marka rengi</translation>
    </message>
    <message>
        <source>Line under the company name (tagline)</source>
        <translation>Şirket adının altındaki satır (slogan)</translation>
    </message>
    <message>
        <source>Page footer</source>
        <translation>Sayfa altlığı</translation>
    </message>
    <message>
        <source>Default terms and conditions</source>
        <translation>Varsayılan şartlar ve koşullar</translation>
    </message>
    <message>
        <source>Show seller and recipient signature boxes</source>
        <translation>Satıcı ve alıcı imza kutularını göster</translation>
    </message>
    <message>
        <source>Your company details and how invoices look in print and PDF: layout, color, logo, stamp, header, footer and terms.</source>
        <translation>Şirket bilgileriniz ve faturaların baskıda ve PDF'te görünümü: düzen, renk, logo, kaşe, üst bilgi, altlık ve şartlar.</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Düzenle</translation>
    </message>
    <message>
        <source>Document design</source>
        <translation>Belge tasarımı</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
</context>
<context>
    <name>EmailSettingsCard</name>
    <message>
        <source>SMTP host</source>
        <translation>SMTP sunucusu</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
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
        <translation>Kullanıcı adı</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Göster</translation>
    </message>
    <message>
        <source>From address</source>
        <translation>Gönderen adresi</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Reply-to</source>
        <translation>Yanıt adresi</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Etkin</translation>
    </message>
    <message>
        <source>Without setup, emails go from the platform address with your reply-to. Add your own SMTP server to send from your domain.</source>
        <translation>Kurulum yapılmazsa e-postalar platform adresinden, sizin yanıt adresinizle gider. Kendi alan adınızdan göndermek için kendi SMTP sunucunuzu ekleyin.</translation>
    </message>
    <message>
        <source>Email settings (SMTP)</source>
        <translation>E-posta ayarları (SMTP)</translation>
    </message>
    <message>
        <source>Leave empty to keep the saved value</source>
        <translation>Kayıtlı değeri korumak için boş bırakın</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Kapalı</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>Nothing here yet</source>
        <translation>Henüz burada bir şey yok</translation>
    </message>
</context>
<context>
    <name>ExternalLinks</name>
    <message>
        <source>There is no address to open.</source>
        <translation>Açılacak bir adres yok.</translation>
    </message>
    <message>
        <source>This is not a valid address: %1</source>
        <translation>Bu geçerli bir adres değil: %1</translation>
    </message>
    <message>
        <source>Only web, e-mail and telephone addresses can be opened. This address was refused: %1</source>
        <translation>Yalnızca web, e-posta ve telefon adresleri açılabilir. Bu adres reddedildi: %1</translation>
    </message>
    <message>
        <source>No application on this computer could open %1.</source>
        <translation>Bu bilgisayardaki hiçbir uygulama %1 adresini açamadı.</translation>
    </message>
</context>
<context>
    <name>FileChoice</name>
    <message>
        <source>The file could not be saved to %1: %2</source>
        <translation>Dosya %1 konumuna kaydedilemedi: %2</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>Dosya okunamadı: %1</translation>
    </message>
</context>
<context>
    <name>FormSheet</name>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>%1 (Ctrl+S)</source>
        <translation>%1 (Ctrl+S)</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
    <message>
        <source>Saved on this device; it will be sent on sync</source>
        <translation>Bu cihazda kaydedildi; eşitlemede gönderilecek</translation>
    </message>
</context>
<context>
    <name>Gateways</name>
    <message>
        <source>Sham Cash</source>
        <translation>Sham Cash</translation>
    </message>
    <message>
        <source>Bank transfer</source>
        <translation>Banka havalesi</translation>
    </message>
    <message>
        <source>E-wallet</source>
        <translation>E-cüzdan</translation>
    </message>
    <message>
        <source>Payment instructions</source>
        <translation>Ödeme talimatları</translation>
    </message>
</context>
<context>
    <name>HomeShell</name>
    <message>
        <source>Hide menu</source>
        <translation>Menüyü gizle</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Gösterge paneli</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Ana sayfa</translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>Faturalar</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>Satış noktası</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Ürünler</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Daha fazla</translation>
    </message>
    <message>
        <source>Verify your email or mobile number.</source>
        <translation>E-posta adresinizi veya cep telefonu numaranızı doğrulayın.</translation>
    </message>
    <message>
        <source>Verify now</source>
        <translation>Şimdi doğrula</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Görünüm</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Hesap</translation>
    </message>
    <message>
        <source>Switch company</source>
        <translation>Şirket değiştir</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Oturumu kapat</translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <source>Row</source>
        <translation>Satır</translation>
    </message>
    <message>
        <source>Import from Excel/CSV</source>
        <translation>Excel/CSV'den içe aktar</translation>
    </message>
    <message>
        <source>First row holds headers: name, sku, barcode, kind, unit, sale price, purchase price. Items with an existing SKU are updated.</source>
        <translation>İlk satır başlıkları içerir: name, sku, barcode, kind, unit, sale price, purchase price. SKU'su zaten olan ürünler güncellenir.</translation>
    </message>
    <message>
        <source>First row holds headers: name, code, phone, email, tax number, address, city, currency, type (customer/supplier/both). Contacts with an existing code are updated.</source>
        <translation>İlk satır başlıkları içerir: name, code, phone, email, tax number, address, city, currency, type (customer/supplier/both). Kodu zaten olan cariler güncellenir.</translation>
    </message>
    <message>
        <source>Choose a file (CSV or XLSX)</source>
        <translation>Bir dosya seçin (CSV veya XLSX)</translation>
    </message>
    <message>
        <source>Spreadsheets</source>
        <translation>Elektronik tablolar</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Yeni</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Güncelleme</translation>
    </message>
    <message>
        <source>Opening balances</source>
        <translation>Açılış bakiyeleri</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Hatalar</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Tamam.</translation>
    </message>
    <message>
        <source>Import %1 records</source>
        <translation>%1 kaydı içe aktar</translation>
    </message>
    <message>
        <source>Import report</source>
        <translation>İçe aktarma raporu</translation>
    </message>
</context>
<context>
    <name>InventoryLines</name>
    <message>
        <source>Book qty</source>
        <translation>Kayıtlı miktar</translation>
    </message>
    <message>
        <source>Counted</source>
        <translation>Sayılan</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Ürünler</translation>
    </message>
    <message>
        <source>Surplus</source>
        <translation>Fazla</translation>
    </message>
    <message>
        <source>Shortage</source>
        <translation>Eksik</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Maliyet</translation>
    </message>
    <message>
        <source>Credit (we owe)</source>
        <translation>Alacak (biz borçluyuz)</translation>
    </message>
    <message>
        <source>Debit (owed to us)</source>
        <translation>Borç (bize borçlu)</translation>
    </message>
    <message>
        <source>Opening stock</source>
        <translation>Açılış stoku</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>Müşteriler ve tedarikçiler</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
</context>
<context>
    <name>InvoiceDetail</name>
    <message>
        <source>Apply advance</source>
        <translation>Avans uygula</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Yazdır</translation>
    </message>
    <message>
        <source>Download PDF</source>
        <translation>PDF indir</translation>
    </message>
    <message>
        <source>WhatsApp</source>
        <translation>WhatsApp</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-posta</translation>
    </message>
    <message>
        <source>The server sent a record of the wrong shape.</source>
        <translation>Sunucu hatalı biçimde bir kayıt gönderdi.</translation>
    </message>
    <message>
        <source>Credit note (return)</source>
        <translation>Alacak dekontu (iade)</translation>
    </message>
    <message>
        <source>Debit note (return)</source>
        <translation>Borç dekontu (iade)</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Cari</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numara</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Vade tarihi</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Vadesi geçti</translation>
    </message>
    <message>
        <source>Original invoice</source>
        <translation>Asıl fatura</translation>
    </message>
    <message>
        <source>Returns</source>
        <translation>İadeler</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Ayrıntılar</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Kalemler</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Açıklama</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Fiyat</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>No lines</source>
        <translation>Satır yok</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>Ara toplam</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>Vergi</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Ödenen</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Bakiye</translation>
    </message>
    <message>
        <source>Collect</source>
        <translation>Tahsil et</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Ödeme</translation>
    </message>
    <message>
        <source>E-invoice XML</source>
        <translation>E-fatura XML</translation>
    </message>
    <message>
        <source>Payment link</source>
        <translation>Ödeme bağlantısı</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Özet</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
    <message>
        <source>No unallocated advances for this contact</source>
        <translation>Bu cari için dağıtılmamış avans yok</translation>
    </message>
</context>
<context>
    <name>Invoices</name>
    <message>
        <source>Sales return</source>
        <translation>Satış iadesi</translation>
    </message>
    <message>
        <source>Purchase bill</source>
        <translation>Alış faturası</translation>
    </message>
    <message>
        <source>Purchase return</source>
        <translation>Alış iadesi</translation>
    </message>
    <message>
        <source>Sales invoice</source>
        <translation>Satış faturası</translation>
    </message>
    <message>
        <source>Manage invoices, payments and balances.</source>
        <translation>Faturaları, ödemeleri ve bakiyeleri yönetin.</translation>
    </message>
    <message>
        <source>Original invoice</source>
        <translation>Asıl fatura</translation>
    </message>
    <message>
        <source>Reason for return</source>
        <translation>İade nedeni</translation>
    </message>
    <message>
        <source>Basic information</source>
        <translation>Temel bilgiler</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Müşteri</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Tedarikçi</translation>
    </message>
    <message>
        <source>Branch</source>
        <translation>Şube</translation>
    </message>
    <message>
        <source>No branch</source>
        <translation>Şube yok</translation>
    </message>
    <message>
        <source>Salesperson</source>
        <translation>Satış temsilcisi</translation>
    </message>
    <message>
        <source>No salesperson</source>
        <translation>Temsilci yok</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Para birimi</translation>
    </message>
    <message>
        <source>Add line</source>
        <translation>Satır ekle</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Kalemler</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>Ara toplam</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>Vergi</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>Save and post</source>
        <translation>Kaydet ve işle</translation>
    </message>
    <message>
        <source>Save as draft</source>
        <translation>Taslak olarak kaydet</translation>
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
        <translation>Özet</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Zorunlu</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
    <message>
        <source>Saved on this device; it will be sent on sync</source>
        <translation>Cihaza kaydedildi; eşitlemede gönderilecek</translation>
    </message>
    <message>
        <source>This invoice takes the customer over their credit limit (%1). Outstanding now %2; after this invoice %3.</source>
        <translation>Bu fatura müşteriyi kredi limitinin (%1) üzerine çıkarıyor. Şu anki açık bakiye %2; bu faturadan sonra %3.</translation>
    </message>
    <message>
        <source>Customer credit limit</source>
        <translation>Müşteri kredi limiti</translation>
    </message>
    <message>
        <source>Post anyway</source>
        <translation>Yine de işle</translation>
    </message>
    <message>
        <source>Base unit</source>
        <translation>Temel birim</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Açıklama</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ürün</translation>
    </message>
    <message>
        <source>Unit name</source>
        <translation>Birim adı</translation>
    </message>
    <message>
        <source>Remove line</source>
        <translation>Satırı kaldır</translation>
    </message>
    <message>
        <source>Serial numbers</source>
        <translation>Seri numaraları</translation>
    </message>
    <message>
        <source>One per line or comma separated; the quantity equals their count</source>
        <translation>Her satıra bir tane veya virgülle ayrılmış; miktar sayılarına eşittir</translation>
    </message>
    <message>
        <source>Batch no.</source>
        <translation>Parti no.</translation>
    </message>
    <message>
        <source>Leave empty to take the soonest expiry</source>
        <translation>En yakın son kullanma tarihini almak için boş bırakın</translation>
    </message>
    <message>
        <source>Expiry date</source>
        <translation>Son kullanma tarihi</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Fiyat</translation>
    </message>
    <message>
        <source>Discount %</source>
        <translation>İndirim %</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numara</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tür</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Cari</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Vade tarihi</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Ödenen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Durum</translation>
    </message>
    <message>
        <source>Sales invoices</source>
        <translation>Satış faturaları</translation>
    </message>
    <message>
        <source>Purchase bills</source>
        <translation>Alış faturaları</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV olarak dışa aktar</translation>
    </message>
    <message>
        <source>New invoice</source>
        <translation>Yeni fatura</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tümü</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Vadesi geçmiş</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Ara...</translation>
    </message>
    <message>
        <source>No invoices yet</source>
        <translation>Henüz fatura yok</translation>
    </message>
    <message numerus="yes">
        <source>%n records</source>
        <translation>
            <numerusform>%n kayıt</numerusform>
        </translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>Faturalar</translation>
    </message>
    <message>
        <source>Balance due</source>
        <translation>Kalan bakiye</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>CSV dosyaları</translation>
    </message>
</context>
<context>
    <name>Keyboard</name>
    <message>
        <source>Discard changes?</source>
        <translation>Değişiklikler silinsin mi?</translation>
    </message>
    <message>
        <source>What you typed here will be lost.</source>
        <translation>Buraya yazdıklarınız kaybolacak.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Sil</translation>
    </message>
</context>
<context>
    <name>LabelsScreen</name>
    <message>
        <source>Print barcode labels</source>
        <translation>Barkod etiketleri yazdır</translation>
    </message>
    <message>
        <source>Choose items and how many labels of each; the barcode comes from the item's barcode or code.</source>
        <translation>Ürünleri ve her birinden kaç etiket istediğinizi seçin; barkod, ürünün barkodundan ya da kodundan alınır.</translation>
    </message>
    <message>
        <source>Label size</source>
        <translation>Etiket boyutu</translation>
    </message>
    <message>
        <source>A4 sheet (70×37 mm)</source>
        <translation>A4 sayfa (70×37 mm)</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>Show price</source>
        <translation>Fiyatı göster</translation>
    </message>
    <message>
        <source>Show company name</source>
        <translation>Şirket adını göster</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Ara</translation>
    </message>
    <message>
        <source>No items with a barcode or code</source>
        <translation>Barkodu ya da kodu olan ürün yok</translation>
    </message>
    <message>
        <source>One label fewer: %1</source>
        <translation>Bir etiket eksik: %1</translation>
    </message>
    <message>
        <source>One label more: %1</source>
        <translation>Bir etiket fazla: %1</translation>
    </message>
</context>
<context>
    <name>LandedCostForm</name>
    <message>
        <source>Paid from cash box</source>
        <translation>Kasadan ödendi</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>Kasa</translation>
    </message>
    <message>
        <source>Owed to supplier</source>
        <translation>Tedarikçiye borç</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Tedarikçi</translation>
    </message>
    <message>
        <source>Credit account</source>
        <translation>Alacak hesabı</translation>
    </message>
    <message>
        <source>Record freight, customs and clearing costs against posted purchase bills; they are spread over the bills' items and raise their cost. The share of goods already sold goes to cost of sales.</source>
        <translation>Navlun, gümrük ve gümrükleme masraflarını onaylı alış faturalarına kaydedin; faturaların ürünlerine dağıtılır ve maliyetlerini artırır. Satılmış malların payı satışların maliyetine gider.</translation>
    </message>
    <message>
        <source>Purchase bills</source>
        <translation>Alış faturaları</translation>
    </message>
    <message>
        <source>Save and post</source>
        <translation>Kaydet ve onayla</translation>
    </message>
    <message>
        <source>New landed cost</source>
        <translation>Yeni ek maliyet</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Tutar</translation>
    </message>
    <message>
        <source>By value</source>
        <translation>Değere göre</translation>
    </message>
    <message>
        <source>By quantity</source>
        <translation>Miktara göre</translation>
    </message>
    <message>
        <source>Allocation</source>
        <translation>Dağıtım</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Not</translation>
    </message>
    <message>
        <source>Landed cost</source>
        <translation>Ek maliyet</translation>
    </message>
    <message>
        <source>Enter the amount, choose a cash box or account and at least one purchase bill</source>
        <translation>Tutarı girin, bir kasa veya hesap ve en az bir alış faturası seçin</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ürün</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Pay</translation>
    </message>
    <message>
        <source>To inventory</source>
        <translation>Stoğa</translation>
    </message>
    <message>
        <source>To cost of sales</source>
        <translation>Satışların maliyetine</translation>
    </message>
</context>
<context>
    <name>Loader</name>
    <message>
        <source>This report needs an internet connection.</source>
        <translation>Bu rapor için internet bağlantısı gerekiyor.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Yeniden dene</translation>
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
        <source>Point of sale</source>
        <translation>Satış noktası</translation>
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
        <source>Items</source>
        <translation>Ürünler</translation>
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
        <source>Cash and banks</source>
        <translation>Kasa ve bankalar</translation>
    </message>
    <message>
        <source>Bank reconciliation</source>
        <translation>Banka mutabakatı</translation>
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
        <source>Roles &amp; permissions</source>
        <translation>Roller ve izinler</translation>
    </message>
    <message>
        <source>Ways to get paid</source>
        <translation>Ödeme alma yolları</translation>
    </message>
    <message>
        <source>App settings</source>
        <translation>Uygulama ayarları</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Something went wrong.</source>
        <translation>Bir şeyler ters gitti.</translation>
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
        <translation>Hesap SID</translation>
    </message>
    <message>
        <source>Auth Token</source>
        <translation>Kimlik Doğrulama Belirteci</translation>
    </message>
    <message>
        <source>Sender number</source>
        <translation>Gönderen numarası</translation>
    </message>
    <message>
        <source>Messaging Service SID (optional)</source>
        <translation>Mesajlaşma Hizmeti SID (isteğe bağlı)</translation>
    </message>
    <message>
        <source>Vonage (Nexmo)</source>
        <translation>Vonage (Nexmo)</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>API Anahtarı</translation>
    </message>
    <message>
        <source>API Secret</source>
        <translation>API Gizli Anahtarı</translation>
    </message>
    <message>
        <source>WhatsApp Cloud (Meta)</source>
        <translation>WhatsApp Cloud (Meta)</translation>
    </message>
    <message>
        <source>Phone number ID</source>
        <translation>Telefon numarası kimliği</translation>
    </message>
    <message>
        <source>Access token</source>
        <translation>Erişim belirteci</translation>
    </message>
    <message>
        <source>HTTP gateway (local SMS company)</source>
        <translation>HTTP ağ geçidi (yerel SMS şirketi)</translation>
    </message>
    <message>
        <source>URL (https://)</source>
        <translation>URL (https://)</translation>
    </message>
    <message>
        <source>Recipient number field name</source>
        <translation>Alıcı numarası alanının adı</translation>
    </message>
    <message>
        <source>Message text field name</source>
        <translation>Mesaj metni alanının adı</translation>
    </message>
    <message>
        <source>Sender field name (optional)</source>
        <translation>Gönderen alanının adı (isteğe bağlı)</translation>
    </message>
    <message>
        <source>Sender name</source>
        <translation>Gönderen adı</translation>
    </message>
    <message>
        <source>Extra fields (one per line: key=value)</source>
        <translation>Ek alanlar (her satıra bir tane: key=value)</translation>
    </message>
    <message>
        <source>Test (log only)</source>
        <translation>Test (yalnızca kayıt)</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>WhatsApp</source>
        <translation>WhatsApp</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Sağlayıcı</translation>
    </message>
    <message>
        <source>For WhatsApp via Twilio, use a WhatsApp-enabled number in your account (or the Sandbox number for testing).</source>
        <translation>Twilio üzerinden WhatsApp için hesabınızda WhatsApp etkin bir numara kullanın (deneme için Sandbox numarasını).</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Yöntem</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>Gövde biçimi</translation>
    </message>
    <message>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Etkin</translation>
    </message>
    <message>
        <source>To send invoices and reminders by SMS or WhatsApp. Choose Twilio, Vonage, Meta WhatsApp, or any local SMS company with an HTTP API.</source>
        <translation>Faturaları ve hatırlatmaları SMS veya WhatsApp ile göndermek için. Twilio, Vonage, Meta WhatsApp veya HTTP arayüzü olan herhangi bir yerel SMS şirketini seçin.</translation>
    </message>
    <message>
        <source>Set up a provider</source>
        <translation>Sağlayıcı kur</translation>
    </message>
    <message>
        <source>SMS and WhatsApp providers</source>
        <translation>SMS ve WhatsApp sağlayıcıları</translation>
    </message>
    <message>
        <source>api_key=XXXX</source>
        <translation>api_key=XXXX</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Göster</translation>
    </message>
    <message>
        <source>Leave empty to keep the saved value</source>
        <translation>Kayıtlı değeri korumak için boş bırakın</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
</context>
<context>
    <name>MethodForm</name>
    <message>
        <source>Bank name</source>
        <translation>Banka adı</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Hesap adı</translation>
    </message>
    <message>
        <source>Account number</source>
        <translation>Hesap numarası</translation>
    </message>
    <message>
        <source>IBAN</source>
        <translation>IBAN</translation>
    </message>
    <message>
        <source>SWIFT</source>
        <translation>SWIFT</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Para birimi</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Etkin</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>Details are stored encrypted and not shown again. Re-enter them to change.</source>
        <translation>Bilgiler şifreli saklanır ve tekrar gösterilmez. Değiştirmek için yeniden girin.</translation>
    </message>
    <message>
        <source>The customer transfers and sends the reference; you confirm receipt</source>
        <translation>Müşteri havale yapar ve referansı gönderir; ödemenin geldiğini siz onaylarsınız</translation>
    </message>
    <message>
        <source>Add bank account</source>
        <translation>Banka hesabı ekle</translation>
    </message>
    <message>
        <source>Bank account %1</source>
        <translation>Banka hesabı %1</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Göster</translation>
    </message>
    <message>
        <source>Leave empty to keep the saved value</source>
        <translation>Kayıtlı değeri korumak için boş bırakın</translation>
    </message>
</context>
<context>
    <name>MonthCalendar</name>
    <message>
        <source>Calendar</source>
        <translation>Takvim</translation>
    </message>
</context>
<context>
    <name>NewCompanyScreen</name>
    <message>
        <source>New company</source>
        <translation>Yeni şirket</translation>
    </message>
    <message>
        <source>Company name</source>
        <translation>Şirket adı</translation>
    </message>
    <message>
        <source>Starting data</source>
        <translation>Başlangıç verileri</translation>
    </message>
    <message>
        <source>An optional template with currencies, taxes and a chart of accounts. Everything can be changed later.</source>
        <translation>Para birimleri, vergiler ve hesap planı içeren isteğe bağlı bir şablon. Her şey daha sonra değiştirilebilir.</translation>
    </message>
    <message>
        <source>Base currency</source>
        <translation>Ana para birimi</translation>
    </message>
    <message>
        <source>SYP, USD, TRY, SAR…</source>
        <translation>SYP, USD, TRY, SAR…</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Oluştur</translation>
    </message>
    <message>
        <source>Ready chart of accounts</source>
        <translation>Hazır hesap planı</translation>
    </message>
    <message>
        <source>I will build my own chart</source>
        <translation>Hesap planımı kendim oluşturacağım</translation>
    </message>
</context>
<context>
    <name>NewTicketSheet</name>
    <message>
        <source>General</source>
        <translation>Genel</translation>
    </message>
    <message>
        <source>Technical issue</source>
        <translation>Teknik sorun</translation>
    </message>
    <message>
        <source>Billing</source>
        <translation>Faturalandırma</translation>
    </message>
    <message>
        <source>Feature request</source>
        <translation>Özellik isteği</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Konu</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Gönder</translation>
    </message>
    <message>
        <source>New ticket</source>
        <translation>Yeni talep</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategori</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mesaj</translation>
    </message>
</context>
<context>
    <name>NotificationBell</name>
    <message>
        <source>Notifications</source>
        <translation>Bildirimler</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n okunmamış</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationsScreen</name>
    <message>
        <source>Mark all read</source>
        <translation>Tümünü okundu işaretle</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Bildirimler</translation>
    </message>
    <message>
        <source>Nothing needs your attention right now.</source>
        <translation>Şu anda ilgilenmeniz gereken bir şey yok.</translation>
    </message>
</context>
<context>
    <name>OpeningBalanceForm</name>
    <message>
        <source>New opening balance</source>
        <translation>Yeni açılış bakiyesi</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>Müşteriler ve tedarikçiler</translation>
    </message>
    <message>
        <source>Opening stock</source>
        <translation>Açılış stoku</translation>
    </message>
    <message>
        <source>Enter the quantity on hand and unit cost of each item; stock is added to the warehouse and booked against opening balances.</source>
        <translation>Her ürünün eldeki miktarını ve birim maliyetini girin; stok depoya eklenir ve açılış bakiyelerine karşı kaydedilir.</translation>
    </message>
    <message>
        <source>Enter what each customer owes and what you owe each supplier on your start date; each balance becomes an opening document you can collect or pay later.</source>
        <translation>Başlangıç tarihinizde her müşterinin borcunu ve her tedarikçiye borcunuzu girin; her bakiye daha sonra tahsil edebileceğiniz veya ödeyebileceğiniz bir açılış belgesi olur.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Warehouse</source>
        <translation>Depo</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Not</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Ara</translation>
    </message>
    <message>
        <source>Save and post</source>
        <translation>Kaydet ve işle</translation>
    </message>
    <message>
        <source>No stock items</source>
        <translation>Stok ürünü yok</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Kişi yok</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Taraf</translation>
    </message>
    <message>
        <source>Debit (owed to us)</source>
        <translation>Borç (bize borçlu)</translation>
    </message>
    <message>
        <source>Credit (we owe)</source>
        <translation>Alacak (biz borçluyuz)</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Tutar</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Maliyet</translation>
    </message>
    <message>
        <source>Serial numbers</source>
        <translation>Seri numaraları</translation>
    </message>
    <message>
        <source>One per line or comma separated; the quantity equals their count</source>
        <translation>Her satıra bir tane veya virgülle ayrılmış; miktar sayılarına eşittir</translation>
    </message>
    <message>
        <source>Batch no.</source>
        <translation>Parti no.</translation>
    </message>
    <message>
        <source>Expiry date</source>
        <translation>Son kullanma tarihi</translation>
    </message>
</context>
<context>
    <name>Pager</name>
    <message>
        <source>Previous page</source>
        <translation>Önceki sayfa</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Sonraki sayfa</translation>
    </message>
</context>
<context>
    <name>PaymentLinkSheet</name>
    <message>
        <source>Payment link</source>
        <translation>Ödeme bağlantısı</translation>
    </message>
    <message>
        <source>Choose a payment method</source>
        <translation>Bir ödeme yöntemi seçin</translation>
    </message>
    <message>
        <source>Deposit into</source>
        <translation>Yatırılacak kasa</translation>
    </message>
    <message>
        <source>Create link</source>
        <translation>Bağlantı oluştur</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopyala</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopyalandı</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Aç</translation>
    </message>
</context>
<context>
    <name>PaymentMethodsScreen</name>
    <message>
        <source>Ways to get paid</source>
        <translation>Ödeme alma yolları</translation>
    </message>
    <message>
        <source>How your customers pay your invoices through payment links. You can enable several at once.</source>
        <translation>Müşterilerinizin faturalarınızı ödeme bağlantılarıyla nasıl ödeyeceği. Aynı anda birkaçını etkinleştirebilirsiniz.</translation>
    </message>
    <message>
        <source>No ways to get paid are offered yet</source>
        <translation>Henüz sunulan bir ödeme alma yolu yok</translation>
    </message>
    <message>
        <source>Online payments</source>
        <translation>Çevrimiçi ödemeler</translation>
    </message>
    <message>
        <source>Transfers and wallets</source>
        <translation>Havaleler ve cüzdanlar</translation>
    </message>
    <message>
        <source>Card payment, confirmed automatically</source>
        <translation>Kartla ödeme, otomatik onaylanır</translation>
    </message>
    <message>
        <source>The customer transfers and sends the reference; you confirm receipt</source>
        <translation>Müşteri havale yapar ve referansı gönderir; ödemenin geldiğini siz onaylarsınız</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Etkin</translation>
    </message>
    <message>
        <source>Not enabled</source>
        <translation>Etkin değil</translation>
    </message>
</context>
<context>
    <name>Pos</name>
    <message>
        <source>Cart</source>
        <translation>Sepet</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Öde</translation>
    </message>
    <message>
        <source>The cart is empty. Pick items.</source>
        <translation>Sepet boş. Ürün seçin.</translation>
    </message>
    <message>
        <source>One less</source>
        <translation>Bir eksik</translation>
    </message>
    <message>
        <source>One more</source>
        <translation>Bir fazla</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Open shift</source>
        <translation>Vardiya aç</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>Kasa</translation>
    </message>
    <message>
        <source>Opening cash</source>
        <translation>Açılış nakdi</translation>
    </message>
    <message>
        <source>Close shift</source>
        <translation>Vardiyayı kapat</translation>
    </message>
    <message>
        <source>Counted cash</source>
        <translation>Sayılan nakit</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seri numarası</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Tamam.</translation>
    </message>
    <message>
        <source>Scan or type the number</source>
        <translation>Numarayı okutun veya yazın</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>Amount received</source>
        <translation>Alınan tutar</translation>
    </message>
    <message>
        <source>No salesperson</source>
        <translation>Satış temsilcisi yok</translation>
    </message>
    <message>
        <source>Salesperson</source>
        <translation>Satış temsilcisi</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Para üstü</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>Raporu yazdır</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Ara</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Barkod</translation>
    </message>
    <message>
        <source>Scan a barcode or type a name; Enter adds it (F2)</source>
        <translation>Bir barkod okutun veya ad yazın; Enter ekler (F2)</translation>
    </message>
    <message>
        <source>F2 search · Enter add · Alt+Enter unit · F4 quantity · F8 remove line · F9 pay</source>
        <translation>F2 ara · Enter ekle · Alt+Enter birim · F4 miktar · F8 satırı sil · F9 öde</translation>
    </message>
    <message>
        <source>No items match</source>
        <translation>Eşleşen ürün yok</translation>
    </message>
    <message>
        <source>An item with serial numbers is counted by its serials.</source>
        <translation>Seri numaralı bir ürün seri numaralarıyla sayılır.</translation>
    </message>
    <message>
        <source>Sale completed</source>
        <translation>Satış tamamlandı</translation>
    </message>
    <message>
        <source>Opening a shift needs the service.</source>
        <translation>Vardiya açmak için hizmete bağlantı gerekir.</translation>
    </message>
    <message>
        <source>Sales of this shift are still waiting to be sent. Close the shift once the service is reachable.</source>
        <translation>Bu vardiyanın satışları hâlâ gönderilmeyi bekliyor. Hizmete ulaşılabildiğinde vardiyayı kapatın.</translation>
    </message>
    <message>
        <source>Closing a shift needs the service.</source>
        <translation>Vardiyayı kapatmak için hizmete bağlantı gerekir.</translation>
    </message>
    <message>
        <source>Shift closed. Difference: </source>
        <translation>Vardiya kapandı. Fark: </translation>
    </message>
    <message>
        <source>On hand</source>
        <translation>Eldeki</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Ürünler</translation>
    </message>
    <message>
        <source>Enter adds one; Alt+Enter chooses a unit</source>
        <translation>Enter bir tane ekler; Alt+Enter birim seçer</translation>
    </message>
    <message>
        <source>Base unit</source>
        <translation>Temel birim</translation>
    </message>
</context>
<context>
    <name>PriceListForm</name>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>New price list</source>
        <translation>Yeni fiyat listesi</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Other items adjustment %</source>
        <translation>Diğer ürünler için düzeltme %</translation>
    </message>
    <message>
        <source>Items without a price here: -10 means 10% off the regular price</source>
        <translation>Burada fiyatı olmayan ürünler: -10, normal fiyattan yüzde 10 indirim demektir</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Etkin</translation>
    </message>
    <message>
        <source>Type a special price for the items (or units) you want; empty fields use the regular price adjusted by the percentage above.</source>
        <translation>İstediğiniz ürünler (veya birimler) için özel bir fiyat yazın; boş alanlar, yukarıdaki yüzdeyle düzeltilmiş normal fiyatı kullanır.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Ara</translation>
    </message>
</context>
<context>
    <name>PriceListsScreen</name>
    <message>
        <source>New price list</source>
        <translation>Yeni fiyat listesi</translation>
    </message>
    <message>
        <source>Price lists</source>
        <translation>Fiyat listeleri</translation>
    </message>
    <message>
        <source>Special prices (wholesale, distributors…) applied automatically to invoices of customers on the list.</source>
        <translation>Listedeki müşterilerin faturalarına otomatik uygulanan özel fiyatlar (toptan, distribütörler…).</translation>
    </message>
    <message numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n ürün</numerusform>
        </translation>
    </message>
    <message>
        <source>Other items</source>
        <translation>Diğer ürünler</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Pasif</translation>
    </message>
    <message>
        <source>No price lists yet</source>
        <translation>Henüz fiyat listesi yok</translation>
    </message>
</context>
<context>
    <name>PrintMenu</name>
    <message>
        <source>The server did not send an address for this document.</source>
        <translation>Sunucu bu belge için bir adres göndermedi.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Yazdır</translation>
    </message>
    <message>
        <source>Download PDF</source>
        <translation>PDF indir</translation>
    </message>
</context>
<context>
    <name>QrCodeView</name>
    <message>
        <source>QR code</source>
        <translation>QR kodu</translation>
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
    <name>Records</name>
    <message>
        <source>Code</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Journal entries</source>
        <translation>Yevmiye kayıtları</translation>
    </message>
    <message>
        <source>journal entry</source>
        <translation>yevmiye kaydı</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referans</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Açıklama</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Satırlar</translation>
    </message>
    <message>
        <source>Post</source>
        <translation>Onayla</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Ters kayıt oluştur</translation>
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
        <source>branch</source>
        <translation>şube</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adres</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Opening balances</source>
        <translation>Açılış bakiyeleri</translation>
    </message>
    <message>
        <source>Opening stock</source>
        <translation>Açılış stoku</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>Müşteriler ve tedarikçiler</translation>
    </message>
    <message>
        <source>Fiscal periods</source>
        <translation>Mali dönemler</translation>
    </message>
    <message>
        <source>Close period</source>
        <translation>Dönemi kapat</translation>
    </message>
    <message>
        <source>Reopen period</source>
        <translation>Dönemi yeniden aç</translation>
    </message>
    <message>
        <source>Open fiscal year</source>
        <translation>Mali yıl aç</translation>
    </message>
    <message>
        <source>Year start</source>
        <translation>Yıl başı</translation>
    </message>
    <message>
        <source>Close year</source>
        <translation>Yılı kapat</translation>
    </message>
    <message>
        <source>Year end to close</source>
        <translation>Kapatılacak yıl sonu</translation>
    </message>
    <message>
        <source>Currency revaluation</source>
        <translation>Kur değerlemesi</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Yüzde</translation>
    </message>
    <message>
        <source>Fixed amount</source>
        <translation>Sabit tutar</translation>
    </message>
    <message>
        <source>Sales and purchases</source>
        <translation>Satışlar ve alışlar</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>Satışlar</translation>
    </message>
    <message>
        <source>Purchases</source>
        <translation>Alışlar</translation>
    </message>
    <message>
        <source>Taxes</source>
        <translation>Vergiler</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tür</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Oran</translation>
    </message>
    <message>
        <source>Applies to</source>
        <translation>Uygulandığı işlemler</translation>
    </message>
    <message>
        <source>Price includes tax</source>
        <translation>Fiyata vergi dahil</translation>
    </message>
    <message>
        <source>Withholding tax</source>
        <translation>Stopaj vergisi</translation>
    </message>
    <message>
        <source>Compound tax</source>
        <translation>Bileşik vergi</translation>
    </message>
    <message>
        <source>Sales tax account</source>
        <translation>Satış vergisi hesabı</translation>
    </message>
    <message>
        <source>Purchase tax account</source>
        <translation>Alış vergisi hesabı</translation>
    </message>
    <message>
        <source>Budgets</source>
        <translation>Bütçeler</translation>
    </message>
    <message>
        <source>budget</source>
        <translation>bütçe</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Başlangıç tarihi</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>Bitiş tarihi</translation>
    </message>
    <message>
        <source>Budget lines</source>
        <translation>Bütçe kalemleri</translation>
    </message>
    <message>
        <source>Revenue</source>
        <translation>Gelir</translation>
    </message>
    <message>
        <source>Net profit</source>
        <translation>Net kâr</translation>
    </message>
    <message>
        <source>Collections</source>
        <translation>Tahsilatlar</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Özel</translation>
    </message>
    <message>
        <source>Goal type</source>
        <translation>Hedef türü</translation>
    </message>
    <message>
        <source>Goals</source>
        <translation>Hedefler</translation>
    </message>
    <message>
        <source>goal</source>
        <translation>hedef</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Hedef tutar</translation>
    </message>
    <message>
        <source>Achieved (custom goals)</source>
        <translation>Gerçekleşen (özel hedefler)</translation>
    </message>
    <message>
        <source>Message templates</source>
        <translation>Mesaj şablonları</translation>
    </message>
    <message>
        <source>message template</source>
        <translation>mesaj şablonu</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Olay</translation>
    </message>
    <message>
        <source>Invoice posted</source>
        <translation>Fatura onaylandı</translation>
    </message>
    <message>
        <source>Payment received</source>
        <translation>Ödeme alındı</translation>
    </message>
    <message>
        <source>Due date reminder</source>
        <translation>Vade hatırlatması</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Mesaj metni</translation>
    </message>
    <message>
        <source>Email subject</source>
        <translation>E-posta konusu</translation>
    </message>
    <message>
        <source>Email body (empty = the short message)</source>
        <translation>E-posta metni (boş = kısa mesaj)</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Rol</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Yönetici</translation>
    </message>
    <message>
        <source>Accountant</source>
        <translation>Muhasebeci</translation>
    </message>
    <message>
        <source>Cashier</source>
        <translation>Kasiyer</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>Görüntüleyici</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Ekip</translation>
    </message>
    <message>
        <source>team member</source>
        <translation>ekip üyesi</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-posta</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Şifre</translation>
    </message>
    <message>
        <source>Custom role (optional)</source>
        <translation>Özel rol (isteğe bağlı)</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Fatura</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Ödeme</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>Giderler</translation>
    </message>
    <message>
        <source>Other income</source>
        <translation>Diğer gelirler</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Kalemler</translation>
    </message>
    <message>
        <source>Chart of accounts</source>
        <translation>Hesap planı</translation>
    </message>
    <message>
        <source>Cash and banks</source>
        <translation>Kasa ve bankalar</translation>
    </message>
    <message>
        <source>Employees</source>
        <translation>Çalışanlar</translation>
    </message>
    <message>
        <source>Payroll runs</source>
        <translation>Bordrolar</translation>
    </message>
    <message>
        <source>Fixed assets</source>
        <translation>Sabit kıymetler</translation>
    </message>
    <message>
        <source>Quotations</source>
        <translation>Teklifler</translation>
    </message>
    <message>
        <source>Cash transfers</source>
        <translation>Nakit transferleri</translation>
    </message>
    <message>
        <source>Stock transfers</source>
        <translation>Stok transferleri</translation>
    </message>
    <message>
        <source>Integration</source>
        <translation>Entegrasyon</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>Satış noktası</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Oluşturuldu</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Silindi</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Değiştirildi</translation>
    </message>
    <message>
        <source>Audit log</source>
        <translation>Denetim kaydı</translation>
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
        <translation>Salla</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>Online stores</source>
        <translation>Çevrimiçi mağazalar</translation>
    </message>
    <message>
        <source>store connection</source>
        <translation>mağaza bağlantısı</translation>
    </message>
    <message numerus="yes">
        <source>%n orders imported</source>
        <translation>
            <numerusform>%n sipariş içe aktarıldı</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n başarısız</numerusform>
        </translation>
    </message>
    <message>
        <source>Signing secret</source>
        <translation>İmzalama anahtarı</translation>
    </message>
    <message>
        <source>Warehouse</source>
        <translation>Depo</translation>
    </message>
    <message>
        <source>Cash box for paid orders</source>
        <translation>Ödenmiş siparişlerin kasası</translation>
    </message>
    <message>
        <source>Tax on store prices</source>
        <translation>Mağaza fiyatlarındaki vergi</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Etkin</translation>
    </message>
    <message>
        <source>Webhooks</source>
        <translation>Webhook'lar</translation>
    </message>
    <message>
        <source>webhook</source>
        <translation>webhook</translation>
    </message>
    <message>
        <source>Endpoint URL (https)</source>
        <translation>Uç nokta adresi (https)</translation>
    </message>
    <message>
        <source>Events (comma separated, or * for all)</source>
        <translation>Olaylar (virgülle ayrılmış ya da tümü için *)</translation>
    </message>
    <message>
        <source>Send test</source>
        <translation>Test gönder</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Hesap</translation>
    </message>
    <message>
        <source>Bank name</source>
        <translation>Banka adı</translation>
    </message>
    <message>
        <source>IBAN</source>
        <translation>IBAN numarası</translation>
    </message>
    <message>
        <source>From box</source>
        <translation>Çıkış kasası</translation>
    </message>
    <message>
        <source>To box</source>
        <translation>Giriş kasası</translation>
    </message>
    <message>
        <source>Amount sent</source>
        <translation>Gönderilen tutar</translation>
    </message>
    <message>
        <source>Amount received (target currency)</source>
        <translation>Alınan tutar (hedef para birimi)</translation>
    </message>
    <message>
        <source>Cheques</source>
        <translation>Çekler</translation>
    </message>
    <message>
        <source>Received (from customer)</source>
        <translation>Alınan (müşteriden)</translation>
    </message>
    <message>
        <source>Issued (to supplier)</source>
        <translation>Verilen (tedarikçiye)</translation>
    </message>
    <message>
        <source>Due date %1</source>
        <translation>Vade tarihi %1</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Cari</translation>
    </message>
    <message>
        <source>Cheque no.</source>
        <translation>Çek no.</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Tutar</translation>
    </message>
    <message>
        <source>Issue date</source>
        <translation>Düzenleme tarihi</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Vade tarihi</translation>
    </message>
    <message>
        <source>Exchange rates</source>
        <translation>Döviz kurları</translation>
    </message>
    <message>
        <source>Rate in base currency</source>
        <translation>Ana para birimi cinsinden kur</translation>
    </message>
    <message>
        <source>Cash box</source>
        <translation>Kasa</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>Banka</translation>
    </message>
    <message>
        <source>E-wallet</source>
        <translation>E-cüzdan</translation>
    </message>
    <message>
        <source>Deposit into</source>
        <translation>Yatırılacak hesap</translation>
    </message>
    <message>
        <source>Bounced</source>
        <translation>Karşılıksız</translation>
    </message>
    <message>
        <source>Deposit to bank</source>
        <translation>Bankaya yatır</translation>
    </message>
    <message>
        <source>Mark cleared</source>
        <translation>Tahsil edildi olarak işaretle</translation>
    </message>
    <message>
        <source>Cancel cheque</source>
        <translation>Çeki iptal et</translation>
    </message>
    <message numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n kalem</numerusform>
        </translation>
    </message>
    <message>
        <source>Item categories</source>
        <translation>Ürün kategorileri</translation>
    </message>
    <message>
        <source>item category</source>
        <translation>ürün kategorisi</translation>
    </message>
    <message>
        <source>Parent category</source>
        <translation>Üst kategori</translation>
    </message>
    <message>
        <source>Warehouses</source>
        <translation>Depolar</translation>
    </message>
    <message>
        <source>From warehouse</source>
        <translation>Çıkış deposu</translation>
    </message>
    <message>
        <source>To warehouse</source>
        <translation>Giriş deposu</translation>
    </message>
    <message>
        <source>Stock counts</source>
        <translation>Stok sayımları</translation>
    </message>
    <message>
        <source>stock count</source>
        <translation>stok sayımı</translation>
    </message>
    <message>
        <source>Post count</source>
        <translation>Sayımı onayla</translation>
    </message>
    <message>
        <source>Straight line</source>
        <translation>Doğrusal</translation>
    </message>
    <message>
        <source>Declining balance</source>
        <translation>Azalan bakiyeler</translation>
    </message>
    <message>
        <source>No depreciation</source>
        <translation>Amortisman yok</translation>
    </message>
    <message>
        <source>fixed asset</source>
        <translation>sabit kıymet</translation>
    </message>
    <message>
        <source>Asset account</source>
        <translation>Varlık hesabı</translation>
    </message>
    <message>
        <source>Acquired on</source>
        <translation>Edinim tarihi</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Maliyet</translation>
    </message>
    <message>
        <source>Salvage value</source>
        <translation>Hurda değeri</translation>
    </message>
    <message>
        <source>Useful life (months)</source>
        <translation>Faydalı ömür (ay)</translation>
    </message>
    <message>
        <source>Depreciation method</source>
        <translation>Amortisman yöntemi</translation>
    </message>
    <message>
        <source>Paid from</source>
        <translation>Ödeme kaynağı</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Konum</translation>
    </message>
    <message>
        <source>Custodian</source>
        <translation>Zimmetli kişi</translation>
    </message>
    <message>
        <source>Cost center</source>
        <translation>Maliyet merkezi</translation>
    </message>
    <message>
        <source>Sell / dispose</source>
        <translation>Sat / elden çıkar</translation>
    </message>
    <message>
        <source>Sale proceeds</source>
        <translation>Satış bedeli</translation>
    </message>
    <message>
        <source>Run depreciation</source>
        <translation>Amortisman hesapla</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Bakım</translation>
    </message>
    <message>
        <source>maintenance record</source>
        <translation>bakım kaydı</translation>
    </message>
    <message>
        <source>Next date: %1</source>
        <translation>Sonraki tarih: %1</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Tedarikçi</translation>
    </message>
    <message>
        <source>Next maintenance</source>
        <translation>Sonraki bakım</translation>
    </message>
    <message>
        <source>employee</source>
        <translation>çalışan</translation>
    </message>
    <message>
        <source>Job title</source>
        <translation>Unvan</translation>
    </message>
    <message>
        <source>Hired on</source>
        <translation>İşe giriş tarihi</translation>
    </message>
    <message>
        <source>Base salary</source>
        <translation>Temel maaş</translation>
    </message>
    <message>
        <source>payroll run</source>
        <translation>bordro</translation>
    </message>
    <message>
        <source>Month (YYYY-MM)</source>
        <translation>Ay (YYYY-AA)</translation>
    </message>
    <message>
        <source>Pay salaries</source>
        <translation>Maaşları öde</translation>
    </message>
    <message>
        <source>Payslip · %1</source>
        <translation>Maaş bordrosu · %1</translation>
    </message>
    <message>
        <source>Purchase orders</source>
        <translation>Satın alma siparişleri</translation>
    </message>
    <message>
        <source>purchase order</source>
        <translation>Satın alma siparişi</translation>
    </message>
    <message>
        <source>Expected delivery %1</source>
        <translation>Beklenen teslim %1</translation>
    </message>
    <message>
        <source>Expected delivery</source>
        <translation>Beklenen teslim tarihi</translation>
    </message>
    <message>
        <source>Convert to purchase bill</source>
        <translation>Alış faturasına dönüştür</translation>
    </message>
    <message>
        <source>Mark sent</source>
        <translation>Gönderildi olarak işaretle</translation>
    </message>
    <message>
        <source>Mark rejected</source>
        <translation>Reddedildi olarak işaretle</translation>
    </message>
    <message>
        <source>Landed costs</source>
        <translation>Maliyete eklenen giderler</translation>
    </message>
    <message>
        <source>By quantity</source>
        <translation>Miktara göre</translation>
    </message>
    <message>
        <source>By value</source>
        <translation>Değere göre</translation>
    </message>
    <message>
        <source>Receipts &amp; payments</source>
        <translation>Tahsilatlar ve ödemeler</translation>
    </message>
    <message>
        <source>Receipt</source>
        <translation>Tahsilat makbuzu</translation>
    </message>
    <message>
        <source>Payment voucher</source>
        <translation>Ödeme makbuzu</translation>
    </message>
    <message>
        <source>Payment method</source>
        <translation>Ödeme yöntemi</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Not</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Para birimi</translation>
    </message>
    <message>
        <source>Branch</source>
        <translation>Şube</translation>
    </message>
    <message>
        <source>Void</source>
        <translation>İptal et</translation>
    </message>
    <message>
        <source>quotation</source>
        <translation>Teklif</translation>
    </message>
    <message>
        <source>Valid until %1</source>
        <translation>%1 tarihine kadar geçerli</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Müşteri</translation>
    </message>
    <message>
        <source>Valid until</source>
        <translation>Geçerlilik tarihi</translation>
    </message>
    <message>
        <source>Convert to invoice</source>
        <translation>Faturaya dönüştür</translation>
    </message>
    <message>
        <source>Mark accepted</source>
        <translation>Kabul edildi olarak işaretle</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Haftalık</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Aylık</translation>
    </message>
    <message>
        <source>Quarterly</source>
        <translation>Üç aylık</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Yıllık</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>Tekrarlama</translation>
    </message>
    <message>
        <source>Recurring invoices</source>
        <translation>Tekrarlayan faturalar</translation>
    </message>
    <message>
        <source>recurring invoice</source>
        <translation>Tekrarlanan fatura</translation>
    </message>
    <message>
        <source>Next date</source>
        <translation>Sonraki tarih</translation>
    </message>
    <message>
        <source>Post automatically</source>
        <translation>Otomatik onayla</translation>
    </message>
    <message>
        <source>Issue now</source>
        <translation>Şimdi düzenle</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>Taslak</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktif</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Süresi doldu</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>Feshedildi</translation>
    </message>
    <message>
        <source>Contract value</source>
        <translation>Sözleşme bedeli</translation>
    </message>
    <message>
        <source>Signed by</source>
        <translation>İmzalayan</translation>
    </message>
    <message>
        <source>Contracts</source>
        <translation>Sözleşmeler</translation>
    </message>
    <message>
        <source>contract</source>
        <translation>Sözleşme</translation>
    </message>
    <message>
        <source>Contract title</source>
        <translation>Sözleşme başlığı</translation>
    </message>
    <message>
        <source>Contract type</source>
        <translation>Sözleşme türü</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Durum</translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>Şartlar</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>İmzala</translation>
    </message>
    <message>
        <source>Renew</source>
        <translation>Yenile</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>Gelir</translation>
    </message>
    <message>
        <source>Salespeople</source>
        <translation>Satış temsilcileri</translation>
    </message>
    <message>
        <source>salesperson</source>
        <translation>Satış temsilcisi</translation>
    </message>
    <message>
        <source>Commission %1</source>
        <translation>Komisyon %1</translation>
    </message>
    <message>
        <source>Commission rate %</source>
        <translation>Komisyon oranı %</translation>
    </message>
    <message>
        <source>Do you want to: %1?</source>
        <translation>Bu işlemi yapmak istiyor musunuz: %1?</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>%1 silinsin mi?</translation>
    </message>
    <message>
        <source>Delete %1 %2?</source>
        <translation>%1 %2 silinsin mi?</translation>
    </message>
    <message>
        <source>%1: Required</source>
        <translation>%1: Zorunlu</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Tamamlandı.</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Zorunlu</translation>
    </message>
    <message>
        <source>✓</source>
        <translation>✓</translation>
    </message>
    <message>
        <source>%1: "%2" is not a number.</source>
        <translation>%1: "%2" bir sayı değil.</translation>
    </message>
    <message>
        <source>Add line</source>
        <translation>Satır ekle</translation>
    </message>
    <message>
        <source>Remove line</source>
        <translation>Satırı kaldır</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ürün</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Fiyat</translation>
    </message>
    <message>
        <source>Discount %</source>
        <translation>İndirim %</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Borç</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Alacak</translation>
    </message>
    <message>
        <source>Line %1 · %2</source>
        <translation>Satır %1 · %2</translation>
    </message>
    <message>
        <source>%1 Dr</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 Cr</source>
        <translation>%1 A</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Düzenle</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Ayrıntılar</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Özet</translation>
    </message>
    <message>
        <source>The server sent a record of the wrong shape.</source>
        <translation>Sunucu beklenmeyen biçimde bir kayıt gönderdi.</translation>
    </message>
    <message>
        <source>Create · %1</source>
        <translation>Oluştur · %1</translation>
    </message>
    <message>
        <source>Edit · %1</source>
        <translation>Düzenle · %1</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>Basic information</source>
        <translation>Temel bilgiler</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Oluştur</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Yenile</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Ara...</translation>
    </message>
    <message>
        <source>Nothing here yet</source>
        <translation>Henüz kayıt yok</translation>
    </message>
    <message numerus="yes">
        <source>%n records</source>
        <translation>
            <numerusform>%n kayıt</numerusform>
        </translation>
    </message>
    <message>
        <source>Manage and track %1.</source>
        <translation>%1 yönetimi ve takibi.</translation>
    </message>
    <message>
        <source>An invitation was sent to this account. They join once they accept it from the company picker.</source>
        <translation>Bu hesaba bir davet gönderildi. Daveti şirket seçiminden kabul edince ekibe katılır.</translation>
    </message>
    <message>
        <source>Account created. Temporary password (shown once):</source>
        <translation>Hesap oluşturuldu. Geçici şifre (yalnızca bir kez gösterilir):</translation>
    </message>
    <message>
        <source>Webhook URL to add in your store</source>
        <translation>Mağazanıza eklenecek webhook adresi</translation>
    </message>
    <message>
        <source>Signing secret — copy it now, it will not be shown again</source>
        <translation>İmzalama anahtarı — şimdi kopyalayın, bir daha gösterilmeyecek</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>İlerleme</translation>
    </message>
    <message>
        <source>Net pay</source>
        <translation>Net maaşlar</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Değişiklikler</translation>
    </message>
    <message>
        <source>Add this URL in your store's webhook settings for the order-created event, with the same signing secret. Items are matched by SKU.</source>
        <translation>Bu adresi mağazanızın webhook ayarlarına, sipariş oluşturuldu olayı için aynı imzalama anahtarıyla ekleyin. Ürünler SKU ile eşleştirilir.</translation>
    </message>
    <message>
        <source>Every request is signed with the X-Quibel-Signature header (HMAC-SHA256).</source>
        <translation>Her istek X-Quibel-Signature başlığıyla (HMAC-SHA256) imzalanır.</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>İmza</translation>
    </message>
    <message>
        <source>Last delivery error</source>
        <translation>Son gönderim hatası</translation>
    </message>
    <message>
        <source>Budget vs actual</source>
        <translation>Bütçe ve gerçekleşen</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>Gerçekleşen</translation>
    </message>
</context>
<context>
    <name>RemindersCard</name>
    <message>
        <source>Remind customers about unpaid invoices</source>
        <translation>Müşterilere ödenmemiş faturaları hatırlat</translation>
    </message>
    <message>
        <source>The customer gets the balance and a payment link on the days you choose. Needs WhatsApp or SMS set up.</source>
        <translation>Müşteri, seçtiğiniz günlerde bakiyeyi ve bir ödeme bağlantısını alır. WhatsApp veya SMS kurulumu gerekir.</translation>
    </message>
    <message>
        <source>WhatsApp</source>
        <translation>WhatsApp</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-posta</translation>
    </message>
    <message>
        <source>Reminder days</source>
        <translation>Hatırlatma günleri</translation>
    </message>
    <message>
        <source>Automatic payment reminders</source>
        <translation>Otomatik ödeme hatırlatmaları</translation>
    </message>
    <message>
        <source>7 days before</source>
        <translation>7 gün önce</translation>
    </message>
    <message>
        <source>3 days before</source>
        <translation>3 gün önce</translation>
    </message>
    <message>
        <source>On the due date</source>
        <translation>Vade tarihinde</translation>
    </message>
    <message>
        <source>1 day after</source>
        <translation>1 gün sonra</translation>
    </message>
    <message>
        <source>3 days after</source>
        <translation>3 gün sonra</translation>
    </message>
    <message>
        <source>7 days after</source>
        <translation>7 gün sonra</translation>
    </message>
    <message>
        <source>14 days after</source>
        <translation>14 gün sonra</translation>
    </message>
    <message>
        <source>30 days after</source>
        <translation>30 gün sonra</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Kaydedildi</translation>
    </message>
</context>
<context>
    <name>ReportBodies</name>
    <message>
        <source>No entries in this period</source>
        <translation>Bu dönemde kayıt yok</translation>
    </message>
    <message>
        <source>Only the first 2,000 entries are shown; narrow the period.</source>
        <translation>Yalnızca ilk 2.000 kayıt gösteriliyor; dönemi daraltın.</translation>
    </message>
    <message>
        <source>Nothing to show for this period</source>
        <translation>Bu dönem için gösterilecek bir şey yok</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Hesap</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Borç</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Alacak</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Bakiye</translation>
    </message>
    <message>
        <source>Not due</source>
        <translation>Vadesi gelmemiş</translation>
    </message>
    <message>
        <source>1-30 days</source>
        <translation>1-30 gün</translation>
    </message>
    <message>
        <source>31-60 days</source>
        <translation>31-60 gün</translation>
    </message>
    <message>
        <source>61-90 days</source>
        <translation>61-90 gün</translation>
    </message>
    <message>
        <source>Over 90 days</source>
        <translation>90 günden fazla</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kişi</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ürün</translation>
    </message>
    <message>
        <source>On hand</source>
        <translation>Eldeki</translation>
    </message>
    <message>
        <source>Items below reorder level</source>
        <translation>Yeniden sipariş seviyesinin altındaki ürünler</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Bölüm</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Tutar</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Cari</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Karşılaştırma</translation>
    </message>
    <message>
        <source>Change %</source>
        <translation>Değişim %</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>Gelirler</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>Giderler</translation>
    </message>
    <message>
        <source>Net profit</source>
        <translation>Net kâr</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numara</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Açıklama</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>CSV dosyaları</translation>
    </message>
    <message>
        <source>Assets</source>
        <translation>Varlıklar</translation>
    </message>
    <message>
        <source>Liabilities</source>
        <translation>Yükümlülükler</translation>
    </message>
    <message>
        <source>Equity</source>
        <translation>Özkaynaklar</translation>
    </message>
    <message>
        <source>Operating activities</source>
        <translation>İşletme faaliyetleri</translation>
    </message>
    <message>
        <source>Investing activities</source>
        <translation>Yatırım faaliyetleri</translation>
    </message>
    <message>
        <source>Financing activities</source>
        <translation>Finansman faaliyetleri</translation>
    </message>
    <message>
        <source>Opening cash</source>
        <translation>Dönem başı nakit</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Dengede</translation>
    </message>
    <message>
        <source>Total assets</source>
        <translation>Toplam varlıklar</translation>
    </message>
    <message>
        <source>Closing cash</source>
        <translation>Dönem sonu nakit</translation>
    </message>
</context>
<context>
    <name>ReportKind</name>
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
        <source>Aging</source>
        <translation>Yaşlandırma</translation>
    </message>
    <message>
        <source>Stock report</source>
        <translation>Stok raporu</translation>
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
        <translation>Yevmiye defteri</translation>
    </message>
</context>
<context>
    <name>ReportScreen</name>
    <message>
        <source>From</source>
        <translation>Başlangıç</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bitiş</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Previous period</source>
        <translation>Önceki dönem</translation>
    </message>
    <message>
        <source>Same period last year</source>
        <translation>Geçen yılın aynı dönemi</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Yenile</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV olarak dışa aktar</translation>
    </message>
    <message>
        <source>Manage and track %1.</source>
        <translation>%1 yönetin ve izleyin.</translation>
    </message>
</context>
<context>
    <name>RoleEditor</name>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>İzinler</translation>
    </message>
    <message>
        <source>New role</source>
        <translation>Yeni rol</translation>
    </message>
    <message>
        <source>Team and integration settings stay with owners and admins.</source>
        <translation>Ekip ve entegrasyon ayarları sahiplerde ve yöneticilerde kalır.</translation>
    </message>
    <message>
        <source>No access</source>
        <translation>Erişim yok</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>Salt okunur</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Tam</translation>
    </message>
</context>
<context>
    <name>Roles</name>
    <message>
        <source>Sales invoices</source>
        <translation>Satış faturaları</translation>
    </message>
    <message>
        <source>Purchase orders</source>
        <translation>Satın alma siparişleri</translation>
    </message>
    <message>
        <source>Customers &amp; suppliers</source>
        <translation>Müşteriler ve tedarikçiler</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Ürünler</translation>
    </message>
    <message>
        <source>Cash and banks</source>
        <translation>Kasa ve bankalar</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>Giderler</translation>
    </message>
    <message>
        <source>Chart of accounts</source>
        <translation>Hesap planı</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Raporlar</translation>
    </message>
    <message>
        <source>Point of sale</source>
        <translation>Satış noktası</translation>
    </message>
    <message>
        <source>Fixed assets</source>
        <translation>Duran varlıklar</translation>
    </message>
    <message>
        <source>Employees</source>
        <translation>Çalışanlar</translation>
    </message>
</context>
<context>
    <name>RolesScreen</name>
    <message>
        <source>New role</source>
        <translation>Yeni rol</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>İzinler</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Ekip</translation>
    </message>
    <message>
        <source>No custom roles yet</source>
        <translation>Henüz özel rol yok</translation>
    </message>
    <message>
        <source>Roles &amp; permissions</source>
        <translation>Roller ve izinler</translation>
    </message>
    <message>
        <source>Create roles that set what each member can see and change</source>
        <translation>Her üyenin neyi görüp değiştirebileceğini belirleyen roller oluşturun</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>Salt okunur</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
</context>
<context>
    <name>ScreenDirectory</name>
    <message>
        <source>This screen is on its way. It arrives with one of the next versions.</source>
        <translation>Bu ekran yolda; sonraki sürümlerden biriyle gelecek.</translation>
    </message>
</context>
<context>
    <name>SecurityScreen</name>
    <message>
        <source>Signed in</source>
        <translation>Giriş yapıldı</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>Yanlış parola</translation>
    </message>
    <message>
        <source>Wrong code</source>
        <translation>Yanlış kod</translation>
    </message>
    <message>
        <source>Code requested</source>
        <translation>Kod istendi</translation>
    </message>
    <message>
        <source>Account disabled</source>
        <translation>Hesap devre dışı</translation>
    </message>
    <message>
        <source>Enter your password to continue</source>
        <translation>Devam etmek için parolanızı girin</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Doğrula</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Güvenlik</translation>
    </message>
    <message>
        <source>Two-step verification and sign-in history</source>
        <translation>İki adımlı doğrulama ve giriş geçmişi</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Kapalı</translation>
    </message>
    <message numerus="yes">
        <source>%n recovery codes left</source>
        <translation>
            <numerusform>%n kurtarma kodu kaldı</numerusform>
        </translation>
    </message>
    <message>
        <source>New recovery codes</source>
        <translation>Yeni kurtarma kodları</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>Aç</translation>
    </message>
    <message>
        <source>Two-step verification</source>
        <translation>İki adımlı doğrulama</translation>
    </message>
    <message>
        <source>After your password, sign-in asks for a 6-digit code from an authenticator app (Google Authenticator, Microsoft Authenticator, Authy…).</source>
        <translation>Parolanızdan sonra giriş, bir doğrulama uygulamasından (Google Authenticator, Microsoft Authenticator, Authy…) 6 haneli bir kod ister.</translation>
    </message>
    <message>
        <source>Recovery codes</source>
        <translation>Kurtarma kodları</translation>
    </message>
    <message>
        <source>Keep these somewhere safe. Each one signs you in once if you lose your phone. They are shown only now.</source>
        <translation>Bunları güvenli bir yerde saklayın. Telefonunuzu kaybederseniz her biri sizi bir kez giriş yaptırır. Yalnızca şimdi gösterilirler.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopyala</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopyalandı</translation>
    </message>
    <message>
        <source>Scan this code with your authenticator app, or type the key, then enter the 6-digit code it shows.</source>
        <translation>Bu kodu doğrulama uygulamanızla tarayın veya anahtarı yazın, ardından gösterdiği 6 haneli kodu girin.</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Anahtar</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source>No sign-ins yet</source>
        <translation>Henüz giriş yok</translation>
    </message>
    <message>
        <source>Sign-in history</source>
        <translation>Giriş geçmişi</translation>
    </message>
    <message>
        <source>Admin panel</source>
        <translation>Yönetim paneli</translation>
    </message>
    <message>
        <source>App</source>
        <translation>Uygulama</translation>
    </message>
</context>
<context>
    <name>SerialsScreen</name>
    <message>
        <source>In stock</source>
        <translation>Stokta</translation>
    </message>
    <message>
        <source>Sold</source>
        <translation>Satıldı</translation>
    </message>
    <message>
        <source>Returned to supplier</source>
        <translation>Tedarikçiye iade edildi</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Kayıp</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Teslim alındı</translation>
    </message>
    <message>
        <source>Returned by customer</source>
        <translation>Müşteri iade etti</translation>
    </message>
    <message>
        <source>Search by serial number</source>
        <translation>Seri numarasıyla ara</translation>
    </message>
    <message>
        <source>Serial numbers</source>
        <translation>Seri numaraları</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tümü</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>Alış</translation>
    </message>
    <message>
        <source>Sale</source>
        <translation>Satış</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Geçmiş</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Counter sale</source>
        <translation>Kasa satışı</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Ödeme</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ürün</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kişi</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tür</translation>
    </message>
    <message>
        <source>Made on this device</source>
        <translation>Bu cihazda oluşturuldu</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Satırlar</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>Message from the service</source>
        <translation>Hizmetin mesajı</translation>
    </message>
    <message>
        <source>No message</source>
        <translation>Mesaj yok</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Ayrıntılar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Edit and resend</source>
        <translation>Düzenle ve yeniden gönder</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ayarlar</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistem</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Koyu</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Görünüm</translation>
    </message>
    <message>
        <source>Export company data</source>
        <translation>Şirket verilerini dışa aktar</translation>
    </message>
    <message>
        <source>A zip file with all your tables as CSV</source>
        <translation>Tüm tablolarınızı CSV olarak içeren bir zip dosyası</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Güvenlik</translation>
    </message>
    <message>
        <source>Two-step verification and sign-in history</source>
        <translation>İki adımlı doğrulama ve oturum açma geçmişi</translation>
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
        <source>Quibel · %1</source>
        <translation>Quibel · %1</translation>
    </message>
    <message>
        <source>Last sync: %1</source>
        <translation>Son eşitleme: %1</translation>
    </message>
    <message>
        <source>never</source>
        <translation>hiç</translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting to be sent</source>
        <translation>
            <numerusform>Gönderilmeyi bekleyen %n değişiklik</numerusform>
        </translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Eşitleme</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Şimdi eşitle</translation>
    </message>
    <message>
        <source>Copy details</source>
        <translation>Ayrıntıları kopyala</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Çevrimiçi</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Çevrimdışı</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopyalandı</translation>
    </message>
    <message>
        <source>The invoice this payment settles is not on this device.</source>
        <translation>Bu ödemenin kapattığı fatura bu cihazda yok.</translation>
    </message>
</context>
<context>
    <name>ShareLinkSheet</name>
    <message>
        <source>Share with customer</source>
        <translation>Müşteriyle paylaş</translation>
    </message>
    <message>
        <source>Anyone with this link can view the statement for 30 days.</source>
        <translation>Bu bağlantıya sahip herkes ekstreyi 30 gün boyunca görüntüleyebilir.</translation>
    </message>
    <message>
        <source>Send on WhatsApp</source>
        <translation>WhatsApp ile gönder</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Bağlantıyı kopyala</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Search menu...</source>
        <translation>Menüde ara...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Kapalı</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Yükleniyor</translation>
    </message>
</context>
<context>
    <name>StatementPage</name>
    <message>
        <source>Retry</source>
        <translation>Yeniden dene</translation>
    </message>
    <message>
        <source>Bank reconciliation</source>
        <translation>Banka mutabakatı</translation>
    </message>
    <message>
        <source>Auto match</source>
        <translation>Otomatik eşleştir</translation>
    </message>
    <message>
        <source>Close reconciliation</source>
        <translation>Mutabakatı kapat</translation>
    </message>
    <message>
        <source>Reconciled</source>
        <translation>Mutabık</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Bank balance</source>
        <translation>Banka bakiyesi</translation>
    </message>
    <message>
        <source>Book balance</source>
        <translation>Defter bakiyesi</translation>
    </message>
    <message>
        <source>Adjusted book balance</source>
        <translation>Düzeltilmiş defter bakiyesi</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Fark</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Açıklama</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Tutar</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Durum</translation>
    </message>
    <message>
        <source>No statement lines</source>
        <translation>Ekstre satırı yok</translation>
    </message>
    <message>
        <source>Matched</source>
        <translation>Eşleşti</translation>
    </message>
    <message>
        <source>Statement lines</source>
        <translation>Ekstre satırları</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Eşleştir</translation>
    </message>
    <message>
        <source>Create entry</source>
        <translation>Kayıt oluştur</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Otomatik</translation>
    </message>
    <message>
        <source>New entry</source>
        <translation>Yeni kayıt</translation>
    </message>
    <message>
        <source>Unmatch</source>
        <translation>Eşleşmeyi kaldır</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numara</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Not</translation>
    </message>
    <message>
        <source>Book items not on the statement</source>
        <translation>Ekstrede olmayan defter kayıtları</translation>
    </message>
    <message>
        <source>Outstanding cheques or deposits within the period</source>
        <translation>Dönem içindeki bekleyen çekler veya yatırımlar</translation>
    </message>
    <message>
        <source>Delete this statement? Entries created from it stay in the books.</source>
        <translation>Bu ekstre silinsin mi? Ondan oluşturulan kayıtlar defterlerde kalır.</translation>
    </message>
    <message>
        <source>%1 of %2 matched</source>
        <translation>%2 satırdan %1 eşleşti</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>Draft</source>
        <translation>Taslak</translation>
    </message>
    <message>
        <source>Posted</source>
        <translation>Onaylı</translation>
    </message>
    <message>
        <source>Void</source>
        <translation>Geçersiz</translation>
    </message>
    <message>
        <source>Waiting to sync</source>
        <translation>Eşitleme bekliyor</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gönderildi</translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation>Kabul edildi</translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation>Reddedildi</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Dönüştürüldü</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktif</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Süresi doldu</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>Feshedildi</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Yanıtlandı</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>Yanıtınızı bekliyor</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Kapalı</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Ödendi</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Pasif</translation>
    </message>
    <message>
        <source>In hand</source>
        <translation>Portföyde</translation>
    </message>
    <message>
        <source>Deposited</source>
        <translation>Bankaya yatırıldı</translation>
    </message>
    <message>
        <source>Issued</source>
        <translation>Düzenlendi</translation>
    </message>
    <message>
        <source>Cleared</source>
        <translation>Tahsil edildi</translation>
    </message>
    <message>
        <source>Bounced</source>
        <translation>Karşılıksız</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>İptal edildi</translation>
    </message>
</context>
<context>
    <name>StockCountForm</name>
    <message>
        <source>Enter what you physically counted; differences are booked to inventory adjustment when posted.</source>
        <translation>Fiziksel olarak saydığınızı girin; farklar işlendiğinde stok düzeltme hesabına kaydedilir.</translation>
    </message>
    <message>
        <source>New stock count</source>
        <translation>Yeni stok sayımı</translation>
    </message>
    <message>
        <source>Warehouse</source>
        <translation>Depo</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Not</translation>
    </message>
    <message>
        <source>Load items</source>
        <translation>Ürünleri yükle</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Ara</translation>
    </message>
    <message>
        <source>No items</source>
        <translation>Ürün yok</translation>
    </message>
    <message>
        <source>Book qty</source>
        <translation>Kayıtlı miktar</translation>
    </message>
    <message>
        <source>Counted</source>
        <translation>Sayılan</translation>
    </message>
    <message>
        <source>Batch no.</source>
        <translation>Parti no.</translation>
    </message>
    <message>
        <source>New batch found (number)</source>
        <translation>Bulunan yeni parti (numarası)</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Serial numbers found</source>
        <translation>Bulunan seri numaraları</translation>
    </message>
    <message>
        <source>On the books</source>
        <translation>Kayıtlarda</translation>
    </message>
    <message>
        <source>Save as draft</source>
        <translation>Taslak olarak kaydet</translation>
    </message>
    <message>
        <source>Save and post</source>
        <translation>Kaydet ve işle</translation>
    </message>
</context>
<context>
    <name>SupportScreen</name>
    <message>
        <source>WhatsApp</source>
        <translation>WhatsApp</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-posta</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>New ticket</source>
        <translation>Yeni talep</translation>
    </message>
    <message>
        <source>Help and support</source>
        <translation>Yardım ve destek</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>Yapay zekâ asistanı</translation>
    </message>
    <message>
        <source>Ask about any step in the app and get an instant answer</source>
        <translation>Uygulamadaki herhangi bir adımı sorun, anında yanıt alın</translation>
    </message>
    <message>
        <source>My tickets</source>
        <translation>Taleplerim</translation>
    </message>
    <message>
        <source>No tickets yet. Write to us if you need help.</source>
        <translation>Henüz talep yok. Yardıma ihtiyacınız olursa bize yazın.</translation>
    </message>
</context>
<context>
    <name>SyncStatus</name>
    <message>
        <source>You are offline. Changes will be sent when you reconnect.</source>
        <translation>Çevrimdışısınız. Değişiklikler bağlantı geri geldiğinde gönderilecek.</translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting to be sent</source>
        <translation>
            <numerusform>Gönderilmeyi bekleyen %n değişiklik</numerusform>
        </translation>
    </message>
    <message>
        <source>Everything is synced</source>
        <translation>Her şey eşitlendi</translation>
    </message>
</context>
<context>
    <name>TableReportScreen</name>
    <message>
        <source>Share with customer</source>
        <translation>Müşteriyle paylaş</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV olarak dışa aktar</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Başlangıç</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bitiş</translation>
    </message>
    <message>
        <source>Opening balance</source>
        <translation>Açılış bakiyesi</translation>
    </message>
    <message>
        <source>Nothing to show for this period</source>
        <translation>Bu dönem için gösterilecek bir şey yok</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopyalandı</translation>
    </message>
</context>
<context>
    <name>TableReports</name>
    <message>
        <source>Contact</source>
        <translation>Kişi</translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>Faturalar</translation>
    </message>
    <message>
        <source>Returns</source>
        <translation>İadeler</translation>
    </message>
    <message>
        <source>Net</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>Vergi</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Tarih</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numara</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Açıklama</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Borç</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Alacak</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Bakiye</translation>
    </message>
    <message>
        <source>Tax report</source>
        <translation>Vergi raporu</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Hesap</translation>
    </message>
    <message>
        <source>Net tax payable</source>
        <translation>Ödenecek net vergi</translation>
    </message>
    <message>
        <source>Cost centres</source>
        <translation>Maliyet merkezleri</translation>
    </message>
    <message>
        <source>Cost center</source>
        <translation>Maliyet merkezi</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>Gelirler</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>Giderler</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Sonuç</translation>
    </message>
    <message>
        <source>Purchases by item</source>
        <translation>Ürüne göre alımlar</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ürün</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Miktar</translation>
    </message>
    <message>
        <source>Avg cost</source>
        <translation>Ort. maliyet</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Değer</translation>
    </message>
    <message>
        <source>Purchases by supplier</source>
        <translation>Tedarikçiye göre alımlar</translation>
    </message>
    <message>
        <source>Sales and commission by salesperson</source>
        <translation>Satış temsilcisine göre satış ve komisyon</translation>
    </message>
    <message>
        <source>Salesperson</source>
        <translation>Satış temsilcisi</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Tutar</translation>
    </message>
    <message>
        <source>Commission rate %</source>
        <translation>Komisyon oranı %</translation>
    </message>
    <message>
        <source>Commission</source>
        <translation>Komisyon</translation>
    </message>
    <message>
        <source>Sales by customer</source>
        <translation>Müşteriye göre satışlar</translation>
    </message>
    <message>
        <source>Invoice profitability</source>
        <translation>Fatura kârlılığı</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Müşteri</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>Satışlar</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Maliyet</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>Kâr</translation>
    </message>
    <message>
        <source>Margin %</source>
        <translation>Marj %</translation>
    </message>
    <message>
        <source>Sales by item</source>
        <translation>Ürüne göre satışlar</translation>
    </message>
    <message>
        <source>Ledger</source>
        <translation>Muavin defter</translation>
    </message>
    <message>
        <source>Contact statement</source>
        <translation>Kişi ekstresi</translation>
    </message>
    <message>
        <source>Batches and expiry</source>
        <translation>Partiler ve son kullanma</translation>
    </message>
    <message>
        <source>Warehouse</source>
        <translation>Depo</translation>
    </message>
    <message>
        <source>Batch no.</source>
        <translation>Parti no.</translation>
    </message>
    <message>
        <source>Expiry date</source>
        <translation>Son kullanma tarihi</translation>
    </message>
    <message>
        <source>Days left</source>
        <translation>Kalan gün</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>Kapanış bakiyesi</translation>
    </message>
</context>
<context>
    <name>TextField</name>
    <message>
        <source>Required</source>
        <translation>Zorunlu</translation>
    </message>
</context>
<context>
    <name>TicketScreen</name>
    <message>
        <source>Close ticket</source>
        <translation>Talebi kapat</translation>
    </message>
    <message>
        <source>Write a reply…</source>
        <translation>Bir yanıt yazın…</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Gönder</translation>
    </message>
    <message>
        <source>Ticket</source>
        <translation>Talep</translation>
    </message>
    <message>
        <source>Support team</source>
        <translation>Destek ekibi</translation>
    </message>
</context>
<context>
    <name>TotalRow</name>
    <message>
        <source>Total</source>
        <translation>Toplam</translation>
    </message>
    <message>
        <source>Only the first 2,000 rows are shown; the totals include every row.</source>
        <translation>Yalnızca ilk 2.000 satır gösteriliyor; toplamlar tüm satırları kapsar.</translation>
    </message>
</context>
<context>
    <name>VerificationScreen</name>
    <message>
        <source>Verified</source>
        <translation>Doğrulandı</translation>
    </message>
    <message>
        <source>Your account needs to be verified before you can open your companies.</source>
        <translation>Şirketlerinizi açabilmeniz için hesabınızın doğrulanması gerekiyor.</translation>
    </message>
    <message>
        <source>Confirm your details to keep your account secure and to receive important notices.</source>
        <translation>Hesabınızı güvende tutmak ve önemli bildirimleri alabilmek için bilgilerinizi doğrulayın.</translation>
    </message>
    <message>
        <source>Verify your account</source>
        <translation>Hesabınızı doğrulayın</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Oturumu kapat</translation>
    </message>
    <message>
        <source>6-digit code</source>
        <translation>6 haneli kod</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Onayla</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>E-posta adresi</translation>
    </message>
    <message>
        <source>Mobile number</source>
        <translation>Cep telefonu</translation>
    </message>
    <message>
        <source>The code is sent by SMS.</source>
        <translation>Kod SMS ile gönderilir.</translation>
    </message>
    <message>
        <source>The code is sent by WhatsApp.</source>
        <translation>Kod WhatsApp ile gönderilir.</translation>
    </message>
    <message>
        <source>Mobile number with country code</source>
        <translation>Ülke kodu ile cep telefonu numarası</translation>
    </message>
    <message>
        <source>Resend code</source>
        <translation>Kodu yeniden gönder</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>Kod gönder</translation>
    </message>
    <message>
        <source>Change number</source>
        <translation>Numarayı değiştir</translation>
    </message>
</context>
</TS>
