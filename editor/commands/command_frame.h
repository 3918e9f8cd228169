// What the undo commands of a document share.
//
// Every change to a schematic's or board's objects, components, nodes or page is an
// undo command (a QUndoCommand subclass of its own, lower-case as the action it does),
// pushed on the document view's undo_stack. Pushing runs redo at once; from then on the
// stack owns the command. The rules every command keeps:
//
// - It acts on `view`, the document whose undo stack it was pushed on, and that
//   view's scene (editor/commands/view_command.h).
// - A constructor only captures values. The document changes in redo and undo, which
//   never fail and never repaint: they raise the view flags below instead.
// - The undo driver (win_main::edit_undo, edit_redo) deselects everything before a
//   step, so a command selects what must be selected after it and leaves the rest.
// - Ownership goes with the state. A record that redo takes out of the document (out
//   of the scene, the component list or the node list) belongs to the command while it
//   is done; a record that redo brings in belongs to it while it is undone (a command
//   never run counts as undone). The destructor deletes exactly what the command owns
//   in its state at that moment; every command keeps a `done` flag for it. A record is
//   out of its document through one command at a time, so none is deleted twice.
// - Undo puts back exactly what redo changed: taken-out objects return to their place
//   in the scene, unlisted nodes and components to their place in their lists. A
//   document whose commands are all undone therefore draws and saves as it did.
// - Nothing that leaves the document stays selected, and a schematic gate's link to
//   its footprint (or back) never names a component that is out of its document.
//
// A new command, in the family file of its kind: derive from view_command, keep the
// records it changes and a `done` flag, and in redo and undo go through the helpers
// below, which keep these rules. For instance, one that takes objects out:
//
//     void redo() { for (o : objects) { int p; if (commands::take_out(view, o, &p)) taken.append({o, p}); }
//                   done = true; raise_view_flags(view, FLAGS_OBJECTS); }
//     void undo() { commands::put_back_all(view, taken, true); taken.clear(); done = false;
//                   raise_view_flags(view, FLAGS_OBJECTS); }
//     ~cmd()      { if (done) for (const auto& t : taken) delete t.record; }
//
// Its tests push it through ROUND_TRIP (tests/support/document_check.h).
//
// The helpers below act on the view they are given and its scene.
#pragma once

#include <QList>
#include <QSet>
#include <QVector>

class myComponent;
class myGraphicsView;
struct node_data;
struct object_data;

// --- View flags ---
// Set (never cleared) on the command's view at the end of redo and undo; their consumers
// rebuild what they stand for at the next paint or query.
enum view_flag : quint8 {
    FLAG_RATSNEST = 1,       // ratsnest_dirty: the board's ratsnest is rebuilt
    FLAG_SELECTION_RECT = 2, // selection_rect_dirty: the selection rectangle is measured again
    FLAG_SKETCH_MODE = 4,    // ground_plane_sketch_mode: planes shown as outlines, fills are stale
    FLAG_SELECTED_NODES = 8, // selected_nodes_dirty: the nodes that move with the selection
};
// Commands that change objects: the copper may have changed, so the ratsnest and the
// ground-plane fills are stale.
constexpr quint8 FLAGS_OBJECTS = FLAG_RATSNEST | FLAG_SELECTION_RECT | FLAG_SKETCH_MODE;
void raise_view_flags(myGraphicsView* view, quint8 flags);

