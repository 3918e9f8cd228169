// The gates of multi-gate parts: a part is every component of the schematics that
// shares one idstamp, with its footprint on the board under the same idstamp.
#pragma once

#include "model/netlist.h"

#include <QChar>
#include <QList>
#include <QStringList>

class myComponent;

// The letter shown after the ident for a gate: gate 1 is A (the code is the gate
// number plus 64).
inline QChar gate_letter(int gate)
{
    return QChar(ushort(gate + 64));
}

// Links every gate of the sheets and every footprint of the board list of equal
// idstamp; every gate's link is null without a board (board_components null).
void link_gates_and_footprints(const QVector<sheet_lists>& sheets,
                               const QList<myComponent*>* board_components);

// The part-wide properties of a gate (link, alias, ident, value, visibility of pin
// numbers and names, ungated pins, devices, footprint) copied to a sister gate. Its
// bounds are not measured again: that depends on the sheet it stands on.
void copy_part_properties(myComponent& sister, const myComponent& gate);

// Gates of placed multi-gate parts that are not placed yet: three parallel lists, one
// row per missing gate, parts in the order their first gate is met on the sheets.
struct unplaced_gate_lists
{
    QStringList idents;
    QList<qint32> idstamps;
    QList<qint32> gates;
};
unplaced_gate_lists find_unplaced_gates(const QVector<sheet_lists>& sheets);
