#include "editor/commands/component_index.h"

#include "app/globals.h"
#include "editor/view.h"
#include "model/component.h"

#include <algorithm>

namespace commands {

namespace {

component_index& the_index()
{
    static component_index index;
    return index;
}

// The documents that links may lead into: the open file's, then the current one when
// it is none of them.
QList<myGraphicsView*> linkable_views()
{
    QList<myGraphicsView*> views = graphic_views;
    if (active_view && !views.contains(active_view)) views.append(active_view);
    return views;
}

} // namespace

component_index& component_index::current()
{
    component_index& index = the_index();
    if (!index.holds()) index.build();
    return index;
}

void component_index::forget()
{
    the_index().built = false;
}

bool component_index::holds() const
{
    if (!built || active_view != built_active || board_view != built_board || graphic_views != built_views ||
        schematic_views != built_sheets)
        return false;
    for (const myGraphicsView* v : covered)
        if (v->components.size() != counts.value(v)) return false;
    return true;
}

void component_index::build()
{
    built = true;
    built_active = active_view;
    built_board = board_view;
    built_views = graphic_views;
    built_sheets = schematic_views;
    covered.clear();
    counts.clear();
    places.clear();
    parts.clear();
    orders.clear();
    const auto cover = [this](myGraphicsView* v) {
        if (v && !covered.contains(v)) covered.append(v);
    };
    for (myGraphicsView* v : graphic_views) cover(v);
    for (myGraphicsView* v : schematic_views) cover(v);
    cover(board_view);
    cover(active_view);
    for (myGraphicsView* v : covered) {
        counts.insert(v, v->components.size());
        for (myComponent* c : v->components) {
            places.insert(c, {v, c->idstamp});
            parts[c->idstamp].append(c);
        }
    }
}

bool component_index::is_listed(const myComponent* component) const
{
    const myGraphicsView* v = view_of(component);
    return v && (v == active_view || built_views.contains(const_cast<myGraphicsView*>(v)));
}

myGraphicsView* component_index::view_of(const myComponent* component) const
{
    return places.value(component).view;
}

QVector<myComponent*> component_index::of_part(qint32 idstamp, const QList<myGraphicsView*>& views) const
{
    QVector<myComponent*> out;
    const auto found = parts.constFind(idstamp);
    if (found == parts.constEnd()) return out;
    for (myComponent* c : found.value()) {
        // Filed under the idstamp it had when listed: one changed since (outside a step)
        // means the index is stale, and a fresh one answers.
        if (c->idstamp != idstamp) {
            const_cast<component_index*>(this)->build();
            return of_part(idstamp, views);
        }
        if (views.contains(places.value(c).view)) out.append(c);
    }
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
    const auto view_rank = [&](const myComponent* c) {
        const int at = views.indexOf(places.value(c).view);
        return at < 0 ? views.size() : at;
    };
    // The list order is looked up only between components of one document.
    std::stable_sort(components.begin(), components.end(), [&](const myComponent* a, const myComponent* b) {
        const int va = view_rank(a);
        const int vb = view_rank(b);
        if (va != vb) return va < vb;
        myGraphicsView* v = places.value(a).view;
        return rank_in(v, a) < rank_in(v, b);
    });
}

qint64 component_index::rank_in(myGraphicsView* view, const myComponent* component) const
{
    order& o = orders[view];
    if (!o.known) {
        o.rank.clear();
        o.next = 0;
        for (const myComponent* c : view->components) o.rank.insert(c, o.next++);
        o.known = true;
    }
    return o.rank.value(component, -1);
}

void component_index::appended(myGraphicsView* view, myComponent* component)
{
    if (!built || !covered.contains(view)) return;
    places.insert(component, {view, component->idstamp});
    parts[component->idstamp].append(component);
    ++counts[view];
    const auto o = orders.find(view);
    if (o != orders.end() && o->known) o->rank.insert(component, o->next++);
}

void component_index::note_appended(myGraphicsView* view, myComponent* component)
{
    the_index().appended(view, component);
}

void component_index::note_inserted(myGraphicsView* view, myComponent* component)
{
    component_index& index = the_index();
    index.appended(view, component);
    const auto o = index.orders.find(view);
    if (o != index.orders.end()) o->known = false;
}

void component_index::note_removed(myComponent* component)
{
    the_index().removed(component);
}

void component_index::removed(myComponent* component)
{
    if (!built) return;
    const auto p = places.find(component);
    if (p == places.end()) return;
    const auto part = parts.find(p->idstamp);
    if (part != parts.end()) {
        part->removeOne(component);
        if (part->isEmpty()) parts.erase(part);
    }
    --counts[p->view];
    const auto o = orders.find(p->view);
    if (o != orders.end()) o->rank.remove(component);
    places.erase(p);
}

} // namespace commands
