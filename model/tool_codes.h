// The editor's drawing and editing tools by code (myGraphicsView::tool_mode). The
// painters read the running tool from their paint state: a node edit moves one vertex,
// a plane being drawn shows its outline, a paste buffer floats under the Add tool.
#pragma once

#include <QtGlobal>

enum tool_code : quint8 {
    TOOL_SELECT = 0,
    TOOL_EDIT_NODE = 1,
    TOOL_ZOOM = 2,
    TOOL_HAND = 3,
    TOOL_CONNECTION = 4,
    TOOL_POLYLINE = 5,
    TOOL_POLYGON = 6,
    TOOL_CIRCLE = 7,
    TOOL_RECTANGLE = 8,
    TOOL_TEXT = 9,
    TOOL_PIN = 10,
    TOOL_PADVIA = 11,
    TOOL_PORT = 12,
    TOOL_ADD = 13,
    TOOL_SET_ORIGIN = 14,
    TOOL_RULER = 15,
    TOOL_ADD_POWER = 16,
    TOOL_EDIT_COMPONENT = 17,
    TOOL_GROUND_PLANE = 18,
};
constexpr int tool_count = 19;
