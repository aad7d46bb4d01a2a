<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>QuibelApp</name>
    <message>
        <source>Welcome to Quibelar</source>
        <translation>أهلاً بك في كويبلار</translation>
    </message>
    <message>
        <source>Sales and accounting for your business, online and offline.</source>
        <translation>المبيعات والمحاسبة لأعمالك، متصلاً أو دون اتصال.</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>المظهر الفاتح</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>المظهر الداكن</translation>
    </message>
</context>
</TS>
