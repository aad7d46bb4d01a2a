#pragma once
// What the cards of the company's settings share: a panel that reads the
// service once, the first time the card shows; a collapsed state with one
// button that opens the card's form; and the inputs those forms are made of.

#include <QCoroTask>
#include <QLabel>
#include <QWidget>

class AppState;
class BusyGroup;
class Panel;
class QCheckBox;
class ThreeLineBox;
class QPushButton;
class QVBoxLayout;

class CompanyCard : public QWidget {
    Q_OBJECT

public:
    // True once the first read has finished, whether it succeeded or not.
    bool loaded() const { return _loaded; }
    bool expanded() const { return _expanded; }
    // Opens the form and puts the keyboard in its first input.
    void expand();
    bool saving() const;

Q_SIGNALS:
    void loadFinished();

protected:
    // Cards that must not show defaults they have not checked yet stay
    // empty until their read finishes (`hiddenUntilLoaded`).
    CompanyCard(AppState &state, bool hiddenUntilLoaded, QWidget *parent);

    // The panel that makes up the card, built once by the card.
    void setPanel(Panel *panel);
    // The card's explanation `line`, what shows `above` the form in both
    // states, and `form` behind a button labelled `opener` while collapsed.
    QWidget *collapsible(const QString &line, const QString &opener, QWidget *form, QWidget *above = nullptr);
    // A "Save" button of the card's busy group, at the end of its row.
    QWidget *saveRow(QPushButton *&button);

    virtual QCoro::Task<> load() = 0;
    // The card's read gave nothing to show: the card stays empty.
    void stayHidden() { _hidden = true; }

    void showEvent(QShowEvent *event) override;

    AppState &_state;
    BusyGroup *_busy;

private:
    QCoro::Task<> _loadOnce();

    Panel *_panel = nullptr;
    QPushButton *_opener = nullptr;
    QWidget *_form = nullptr;
    bool _hiddenUntilLoaded;
    bool _started = false;
    bool _loaded = false;
    bool _hidden = false;
    bool _expanded = false;
};

// A muted explanation that wraps, as a card's first line.
QLabel *cardLine(const QString &text);

// An on/off switch named and labelled for the keyboard and screen readers.
QCheckBox *switchBox(const QString &objectName, const QString &label);

// A labelled text box three lines high; `leftToRight` for codes and keys.
class LinesField : public QWidget {
    Q_OBJECT

public:
    LinesField(const QString &objectName, const QString &label, bool leftToRight = false, QWidget *parent = nullptr);

    ThreeLineBox *edit() const { return _edit; }
    QString text() const;
    void setText(const QString &text);
    void setNote(const QString &note);

private:
    ThreeLineBox *_edit;
    QLabel *_note;
};
