#pragma once
// The address of an outside service from its host setting and its path: a
// host that names its scheme ("http://127.0.0.1:8080") is taken as it is,
// any other gets "https://" in front. Only a real scheme counts: a host such
// as "httpserver.local" still needs one.
#include <QString>

QString ZelServiceURL(const QString& host, const QString& path);

class QUrl;
// Whether an address may carry anything worth protecting: https, or plain
// http to this machine (a loopback address or "localhost"), where nothing
// leaves it.
bool ZelHttpsOrLoopbackURL(const QUrl& url);
