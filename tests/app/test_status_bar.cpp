// The status bar for the current document: which widgets show, the board's layer box
// and the wiring tools that follow the active layer, the tool-tips of the grid and
// style buttons, the display unit, and the cursor's coordinates, which go with the file
// they were read in.
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/mouse_events.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "app/zoom_box.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>

using namespace ostrel_test;

namespace {

const QString board_style_mm = QStringLiteral("Lines Style:\n"
                                              "  Copper Pen Width = 0.381 mm\n"
                                              "  Silk Pen Width = 0.127 mm\n"
                                              "  Paste Pen Width = 0.127 mm\n"
                                              "  Mask Pen Width = 0.127 mm\n"
                                              "  Board Pen Width = 0.127 mm\n"
                                              "  Help Pen Width = 0.127 mm\n"
                                              "\n"
                                              "Text Style:\n"
                                              "  Height = 10");

// The same factory widths with the unit set to inch: 1500 / 100000 = 0.015 and 500 / 100000 =
// 0.005. The text height carries no unit and stays at 10.
const QString board_style_inch = QStringLiteral("Lines Style:\n"
                                                "  Copper Pen Width = 0.015 inch\n"
                                                "  Silk Pen Width = 0.005 inch\n"
                                                "  Paste Pen Width = 0.005 inch\n"
                                                "  Mask Pen Width = 0.005 inch\n"
                                                "  Board Pen Width = 0.005 inch\n"
                                                "  Help Pen Width = 0.005 inch\n"
                                                "\n"
                                                "Text Style:\n"
                                                "  Height = 10");

// As the user picks a unit: the box's current item, then its activation.
void pick_unit(win_main* w, const QString& name)
{
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is sent by hand. A name that is not in the box gives index -1.
    const int index = w->unit_combo->findText(name);
    w->unit_combo->setCurrentIndex(index);
    emit w->unit_combo->activated(index);
}

// No activated signal is needed here: the window follows the layer box's current index itself.
// Picking the layer that is already current therefore changes nothing.
void pick_layer(win_main* w, const QString& key)
{
    w->layer_combo->setCurrentIndex(w->layer_combo->findText(key));
}

// The texts in the order of the box, since that order is tied to the layer numbers.
QStringList layer_box_items(win_main* w)
{
    QStringList items;
    for (int i = 0; i < w->layer_combo->count(); ++i) items << w->layer_combo->itemText(i);
    return items;
}

// The four a file opens and closes.
QList<QWidget*> file_controls(win_main* w)
{
    return {w->grid_button, w->style_button, w->zoom_box, w->unit_combo};
}

// The layer box is not in this list, because it is shown for a board but hidden for a schematic;
// the tests check it on its own.
QList<QWidget*> status_widgets(win_main* w)
{
    return {w->grid_button,
            w->style_button,
            w->zoom_box,
            w->coordinate_labels[0],
            w->coordinate_labels[1],
            w->coordinate_labels[2],
            w->coordinate_labels[3],
            w->unit_combo};
}

} // namespace

