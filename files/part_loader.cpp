// The part loader: the reader in import mode, with the records of each part file kept
// for a caller that loads it many times.
#include "files/part_loader.h"

#include "files/xml_reader.h"
#include "model/component.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

QSize part_preview_size()
{
    return QSize(300, 300);
}

namespace {

// Components, nodes and objects (in scene order) that point at each other only.
struct part_records
{
    QVector<myComponent*> components;
    QVector<node_data*> nodes;
    QVector<object_data*> objects;

    void delete_all()
    {
        qDeleteAll(components); // a component leaves its objects alone
        qDeleteAll(objects);
        qDeleteAll(nodes);
        *this = part_records();
    }
};

// Copies of the records, field for field, pointing at each other as the originals do.
// False, with nothing made, when one of them points at a record outside them.
bool copy_records(const part_records& from, part_records& to)
{
    QHash<const myComponent*, myComponent*> components;
    QHash<const node_data*, node_data*> nodes;
    QHash<const object_data*, object_data*> objects;
    for (myComponent* c : from.components) components.insert(c, nullptr);
    for (node_data* n : from.nodes) nodes.insert(n, nullptr);
    for (object_data* o : from.objects) objects.insert(o, nullptr);
    const auto inside = [](const auto& records, const auto* record) {
        return !record || records.contains(record);
    };
    for (const myComponent* c : from.components) {
        if (!inside(components, c->link)) return false;
        for (const object_data* o : c->objects)
            if (!objects.contains(o)) return false;
    }
    for (const node_data* n : from.nodes) {
        if (!inside(objects, n->terminal) || !inside(nodes, n->clone)) return false;
        for (const object_data* w : n->wires)
            if (!objects.contains(w)) return false;
    }
    for (const object_data* o : from.objects)
        if (!inside(components, o->owner) || !inside(nodes, o->node1) || !inside(nodes, o->node2))
            return false;

    to = part_records();
    for (myComponent* c : from.components) to.components.append(components[c] = new myComponent(*c));
    for (node_data* n : from.nodes) to.nodes.append(nodes[n] = new node_data(*n));
    for (object_data* o : from.objects) to.objects.append(objects[o] = new object_data(*o));
    const auto mapped = [](const auto& records, auto* record) {
        return record ? records.value(record) : record;
    };
    for (myComponent* c : to.components) {
        c->link = mapped(components, c->link);
        for (object_data*& o : c->objects) o = objects.value(o);
    }
    for (node_data* n : to.nodes) {
        n->terminal = mapped(objects, n->terminal);
        n->clone = mapped(nodes, n->clone);
        for (object_data*& w : n->wires) w = objects.value(w);
    }
    for (object_data* o : to.objects) {
        o->owner = mapped(components, o->owner);
        o->node1 = mapped(nodes, o->node1);
        o->node2 = mapped(nodes, o->node2);
    }
    return true;
}

} // namespace

struct part_file_cache::part
{
    quint8 type = 0;
    bool schematic = false;
    QByteArray text;   // the expanded file, parsed again while nothing is kept
    part_records kept; // what the file loaded as
    bool has_kept = false;

    ~part() { kept.delete_all(); }
};

part_file_cache::~part_file_cache()
{
    qDeleteAll(parts);
}

bool read_part_file(const QString& path, read_target& target, part_file_cache* cache)
{
    document_data* const preview = target.current_document();
    if (!cache || !preview) return xml_sax_handler(target).load(path, true);
    const quint8 type = target.file_kind();
    const bool schematic = preview->is_schematic != 0;

    part_file_cache::part* known = cache->parts.value(path);
    if (known && known->has_kept && known->type == type && known->schematic == schematic) {
        part_records copies;
        if (copy_records(known->kept, copies)) {
            for (myComponent* c : copies.components) preview->components.append(c);
            for (node_data* n : copies.nodes) preview->nodes.append(n);
            for (object_data* o : copies.objects) preview->scene->insert_object(o);
            return true;
        }
    }
    // A text that fails to parse fails again, with the same message, from the text kept;
    // a file that cannot be read is read again next time and says so again.
    if (known && !known->text.isEmpty()) return xml_sax_handler(target).load_xml(path, known->text, true);
    QByteArray text;
    const bool loaded = xml_sax_handler(target).load(path, true, &text);
    if (text.isEmpty()) return loaded;
    part_file_cache::part* p = known ? known : cache->parts.insert(path, new part_file_cache::part).value();
    p->type = type;
    p->schematic = schematic;
    p->text = text;
    // Kept as loaded, before anyone takes the records over: nothing in the preview but
    // the part, and nothing of it selected.
    part_records loaded_part;
    loaded_part.components = preview->components.toVector();
    loaded_part.nodes = preview->nodes.toVector();
    loaded_part.objects = preview->scene->objects();
    if (loaded && preview->selected_objects.isEmpty() && preview->selected_components.isEmpty() &&
        preview->selected_nodes.isEmpty())
        p->has_kept = copy_records(loaded_part, p->kept);
    return loaded;
}
