// The thirteen layers of a document, as object_data::layerfrom and layerto number them;
// copper is 7 and 8. Their colours and labels are app/tables.h's layer_table.
#pragma once

#include <QtGlobal>

enum layer_index : quint8 {
    LAYER_NORMAL = 0,
    LAYER_FRAME = 1,
    LAYER_WIRE = 2,
    LAYER_BOARD = 3,
    LAYER_PASTE_TOP = 4,
    LAYER_SILK_TOP = 5,
    LAYER_MASK_TOP = 6,
    LAYER_COPPER_TOP = 7,
    LAYER_COPPER_BOTTOM = 8,
    LAYER_MASK_BOTTOM = 9,
    LAYER_SILK_BOTTOM = 10,
    LAYER_PASTE_BOTTOM = 11,
    LAYER_HELP = 12,
};
constexpr int layer_count = 13;
