// Keeping the gates of a part together: the links between gates and footprints, the
// part-wide properties copied from one gate to its sisters, and the gates that are not
// placed on any sheet yet.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"

#include <QHash>
#include <QSet>

void win_main::link_components()
{
    for (myGraphicsView* view : schematic_views)
        for (myComponent* c : view->components) c->link = nullptr;
    // Without a board no gate has a footprint.
    if (!board_view) return;

    // Every footprint in board order links to each gate of its idstamp in sheet order,
    // and each such gate back to it: a footprint ends on the last gate met, a gate on
    // the last footprint of its idstamp. The same result by two lookups, without
    // comparing every footprint with every gate. Plain equality, for any idstamp.
    QHash<qint32, myComponent*> last_gate;
    for (myGraphicsView* view : schematic_views)
        for (myComponent* c : view->components) last_gate.insert(c->idstamp, c);
    QHash<qint32, myComponent*> last_footprint;
    for (myComponent* footprint : board_view->components) {
        footprint->link = last_gate.value(footprint->idstamp, nullptr);
        if (footprint->link) last_footprint.insert(footprint->idstamp, footprint);
    }
    if (last_footprint.isEmpty()) return;
    for (myGraphicsView* view : schematic_views)
        for (myComponent* c : view->components) c->link = last_footprint.value(c->idstamp, nullptr);
}

void win_main::part_update_all(myComponent* gate)
{
    if (!gate) return;
    // Label bounds depend on the document they are measured in (a board ident takes the
    // board's ident height): each sister gate is measured in its own sheet.
    myGraphicsView* const view_before = active_view;
    myGraphicsScene* const scene_before = active_scene;
    for (myGraphicsView* view : schematic_views) {
        for (myComponent* c : view->components) {
            if (c == gate || c->idstamp != gate->idstamp) continue;
            c->link = gate->link;
            c->alias = gate->alias;
            c->name = gate->name;
            c->value = gate->value;
            c->pinnumbervisible = gate->pinnumbervisible;
            c->pinnamevisible = gate->pinnamevisible;
            c->ungatedpins = gate->ungatedpins;
            c->devices = gate->devices;
            c->footprintlink = gate->footprintlink;
            active_view = view;
            active_scene = view->scene;
            for (object_data* o : c->objects) o->update_bounds();
            c->update_bounds();
        }
    }
    active_view = view_before;
    active_scene = scene_before;
}

void win_main::part_available()
{
    unplaced_gates = unplaced_gate_lists();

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
    for (const myGraphicsView* view : schematic_views) {
        for (const myComponent* c : view->components) {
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
}
