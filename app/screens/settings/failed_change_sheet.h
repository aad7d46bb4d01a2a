#pragma once

#include "failed_change.h"

#include <QWidget>

// The details of one refused change in a bottom sheet: what it was and the
// service's message in full. It closes with true when the person chose "Edit
// and resend" (offered only when `resendable`).
class FailedChangeSheet : public QWidget {
    Q_OBJECT

public:
    FailedChangeSheet(const FailedChange &change, bool resendable, QWidget *parent = nullptr);
};
