// Passes over a whole large document read records that lie scattered over the heap, so
// that on a board of tens of thousands of footprints each record costs a trip to memory.
// A pass asks for the records a few turns ahead of the one it reads, and for what those
// point at a few turns later still: the trips overlap instead of following each other.
// Nothing is read through these; a pointer that is null asks for nothing.
#pragma once

#include <cstddef>

// How many records ahead a pass asks for; twice that for the records a pointer leads to.
constexpr int record_prefetch_distance = 16;

// Every cache line of the record.
template <typename T> inline void prefetch_whole(const T* record)
{
    if (!record) return;
    const char* p = reinterpret_cast<const char*>(record);
    for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(p + at);
}

// The cache line of the record's first fields.
template <typename T> inline void prefetch_head(const T* record)
{
    if (record) __builtin_prefetch(record);
}
