#pragma once
// Failed logins at the gateway slow down further tries, for the login name
// (known or not) and for the address they come from: after the free
// failures each further one doubles the wait before the next try, up to
// the longest wait. A successful login clears its name's failures, not its
// address's. Failures are forgotten a while after the last one, and the
// table stays bounded however many names are tried.
#include <QHostAddress>
#include <QString>

#include <chrono>
#include <map>

class TZelGatewayLoginBackoff {
public:
    using TClock = std::chrono::steady_clock;

    TZelGatewayLoginBackoff(int freeUserFailures, int freeAddressFailures, std::chrono::milliseconds maxWait);

    // How long a login of user from address must wait still; zero: it may be tried.
    std::chrono::milliseconds Wait(const QString& user, const QHostAddress& address, TClock::time_point now) const;
    void Failed(const QString& user, const QHostAddress& address, TClock::time_point now);
    void Succeeded(const QString& user);

private:
    struct TFailures {
        int Count = 0;
        TClock::time_point Last;
    };
    using TTable = std::map<QString, TFailures>;

    std::chrono::milliseconds wait(const TTable& table, const QString& key, int free, TClock::time_point now) const;
    void failed(TTable& table, const QString& key, TClock::time_point now);

    int mFreeUserFailures;
    int mFreeAddressFailures;
    std::chrono::milliseconds mMaxWait;
    TTable mUsers;
    TTable mAddresses;
};
