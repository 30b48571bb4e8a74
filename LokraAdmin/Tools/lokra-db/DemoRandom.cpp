/*
 * Deterministic random source: the constructor seeds four state words through splitMix, Next
 * advances them, and Int, Real and Digits map Next's output, so one seed replays one sequence.
 */
#include "LokraAdmin/Tools/lokra-db/DemoRandom.h"

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

TLokraDemoRandom::TLokraDemoRandom(std::uint64_t seed) {
    // seed is a by-value copy that splitMix advances on each call, so the four words come from
    // four consecutive steps.
    for (std::uint64_t& s : mState) s = splitMix(seed);
}

std::uint64_t TLokraDemoRandom::Next() {
    const std::uint64_t result = rotl(mState[1] * 5, 7) * 9;
    const std::uint64_t t = mState[1] << 17;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = rotl(mState[3], 45);
    return result;
}

int TLokraDemoRandom::Int(int lo, int hi) {
    // The difference is taken in 64 bits, so even Int(INT_MIN, INT_MAX) yields a span of 2^32
    // without overflow.
    const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo) + 1;
    // The high 32 bits scaled to the span: bias below 2^-32 for the small spans used here.
    return int(std::int64_t(lo) + std::int64_t(((Next() >> 32) * span) >> 32));
}

double TLokraDemoRandom::Real() { return double(Next() >> 11) * 0x1.0p-53; }

QString TLokraDemoRandom::Digits(int count) {
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i) text += QChar(u'0' + Int(0, 9));
    return text;
}
