/*
 * Gives a page a shortcut on the platform's cancel key that asks the page's stack to go back.
 */
#include "leave_key.h"

#include "components/page_stack.h"

#include <QShortcut>

void leaveOnEscape(QWidget *page)
{
    auto *key = new QShortcut(QKeySequence::Cancel, page);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, page, [page] {
        if (PageStack *stack = PageStack::of(page))
            stack->goBack();
    });
}
