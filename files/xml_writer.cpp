#include "files/xml_writer.h"

#include "app/globals.h"
#include "app/settings_table.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "files/encodings.h"
#include "files/vocabulary.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QDate>
#include <QLocale>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

myGraphicsView* writer_view = nullptr;
myGraphicsScene* writer_scene = nullptr;

namespace {

// XML 1.0 allows tab, line feed and carriage return among the C0 controls, and no
// U+FFFE or U+FFFF; a value holding any other would make the whole file unreadable.
// Surrogates pass only as pairs.
bool allowed_in_xml(const QString& text, int i)
{
    const ushort c = text.at(i).unicode();
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    if (c == 0xFFFE || c == 0xFFFF) return false;
    if (QChar::isHighSurrogate(c)) return i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c)) return i > 0 && text.at(i - 1).isHighSurrogate();
    return true;
}

// The UTF-8 form of the text appended, without a copy for a text that is ASCII only.
void append_utf8(QByteArray& out, const QString& text)
{
    const ushort* in = text.utf16();
    const int n = text.size();
    for (int i = 0; i < n; ++i)
        if (in[i] >= 0x80) {
            out += text.toUtf8();
            return;
        }
    const int start = out.size();
    out.resize(start + n);
    char* dst = out.data() + start;
    for (int i = 0; i < n; ++i) dst[i] = char(in[i]);
}

void append_quoted(QString& out, const QString& text)
{
    out += QLatin1Char('"');
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            if (allowed_in_xml(text, i)) out += c;
            break;
        }
    }
    out += QLatin1Char('"');
}

void append_attribute(QString& out, const char* name, const QString& value)
{
    out += QLatin1Char(' ');
    out += QLatin1String(name);
    out += QLatin1Char('=');
    append_quoted(out, value);
}

