#pragma once
// The pieces of the screens that descriptions name instead of building them
// (the description layer knows no widgets): extra detail sections, what the
// form shows after a creation, and dedicated creation screens. A piece that
// belongs to a screen not built yet has no builder, so "Create" is not offered
// for a kind whose creation screen is missing, and a test can tell a piece
// still to build from a forgotten one.

#include "records/resource_spec.h"

#include <QCoroTask>

class QWidget;

using SectionBuilder = QWidget *(*)(AppState &state, const Json &row);
using CreatedNotice = QCoro::Task<> (*)(QWidget *context, Json reply);
using CreationBuilder = QWidget *(*)(AppState &state, const ResourceSpec &spec);

// Nothing for `none` and for pieces still to build.
SectionBuilder sectionBuilder(DetailSection section);
CreatedNotice createdNotice(AfterCreate notice);
CreationBuilder creationBuilder(CreateScreen screen);

// A dialog that shows a generated text (an address, a secret) for copying.
QCoro::Task<> showCopyable(QWidget *context, QString title, QString text);