// Each test makes its own test_window, so widgets and documents start afresh, while settings such
// as pen widths and the unit are global and have to be reset in init. The window is used through
// w->, and w.window is the pointer the helpers take.
class test_status_bar : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        // Picking a unit writes it to the store, so a key left by one test would otherwise be
        // found by the next.
        settings_store().clear();
    }

    // X, Y, DX and DY were read in the file that was open; after another file is opened
    // (or a new one made) they stay empty until the mouse moves over it.
    void opening_another_file_clears_the_coordinates()
    {
        test_window w;
        // Stands before the first file is opened, so that the count at the end covers every step
        // of the test.
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        QLabel* const* labels = w->coordinate_labels;
        // Opening the file alone must not fill the labels; they wait for the first mouse movement.
        for (int i = 0; i < 4; ++i) QVERIFY(labels[i]->text().isEmpty());
        myGraphicsView* sheet = active_view;
        QVERIFY(sheet && sheet->is_schematic);
        set_hundredth_scale(sheet, false);
        // A wire being drawn shows the offset from its last point too.
        sheet->view_set_mode(TOOL_CONNECTION);
        // The click at the origin sets the point from which DX and DY are measured, and the second
        // move goes away from it. All four labels have to be filled here, or finding them empty
        // later would prove nothing.
        mouse_move(sheet, pixel_of(sheet, 0, 0));
        mouse_click(sheet, 0, 0);
        mouse_move(sheet, pixel_of(sheet, 10000, -20000));
        const char* const names[] = {"X = ", "Y = ", "DX = ", "DY = "};
        for (int i = 0; i < 4; ++i) QVERIFY2(labels[i]->text().startsWith(QLatin1String(names[i])), qPrintable(labels[i]->text()));
        // Ends the wire, so that the next file is not opened in the middle of a drawing.
        w->action_escape->trigger();

        QVERIFY(w->open_file(source_path(QStringLiteral("Library/PCB/0805.pff"))));
        // Makes sure that the footprint really was opened; empty labels alone would not show it.
        QCOMPARE(file_type, quint8(FILE_FOOTPRINT));
        for (int i = 0; i < 4; ++i) QVERIFY2(labels[i]->text().isEmpty(), qPrintable(labels[i]->text()));

        // The view is fetched again, because active_view now belongs to the new file and the sheet
        // pointer must not be used any more.
        myGraphicsView* footprint = active_view;
        set_hundredth_scale(footprint, false);
        mouse_move(footprint, pixel_of(footprint, -10000, 0));
        // The labels work again after being cleared. With 100000 units to the inch, -10000 is -0.1
        // inch, which is -2.54 mm; a zero is shown without decimals.
        QCOMPARE(labels[0]->text(), QStringLiteral("X = -2.54"));
        QCOMPARE(labels[1]->text(), QStringLiteral("Y = 0"));

        // X and Y were filled just above, so this shows that making a new project clears them as
        // well.
        w->file_new_prj();
        for (int i = 0; i < 4; ++i) QVERIFY(labels[i]->text().isEmpty());
        QCOMPARE(messages.count(), 0);
    }

    void tooltips_with_factory_settings()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        // A sheet names its pen width, here Normal for the factory value of 1000, where a board
        // lists a measured width for each kind of layer.
        QCOMPARE(w->style_button->toolTip(),
                 QStringLiteral("Pen Style:\n  Width = Normal\n\nText Style:\n  Height = 10"));
        // The artistic grid is stored in hundredths of a thou, so 2500 is shown as 25. The board's
        // grid size of 50 is already in its display unit.
        QCOMPARE(w->grid_button->toolTip(), QStringLiteral("Artistic Grid\n  25 thou"));

        // Changing the tab is all that is done here: the window must renew both tool-tips by
        // itself.
        w->document_tabs->setCurrentIndex(1);
        QCOMPARE(w->style_button->toolTip(), board_style_mm);
        QCOMPARE(w->grid_button->toolTip(),
                 QStringLiteral("Grid\n  Visible = Y\n  Size = 50 thou\n  Snap = Nodes and Grid"));
    }

    void picking_a_unit_rewrites_the_tooltips_and_stores_it()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        pick_unit(w.window, "inch");
        // The live variable holds the unit as a number, 1 for inch, whereas the store keeps its
        // name.
        QCOMPARE(measure_unit, quint8(1));
        QCOMPARE(w->style_button->toolTip(), board_style_inch);
        QCOMPARE(settings_store().value("measure_unit").toString(), QStringLiteral("inch"));

        // The unit already shown, picked again, is stored again.
        settings_store().remove("measure_unit");
        // The current index stays the same this time, so only the activated signal can bring the
        // removed key back. Code that listened for a change of index would miss this choice.
        pick_unit(w.window, "inch");
        QCOMPARE(settings_store().value("measure_unit").toString(), QStringLiteral("inch"));

        // A change of the box made by the program is no choice of the user's.
        w->unit_combo->setCurrentIndex(0);
        QCOMPARE(measure_unit, quint8(1));
    }

    // The flag for thou only selects the unit's name: the size is printed as it is, 1.27 as "1.27
    // mm". A snap letter other than I, N or G leaves out the whole Snap line, with the line break
    // before it.
    void grid_tooltip_data()
    {
        QTest::addColumn<char>("snap");
        QTest::addColumn<bool>("thou");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nodes and grid") << 'I' << true << 50.0 << true
                                        << "Grid\n  Visible = Y\n  Size = 50 thou\n  Snap = Nodes and Grid";
        QTest::newRow("none") << 'N' << true << 25.0 << false
                              << "Grid\n  Visible = N\n  Size = 25 thou\n  Snap = None";
        QTest::newRow("grid, mm") << 'G' << false << 1.27 << true
                                  << "Grid\n  Visible = Y\n  Size = 1.27 mm\n  Snap = Grid";
        QTest::newRow("unknown letter")
            << 'X' << false << 0.5 << true << "Grid\n  Visible = Y\n  Size = 0.5 mm";
    }

    void grid_tooltip()
    {
        QFETCH(char, snap);
        QFETCH(bool, thou);
        QFETCH(double, size);
        QFETCH(bool, visible);
        QFETCH(QString, expected);
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        pcb_grid_snap = qint8(snap);
        pcb_grid_thou = thou;
        pcb_grid_size = size;
        pcb_grid_visible = visible;
        // Assigning to the variables informs nobody, so the tool-tip has to be rebuilt by an
        // explicit call.
        w->sb_grid_tooltip();
        QCOMPARE(w->grid_button->toolTip(), expected);
    }

    void style_tooltip_marks_bold_and_italic()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        // Expected from these values: a wire width of 2200 is called Bold, the font marks follow
        // the height with bold before italic, and 1250 hundredths of a thou are 12.5 thou.
        sch_font_bold = 1;
        sch_font_italic = 1;
        sch_font_height = 14;
        sch_pen_width_wire = 2200;
        sch_artistic_grid = 1250;
        w->sb_style_tooltip();
        w->sb_grid_tooltip();
        QCOMPARE(w->style_button->toolTip(),
                 QStringLiteral("Pen Style:\n  Width = Bold\n\nText Style:\n  Height = 14, bold, italic"));
        QCOMPARE(w->grid_button->toolTip(), QStringLiteral("Artistic Grid\n  12.5 thou"));

        // Set while the sheet is current, so the board's tool-tip takes it up only when the tab
        // changes. The bold flag of the board is still 0, hence "italic" alone; the sheet's font
        // flags must not leak in.
        pcb_font_italic = 1;
        w->document_tabs->setCurrentIndex(1);
        QVERIFY(w->style_button->toolTip().endsWith(QLatin1String("Height = 10, italic")));
    }

    void the_layer_box_of_a_board()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        // isHidden reads the widget's own flag, so the check does not depend on whether the window
        // itself is on the screen, as isVisible would.
        QVERIFY(w->layer_combo->isHidden());
        w->document_tabs->setCurrentIndex(1);
        QVERIFY(!w->layer_combo->isHidden());
        QCOMPARE(layer_box_items(w.window),
                 QStringList({"Board", "PasteTop", "SilkTop", "MaskTop", "CopperTop", "CopperBottom",
                              "MaskBottom", "SilkBottom", "PasteBottom", "Help"}));
        // The box leaves out the first three layers, which belong to the schematic, so its index
        // is the layer number minus 3: CopperTop is layer 7 and item 4. Code that turns an index
        // into a layer must add the 3 again.
        QCOMPARE(w->layer_combo->currentIndex(), LAYER_COPPER_TOP - 3);
        const int size = w->layer_combo->iconSize().width();
        // The icon is three quarters of the box's height, rounded down by the integer division: a
        // height of 22 gives 66 / 4 = 16.
        QCOMPARE(size, 3 * w->layer_combo->height() / 4);
        // Item 4 is CopperTop. Reading the corner pixel also shows that the layer's colour fills
        // the swatch up to its edge.
        const QImage swatch = w->layer_combo->itemIcon(4).pixmap(size - 4).toImage();
        QCOMPARE(swatch.pixelColor(0, 0), layer_table[LAYER_COPPER_TOP].colour);

        // A hidden layer chosen in the box becomes the active one, visible.
        board_view->layer_flags[LAYER_SILK_BOTTOM].visible = 0;
        pick_layer(w.window, "SilkBottom");
        QCOMPARE(board_view->active_layer, quint8(LAYER_SILK_BOTTOM));
        QCOMPARE(board_view->layer_flags[LAYER_SILK_BOTTOM].visible, quint8(1));

        // Away and back: the box shows the board's layer, and a layer hidden meanwhile
        // is shown again.
        w->document_tabs->setCurrentIndex(0);
        QVERIFY(w->layer_combo->isHidden());
        // The flag is cleared while the sheet is in front, so only the return to the board's tab
        // can set it again.
        board_view->layer_flags[LAYER_SILK_BOTTOM].visible = 0;
        w->document_tabs->setCurrentIndex(1);
        QCOMPARE(w->layer_combo->currentText(), QStringLiteral("SilkBottom"));
        QCOMPARE(board_view->layer_flags[LAYER_SILK_BOTTOM].visible, quint8(1));
    }

    void wiring_tools_follow_the_layer()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        // A board starts on CopperTop. On copper the wire and the ground plane are offered and the
        // polyline is not; on other layers it is the other way round.
        QVERIFY(w->action_wire->isEnabled() && w->action_ground_plane->isEnabled());
        QVERIFY(!w->action_polyline->isEnabled());

        // Routing on CopperTop, then SilkTop is chosen: the routing ends, the line
        // goes on as a polyline.
        w->actions_connection();
        // Set by hand in place of a wire really being drawn; the point is only that the change of
        // layer clears it.
        w->operation_in_progress = true;
        pick_layer(w.window, "SilkTop");
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(board_view->tool_mode, quint8(TOOL_POLYLINE));
        QVERIFY(w->action_polyline->isChecked() && w->action_polyline->isEnabled());
        QVERIFY(!w->action_wire->isEnabled() && !w->action_ground_plane->isEnabled());
        // Switched directly: the remembered tool stays the wire.
        QCOMPARE(w->last_tool_pcb, quint8(TOOL_CONNECTION));

        pick_layer(w.window, "CopperTop");
        QCOMPARE(board_view->tool_mode, quint8(TOOL_CONNECTION));
        QVERIFY(w->action_wire->isChecked());
        QVERIFY(!w->action_polyline->isEnabled());

        // A ground plane is copper too.
        w->actions_ground_plane();
        // Board is not a copper layer either, so the ground plane tool gives way to the polyline
        // just as the wire did.
        pick_layer(w.window, "Board");
        QCOMPARE(board_view->tool_mode, quint8(TOOL_POLYLINE));
        QVERIFY(w->action_polyline->isChecked());
    }

    void a_footprint_file_has_no_wiring_tools()
    {
        test_window w;
        open_footprint_file(w.window);
        QCOMPARE(w->layer_combo->currentText(), QStringLiteral("CopperTop"));
        // The kind of file outweighs the layer: even on copper, where a board would offer wires, a
        // footprint has only the polyline. CopperTop is current already, so the first round checks
        // the state right after opening.
        for (const char* key : {"CopperTop", "CopperBottom", "SilkTop"}) {
            pick_layer(w.window, key);
            QVERIFY2(!w->action_wire->isEnabled() && !w->action_ground_plane->isEnabled(), key);
            QVERIFY2(w->action_polyline->isEnabled(), key);
        }
    }

    // A symbol is handled like neither a sheet nor a board: it has no wire, unlike a sheet, and no
    // layer box, unlike a board.
    void a_symbol_file_draws_no_wires()
    {
        test_window w;
        open_symbol_file(w.window, 1);
        QVERIFY(!w->action_wire->isEnabled() && !w->action_ground_plane->isEnabled());
        QVERIFY(w->action_polyline->isEnabled());
        QVERIFY(w->layer_combo->isHidden());
    }

    void a_sheet_after_a_copper_layer_draws_polylines_again()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD, DOCUMENT_SCHEMATIC});
        // The board's copper layer has switched the polyline off. The actions are shared by all
        // tabs, so this state would carry over to the sheet if the change of tab did not set them
        // anew.
        QVERIFY(!w->action_polyline->isEnabled());
        w->document_tabs->setCurrentIndex(1);
        QVERIFY(w->action_polyline->isEnabled() && w->action_wire->isEnabled());
        QVERIFY(!w->action_ground_plane->isEnabled());
    }

    void widgets_by_document_kind()
    {
        test_window w;
        // With no file open the controls are disabled, not hidden.
        for (QWidget* widget : file_controls(w.window)) QVERIFY(!widget->isEnabled());
        open_project(w.window, {DOCUMENT_BOARD, DOCUMENT_INFO});
        for (QWidget* widget : file_controls(w.window)) QVERIFY(widget->isEnabled());
        for (QWidget* widget : status_widgets(w.window)) QVERIFY(!widget->isHidden());

        w->document_tabs->setCurrentIndex(1);
        // An info document hides the status widgets altogether, coordinates included, although the
        // file remains open.
        for (QWidget* widget : status_widgets(w.window)) QVERIFY(widget->isHidden());
        QVERIFY(w->layer_combo->isHidden());

        w->document_tabs->setCurrentIndex(0);
        for (QWidget* widget : status_widgets(w.window)) QVERIFY(!widget->isHidden());
        // The board's active layer has to survive the visit to a document without layers.
        QCOMPARE(w->layer_combo->currentText(), QStringLiteral("CopperTop"));

        // Closing everything leads back to the state of the empty window: controls disabled and no
        // layer box.
        w->close_all_documents();
        for (QWidget* widget : file_controls(w.window)) QVERIFY(!widget->isEnabled());
        QVERIFY(w->layer_combo->isHidden());
    }
};

OSTREL_TEST_MAIN(test_status_bar)
#include "test_status_bar.moc"
