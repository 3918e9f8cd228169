#include "editor/clipboard.h"

#include "app/globals.h"
#include "editor/view.h"
#include "model/object_data.h"

bool selection_without_ident_value()
{
    if (!active_view) return true;
    for (const object_data* o : qAsConst(active_view->selected_objects))
        if (o->type == OBJ_IDENT || o->type == OBJ_VALUE) return false;
    return true;
}
