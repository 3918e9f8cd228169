/*
 * Reads property values out of objects, components and sheets, compares them, and exchanges them
 * under undo commands. A command holds one set of values and swaps it with the edited record:
 * after redo it holds the old values, after undo the new ones again, so one swap routine serves
 * both directions. This needs redo and undo to alternate strictly, as an undo stack runs them.
 * After a swap the bounds are measured again where shown texts or sizes may have changed.
 */
#include "editor/commands/properties.h"

#include "editor/commands/command_frame.h"
#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QObject>

#include <utility>

namespace {

// The first four title texts of a sheet: organization, title, document number, revision.
constexpr int page_text_count = 4;

QString& page_text(page_result& values, int i)
{
    // The order must match the view's title_texts, which callers index with the same i, from 0 to
    // 3. The array is local, but the reference returned is to a member of values and lives as long
    // as that does.
    QString* const texts[page_text_count] = {&values.organization, &values.title, &values.document_number,
                                             &values.revision};
    return *texts[i];
}

const QString& page_text(const page_result& values, int i)
{
    // Casting const away is sound here because the other overload only picks a member, and the
    // reference goes back out as const.
    return page_text(const_cast<page_result&>(values), i);
}

// The fifteen values of a result beside the object's fields of the same names: every
// function of the result walks them here, so that none can leave one out.
template <typename Result, typename Object, typename Pair>
void for_each_value(Result& r, Object& o, Pair pair)
{
    // The result's field is passed first and the object's second. The callers' lambdas depend on
    // this order: turned round, reading an object would write to it instead.
    pair(r.penwidth, o.penwidth);
    pair(r.fillpolygon, o.fillpolygon);
    pair(r.text, o.text);
    pair(r.font_height, o.font_height);
    pair(r.bold, o.bold);
    pair(r.italic, o.italic);
    pair(r.textposition, o.textposition);
    pair(r.shape, o.shape);
    pair(r.width, o.width);
    pair(r.height, o.height);
    pair(r.drill, o.drill);
    pair(r.layerfrom, o.layerfrom);
    pair(r.layerto, o.layerto);
    pair(r.number, o.number);
    pair(r.textmirror, o.textmirror);
}

} // namespace

// --- Results ---

object_prop_result object_prop_result::of(const object_data* o)
{
    object_prop_result r;
    for_each_value(r, *o, [](auto& mine, const auto& its) { mine = its; });
    return r;
}

bool object_prop_result::differs_from(const object_data* o) const
{
    bool differs = false;
    // The walk cannot stop early, so the flag is carried through it; once it is true the remaining
    // fields are no longer compared. Numbers are compared exactly, without a tolerance.
    for_each_value(*this, *o, [&differs](const auto& mine, const auto& its) { differs = differs || mine != its; });
    return differs;
}

void object_prop_result::apply_to(object_data* o) const
{
    for_each_value(*this, *o, [](const auto& mine, auto& its) { its = mine; });
}

void object_prop_result::swap_with(object_data* o)
{
    for_each_value(*this, *o, [](auto& mine, auto& its) {
        using std::swap;
        // The unqualified call takes a type's own swap where it has one and std::swap otherwise.
        // Both fields must have the same type for this to compile.
        swap(mine, its);
    });
}

component_prop_result component_prop_result::of(myComponent* c)
{
    component_prop_result r;
    // The component goes with the values because change_component_prop has no other record of
    // which one to edit.
    r.component = c;
    r.alias = c->alias;
    r.ident = c->name;
    r.value = c->value;
    r.pinnumbervisible = c->pinnumbervisible;
    r.pinnamevisible = c->pinnamevisible;
    r.ungatedpins = c->ungatedpins;
    r.devices = c->devices;
    r.footprintlink = c->footprintlink;
    return r;
}

bool component_prop_result::differs_from(const myComponent* c) const
{
    // A result read from another component differs even when all the values are equal.
    return component != c || alias != c->alias || ident != c->name || value != c->value ||
           pinnumbervisible != c->pinnumbervisible || pinnamevisible != c->pinnamevisible ||
           ungatedpins != c->ungatedpins || devices != c->devices || footprintlink != c->footprintlink;
}

page_result page_result::of(const myGraphicsView* view)
{
    page_result r;
    r.page_width = view->page_width;
    r.page_height = view->page_height;
    // A title text the view lacks leaves its value empty here and is passed over in differs_from,
    // so a result just read never differs from its own view.
    for (int i = 0; i < page_text_count; ++i)
        if (const object_data* t = view->title_texts[i]) page_text(r, i) = t->text;
    return r;
}

bool page_result::differs_from(const myGraphicsView* view) const
{
    if (page_width != view->page_width || page_height != view->page_height) return true;
    for (int i = 0; i < page_text_count; ++i)
        if (view->title_texts[i] && page_text(*this, i) != view->title_texts[i]->text) return true;
    return false;
}

// --- change_obj_prop ---

change_obj_prop::change_obj_prop(object_data* object_, const object_prop_result& values_)
    : object(object_), values(values_)
{
}

void change_obj_prop::swap_values()
{
    values.swap_with(object);
}

void change_obj_prop::finish()
{
    // An object that belongs to a component is not selected on its own by this command.
    if (!object->owner) object->set_selected(1, view);
    object->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAGS_OBJECTS);
}

