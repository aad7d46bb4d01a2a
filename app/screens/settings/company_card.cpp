/*
 * Gives a settings card its life cycle and its form parts. A derived card builds its content with
 * collapsible() and saveRow() and hands its panel to setPanel(); the first show event then starts
 * load() through _loadOnce(), which reveals or hides the panel and emits loadFinished().
 * Separately, expand() swaps the opener button for the form. The helpers at the end build labelled
 * inputs.
 */
#include "company_card.h"

#include "components/busy.h"
#include "components/panel.h"
#include "components/three_line_box.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "screens/resources/resource_page.h"
#include "theme/quibel_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include "components/three_line_box.h"
#include <QPointer>
#include <QVBoxLayout>

CompanyCard::CompanyCard(AppState &state, bool hiddenUntilLoaded, QWidget *parent)
    : QWidget(parent), _state(state), _busy(new BusyGroup(this)), _hiddenUntilLoaded(hiddenUntilLoaded)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // As tall as its content: room to spare stays below the card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// The panel joins the layout made in the constructor. With _hiddenUntilLoaded it stays invisible
// until _loadOnce() decides.
void CompanyCard::setPanel(Panel *panel)
{
    _panel = panel;
    layout()->addWidget(panel);
    panel->setVisible(!_hiddenUntilLoaded);
}

// Returns the box for the caller to place in its panel. The form is remembered and hidden here, so
// expand() does nothing until this has run, and a second call would redirect it to the later form.
QWidget *CompanyCard::collapsible(const QString &line, const QString &opener, QWidget *form, QWidget *above)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(cardLine(line));
    if (above)
        column->addWidget(above);
    _opener = pageButton(QStringLiteral("expand"), opener, QStringLiteral("edit"));
    auto *row = new QHBoxLayout;
    row->addWidget(_opener);
    row->addStretch();
    column->addLayout(row);
    _form = form;
    _form->hide();
    column->addWidget(_form);
    connect(_opener, &QPushButton::clicked, this, &CompanyCard::expand);
    return box;
}

void CompanyCard::expand()
{
    // Opening goes one way: later calls return here and do not move the focus again.
    if (_expanded || !_form)
        return;
    _expanded = true;
    _opener->hide();
    _form->show();
    // Comes after show(), since a hidden input cannot take the keyboard focus.
    focusFirstIn(_form);
}

bool CompanyCard::saving() const
{
    return _busy->busy();
}

// The new button is handed back through `button`, so the caller can connect its own save action;
// nothing is connected here.
QWidget *CompanyCard::saveRow(QPushButton *&button)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch();
    button = new BusyButton(_busy);
    button->setObjectName(QStringLiteral("save"));
    button->setText(tr("Save"));
    button->setAccessibleName(button->text());
    button->setProperty("kind", "primary");
    button->setMinimumWidth(140);
    line->addWidget(button);
    return row;
}

void CompanyCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the card reappears, for example after a change of page, but
    // the read starts only once.
    if (_started)
        return;
    _started = true;
    QCoro::connect(_loadOnce(), this, [] {});
}

// Everything after the wait depends on load() returning normally: an exception leaving it would
// skip the reveal and the signal, so each load() has to deal with its own errors.
QCoro::Task<> CompanyCard::_loadOnce()
{
    const QPointer<CompanyCard> self(this);
    co_await load();
    if (!self)
        co_return;
    _loaded = true;
    // Decided after load(), which may have called stayHidden(). This also hides a panel that was
    // visible during the read.
    if (_panel)
        _panel->setVisible(!_hidden);
    // Emitted last, so listeners already find loaded() true and the panel's visibility settled.
    Q_EMIT loadFinished();
}

QLabel *cardLine(const QString &text)
{
    auto *line = new ThemedLabel(text, {.color = &ThemeColors::muted, .size = 13});
    line->setWordWrap(true);
    return line;
}

QCheckBox *switchBox(const QString &objectName, const QString &label)
{
    auto *box = new QCheckBox(label);
    box->setObjectName(objectName);
    box->setAccessibleName(label);
    return box;
}

LinesField::LinesField(const QString &objectName, const QString &label, bool leftToRight, QWidget *parent)
    : QWidget(parent), _edit(new ThreeLineBox({}, this)),
      _note(new ThemedLabel({}, {.color = &ThemeColors::muted, .size = 12}, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new ThemedLabel(label, {.weight = 500}, this);
    // The buddy ties the caption to the box, so a mnemonic in the label would move the focus
    // there.
    caption->setBuddy(_edit);
    column->addWidget(caption);

    _edit->setObjectName(objectName);
    _edit->setAccessibleName(label);
    _edit->setLeftToRight(leftToRight);
    column->addWidget(_edit);

    _note->setWordWrap(true);
    _note->hide();
    column->addWidget(_note);
}

QString LinesField::text() const
{
    return _edit->toPlainText();
}

void LinesField::setText(const QString &text)
{
    _edit->setPlainText(text);
}

void LinesField::setNote(const QString &note)
{
    _note->setText(note);
    // An empty note is hidden rather than left blank, so it takes no room under the box.
    _note->setVisible(!note.isEmpty());
}
