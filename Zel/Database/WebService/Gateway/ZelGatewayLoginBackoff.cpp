/*
 * Slows down repeated failed logins using two tables of failure counts and last-failure times: one
 * keyed by lowercased login, one by the address's text. Failed adds to both tables, and Succeeded
 * clears only the login's entry. Wait returns the longer of the two remaining waits, so either a
 * much-tried name or a much-trying address alone holds a login back. failed prunes long-idle
 * entries and evicts the oldest when a table is full, keeping each table to at most kMostEntries.
 */
#include "Zel/Database/WebService/Gateway/ZelGatewayLoginBackoff.h"

#include <algorithm>

namespace {
using namespace std::chrono_literals;

// Entries kept before the forgotten ones are cleared out, and at most.
constexpr std::size_t kPruneAbove = 4096;
constexpr std::size_t kMostEntries = 65536;
}  // namespace

TZelGatewayLoginBackoff::TZelGatewayLoginBackoff(int freeUserFailures, int freeAddressFailures,
                                                 std::chrono::milliseconds maxWait)
    : mFreeUserFailures(freeUserFailures), mFreeAddressFailures(freeAddressFailures), mMaxWait(maxWait) {}

std::chrono::milliseconds TZelGatewayLoginBackoff::wait(const TTable& table, const QString& key, int free,
                                                        TClock::time_point now) const {
    const auto found = table.find(key);
    // Counts up to free give no wait. With free 3, the 4th failure waits 1 s, the 5th 2 s and the
    // 6th 4 s, each measured from the last failure and capped at mMaxWait.
    if (found == table.end() || found->second.Count <= free) return 0ms;
    // 1 s after the first failure beyond the free ones, doubling, up to the longest wait.
    const int doublings = std::min(found->second.Count - free - 1, 30);
    const std::chrono::milliseconds delay =
        std::min<std::chrono::milliseconds>(1000ms * (qint64(1) << doublings), mMaxWait);
    // This is the time left until Last plus delay. Once that point has passed the difference is
    // negative and is clamped to zero.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(found->second.Last + delay - now);
    return std::max(left, 0ms);
}

std::chrono::milliseconds TZelGatewayLoginBackoff::Wait(const QString& user, const QHostAddress& address,
                                                        TClock::time_point now) const {
    // Lowercasing the login makes "ADMIN" and "admin" share one count.
    return std::max(wait(mUsers, user.toLower(), mFreeUserFailures, now),
                    wait(mAddresses, address.toString(), mFreeAddressFailures, now));
}

void TZelGatewayLoginBackoff::failed(TTable& table, const QString& key, TClock::time_point now) {
    // A failure long after the last one starts afresh.
    const auto forgotten = [&](const TFailures& f) { return now - f.Last > 2 * mMaxWait; };
    if (table.size() > kPruneAbove) std::erase_if(table, [&](const auto& entry) { return forgotten(entry.second); });
    // If the table is still full, the entry with the oldest last failure is dropped, so new names
    // cannot grow it past kMostEntries.
    if (table.size() >= kMostEntries)
        table.erase(std::min_element(table.begin(), table.end(),
                                     [](const auto& a, const auto& b) { return a.second.Last < b.second.Last; }));
    // For a new key, operator[] creates an entry with Count 0, so its first failure counts as 1.
    TFailures& f = table[key];
    if (forgotten(f)) f.Count = 0;
    ++f.Count;
    f.Last = now;
}

void TZelGatewayLoginBackoff::Failed(const QString& user, const QHostAddress& address, TClock::time_point now) {
    failed(mUsers, user.toLower(), now);
    failed(mAddresses, address.toString(), now);
}

// The address keeps its count, so a correct password from one address does not clear that
// address's earlier failures.
void TZelGatewayLoginBackoff::Succeeded(const QString& user) { mUsers.erase(user.toLower()); }