namespace commands {

// A record taken out of a list, and where it stood: its index in the view's list, or its
// place in the scene (myGraphicsScene::take_object).
template <typename T> struct taken
{
    T* record = nullptr;
    int place = -1;
};
using taken_objects = QVector<taken<object_data>>;
using taken_nodes = QVector<taken<node_data>>;
using taken_components = QVector<taken<myComponent>>;

// --- Objects in the scene ---
// Out of the scene, deselected and no longer moving first: nothing out of the document
// stays selected or part of a drag. Gives
// false when the object was not in the scene (then nobody may count it as taken).
bool take_out(myGraphicsView* view, object_data* object, int* place);
// Back at its place; selected when the flag says so.
void put_back(myGraphicsView* view, object_data* object, int place, bool select);
// take_out for each in turn, in one pass over the layers they stand on.
taken_objects take_out_all(myGraphicsView* view, const QList<object_data*>& objects);
// Undoes takes in the reverse order, so that every object finds its place again; in one
// pass, as take_out_all.
void put_back_all(myGraphicsView* view, const taken_objects& objects, bool select);

// --- Nodes and components in the view's lists ---
// Appends; a new record is never listed yet, so the list is not searched.
void list_node(myGraphicsView* view, node_data* node);
// Out of the node list and the node selection (no longer moving), searched from the
// end, where recent records stand; the index it had, -1 when it was not listed.
int unlist_node(myGraphicsView* view, node_data* node);
void relist_node(myGraphicsView* view, node_data* node, int index);
// Many at once: at most one pass over the list, whatever their number, and only over
// the end that holds them (a record is listed once). The result holds the records that
// were listed, by ascending index; relisting it restores the list exactly.
taken_nodes unlist_nodes(myGraphicsView* view, const QSet<node_data*>& which);
// The same for the nodes of the list, as a set (one listed twice counts once).
taken_nodes unlist_nodes(myGraphicsView* view, const QVector<node_data*>& which);
void relist_nodes(myGraphicsView* view, const taken_nodes& nodes);
// Components go through these, which keep the index of listed components
// (editor/commands/component_index.h) up to date.
void list_component(myGraphicsView* view, myComponent* component);
taken_components unlist_components(myGraphicsView* view, const QSet<myComponent*>& which);
// The same for the components of the list, as a set (one listed twice counts once).
taken_components unlist_components(myGraphicsView* view, const QList<myComponent*>& which);
void relist_components(myGraphicsView* view, const taken_components& components);
bool is_listed(myGraphicsView* view, const node_data* node);

// --- Links of wires and terminals ---
bool is_terminal_kind(quint8 type); // pin, pad, via, port, power symbol
// The wire in the wire lists of both its nodes, each once.
void link_wire(object_data* wire);
// Out of both its nodes' wire lists, every occurrence.
void unlink_wire(object_data* wire);
// Makes a terminal object the terminal of its node; gives the terminal it replaced
// (null when it replaced nothing or itself), for stand_down.
object_data* stand_up(object_data* object);
// The node's terminal back to what it was, when it still names the object.
void stand_down(object_data* object, object_data* previous);
// The wire list entry at index i, or at the end; nothing when the list holds it.
void insert_wire(node_data* node, object_data* wire, int index);

// Each node's terminal and wires rebuilt from the scene as it is now, in scene order:
// the last pin, pad, via, port or power object standing on the node becomes its
// terminal, every wire ending at it joins its wire list. One walk of the scene serves
// all the nodes.
void rebuild_node_links(myGraphicsView* view, const QList<node_data*>& nodes);
// The same, where the document was whole before the change and the change only took
// objects out of the scene or put back those returned: every listed object that points
// at one of the nodes is then among their links or the returned ones, and only those
// are read, not the whole scene.
void rebuild_node_links_near(myGraphicsView* view, const QList<node_data*>& nodes,
                             const QList<object_data*>& returned = QList<object_data*>());

// --- Gate and footprint links across documents ---
// What a command changed in the links of listed components, for putting it back.
struct link_change
{
    myComponent* component;
    myComponent* before;
    myComponent* after;
    // A footprint that loses its gate loses its pad nets with it, as the next net rebuild
    // would clear them, but here undoably: the nets its pads' nodes had, in pad order,
    // and the nets the change gave them. Putting back restores a pad's net only while it
    // is as the change left it: an undo of another document (an update's pad nets) may
    // have given it its net back since.
    QVector<qint32> pad_nets;
    QVector<qint32> pad_nets_after;
    // An unlinking replaces the nets the footprint keeps for its relinking; putting it
    // back gives the pads those it keeps now and restores the ones it kept before.
    QVector<qint32> kept_before;
};
using link_changes = QVector<link_change>;
// Components leaving their document: every listed component linked to one of them is
// unlinked.
void unlink_partners(myGraphicsView* view, const QList<myComponent*>& leaving, link_changes& made);
// Components (back) in their document: a link to a component that is not listed in any
// document is cleared, and one left without a link links the listed partner of its part
// (same idstamp, gate and footprint), as relinking would.
void check_links(myGraphicsView* view, const QList<myComponent*>& entering, link_changes& made);
// The link set, when the component is listed.
void set_link(myGraphicsView* view, myComponent* component, myComponent* before, myComponent* to, link_changes& made);
// Puts back, latest first, what is still as the change left it; then forgets the list.
// A component no longer listed anywhere is not touched (it may be gone).
void revert_links(myGraphicsView* view, link_changes& made);
// Where the net of a pad's node is kept: on the node, or, while the pad's footprint has
// no gate, with the nets the footprint gets back when its part returns. An unlinked
// footprint's pads carry no net (the board nets clear them), so a change made then is
// kept for the relinking instead of being lost with the next rebuild.
qint32& pad_net_slot(myGraphicsView* view, node_data* node);

// Deletes a component that a command owns, with its objects.
void delete_component(myGraphicsView* view, myComponent* component);

} // namespace commands

// The node's terminal and wire list rebuilt from the view's scene (the deleting commands
// use the batch form above).
void node_rebuild_links(myGraphicsView* view, node_data* node);
