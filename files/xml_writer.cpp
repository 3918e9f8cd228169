/*
 * Turns the open documents into one XML text, gathered as UTF-8 bytes in xml and handed on to the
 * container whenever enough has piled up. Markup lines and document heads are built in line and
 * finished by write_line, while nodes, components and objects are written straight into xml
 * through begin_element_line, the put functions and end_element_line. save_file sets contents,
 * version and depth for everything below it, and document and scene must be set before any
 * component or node is written. Node indexes have to be built by index_nodes before the objects
 * that refer to them, since these are written as plain numbers.
 */
#include "files/xml_writer.h"

#include "files/encodings.h"
#include "files/vocabulary.h"
#include "model/component.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// XML 1.0 allows tab, line feed and carriage return among the C0 controls, and no
// U+FFFE or U+FFFF; a value holding any other would make the whole file unreadable.
// Surrogates pass only as pairs.
bool allowed_in_xml(const QString& text, int i)
{
    // Looks at neighbours as well as the character itself: a high surrogate at the end of the
    // text, or one followed by an ordinary letter, is refused, and so is a low surrogate with no
    // high one before it.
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
            // The scan runs before anything is appended, so the whole text can still go through
            // the encoder from its start.
            out += text.toUtf8();
            return;
        }
    // Every character is now known to be below 0x80 and takes one byte, so n is the exact growth.
    // The pointer is taken after resize, which may move the buffer.
    const int start = out.size();
    out.resize(start + n);
    char* dst = out.data() + start;
    for (int i = 0; i < n; ++i) dst[i] = char(in[i]);
}

// Appends to out instead of returning a string, so a long value is not copied once more.
// Characters that XML does not allow are dropped without notice. An empty or null text gives just
// the two quotes.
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

// The leading blank lets callers add attributes directly after the element name. The name is
// written as it is, so only the value may hold characters that need escaping.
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
    // NaN is the one value unequal to itself. It has to go first, as clamp would let it through
    // and its conversion to an integer is undefined.
    if (!(v == v)) return 0;
    // Clamped before the cast, because converting a double outside the integer range is undefined.
    // 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
    return qint32(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// One shape field serves several object types with different meanings, so the kind in the
// attribute table decides which vocabulary the number belongs to.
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

// The document must not be null. The document type is not known here; write_document adds it to
// its own context.
attribute_context context_of(const document_data* document, quint8 file_kind)
{
    attribute_context c;
    c.board = !document->is_schematic;
    c.project = file_kind == FILE_PROJECT;
    c.sketch_mode = document->ground_plane_sketch_mode != 0;
    return c;
}

// write_component writes numbers and the anchor point itself and comes here for the rest. A field
// without a case gives a null string, which is written as an empty attribute.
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

// The month is spelled in the language of the system, so the same day can be saved as different
// text on two machines.
QString date_of_today()
{
    return QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
}

} // namespace

// --- Node indexes ---

void address_index::clear(int expected)
{
    // The size is a power of two, at least twice the expected count, so that mask_ can wrap a
    // probe around. For 5 expected keys it grows 2, 4, 8, 16, with bits 4, mask 15 and shift 60: a
    // 64-bit value shifted by 60 falls in 0 to 15. Zero expected keys still get two slots.
    size_t size = 2;
    int bits = 1;
    while (size < 2 * size_t(std::max(expected, 1))) {
        size *= 2;
        ++bits;
    }
    keys_.assign(size, nullptr);
    values_.assign(size, 0);
    mask_ = size - 1;
    shift_ = 64 - bits;
    count_ = 0;
}

// The old arrays are swapped out first because clear overwrites both. Passing the old slot count
// as the expected number doubles the table: 16 slots become 32. The ninth key is what triggers
// this, and nine keys are under half of 32, so the insert calls here do not grow it again. They
// also rebuild count_, which clear has set to zero.
void address_index::grow()
{
    std::vector<const void*> keys;
    std::vector<int> values;
    keys.swap(keys_);
    values.swap(values_);
    clear(int(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i]) insert(keys[i], values[i]);
}

