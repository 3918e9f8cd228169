// Which commands, menus and tool bars the window offers for what is open, for the
// current document and for its selection.
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_style.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

using namespace ostrel_test;

namespace {

// The values are indexes as well as names: each picks its column in enabling_row::on, and as an
// int it is the "column" of the data rows below. A reordered or inserted value therefore needs the
// same change in the initialisers of enabling_rows.
enum situation { PROJECT_SHEET, SYMBOL_FILE, PROJECT_BOARD, FOOTPRINT_FILE };

// Both project cases open the same two documents, a sheet and then a board, and differ only in the
// tab that ends up current. Opening leaves the first tab current, so the sheet needs no further
// step.
void open_situation(win_main* w, int s)
{
    switch (s) {
    case PROJECT_SHEET:
        open_project(w, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        break;
    case SYMBOL_FILE:
        open_symbol_file(w, 1);
        break;
    case PROJECT_BOARD:
        open_project(w, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        // The board is the second tab. Moving to it makes the window change over from a sheet, so
        // the board's rows also show that nothing enabled for the sheet is left behind.
        w->document_tabs->setCurrentIndex(1);
        break;
    case FOOTPRINT_FILE:
        open_footprint_file(w);
        break;
    }
}

// One command with its expected state in the four situations. The name is not compared with the
// action's text; it is the message printed when the check fails.
struct enabling_row
{
    const char* name;
    // A pointer to member, so that the table can be constant and exist before any window does. It
    // is bound to a window at the check, as in w.window->*row.action.
    QAction* win_main::*action;
    bool on[4]; // project sheet, symbol file, project board, footprint file
};

// Read a row across: "Insert Pin" is {false, true, false, false}, so on[SYMBOL_FILE], which is
// on[1], is true and the command is off in the three other situations. A new command is covered by
// adding one row here.
const enabling_row enabling_rows[] = {
    {"Insert Pin", &win_main::action_pin, {false, true, false, false}},
    {"Insert Module Port", &win_main::action_port, {true, false, false, false}},
    {"Insert Power", &win_main::action_power, {true, false, false, false}},
    {"Component Edit", &win_main::action_edit_component, {true, false, true, false}},
    {"Set Origin", &win_main::action_set_origin, {false, false, true, true}},
    {"Insert Pad/Via", &win_main::action_padvia, {false, false, true, true}},
    {"Clean Up", &win_main::action_clean_up, {false, false, true, false}},
    {"Update Netlist", &win_main::action_update_netlist, {false, false, true, false}},
    {"Realtime DRC", &win_main::action_realtime_drc, {false, false, true, false}},
    {"Insulation Check", &win_main::action_insulation_check, {false, false, true, false}},
    {"Bill of Materials", &win_main::action_bom, {true, true, false, false}},
    {"Gerber", &win_main::action_gerber, {false, false, true, true}},
    {"Drill", &win_main::action_drill, {false, false, true, true}},
    {"Board and Drills", &win_main::action_board_and_drills, {false, false, true, true}},
    {"Insert Component", &win_main::action_add_component, {true, false, true, false}},
    {"&Find Component", &win_main::action_find_component, {true, false, true, false}},
    // By the active layer, a board's first being CopperTop.
    {"Insert Wire", &win_main::action_wire, {true, false, true, false}},
    {"Ground Plane", &win_main::action_ground_plane, {false, false, true, false}},
    {"Insert Polyline", &win_main::action_polyline, {true, true, false, true}},
    // Always there while a file is open.
    {"Zoom", &win_main::action_zoom, {true, true, true, true}},
    {"Zoom to All", &win_main::action_zoom_all, {true, true, true, true}},
    {"Select", &win_main::action_select, {true, true, true, true}},
    {"Hand", &win_main::action_hand, {true, true, true, true}},
    {"Node Edit", &win_main::action_edit_node, {true, true, true, true}},
    {"Insert Circle", &win_main::action_circle, {true, true, true, true}},
    {"Insert Rectangle", &win_main::action_rectangle, {true, true, true, true}},
    {"Insert Polygon", &win_main::action_polygon, {true, true, true, true}},
    {"Insert Text", &win_main::action_text, {true, true, true, true}},
    {"Ruler", &win_main::action_ruler, {true, true, true, true}},
    {"&Close", &win_main::action_close, {true, true, true, true}},
    {"Save &As...", &win_main::action_save_as, {true, true, true, true}},
    {"&Print...", &win_main::action_print, {true, true, true, true}},
    {"Print to PDF", &win_main::action_print_to_pdf, {true, true, true, true}},
};

// The tool bar makes the button for an action itself, so the button is reached through the action.
// The menu checked by the caller hangs on this button, not on the action. The result is null if
// the action is not on the drawing tool bar.
QToolButton* node_edit_button(win_main* w)
{
    return qobject_cast<QToolButton*>(w->drawing_tool_bar->widgetForAction(w->action_edit_node));
}

} // namespace

// The tests share program-wide state such as active_view, active_editor, style_window and the
// clipboard, so each builds its own test_window after init() has reset that state. They bring the
// window to a situation, through the tabs or by a direct call, and then read back its actions,
// menus and tool bars. A slot ending in _data supplies the rows for the slot of the same name.
class test_current_document : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // the documents, clipboard or settings of the one before.
    void init()
    {
        reset_program_state();
        settings_store().clear();
    }

    void enabling_by_document_kind_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("project sheet") << int(PROJECT_SHEET);
        QTest::newRow("symbol file") << int(SYMBOL_FILE);
        QTest::newRow("project board") << int(PROJECT_BOARD);
        QTest::newRow("footprint file") << int(FOOTPRINT_FILE);
    }

