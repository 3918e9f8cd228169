// Passes over a whole large document read records that lie scattered over the heap, so
// that on a board of tens of thousands of footprints each record costs a trip to memory.
// A pass asks for the records a few turns ahead of the one it reads, and for what those
// point at a few turns later still: the trips overlap instead of following each other.
// Nothing is read through these; a pointer that is null asks for nothing.
#pragma once

#include <QList>

#include <cstring>

// How many turns ahead a pass asks for what it will read. A record whose pointers are
// followed is asked for a distance or two earlier still, so that its pointers are in
// when the records they name are asked for.
constexpr int record_prefetch_distance = 16;

// The cache line of the record's first fields.
template <typename T> inline void prefetch_head(const T* record)
{
    if (record) __builtin_prefetch(record);
}

// The cache line of one field of the record.
template <typename T, typename F> inline void prefetch_field(const T* record, F T::*field)
{
    if (record) __builtin_prefetch(&(record->*field));
}

// The cache line of a list's contents, its header and first elements: the list object
// itself holds one pointer to them, read here without following it.
template <typename T> inline void prefetch_contents(const QList<T>& list)
{
    static_assert(sizeof(list) == sizeof(const void*), "a QList is one pointer");
    const void* contents;
    std::memcpy(&contents, static_cast<const void*>(&list), sizeof contents);
    if (contents) __builtin_prefetch(contents);
}
