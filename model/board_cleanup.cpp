// A free track or via serves no connection when its copper island joins fewer than two
// pads, or when every pad of its island stays joined without it. Pieces already found
// count as removed for the pieces tested after them: of two parallel tracks between the
// same pads the first met is offered and the second kept.
#include "model/board_cleanup.h"

#include "model/board_nets.h"
#include "model/copper_index.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QHash>
#include <QSet>

namespace {

// The island number that marks the group being offered.
constexpr qint32 group_mark = 10;

bool is_free_track_or_via(const object_data* o)
{
    return !o->owner && (o->type == OBJ_WIRE || o->type == OBJ_VIA);
}

// Whether every pad of the island stays joined to the others without the piece.
bool island_holds_without(object_data* piece, const QVector<object_data*>& island_objects)
{
    QVector<object_data*> working;
    working.reserve(island_objects.size());
    object_data* last_pad = nullptr;
    for (object_data* o : island_objects) {
        if (o == piece) continue;
        working.append(o);
        if (o->type == OBJ_PAD) last_pad = o;
    }
    const qint32 island = piece->island;
    for (object_data* o : working) o->island = -1;
    last_pad->island = island;
    flood_copper_island_in(working, last_pad);
    bool joined = true;
    for (const object_data* o : working)
        if (o->type == OBJ_PAD && o->island != island) joined = false;
    for (object_data* o : working) o->island = island;
    return joined;
}

QList<object_data*> find_candidates_in(myGraphicsScene* scene)
{
    number_copper_islands(scene);

    const QVector<object_data*>& objects = scene->objects();
    // The copper of each island in list order, so that a piece is weighed against its own
    // island only.
    QHash<qint32, QVector<object_data*>> islands;
    for (object_data* o : objects)
        if (o->island != -1) islands[o->island].append(o);

    QList<object_data*> candidates;
    QSet<const object_data*> found;
    for (object_data* o : objects) {
        if (!is_free_track_or_via(o)) continue;
        bool useless = o->island == -1;
        if (!useless) {
            QVector<object_data*> island_objects;
            int pads = 0;
            for (object_data* p : islands.value(o->island)) {
                if (found.contains(p)) continue;
                island_objects.append(p);
                if (p->type == OBJ_PAD) ++pads;
            }
            useless = pads < 2 || island_holds_without(o, island_objects);
        }
        if (useless) {
            candidates.append(o);
            found.insert(o);
        }
    }
    return candidates;
}

} // namespace

QList<object_data*> clean_up_candidates(myGraphicsScene* scene)
{
    if (!scene) return {};
    return find_candidates_in(scene);
}

QList<object_data*> clean_up_group(const QList<object_data*>& candidates)
{
    // The first candidate and every candidate touching it, directly or through others.
    QList<object_data*> group;
    if (candidates.isEmpty()) return group;
    const QVector<object_data*> list(candidates.begin(), candidates.end());
    for (object_data* c : list) c->island = -1;
    list.first()->island = group_mark;
    flood_copper_island_in(list, list.first());
    for (object_data* c : list)
        if (c->island == group_mark) group.append(c);
    return group;
}

QVector<int> clean_up_group_numbers(const QList<object_data*>& candidates)
{
    // One index and one flood per group: each group floods from its first candidate
    // through the candidates no earlier group holds, as clean_up_group would through the
    // candidates left once the earlier groups are gone.
    const QVector<object_data*> list(candidates.begin(), candidates.end());
    QVector<int> numbers(list.size(), -1);
    if (list.isEmpty()) return numbers;
    for (object_data* c : list) c->island = -1;
    copper_index list_index;
    list_index.build(list);
    qint32 groups = 0;
    for (object_data* c : list) {
        if (c->island != -1) continue;
        c->island = ++groups;
        flood_copper_island_in(list_index, c);
    }
    for (int i = 0; i < list.size(); ++i) {
        numbers[i] = list.at(i)->island - 1;
        list.at(i)->island = -1;
    }
    return numbers;
}

void mark_clean_up_group(const QList<object_data*>& group)
{
    for (object_data* c : group) c->island = group_mark;
}
