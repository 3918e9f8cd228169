// Keeping the gates of a part together: the links between gates and footprints, the
// part-wide properties copied from one gate to its sisters, and the gates that are not
// placed on any sheet yet.
#include "model/gates.h"

#include "model/component.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QVector>

#include <vector>

namespace {

// The last component given for each idstamp: one flat table sized for what it will
// hold, with no allocation per entry (a project's gates and footprints are looked up
// in every netlist update, twice).
class last_of_idstamp
{
public:
    explicit last_of_idstamp(int capacity)
    {
        size_t size = 16;
        while (size < size_t(capacity) * 2) size *= 2;
        mask_ = size - 1;
        slots_.resize(size);
    }
    void set(qint32 idstamp, myComponent* component)
    {
        slot& s = find(idstamp);
        if (!s.component) ++count_;
        s.idstamp = idstamp;
        s.component = component;
    }
    myComponent* value(qint32 idstamp) const { return find(idstamp).component; }
    bool empty() const { return count_ == 0; }

private:
    struct slot
    {
        qint32 idstamp = 0;
        myComponent* component = nullptr; // null: a free slot
    };
    slot& find(qint32 idstamp) const
    {
        size_t i = (quint32(idstamp) * 2654435761u) & mask_;
        while (slots_[i].component && slots_[i].idstamp != idstamp) i = (i + 1) & mask_;
        return slots_[i];
    }
    mutable std::vector<slot> slots_;
    size_t mask_ = 0;
    int count_ = 0;
};

} // namespace

void link_gates_and_footprints(const QVector<sheet_lists>& sheets,
                               const QList<myComponent*>* board_components)
{
    for (const sheet_lists& sheet : sheets)
        for (myComponent* c : *sheet.components) c->link = nullptr;
    // Without a board no gate has a footprint.
    if (!board_components) return;

    // Every footprint in board order links to each gate of its idstamp in sheet order,
    // and each such gate back to it: a footprint ends on the last gate met, a gate on
    // the last footprint of its idstamp. The same result by two lookups, without
    // comparing every footprint with every gate. Plain equality, for any idstamp.
    int gates = 0;
    for (const sheet_lists& sheet : sheets) gates += sheet.components->size();
    last_of_idstamp last_gate(gates);
    for (const sheet_lists& sheet : sheets)
        for (myComponent* c : *sheet.components) last_gate.set(c->idstamp, c);
    last_of_idstamp last_footprint(board_components->size());
    for (myComponent* footprint : *board_components) {
        footprint->link = last_gate.value(footprint->idstamp);
        if (footprint->link) last_footprint.set(footprint->idstamp, footprint);
    }
    if (last_footprint.empty()) return;
    for (const sheet_lists& sheet : sheets)
        for (myComponent* c : *sheet.components) c->link = last_footprint.value(c->idstamp);
}

void copy_part_properties(myComponent& c, const myComponent& gate)
{
    c.link = gate.link;
    c.alias = gate.alias;
    c.name = gate.name;
    c.value = gate.value;
    c.pinnumbervisible = gate.pinnumbervisible;
    c.pinnamevisible = gate.pinnamevisible;
    c.ungatedpins = gate.ungatedpins;
    c.devices = gate.devices;
    c.footprintlink = gate.footprintlink;
}

unplaced_gate_lists find_unplaced_gates(const QVector<sheet_lists>& sheets)
{
    unplaced_gate_lists unplaced_gates;
    struct part_row
    {
        QString ident;
        qint32 idstamp;
        qint32 gates;
    };
    QVector<part_row> parts;
    QSet<qint32> recorded;
    // Which gate numbers of which idstamps stand on a sheet.
    QSet<QPair<qint32, qint32>> placed;
    for (const sheet_lists& sheet : sheets) {
        for (const myComponent* c : *sheet.components) {
            placed.insert(qMakePair(c->idstamp, c->part));
            if (c->partcount == 0 || recorded.contains(c->idstamp)) continue;
            recorded.insert(c->idstamp);
            parts.append({c->name, c->idstamp, c->partcount});
        }
    }
    for (const part_row& p : parts) {
        for (qint32 d = 1; d <= p.gates; ++d) {
            if (placed.contains(qMakePair(p.idstamp, d))) continue;
            unplaced_gates.idents.append(p.ident);
            unplaced_gates.idstamps.append(p.idstamp);
            unplaced_gates.gates.append(d);
        }
    }
    return unplaced_gates;
}
