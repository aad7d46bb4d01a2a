/*
 * Shows one refused change as a column of label and value pairs above a row of buttons. Everything
 * is built once in the constructor from the change's facts, and nothing is kept in members. The
 * buttons don't act on the change themselves: each looks up the enclosing bottom sheet and
 * finishes it with false or true, and whoever opened the sheet acts on that answer.
 */
#include "failed_change_sheet.h"

#include "components/bottom_sheet.h"
#include "components/ui.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SettingsPage)
};

} // namespace

FailedChangeSheet::FailedChangeSheet(const FailedChange &change, bool resendable, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("failedChangeSheet"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(new SectionTitle(Tr::tr("Details")));

    auto *facts = new QGridLayout;
    facts->setHorizontalSpacing(16);
    facts->setVerticalSpacing(8);
    facts->setColumnStretch(1, 1);
    for (const auto &[label, value] : change.facts()) {
        // An empty QGridLayout already reports one row, so the facts land in rows 1, 2, 3 and row
        // 0 stays empty. Both widgets must use the same `row`, as adding the caption raises the
        // count.
        const int row = facts->rowCount();
        auto *caption = new ThemedLabel(label, {.color = &ThemeColors::muted});
        caption->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        auto *text = new ThemedLabel(value);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        facts->addWidget(caption, row, 0);
        facts->addWidget(text, row, 1);
    }
    column->addLayout(facts);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(Tr::tr("Close"));
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, [this] {
        // The sheet is looked up at the click, as this widget may not be inside one yet while it
        // is being built.
        if (BottomSheet *sheet = BottomSheet::of(this))
            sheet->finish(false);
    });
    buttons->addWidget(close);
    if (resendable) {
        auto *resend = new QPushButton(Tr::tr("Edit and resend"));
        resend->setObjectName(QStringLiteral("resend"));
        resend->setProperty("kind", "primary");
        connect(resend, &QPushButton::clicked, this, [this] {
            if (BottomSheet *sheet = BottomSheet::of(this))
                sheet->finish(true);
        });
        buttons->addWidget(resend);
    }
    column->addLayout(buttons);
}
