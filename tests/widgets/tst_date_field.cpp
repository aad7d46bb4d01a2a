// The date input of forms: typed dates, the month calendar in each interface
// language, its keys, one-click picking and its look.

#include "components/date_field.h"
#include "resources/session.h"
#include "screens/resources/field_input.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "theme/fonts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list is static, so the reference and the spec taken from it with first() stay valid for as
// long as any form uses them. FormValues and FieldInput are given the same spec, which keeps the
// key "due" the same on both sides.
const QList<FieldSpec> &dueFields()
{
    static const QList<FieldSpec> fields{{.key = QStringLiteral("due"), .label = "Due date", .kind = F::date}};
    return fields;
}

// A date field as a form builds it, bound to the form's values, in a window.
struct DueForm {
    // Declared before the window on purpose: members are destroyed in reverse order, so the input
    // bound to these values goes with the window while they still exist.
    FormValues values;
    QWidget window;
    // Owned by the window, which becomes its parent when the layout takes it in, so it is not
    // deleted here.
    FieldInput *input;

    DueForm(AppState &state, const Json &due)
    {
        // The values must hold the due date before the input is built on them; a null Json gives
        // an empty field.
        values.init(state, dueFields(), Json{{"due", due}});
        input = new FieldInput(state, dueFields().first(), values);
        auto *column = new QVBoxLayout(&window);
        column->addWidget(input);
        // The stretch takes up the spare height and keeps the input at the top, which leaves room
        // below it in the window.
        column->addStretch();
        window.resize(420, 420);
        window.show();
        window.activateWindow();
        // Key and focus checks depend on an active window, so the form is not used before the
        // window system reports it active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Found by type at each call, so this relies on the input containing a single line edit.
    QLineEdit *box() const { return input->findChild<QLineEdit *>(); }
    DateField *field() const { return input->findChild<DateField *>(); }
};

// Waits for the field's pop-up to appear.
DatePicker *openedPicker(DateField *field)
{
    // Polls because the pop-up may appear some event loop turns after the key or click. A timeout
    // gives null rather than a failed check, as QVERIFY cannot return from a function with a
    // result; callers check the pointer themselves.
    if (!QTest::qWaitFor([field] { return field->picker() && field->picker()->isVisible(); }))
        return nullptr;
    return field->picker();
}

} // namespace

