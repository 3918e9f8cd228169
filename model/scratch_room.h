// Scratch vectors that the board passes keep from one use to the next, so that once
// they have grown a pass allocates nothing. One that had to grow far past what an
// ordinary board needs (the net rebuild's list of pads of a board of tens of thousands
// of footprints) gives that room back when the use ends: otherwise the largest board
// ever opened is paid for again, in memory held beside the board, by everything that
// runs after it. (Painting keeps its own: a repaint of a whole board that found its
// room given back would fetch fresh pages for it on every repaint.)
#pragma once

#include <cstddef>

// Room a scratch vector keeps between uses.
constexpr std::size_t scratch_kept_bytes = std::size_t(1) << 20;

// Empties v and frees its room when that room is more than scratch_kept_bytes; leaves it
// as it is otherwise (its content too).
template <typename V> inline void give_back_large_room(V& v)
{
    if (std::size_t(v.capacity()) * sizeof(typename V::value_type) > scratch_kept_bytes) V().swap(v);
}

// Gives v's large room back when the scope it is made in ends.
template <typename V> class large_room_given_back
{
public:
    explicit large_room_given_back(V& v) : v_(v) {}
    ~large_room_given_back() { give_back_large_room(v_); }
    large_room_given_back(const large_room_given_back&) = delete;
    large_room_given_back& operator=(const large_room_given_back&) = delete;

private:
    V& v_;
};
