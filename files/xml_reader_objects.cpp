// What the reader builds for a symbol or footprint element and for each object element.
// Three situations: project reading (a placed gate or footprint and its objects),
// library reading (the part of a symbol or footprint file becomes the one document,
// its objects free objects of it) and import (a library part becomes a new component
// of the part preview).
//
// Some values are not stored and are set here instead: schematic wires take the live
// wire width, vias are as tall as they are wide, pins, ports, power symbols, partpins,
// schematic labels and board values use font 8, and a board label on the bottom silk
// reads mirrored.
#include "files/xml_reader.h"

#include "files/attribute_reading.h"
#include "files/encodings.h"
#include "model/component.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QFileInfo>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The font of texts whose font is not stored.
void fixed_font(object_data* o)
{
    o->font_height = 8;
    o->bold = 0;
    o->italic = 0;
}

// Reads one object's attributes into its record; node indexes are looked up in the
// view being filled, and nothing outside its node list is ever touched.
class object_fields
{
public:
    object_fields(object_data* object, const element_attributes& attributes, quint8 file_kind)
        : o(object), a(attributes), board(!reader_view->is_schematic), project(file_kind == FILE_PROJECT)
    {
    }

    void read()
    {
        switch (o->type) {
        case OBJ_WIRE:
            single_layer();
            o->node1 = node("node1");
            o->node2 = node("node2");
            if (board)
                board_weight();
            else
                o->penwidth = sch_pen_width_wire;
            if (o->node1) o->node1->wires.append(o);
            if (o->node2) o->node2->wires.append(o);
            break;
        case OBJ_POLYLINE:
            single_layer();
            attribute_points(a, "points", o->points);
            weight();
            break;
        case OBJ_ELLIPSE:
        case OBJ_RECTANGLE:
            single_layer();
            o->point1 = attribute_point(a, "point1");
            weight();
            o->width = attribute_size(a, "width");
            o->height = attribute_size(a, "height");
            o->fillpolygon = yn("fillpolygon");
            break;
        case OBJ_POLYGON:
            single_layer();
            attribute_points(a, "points", o->points);
            weight();
            o->fillpolygon = yn("fillpolygon");
            break;
        case OBJ_TEXT:
            single_layer();
            o->point1 = attribute_point(a, "point1");
            o->text = attribute_text(a, "text");
            font_height();
            o->bold = yn("bold");
            o->italic = yn("italic");
            o->textposition = attribute_position(a, "textposition");
            if (board) o->textmirror = yn("textmirror");
            break;
        case OBJ_IDENT:
        case OBJ_VALUE:
            single_layer();
            o->point1 = attribute_point(a, "point1");
            if (board && o->type == OBJ_IDENT) {
                font_height();
                o->bold = yn("bold");
                o->italic = yn("italic");
            } else {
                fixed_font(o);
            }
            o->textposition = attribute_position(a, "textposition");
            if (board && o->layerfrom == LAYER_SILK_BOTTOM) o->textmirror = 1;
            break;
        case OBJ_PIN:
            single_layer();
            terminal();
            pin_labels();
            break;
        case OBJ_PAD:
            layer_pair();
            terminal();
            if (project && o->node1) o->node1->net_id = attribute_int(a, "net");
            o->number = attribute_int(a, "number");
            o->shape = pad_shape_from_text(attribute_text(a, "shape"));
            o->width = attribute_size(a, "width");
            o->height = attribute_size(a, "height");
            o->drill = attribute_size(a, "drill");
            break;
        case OBJ_VIA:
            layer_pair();
            terminal();
            o->shape = PAD_ROUND;
            if (project && o->node1) o->node1->net_id = attribute_int(a, "net");
            o->width = attribute_size(a, "width");
            o->height = o->width;
            o->drill = attribute_size(a, "drill");
            break;
        case OBJ_PORT:
        case OBJ_POWER:
            single_layer();
            terminal();
            o->textposition = attribute_position(a, "textposition");
            o->text = attribute_text(a, "name");
            if (o->type == OBJ_PORT) {
                o->shape = port_shape_from_text(attribute_text(a, "shape"));
            } else {
                o->shape = power_shape_from_text(attribute_text(a, "shape"));
                o->fillpolygon = yn("showname");
            }
            fixed_font(o);
            break;
        case OBJ_GROUNDPLANE:
            single_layer();
            attribute_points(a, "points", o->points);
            o->text = attribute_text(a, "net");
            o->penwidth = attribute_size(a, "spacing");
            o->width = attribute_int_in(a, "grid", file_plane_grid_minimum, file_size_limit);
            o->shape = qint8(attribute_int_in(a, "style", PLANE_FULL, PLANE_THIN));
            attribute_points(a, "lines", o->lines);
            // The writer leaves the hatch out only in sketch mode; present but empty, it
            // is a filled plane with nothing left. The last plane decides.
            reader_view->ground_plane_sketch_mode = attribute_present(a, "lines") ? 0 : 1;
            break;
        case OBJ_PARTPIN:
            single_layer();
            o->drill = attribute_int_in(a, "part", 0, file_gate_limit);
            o->point1 = attribute_point(a, "point1");
            pin_labels();
            break;
        default:
            break;
        }
    }

private:
    object_data* const o;
    const element_attributes& a;
    const bool board;
    const bool project;