// Pen widths are reals; files hold them truncated toward zero.
qint32 truncated(double v)
{
    if (!(v == v)) return 0;
    return qint32(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

QString shape_text(value_kind kind, qint8 shape)
{
    switch (kind) {
    case VALUE_PIN_SHAPE:
        return pin_shape_to_text(shape);
    case VALUE_PORT_SHAPE:
        return port_shape_to_text(shape);
    case VALUE_POWER_SHAPE:
        return power_shape_to_text(shape);
    case VALUE_PAD_SHAPE:
        return pad_shape_to_text(shape);
    default:
        return QString::number(shape); // a ground plane's style
    }
}

attribute_context context_of(const myGraphicsView* view)
{
    attribute_context c;
    c.board = !view->is_schematic;
    c.project = file_type == FILE_PROJECT;
    c.sketch_mode = view->ground_plane_sketch_mode != 0;
    return c;
}

QString component_value(const myComponent& c, attribute_field field)
{
    switch (field) {
    case FIELD_IDSTAMP:
        return QString::number(c.idstamp);
    case FIELD_PARTCOUNT:
        return QString::number(c.partcount);
    case FIELD_PART:
        return QString::number(c.part);
    case FIELD_ALIAS:
        return c.alias;
    case FIELD_NAME:
        return c.name;
    case FIELD_VALUE:
        return c.value;
    case FIELD_PINNUMBERVISIBLE:
        return bool_to_yn(c.pinnumbervisible);
    case FIELD_PINNAMEVISIBLE:
        return bool_to_yn(c.pinnamevisible);
    case FIELD_UNGATEDPINS:
        return c.ungatedpins;
    case FIELD_FOOTPRINTLINK:
        return c.footprintlink;
    case FIELD_DEVICES:
        return c.devices;
    case FIELD_ANCHORPOINT:
        return point_to_text(c.anchorpoint);
    default:
        return QString();
    }
}

QString date_of_today()
{
    return QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
}

} // namespace

// --- Lines and quoting ---

void xml_writer::write_line()
{
    // Built in place: a line can be the whole hatch of a ground plane.
    const int indent = depth > 0 ? 2 * depth : 0;
    line.insert(0, QString(indent, QLatin1Char(' ')) + QLatin1Char('<'));
    line += QLatin1String(">\n");
    append_utf8(xml, line);
}

QString xml_writer::quote(const QString& text)
{
    QString q;
    q.reserve(text.size() + 2);
    append_quoted(q, text);
    return q;
}

QString xml_writer::quote_int(qint32 value)
{
    return QLatin1Char('"') + QString::number(value) + QLatin1Char('"');
}

// --- Saving ---

bool xml_writer::save_file(const QString& path, quint8 type, const QString& version_text)
{
    if (!open(path)) return false;
    version = version_text;
    depth = 0;
    xml.clear();
    date_refreshes.clear();
    line = QLatin1String(xml_declaration);
    write_line();
    if (type >= FILE_PROJECT && type <= FILE_FOOTPRINT) {
        line = QStringLiteral("!DOCTYPE ") + QLatin1String(root_name(type));
        write_line();
        if (type == FILE_PROJECT)
            write_project();
        else if (type == FILE_SYMBOL)
            write_symbol_file();
        else
            write_footprint_file();
    }
    if (!write_container()) return false;
    apply_date_refreshes();
    return true;
}

void xml_writer::apply_date_refreshes()
{
    myGraphicsView* const previous_view = active_view;
    myGraphicsScene* const previous_scene = active_scene;
    for (const date_refresh& r : date_refreshes) {
        object_data* date = r.view->title_texts[4];
        if (!date) continue;
        date->text = r.date;
        // A text's bounds depend on the kind of the active document.
        active_view = r.view;
        active_scene = r.view->scene;
        date->update_bounds();
    }
    active_view = previous_view;
    active_scene = previous_scene;
    date_refreshes.clear();
}

void xml_writer::write_project()
{
    line = QLatin1String(root_project) + QStringLiteral(" version=") + quote(version);
    globals_to_settings();
    for (int row = 0; row < settings_count; ++row) {
        const QString value = setting_to_text(row);
        if (value.isNull()) continue;
        line += QLatin1Char(' ');
        line += settings_table[row].key;
        line += QLatin1Char('=');
        append_quoted(line, value);
    }
    write_line();
    ++depth;
    const int tabs = main_window && main_window->document_tabs ? main_window->document_tabs->count() : 0;
    for (int i = 0; i < tabs; ++i) write_document(i);
    --depth;
    line = QStringLiteral("/") + QLatin1String(root_project);
    write_line();
}

void xml_writer::write_library_file(quint8 type)
{
    writer_view = active_view;
    writer_scene = active_scene;
    line = QLatin1String(root_name(type)) + QStringLiteral(" version=") + quote(version);
    write_line();
    ++depth;
    if (writer_view && writer_view->library_component) write_component(writer_view->library_component);
    --depth;
    line = QStringLiteral("/") + QLatin1String(root_name(type));
    write_line();
}

void xml_writer::write_symbol_file()
{
    write_library_file(FILE_SYMBOL);
}

void xml_writer::write_footprint_file()
{
    write_library_file(FILE_FOOTPRINT);
}

void xml_writer::write_document(int tab_index)
{
    QWidget* widget = main_window->document_tabs->widget(tab_index);
    const int kind = main_window->document_kind_of(widget);
    if (kind < 0) return; // a tab of no known document holds nothing to write
    if (kind == 0 || kind == 1) {
        writer_view = static_cast<myGraphicsView*>(widget);
        writer_scene = writer_view->scene;
        attribute_context context = context_of(writer_view);
        context.document_type = kind;
        QString date;
        if (kind == 0 && writer_view->title_texts[4]) {
            date = writer_view->title_texts[4]->text;
            if (file_type == FILE_PROJECT && writer_view->undo_stack.canUndo()) {
                date = date_of_today();
                date_refreshes.append({writer_view, date});
            }
        }
        line = QLatin1String(element_document);
        for (const attribute_entry& a : document_element()) {
            if (!attribute_applies(a, context)) continue;
            if (!context.project && a.field != FIELD_DOCUMENT_NAME && a.field != FIELD_DOCUMENT_TYPE)
                continue;
            QString value;
            switch (a.field) {
            case FIELD_DOCUMENT_NAME:
                value = writer_view->name;
                break;
            case FIELD_DOCUMENT_TYPE:
                value = QLatin1String(document_type_names[kind]);
                break;
            case FIELD_PAGE_WIDTH:
                value = QString::number(writer_view->page_width);
                break;
            case FIELD_PAGE_HEIGHT:
                value = QString::number(writer_view->page_height);
                break;
            case FIELD_TITLE_ORGANIZATION:
            case FIELD_TITLE_TITLE:
            case FIELD_TITLE_DOCNUM:
            case FIELD_TITLE_REV: {
                const object_data* t = writer_view->title_texts[a.field - FIELD_TITLE_ORGANIZATION];
                value = t ? t->text : QString();
                break;
            }
            case FIELD_TITLE_DATE:
                value = date;
                break;
            case FIELD_ORIGIN:
                value = point_to_text(QPoint(writer_view->origin[0], writer_view->origin[1]));
                break;
            default:
                break;
            }
            append_attribute(line, a.name, value);
        }
        write_line();
        ++depth;
        index_nodes();
        write_nodes();
        for (const object_data* o : writer_scene->objects())
            if (!o->owner) write_object(o);
        for (const myComponent* c : writer_view->components) write_component(c);
        --depth;
    } else if (kind == 2) {
        const QTextEdit* editor = static_cast<const QTextEdit*>(widget);
        line = QLatin1String(element_document);
        append_attribute(line, "name", editor->objectName());
        append_attribute(line, "type", QLatin1String(document_type_names[2]));
        append_attribute(line, "html", editor->toHtml());
        write_line();
    }
    line = QStringLiteral("/") + QLatin1String(element_document);
    write_line();
}

// --- Nodes ---

void xml_writer::note_node(const node_data* node, const void* slot, const QPoint& at)
{
    const void* key = node ? static_cast<const void*>(node) : slot;
    if (node_indexes.contains(key)) return;
    node_indexes.insert(key, node_points.size());
    node_points.append(node ? node->point : at);
}

void xml_writer::index_nodes()
{
    node_indexes.clear();
    node_points.clear();
    const QList<node_data*>& nodes = writer_view->nodes;
    node_indexes.reserve(nodes.size());
    node_points.reserve(nodes.size());
    for (const node_data* n : nodes) note_node(n, nullptr, QPoint());

    const auto note_object = [this](const object_data* o) {
        const element_entry* element = object_element(o->type);
        if (!element) return;
        for (const attribute_entry& a : *element) {
            if (a.field == FIELD_NODE1) note_node(o->node1, &o->node1, o->point1);
            if (a.field == FIELD_NODE2) note_node(o->node2, &o->node2, o->point2);
        }
    };
    const QVector<object_data*>& objects = writer_scene->objects();
    const bool library = file_type != FILE_PROJECT;
    for (const object_data* o : objects)
        if (library || !o->owner) note_object(o);
    if (!library)
        for (const myComponent* c : writer_view->components)
            for (const object_data* o : c->objects) note_object(o);
}

int xml_writer::node_index(const object_data* object, bool second) const
{
    const node_data* node = second ? object->node2 : object->node1;
    const void* key = node ? static_cast<const void*>(node)
                           : (second ? static_cast<const void*>(&object->node2) : &object->node1);
    return node_indexes.value(key, 0);
}

void xml_writer::write_nodes()
{
    for (int i = 0; i < node_points.size(); ++i) {
        line = QStringLiteral("node index=\"");
        line += QString::number(i);
        line += QStringLiteral("\" point=\"");
        line += point_to_text(node_points.at(i));
        line += QStringLiteral("\" /");
        write_line();
    }
}

// --- Components and objects ---

void xml_writer::write_component(const myComponent* component)
{
    const bool schematic = writer_view->is_schematic;
    const attribute_context context = context_of(writer_view);
    const char* name = schematic ? element_symbol : element_footprint;
    // The element name is followed by two blanks: its own and the first attribute's.
    line = QLatin1String(name) + QLatin1Char(' ');
    for (const attribute_entry& a : component_element(schematic))
        if (attribute_applies(a, context))
            append_attribute(line, a.name, component_value(*component, a.field));
    write_line();
    ++depth;
    if (context.project) {
        for (const object_data* o : component->objects) write_object(o);
    } else {
        index_nodes();
        write_nodes();
        for (const object_data* o : writer_scene->objects()) write_object(o);
    }
    --depth;
    line = QStringLiteral("/") + QLatin1String(name);
    write_line();
}

void xml_writer::write_object(const object_data* o)
{
    const element_entry* element = object_element(o->type);
    if (!element) return;
    const attribute_context context = context_of(writer_view);
    const bool schematic = writer_view->is_schematic;
    line = QLatin1String(element->name);
    for (const attribute_entry& a : *element) {
        if (!attribute_applies(a, context)) continue;
        QString value;
        switch (a.field) {
        case FIELD_LAYERFROM:
            value = layer_key_name(o->layerfrom);
            break;
        case FIELD_LAYERTO:
            value = layer_key_name(o->layerto);
            break;
        case FIELD_NODE1:
            value = QString::number(node_index(o, false));
            break;
        case FIELD_NODE2:
            value = QString::number(node_index(o, true));
            break;
        case FIELD_NODE1_NET:
            value = QString::number(o->node1 ? o->node1->net_id : 0);
            break;
        case FIELD_POINT1:
            value = point_to_text(o->point1);
            break;
        case FIELD_POINTS:
            value = points_to_text(o->points);
            break;
        case FIELD_LINES:
            value = points_to_text(o->lines);
            break;
        case FIELD_WIDTH:
            value = QString::number(o->width);
            break;
        case FIELD_HEIGHT:
            value = QString::number(o->height);
            break;
        case FIELD_DRILL:
            value = QString::number(o->drill);
            break;
        case FIELD_NUMBER:
            value = QString::number(o->number);
            break;
        case FIELD_FILL:
            value = bool_to_yn(o->fillpolygon);
            break;
        case FIELD_TEXT:
            value = o->text;
            break;
        case FIELD_FONT_HEIGHT:
            value = QString::number(o->font_height);
            break;
        case FIELD_BOLD:
            value = bool_to_yn(o->bold);
            break;
        case FIELD_ITALIC:
            value = bool_to_yn(o->italic);
            break;
        case FIELD_TEXTPOSITION:
            value = position_to_text(o->textposition);
            break;
        case FIELD_TEXTMIRROR:
            value = bool_to_yn(o->textmirror);
            break;
        case FIELD_SHAPE:
            value = shape_text(a.kind, o->shape);
            break;
        case FIELD_PENWIDTH:
            value = a.kind == VALUE_WEIGHT ? pen_weight_to_text(truncated(o->penwidth), schematic)
                                           : QString::number(truncated(o->penwidth));
            break;
        default:
            break;
        }
        append_attribute(line, a.name, value);
    }
    line += QStringLiteral(" /");
    write_line();
}
