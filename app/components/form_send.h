#pragma once
// How a form sends what was typed: once at a time (its busy group), a
// refusal shown over the form, which stays open with everything typed, and
// the form's page closed once the service took it.

#include "core/json.h"

#include <QCoroTask>

#include <functional>

class BusyGroup;
class QWidget;

using FormRequest = std::function<QCoro::Task<Json>()>;

// Runs `request` while `busy` holds; the caller keeps `request` alive across
// the wait (a named local: GCC 12 destroys a temporary built inside a
// co_await's arguments twice). True when the service took it and the
// form is still there; false when a request of the form was already running,
// the service refused (its message is shown) or the form went away.
QCoro::Task<bool> sendFromForm(QWidget *form, BusyGroup &busy, const FormRequest &request);

// Closes the page of the stack that holds `form`, telling the page below
// that something changed.
void closeFormPage(QWidget *form);