void change_obj_prop::redo()
{
    // Read before the swap, which overwrites it: the scene has to be told the layer the object is
    // leaving.
    const quint8 old_layerfrom = object->layerfrom;
    swap_values();
    // The scene keeps its objects by layer: a new layerfrom moves the object there.
    place = view->scene->object_layers_changed(object, old_layerfrom);
    finish();
}

void change_obj_prop::undo()
{
    swap_values();
    // The values go back first, then the scene gets the place that redo recorded. That place
    // describes only the state after a redo, so it is reset once used.
    view->scene->object_layers_restored(object, place);
    place = scene_place();
    finish();
}

// --- change_wire_width ---

change_wire_width::change_wire_width(object_data* object_, double width_) : object(object_), width(width_) {}

void change_wire_width::swap_width()
{
    // With a penwidth of 20 and a command made for 10, redo leaves 10 on the object and 20 here;
    // undo swaps them back.
    std::swap(object->penwidth, width);
    object->set_selected(1, view);
    object->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAGS_OBJECTS);
}

void change_wire_width::redo()
{
    swap_width();
}

void change_wire_width::undo()
{
    swap_width();
}

// --- change_pad_net_id ---

change_pad_net_id::change_pad_net_id(qint32 net_, node_data* node_) : node(node_), net(net_) {}

void change_pad_net_id::swap_net()
{
    // The slot is a reference to where the net is kept, so the swap writes through it. It is
    // looked up on each run rather than remembered between runs.
    std::swap(commands::pad_net_slot(view, node), net);
    raise_view_flags(view, FLAG_RATSNEST);
}

void change_pad_net_id::redo()
{
    swap_net();
}

void change_pad_net_id::undo()
{
    swap_net();
}

// --- change_component_ident_and_value ---

change_component_ident_and_value::change_component_ident_and_value(myComponent* component_,
                                                                   const QString& ident_,
                                                                   const QString& value_)
    : component(component_), ident(ident_), value(value_)
{
}

void change_component_ident_and_value::swap_values()
{
    // Both texts change before the labels are bounded, so that the labels are measured with what
    // they now show.
    component->name.swap(ident);
    component->value.swap(value);
    const QList<object_data*> objects = component->objects;
    for (object_data* o : objects)
        if (o->type == OBJ_IDENT || o->type == OBJ_VALUE) o->update_bounds(view, view->file_kind());
}

void change_component_ident_and_value::redo()
{
    swap_values();
}

void change_component_ident_and_value::undo()
{
    swap_values();
}

// --- change_component_prop ---

change_component_prop::change_component_prop(const component_prop_result& values_) : values(values_)
{
    setText(QObject::tr("Change Component Properties"));
}

void change_component_prop::swap_values()
{
    myComponent* c = values.component;
    // The alias is swapped before the name because a library part's new name is built from the
    // alias the component then holds.
    c->alias.swap(values.alias);
    c->value.swap(values.value);
    const bool library_file = view->file_kind() == FILE_SYMBOL || view->file_kind() == FILE_FOOTPRINT;
    // The part of a symbol or footprint file is named by its alias and "***". The
    // command keeps the name it replaces, so that the undo gives back exactly the name
    // the part had, whatever its form.
    if (library_file && !done) values.ident = c->alias + QStringLiteral("***");
    // Suppose the alias goes from A to B. Redo builds B*** and swaps it in, leaving the old name
    // in values.ident. Undo finds done set, builds nothing and swaps that old name back. A later
    // redo builds B*** again.
    c->name.swap(values.ident);
    std::swap(c->pinnumbervisible, values.pinnumbervisible);
    std::swap(c->pinnamevisible, values.pinnamevisible);
    // In a symbol or footprint file every object shows the part's flags and names.
    const QVector<object_data*> objects = library_file ? view->scene->objects() : c->objects.toVector();
    for (object_data* o : objects) o->update_bounds(view, view->file_kind());
    c->ungatedpins.swap(values.ungatedpins);
    c->devices.swap(values.devices);
    c->footprintlink.swap(values.footprintlink);
    // Called only after all the values are swapped, so that the host is handed a component already
    // in its new state.
    if (c->partcount > 1) view->host->part_update_all(c);
    // The library part is never selected (set_selected refuses it).
    c->set_selected(1, view);
    c->update_bounds();
    raise_view_flags(view, FLAG_SELECTION_RECT | FLAG_SKETCH_MODE);
}

void change_component_prop::redo()
{
    swap_values();
    // Set after the swap, which reads the flag to tell redo from undo. Set earlier, it would keep
    // redo from building a library part's name; cleared too early in undo, it would have the name
    // built instead of restored.
    done = true;
}

void change_component_prop::undo()
{
    swap_values();
    done = false;
}

// --- change_page_and_labelling ---

change_page_and_labelling::change_page_and_labelling(const page_result& values_)
    : values(values_)
{
    setText(QObject::tr("Change Page and Labelling Properties"));
}

void change_page_and_labelling::swap_values()
{
    if (!view) return;
    std::swap(view->page_width, values.page_width);
    std::swap(view->page_height, values.page_height);
    for (int i = 0; i < page_text_count; ++i) {
        // Only sheets have title texts.
        object_data* t = view->title_texts[i];
        // The value of a missing text stays in the command unused; the page size is exchanged all
        // the same.
        if (!t) continue;
        t->text.swap(page_text(values, i));
        t->update_bounds(view, view->file_kind());
    }
}

void change_page_and_labelling::redo()
{
    swap_values();
}

void change_page_and_labelling::undo()
{
    swap_values();
}
