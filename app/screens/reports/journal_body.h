#pragma once
// The general journal: one card per entry with its lines, then the totals.

#include "core/json.h"

#include <QWidget>

// An entry's title: its number (or "#" and its id) and its date.
QString journalEntryTitle(const Json &entry);
// Its memo and reference, whichever it has, joined by " · ".
QString journalEntrySubtitle(const Json &entry);

// One entry drawn in place, without a widget per line: a long period holds
// thousands of lines.
class JournalEntryCard : public QWidget {
    Q_OBJECT

public:
    explicit JournalEntryCard(const Json &entry, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The texts drawn on a line: the account, then the debit and credit
    // shown (empty when 0).
    struct Line {
        QString account;
        QString debit;
        QString credit;
    };
    const QList<Line> &lines() const { return _lines; }
    QString title() const { return _title; }
    QString subtitle() const { return _subtitle; }

    static constexpr int amountWidth = 110;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _headerHeight() const;

    QString _title;
    QString _subtitle;
    QList<Line> _lines;
};

QWidget *journalBody(const Json &reply);
