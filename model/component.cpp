#include "model/component.h"

#include "model/document_data.h"
#include "model/object_data.h"

#include <algorithm>

myComponent::myComponent() = default;

void myComponent::append_object(object_data* object)
{
    objects.append(object);
    object->owner = this;
}

void myComponent::update_bounds()
{
    QRect united;
    for (const object_data* o : objects) united |= o->bounds;  // null rectangles add nothing
    bounds = united;
}

quint8 myComponent::is_visible(const document_data* document) const
{
    for (const object_data* o : objects)
        if (const quint8 v = o->is_visible(document)) return v;
    return 0;
}

void myComponent::set_selected(quint8 flag, document_data* document)
{
    if (selected == flag) return;
    // The part of a symbol or footprint file is the file itself, not a piece of it: never
    // selected, so that no delete, copy or drag can take it.
    if (flag && document && document->library_component == this) return;
    selected = flag;
    if (document) {
        document->selection_rect_dirty = 1;
        // As for objects: the list holds exactly the components whose flag is set.
        selection_list<myComponent>& list = document->selected_components;
        if (flag)
            list.append(this);
        else
            list.removeAll(this);
    }
    for (object_data* o : objects) o->set_selected(flag, document);
}

QList<int> myComponent::ungated_pin_numbers() const
{
    QList<int> numbers;
    const QStringList items = ungatedpins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < items.size(); i += 2) numbers.append(items.at(i).toInt());
    return numbers;
}

int myComponent::pin_count() const
{
    const quint8 kind = partcount < 2 ? OBJ_PIN : OBJ_PARTPIN;
    const int pins = int(std::count_if(objects.begin(), objects.end(),
                                       [kind](const object_data* o) { return o->type == kind; }));
    const int ungated_items = ungatedpins.split(QLatin1Char(';'), Qt::SkipEmptyParts).size();
    return pins + ungated_items / 2;
}

int myComponent::max_pin_number() const
{
    int highest = 0;
    for (const object_data* o : objects)
        if (o->type == OBJ_PIN || o->type == OBJ_PARTPIN) highest = std::max(highest, int(o->number));
    for (int n : ungated_pin_numbers()) highest = std::max(highest, n);
    return highest;
}

int myComponent::pad_count() const
{
    return int(std::count_if(objects.begin(), objects.end(),
                             [](const object_data* o) { return o->type == OBJ_PAD; }));
}

int myComponent::max_pad_number() const
{
    int highest = 0;
    for (const object_data* o : objects)
        if (o->type == OBJ_PAD) highest = std::max(highest, int(o->number));
    return highest;
}

object_data* myComponent::find_pin(int number) const
{
    for (object_data* o : objects)
        if ((o->type == OBJ_PIN || o->type == OBJ_PARTPIN) && o->number == number) return o;
    return nullptr;
}

object_data* myComponent::find_pad(int number) const
{
    for (object_data* o : objects)
        if (o->type == OBJ_PAD && o->number == number) return o;
    return nullptr;
}

bool myComponent::matches_footprint(const myComponent* footprint) const
{
    if (!footprint) return false;
    if (pin_count() != footprint->pad_count()) return false;
    const int highest = max_pin_number();
    if (highest != footprint->max_pad_number()) return false;
    // Every pin numbered 0..highest needs its pad. Walking the pins (rather than every
    // number up to the highest) keeps a huge stored pin number from becoming a loop bound.
    for (const object_data* o : objects)
        if ((o->type == OBJ_PIN || o->type == OBJ_PARTPIN) && o->number >= 0 && !footprint->find_pad(o->number))
            return false;
    for (int n : ungated_pin_numbers())
        if (!footprint->find_pad(n)) return false;
    return true;
}

qint32& selection_slot_of(myComponent* record)
{
    return record->selection_slot;
}
