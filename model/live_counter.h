// Counts the live records of one type. The tests read the counts to prove that
// documents, scenes and undo commands free everything they own.
#pragma once

#ifdef OSTREL_LIVE_COUNTERS
template <typename T>
struct live_counter
{
    static inline long live = 0;
    live_counter() { ++live; }
    live_counter(const live_counter&) { ++live; }
    live_counter& operator=(const live_counter&) = default;
    ~live_counter() { --live; }
};
#define OSTREL_COUNT_LIVE(T) live_counter<T> live_count_
#else
#define OSTREL_COUNT_LIVE(T) static_assert(true, "")
#endif

constexpr bool live_counters_enabled()
{
#ifdef OSTREL_LIVE_COUNTERS
    return true;
#else
    return false;
#endif
}
