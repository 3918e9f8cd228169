// The frame one centimetre inside a schematic sheet's page and the title block in its
// bottom-right corner: organization, title, document number and revision, date and
// page number. Lengths are internal units (1e-5 inch); the block's rows scale with the
// organization text's font height h: a row is 2400 h high, and a text sits 1200 h right
// of its cell's left edge and 1500 h below its top edge.
#include "editor/view.h"

#include "editor/view_paint_state.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/editor_host.h"
#include "model/object_data.h"
#include "model/paint_context.h"

#include <QDate>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

enum title_row : int { ORGANIZATION = 0, TITLE = 1, DOC_NUMBER = 2, REVISION = 3, DATE = 4, PAGE = 5 };

constexpr qint64 frame_inset = 39370; // 1 cm

// The width of the text's box as its bounds give it, measured from the text itself:
// the captions of a new sheet have never been bounded, and a measure of the last
// bounds would put their cells around nothing.
qint64 text_box_width(const object_data* t, const myGraphicsView* current)
{
    if (!t || t->text.isEmpty()) return 0;
    const QRect b = t->text_bounds(t->text, current && current->is_schematic);
    const qint64 margin = qint64(double(t->font_height) * 60 * (t->bold ? 1.3 : 0.9));
    return qint64(b.right()) - b.left() + 2 * margin + 1;
}

} // namespace

void fill_title_blocks(const editor_host& host)
{
    const QList<myGraphicsView*>& sheet_views = host.schematic_views();
    const int sheets = sheet_views.size();
    for (int i = 0; i < sheets; ++i) {
        myGraphicsView* view = sheet_views.at(i);
        if (!view) continue;
        object_data* date = view->title_texts[DATE];
        object_data* page = view->title_texts[PAGE];
        // Bounds are measured in the sheet's own view.
        if (date && date->text.isEmpty()) {
            date->text = QDate::currentDate().toString(QStringLiteral("d MMMM yyyy"));
            date->update_bounds(view, host.file_kind());
        }
        if (page) {
            page->text = QStringLiteral("Page %1/%2").arg(i + 1).arg(sheets);
            page->update_bounds(view, host.file_kind());
        }
    }
}

void myGraphicsView::paint_title_block(QPainter* painter, const QTransform* matrix)
{
    if (!painter || !matrix) return;
    for (const object_data* t : title_texts)
        if (!t) return;
    painter->setWorldMatrixEnabled(false);
    const paint_context c(painter, *matrix);
    const paint_state state = view_paint_state(this);
    const QColor& frame_colour = layer_table[LAYER_FRAME].colour;
    const int frame_width = c.pixels(double(sch_pen_width_frame));
    // The object painter sets the shared pen's width for each text: the frame pen is
    // set again before every group of rules.
    auto frame_pen = [&] {
        paint_pen.setColor(frame_colour);
        paint_brush.setColor(frame_colour);
        paint_pen.setWidth(frame_width);
        painter->setPen(paint_pen);
        painter->setBrush(Qt::NoBrush);
    };
    auto line = [&](qint64 x1, qint64 y1, qint64 x2, qint64 y2) {
        painter->drawLine(c.map(x1, y1), c.map(x2, y2));
    };
    auto text_at = [&](int row, qint64 x, qint64 y) {
        object_data* t = title_texts[row];
        t->text_origin = QPoint(int(x), int(y));
        t->paint(painter, matrix, state);
    };

    frame_pen();
    const qint64 rx = page_width / 2 - frame_inset;
    const qint64 ry = page_height / 2 - frame_inset;
    line(-rx, -ry, rx, -ry);
    line(rx, -ry, rx, ry);
    line(rx, ry, -rx, ry);
    line(-rx, ry, -rx, -ry);

    fill_title_blocks(*host);

    // A height of zero or less from a damaged file would fold the block onto itself.
    const qint64 h = std::max<qint64>(1, title_texts[ORGANIZATION]->font_height);
    const qint64 row = 2400 * h;
    const qint64 dx = 1200 * h;
    const qint64 dy = 1500 * h;
    // The texts are measured as the current document measures them.
    const myGraphicsView* const current = host->current_view();
    auto w = [&](int r) { return text_box_width(title_texts[r], current); };
    const qint64 a = row + std::max(w(DOC_NUMBER), w(DATE));
    const qint64 b = row + std::max(w(REVISION), w(PAGE));
    const qint64 cc = row + std::max(w(ORGANIZATION), w(TITLE));
    const qint64 total = std::max(cc, a + b);
    const qint64 left = rx - total;
    const qint64 split = rx - b;

    // A split row: its top rule, its left edge, the left text, the split, the right text.
    auto split_row = [&](qint64 bottom, qint64 top, int left_text, int right_text) {
        frame_pen();
        line(rx, top, left, top);
        line(left, bottom, left, top);
        text_at(left_text, left + dx, top + dy);
        frame_pen();
        line(split, bottom, split, top);
        text_at(right_text, split + dx, top + dy);
    };
    auto full_row = [&](qint64 bottom, qint64 top, int text) {
        frame_pen();
        line(rx, top, left, top);
        line(left, bottom, left, top);
        text_at(text, left + dx, top + dy);
    };

    qint64 bottom = ry;
    qint64 top = ry - row;
    split_row(bottom, top, DATE, PAGE);
    if (!title_texts[DOC_NUMBER]->text.isEmpty() || !title_texts[REVISION]->text.isEmpty()) {
        bottom = top;
        top -= row;
        split_row(bottom, top, DOC_NUMBER, REVISION);
    }
    for (int r : {TITLE, ORGANIZATION}) {
        if (title_texts[r]->text.isEmpty()) continue;
        bottom = top;
        top -= row;
        full_row(bottom, top, r);
    }
    painter->setWorldMatrixEnabled(true);
}