    // Looked up in place: every object has its layers and most their flags.
    quint8 layer(const char* name) const { return layer_from_key_name(a.text(QLatin1String(name))); }
    quint8 yn(const char* name) const { return attribute_yn(a, name) ? 1 : 0; }

    void single_layer() { o->layerfrom = o->layerto = layer("layer"); }
    void layer_pair()
    {
        o->layerfrom = layer("layerfrom");
        o->layerto = layer("layerto");
    }

    node_data* node(const char* name) const
    {
        const int i = attribute_index(a, name, reader_view->nodes.size());
        return i < 0 ? nullptr : reader_view->nodes.at(i);
    }
    // The last terminal read onto a node is its terminal.
    void terminal()
    {
        o->node1 = node("node1");
        if (o->node1) o->node1->terminal = o;
    }

    // What a pin shows, on a sheet and in a part: its shape, number and name.
    void pin_labels()
    {
        o->textposition = attribute_position(a, "textposition");
        o->number = attribute_int(a, "number");
        o->text = attribute_text(a, "name");
        o->shape = pin_shape_from_text(attribute_text(a, "shape"));
        fixed_font(o);
    }

    void font_height() { o->font_height = qint8(attribute_int_in(a, "height", 1, 127)); }

    // A board weight is a decimal integer, a width like the sizes.
    void board_weight() { o->penwidth = attribute_int_in(a, "penwidth", 0, file_size_limit); }
    void weight()
    {
        if (board)
            board_weight();
        else
            o->penwidth = pen_weight_from_text(attribute_text(a, "penwidth"), true);
    }
};

} // namespace

