#pragma once
// The simulators' /admin/ addresses change what they answer, so a web page
// in a browser on the same machine must not reach them: a page can send a
// form (not JSON) without asking, and a name it controls can be made to
// point at 127.0.0.1. Only a request to this machine by name (a Host of a
// loopback address or "localhost", any port) is answered, and a body only
// as JSON (Content-Type application/json).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Why the request with these headers is refused; empty when it may be answered.
QString ZelAdminRequestRefusal(const QList<QPair<QByteArray, QByteArray>>& headers, bool hasBody);
