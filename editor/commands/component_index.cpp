/*
 * Answers which document lists a component, where it stands there, and which components share an
 * idstamp, without walking the documents at each question. build takes a snapshot of the covered
 * documents into two sorted arrays, one by component and one by idstamp. Later changes don't touch
 * the arrays: the note_ functions record them in added, added_parts, taken and reordered, and the
 * queries read the snapshot through those. Callers get the one shared index from current, which
 * builds it again when it no longer matches the documents, so every list change must be noted to
 * keep it usable.
 */
#include "editor/commands/component_index.h"

#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/component.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

namespace commands {

namespace {

component_index& the_index()
{
    static component_index index;
    return index;
}

} // namespace

// The documents that links may lead into: the open file's, then the current one when
// it is none of them.
QList<myGraphicsView*> component_index::linkable_views() const
{
    QList<myGraphicsView*> views = built_views;
    if (built_active && !views.contains(built_active)) views.append(built_active);
    return views;
}

// The active view must not be null, since its host is read. A rebuild refills the same shared
// object, so places found earlier don't outlive it.
component_index& component_index::current(myGraphicsView* active)
{
    component_index& index = the_index();
    if (!index.holds(active)) index.build(active);
    return index;
}

// Only the flag drops; the old contents stay until build clears them. Until then the note_
// functions do nothing, and the next build reads the lists as they are.
void component_index::forget()
{
    the_index().built = false;
}

bool component_index::holds(myGraphicsView* active) const
{
    const editor_host& host = *active->host;
    // Asked by every command, so it costs no walk of the documents: the lists compare
    // at once while they share what the index copied. The sizes of the lists that
    // commands change catch a change made outside them.
    if (!built || active != built_active || host.board_view() != built_board || host.graphic_views() != built_views ||
        host.schematic_views() != built_sheets)
        return false;
    // Noted changes adjust counts along with the lists, so they pass here without a rebuild.
    for (const myGraphicsView* v : {active, host.board_view()})
        if (v && v->components.size() != counts.value(v)) return false;
    return true;
}

void component_index::build(myGraphicsView* active)
{
    const editor_host& host = *active->host;
    built = true;
    built_active = active;
    built_board = host.board_view();
    built_views = host.graphic_views();
    built_sheets = host.schematic_views();
    covered.clear();
    counts.clear();
    by_component.clear();
    added.clear();
    added_parts.clear();
    taken.clear();
    reordered.clear();
    const auto cover = [this](myGraphicsView* v) {
        if (v && !covered.contains(v)) covered.append(v);
    };
    for (myGraphicsView* v : built_views) cover(v);
    for (myGraphicsView* v : built_sheets) cover(v);
    cover(built_board);
    cover(active);
    std::size_t listed = 0;
    for (const myGraphicsView* v : covered) listed += std::size_t(v->components.size());
    by_component.reserve(listed);
    // The order runs on across documents: lists of 3 and 2 components get 0 to 2 and 3 to 4, and
    // the next one appended gets 5. Only the order within one document matters, as sort_by
    // compares documents first.
    qint64 order = 0;
    for (myGraphicsView* v : covered) {
        counts.insert(v, v->components.size());
        for (const myComponent* c : v->components) by_component.push_back({c, {v, c->idstamp, order++}});
    }
    next_order = order;
    by_part = by_component;
    // std::less gives a total order even for unrelated pointers, which a plain < does not promise.
    // The search in find must use the same order.
    std::sort(by_component.begin(), by_component.end(), [](const filed& a, const filed& b) {
        return std::less<const myComponent*>()(a.component, b.component);
    });
    std::sort(by_part.begin(), by_part.end(), [](const filed& a, const filed& b) {
        return a.at.idstamp != b.at.idstamp ? a.at.idstamp < b.at.idstamp : a.at.order < b.at.order;
    });
}

// Looks in added first, because a snapshot component that was removed and listed again is still in
// taken, and its new place is the one in added. Removed once more, it leaves added, and taken then
// hides its old place. Null when it is in no covered document.
const component_index::place* component_index::find(const myComponent* component) const
{
    const auto fresh = added.constFind(component);
    if (fresh != added.constEnd()) return &fresh.value();
    if (!component || taken.contains(component)) return nullptr;
    const auto at = std::lower_bound(
        by_component.begin(), by_component.end(), component,
        [](const filed& f, const myComponent* c) { return std::less<const myComponent*>()(f.component, c); });
    return at != by_component.end() && at->component == component ? &at->at : nullptr;
}

// Narrower than view_of: a component on a covered sheet or board counts only when that view is
// also the active one or among the graphic views.
bool component_index::is_listed(const myComponent* component) const
{
    const myGraphicsView* v = view_of(component);
    return v && (v == built_active || built_views.contains(const_cast<myGraphicsView*>(v)));
}

myGraphicsView* component_index::view_of(const myComponent* component) const
{
    const place* p = find(component);
    return p ? p->view : nullptr;
}

QVector<myComponent*> component_index::of_part(qint32 idstamp, const QList<myGraphicsView*>& views) const
{
    QVector<myComponent*> out;
    // equal_range calls the comparison with the entry on either side, so the lambda picks the
    // idstamp by argument type.
    const auto found =
        std::equal_range(by_part.begin(), by_part.end(), idstamp, [](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, filed>)
                return a.at.idstamp < b;
            else
                return a < b.at.idstamp;
        });
    QVector<myComponent*> filed_under;
    for (auto f = found.first; f != found.second; ++f)
        if (!taken.contains(f->component)) filed_under.append(const_cast<myComponent*>(f->component));
    for (auto f = added_parts.constFind(idstamp); f != added_parts.constEnd() && f.key() == idstamp; ++f)
        filed_under.append(f.value());
    for (myComponent* c : filed_under) {
        // Filed under the idstamp it had when listed: one changed since (outside a step)
        // means the index is stale, and a fresh one answers.
        if (c->idstamp != idstamp) {
            // The rebuild files every component under its present idstamp, so the repeated call
            // finds no mismatch. It also replaces the arrays being read, hence the immediate
            // return.
            const_cast<component_index*>(this)->build(built_active);
            return of_part(idstamp, views);
        }
        if (views.contains(view_of(c))) out.append(c);
    }
    // Added components were collected after the snapshot's, whatever their document, so the result
    // needs sorting.
    sort_by(out, views);
    return out;
}