class TestDateField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard data and settings locations to test folders, so a run leaves the
        // user's own files alone.
        QStandardPaths::setTestModeEnabled(true);
        Fonts::load();
        // Light is the baseline for each test; the ones that switch the theme set it back at their
        // end.
        QuibelTheme::apply(*qApp, Brightness::Light);
    }

    // What is stored is what the box shows: a whole date in range, or nothing.
    void typedDateIsStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: nothing stored
        QTest::addColumn<bool>("marked");
        QTest::newRow("a date") << "2027-01-08" << "2027-01-08" << false;
        // The box keeps the digits as they were typed, while the stored value is in ISO form with
        // Latin digits.
        QTest::newRow("Arabic-Indic digits") << u"٢٠٢٧-٠١-٠٨"_qs << "2027-01-08" << false;
        QTest::newRow("surrounding spaces") << " 2027-01-08" << "2027-01-08" << false;
        // The shape is right but February 2027 has 28 days, so the date is refused rather than
        // rolled over into March.
        QTest::newRow("no such day") << "2027-02-30" << "" << true;
        // One day before 2000-01-01, the first day the field accepts.
        QTest::newRow("before the range") << "1999-12-31" << "" << true;
        QTest::newRow("unpadded") << "2027-1-8" << "" << true;
        // An empty box also stores nothing, but it is a valid answer and so is not marked.
        QTest::newRow("cleared") << "" << "" << false;
    }
    void typedDateIsStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, marked);
        Session session;
        // Starting from a valid date makes the rows that store nothing meaningful: the old value
        // has to be removed, not merely left unset.
        DueForm form(*session.state, "2026-05-05");
        QLineEdit *box = form.box();
        QCOMPARE(box->text(), u"2026-05-05"_qs);
        QVERIFY(!box->isReadOnly());

        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        // Key by key, as a keyboard of any script types.
        for (const QChar c : typed) {
            // The character travels only in the event's text, with no key code. Input that looked
            // at key codes would miss the Arabic-Indic digits.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        // Checked before the box loses focus, so the value has to follow the typing itself. An
        // empty column stands for a null Json.
        QCOMPARE_JSON(form.values.value(u"due"_qs), stored.isEmpty() ? Json() : Json(stored.toStdString()));
        QTest::keyClick(box, Qt::Key_Tab);  // leaving the box
        // Leaving the box must not rewrite what was typed: "2027-1-8" stays as it is and is only
        // marked invalid.
        QCOMPARE(box->text(), typed);
        QCOMPARE(box->property("invalid").toBool(), marked);
    }

    // Names, first day and figures follow the interface language; so does
    // the direction of the days.
    void calendarSpeaksTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        // A Qt::DayOfWeek as a number, where Monday is 1 and Sunday is 7.
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<bool>("startsRight");
        // The month name is Arabic, yet the year is expected in Latin digits.
        QTest::newRow("Arabic") << "ar" << u"يناير 2027"_qs << int(Qt::Saturday) << u"س"_qs << true;
        QTest::newRow("English") << "en" << u"January 2027"_qs << int(Qt::Sunday) << u"Sun"_qs << false;
        QTest::newRow("Turkish") << "tr" << u"Ocak 2027"_qs << int(Qt::Monday) << u"Pzt"_qs << false;
    }
    void calendarSpeaksTheInterfaceLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        QFETCH(int, firstDay);
        QFETCH(QString, firstLabel);
        QFETCH(bool, startsRight);
        Session session("owner", lang);
        DueForm form(*session.state, "2027-01-08");
        // Alt+Down is one of three ways to open the calendar; the other tests use F4 and the
        // button.
        QTest::keyClick(form.box(), Qt::Key_Down, Qt::AltModifier);
        DatePicker *picker = openedPicker(form.field());
        QVERIFY(picker);
        QCOMPARE(picker->findChild<QLabel *>(u"monthTitle"_qs)->text(), title);
        MonthCalendar *calendar = picker->calendar();
        QCOMPARE(int(calendar->weekdayOfColumn(0)), firstDay);
        QCOMPARE(calendar->weekdayLabel(0), firstLabel);
        // Days follow each other from the start edge of the language.
        const QRect tuesday = calendar->dayRect(QDate(2027, 1, 5));
        const QRect wednesday = calendar->dayRect(QDate(2027, 1, 6));
        QCOMPARE(tuesday.y(), wednesday.y());
        // When the later day has the smaller x, the days run from right to left.
        QCOMPARE(wednesday.x() < tuesday.x(), startsRight);
        QVERIFY(picker->width() < 340);
    }

    void keysMoveAndEnterPicks_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("picked");
        QTest::newRow("right") << "en" << "2027-01-08" << int(Qt::Key_Right) << "2027-01-09";
        QTest::newRow("left") << "en" << "2027-01-08" << int(Qt::Key_Left) << "2027-01-07";
        // Arrow keys follow the screen, not the calendar: in Arabic the day to the right of the
        // 8th is the 7th.
        QTest::newRow("right, right to left") << "ar" << "2027-01-08" << int(Qt::Key_Right) << "2027-01-07";
        QTest::newRow("left, right to left") << "ar" << "2027-01-08" << int(Qt::Key_Left) << "2027-01-09";
        QTest::newRow("down a week") << "en" << "2027-01-08" << int(Qt::Key_Down) << "2027-01-15";
        QTest::newRow("up a week") << "en" << "2027-01-08" << int(Qt::Key_Up) << "2027-01-01";
        // February has no 31st, so the move lands on the month's last day.
        QTest::newRow("next month") << "en" << "2027-01-31" << int(Qt::Key_PageDown) << "2027-02-28";
        QTest::newRow("previous month") << "en" << "2027-01-08" << int(Qt::Key_PageUp) << "2026-12-08";
        QTest::newRow("end of month") << "en" << "2027-01-08" << int(Qt::Key_End) << "2027-01-31";
        QTest::newRow("start of month") << "en" << "2027-01-08" << int(Qt::Key_Home) << "2027-01-01";
        // A month back would be 1999-12-03, outside the range, so the move stops at the first
        // allowed day.
        QTest::newRow("range start") << "en" << "2000-01-03" << int(Qt::Key_PageUp) << "2000-01-01";
        // A week on would be 2100-01-08; the day stays where it is, since 2100-01-01 is the last
        // one allowed.
        QTest::newRow("range end") << "en" << "2100-01-01" << int(Qt::Key_Down) << "2100-01-01";
        // Home goes to the first of the month shown, so the row proves that the current month was
        // opened. On the 17th, for instance, addDays(1 - 17) goes back 16 days to the 1st.
        QTest::newRow("empty box opens at today") << "en" << "" << int(Qt::Key_Home)
                                                  << QDate::currentDate().addDays(1 - QDate::currentDate().day())
                                                         .toString(Qt::ISODate);
    }
    void keysMoveAndEnterPicks()
    {
        QFETCH(QString, lang);
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, picked);
        Session session("owner", lang);
        DueForm form(*session.state, start.isEmpty() ? Json() : Json(start.toStdString()));
        form.box()->setFocus();
        QTest::keyClick(form.box(), Qt::Key_F4);
        DatePicker *picker = openedPicker(form.field());
        QVERIFY(picker);
        // The calendar has to take the focus on opening, or a user's arrow keys would still go to
        // the text box.
        QVERIFY(picker->calendar()->hasFocus());
        QTest::keyClick(picker->calendar(), Qt::Key(key));
        QTest::keyClick(picker->calendar(), Qt::Key_Return);
        // The field reports no picker once the pop-up is gone, which may take a few event loop
        // turns, hence the retry.
        QTRY_VERIFY(!form.field()->picker());
        QCOMPARE_JSON(form.values.value(u"due"_qs), Json(picked.toStdString()));
        QCOMPARE(form.box()->text(), picked);
        // The window's own focus, which comes back with the window.
        QCOMPARE(form.window.focusWidget(), form.box());
    }

    void oneClickPicksAndEscapeKeeps()
    {
        Session session;
        DueForm form(*session.state, "2027-01-08");
        form.field()->findChild<QToolButton *>(u"pickDate"_qs)->click();
        DatePicker *picker = openedPicker(form.field());
        QVERIFY(picker);
        // Moves to the 9th first, so that Escape has a change to discard; otherwise keeping the
        // 8th would prove nothing.
        QTest::keyClick(picker->calendar(), Qt::Key_Right);
        QTest::keyClick(picker->calendar(), Qt::Key_Escape);
        QTRY_VERIFY(!form.field()->picker());
        QCOMPARE_JSON(form.values.value(u"due"_qs), Json("2027-01-08"));

        form.field()->findChild<QToolButton *>(u"pickDate"_qs)->click();
        picker = openedPicker(form.field());
        QVERIFY(picker);
        picker->findChild<QToolButton *>(u"nextMonth"_qs)->click();
        MonthCalendar *calendar = picker->calendar();
        // The rectangle is asked for after the calendar has turned to February, and is in the
        // calendar's own coordinates as mouseClick expects. One click both picks and closes, with
        // no Enter.
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(QDate(2027, 2, 20)).center());
        QTRY_VERIFY(!form.field()->picker());
        QCOMPARE_JSON(form.values.value(u"due"_qs), Json("2027-02-20"));
    }

    // The pop-up is drawn in the theme's surface colour, light and dark.
    void pickerFollowsTheTheme()
    {
        Session session;
        for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
            QuibelTheme::apply(*qApp, brightness);
            // Built after the theme is applied, so each round tests a fresh form and pop-up in
            // that brightness.
            DueForm form(*session.state, "2027-01-08");
            form.field()->findChild<QToolButton *>(u"pickDate"_qs)->click();
            DatePicker *picker = openedPicker(form.field());
            QVERIFY(picker);
            const QImage image = picker->grab().toImage();
            // A single pixel near the left edge, halfway down, stands for the surface. It must
            // fall on bare background, so a layout change that puts something there breaks this
            // check.
            QCOMPARE(image.pixelColor(4, image.height() / 2), QuibelTheme::current().colors.surface);
            picker->close();
            // The pop-up must be gone before the form is destroyed and the next theme is applied.
            QTRY_VERIFY(!form.field()->picker());
        }
        QuibelTheme::apply(*qApp, Brightness::Light);
    }

    void screenshots()
    {
        if (!screenshotsWanted())
            QSKIP("QUIBELAR_SCREENSHOTS is not set");
        for (const char *lang : {"ar", "en"}) {
            Session session("owner", QString::fromLatin1(lang));
            forEachLook([&](const QString &shotLang, const QString &theme) {
                // The session is made for one language, while forEachLook goes through its own
                // languages and themes; looks in the other language are left to the other session.
                if (shotLang != QLatin1String(lang))
                    return;
                DueForm form(*session.state, "2027-01-08");
                form.window.setLayoutDirection(QGuiApplication::layoutDirection());
                // The selector names this one window, so the page colour does not spread to the
                // widgets inside it.
                form.window.setStyleSheet(u"QWidget#dueWindow { background: %1; }"_qs.arg(
                    QuibelTheme::current().colors.pageBackground.name()));
                form.window.setObjectName(u"dueWindow"_qs);
                form.window.setAttribute(Qt::WA_StyledBackground);
                QVERIFY(QTest::qWaitForWindowExposed(&form.window));
                form.field()->findChild<QToolButton *>(u"pickDate"_qs)->click();
                DatePicker *picker = openedPicker(form.field());
                QVERIFY(picker);
                // Moves from the 8th to the 15th, so the image shows the stored day and the
                // keyboard's day apart.
                QTest::keyClick(picker->calendar(), Qt::Key_Down);
                QPixmap shot = form.window.grab();
                QPainter painter(&shot);
                // The pop-up is a window of its own and is missing from the form's grab. It is
                // painted on top at its screen position, converted to the form's coordinates.
                painter.drawPixmap(form.window.mapFromGlobal(picker->pos()), picker->grab());
                // Painting has to end before the pixmap is saved.
                painter.end();
                const QString folder = qEnvironmentVariable("QUIBELAR_SCREENSHOTS");
                // Saving does not create missing folders.
                QDir().mkpath(folder);
                shot.save(QDir(folder).filePath(u"date-picker-%1-%2.png"_qs.arg(shotLang, theme)));
                picker->close();
            });
        }
        QuibelTheme::apply(*qApp, Brightness::Light);
    }
};

// The generated moc code is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestDateField)
#include "tst_date_field.moc"
