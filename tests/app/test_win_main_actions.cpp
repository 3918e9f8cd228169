// The command vocabulary of the main window: the 113 actions, the menus that show
// them and the three tool bars.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

using namespace ostrel_test;

namespace {

// One row of the expected table. Rows are matched to the window's actions by position and not by
// text, because texts such as "Project", "Properties" and "Rotate Right" occur more than once. An
// action added to the window needs its row at the same place; otherwise the rows after it are
// compared with the wrong actions.
struct expected_action
{
    // Compared exactly, so the "&" that marks the mnemonic letter is part of it: "&Save" and
    // "Save" differ.
    const char* text;
    const char* shortcut; // portable key-sequence text
    // Base name of the picture, without folder or suffix: "disk" is looked up as
    // ":/Resources/disk.png". An empty name demands that the action has no icon at all, so it is a
    // check too and not a skipped one.
    const char* icon;
};

// Every action in the order the window creates them.
const expected_action expected_actions[] = {
    {"New Project", "", "page_white"},
    {"Project", "Ctrl+N", "page_white"},
    {"Schematic Symbol", "", ""},
    {"PCB Footprint", "", ""},
    {"Open Project", "", "folder_page_white"},
    {"Project", "Ctrl+O", "folder_page_white"},
    {"Schematic Symbol", "", ""},
    {"PCB Footprint", "", ""},
    {"Examples", "", ""},
    {"&Close", "", ""},
    {"&Save", "Ctrl+S", "disk"},
    {"Save &As...", "Ctrl+A", ""},
    {"&Print...", "Ctrl+P", "printer"},
    {"Print to PDF", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"E&xit", "Ctrl+Q", ""},
    {"&Undo", "Ctrl+Z", "arrow_undo"},
    {"&Redo", "Ctrl+Y", "arrow_redo"},
    {"&Undo/Redo history", "", ""},
    {"Cu&t", "Ctrl+X", "cut"},
    {"&Copy", "Ctrl+C", "page_copy"},
    {"&Paste", "Ctrl+V", "page_paste"},
    {"Drag Mode", "", ""},
    {"Move Mode", "", ""},
    {"Select Track", "", ""},
    {"Select Connected Tracks", "", ""},
    {"Select Net", "", ""},
    {"Select All", "", ""},
    {"&Delete", "Del", ""},
    {"Duplicate", "Ctrl+D", ""},
    {"Edit Position", "", ""},
    {"&Find Component", "Ctrl+F", "find"},
    {"Rotate Right", "Ctrl+R", "shape_rotate_clockwise"},
    {"Rotate Left", "Ctrl+L", "shape_rotate_anticlockwise"},
    {"Mirror Horizontal", "", "shape_flip_horizontal"},
    {"Mirror Vertical", "", "shape_flip_vertical"},
    {"Change Footprint Side", "", ""},
    {"Ground Planes Sketch Mode On", "", ""},
    {"Properties", "", ""},
    {"Wire Width", "", ""},
    {"&Find", "", "find"},
    {"Style", "", "style"},
    {"Select", "", "cursor_blue"},
    {"Node Edit", "", "chart_line"},
    {"Hand", "", "hand"},
    {"Zoom", "Ctrl+H", "magnifier"},
    {"Insert Wire", "", "wire"},
    {"Insert Polyline", "", "draw_polyline"},
    {"Ground Plane", "", "ground_plane"},
    {"Insert Circle", "", "draw_circle"},
    {"Insert Rectangle", "", "draw_rect"},
    {"Insert Polygon", "", "draw_polygon"},
    {"Insert Text", "", "font"},
    {"Insert Pin", "", "flag_blue"},
    {"Insert Pad/Via", "", "pad"},
    {"Insert Component", "", "chip"},
    {"Insert Module Port", "", "tag_blue"},
    {"Set Origin", "", "set_origin"},
    {"Ruler", "", "ruler"},
    {"Insert Power", "", "power"},
    {"Component Edit", "", "wand"},
    {"Zoom to All", "", "magnifier_all"},
    {"All layers", "", ""},
    {"Active layer", "", ""},
    {"Documents Manager", "", ""},
    {"Layers", "", ""},
    {"Grid", "", "grid"},
    {"Artistic Grid", "", "grid"},
    {"Style", "", "style_edit"},
    {"Colours", "", "color_swatch"},
    {"Workspace", "", ""},
    {"Page Format and Labelling", "", ""},
    {"Realtime DRC", "", ""},
    {"Insulation Check", "", "drc"},
    {"Clean Up", "", ""},
    {"Update Netlist", "", "lightning"},
    {"Properties", "", ""},
    {"Report NC", "", ""},
    {"Bill of Materials", "", ""},
    {"Gerber", "", ""},
    {"Drill", "", ""},
    {"Board and Drills", "", ""},
    {"Spice Netlist File", "", ""},
    {"Options", "", "wrench"},
    {"Default settings", "", ""},
    {"XML editor", "", ""},
    {"Char editor", "", ""},
    {"Library Info", "", ""},
    {"Length unit converter", "", ""},
    {"User Manual", "F1", "manual"},
    {"Ostrel on the web", "", "house"},
    {"E-Mail to us", "", "email"},
    {"&About", "", "information"},
    {"Finish here", "", ""},
    {"Finish on via", "", ""},
    {"Exit", "", ""},
    {"Insert Node", "", ""},
    {"Delete Node", "", ""},
    {"Rotate Right", "", ""},
    {"Rotate Left", "", ""},
    {"Properties", "", ""},
    {"", "Esc", ""},
    {"", "Space", ""},
    {"", "Tab", ""},
    {"", "Up", ""},
    {"", "Down", ""},
    {"", "Left", ""},
    {"", "Right", ""},
    {"", "PgUp", ""},
    {"", "PgDown", ""},
};

// The window's own actions, in creation order (every action has the window as parent).
QList<QAction*> window_actions(win_main* w)
{
    // The null name matches objects of any name. Restricting the search to direct children keeps
    // out the actions that menus and tool bars own themselves, such as separators and the entries
    // that open submenus. Those would shift the positions the table relies on.
    return w->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
}

// A menu's entries as text: "|" for a separator, "Title >" for a submenu.
QStringList entries(const QMenu* menu)
{
    // Built from the menu's action list, not from what is drawn, so an entry with a blank text
    // still yields an element. The four recent-file entries of the File menu come out as four
    // empty strings between two "|".
    QStringList list;
    for (QAction* a : menu->actions()) {
        // Separators are tested first because their text is normally empty as well; taken by text,
        // they could not be told from a blank recent-file entry.
        if (a->isSeparator())
            list << QStringLiteral("|");
        else if (a->menu())
            list << a->menu()->title() + QStringLiteral(" >");
        else
            list << a->text();
    }
    return list;
}

// Unlike entries(), this has no mark for separators: one standing in a bar would appear as an
// empty string and break the comparison with the expected buttons.
QStringList button_texts(const QToolBar* bar)
{
    QStringList list;
    for (QAction* a : bar->actions()) list << a->text();
    return list;
}

// Brings both sides of an icon comparison to the same requested size and pixel format. QImage's
// equality looks at the format as well as the pixels, so two equal pictures held in different
// formats would otherwise count as different.
QImage as_image(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Loads the reference picture through QIcon, the same way as_image() sees the action's icon, so
// both go through the same scaling. A picture that cannot be found gives a null image, which the
// caller has to check before comparing.
QImage resource_image(const QString& name)
{
    const QIcon icon(QStringLiteral(":/Resources/%1.png").arg(name));
    return icon.isNull() ? QImage() : as_image(icon);
}

} // namespace

// The tests share no window: each one builds its own test_window on the stack, so checking or
// triggering an action in one cannot change what the next one sees. The expected values come from
// the table above or from the "_data" slots, which Qt Test pairs with the slot of the same name.
class test_win_main_actions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so every window
    // below is built from reset globals and a store without keys. Settings left by an earlier
    // window therefore cannot influence the menus or the bars.
    void init()
    {
        reset_program_state();
        settings_store().clear();
    }

