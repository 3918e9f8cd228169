// A view's list of selected records (free objects or components), in the order they
// were selected, with removal in constant time: deselecting on a board of forty
// thousand parts must not walk the list. Each record keeps its slot in the list
// (selection_slot); a removal leaves a hole there, and the holes are squeezed out, in
// one pass that keeps the order, the next time anything reads the list by position.
// Counting needs no squeezing.
//
// The record type has a member `qint32 selection_slot`, reached through
// selection_slot_of (defined beside the record, so that a file that only names the
// record can use the list). A record stands in the
// selection list of its own document's view; a slot is only trusted when the list
// holds the record there, so the list never reads a record it does not hold (records
// may be deleted before the list is cleared), and a record listed by hand twice is
// found by a search, as in a plain list.
#pragma once

#include <QList>

class myComponent;
struct object_data;
qint32& selection_slot_of(object_data* record);
qint32& selection_slot_of(myComponent* record);

template <typename T> class selection_list
{
public:
    using const_iterator = typename QList<T*>::const_iterator;

    selection_list() = default;
    selection_list(const selection_list&) = delete;
    selection_list& operator=(const selection_list&) = delete;

    bool isEmpty() const { return live_ == 0; }
    int size() const { return live_; }
    int count() const { return live_; }

    bool contains(const T* record) const
    {
        if (record && at_own_slot(record)) return true;
        for (const T* r : slots_)
            if (r && r == record) return true;
        return false;
    }

    // Read by position: the holes go first.
    const_iterator begin() const { return squeezed().cbegin(); }
    const_iterator end() const { return squeezed().cend(); }
    T* at(int i) const { return squeezed().at(i); }
    T* first() const { return squeezed().first(); }
    T* last() const { return squeezed().last(); }
    // The records in selection order; shares the list's storage until either changes.
    operator QList<T*>() const { return squeezed(); }

    void append(T* record)
    {
        if (at_own_slot(record)) listed_twice_ = true;
        selection_slot_of(record) = slots_.size();
        slots_.append(record);
        ++live_;
    }

    // Every occurrence out; the number taken.
    int removeAll(T* record)
    {
        if (!record || live_ == 0) return 0;
        if (!listed_twice_ && at_own_slot(record)) {
            qint32& slot = selection_slot_of(record);
            slots_[slot] = nullptr;
            slot = -1;
            ++holes_;
            --live_;
            return 1;
        }
        int removed = 0;
        for (int i = 0; i < slots_.size(); ++i)
            if (slots_.at(i) && slots_.at(i) == record) {
                slots_[i] = nullptr;
                ++removed;
            }
        holes_ += removed;
        live_ -= removed;
        return removed;
    }

    // Forgets every record without reading any: they may be gone already.
    void clear()
    {
        slots_.clear();
        live_ = 0;
        holes_ = 0;
        listed_twice_ = false;
    }

    bool operator==(const QList<T*>& other) const { return squeezed() == other; }
    bool operator!=(const QList<T*>& other) const { return !(*this == other); }
    friend bool operator==(const QList<T*>& a, const selection_list& b) { return b == a; }
    friend bool operator!=(const QList<T*>& a, const selection_list& b) { return !(b == a); }

private:
    bool at_own_slot(const T* record) const
    {
        const int s = selection_slot_of(const_cast<T*>(record));
        return s >= 0 && s < slots_.size() && slots_.at(s) == record;
    }

    const QList<T*>& squeezed() const
    {
        if (holes_ == 0) return slots_;
        QList<T*> kept;
        kept.reserve(live_);
        for (T* r : qAsConst(slots_))
            if (r) {
                selection_slot_of(r) = kept.size();
                kept.append(r);
            }
        slots_ = kept;
        holes_ = 0;
        return slots_;
    }

    mutable QList<T*> slots_; // selection order; null where a record was taken out
    int live_ = 0;
    mutable int holes_ = 0;
    bool listed_twice_ = false;
};
