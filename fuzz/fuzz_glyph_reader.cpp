// Feeds glyph files into everything that reads them: the start-up load of the font
// folder, the window's single-file read, a write and a read back, the text layout of
// schematic and board texts drawn with the glyph (as '?', which stands in for every
// character the font lacks), and the character editor, which opens it, draws it, shows
// it as its background, erases and draws on it, undoes and redoes, and saves it.
// Nothing in a glyph file is an error: every text must read as a glyph, the same way by
// every reader, and give back what was written; no message may appear.
//
// Run (see the README): build/fuzz/fuzz/fuzz_glyph_reader -dict=fuzz/glyph_reader.dict
//     -max_total_time=600 build/fuzz/corpus_glyph fuzz/seeds_glyph_reader
#include "fuzz_support.h"

#include "support/fixtures.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/char_editor_canvas.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/win_char_editor.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "files/glyph_files.h"
#include "model/object_data.h"
#include "model/tables.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

bool same_glyph(const glyph_data& a, const glyph_data& b)
{
    if (a.advance != b.advance || a.strokes.size() != b.strokes.size() || a.dots.size() != b.dots.size())
        return false;
    for (int i = 0; i < a.strokes.size(); ++i) {
        const glyph_stroke& s = a.strokes.at(i);
        const glyph_stroke& t = b.strokes.at(i);
        if (s.x1 != t.x1 || s.y1 != t.y1 || s.x2 != t.x2 || s.y2 != t.y2) return false;
    }
    for (int i = 0; i < a.dots.size(); ++i)
        if (a.dots.at(i).x != b.dots.at(i).x || a.dots.at(i).y != b.dots.at(i).y) return false;
    return true;
}

void expect_same(const glyph_data& expected, const glyph_data& actual, const char* step)
{
    if (same_glyph(expected, actual)) return;
    fuzz::fail(QStringLiteral("%1: glyph differs (advance %2/%3, %4/%5 strokes, %6/%7 dots)")
                   .arg(QLatin1String(step))
                   .arg(int(expected.advance))
                   .arg(int(actual.advance))
                   .arg(expected.strokes.size())
                   .arg(actual.strokes.size())
                   .arg(expected.dots.size())
                   .arg(actual.dots.size()));
}

// The glyph in the window's font under a code for the time of a layout; the font's own
// glyph goes back afterwards.
class glyph_lent
{
public:
    glyph_lent(win_main* window, int code, const glyph_data& glyph) : window_(window), code_(code)
    {
        own_ = window_->vector_font.value(code_, nullptr);
        window_->vector_font[code_] = new glyph_data(glyph);
    }
    ~glyph_lent()
    {
        delete window_->vector_font.value(code_, nullptr);
        if (own_)
            window_->vector_font[code_] = own_;
        else
            window_->vector_font.remove(code_);
    }
    glyph_lent(const glyph_lent&) = delete;
    glyph_lent& operator=(const glyph_lent&) = delete;

private:
    win_main* window_;
    int code_;
    glyph_data* own_ = nullptr;
};

// Texts and ports laid out with the glyph, measured and drawn: once at a scale that
// shows the whole box, once far in on its anchor.
void lay_out(myGraphicsView* view, myGraphicsScene* scene)
{
    active_view = view;
    active_scene = scene;
    static const QString texts[] = {QStringLiteral("?"), QString::fromUtf8("A\xe4\xb8\x80? ?")};
    static const char positions[] = {'R', 'L', 'T', 'B', 'x'};
    static const qint8 heights[] = {1, 127};
    QImage image(96, 64, QImage::Format_RGB32);
    int round = 0;
    for (const QString& text : texts) {
        for (const char position : positions) {
            for (const qint8 height : heights) {
                for (const quint8 kind : {quint8(OBJ_TEXT), quint8(OBJ_PORT)}) {
                    object_data o(kind);
                    o.layerfrom = o.layerto = view->is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
                    o.point1 = QPoint(1000 * round, -700 * round);
                    o.text = text;
                    o.font_height = height;
                    o.textposition = position;
                    o.italic = round & 1;
                    o.bold = (round >> 1) & 1;
                    o.textmirror = (round >> 2) & 1;
                    // An empty layout has the box (10000, 0, 0, 0): bounds may be inside out.
                    o.update_bounds(active_view, file_type);
                    const double extent = std::max(
                        {std::abs(double(o.bounds.width())), std::abs(double(o.bounds.height())), 1.0});
                    const double scale = (round & 8) ? 0.5 : 90.0 / extent;
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    QTransform matrix = QTransform::fromScale(scale, scale);
                    matrix.translate(-o.bounds.center().x(), -o.bounds.center().y());
                    o.paint(&painter, &matrix, view_paint_state(active_view));
                    ++round;
                }
            }
        }
    }
}

