/*
 * Seeds a generator from the milliseconds of the current UTC day and keeps one function-local
 * static generator returned by SharedRandom.
 */
#include "song/Random.h"

#include <chrono>

namespace pulsaro {

void TRandom::SeedFromClock() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto msOfDay = duration_cast<milliseconds>(now).count() % (24LL * 3600 * 1000);
    const int ms = static_cast<int>(msOfDay);
    Seed = TimeOfDaySeed(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

TRandom& SharedRandom() {
    static TRandom generator;
    return generator;
}

} // namespace pulsaro