    // The table covers the single commands; the lines after the loop cover what the table cannot
    // express: the node edit button's menu, the two tool bars, the status bar controls and the
    // title of the document menu.
    void enabling_by_document_kind()
    {
        QFETCH(int, column);
        test_window w;
        open_situation(w.window, column);
        // QVERIFY2 leaves the function at the first mismatch, so a failing run names one command
        // per situation, and more may differ behind it.
        for (const enabling_row& row : enabling_rows)
            QVERIFY2((w.window->*row.action)->isEnabled() == row.on[column], row.name);

        // A footprint file counts as a board here: it too is edited in layers, so its node edit
        // button carries the layer menu, while sheets and symbol files have a button without one.
        const bool board = column == PROJECT_BOARD || column == FOOTPRINT_FILE;
        QCOMPARE(node_edit_button(w.window)->menu(), board ? w->node_layer_menu : nullptr);
        // isHidden() tells whether a widget was hidden explicitly. It gives an answer in a window
        // that has not been shown, where isVisible() would be false for every child.
        QVERIFY(w->zoom_tool_bar->isEnabled() && !w->zoom_tool_bar->isHidden());
        QVERIFY(w->drawing_tool_bar->isEnabled() && !w->drawing_tool_bar->isHidden());
        QVERIFY(w->grid_button->isEnabled() && w->style_button->isEnabled() && w->unit_combo->isEnabled());
        QCOMPARE(w->document_menu->title(), QString(column == SYMBOL_FILE      ? "&Symbol"
                                                    : column == FOOTPRINT_FILE ? "&Footprint"
                                                                               : "&Document"));
    }