void send_mouse(QWidget* widget, QEvent::Type type, QPoint pixel)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(pixel), QPointF(widget->mapToGlobal(pixel)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The character editor on the glyph file: open, show as background, erase under the
// glyph's own points, draw a stroke, undo and redo, then Save As; the saved file reads
// back as the canvas held it. One editor serves every run (building its window costs
// more than the rest of a run): each run starts it from the draw tool, no background
// shown and a clean glyph, as a fresh editor starts.
void edit(win_main* window, const QString& font_dir, const QString& path, const glyph_data& expected)
{
    const QString saved = fuzz::scratch_path(QStringLiteral("saved/e000.chr"));
    QFile::remove(saved);
    const file_dialog_handler previous = set_file_dialog_handler([&](const file_dialog_request& request) {
        return request.kind == file_dialog_request::OPEN_FILE ? path : saved;
    });
    const QString font_before = vector_font_dir;
    vector_font_dir = font_dir;
    static win_char_editor* editor = new win_char_editor(window, modal_dialog_flags);
    editor->draw_mode->setChecked(true);
    editor->background_check->setChecked(false);
    if (editor->isWindowModified()) fuzz::fail(QStringLiteral("char editor left modified"));

    editor->action_open->trigger();
    expect_same(expected, editor->canvas->glyph, "char editor open");
    const int index = editor->width_list->currentIndex();
    const int shown =
        expected.advance >= 1 && expected.advance <= editor->width_list->count() ? expected.advance - 1 : -1;
    if (index != shown) fuzz::fail(QStringLiteral("char editor shows width entry %1").arg(index));

    editor->background_check->setChecked(true);
    expect_same(expected, editor->canvas->background_glyph, "char editor background");
    editor->canvas->grab();

    editor->erase_mode->setChecked(true);
    QList<QPoint> pixels;
    for (const glyph_stroke& s : expected.strokes) pixels << char_editor::cell_to_pixel(s.x1, s.y1);
    for (const glyph_dot& d : expected.dots) pixels << char_editor::cell_to_pixel(d.x, d.y);
    int erased = 0;
    for (const QPoint& p : pixels) {
        if (erased == 3) break;
        if (!editor->canvas->rect().contains(p)) continue;
        send_mouse(editor->canvas, QEvent::MouseMove, p);
        send_mouse(editor->canvas, QEvent::MouseButtonPress, p);
        send_mouse(editor->canvas, QEvent::MouseButtonRelease, p);
        ++erased;
    }
    editor->draw_mode->setChecked(true);
    for (const QPoint p : {QPoint(15, 15), QPoint(585, 585)}) {
        send_mouse(editor->canvas, QEvent::MouseMove, p);
        send_mouse(editor->canvas, QEvent::MouseButtonPress, p);
        send_mouse(editor->canvas, QEvent::MouseButtonRelease, p);
    }
    const glyph_data drawn = editor->canvas->glyph;
    while (editor->canvas->undo_stack.canUndo()) editor->action_undo->trigger();
    expect_same(expected, editor->canvas->glyph, "char editor undone");
    while (editor->canvas->undo_stack.canRedo()) editor->action_redo->trigger();
    expect_same(drawn, editor->canvas->glyph, "char editor redone");

    editor->action_save_as->trigger();
    glyph_data back;
    if (!read_glyph(saved, back)) fuzz::fail(QStringLiteral("char editor saved nothing"));
    expect_same(drawn, back, "char editor saved");
    if (editor->isWindowModified()) fuzz::fail(QStringLiteral("char editor modified after its save"));

    vector_font_dir = font_before;
    set_file_dialog_handler(previous);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static win_main* window = fuzz::start_program("fuzz_glyph_reader");
    // Four hexadecimal digits, as the character editor lists the files it offers as a
    // background; 3f is '?', the glyph drawn for every character the font lacks.
    static const QString font_dir = fuzz::scratch_path(QStringLiteral("font/.keep")).section('/', 0, -2);
    static const QString path = font_dir + QStringLiteral("/003f.chr");
    static ostrel_test::document_fixture* sheet = nullptr;
    static ostrel_test::document_fixture* board = nullptr;
    if (!sheet) {
        sheet = new ostrel_test::document_fixture(ostrel_test::document_fixture::SHEET);
        board = new ostrel_test::document_fixture(ostrel_test::document_fixture::BOARD);
    }
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    fuzz::write_file(path, text);
    fuzz::take_messages();

    // As the start-up load reads the folder.
    glyph_font font;
    load_glyph_folder(font_dir, font);
    if (font.size() != 1 || !font.value(0x3f)) fuzz::fail(QStringLiteral("the folder load lost the file"));
    const glyph_data read = *font.value(0x3f);
    qDeleteAll(font);
    if (read.advance < -9 || read.advance > 99) fuzz::fail(QStringLiteral("advance beyond two characters"));

    // The window's single-file read leaves the code alone and reads the same.
    glyph_data single;
    single.code = 77;
    if (!window->read_glyph_file(path, single, true) || single.code != 77)
        fuzz::fail(QStringLiteral("the single read refused the file or changed the code"));
    expect_same(read, single, "single read");

    // Written and read back: the same glyph, and a file as the writer writes it.
    const QString copy = fuzz::scratch_path(QStringLiteral("written/003f.chr"));
    if (!window->write_glyph_file(copy, read)) fuzz::fail(QStringLiteral("the glyph could not be written"));
    glyph_data back;
    if (!read_glyph(copy, back)) fuzz::fail(QStringLiteral("the written glyph could not be read"));
    expect_same(read, back, "written and read back");

    {
        const glyph_lent as_question_mark(window, 0x3f, read);
        lay_out(sheet->view, sheet->scene);
        lay_out(board->view, board->scene);
    }
    active_view = nullptr;
    active_scene = nullptr;

    edit(window, font_dir, path, read);

    const QStringList messages = fuzz::take_messages();
    if (!messages.isEmpty())
        fuzz::fail(QStringLiteral("a message appeared: ") + messages.join(QStringLiteral(" | ")));
    return 0;
}
