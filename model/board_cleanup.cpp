// A free track or via serves no connection when its copper island joins fewer than two
// pads, or when every pad of its island stays joined without it. Pieces already found
// count as removed for the pieces tested after them: of two parallel tracks between the
// same pads the first met is offered and the second kept.
#include "model/board_cleanup.h"

#include "model/board_nets.h"
#include "model/clearance.h"
#include "model/copper_index.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <algorithm>
#include <vector>

namespace {

// The island number that marks the group being offered.
constexpr qint32 group_mark = 10;

bool is_free_track_or_via(const object_data* o)
{
    return !o->owner && (o->type == OBJ_WIRE || o->type == OBJ_VIA);
}

// Whether a flood from the object would enter the other (objects_keep_clearance with
// the clearances at 0).
bool touch(const object_data* a, const object_data* b)
{
    return !objects_keep_clearance(a, b);
}

QList<object_data*> find_candidates_in(myGraphicsScene* scene)
{
    copper_index copper;
    copper.build(scene);
    const touch_clearances zero;
    std::vector<object_data*> by_id; // the copper by the index's ids, in the list's order
    by_id.reserve(size_t(copper.size()));
    copper.for_each([&by_id](object_data* o, int id) {
        if (size_t(id) >= by_id.size()) by_id.resize(size_t(id) + 1, nullptr);
        by_id[size_t(id)] = o;
    });
    const int ids = int(by_id.size());

    // The islands numbered as number_copper_islands numbers them: from each copper object
    // in list order that has none yet, a flood through what it touches. The flood also
    // keeps, for each object, the objects of its own island it touches (its steps): which
    // copper a flood enters from which depends on the geometry alone, so every question
    // below walks these steps instead of testing the geometry again.
    note_copper_islands_written();
    for (object_data* o : scene->objects()) o->island = -1;
    std::vector<qint32> island_of(size_t(ids), -1);
    std::vector<int> step_first(size_t(ids) + 1, 0);
    std::vector<int> steps;
    steps.reserve(size_t(ids) * 4);
    {
        std::vector<int> stack;
        qint32 counter = 1;
        for (int start = 0; start < ids; ++start) {
            if (!by_id[size_t(start)] || island_of[size_t(start)] > 0) continue;
            const qint32 island = counter++;
            island_of[size_t(start)] = island;
            by_id[size_t(start)]->island = island;
            stack.assign(1, start);
            while (!stack.empty()) {
                const int id = stack.back();
                stack.pop_back();
                object_data* s = by_id[size_t(id)];
                step_first[size_t(id)] = int(steps.size());
                copper.visit_near(s->bounds, widest_clearance(), [&](object_data* p, int pid) {
                    if (pid == id) return true;
                    const qint32 there = island_of[size_t(pid)];
                    if (there > 0 && there != island) return true;
                    if (!touch(s, p)) return true;
                    if (there <= 0) {
                        island_of[size_t(pid)] = island;
                        p->island = island;
                        stack.push_back(pid);
                    }
                    steps.push_back(pid);
                    return true;
                });
                steps.push_back(-1); // the end of the object's steps
            }
        }
    }
    qint32 last_island = 0;
    for (qint32 island : island_of) last_island = std::max(last_island, island);
    // The ids of each island's copper in list order: a piece is weighed against its own
    // island only.
    std::vector<int> first(size_t(last_island) + 2, 0);
    for (qint32 island : island_of)
        if (island > 0) ++first[size_t(island) + 1];
    for (size_t k = 1; k < first.size(); ++k) first[k] += first[k - 1];
    std::vector<int> members(size_t(first.back()));
    {
        std::vector<int> next(first.begin(), first.end() - 1);
        for (int id = 0; id < ids; ++id)
            if (island_of[size_t(id)] > 0) members[size_t(next[size_t(island_of[size_t(id)])]++)] = id;
    }

    const QVector<object_data*>& objects = scene->objects();
    std::vector<char> found(size_t(ids), 0);
    std::vector<unsigned> open(size_t(ids), 0), reached(size_t(ids), 0);
    unsigned question = 0;
    std::vector<int> working, walk;
    QList<object_data*> candidates;
    int next_id = 0; // the list runs through the copper in the ids' order
    for (object_data* o : objects) {
        int id = -1;
        while (next_id < ids && !by_id[size_t(next_id)]) ++next_id;
        if (next_id < ids && by_id[size_t(next_id)] == o) id = next_id++;
        if (!is_free_track_or_via(o)) continue;
        // (Copper on an island is copper the index holds.)
        bool useless = o->island == -1;
        if (!useless && id >= 0) {
            const qint32 island = o->island;
            ++question;
            working.clear();
            int pads = 0;
            int last_pad = -1;
            for (int k = first[size_t(island)]; k < first[size_t(island) + 1]; ++k) {
                const int p = members[size_t(k)];
                if (found[size_t(p)] || p == id) continue;
                working.push_back(p);
                open[size_t(p)] = question;
                if (by_id[size_t(p)]->type == OBJ_PAD) {
                    ++pads;
                    last_pad = p;
                }
            }
            useless = pads < 2;
            if (!useless) {
                walk.assign(1, last_pad);
                reached[size_t(last_pad)] = question;
                while (!walk.empty()) {
                    const int s = walk.back();
                    walk.pop_back();
                    for (int e = step_first[size_t(s)]; steps[size_t(e)] >= 0; ++e) {
                        const int p = steps[size_t(e)];
                        if (open[size_t(p)] != question || reached[size_t(p)] == question) continue;
                        reached[size_t(p)] = question;
                        walk.push_back(p);
                    }
                }
                useless = true;
                for (int p : working)
                    if (by_id[size_t(p)]->type == OBJ_PAD && reached[size_t(p)] != question) useless = false;
            }
        }
        if (useless) {
            candidates.append(o);
            if (id >= 0) found[size_t(id)] = 1;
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
    note_copper_islands_written();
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
    note_copper_islands_written();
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
    note_copper_islands_written();
    for (object_data* c : group) c->island = group_mark;
}