    // The sheet has one fixed icon, the board's depends on all_layers_edit. Going board, sheet,
    // board shows that the sheet's icon is a matter of display: the mode stays 0 and the board's
    // icon returns.
    void node_edit_icon_follows_the_layer_mode_on_boards_only()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        all_layers_edit = 0;
        w->document_tabs->setCurrentIndex(1);
        QVERIFY(shows(w->action_edit_node->icon(), ":/Resources/chart_line2.png"));
        w->document_tabs->setCurrentIndex(0);
        QVERIFY(shows(w->action_edit_node->icon(), ":/Resources/chart_line.png"));
        QCOMPARE(all_layers_edit, quint8(0));
        w->document_tabs->setCurrentIndex(1);
        QVERIFY(shows(w->action_edit_node->icon(), ":/Resources/chart_line2.png"));
    }

    // An Info document loses the Document and Output menus, a symbol file gains Part, and a
    // project without documents is reduced to File, which is fewer than with nothing open at all.
    void menu_bar_by_situation_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("nothing open") << "none" << QStringList({"&File", "&Tools", "&Help"});
        QTest::newRow("project, sheet current")
            << "sheet"
            << QStringList({"&File", "&Edit", "&Project", "&Document", "&Output", "&Tools", "&Help"});
        QTest::newRow("project, board current")
            << "board"
            << QStringList({"&File", "&Edit", "&Project", "&Document", "&Output", "&Tools", "&Help"});
        QTest::newRow("project, Info current")
            << "info" << QStringList({"&File", "&Edit", "&Project", "&Tools", "&Help"});
        QTest::newRow("project with no document") << "empty" << QStringList({"&File"});
        QTest::newRow("symbol file") << "symbol"
                                     << QStringList({"&File", "&Edit", "&Symbol", "Part", "&Tools", "&Help"});
        QTest::newRow("footprint file")
            << "footprint" << QStringList({"&File", "&Edit", "&Footprint", "&Tools", "&Help"});
    }

    // In each project the document in question is listed first, because the first tab is the
    // current one after opening. "none" matches no branch and leaves the window as it was
    // constructed.
    void menu_bar_by_situation()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, titles);
        test_window w;
        if (situation == "sheet")
            open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
        else if (situation == "board")
            open_project(w.window, {DOCUMENT_BOARD, DOCUMENT_INFO});
        else if (situation == "info")
            open_project(w.window, {DOCUMENT_INFO, DOCUMENT_SCHEMATIC});
        else if (situation == "empty")
            open_project(w.window, {});
        else if (situation == "symbol")
            open_symbol_file(w.window, 2);
        else if (situation == "footprint")
            open_footprint_file(w.window);
        QCOMPARE(menu_bar_titles(w.window), titles);

        // Which menu stands under "&Edit": the text editor's for an Info document.
        const QList<QAction*> bar = w->menuBar()->actions();
        // The bars with one title (empty project) and three titles (nothing open) have no Edit
        // menu. For the first, bar.at(1) would even be out of range, so the check is kept to the
        // longer bars.
        if (titles.size() > 3)
            QCOMPARE(bar.at(1), (situation == "info" ? w->text_edit_menu : w->edit_menu)->menuAction());
    }

    void closing_the_file_returns_to_nothing_open()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        // Title and modified mark are set by hand so that the reset is visible. "[*]" is Qt's
        // placeholder for the mark, and windowTitle() returns it as written, so the comparison
        // after closing also shows that the whole title was replaced.
        w->setWindowTitle(QStringLiteral("board.osp[*] - Ostrel"));
        w->setWindowModified(true);
        w->close_all_documents();
        QCOMPARE(w->windowTitle(), QStringLiteral("Ostrel"));
        QVERIFY(!w->isWindowModified());
        QCOMPARE(menu_bar_titles(w.window), QStringList({"&File", "&Tools", "&Help"}));
        for (QAction* a : {w->action_close, w->action_save, w->action_select, w->action_padvia,
                           w->action_ruler, w->action_update_netlist, w->action_realtime_drc})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(!w->grid_button->isEnabled() && !w->unit_combo->isEnabled());
        QVERIFY(w->layer_combo->isHidden());
    }

    // There are two ways to the same set-up: change_document() called directly, which has to move
    // the tab itself, and the tab widget's signal after a click. Either way it must run once,
    // since a nested run would fill the menu bar twice.
    void a_direct_call_for_another_tab_sets_the_window_up_once()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        // The spy is created after the project is open, so the tab changes made while opening are
        // not counted.
        QSignalSpy tab_changes(w->document_tabs, &QTabWidget::currentChanged);
        // A plain widget takes the place of the style window. The QPointer turns null when the
        // widget is deleted, so testing it and the global together shows both that the widget is
        // gone and that the global no longer points to it.
        QPointer<QWidget> style = style_window = new QWidget(w.window);

        w->change_document(1);
        QCOMPARE(w->document_tabs->currentIndex(), 1);
        QCOMPARE(active_view, board_view);
        QCOMPARE(active_scene, board_view->scene);
        // The tab's own signal did not run the set-up a second time inside the first.
        QCOMPARE(tab_changes.count(), 0);
        const QStringList titles = menu_bar_titles(w.window);
        // Seven titles, and seven different ones once put into a set: a bar filled twice would
        // fail the first check, one with a title repeated in place of another the second.
        QCOMPARE(titles.size(), 7);
        QCOMPARE(QSet<QString>(titles.begin(), titles.end()).size(), 7);
        QVERIFY(!style && !style_window);

        // A change made by the user runs it once, through the signal.
        style_window = new QWidget(w.window);
        style = style_window;
        w->document_tabs->setCurrentIndex(0);
        QCOMPARE(tab_changes.count(), 1);
        QCOMPARE(active_view, schematic_views.first());
        QVERIFY(!style);
        QCOMPARE(menu_bar_titles(w.window).size(), 7);
    }

    void an_info_document_current()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD, DOCUMENT_INFO, DOCUMENT_INFO});
        myGraphicsView* board = board_view;
        // Tabs and editors count differently: info_editors.at(1) is the document in tab 2, because
        // the board takes tab 0 and is not in that list.
        QTextEdit* second = info_editors.at(1);
        // The text is typed before the tab becomes current. Undo being enabled afterwards
        // therefore comes from the switch reading the editor's history, not from the typing.
        QTest::keyClicks(second, "abc");

        w->document_tabs->setCurrentIndex(2);
        QVERIFY(!w->zoom_tool_bar->isEnabled() && w->zoom_tool_bar->isHidden());
        QVERIFY(!w->drawing_tool_bar->isEnabled() && w->drawing_tool_bar->isHidden());
        QVERIFY(!w->action_realtime_drc->isEnabled() && !w->action_insulation_check->isEnabled());
        // The board stays the active view behind the Info document, while active_editor names the
        // editor shown. Code that finds an active view must not conclude that a graphic document
        // is current.
        QCOMPARE(active_view, board);
        QCOMPARE(active_editor, second);
        QCOMPARE(w->action_undo->text(), QStringLiteral("Undo"));
        QVERIFY(w->action_undo->isEnabled());
        QCOMPARE(w->action_redo->text(), QStringLiteral("Redo"));
        QVERIFY(!w->action_redo->isEnabled());
        // Nothing is selected in the editor after typing, and copy and cut are enabled all the
        // same: the rule for the selection in a view does not apply to text documents.
        QVERIFY(w->action_copy->isEnabled() && w->action_paste->isEnabled() && w->action_cut->isEnabled());

        // The other Info document becomes the one the text commands act on.
        w->document_tabs->setCurrentIndex(1);
        // Nothing was typed into this editor, so undo must go off again. If the actions still
        // followed the other Info document, undo would stay on.
        QCOMPARE(active_editor, info_editors.at(0));
        QVERIFY(!w->action_undo->isEnabled());

        // Back on the board: its tools and its selection rule again.
        w->document_tabs->setCurrentIndex(0);
        QVERIFY(w->drawing_tool_bar->isEnabled() && !w->drawing_tool_bar->isHidden());
        QVERIFY(w->action_realtime_drc->isEnabled());
        // Nothing is selected on the board. Copy was on for the Info document a moment ago, so
        // this fails if the return to a view does not work out the selection rule anew.
        QVERIFY(!w->action_copy->isEnabled());
    }

    void selection_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");

        // The commands checked in every row. The texts must match those of the actions exactly,
        // ampersands included, because selection() looks the actions up by them.
        const QStringList all = {"Select All",
                                 "Properties",
                                 "&Delete",
                                 "Duplicate",
                                 "&Copy",
                                 "Cu&t",
                                 "Change Footprint Side",
                                 "Select Track",
                                 "Select Connected Tracks",
                                 "Select Net",
                                 "Wire Width",
                                 "Mirror Horizontal",
                                 "Mirror Vertical",
                                 "Rotate Right",
                                 "Rotate Left",
                                 "Edit Position",
                                 "Transform"};
        // Builds the "off" list as the remainder, so no command is left out of a row. With nothing
        // selected on a board, 2 of the 17 are on and the other 15 are checked to be off.
        auto rest = [&all](const QStringList& on) {
            QStringList off;
            for (const QString& a : all)
                if (!on.contains(a)) off << a;
            return off;
        };

        QStringList on = {"Select All",   "&Delete",      "Duplicate",         "&Copy",
                          "Cu&t",         "Select Track", "Mirror Horizontal", "Mirror Vertical",
                          "Rotate Right", "Rotate Left",  "Transform"};
        QTest::newRow("a lone wire on a sheet") << int(PROJECT_SHEET) << "wire" << on << rest(on);
        // The same lone wire as above, now on a board: it gains the net, width, position and
        // properties commands and loses the two mirror commands.
        on = QStringList{"Select All",    "Properties", "&Delete",      "Duplicate",
                         "&Copy",         "Cu&t",       "Select Track", "Select Connected Tracks",
                         "Select Net",    "Wire Width", "Rotate Right", "Rotate Left",
                         "Edit Position", "Transform"};
        QTest::newRow("a lone track on a board") << int(PROJECT_BOARD) << "wire" << on << rest(on);
        // Wire Width is on here without a selection, unlike on a sheet, where Select All is the
        // one command left.
        on = QStringList{"Select All", "Wire Width"};
        QTest::newRow("nothing selected on a board") << int(PROJECT_BOARD) << "none" << on << rest(on);
        on = QStringList{"Select All"};
        QTest::newRow("nothing selected on a sheet") << int(PROJECT_SHEET) << "none" << on << rest(on);
        on = QStringList();
        QTest::newRow("an empty sheet") << int(PROJECT_SHEET) << "empty" << on << rest(on);
        on = QStringList{"Select All",
                         "Properties",
                         "&Delete",
                         "Duplicate",
                         "&Copy",
                         "Cu&t",
                         "Change Footprint Side",
                         "Rotate Right",
                         "Rotate Left",
                         "Edit Position",
                         "Transform"};
        QTest::newRow("a footprint on a board") << int(PROJECT_BOARD) << "component" << on << rest(on);
        // Compared with the lone footprint, Properties and Change Footprint Side go off as soon as
        // a track is selected with it; the commands that act on a mixed selection stay.
        on = QStringList{"Select All",   "&Delete",     "Duplicate",     "&Copy",    "Cu&t",
                         "Rotate Right", "Rotate Left", "Edit Position", "Transform"};
        QTest::newRow("a footprint and a track") << int(PROJECT_BOARD) << "component+wire" << on << rest(on);
        on = QStringList{"Select All",        "&Delete",         "Duplicate",    "&Copy",       "Cu&t",
                         "Mirror Horizontal", "Mirror Vertical", "Rotate Right", "Rotate Left", "Transform"};
        QTest::newRow("the ident in a symbol file") << int(SYMBOL_FILE) << "ident" << on << rest(on);
        on = QStringList{"Select All",   "Properties",  "&Delete",           "Duplicate",
                         "&Copy",        "Cu&t",        "Mirror Horizontal", "Mirror Vertical",
                         "Rotate Right", "Rotate Left", "Transform"};
        QTest::newRow("an ident on a sheet") << int(PROJECT_SHEET) << "ident" << on << rest(on);
        on = QStringList{"Select All",   "&Delete",     "Duplicate",     "&Copy",    "Cu&t",
                         "Rotate Right", "Rotate Left", "Edit Position", "Transform"};
        QTest::newRow("a track and a text on a board") << int(PROJECT_BOARD) << "wire+text" << on << rest(on);
    }

    // The selection string is a small recipe: "component+wire" adds and selects a wire and then a
    // component, since contains() finds both words. "none" and "empty" select nothing and differ
    // in the next step.
    void selection()
    {
        QFETCH(int, column);
        QFETCH(QString, selection);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);

        test_window w;
        open_situation(w.window, column);
        myGraphicsView* view = active_view;
        const quint8 layer = view->is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP;
        // An unselected text gives Select All something to find. It is left out for "empty" alone,
        // which is why Select All is expected to be off in that row.
        if (selection != "empty") add_object(view, OBJ_TEXT, layer);
        if (selection.contains("wire")) select(view, add_wire(view, layer));
        if (selection.contains("component")) select(view, add_component(view, OBJ_PAD, LAYER_COPPER_TOP));
        if (selection == "ident") select(view, add_object(view, OBJ_IDENT, LAYER_NORMAL));
        if (selection.contains("text")) select(view, add_object(view, OBJ_TEXT, layer));
        // Selected nodes are no selection.
        view->selected_nodes.append(add_node(view, 0, 0));
        // The nodes were appended straight to the view's list, which tells the window nothing, so
        // the enabling has to be asked for.
        w->change_selection();

        // Inserting a text that is already present replaces the earlier action, so for doubled
        // texts the result would depend on the order of the children. The inserts after the loop
        // settle those entries.
        QHash<QString, QAction*> actions;
        for (QAction* a : w->findChildren<QAction*>()) actions.insert(a->text(), a);
        actions.insert("Transform", w->transform_menu->menuAction());
        // Two actions read "Properties" and two "Rotate Right": the edit menu's count.
        actions.insert("Properties", w->action_properties);
        actions.insert("Rotate Right", w->action_rotate_r);
        actions.insert("Rotate Left", w->action_rotate_l);
        // value() returns a null pointer for a text no action bears, so a misspelt name in the
        // data rows ends in a crash here and not in a failed check.
        for (const QString& name : on) QVERIFY2(actions.value(name)->isEnabled(), qPrintable(name + " off"));
        for (const QString& name : off) QVERIFY2(!actions.value(name)->isEnabled(), qPrintable(name + " on"));
    }

    // The command depends on two things: the view's ground_plane_sketch_mode must be 0 and the
    // current document must be a board. The flag is written directly, so change_selection() has to
    // follow before the action is read.
    void sketch_mode_command_while_planes_are_filled()
    {
        test_window w;
        open_situation(w.window, PROJECT_BOARD);
        active_view->ground_plane_sketch_mode = 1;
        w->change_selection();
        QVERIFY(!w->action_sketch_mode->isEnabled());
        active_view->ground_plane_sketch_mode = 0;
        w->change_selection();
        QVERIFY(w->action_sketch_mode->isEnabled());
        w->document_tabs->setCurrentIndex(0);
        QVERIFY(!w->action_sketch_mode->isEnabled());
    }

    // Paste needs objects on the clipboard and a source that matches the current document. Tab 2
    // is a different sheet from tab 0, so it is the kind of document that has to match, not the
    // document itself.
    void paste_only_where_the_clipboard_came_from()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_SCHEMATIC});
        QVERIFY(!w->action_paste->isEnabled());

        // The object lives on the stack and the clipboard holds its address only, so the list is
        // cleared before the function ends.
        object_data copied(OBJ_TEXT);
        clipboard.objects.append(&copied);
        clipboard_source.file_type = FILE_PROJECT;
        clipboard_source.document_kind = DOCUMENT_SCHEMATIC;
        w->change_selection();
        QVERIFY(w->action_paste->isEnabled());
        w->document_tabs->setCurrentIndex(1);
        QVERIFY(!w->action_paste->isEnabled());
        w->document_tabs->setCurrentIndex(2);
        QVERIFY(w->action_paste->isEnabled());

        // Nodes alone are nothing to paste.
        clipboard.objects.clear();
        node_data* node = add_node(active_view, 0, 0);
        clipboard.nodes.append(node);
        w->change_selection();
        QVERIFY(!w->action_paste->isEnabled());
        clipboard.nodes.clear();
    }

    // Only file_type changes between the two checks; the document kind is schematic in both. That
    // isolates the rule: objects from a project sheet do not fit a symbol file although both are
    // drawn as schematics.
    void a_symbol_file_keeps_paste_from_a_project_sheet_off()
    {
        test_window w;
        open_symbol_file(w.window, 1);
        object_data copied(OBJ_TEXT);
        clipboard.objects.append(&copied);
        clipboard_source.file_type = FILE_PROJECT;
        clipboard_source.document_kind = DOCUMENT_SCHEMATIC;
        w->change_selection();
        QVERIFY(!w->action_paste->isEnabled());
        clipboard_source.file_type = FILE_SYMBOL;
        w->change_selection();
        QVERIFY(w->action_paste->isEnabled());
        clipboard.objects.clear();
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included at the end of
// this same file for the class's meta-object to be defined.
OSTREL_TEST_MAIN(test_current_document)
#include "test_current_document.moc"
