#include "model/paint_state.h"

const paint_state idle_paint_state{};

QPen paint_pen(QBrush(QColor(0, 0, 0)), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
QBrush paint_brush(QColor(0, 0, 0), Qt::SolidPattern);
QImage copper_image(1, 1, QImage::Format_ARGB32_Premultiplied);
