// What a dialog, a tab switch or a saved glyph changes shows in the document views' next
// frame, in a shown window: the pixels the window holds once the events are handled,
// read back from the screen without asking for a repaint, are those of the view painted
// by the walk reference (tests/support/walk_painter.h). A view that was not asked to
// repaint keeps showing the document as it was.
#include "support/dialog_answers.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/glyph_canvas.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/walk_painter.h"
#include "support/widget_clicks.h"

#include "app/globals.h"
#include "app/win_edit_layers.h"
#include "app/win_main.h"
#include "app/win_options.h"
#include "app/win_settings.h"
#include "dialogs/char_editor_canvas.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_size.h"
#include "dialogs/my_layers.h"
#include "dialogs/win_char_editor.h"
#include "dialogs/win_page.h"
#include "editor/commands/add_delete.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWindow>

using namespace ostrel_test;

namespace {

// The posted events handled, repaints among them; no wait on the clock.
void settle()
{
    // Handling one event can post another, as a layout change posts a repaint, so a single round
    // may not reach the painting. No repaint is asked for here, or a missing update would be
    // hidden.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// What the screen holds where the view's viewport is: what was last painted there.
QImage on_screen(myGraphicsView* v)
{
    // grabWindow() counts from the corner of the window it is given, so the viewport's corner is
    // mapped to the top-level window. Before the native window exists there is no screen to ask,
    // and the result is a null image.
    QWidget* top = v->window();
    const QPoint at = v->viewport()->mapTo(top, QPoint(0, 0));
    QScreen* screen = top->windowHandle() ? top->windowHandle()->screen() : nullptr;
    if (!screen) return QImage();
    return screen->grabWindow(top->winId(), at.x(), at.y(), v->viewport()->width(), v->viewport()->height())
        .toImage();
}

QImage walked(myGraphicsView* v)
{
    // The guard must have a name: it makes the views paint by the walk until it goes out of scope,
    // and the grab has to fall within that time. grab() renders into a pixmap of its own, not onto
    // the screen.
    const views_paint_by_walk walk;
    return v->viewport()->grab().toImage();
}

// Fails, with both pictures in the artifacts, unless the screen shows the reference.
bool screen_is_reference(myGraphicsView* v, const QString& name, int* apart_from = nullptr,
                         const QImage* before = nullptr)
{
    // The screen is read first, so that painting the reference cannot touch what is being judged.
    const QImage shown = on_screen(v), reference = walked(v);
    const int apart = pixels_apart(shown, reference);
    // The earlier picture is compared with the reference, not with the screen, and the count is
    // handed out even when the check fails. With either pointer null nothing is written.
    if (apart_from && before) *apart_from = pixels_apart(*before, reference);
    if (apart == 0) return true;
    shown.save(artifact_path(name + QStringLiteral("_screen.png")), "PNG");
    reference.save(artifact_path(name + QStringLiteral("_reference.png")), "PNG");
    qWarning("%s: the screen shows %d pixels other than the reference", qPrintable(name), apart);
    return false;
}

void click_cell(QTableWidget* table, int row, int column)
{
    // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to
    // the table. The cell needs an item.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(row, column)).center());
}

win_settings& as_settings(QDialog& d)
{
    return static_cast<win_settings&>(d);
}

// The row of a colour table that edits the settings row.
int colour_row(QTableWidget* table, int setting_row)
{
    // Column 0 carries the settings row as user data, so the match does not depend on how the
    // table is ordered. The result is -1 when no row edits that setting.
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->data(Qt::UserRole).toInt() == setting_row) return row;
    return -1;
}

void copy_folder(const QString& from, const QString& to)
{
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), QDir(to).filePath(f.fileName()));
}

} // namespace

