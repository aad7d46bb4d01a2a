#pragma once

#include "tappable.h"

class ThemedLabel;

// A secondary action that reads as a link: its text in the primary colour,
// no frame ("Forgot password?", "Resend code"). It is a button for the
// keyboard and for assistive technology; disabled, it turns muted.
class LinkButton : public Tappable {
    Q_OBJECT

public:
    explicit LinkButton(const QString &text, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _restyle();

    ThemedLabel *_label;
};
