#pragma once
// The demo data's random numbers: xoshiro256** seeded through splitmix64, with
// its own integer and real mappings, so that a seed gives the same data with
// every compiler and standard library (the std:: distributions do not promise that).
#include <QStringList>

#include <cstdint>

class TLokraDemoRandom {
public:
    explicit TLokraDemoRandom(std::uint64_t seed);

    std::uint64_t Next();
    // lo..hi, both included.
    int Int(int lo, int hi);
    // [0, 1)
    double Real();
    double Real(double lo, double hi) { return lo + (hi - lo) * Real(); }
    bool Chance(double probability) { return Real() < probability; }
    template <class List>
    const auto& Pick(const List& list) {
        return list[Int(0, int(std::size(list)) - 1)];
    }
    // A text of `count` decimal digits (leading zeros kept).
    QString Digits(int count);

private:
    std::uint64_t mState[4];
};
