/*
 * Checks a document's links against each other, turns a document into comparable text, and drives
 * commands through undo and redo using both. The checker indexes scene, nodes and components by
 * address, then follows links from both sides, so the record a link leads to has to confirm it.
 * The dump names nodes by content or list place instead of address and sorts lists whose order
 * should not count. It follows owners and nodes without testing them, which is why round_trip runs
 * the checker before each dump it compares.
 */
#include "support/document_check.h"

#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace ostrel_test {

namespace {

// Relies on the terminal kinds being one unbroken range from OBJ_PIN to OBJ_POWER. A kind numbered
// between them counts as a terminal in the node checks and the object checks alike.
bool terminal_kind(quint8 type)
{
    return type >= OBJ_PIN && type <= OBJ_POWER;
}

QString point_text(const QPoint& p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

// Prints edges, not a size: by QRect's integer convention a rectangle at 0,0 that is 10 wide and 5
// high reads [0,0,9,4].
QString rect_text(const QRect& r)
{
    return QStringLiteral("[%1,%2,%3,%4]").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// How a problem names an object: its kind and where it stands in the scene.
QString object_name(const object_data* o, const QHash<const object_data*, int>& scene_index)
{
    // The index is searched by address, but the kind is read from the object, so the pointer must
    // be valid even for an object out of the scene.
    const int at = scene_index.value(o, -1);
    return QStringLiteral("object (kind %1) %2")
        .arg(int(o->type))
        .arg(at >= 0 ? QStringLiteral("#%1").arg(at) : QStringLiteral("out of the scene"));
}

QString node_name(const node_data* n, const QHash<const node_data*, int>& node_index)
{
    const int at = node_index.value(n, -1);
    return QStringLiteral("node %1 at %2")
        .arg(at >= 0 ? QStringLiteral("#%1").arg(at) : QStringLiteral("(not listed)"))
        .arg(point_text(n->point));
}

} // namespace

QStringList document_problems(const myGraphicsView* view)
{
    QStringList problems;
    // A missing view or scene is itself a problem, so a check on a document that was never built
    // fails instead of passing with nothing to look at.
    if (!view || !view->scene) return {QStringLiteral("no document")};
    const QVector<object_data*>& objects = view->scene->objects();

    // Filled before the link checks, which all ask it whether an address stands in the scene. A
    // repeated object keeps its first index: one found at 3 and again at 7 is reported as #3
    // standing again at #7, and its kind is not tested a second time.
    QHash<const object_data*, int> scene_index;
    for (int i = 0; i < objects.size(); ++i) {
        const object_data* o = objects.at(i);
        if (scene_index.contains(o)) {
            problems << QStringLiteral("%1 stands in the scene again at #%2")
                            .arg(object_name(o, scene_index))
                            .arg(i);
            continue;
        }
        scene_index.insert(o, i);
        // OBJ_PARTPIN is taken as the highest kind, so a new kind numbered above it has to be let
        // in here.
        if (o->type > OBJ_PARTPIN || o->type == OBJ_EDGE)
            problems << QStringLiteral("%1 has no known kind").arg(object_name(o, scene_index));
    }
    if (view->scene->object_count() != objects.size())
        problems << QStringLiteral("the scene counts %1 objects but lists %2")
                        .arg(view->scene->object_count())
                        .arg(objects.size());

    // Serves the node links as scene_index serves the objects: a repeated node keeps its first
    // index, and the loops below look an address up here before they follow it.
    QHash<const node_data*, int> node_index;
    for (int i = 0; i < view->nodes.size(); ++i) {
        const node_data* n = view->nodes.at(i);
        if (node_index.contains(n))
            problems << QStringLiteral("%1 is listed again at #%2").arg(node_name(n, node_index)).arg(i);
        else
            node_index.insert(n, i);
    }
    QSet<const myComponent*> listed_components;
    for (const myComponent* c : view->components) {
        if (listed_components.contains(c))
            problems << QStringLiteral("component %1 is listed twice").arg(c->name);
        listed_components.insert(c);
    }

    // Nodes and what they point at.
    for (const node_data* n : view->nodes) {
        // The order of these tests matters: the terminal's fields are read only once its address
        // was found in the scene. The first fault ends the chain, so a bad link gives one line
        // from this side. A node without a terminal passes.
        if (const object_data* t = n->terminal) {
            if (!scene_index.contains(t))
                problems
                    << QStringLiteral("%1: its terminal is not in the scene").arg(node_name(n, node_index));
            else if (!terminal_kind(t->type))
                problems << QStringLiteral("%1: its terminal is a %2")
                                .arg(node_name(n, node_index), object_name(t, scene_index));
            else if (t->node1 != n)
                problems << QStringLiteral("%1: its terminal %2 stands on another node")
                                .arg(node_name(n, node_index), object_name(t, scene_index));
        }
        // Made afresh for each node, because a wire rightly stands in the lists of both its end
        // nodes. Only a second entry in the same list is a fault.
        QSet<const object_data*> wires;
        for (const object_data* w : n->wires) {
            if (wires.contains(w)) {
                problems << QStringLiteral("%1 lists %2 twice")
                                .arg(node_name(n, node_index), object_name(w, scene_index));
                continue;
            }
            wires.insert(w);
            // Either end will do: a wire from node A to node B passes in A's list by its node1 and
            // in B's list by its node2.
            if (!scene_index.contains(w))
                problems << QStringLiteral("%1 lists a wire that is not in the scene")
                                .arg(node_name(n, node_index));
            else if (w->type != OBJ_WIRE)
                problems << QStringLiteral("%1 lists %2 as a wire")
                                .arg(node_name(n, node_index), object_name(w, scene_index));
            else if (w->node1 != n && w->node2 != n)
                problems << QStringLiteral("%1 lists %2, which does not end there")
                                .arg(node_name(n, node_index), object_name(w, scene_index));
        }
    }

    // Objects and what they point at.
    for (const object_data* o : objects) {
        if (o->type == OBJ_WIRE) {
            // The return direction of the node loop: there the node names the wire, here the wire
            // names the node. Each end is tested alone, so a wire lacking both nodes gives two
            // lines. The const_cast only matches the list's element type; nothing is changed.
            for (const node_data* n : {o->node1, o->node2}) {
                if (!n) {
                    problems << QStringLiteral("%1 lacks a node").arg(object_name(o, scene_index));
                } else if (!node_index.contains(n)) {
                    problems << QStringLiteral("%1 ends at a node that is not listed")
                                    .arg(object_name(o, scene_index));
                } else if (!n->wires.contains(const_cast<object_data*>(o))) {
                    problems << QStringLiteral("%1 is not in the wire list of %2")
                                    .arg(object_name(o, scene_index), node_name(n, node_index));
                }
            }
        } else if (terminal_kind(o->type) && o->node1) {
            // A terminal without a node is accepted, but one that names a node must be that node's
            // only terminal. If two pins name the same node, the node can point back at just one,
            // and the other is reported here.
            if (!node_index.contains(o->node1))
                problems << QStringLiteral("%1 stands on a node that is not listed")
                                .arg(object_name(o, scene_index));
            else if (o->node1->terminal != o)
                problems << QStringLiteral("%1 stands on %2, whose terminal is another")
                                .arg(object_name(o, scene_index), node_name(o->node1, node_index));
        }
        // Owned and free objects part here. The selected flag of an owned object is not looked at,
        // since selected_objects may not hold it; a free object with the flag set must stand in
        // that list.
        if (o->owner) {
            if (!listed_components.contains(o->owner))
                problems << QStringLiteral("%1 belongs to a component that is not listed")
                                .arg(object_name(o, scene_index));
            else if (!o->owner->objects.contains(const_cast<object_data*>(o)))
                problems << QStringLiteral("%1 names component %2, which does not list it")
                                .arg(object_name(o, scene_index), o->owner->name);
        } else if (o->selected && !view->selected_objects.contains(const_cast<object_data*>(o))) {
            problems
                << QStringLiteral("%1 is selected but not in the selection").arg(object_name(o, scene_index));
        }
    }

    for (const myComponent* c : view->components) {
        // The library part hangs on its own pointer and is dumped apart from the components, so it
        // must not stand in this list as well.
        if (c == view->library_component)
            problems << QStringLiteral("the library part is listed as a component");
        // The other direction of the owner test: an object that names a different owner, or none,
        // is caught through the component that still lists it.
        for (const object_data* o : c->objects) {
            if (!scene_index.contains(o))
                problems
                    << QStringLiteral("component %1 lists an object that is not in the scene").arg(c->name);
            else if (o->owner != c)
                problems << QStringLiteral("component %1 lists %2, owned by another")
                                .arg(c->name, object_name(o, scene_index));
        }
        // Finds a flag without a list entry; the loop over selected_components below finds an
        // entry without its flag.
        if (c->selected && !view->selected_components.contains(const_cast<myComponent*>(c)))
            problems << QStringLiteral("component %1 is selected but not in the selection").arg(c->name);
    }

    // Selection lists.
    QSet<const object_data*> selected_objects;
    // Starts from the list where the object loop started from the flags. The address is tested
    // against the scene before owner and flag are read, so an entry for an object that has left
    // the scene is reported without being followed.
    for (const object_data* o : view->selected_objects) {
        if (selected_objects.contains(o)) problems << QStringLiteral("an object is in the selection twice");
        selected_objects.insert(o);
        if (!scene_index.contains(o))
            problems << QStringLiteral("the selection holds an object that is not in the scene");
        else if (o->owner)
            problems << QStringLiteral("the selection holds %1 of component %2")
                            .arg(object_name(o, scene_index), o->owner->name);
        else if (!o->selected)
            problems << QStringLiteral("the selection holds %1, which is not selected")
                            .arg(object_name(o, scene_index));
    }
    QSet<const myComponent*> selected_components;
    for (const myComponent* c : view->selected_components) {
        if (selected_components.contains(c))
            problems << QStringLiteral("a component is in the selection twice");
        selected_components.insert(c);
        // Tested before the list of components, because the library part is not in that list and
        // would otherwise be reported as merely unlisted.
        if (c == view->library_component)
            problems << QStringLiteral("the library part is selected");
        else if (!listed_components.contains(c))
            problems << QStringLiteral("the selection holds a component that is not listed");
        else if (!c->selected)
            problems
                << QStringLiteral("the selection holds component %1, which is not selected").arg(c->name);
    }
    // The flag is tested apart from the list, as the library part can be marked selected without
    // an entry in selected_components. When both are so, two lines result.
    if (view->library_component && view->library_component->selected)
        problems << QStringLiteral("the library part is selected");
    QSet<const node_data*> selected_nodes;
    for (const node_data* n : view->selected_nodes) {
        if (selected_nodes.contains(n)) problems << QStringLiteral("a node is in the node selection twice");
        selected_nodes.insert(n);
        if (!node_index.contains(n))
            problems << QStringLiteral("the node selection holds a node that is not listed");
    }

    // Edit targets.
    for (const object_data* target :
         {view->edit_wire, view->edit_ident, view->edit_value, view->edit_pad, view->edit_poly})
        if (target && !scene_index.contains(target))
            problems << QStringLiteral("an edit target is not in the scene");
    // Null passes here, as it does for the targets above: it means that no node is being edited.
    if (view->edit_node && !node_index.contains(view->edit_node))
        problems << QStringLiteral("the edit node is not listed");
    return problems;
}

QStringList project_problems(const QList<myGraphicsView*>& views)
{
    QStringList problems;
    // Gathers the components of all views before testing the first link, because a link may lead
    // to a view that comes later in the list. No view may be null here, since its components are
    // read before document_problems gets to test it.
    QSet<const myComponent*> listed;
    for (const myGraphicsView* v : views)
        for (const myComponent* c : v->components) listed.insert(c);
    for (const myGraphicsView* v : views)
        for (const myComponent* c : v->components)
            if (c->link && !listed.contains(c->link))
                problems << QStringLiteral("%1 of %2 is linked to a component that is in no document")
                                .arg(c->name, v->name);
    for (const myGraphicsView* v : views)
        for (const QString& p : document_problems(v)) problems << v->name + QStringLiteral(": ") + p;
    return problems;
}

// --- The dump ---

namespace {

// A dump line built in one buffer, numbers written in place: the long random runs dump
// every object of a large board several times a step, and a temporary text per field
// (what arg() makes) costs most of the dump.
class line_text
{
public:
    // The size is only an estimate that saves reallocations; a longer line still grows the string.
    explicit line_text(int reserve) { t.reserve(reserve); }
    line_text& operator<<(const char* s)
    {
        t += QLatin1String(s);
        return *this;
    }
    line_text& operator<<(const QString& s)
    {
        t += s;
        return *this;
    }
    line_text& operator<<(qint64 v)
    {
        // The longest value, -9223372036854775808, takes 20 characters and a closing null, so 24
        // bytes hold every qint64 and n is the true length of the text.
        char buffer[24];
        const int n = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
        t += QLatin1String(buffer, n);
        return *this;
    }
    line_text& point(const QPoint& p) { return *this << "(" << qint64(p.x()) << "," << qint64(p.y()) << ")"; }
    line_text& rect(const QRect& r)
    {
        return *this << "[" << qint64(r.left()) << "," << qint64(r.top()) << "," << qint64(r.right()) << ","
                     << qint64(r.bottom()) << "]";
    }
    QString t;
};

// Holds the object's own fields only. Its nodes and owner are added by with_refs, because a node's
// name depends on the whole document; node_ranks can therefore use this text while the nodes have
// no names yet.
QString object_text(const object_data* o, const dump_options& options)
{
    const bool selection = options.selection;
    // The kinds placed by their first point, and the wire, whose two points are its ends:
    // the others stand on a node or keep a list of points.
    const bool wire = o->type == OBJ_WIRE;
    // Decides which points are written when unsaved is off: a wire keeps p1 and p2, an ellipse
    // keeps p1 alone, and a pin keeps neither, since its place is that of its node.
    const bool placed_by_point = wire || o->type == OBJ_ELLIPSE || o->type == OBJ_RECTANGLE ||
                                 o->type == OBJ_TEXT || o->type == OBJ_IDENT || o->type == OBJ_VALUE ||
                                 o->type == OBJ_PARTPIN;
    line_text t(320 + o->text.size() + 16 * o->points.size());
    t << "kind=" << qint64(o->type) << " L=" << qint64(o->layerfrom) << "-" << qint64(o->layerto);
    // The brackets are needed because the member call binds tighter than <<; without them point()
    // would be looked for on the string literal.
    if (options.unsaved || placed_by_point) (t << " p1=").point(o->point1);
    if (options.unsaved || wire) (t << " p2=").point(o->point2);
    t << " num=" << qint64(o->number);
    if (options.computed) t << " net=" << qint64(o->net_id) << " island=" << qint64(o->island);
    if (!o->points.isEmpty()) {
        t << " points=";
        for (int i = 0; i < o->points.size(); ++i) {
            if (i) t << " ";
            t.point(o->points.at(i));
        }
    }
    // The fill is represented by its number of points and a 16-bit checksum over their raw bytes,
    // which keeps the line short however dense the fill is.
    if (options.computed && !o->lines.isEmpty())
        t << " lines=" << qint64(o->lines.size()) << "/"
          << qint64(qChecksum(reinterpret_cast<const char*>(o->lines.constData()),
                              uint(o->lines.size() * sizeof(QPoint))));
    // Seventeen significant digits tell any two different doubles apart, so even a pen width
    // changed by rounding shows in the comparison.
    t << " font=" << qint64(o->font_height) << "," << qint64(o->bold) << "," << qint64(o->italic)
      << " pen=" << QString::number(o->penwidth, 'g', 17) << " shape=" << qint64(o->shape)
      << " size=" << qint64(o->width) << "x" << qint64(o->height) << " drill=" << qint64(o->drill)
      << " fill=" << qint64(o->fillpolygon);
    (t << " bounds=").rect(o->bounds);
    (t << " text_at=").point(o->text_origin);
    (t << " number_at=").point(o->number_origin);
    t << " text=\"" << o->text << "\" pos=" << qint64(o->textposition) << " mirror=" << qint64(o->textmirror);
    if (options.computed) t << " marked=" << qint64(o->marked);
    t << " moving=" << qint64(o->moving);
    if (selection) t << " selected=" << qint64(o->selected);
    return t.t;
}

// Identifies a component by its fields instead of its address. Alias A, name B, value C, idstamp 7
// and part 2 give A|B|C|7|2; with unsaved off and a partcount of 1 the gate number is dropped,
// leaving A|B|C|7. Components equal in these fields get equal keys.
QString component_key(const myComponent* c, const dump_options& options)
{
    if (!c) return QStringLiteral("none");
    const QString bar = QStringLiteral("|");
    const QString key = c->alias + bar + c->name + bar + c->value + bar + QString::number(c->idstamp);
    if (!options.unsaved && c->partcount <= 1) return key;
    return key + bar + QString::number(c->part);
}

// Names for the nodes that do not depend on their order or address: each node by what
// it is and what stands and ends on it, refined by the names of its wires' far nodes
// until the names part the nodes no further.
QHash<const node_data*, int> node_ranks(const myGraphicsView* view, const dump_options& options)
{
    // The starting names hold what can be told without looking at any wire. The owner's key is
    // part of them, so equal pins of two different parts still tell their nodes apart.
    QHash<const node_data*, QString> base;
    for (const node_data* n : view->nodes) {
        QString b = QStringLiteral("at=%1 moving=%2").arg(point_text(n->point)).arg(int(n->moving));
        if (options.computed) b += QStringLiteral(" net=%1 marked=%2").arg(n->net_id).arg(int(n->marked));
        b += QStringLiteral(" terminal=") +
             (n->terminal ? object_text(n->terminal, options) + QStringLiteral(" of ") +
                                component_key(n->terminal->owner, options)
                          : QStringLiteral("none"));
        base.insert(n, b);
    }
    // What each wire end adds to its node's name but the far node's rank, made once.
    struct wire_end
    {
        QString text;
        const node_data* far;
    };
    // The text of a wire end stays the same from round to round while the far node's rank changes,
    // so only the rank is added inside the loop.
    QHash<const node_data*, QVector<wire_end>> ends_of;
    for (const node_data* n : view->nodes) {
        QVector<wire_end>& ends = ends_of[n];
        for (const object_data* w : n->wires) {
            // The role is 1 or 2 by the end that stands here, and 12 for a wire with both ends on
            // this node, whose far node is then the node itself.
            const QString role = QStringLiteral("%1%2").arg(w->node1 == n ? QStringLiteral("1") : QString(),
                                                            w->node2 == n ? QStringLiteral("2") : QString());
            ends.append({object_text(w, options) + QStringLiteral(" end=") + role + QStringLiteral(" far="),
                         w->node1 == n ? w->node2 : w->node1});
        }
    }
    QHash<const node_data*, int> rank;
    int classes = 0;
    QHash<const node_data*, QString> label = base;
    // Each round carries a difference one wire further. Every name keeps its base and adds ranks,
    // so groups of equal nodes can split but not merge, and an unchanged count means the grouping
    // is final. Five nodes at five different points give 5 classes in round 0 and 5 again in round
    // 1, which ends the loop. The limit of 12 bounds the work on long chains of similar nodes.
    for (int round = 0; round < 12; ++round) {
        QStringList distinct = label.values();
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        QHash<QString, int> index;
        for (int i = 0; i < distinct.size(); ++i) index.insert(distinct.at(i), i);
        // Ranks are places in the sorted list of names, so neither hash order nor list order shows
        // in them. Nodes that still share a name share a rank.
        for (const node_data* n : view->nodes) rank.insert(n, index.value(label.value(n)));
        if (distinct.size() == classes) break;
        classes = distinct.size();
        for (const node_data* n : view->nodes) {
            QStringList ends;
            for (const wire_end& e : ends_of.value(n))
                ends << e.text + QString::number(rank.value(e.far, -1));
            // Sorted so that the order of a node's wire list has no effect on its name.
            std::sort(ends.begin(), ends.end());
            label.insert(n, base.value(n) + QStringLiteral(" wires{") + ends.join(QStringLiteral("; ")) +
                                QLatin1Char('}'));
        }
    }
    return rank;
}

} // namespace

QString document_dump(const myGraphicsView* view, const dump_options& options)
{
    QStringList out;
    const bool sel = options.selection;
    // The name is joined with + and kept out of arg(), so a percent sign in it is not taken for a
    // place marker; the arg() calls apply to the last literal alone.
    out << QStringLiteral("document ") + view->name +
               QStringLiteral(" schematic=%1 page=%2x%3 origin=(%4,%5)")
                   .arg(int(view->is_schematic))
                   .arg(view->page_width)
                   .arg(view->page_height)
                   .arg(view->origin[0])
                   .arg(view->origin[1]);
    for (const object_data* t : view->title_texts)
        if (t) out << QStringLiteral("title \"") + t->text + QLatin1Char('"');

    QHash<const node_data*, int> rank;
    // Here a node's name is just its index, so such dumps compare only between states whose node
    // lists are in the same order.
    if (options.list_order)
        for (int i = 0; i < view->nodes.size(); ++i) rank.insert(view->nodes.at(i), i);
    else
        rank = node_ranks(view, options);
    // A node missing from the list is named by its point, so the dump still tells where the link
    // leads.
    const auto node_ref = [&rank](const node_data* n) {
        if (!n) return QStringLiteral("none");
        const int r = rank.value(n, -1);
        return r >= 0 ? QStringLiteral("node%1").arg(r)
                      : QStringLiteral("unlisted%1").arg(point_text(n->point));
    };
    // An object's text is the same wherever the dump names it (in the scene, in its
    // component, in its nodes' lists): made once.
    QHash<const myComponent*, QString> keys;
    QHash<const object_data*, QString> texts;
    // Results are kept by address, which holds because nothing changes the document during one
    // dump. A null owner is stored like the others, under the key none.
    const auto with_refs = [&](const object_data* o) -> QString {
        const auto known = texts.constFind(o);
        if (known != texts.constEnd()) return known.value();
        auto key = keys.constFind(o->owner);
        if (key == keys.constEnd()) key = keys.insert(o->owner, component_key(o->owner, options));
        QString t = object_text(o, options);
        t += QLatin1String(" n1=");
        t += node_ref(o->node1);
        t += QLatin1String(" n2=");
        t += node_ref(o->node2);
        t += QLatin1String(" owner=");
        t += key.value();
        texts.insert(o, t);
        return t;
    };

    QStringList nodes;
    for (const node_data* n : view->nodes) {
        QStringList wires;
        for (const object_data* w : n->wires) wires << with_refs(w);
        // Sorted even when list_order is set, so the order of a node's wire list does not show in
        // the dump.
        std::sort(wires.begin(), wires.end());
        const QString computed = options.computed
                                     ? QStringLiteral(" net=%1 marked=%2").arg(n->net_id).arg(int(n->marked))
                                     : QString();
        // The four texts go into a single arg() call, which fills their places in one pass. With
        // chained calls, a %5 inside an object's text would be taken for a marker and replaced.
        nodes << QStringLiteral("node%1 at=%2%3 terminal=%4 wires{%5}")
                     .arg(rank.value(n))
                     .arg(point_text(n->point), computed,
                          n->terminal ? with_refs(n->terminal) : QStringLiteral("none"),
                          wires.join(QStringLiteral("; ")));
    }
    if (!options.list_order) std::sort(nodes.begin(), nodes.end());
    out << QStringLiteral("nodes %1").arg(nodes.size());
    out += nodes;

    QStringList objects;
    for (const object_data* o : view->scene->objects()) objects << with_refs(o);
    if (!options.object_order) std::sort(objects.begin(), objects.end());
    out << QStringLiteral("objects %1").arg(objects.size());
    out += objects;

    const auto component_text = [&](const myComponent* c) {
        QString t = QStringLiteral("component ") + component_key(c, options) + QStringLiteral(" footprint=") +
                    c->footprintlink + QStringLiteral(" devices=") + c->devices +
                    QStringLiteral(" ungated=") + c->ungatedpins +
                    QStringLiteral(" anchor=%1 parts=%2 visible=%3,%4")
                        .arg(point_text(c->anchorpoint))
                        .arg(c->partcount)
                        .arg(int(c->pinnumbervisible))
                        .arg(int(c->pinnamevisible));
        t += QStringLiteral(" bounds=") + rect_text(c->bounds);
        if (sel) t += QStringLiteral(" selected=%1").arg(int(c->selected));
        // With linked_gate off the value and gate number are left out, so links to gate 1 and gate
        // 3 with the same alias, name and idstamp read alike. A null link goes through
        // component_key in either case and reads none.
        if (options.links)
            t += QStringLiteral(" link=") +
                 (options.linked_gate || !c->link
                      ? component_key(c->link, options)
                      : c->link->alias + QStringLiteral("|") + c->link->name + QStringLiteral("|") +
                            QString::number(c->link->idstamp));
        // Kept in the component's own order under all options, so a changed order counts as a
        // difference. Each object gets its own line, which lets dump_difference point at the one
        // that changed.
        for (const object_data* o : c->objects) t += QStringLiteral("\n    ") + with_refs(o);
        return t;
    };
    QStringList components;
    for (const myComponent* c : view->components) components << component_text(c);
    // Each entry is a component together with its objects, so the sort moves whole blocks and does
    // not mix their lines.
    if (!options.list_order) std::sort(components.begin(), components.end());
    out << QStringLiteral("components %1").arg(components.size());
    out += components;
    if (view->library_component)
        out << QStringLiteral("library part ") + component_text(view->library_component);

    // Sorted whatever the options say: what is selected counts, but not the order in which it was
    // picked.
    if (sel) {
        QStringList s;
        for (const object_data* o : view->selected_objects) s << with_refs(o);
        std::sort(s.begin(), s.end());
        out << QStringLiteral("selected objects %1").arg(s.size());
        out += s;
        s.clear();
        for (const myComponent* c : view->selected_components) s << component_key(c, options);
        std::sort(s.begin(), s.end());
        out << QStringLiteral("selected components: ") + s.join(QStringLiteral(", "));
        s.clear();
        for (const node_data* n : view->selected_nodes) s << node_ref(n);
        std::sort(s.begin(), s.end());
        out << QStringLiteral("selected nodes: ") + s.join(QStringLiteral(", "));
    }
    return out.join(QLatin1Char('\n'));
}

// --- Undo steps and the round trip ---

namespace {

void make_current(myGraphicsView* view)
{
    view->host->make_current(view);
}

void step(myGraphicsView* view, bool undo)
{
    // When this returns true the window has already taken the whole step, and going on would take
    // a second one. Otherwise the same sequence runs here: any command in progress is cancelled
    // first, and the selection is cleared before the stack moves, so what is selected afterwards
    // comes from the commands themselves.
    if (window_undo_step(view, undo)) return;
    make_current(view);
    view->view_cancel();
    view->setUpdatesEnabled(false);
    view->view_deselect_all();
    if (undo)
        view->undo_stack.undo();
    else
        view->undo_stack.redo();
    view->setUpdatesEnabled(true);
}

} // namespace

QString dump_difference(const QString& a, const QString& b)
{
    const QStringList la = a.split(QLatin1Char('\n'));
    const QStringList lb = b.split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QString x = la.value(i, QStringLiteral("(end)"));
        const QString y = lb.value(i, QStringLiteral("(end)"));
        if (x != y) return QStringLiteral("line %1\n  expected: %2\n  actual:   %3").arg(i + 1).arg(x, y);
    }
    return QString();
}

namespace {

// QTest::qFail records the failure but does not leave the calling function, so the result tells
// round_trip to stop before it dumps a document with broken links.
bool check(myGraphicsView* view, const char* when)
{
    const QStringList problems = document_problems(view);
    if (problems.isEmpty()) return true;
    QTest::qFail(
        qPrintable(QStringLiteral("after %1:\n").arg(QLatin1String(when)) + problems.join(QLatin1Char('\n'))),
        __FILE__, __LINE__);
    return false;
}

bool same(const QString& expected, const QString& actual, const char* what)
{
    // Whole texts are compared first, so the split into lines is paid for only when there is a
    // difference to show.
    if (expected == actual) return true;
    QTest::qFail(qPrintable(QStringLiteral("%1 differs at ").arg(QLatin1String(what)) +
                            dump_difference(expected, actual)),
                 __FILE__, __LINE__);
    return false;
}

} // namespace

void undo_step(myGraphicsView* view)
{
    step(view, true);
}

void redo_step(myGraphicsView* view)
{
    step(view, false);
}

// The macros return from this function only, so a caller that must stop on failure has to ask
// QTest::currentTestFailed(). The text in before must be made with without_selection() ahead of
// the step, as dumps with other options differ in their fields alone.
void check_undo_redo(myGraphicsView* view, const QString& before)
{
    CHECK_DOCUMENT(view);
    const QString after = document_dump(view, without_selection());
    // The second round starts from a redone document instead of a freshly pushed one, and so
    // catches state that the first undo or redo left behind changed.
    for (int round = 0; round < 2; ++round) {
        undo_step(view);
        CHECK_DOCUMENT(view);
        COMPARE_DUMPS(before, document_dump(view, without_selection()));
        redo_step(view);
        CHECK_DOCUMENT(view);
        COMPARE_DUMPS(after, document_dump(view, without_selection()));
    }
}

void round_trip(myGraphicsView* view, const std::function<void()>& push, bool prepared)
{
    // This local hides the function of the same name for the rest of the body, so the name stands
    // here for the options and is not called.
    dump_options without_selection;
    without_selection.selection = false;
    make_current(view);
    // A prepared document already links to records that the push has yet to add, so the checker
    // would report them as out of the scene.
    if (!prepared && !check(view, "building the fixture")) return;
    const QString before = document_dump(view, without_selection);
    push();
    if (!check(view, "the push")) return;
    const QString pushed = document_dump(view, without_selection);

    undo_step(view);
    if (!check(view, "the undo")) return;
    // Skipped for a prepared document because the undo may also take away the links made by hand
    // before the push, which the dump in before still shows.
    if (!prepared && !same(before, document_dump(view, without_selection), "the undone document")) return;
    // Taken with the selection, unlike the dumps before it. The selection ahead of the push may
    // have been anything, but the second undo has to select exactly what the first one did, and
    // the same goes for the two redos.
    const QString undone = document_dump(view);
    redo_step(view);
    if (!check(view, "the redo") ||
        !same(pushed, document_dump(view, without_selection), "the redone document"))
        return;
    const QString redone = document_dump(view);
    undo_step(view);
    if (!check(view, "the second undo") || !same(undone, document_dump(view), "the document undone again"))
        return;
    redo_step(view);
    if (!check(view, "the second redo") || !same(redone, document_dump(view), "the document redone again"))
        return;
}

void bound_all(myGraphicsView* view)
{
    // The objects are given the host's current view, which need not be the view passed in. Only
    // listed components are covered by the second loop; the library part is not.
    for (object_data* o : view->scene->objects()) o->update_bounds(view->host->current_view(), view->file_kind());
    for (myComponent* c : view->components) c->update_bounds();
}

int count_kind(const myGraphicsView* view, quint8 kind)
{
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const object_data* o : view->scene->objects()) n += o->type == kind;
    return n;
}

dump_options without_selection()
{
    // All other options keep their defaults, so the scene order and the computed fields still
    // count in these dumps.
    dump_options o;
    o.selection = false;
    return o;
}

// The links stay in, down to the gate they lead to. list_order stays off too, so nodes are named
// by content and a reopened file may list nodes and components in a different order and still
// compare equal.
dump_options as_saved()
{
    dump_options o;
    o.selection = false;
    o.computed = false;
    o.unsaved = false;
    // A file lists the free objects first and then each component's, not the order in
    // which they were drawn.
    o.object_order = false;
    return o;
}

} // namespace ostrel_test