    void every_action_with_its_text_shortcut_and_icon()
    {
        // The window lives until the end of the function. The QVERIFY macros leave by a plain
        // return when they fail, so it is destroyed on that path too.
        test_window w;
        const QList<QAction*> actions = window_actions(w.window);
        // Must come before the loop. The loop runs over the window's actions and indexes the table
        // with the same number, so a window with more actions than rows would read past the end of
        // the array.
        QCOMPARE(actions.size(), int(std::size(expected_actions)));
        for (int i = 0; i < actions.size(); ++i) {
            const expected_action& e = expected_actions[i];
            // Names the failing row by its zero-based index as well as its text, since the text
            // alone may be blank or repeated. The second row gives: action 1 "Project".
            const QString where = QStringLiteral("action %1 \"%2\"").arg(i).arg(QLatin1String(e.text));
            QVERIFY2(actions[i]->text() == QLatin1String(e.text),
                     qPrintable(where + ": " + actions[i]->text()));
            // The portable form spells keys the same on each platform, for example "Ctrl+S" and
            // "PgUp", whereas the native form may use other names or symbols. An action without a
            // shortcut gives an empty string, which matches the empty column.
            QVERIFY2(actions[i]->shortcut().toString(QKeySequence::PortableText) == QLatin1String(e.shortcut),
                     qPrintable(where + ": " + actions[i]->shortcut().toString()));
            if (*e.icon) {
                // Two null images compare as equal. Without this check, a misspelt picture name in
                // the table, together with an action that has no icon, would pass the comparison
                // that follows.
                QVERIFY2(!resource_image(QLatin1String(e.icon)).isNull(), qPrintable(where));
                QVERIFY2(as_image(actions[i]->icon()) == resource_image(QLatin1String(e.icon)),
                         qPrintable(where));
            } else {
                QVERIFY2(actions[i]->icon().isNull(), qPrintable(where));
            }
        }
    }

