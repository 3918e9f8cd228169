#include "editor/commands/selection_transform.h"

#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/pointer_index.h"
#include "model/prefetch.h"
#include "model/scene.h"

#include <algorithm>

namespace {

constexpr quint8 FLAGS_MOVED = FLAG_SELECTION_RECT | FLAG_SKETCH_MODE;

// Whether every node the object's bounds read lists it: then each step that moves such
// a node changes the object again, and the object's last change comes after
// everything its bounds read. An object that stands on a node without being listed
// there (a second terminal on a node) could be left bounded before its node moved,
// as the commands one after the other leave it: it is bounded at each change instead.
bool listed_where_it_stands(const object_data* o)
{
    if (o->type == OBJ_WIRE)
        return (!o->node1 || o->node1->wires.contains(const_cast<object_data*>(o))) &&
               (!o->node2 || o->node2->wires.contains(const_cast<object_data*>(o)));
    if (commands::is_terminal_kind(o->type)) return !o->node1 || o->node1->terminal == o;
    return true;
}

// The lines of a record that a change and its bounding read first.
void ask_for(const object_data* o)
{
    prefetch_head(o);
    prefetch_field(o, &object_data::index_link);
    prefetch_field(o, &object_data::bounds);
    prefetch_field(o, &object_data::type);
}

// The records the steps changed, each once, in the order they were first met, bounded
// after the last step; those not listed where they stand at each change. The records of
// the view's scene are told apart by their slots in its spatial index, in a byte each:
// a look-up by address would miss the cache for every record of a large board.
class to_bound
{
public:
    to_bound(myGraphicsView* view, int expected)
        : view(view), file_kind(view->file_kind()), index(&view->scene->spatial_index()),
          by_slot(size_t(view->scene->object_count()) + 16, 0)
    {
        objects.reserve(size_t(expected));
    }
    void add(object_data* o)
    {
        if (!o) return;
        quint8* state = state_of(o);
        if (*state == unseen) {
            *state = listed_where_it_stands(o) ? at_end : at_each_change;
            objects.push_back(o);
        }
        if (*state == at_each_change) o->update_bounds(view, file_kind);
    }
    void bound()
    {
        pointer_index<myComponent> owners_seen(int(objects.size() / 4) + 16);
        std::vector<myComponent*> owners;
        const myComponent* last = nullptr;
        const size_t count = objects.size();
        // A turn or a move of most of the board: the index is filed again once.
        const bool refiling = view->scene->begin_refiling_for(qint64(count));
        for (size_t i = 0; i < count; ++i) {
            if (i + record_prefetch_distance < count) ask_for(objects[i + record_prefetch_distance]);
            // What the bounds of a terminal or a wire read: the point of its node.
            if (i + record_prefetch_distance / 2 < count)
                prefetch_head(objects[i + record_prefetch_distance / 2]->node1);
            object_data* o = objects[i];
            if (*state_of(o) == at_end) o->update_own_bounds(view, file_kind);
            // A component's objects come one after the other.
            if (o->owner && o->owner != last && owners_seen.insert(o->owner, 0)) owners.push_back(o->owner);
            last = o->owner;
        }
        if (refiling) view->scene->end_refiling();
        for (myComponent* c : owners) c->update_bounds();
    }

private:
    enum : quint8 { unseen = 0, at_end = 1, at_each_change = 2 };
    quint8* state_of(const object_data* o)
    {
        const scene_index_link& link = o->index_link;
        if (link.index == index && link.slot >= 0) {
            const size_t slot = size_t(link.slot);
            if (slot >= by_slot.size()) by_slot.resize(std::max(slot + 1, 2 * by_slot.size()), unseen);
            return &by_slot[slot];
        }
        // Not in the scene's index (another scene's record): by its address.
        int at = others.value(o);
        if (at < 0) {
            at = int(other_states.size());
            others.insert(o, at);
            other_states.push_back(unseen);
        }
        return &other_states[size_t(at)];
    }

    myGraphicsView* view;
    quint8 file_kind;
    const scene_index* index;
    std::vector<quint8> by_slot;
    pointer_index<object_data> others;
    std::vector<quint8> other_states;
    std::vector<object_data*> objects;
};

} // namespace

