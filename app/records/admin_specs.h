#pragma once
// The administration section of the catalogue: message templates, the team,
// the audit log, online-store connections and outgoing webhooks.

#include "resource_spec.h"

#include <QList>

// Every description of the section, in menu order.
QList<const ResourceSpec *> adminCatalog();

const ResourceSpec &messageTemplatesSpec();
const ResourceSpec &teamSpec();
const ResourceSpec &auditLogsSpec();
const ResourceSpec &storeConnectionsSpec();
const ResourceSpec &webhooksSpec();

// One change of an audit entry as read: the old and the new value around an
// arrow (a missing side as "—"), or the value's text when it is no pair.
QString auditChangeText(const Json &change);
