// Idents for new parts and numbers for new pins and pads. An ident (R3) is unique over
// every graphic document of the project, compared as exact text; a new one is the part's
// alias followed by the first free number from 1. Pins and partpins of a symbol share
// one number space, pads have their own.
#include "editor/clipboard.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QHash>
#include <QSet>

namespace {

bool is_pin_kind(quint8 type)
{
    return type == OBJ_PIN || type == OBJ_PARTPIN;
}

// Every ident in use in the project, and with include_paste those of the paste buffer.
QSet<QString> used_idents(bool include_paste)
{
    QSet<QString> used;
    for (const myGraphicsView* v : qAsConst(graphic_views))
        for (const myComponent* c : v->components) used.insert(c->name);
    if (include_paste)
        for (const myComponent* c : qAsConst(paste_buffer.components)) used.insert(c->name);
    return used;
}

// The numbers of the active scene's pins and partpins (pins) or pads, and with
// include_paste those of the paste buffer's free objects.
QSet<qint32> used_numbers(bool pins, bool include_paste)
{
    QSet<qint32> used;
    const auto take = [&](const object_data* o) {
        if (pins ? is_pin_kind(o->type) : o->type == OBJ_PAD) used.insert(o->number);
    };
    if (active_scene)
        for (const object_data* o : active_scene->objects()) take(o);
    if (include_paste)
        for (const object_data* o : qAsConst(paste_buffer.objects)) take(o);
    return used;
}

qint32 first_number_not_in(const QSet<qint32>& used, qint32 from = 1)
{
    qint32 n = from;
    while (used.contains(n)) ++n;
    return n;
}

} // namespace

// --- Lookups ---

myComponent* myGraphicsView::view_find_component(const QString& name) const
{
    for (myComponent* c : components)
        if (c->name == name) return c;
    return nullptr;
}

myComponent* paste_find_component(const QString& name)
{
    for (myComponent* c : qAsConst(paste_buffer.components))
        if (c->name == name) return c;
    return nullptr;
}

object_data* paste_find_pin(qint32 number)
{
    for (object_data* o : qAsConst(paste_buffer.objects))
        if (is_pin_kind(o->type) && o->number == number) return o;
    return nullptr;
}

object_data* paste_find_pad(qint32 number)
{
    for (object_data* o : qAsConst(paste_buffer.objects))
        if (o->type == OBJ_PAD && o->number == number) return o;
    return nullptr;
}

myGraphicsView* win_main::find_view_with_ident(const QString& name, bool schematic)
{
    for (myGraphicsView* v : qAsConst(graphic_views))
        if (bool(v->is_schematic) == schematic && v->view_find_component(name)) return v;
    return nullptr;
}

// --- Searches ---

bool win_main::ident_is_free(const QString& name, bool include_paste)
{
    for (const myGraphicsView* v : qAsConst(graphic_views))
        if (v->view_find_component(name)) return false;
    return !include_paste || !paste_find_component(name);
}

QString win_main::first_free_ident(const QString& prefix, bool include_paste)
{
    // One look at every part, not one per number tried: a project of thousands of
    // parts has thousands of numbers taken.
    const QSet<QString> used = used_idents(include_paste);
    for (qint64 n = 1;; ++n) {
        const QString ident = prefix + QString::number(n);
        if (!used.contains(ident)) return ident;
    }
}

int win_main::first_free_pin_number(bool include_paste)
{
    return first_number_not_in(used_numbers(true, include_paste));
}

int win_main::first_free_pad_number(bool include_paste)
{
    return first_number_not_in(used_numbers(false, include_paste));
}

// --- The paste buffer renumbered ---

void paste_renumber()
{
    if (file_type == FILE_PROJECT) {
        // Emptied first, so that the copies do not keep each other from their old idents.
        for (myComponent* c : qAsConst(paste_buffer.components)) c->name.clear();
        // What first_free_ident gives each part in turn, with the parts before it counted:
        // the set only grows, so the search of an alias goes on where it stopped.
        QSet<QString> used = used_idents(false);
        QHash<QString, qint64> next_of_alias;
        for (myComponent* c : qAsConst(paste_buffer.components)) {
            qint64 n = next_of_alias.value(c->alias, 1);
            QString ident = c->alias + QString::number(n);
            while (used.contains(ident)) ident = c->alias + QString::number(++n);
            c->name = ident;
            used.insert(ident);
            next_of_alias.insert(c->alias, n + 1);
            // The ident label shows the new text, which may be longer or shorter.
            for (object_data* o : qAsConst(c->objects))
                if (o->type == OBJ_IDENT) o->update_bounds();
            c->update_bounds();
        }
        return;
    }
    for (object_data* o : qAsConst(paste_buffer.objects))
        if (is_pin_kind(o->type) || o->type == OBJ_PAD) o->number = 0;
    QSet<qint32> pins = used_numbers(true, false);
    QSet<qint32> pads = used_numbers(false, false);
    qint32 next_pin = 1;
    qint32 next_pad = 1;
    for (object_data* o : qAsConst(paste_buffer.objects)) {
        if (is_pin_kind(o->type)) {
            o->number = next_pin = first_number_not_in(pins, next_pin);
            pins.insert(o->number);
        } else if (o->type == OBJ_PAD) {
            o->number = next_pad = first_number_not_in(pads, next_pad);
            pads.insert(o->number);
        }
    }
}
