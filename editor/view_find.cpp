/*
 * Looks up a pin or a pad by number, scanning the scene's objects in order; null without a scene
 * or a match.
 */
#include "editor/view.h"

#include "model/object_data.h"
#include "model/scene.h"

object_data* myGraphicsView::view_find_pin(qint32 number) const
{
    if (!scene) return nullptr;
    // Where numbers repeat, the first listed wins, whichever of the two types it has.
    for (object_data* o : scene->objects())
        if ((o->type == OBJ_PIN || o->type == OBJ_PARTPIN) && o->number == number) return o;
    return nullptr;
}

object_data* myGraphicsView::view_find_pad(qint32 number) const
{
    if (!scene) return nullptr;
    for (object_data* o : scene->objects())
        if (o->type == OBJ_PAD && o->number == number) return o;
    return nullptr;
}