    // Qt treats a key sequence shared by two enabled actions of one window as ambiguous and
    // triggers neither, so a duplicate would silently disable both commands.
    void shortcuts_are_unique()
    {
        test_window w;
        QSet<QString> seen;
        for (QAction* a : window_actions(w.window)) {
            const QString key = a->shortcut().toString(QKeySequence::PortableText);
            // Most actions have no shortcut. Their empty strings would collide at the second such
            // action if they were put into the set.
            if (key.isEmpty()) continue;
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
        // Guards against shortcuts that vanish, which the uniqueness check alone would not notice.
        // The table gives 18 for commands, from Ctrl+N to F1, and 9 for the key-only actions, from
        // Esc to PgDown: 27 together.
        QCOMPARE(seen.size(), 27);
        QVERIFY(w->action_select_all->shortcut().isEmpty()); // Ctrl+A belongs to Save As
    }

    // The action keeps its F1 shortcut while disabled. Qt does not trigger a disabled action from
    // its shortcut, so the key has no effect on it, yet it stays reserved and counts among the 27.
    void user_manual_is_disabled()
    {
        test_window w;
        QVERIFY(!w->action_user_manual->isEnabled());
        QCOMPARE(w->action_user_manual->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void spice_is_reachable_from_nowhere()
    {
        test_window w;
        // An action is associated with a widget once it has been added to that widget, be it a
        // menu, a tool bar or the window. An empty list therefore means that no menu entry or
        // button shows it, and with no shortcut either, only code can trigger it.
        QVERIFY(w->action_spice->associatedWidgets().isEmpty());
        QVERIFY(w->action_spice->shortcut().isEmpty());
        w->action_spice->trigger(); // and does nothing
    }

    // An action's shortcut works only while the action is attached to a widget. Those without a
    // menu entry or button must therefore be added to the window itself, or their keys would do
    // nothing.
    void thirteen_actions_belong_to_the_window()
    {
        test_window w;
        // The order counts, since QCOMPARE on lists compares element by element. The first four
        // are the two pairs of mode actions; the nine after them are the ones known only by their
        // keys.
        const QList<QAction*> expected = {
            w->action_drag_mode, w->action_move_mode,       w->action_all_layers, w->action_active_layer,
            w->action_escape,    w->action_select_spacebar, w->action_select_tab, w->action_pan_up,
            w->action_pan_down,  w->action_pan_left,        w->action_pan_right,  w->action_zoom_in,
            w->action_zoom_out};
        QCOMPARE(w->actions(), expected);
        // The key-only actions stand nowhere else.
        for (int i = 4; i < expected.size(); ++i) QCOMPARE(expected[i]->associatedWidgets().size(), 1);
    }

    void exclusive_groups()
    {
        test_window w;
        // The group is fetched through one of its members. The list comparison below then proves
        // that the other tools belong to the same group, as an action can be in one group at a
        // time.
        QActionGroup* tools = w->action_select->actionGroup();
        QVERIFY(tools && tools->isExclusive());
        // Nineteen tools in the order they joined the group, which is also their order in the
        // table of actions. "Zoom to All" follows them there but is a single command, not a tool
        // that stays chosen, and so is not in the group.
        const QList<QAction*> tool_order = {
            w->action_select,    w->action_edit_node,     w->action_hand,          w->action_zoom,
            w->action_wire,      w->action_polyline,      w->action_ground_plane,  w->action_circle,
            w->action_rectangle, w->action_polygon,       w->action_text,          w->action_pin,
            w->action_padvia,    w->action_add_component, w->action_port,          w->action_set_origin,
            w->action_ruler,     w->action_power,         w->action_edit_component};
        QCOMPARE(tools->actions(), tool_order);
        // Joining a group does not make an action checkable. If one were not, setChecked() could
        // not select it and the former tool would stay checked.
        for (QAction* a : tool_order) QVERIFY(a->isCheckable());
        // Exclusivity is tried out and not just read from the property: checking the second tool
        // must clear the first. setChecked() emits toggled but not triggered, so handlers
        // connected to triggered do not run here.
        w->action_wire->setChecked(true);
        w->action_text->setChecked(true);
        QVERIFY(!w->action_wire->isChecked());

        QActionGroup* drag_move = w->action_drag_mode->actionGroup();
        QCOMPARE(drag_move->actions(), QList<QAction*>({w->action_drag_mode, w->action_move_mode}));
        // Drag mode is the checked one in a new window, so move mode is checked here to force a
        // real change. Had the test checked drag mode, nothing would have switched.
        w->action_move_mode->setChecked(true);
        QVERIFY(!w->action_drag_mode->isChecked());

        QActionGroup* node_layer = w->action_all_layers->actionGroup();
        QCOMPARE(node_layer->actions(), QList<QAction*>({w->action_all_layers, w->action_active_layer}));
        w->action_active_layer->setChecked(true);
        QVERIFY(!w->action_all_layers->isChecked());

        // The three choices must be independent. In a shared exclusive group, picking "Move Mode"
        // would uncheck the current tool, and picking a tool would clear the layer choice.
        QVERIFY(tools != drag_move && tools != node_layer && drag_move != node_layer);
    }

    // One row for each menu. The key in the first column, not the title, identifies the menu,
    // because four of them are titled "&Edit". The values of a row must follow the order in which
    // the columns are added.
    void static_menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("expected");
        // Title of the menus that carry none. A null and an empty QString compare as equal, so it
        // does not matter which of the two the menu returns.
        const QString none;
        QTest::newRow("file")
            << "file"
            << "&File"
            << QStringList{
                   "New >",        "Open >", "|", "&Close", "|", "&Save", "Save &As...", "|",    "&Print...",
                   "Print to PDF", "|",      "",  "",       "",  "",      "|",           "E&xit"};
        QTest::newRow("edit") << "edit"
                              << "&Edit"
                              << QStringList{"&Undo",
                                             "&Redo",
                                             "&Undo/Redo history",
                                             "|",
                                             "Cu&t",
                                             "&Copy",
                                             "&Paste",
                                             "|",
                                             "Drag Mode",
                                             "Move Mode",
                                             "|",
                                             "Select Track",
                                             "Select Connected Tracks",
                                             "Select Net",
                                             "Select All",
                                             "|",
                                             "&Delete",
                                             "Duplicate",
                                             "Edit Position",
                                             "|",
                                             "&Find Component",
                                             "|",
                                             "Transform >",
                                             "|",
                                             "Change Footprint Side",
                                             "|",
                                             "Ground Planes Sketch Mode On",
                                             "|",
                                             "Properties"};
        // This submenu has a row of its own because entries() does not descend: its parents show
        // it only as "Transform >".
        QTest::newRow("transform") << "transform"
                                   << "Transform"
                                   << QStringList{"Rotate Right", "Rotate Left", "|", "Mirror Horizontal",
                                                  "Mirror Vertical"};
        QTest::newRow("output") << "output"
                                << "&Output"
                                << QStringList{"Bill of Materials", "|", "Gerber", "Drill",
                                               "Board and Drills"};
        QTest::newRow("tools") << "tools"
                               << "&Tools"
                               << QStringList{"Options",    "Default settings",     "|",
                                              "XML editor", "Char editor",          "Library Info",
                                              "|",          "Length unit converter"};
        QTest::newRow("help") << "help"
                              << "&Help" << QStringList{"User Manual",  "|", "Ostrel on the web",
                                                        "E-Mail to us", "|", "&About"};
        // The eleven entries with which both context menus begin, closing separator included. The
        // schematic one adds a single entry, making 12, and the board one adds seven, making 18. A
        // change to this list applies to both rows.
        const QStringList context_head = {
            "Select Track", "Select Connected Tracks", "Select Net", "Select All",  "|", "&Delete",
            "Duplicate",    "Edit Position",           "|",          "Transform >", "|"};
        QTest::newRow("context sch") << "context_sch"
                                     << "&Edit" << context_head + QStringList{"Properties"};
        QTest::newRow("context pcb") << "context_pcb"
                                     << "&Edit" << context_head + QStringList{"Wire Width",
                                                                              "|",
                                                                              "Change Footprint Side",
                                                                              "|",
                                                                              "Ground Planes Sketch Mode On",
                                                                              "|",
                                                                              "Properties"};
        QTest::newRow("text edit") << "text_edit"
                                   << "&Edit" << QStringList{"&Undo",  "&Redo", "|",     "Cu&t", "&Copy",
                                                             "&Paste", "|",     "&Find", "|",    "Style"};
        QTest::newRow("connection") << "connection" << none << QStringList{"Finish here", "|", "Exit"};
        // Differs from the plain connection menu by "Finish on via" and "Wire Width", each of
        // which makes sense only where tracks are laid.
        QTest::newRow("connection routing")
            << "connection_routing" << none
            << QStringList{"Finish here", "Finish on via", "|", "Wire Width", "|", "Exit"};
        QTest::newRow("drag move") << "drag_move" << none << QStringList{"Drag Mode", "Move Mode"};
        QTest::newRow("node layer") << "node_layer" << none << QStringList{"All layers", "Active layer"};
        // Filled each time they open.
        QTest::newRow("project") << "project"
                                 << "&Project" << QStringList();
        // The empty list is a real expectation: a newly built window must not have put anything
        // into this menu yet.
        QTest::newRow("document") << "document"
                                  << "&Document" << QStringList();
        QTest::newRow("part") << "part"
                              << "Part" << QStringList();
        QTest::newRow("node edit") << "node_edit" << none << QStringList();
        QTest::newRow("component edit") << "component_edit" << none << QStringList();
    }

    // Runs once for each row, with a new window each time. The names given to QFETCH must equal
    // the column names exactly, and the types must match them too.
    void static_menus()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        test_window w;
        // The rows hold text keys because they are made before any window exists. The keys can be
        // turned into menu pointers only here, once this row's window has been built.
        const QHash<QString, QMenu*> menus = {
            {"file", w->file_menu},
            {"edit", w->edit_menu},
            {"transform", w->transform_menu},
            {"output", w->output_menu},
            {"tools", w->tools_menu},
            {"help", w->help_menu},
            {"context_sch", w->context_menu_sch},
            {"context_pcb", w->context_menu_pcb},
            {"text_edit", w->text_edit_menu},
            {"connection", w->connection_menu},
            {"connection_routing", w->connection_menu_routing},
            {"drag_move", w->drag_move_menu},
            {"node_layer", w->node_layer_menu},
            {"project", w->project_menu},
            {"document", w->document_menu},
            {"part", w->part_menu},
            {"node_edit", w->node_edit_menu},
            {"component_edit", w->component_edit_menu},
        };
        QMenu* m = menus.value(menu);
        // A key absent from the hash gives a null pointer. The check makes a row with no partner
        // in the hash fail here instead of crashing at the title.
        QVERIFY(m);
        QCOMPARE(m->title(), title);
        QCOMPARE(entries(m), expected);
    }

    // Comparing texts cannot show whether two entries are the same object. This test compares
    // pointers, so that a second action with the same text would be found out.
    void file_submenus_and_the_shared_pieces()
    {
        test_window w;
        const QList<QAction*> file = w->file_menu->actions();
        QCOMPARE(entries(file[0]->menu()), QStringList({"Project", "Schematic Symbol", "PCB Footprint"}));
        QCOMPARE(entries(file[1]->menu()),
                 QStringList({"Project", "Schematic Symbol", "PCB Footprint", "|", "Examples"}));
        // The same text "Project" stands in both submenus, for different actions; the pointer
        // settles which one is meant.
        QCOMPARE(file[0]->menu()->actions()[0], w->action_new_project);
        // Index 4 because the separator counts as an entry: three kinds of document at 0 to 2, the
        // separator at 3, then "Examples".
        QCOMPARE(file[1]->menu()->actions()[4], w->action_open_examples);
        // Position 10 follows from the File row above: "New >" is 0, "Print to PDF" is 9, and the
        // separator after it is 10. The four recent-file actions then fill 11 to 14, in the order
        // 1 to 4.
        QCOMPARE(file[10], w->recent_files_separator);
        QCOMPARE(file.mid(11, 4), QList<QAction*>({w->action_recent_1, w->action_recent_2, w->action_recent_3,
                                                   w->action_recent_4}));
        // One Transform menu, standing in three places.
        for (QMenu* m : {w->edit_menu, w->context_menu_sch, w->context_menu_pcb})
            QVERIFY(m->actions().contains(w->transform_menu->menuAction()));
    }

    // The index is the bar's place among the window's children, and the name is its object name.
    // QMainWindow uses object names to recognise bars when it saves and restores its state, so
    // renaming one would keep a stored layout from being applied to it.
    void tool_bars_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("S") << 0 << "S"
                           << "Standard" << QStringList{"New Project", "Open Project", "&Save", "&Print..."};
        QTest::newRow("Z") << 1 << "Z"
                           << "Zoom" << QStringList{"Zoom", "Zoom to All", "Hand", "Set Origin", "Ruler"};
        QTest::newRow("D") << 2 << "D"
                           << "Drawing" << QStringList{"Select",
                                                       "Node Edit",
                                                       "Insert Wire",
                                                       "Insert Text",
                                                       "Insert Polyline",
                                                       "Insert Circle",
                                                       "Insert Rectangle",
                                                       "Insert Polygon",
                                                       "Ground Plane",
                                                       "Insert Pin",
                                                       "Insert Pad/Via",
                                                       "Insert Component",
                                                       "Insert Module Port",
                                                       "Insert Power",
                                                       "Component Edit",
                                                       "Update Netlist"};
    }

