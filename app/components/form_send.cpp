/*
 * Sends a form's request under its busy group's hold and turns any exception into a notice over
 * the form.
 */
#include "form_send.h"

#include "busy.h"
#include "message_bar.h"
#include "page_stack.h"

#include <QPointer>

QCoro::Task<bool> sendFromForm(QWidget *form, BusyGroup &busy, const FormRequest &request)
{
    const BusyGroup::Hold hold = busy.hold();
    if (!hold)
        co_return false;
    // The form may be deleted during the wait, so it is checked again afterwards.
    const QPointer<QWidget> alive(form);
    try {
        co_await request();
    } catch (...) {
        if (alive)
            showError(form, std::current_exception());
        co_return false;
    }
    co_return bool(alive);
}

void closeFormPage(QWidget *form)
{
    if (PageStack *stack = PageStack::of(form))
        stack->pop(true);
}