selection_transform::selection_transform(transform_kind kind_, qint32 a_, qint32 b_, quint8 flag_)
    : kind(kind_), a(a_), b(b_), flag(flag_)
{
}

void selection_transform::add_node(node_data* node)
{
    steps.push_back({NODE, node});
}

void selection_transform::add_object(object_data* object)
{
    steps.push_back({OBJECT, object});
}

void selection_transform::add_component(myComponent* component)
{
    steps.push_back({COMPONENT, component});
}

void selection_transform::add_selection(object_data* object)
{
    steps.push_back({SELECTION, object});
}

std::vector<object_data*> selection_transform::objects_selected() const
{
    std::vector<object_data*> out;
    for (const step& s : steps) {
        if (s.what == OBJECT || s.what == SELECTION) {
            out.push_back(static_cast<object_data*>(s.record));
        } else if (s.what == COMPONENT) {
            const myComponent* c = static_cast<const myComponent*>(s.record);
            out.insert(out.end(), c->objects.cbegin(), c->objects.cend());
        }
    }
    return out;
}

void selection_transform::redo()
{
    run(true);
}

void selection_transform::undo()
{
    run(false);
}

void selection_transform::run(bool forward)
{
    // The transform of this direction: a move back by the opposite offset, a turn the
    // other way; a mirror is its own inverse.
    const qint32 dx = forward ? a : -a, dy = forward ? b : -b;
    const bool clockwise = forward ? flag != 0 : flag == 0;
    const auto move_point = [&](QPoint p) {
        if (kind == MOVE) return p + QPoint(dx, dy);
        if (kind == TURN) return rotate_point_90(p.x(), p.y(), a, b, clockwise);
        return mirror_point(p.x(), p.y(), a, b, flag != 0);
    };
    const auto move_object = [&](object_data* o) {
        if (kind == MOVE)
            o->move(dx, dy);
        else if (kind == TURN)
            o->rotate(a, b, clockwise, view);
        else
            o->mirror(a, b, flag != 0, view);
    };
    const quint8 record_flags = kind == MOVE ? FLAGS_MOVED : FLAGS_OBJECTS;
    const quint8 node_flags = kind == MOVE ? FLAGS_MOVED : 0;

    to_bound changed(view, int(steps.size()) * 2);
    quint8 flags = 0;
    const int n = int(steps.size());
    for (int k = 0; k < n; ++k) {
        // The records of a large selection lie scattered over the heap: those of the
        // steps ahead are asked for while this one is done.
        if (k + record_prefetch_distance < n) {
            const step& ahead =
                steps[size_t(forward ? k + record_prefetch_distance : n - 1 - k - record_prefetch_distance)];
            if (ahead.what == NODE || ahead.what == COMPONENT)
                prefetch_head(static_cast<const char*>(ahead.record));
            else
                ask_for(static_cast<const object_data*>(ahead.record));
        }
        const step& s = steps[size_t(forward ? k : n - 1 - k)];
        switch (s.what) {
        case NODE: {
            node_data* node = static_cast<node_data*>(s.record);
            node->point = move_point(node->point);
            for (object_data* w : qAsConst(node->wires)) changed.add(w);
            changed.add(node->terminal);
            flags |= node_flags;
            break;
        }
        case OBJECT: {
            object_data* o = static_cast<object_data*>(s.record);
            move_object(o);
            o->set_selected(1, view);
            changed.add(o);
            // A moved label leaves its component selected as a whole, as the drag found it.
            myComponent* owner = o->owner;
            if (kind == MOVE && owner && !view->selected_components.contains(owner)) {
                owner->selected = 1;
                view->selected_components.append(owner);
            }
            flags |= record_flags;
            break;
        }
        case COMPONENT: {
            myComponent* c = static_cast<myComponent*>(s.record);
            c->anchorpoint = move_point(c->anchorpoint);
            for (object_data* o : qAsConst(c->objects)) {
                move_object(o);
                o->set_selected(1, view);
                changed.add(o);
            }
            c->set_selected(1, view);
            flags |= record_flags;
            break;
        }
        case SELECTION:
            static_cast<object_data*>(s.record)->set_selected(1, view);
            flags |= FLAG_SELECTED_NODES;
            break;
        }
    }
    changed.bound();
    raise_view_flags(view, flags);
}