bool xml_sax_handler::start_component(const QString& name, const element_attributes& attributes)
{
    const element_place place = current_place();
    const bool symbol = name == QLatin1String(element_symbol);
    // A symbol stands in a sheet or a symbol file, a footprint on a board or in a
    // footprint file; a library file holds one part.
    if (place == PLACE_GRAPHIC_DOCUMENT) {
        if (!reader_view || symbol != bool(reader_view->is_schematic)) return unexpected_element(name);
    } else {
        if (library_component_read || symbol != (root_type == FILE_SYMBOL)) return unexpected_element(name);
        if (!import_mode && !target_.holds_documents()) return unexpected_element(name);
        library_component_read = true;
    }

    const QString alias = attribute_text(attributes, "alias");
    myComponent* c = nullptr;
    if (place == PLACE_GRAPHIC_DOCUMENT) {
        places.append(PLACE_PROJECT_COMPONENT);
        c = new myComponent;
        reader_view->components.append(c);
        c->name = attribute_text(attributes, "name");
        c->value = attribute_text(attributes, "value");
        c->anchorpoint = attribute_point(attributes, "anchorpoint");
        c->partcount = attribute_int_in(attributes, "partcount", 0, file_gate_limit);
        c->part = attribute_int_in(attributes, "part", 0, file_gate_limit);
    } else if (!import_mode) {
        places.append(PLACE_LIBRARY_COMPONENT);
        // The part's name names the one document of the file.
        reader_view = target_.add_document(target_.file_kind() == FILE_SYMBOL ? 0 : 1,
                                           attribute_text(attributes, "name"));
        if (!reader_view) return unexpected_element(name);
        reader_scene = reader_view->scene;
        c = reader_view->library_component;
        if (!c) return unexpected_element(name);
        c->name = alias + QStringLiteral("***");
        if (reader_view->is_schematic) c->value = QStringLiteral("Value");
        target_.set_part_count(attribute_int_in(attributes, "partcount", 0, file_gate_limit));
    } else {
        places.append(PLACE_LIBRARY_COMPONENT);
        reader_view = target_.current_document();
        reader_scene = reader_view->scene;
        c = new myComponent;
        c->partcount = attribute_int_in(attributes, "partcount", 0, file_gate_limit);
        c->part = 1;
        c->name = alias + QStringLiteral("***");
        c->value = QFileInfo(file.fileName()).completeBaseName();
        reader_view->components.append(c);
    }
    reader_component = c;

    c->idstamp = attribute_int(attributes, "idstamp");
    c->alias = alias;
    if (reader_view->is_schematic) {
        c->pinnumbervisible = attribute_yn(attributes, "pinnumbervisible") ? 1 : 0;
        c->pinnamevisible = attribute_yn(attributes, "pinnamevisible") ? 1 : 0;
        if (target_.file_kind() == FILE_PROJECT)
            c->footprintlink = attribute_text(attributes, "footprintlink");
        else
            c->devices = attribute_text(attributes, "devices");
        c->ungatedpins = attribute_text(attributes, "ungatedpins");
    } else {
        c->footprintlink = attribute_text(attributes, "footprintlink");
    }
    return check_read_error();
}

bool xml_sax_handler::start_object(const QString& name, const element_attributes& attributes)
{
    if (!reader_view || !reader_scene) return unexpected_element(name);
    places.append(PLACE_LEAF);
    object_data* o = new object_data(quint8(object_type_of_element(name)));
    reader_object = o;
    const quint8 file_kind = target_.file_kind();
    object_fields(o, attributes, file_kind).read();
    reader_scene->insert_object(o);
    // Objects of a library file stay free objects of its document; those of a part
    // imported while a project is open belong to the imported component. An object
    // needs its owner for its own bounds (a label shows the component's ident), but the
    // owner's list gets it only at the end of the component: see complete_component.
    if (file_kind == FILE_PROJECT && reader_component) {
        o->owner = reader_component;
        component_objects.append(o);
    }
    o->update_bounds(target_.current_document(), target_.file_kind());
    return check_read_error();
}

void xml_sax_handler::complete_component()
{
    if (!reader_component || component_objects.isEmpty()) return;
    reader_component->objects.reserve(reader_component->objects.size() + component_objects.size());
    for (object_data* o : component_objects) reader_component->append_object(o);
    component_objects.clear();
    reader_component->update_bounds();
}

bool xml_sax_handler::end_component()
{
    complete_component();
    if (target_.file_kind() == FILE_PROJECT) {
        target_.project_component_read(reader_component);
        if (!import_mode) {
            reader_component = nullptr;
            return true;
        }
    }
    target_.part_read();
    reader_component = nullptr;
    return true;
}