// Each test opens the example project, checks that screen and reference agree, makes a change the
// way a user would, lets the events run and compares again. The first check matters, because a
// difference already there would be blamed on the change. Answers to dialogs are queued before the
// command that opens them.
class test_view_repaints : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> font_dir;
    win_main* window = nullptr;

    // The example project in a shown window, on the board or its first sheet, painted.
    myGraphicsView* open_example(test_window& w, bool board)
    {
        window = w.window;
        w->resize(1000, 800);
        w->show();
        // A window not yet exposed has nothing on the screen to read. This and each later failure
        // return null, which the caller must check.
        if (!QTest::qWaitForWindowExposed(w.window)) return nullptr;
        w->load_vector_font();
        if (!w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp")))) return nullptr;
        win_main::fill_title_blocks();
        myGraphicsView* v = nullptr;
        for (myGraphicsView* g : graphic_views)
            if (bool(!g->is_schematic) == board) {
                v = g;
                break;
            }
        if (!v) return nullptr;
        w->document_tabs->setCurrentWidget(v);
        settle();
        return v;
    }

private slots:
    void init()
    {
        reset_program_state();
        font_dir = std::make_unique<QTemporaryDir>();
        // The glyph test saves into the font folder, so each test works on a copy and the files in
        // the source tree stay as they are.
        copy_folder(source_path(QStringLiteral("Internal_Vector_Font")), font_dir->path());
        vector_font_dir = font_dir->path();
    }
    void cleanup()
    {
        // The path is cleared before the folder goes, as resetting the pointer deletes the folder
        // from disk.
        vector_font_dir.clear();
        font_dir.reset();
    }

    void what_changes_shows_in_the_next_frame_data()
    {
        QTest::addColumn<bool>("board");
        // False where the change need not show in the open view. Such a row asks only that screen
        // and reference agree; a true one also asks for a picture other than the one before.
        QTest::addColumn<bool>("changes_picture");
        QTest::newRow("Colours: 16 Copper (Bottom)") << true << true;
        QTest::newRow("Colours: board background") << true << true;
        QTest::newRow("Grid: Visible unticked") << true << true;
        QTest::newRow("Workspace: the other pad mode") << true << true;
        QTest::newRow("Layers: a layer hidden") << true << true;
        QTest::newRow("Style: another text height") << true << false;
        QTest::newRow("Options: the other y axis") << true << false;
        QTest::newRow("Default settings: another copper colour") << true << false;
        QTest::newRow("Page format: another paper") << false << true;
        QTest::newRow("Colours: sheet page") << false << true;
        QTest::newRow("Other tab") << true << true;
    }

    void what_changes_shows_in_the_next_frame()
    {
        QFETCH(bool, board);
        QFETCH(bool, changes_picture);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        test_window w;
        message_recorder messages;
        myGraphicsView* v = open_example(w, board);
        QVERIFY(v);
        // Each run of characters other than letters and digits becomes one underscore: "Colours:
        // 16 Copper (Bottom)" gives view_repaints_Colours_16_Copper_Bottom_.
        const QString name = QStringLiteral("view_repaints_") +
                             QString(tag).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), "_");
        QVERIFY(screen_is_reference(v, name + QStringLiteral("_before")));
        const QImage before = on_screen(v);

        dialog_answers dialogs;
        // Queued second, after the answer that clicks a colour cell: that click opens the colour
        // dialog while the settings dialog is still open. The colour is captured by value because
        // the parameter is gone when the answer runs.
        auto pick_colour = [&](QColor colour) {
            dialogs.then([colour](QDialog& d) {
                static_cast<QColorDialog&>(d).setCurrentColor(colour);
                d.accept();
            });
        };
        if (tag == QLatin1String("Colours: 16 Copper (Bottom)")) {
            dialogs.then([&](QDialog& d) {
                QTableWidget* table = as_settings(d).pcb_layer_colours;
                // Settings rows run through the colours first and then the layers, so a layer's
                // row is colour_count plus its number. Clicking column 1 opens the colour dialog.
                click_cell(table, colour_row(table, colour_count + LAYER_COPPER_BOTTOM), 1);
                as_settings(d).ok_button->click();
            });
            pick_colour(QColor(200, 40, 160));
            w->documents_colours();
        } else if (tag == QLatin1String("Colours: board background")) {
            dialogs.then([&](QDialog& d) {
                QTableWidget* table = as_settings(d).pcb_workspace_colours;
                click_cell(table, colour_row(table, COLOUR_PCB_BACKGROUND), 1);
                as_settings(d).ok_button->click();
            });
            pick_colour(QColor(30, 60, 90));
            w->documents_colours();
        } else if (tag == QLatin1String("Colours: sheet page")) {
            dialogs.then([&](QDialog& d) {
                QTableWidget* table = as_settings(d).sch_workspace_colours;
                click_cell(table, colour_row(table, COLOUR_PAGE), 1);
                as_settings(d).ok_button->click();
            });
            pick_colour(QColor(250, 240, 200));
            w->documents_colours();
        } else if (tag == QLatin1String("Grid: Visible unticked")) {
            // The click only toggles the box, so the grid must be visible to begin with.
            QVERIFY(pcb_grid_visible);
            dialogs.then([](QDialog& d) {
                click_button(as_settings(d).grid_visible_box);
                as_settings(d).ok_button->click();
            });
            w->documents_grid();
            QVERIFY(!pcb_grid_visible);
        } else if (tag == QLatin1String("Workspace: the other pad mode")) {
            // Copied before the dialog changes the global, both to choose the other button and to
            // check afterwards that the mode has moved.
            const quint8 mode = pcb_pad_via_filled;
            dialogs.then([mode](QDialog& d) {
                click_button(mode ? as_settings(d).draft_mode_button : as_settings(d).gerber_mode_button);
                as_settings(d).ok_button->click();
            });
            w->documents_workspace();
            QVERIFY(pcb_pad_via_filled != mode);
        } else if (tag == QLatin1String("Layers: a layer hidden")) {
            dialogs.then([](QDialog& d) {
                // row_layer tells which layer a row shows; the search stops at 10 if the layer is
                // not among the first ten rows. Column 2 switches visibility, as the check after
                // the dialog confirms.
                My_Layers* table = static_cast<win_edit_layers&>(d).table;
                int row = 0;
                while (row < 10 && table->row_layer[row] != LAYER_SILK_TOP) ++row;
                click_cell(table, row, 2);
                static_cast<win_edit_layers&>(d).ok_button->click();
            });
            w->documents_layers();
            QVERIFY(!v->layer_flags[LAYER_SILK_TOP].visible);
        } else if (tag == QLatin1String("Style: another text height")) {
            dialogs.then([](QDialog& d) {
                QComboBox* height = as_settings(d).pcb_font_input->height_combo;
                // Three steps on, wrapping at the end: with 10 entries, index 8 goes to 1. That is
                // another entry unless the list has one or three.
                height->setCurrentIndex((height->currentIndex() + 3) % height->count());
                as_settings(d).ok_button->click();
            });
            w->documents_style();
        } else if (tag == QLatin1String("Options: the other y axis")) {
            dialogs.then([](QDialog& d) {
                auto& options = static_cast<win_options&>(d);
                click_button(options.y_up_button->isChecked() ? options.y_down_button : options.y_up_button);
                options.ok_button->click();
            });
            w->tools_options();
        } else if (tag == QLatin1String("Default settings: another copper colour")) {
            dialogs.then([&](QDialog& d) {
                QTableWidget* table = as_settings(d).pcb_layer_colours;
                QVERIFY(table);
                click_cell(table, colour_row(table, colour_count + LAYER_COPPER_TOP), 1);
                as_settings(d).ok_button->click();
            });
            pick_colour(QColor(10, 200, 10));
            w->tools_general_default_settings();
        } else if (tag == QLatin1String("Page format: another paper")) {
            dialogs.then([](QDialog& d) {
                // Chosen as the user chooses it: from the list.
                QComboBox* paper = static_cast<win_page&>(d).size_input->paper_combo;
                // The smallest paper, whose edges come into view.
                int other = paper->currentIndex();
                // The list index is also the row in paper_size_table, hence both bounds. Rows with
                // a side of 100000 or less are passed over. The areas need 64 bits: A4 is 1169289
                // by 826770, about 9.7e11, far above the 32-bit limit.
                for (int i = 0; i < paper->count() && i < paper_format_count; ++i)
                    if (paper_size_table[i].width > 100000 && paper_size_table[i].height > 100000 &&
                        qint64(paper_size_table[i].width) * paper_size_table[i].height <
                        qint64(paper_size_table[other].width) * paper_size_table[other].height)
                        other = i;
                paper->setCurrentIndex(other);
                // setCurrentIndex() does not emit activated(), which QComboBox keeps for choices
                // made by the user, so it is sent by hand.
                emit paper->activated(other);
                static_cast<win_page&>(d).ok_button->click();
            });
            w->documents_page();
        } else if (tag == QLatin1String("Other tab")) {
            for (myGraphicsView* g : graphic_views)
                if (g != v) {
                    // v moves to the new view too, because the checks below must read the one now
                    // in front.
                    w->document_tabs->setCurrentWidget(g);
                    v = g;
                    break;
                }
        }
        QVERIFY2(dialogs.results.size() == dialogs.titles.size(), "a dialog was left open");
        settle();
        int apart_from_before = 0;
        QVERIFY(screen_is_reference(v, name, &apart_from_before, &before));
        // Without this a change that was never applied would pass, as screen and reference would
        // both show the old document.
        if (changes_picture) QVERIFY2(apart_from_before > 0, "the change shows nothing new");
    }

    // A glyph edited and saved in the character editor through its own widgets reaches
    // every text drawn afterwards on the board and the sheets: an ident already there
    // and a text added later, in the next frame.
    void a_saved_glyph_shows_in_every_text()
    {
        test_window w;
        message_recorder messages;
        myGraphicsView* v = open_example(w, true);
        QVERIFY(v);
        // An ident with a J, as the example's connector has.
        object_data* ident = nullptr;
        for (object_data* o : v->scene->objects())
            if (o->type == OBJ_IDENT && o->text.contains(QLatin1Char('J'))) ident = o;
        QVERIFY(ident);
        const QImage before = on_screen(v);
        QVERIFY(screen_is_reference(v, QStringLiteral("view_repaints_glyph_before")));

        file_dialog_answers files;
        files.answer(QDir(vector_font_dir).filePath(QStringLiteral("004A.chr")));
        dialog_answers dialogs;
        dialogs.then([](QDialog& d) {
            auto& e = static_cast<win_char_editor&>(d);
            e.action_open->trigger();
            draw_on_glyph(e.canvas, 0, 0, 10, 0);
            e.menu_file_open();
            e.action_save->trigger();
            e.action_exit->trigger();
        });
        w->tools_char_editor();
        // One file dialog for opening, saving and leaving together: the save asks for no file
        // name.
        QCOMPARE(files.count(), 1);
        settle();
        int apart = 0;
        QVERIFY(screen_is_reference(v, QStringLiteral("view_repaints_glyph_board"), &apart, &before));
        QVERIFY2(apart > 0, "the ident did not change");

        // A text put on the board afterwards, as the Text tool puts it.
        object_data* text = new object_data(OBJ_TEXT);
        text->layerfrom = text->layerto = LAYER_SILK_TOP;
        text->font_height = qint8(pcb_font_height);
        text->textposition = POS_RIGHT;
        text->text = QStringLiteral("JAJ");
        text->point1 = ident->bounds.center() + QPoint(0, 2 * ident->bounds.height() + 1000);
        // Taken anew, because the saved glyph already sets the screen apart from the first picture
        // and would satisfy the check without the text.
        const QImage without_text = on_screen(v);
        // QUndoStack owns the command and runs its redo() inside push(), so the change is made
        // before settle() handles the repaint.
        v->undo_stack.push(new add_object(text));
        settle();
        QVERIFY(screen_is_reference(v, QStringLiteral("view_repaints_glyph_new_text"), &apart, &without_text));
        QVERIFY2(apart > 0, "the new text does not show");

        // And the sheets.
        for (myGraphicsView* g : graphic_views) {
            // A view that was hidden during the save has to be painted with the new glyph when its
            // tab comes up. The loop takes in the board again too; with no earlier picture given,
            // only agreement with the reference is asked.
            w->document_tabs->setCurrentWidget(g);
            settle();
            QVERIFY(screen_is_reference(g, QStringLiteral("view_repaints_glyph_") + g->name));
        }
    }
};

OSTREL_TEST_MAIN(test_view_repaints)
#include "test_view_repaints.moc"
