<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>QuibelApp</name>
    <message>
        <source>Welcome to Quibelar</source>
        <translation>Quibelar&apos;a hoş geldiniz</translation>
    </message>
    <message>
        <source>Sales and accounting for your business, online and offline.</source>
        <translation>İşletmeniz için satış ve muhasebe, çevrimiçi ya da çevrimdışı.</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>Açık tema</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>Koyu tema</translation>
    </message>
</context>
</TS>
