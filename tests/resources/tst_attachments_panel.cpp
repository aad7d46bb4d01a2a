/*
 * Runs the attachments panel against a scripted service, and checks the helpers that word a file
 * size and pick an icon. The service keeps one list in memory: a POST appends to it, a DELETE
 * takes off its first entry, and other requests get the list back, so each test sees its own
 * changes. The file chooser is set on the panel class rather than on one panel; the upload tests
 * set it before calling add(), and cleanup() takes it out again. Each test builds its Session and
 * sets its script before the panel, whose first listing is already answered by that script.
 */
#include "components/attachments_panel.h"
#include "components/message_bar.h"
#include "components/tappable.h"
#include "session.h"
#include "support/await.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A service that keeps what is uploaded and lists it back.
struct Files {
    Json list = Json::array();
    int uploads = 0;
    // Counts from 1, because `uploads` is raised before the comparison: 2 lets the first file in
    // and refuses the second.
    std::optional<int> failAtUpload;

    // The returned function captures `this`, so it works on the live list and counter; this object
    // must stay in place while requests are answered.
    ScriptedServer::Script script()
    {
        return [this](const RecordedRequest &request) {
            if (request.method == "POST") {
                ++uploads;
                if (failAtUpload && uploads == *failAtUpload)
                    return ScriptedReply::json(R"({"message":"The file is too large."})", 413);
                const QByteArray marker = "filename=\"";
                // The name runs from just past `filename="` to the next quote, so
                // `filename="bill.jpg"` gives bill.jpg.
                const qsizetype start = request.body.indexOf(marker) + marker.size();
                const QString name = QString::fromUtf8(request.body.mid(start, request.body.indexOf('"', start) - start));
                list.push_back({{"id", uploads}, {"name", name}, {"mime", "application/pdf"}, {"size", 2048},
                                {"created_at", "2026-03-01T10:00:00Z"}, {"url", "https://files.test/1"}});
                return ScriptedReply::json("{}");
            }
            if (request.method == "DELETE") {
                // Ignores the id in the address; the delete test removes the first attachment, so
                // the two agree.
                list.erase(0);
                return ScriptedReply::json("{}");
            }
            return ScriptedReply::json(json::encode(list));
        };
    }
};

} // namespace

class TestAttachmentsPanel : public QObject {
    Q_OBJECT

    QTemporaryDir _folder;
    QStringList _files;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *name : {"receipt.pdf", "bill.jpg", "sheet.csv"}) {
            QFile file(_folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("content of " + QByteArray(name));
            _files << file.fileName();
        }
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
    }
    void cleanup() { AttachmentsPanel::setFileChooser({}); }

    void sizes_data()
    {
        // The change to MB comes above 1048576 bytes, not at it: exactly that many still reads
        // 1024 KB, while 1572864 / 1048576 gives 1.5 MB. One byte is rounded up to 1 KB, but
        // nothing stays 0 KB.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("one and a half megabytes") << qint64(1572864) << "1.5 MB";
        QTest::newRow("exactly one megabyte") << qint64(1048576) << "1024 KB";
        QTest::newRow("empty") << qint64(0) << "0 KB";
        QTest::newRow("one byte") << qint64(1) << "1 KB";
    }
    void sizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(attachmentSize(bytes), text);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("icon");
        QTest::newRow("image") << "image/png" << "image";
        QTest::newRow("pdf") << "application/pdf" << "picture_as_pdf";
        QTest::newRow("spreadsheet") << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" << "table_chart";
        QTest::newRow("csv") << "text/csv" << "table_chart";
        QTest::newRow("other") << "text/plain" << "insert_drive_file";
    }
    void icons()
    {
        QFETCH(QString, mime);
        QFETCH(QString, icon);
        QCOMPARE(attachmentIcon(mime), icon);
    }

    // Three files go up one after the other and all show after the reload.
    void threeFilesThenDelete()
    {
        Session session;
        Files files;
        session.script(files.script());
        const QStringList chosen = _files;
        AttachmentsPanel::setFileChooser([chosen](QWidget *) -> QCoro::Task<QStringList> { co_return chosen; });
        AttachmentsPanel panel(*session.state, QStringLiteral("income"), 12);
        // The empty notice has to show first, so the three rows found later can only come from the
        // uploads.
        QTRY_VERIFY(panel.findChild<QWidget *>(QStringLiteral("noAttachments")));
        await(panel.add());
        QCOMPARE(panel.attachments().size(), 3);
        QVERIFY(!panel.busy());
        QStringList names;
        // `names.size()` doubles as the index, pairing the first write with the first stored file
        // and so on; comparing three names below also proves one request per file.
        for (const RecordedRequest &request : writes(session.server)) {
            QVERIFY(request.body.contains("name=\"type\"\r\n\r\nincome"));
            QVERIFY(request.body.contains("name=\"id\"\r\n\r\n12"));
            names << json::text(files.list[size_t(names.size())]["name"]);
        }
        QCOMPARE(names, QStringList({"receipt.pdf", "bill.jpg", "sheet.csv"}));
        QTRY_COMPARE(panel.findChildren<Tappable *>(QStringLiteral("attachment")).size(), 3);

        await(panel.remove(panel.attachments().first()));
        // The first stored file got id 1 from the upload counter, hence the address ending in /1.
        QCOMPARE(writes(session.server).last().method, QByteArray("DELETE"));
        QCOMPARE(writes(session.server).last().url.path(), u"/api/v1/attachments/1"_qs);
        QCOMPARE(panel.attachments().size(), 2);
    }

    // Uploads before a failure stay; the error shows and the panel is usable again.
    void failureKeepsEarlierUploads()
    {
        Session session;
        Files files;
        files.failAtUpload = 2;
        session.script(files.script());
        const QStringList chosen = _files;
        AttachmentsPanel::setFileChooser([chosen](QWidget *) -> QCoro::Task<QStringList> { co_return chosen; });
        QWidget window;
        auto *panel = new AttachmentsPanel(*session.state, QStringLiteral("income"), 12, &window);
        window.show();
        await(panel->add());
        // Two uploads out of three chosen files: the third is not tried once the second is
        // refused.
        QCOMPARE(files.uploads, 2);
        QCOMPARE(panel->attachments().size(), 1);
        QCOMPARE(MessageBar::current(panel)->text(), u"The file is too large."_qs);
        QVERIFY(panel->findChild<QPushButton *>(QStringLiteral("attachFile"))->isEnabled());
    }

    void readOnlyUserOnlyReads()
    {
        Session session("viewer");
        Files files;
        files.list.push_back({{"id", 1}, {"name", "a.pdf"}, {"url", "https://files.test/a"}});
        session.script(files.script());
        AttachmentsPanel panel(*session.state, QStringLiteral("income"), 12);
        QTRY_COMPARE(panel.findChildren<Tappable *>(QStringLiteral("attachment")).size(), 1);
        // Checked after the row has appeared, since before that a missing delete button would
        // prove nothing.
        QVERIFY(!panel.findChild<QPushButton *>(QStringLiteral("attachFile")));
        QVERIFY(!panel.findChild<QToolButton *>(QStringLiteral("deleteAttachment")));
    }

    void failedListShowsEmpty()
    {
        Session session;
        session.reply(ScriptedReply::json(R"({"message":"no"})", 500));
        AttachmentsPanel panel(*session.state, QStringLiteral("income"), 12);
        QTRY_VERIFY(panel.findChild<QWidget *>(QStringLiteral("noAttachments")));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its generated moc code must be included below it.
QTEST_MAIN(TestAttachmentsPanel)
#include "tst_attachments_panel.moc"
