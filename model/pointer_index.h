// A number for each of a set of records, looked up by the record's address: the
// commands that take a whole board's records out and back ask "is this one of them,
// and which" once per record of the document. One flat table, sized once for the
// records it will hold, with no allocation per record (a QHash allocates a node for
// each, and freeing a hundred thousand of them costs more than the lookups). A walk of
// a whole document asks mostly about records outside the span of the addresses ever
// put in, which two comparisons tell before any look-up.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

template <typename T> class pointer_index
{
public:
    // Room for up to `capacity` records without growing.
    explicit pointer_index(int capacity = 0) { reserve(capacity); }

    // Empty, with room for up to `capacity` records without growing.
    void reserve(int capacity)
    {
        size_t size = 16;
        while (size < size_t(capacity) * 2) size *= 2;
        mask_ = size - 1;
        slots_.assign(size, slot{});
        count_ = 0;
        low_ = high_ = nullptr;
    }
    // Empty, keeping its room.
    void clear()
    {
        if (count_ == 0) return;
        std::fill(slots_.begin(), slots_.end(), slot{});
        count_ = 0;
        low_ = high_ = nullptr;
    }

    // False, and nothing changed, when the record is in already.
    bool insert(const T* record, int value)
    {
        size_t i = home(record);
        while (slots_[i].record) {
            if (slots_[i].record == record) return false;
            i = (i + 1) & mask_;
        }
        slots_[i] = {record, value};
        const std::less<const T*> before;
        if (!low_ || before(record, low_)) low_ = record;
        if (!high_ || before(high_, record)) high_ = record;
        if (++count_ * 2 > slots_.size()) grow();
        return true;
    }

    // The record's value, or -1 when it is not in.
    int value(const T* record) const
    {
        const std::less<const T*> before;
        if (!record || !low_ || before(record, low_) || before(high_, record)) return -1;
        for (size_t i = home(record);; i = (i + 1) & mask_) {
            if (slots_[i].record == record) return slots_[i].value;
            if (!slots_[i].record) return -1;
        }
    }
    bool contains(const T* record) const { return value(record) >= 0; }

    // False when the record was not in. The records after it in its run move up into the
    // gap where their own place allows, so that no lookup stops short of them.
    bool erase(const T* record)
    {
        if (!record || slots_.empty()) return false;
        size_t i = home(record);
        while (slots_[i].record != record) {
            if (!slots_[i].record) return false;
            i = (i + 1) & mask_;
        }
        size_t gap = i;
        for (size_t j = (gap + 1) & mask_; slots_[j].record; j = (j + 1) & mask_) {
            // A record may fill the gap when the gap lies on its way from its home to j.
            const size_t h = home(slots_[j].record);
            if (((j - h) & mask_) >= ((j - gap) & mask_)) {
                slots_[gap] = slots_[j];
                gap = j;
            }
        }
        slots_[gap] = slot{};
        --count_;
        return true;
    }
    int size() const { return int(count_); }

private:
    struct slot
    {
        const T* record = nullptr;
        int value = -1;
    };

    size_t home(const T* record) const
    {
        // Records are at least 8 bytes apart; the multiplication spreads the rest.
        const std::uint64_t key = std::uint64_t(reinterpret_cast<std::uintptr_t>(record)) >> 3;
        return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }

    void grow()
    {
        std::vector<slot> old;
        old.swap(slots_);
        slots_.resize(old.size() * 2);
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const slot& s : old)
            if (s.record) insert(s.record, s.value);
    }

    std::vector<slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
    // The lowest and highest address put in since the table was last emptied (records
    // taken out leave it as wide as it was).
    const T* low_ = nullptr;
    const T* high_ = nullptr;
};