// Open addressing with linear probing. The first value of a key stays: a second insert changes
// nothing and returns false, which note_node relies on. The key must not be null, since null marks
// a free slot, and the loop ends because at least half of the slots are free.
bool address_index::insert(const void* key, int value)
{
    size_t slot = slot_of(key);
    for (; keys_[slot]; slot = (slot + 1) & mask_)
        if (keys_[slot] == key) return false;
    keys_[slot] = key;
    values_[slot] = value;
    // At most half full, so that a probe ends soon.
    if (2 * ++count_ > keys_.size()) grow();
    return true;
}

// --- Lines and quoting ---

void xml_writer::write_line()
{
    // Built in place: a line can be the whole hatch of a ground plane.
    const int indent = depth > 0 ? 2 * depth : 0;
    // Callers put only the inside of the tag into line; the indent and both angle brackets are
    // added here. The finished text stays in line afterwards, so the next line must begin with an
    // assignment, not with an append.
    line.insert(0, QString(indent, QLatin1Char(' ')) + QLatin1Char('<'));
    line += QLatin1String(">\n");
    append_utf8(xml, line);
    drain_when_full();
}

// For values joined into a line by the caller. The reserved room covers the two quotes; escapes
// may still make the string grow.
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

bool xml_writer::save_file(const QString& path, const written_file& file_contents, const QString& version_text,
                           QString* message)
{
    // Cleared at the start and again when the container fails, so that after a failed save the
    // list never names dates that did not reach a file.
    date_refreshes.clear();
    if (!open(path, message)) return false;
    const quint8 type = file_contents.kind;
    // Borrowed from the caller for the time of the writing only, and reset to null before
    // write_container runs.
    contents = &file_contents;
    version = version_text;
    depth = 0;
    line = QLatin1String(xml_declaration);
    write_line();
    // The test relies on the three file kinds being consecutive values. Any other kind leaves the
    // declaration as the only line, and the container is still written.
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
    contents = nullptr;
    if (!write_container(message)) {
        date_refreshes.clear();
        return false;
    }
    return true;
}

void xml_writer::write_project()
{
    line = QLatin1String(root_project) + QStringLiteral(" version=") + quote(version);
    globals_to_settings();
    for (int row = 0; row < settings_count; ++row) {
        const QString value = setting_to_text(row);
        // Null and empty differ here: a null text leaves the setting out of the file, while an
        // empty one is written as a key with an empty value.
        if (value.isNull()) continue;
        line += QLatin1Char(' ');
        line += settings_table[row].key;
        line += QLatin1Char('=');
        append_quoted(line, value);
    }
    write_line();
    ++depth;
    // The position is passed on, not the document, because date_refreshes records which entry of
    // the list got a new date.
    for (int i = 0; i < contents->documents.size(); ++i) write_document(i);
    --depth;
    line = QStringLiteral("/") + QLatin1String(root_project);
    write_line();
}