QVector<myComponent*> component_index::listed_of_part(qint32 idstamp) const
{
    return of_part(idstamp, linkable_views());
}

void component_index::sort_listed(QVector<myComponent*>& components) const
{
    sort_by(components, linkable_views());
}

void component_index::sort_by(QVector<myComponent*>& components, const QList<myGraphicsView*>& views) const
{
    if (components.size() < 2) return;
    // By document, then by place in it; each component's document and place are looked up
    // once, not at every comparison. One in none of the documents given (no caller asks
    // with one) comes after the others, by its place in its own document.
    struct keyed
    {
        int rank;
        qint64 order;
        myComponent* component;
    };
    std::vector<keyed> keys;
    keys.reserve(size_t(components.size()));
    for (myComponent* c : components) {
        myGraphicsView* v = view_of(c);
        const int rank = views.indexOf(v);
        keys.push_back({rank < 0 ? views.size() : rank, order_in(v, c), c});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const keyed& a, const keyed& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    });
    for (int i = 0; i < components.size(); ++i) components[i] = keys[size_t(i)].component;
}

// An entry in reordered means the filed orders no longer follow the list; an empty one means its
// positions have yet to be read. Gives -1 for a component that isn't found.
qint64 component_index::order_in(myGraphicsView* view, const myComponent* component) const
{
    const auto stale = reordered.find(view);
    if (stale == reordered.end()) {
        const place* p = find(component);
        return p ? p->order : -1;
    }
    // A document with an insertion: its order is its list's, read once.
    if (stale->isEmpty()) {
        qint64 i = 0;
        for (const myComponent* c : view->components) stale->insert(c, i++);
    }
    return stale->value(component, -1);
}

// The new order is above all earlier ones, so the component sorts last in its document. Positions
// already read for a reordered document lack it and are dropped.
void component_index::appended(myGraphicsView* view, myComponent* component)
{
    if (!built || !covered.contains(view)) return;
    added.insert(component, {view, component->idstamp, next_order++});
    added_parts.insert(component->idstamp, component);
    ++counts[view];
    const auto stale = reordered.find(view);
    if (stale != reordered.end()) stale->clear();
}

void component_index::note_appended(myGraphicsView* view, myComponent* component)
{
    the_index().appended(view, component);
}

// Filed like an appended one, then its document is marked as reordered. With x inserted second
// into a, b, c, the filed orders are a 0, b 1, c 2, x 3, but order_in reads a 0, x 1, b 2, c 3
// from the list.
void component_index::note_inserted(myGraphicsView* view, myComponent* component)
{
    component_index& index = the_index();
    if (!index.built || !index.covered.contains(view)) return;
    index.appended(view, component);
    index.reordered[view].clear();
}

void component_index::note_removed(myComponent* component)
{
    the_index().removed(component);
}

// The component itself is not read, only its address. One that is unknown or already taken leaves
// the counts alone.
void component_index::removed(myComponent* component)
{
    if (!built) return;
    const auto fresh = added.find(component);
    myGraphicsView* view = nullptr;
    if (fresh != added.end()) {
        view = fresh->view;
        // Uses the idstamp it was filed under, which finds the entry even if the component's own
        // has changed since. This must come before the erase, which ends the iterator.
        added_parts.remove(fresh->idstamp, component);
        added.erase(fresh);
    } else {
        const place* p = find(component);
        if (!p) return;
        view = p->view;
        // The snapshot arrays keep the entry and taken hides it, which spares moving the rest. The
        // gap does no harm: orders 0, 1, 2 without the middle one still sort as 0, 2.
        taken.insert(component);
    }
    --counts[view];
    const auto stale = reordered.find(view);
    if (stale != reordered.end()) stale->clear();
}

} // namespace commands