    void tool_bars()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        test_window w;
        const QList<QToolBar*> bars = w->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
        // Checked before indexing, since the rows use 0 to 2 and a missing bar would put the index
        // out of range. It also fails when a fourth bar is added without a row.
        QCOMPARE(bars.size(), 3);
        QToolBar* bar = bars[index];
        QCOMPARE(bar->objectName(), name);
        QCOMPARE(bar->windowTitle(), title);
        // With the settings cleared in init(), this is the default place and not one restored from
        // a stored layout.
        QCOMPARE(w->toolBarArea(bar), Qt::TopToolBarArea);
        QCOMPARE(button_texts(bar), buttons);
    }

    void mode_menus_pop_up_from_held_buttons()
    {
        test_window w;
        // Ties the member to the third row of the tool bar data, so the buttons looked up below
        // are those of the bar tested there as "Drawing".
        QCOMPARE(w->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)[2], w->drawing_tool_bar);
        struct case_row
        {
            QAction* action;
            QMenu* menu;
        };
        for (const case_row& c : {case_row{w->action_select, w->drag_move_menu},
                                  case_row{w->action_edit_node, w->node_layer_menu}}) {
            // widgetForAction() returns a plain QWidget, or null when the action is not in this
            // bar. The cast keeps the null, so the check that follows covers both a missing button
            // and a widget of another kind.
            auto* button = qobject_cast<QToolButton*>(w->drawing_tool_bar->widgetForAction(c.action));
            QVERIFY(button);
            // With a delayed popup, a short click triggers the action and selects the tool, while
            // holding the button down opens the menu. An instant popup would open the menu on each
            // press and leave no way to pick the tool from this button.
            QCOMPARE(button->popupMode(), QToolButton::DelayedPopup);
            QCOMPARE(button->menu(), c.menu);
        }
        // The counter-example: an ordinary tool's button must exist but have no menu, which shows
        // that the menus were given to particular buttons and not to the whole bar.
        auto* wire = qobject_cast<QToolButton*>(w->drawing_tool_bar->widgetForAction(w->action_wire));
        QVERIFY(wire && !wire->menu());
    }
};

// The class is declared with Q_OBJECT in a source file and not in a header, so the code that moc
// generates has to be included after the class definition, under this source file's own base name.
// Without it the link fails for want of the class's meta-object.
OSTREL_TEST_MAIN(test_win_main_actions)
#include "test_win_main_actions.moc"