void xml_writer::write_library_file(quint8 type)
{
    // document and scene are set here for write_component and the node functions, which read them
    // as shared state. Without a document or a component the root element is still opened and
    // closed, with nothing inside.
    document = contents->library_document;
    scene = document ? document->scene : nullptr;
    line = QLatin1String(root_name(type)) + QStringLiteral(" version=") + quote(version);
    write_line();
    ++depth;
    if (document && document->library_component) write_component(document->library_component);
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

void xml_writer::write_document(int index)
{
    const written_document& written = contents->documents.at(index);
    const int kind = written.kind;
    if (kind < 0 || kind > 2) return; // a tab of no known document holds nothing to write
    if (kind == 0 || kind == 1) {
        document = written.data;
        scene = document->scene;
        attribute_context context = context_of(document, contents->kind);
        // Added after context_of, and before the attribute table is gone through, as
        // attribute_applies gets the whole context.
        context.document_type = kind;
        QString date;
        // Only kind 0 carries a date, in the fifth title text. With that text missing, the date
        // stays null and its attribute, where it applies, is written empty.
        if (kind == 0 && document->title_texts[4]) {
            date = document->title_texts[4]->text;
            // A sheet with steps to undo is saved with today's date. Its title text is left alone
            // here; the index and the new date are noted in date_refreshes instead.
            if (contents->kind == FILE_PROJECT && written.can_undo) {
                date = date_of_today();
                date_refreshes.append({index, date});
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
                value = document->name;
                break;
            case FIELD_DOCUMENT_TYPE:
                value = QLatin1String(document_type_names[kind]);
                break;
            case FIELD_PAGE_WIDTH:
                value = QString::number(document->page_width);
                break;
            case FIELD_PAGE_HEIGHT:
                value = QString::number(document->page_height);
                break;
            case FIELD_TITLE_ORGANIZATION:
            case FIELD_TITLE_TITLE:
            case FIELD_TITLE_DOCNUM:
            case FIELD_TITLE_REV: {
                // The four field values must be consecutive and in the order of title_texts, as
                // the difference is the array index. The date has its own case because it may have
                // been replaced above.
                const object_data* t = document->title_texts[a.field - FIELD_TITLE_ORGANIZATION];
                value = t ? t->text : QString();
                break;
            }
            case FIELD_TITLE_DATE:
                value = date;
                break;
            case FIELD_ORIGIN:
                value = point_to_text(QPoint(document->origin[0], document->origin[1]));
                break;
            default:
                break;
            }
            append_attribute(line, a.name, value);
        }
        write_line();
        ++depth;
        // The order matters twice. The objects need the indexes to be built, and the reader looks
        // up a node among those it has already read, so all nodes come before the first object.
        index_nodes();
        write_nodes();
        // The scene also lists objects that belong to a component. They are skipped here and
        // follow inside their component, otherwise they would be in the file twice.
        for (const object_data* o : scene->objects())
            if (!o->owner) write_object(o);
        for (const myComponent* c : document->components) write_component(c);
        --depth;
    } else if (kind == 2) {
        // This kind has no scene: its whole content is one attribute, whose own markup is escaped
        // like any other value. The element still gets its separate closing line below.
        line = QLatin1String(element_document);
        append_attribute(line, "name", written.info_name);
        append_attribute(line, "type", QLatin1String(document_type_names[2]));
        append_attribute(line, "html", written.info_html);
        write_line();
    }
    line = QStringLiteral("/") + QLatin1String(element_document);
    write_line();
}

// --- Nodes ---

void xml_writer::note_node(const node_data* node, const void* slot, const QPoint& at)
{
    // An end without a node is keyed by the address of its own pointer field, which no other end
    // shares, so each open end gets a node of its own in the file. The index is the size of
    // node_points before the append, which keeps both in step. With two document nodes at 0 and 1,
    // a wire with an open second end adds index 2 at its point2.
    const void* key = node ? static_cast<const void*>(node) : slot;
    if (node_indexes.insert(key, node_points.size())) node_points.append(node ? node->point : at);
}

void xml_writer::index_nodes()
{
    // Document nodes are noted first, in list order, and nodes made for open ends follow. Nodes
    // already known are not added again when an object refers to them.
    node_points.clear();
    const QList<node_data*>& nodes = document->nodes;
    node_indexes.clear(nodes.size());
    node_points.reserve(nodes.size());
    for (const node_data* n : nodes) note_node(n, nullptr, QPoint());

    const auto note_object = [this](const object_data* o) {
        // The attribute table decides whether an object has node ends at all. Types without an
        // element are passed over, just as write_object does.
        const element_entry* element = object_element(o->type);
        if (!element) return;
        for (const attribute_entry& a : *element) {
            if (a.field == FIELD_NODE1) note_node(o->node1, &o->node1, o->point1);
            if (a.field == FIELD_NODE2) note_node(o->node2, &o->node2, o->point2);
        }
    };
    const QVector<object_data*>& objects = scene->objects();
    // This has to cover the same objects that get written: a library component writes the whole
    // scene, while a project writes free objects from the scene and owned ones from their
    // component's list.
    const bool library = contents->kind != FILE_PROJECT;
    for (const object_data* o : objects)
        if (library || !o->owner) note_object(o);
    if (!library)
        for (const myComponent* c : document->components)
            for (const object_data* o : c->objects) note_object(o);
}

int xml_writer::node_index(const object_data* object, bool second) const
{
    // Builds the same key as note_node, so index_nodes must have run on these very objects. An
    // unknown key gives 0, which is also the index of the first node.
    const node_data* node = second ? object->node2 : object->node1;
    const void* key = node ? static_cast<const void*>(node)
                           : (second ? static_cast<const void*>(&object->node2) : &object->node1);
    return node_indexes.value(key, 0);
}

void xml_writer::write_nodes()
{
    for (int i = 0; i < node_points.size(); ++i) {
        begin_element_line(element_node);
        put_number("index", i);
        put_point("point", node_points.at(i));
        end_element_line(true);
    }
}

// --- Components and objects ---

void xml_writer::write_component(const myComponent* component)
{
    // In a project the component writes its own objects, with node indexes that write_document has
    // built for the whole sheet or board. In a library file the component element encloses
    // everything, nodes included.
    const bool schematic = document->is_schematic;
    const attribute_context context = context_of(document, contents->kind);
    const char* name = schematic ? element_symbol : element_footprint;
    begin_element_line(name);
    // The element name is followed by two blanks: its own and the first attribute's.
    xml += ' ';
    for (const attribute_entry& a : component_element(schematic)) {
        if (!attribute_applies(a, context)) continue;
        switch (a.field) {
        case FIELD_IDSTAMP:
            put_number(a.name, component->idstamp);
            break;
        case FIELD_PARTCOUNT:
            put_number(a.name, component->partcount);
            break;
        case FIELD_PART:
            put_number(a.name, component->part);
            break;
        case FIELD_ANCHORPOINT:
            put_point(a.name, component->anchorpoint);
            break;
        default:
            put_text(a.name, component_value(*component, a.field));
            break;
        }
    }
    end_element_line(false);
    ++depth;
    if (context.project) {
        for (const object_data* o : component->objects) write_object(o);
    } else {
        // Taken from the scene, not from the component's list, because the reader keeps the
        // objects of a library file as free objects of the document.
        index_nodes();
        write_nodes();
        for (const object_data* o : scene->objects()) write_object(o);
    }
    --depth;
    line = QStringLiteral("/") + QLatin1String(name);
    write_line();
}

void xml_writer::write_object(const object_data* o)
{
    // The table gives both the element name and the order of the attributes. An object type
    // without an entry leaves no trace in the file.
    const element_entry* element = object_element(o->type);
    if (!element) return;
    const attribute_context context = context_of(document, contents->kind);
    const bool schematic = document->is_schematic;
    begin_element_line(element->name);
    for (const attribute_entry& a : *element) {
        if (!attribute_applies(a, context)) continue;
        switch (a.field) {
        case FIELD_LAYERFROM:
            put_text(a.name, layer_key_name(o->layerfrom));
            break;
        case FIELD_LAYERTO:
            put_text(a.name, layer_key_name(o->layerto));
            break;
        case FIELD_NODE1:
            put_number(a.name, node_index(o, false));
            break;
        case FIELD_NODE2:
            put_number(a.name, node_index(o, true));
            break;
        case FIELD_NODE1_NET:
            // An end without a node is written as net 0.
            put_number(a.name, o->node1 ? o->node1->net_id : 0);
            break;
        case FIELD_POINT1:
            put_point(a.name, o->point1);
            break;
        case FIELD_POINTS:
            put_points(a.name, o->points);
            break;
        case FIELD_LINES:
            put_points(a.name, o->lines);
            break;
        case FIELD_WIDTH:
            put_number(a.name, o->width);
            break;
        case FIELD_HEIGHT:
            put_number(a.name, o->height);
            break;
        case FIELD_DRILL:
            put_number(a.name, o->drill);
            break;
        case FIELD_NUMBER:
            put_number(a.name, o->number);
            break;
        case FIELD_FILL:
            put_yn(a.name, o->fillpolygon);
            break;
        case FIELD_TEXT:
            put_text(a.name, o->text);
            break;
        case FIELD_FONT_HEIGHT:
            put_number(a.name, o->font_height);
            break;
        case FIELD_BOLD:
            put_yn(a.name, o->bold);
            break;
        case FIELD_ITALIC:
            put_yn(a.name, o->italic);
            break;
        case FIELD_TEXTPOSITION:
            put_text(a.name, position_to_text(o->textposition));
            break;
        case FIELD_TEXTMIRROR:
            put_yn(a.name, o->textmirror);
            break;
        case FIELD_SHAPE:
            put_text(a.name, shape_text(a.kind, o->shape));
            break;
        case FIELD_PENWIDTH:
            // A weight on a sheet is written as a word, which the reader turns back with
            // pen_weight_from_text. Elsewhere the number is written, so 2.9 is saved as 2.
            if (a.kind == VALUE_WEIGHT && schematic)
                put_text(a.name, pen_weight_to_text(truncated(o->penwidth), true));
            else
                put_number(a.name, truncated(o->penwidth));
            break;
        default:
            // A field without a case still yields its attribute, with an empty value.
            put_text(a.name, QString());
            break;
        }
    }
    end_element_line(true);
}

// --- Lines written straight into the text ---

void xml_writer::begin_element_line(const char* name)
{
    // Leaves the tag open for the put functions, until end_element_line closes it. A name of four
    // letters at depth 2 takes 4 blanks, the bracket and the name: 9 bytes, reserved in one step.
    const int indent = depth > 0 ? 2 * depth : 0;
    const int length = int(std::strlen(name));
    const int at = xml.size();
    xml.resize(at + indent + 1 + length);
    char* out = xml.data() + at;
    std::memset(out, ' ', size_t(indent));
    out[indent] = '<';
    std::memcpy(out + indent + 1, name, size_t(length));
}

void xml_writer::end_element_line(bool empty)
{
    xml += empty ? " />\n" : ">\n";
    // Draining waits for the end of the line, when no pointer into xml is in use any more.
    drain_when_full();
}

char* xml_writer::begin_attribute(const char* name, int value_room)
{
    // Returns the place where the value begins. value_room must be an upper bound for the bytes of
    // the value, without the closing quote. The pointer holds only until xml changes, so the value
    // is written at once and its end passed to end_attribute.
    const int length = int(std::strlen(name));
    const int at = xml.size();
    // Room for the blank, the name, "=", the quotes and the value; the text is cut to
    // what was written in end_attribute.
    xml.resize(at + length + 4 + value_room);
    char* out = xml.data() + at;
    *out++ = ' ';
    std::memcpy(out, name, size_t(length));
    out += length;
    *out++ = '=';
    *out++ = '"';
    return out;
}

void xml_writer::end_attribute(char* value_end)
{
    *value_end++ = '"';
    // The distance from the start of the buffer is the true length, so room that was reserved but
    // not used disappears.
    xml.resize(int(value_end - xml.constData()));
}

void xml_writer::put_number(const char* name, qint32 value)
{
    // decimal_room must hold the longest number, -2147483648 with its 11 characters.
    end_attribute(put_decimal(begin_attribute(name, decimal_room), value));
}

void xml_writer::put_point(const char* name, const QPoint& point)
{
    // Room for two numbers and the comma between them. The second number continues where the first
    // one ended.
    char* out = put_decimal(begin_attribute(name, 2 * decimal_room + 1), point.x());
    *out++ = ',';
    end_attribute(put_decimal(out, point.y()));
}

void xml_writer::put_points(const char* name, const QVector<QPoint>& points)
{
    // A ground plane's hatch is one attribute of hundreds of thousands of points: the
    // value goes on into the container while it is written.
    xml.resize(int(begin_attribute(name, 0) - xml.constData()));
    for (int i = 0; i < points.size(); ++i) {
        // Drained before the size is read, since draining may shorten xml and make an older offset
        // wrong.
        drain_when_full();
        const int at = xml.size();
        // Two numbers and two commas at most. The points are joined into one flat list: (1,2) and
        // (3,4) become 1,2,3,4.
        xml.resize(at + 2 * decimal_room + 2);
        char* out = xml.data() + at;
        if (i > 0) *out++ = ',';
        out = put_decimal(out, points.at(i).x());
        *out++ = ',';
        out = put_decimal(out, points.at(i).y());
        xml.resize(int(out - xml.constData()));
    }
    // No points at all give an empty value, not a missing attribute. The reader tells the two
    // apart for the lines of a ground plane.
    xml += '"';
}

void xml_writer::put_yn(const char* name, bool flag)
{
    char* out = begin_attribute(name, 1);
    *out++ = flag ? 'Y' : 'N';
    end_attribute(out);
}

void xml_writer::put_text(const char* name, const QString& value)
{
    // Plain ASCII is escaped straight into xml; a single character beyond it sends the whole value
    // through quote. Both ways must give the same result, so a change to the escapes here belongs
    // in append_quoted too.
    const ushort* c = value.utf16();
    const int n = value.size();
    for (int i = 0; i < n; ++i)
        if (c[i] >= 0x80) {
            // Beyond ASCII the quoted text goes through the UTF-8 encoder, as a line does.
            xml += ' ';
            xml += name;
            xml += '=';
            xml += quote(value).toUtf8();
            return;
        }
    // Each character takes at most the six bytes of "&quot;".
    char* out = begin_attribute(name, 6 * n);
    // Only characters below 0x80 get here, so surrogates, U+FFFE and U+FFFF need no test. A value
    // of R&D takes 7 of its 18 reserved bytes.
    for (int i = 0; i < n; ++i) {
        const ushort u = c[i];
        switch (u) {
        case '&':
            std::memcpy(out, "&amp;", 5);
            out += 5;
            break;
        case '<':
            std::memcpy(out, "&lt;", 4);
            out += 4;
            break;
        case '>':
            std::memcpy(out, "&gt;", 4);
            out += 4;
            break;
        case '"':
            std::memcpy(out, "&quot;", 6);
            out += 6;
            break;
        default:
            // The C0 controls that XML 1.0 does not allow are dropped (allowed_in_xml).
            if (u >= 0x20 || u == '\t' || u == '\n' || u == '\r') *out++ = char(u);
            break;
        }
    }
    end_attribute(out);
}

char* xml_writer::put_decimal(char* out, qint32 value)
{
    // As QString::number writes it: a minus sign, then the digits.
    char digits[decimal_room];
    int n = 0;
    // Negated as unsigned, because -2147483648 has no positive counterpart in qint32.
    quint32 magnitude = value < 0 ? 0u - quint32(value) : quint32(value);
    // The digits come out last first and are turned round below. -45 is stored as 5, 4 and written
    // as a minus sign, 4, 5. The body runs once even for zero, which gives a single 0.
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *out++ = '-';
    while (n > 0) *out++ = digits[--n];
    // Points just past the last character, with no terminator written, so that callers can go on
    // from there.
    return out;
}
