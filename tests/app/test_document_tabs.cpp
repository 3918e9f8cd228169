// The documents of the open file as the window holds them: tabs, names and kinds, the
// removal of one document and the closing of all of them (run sanitized, with modified
// documents), and the menus built from the documents.
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_find_text.h"
#include "dialogs/win_style.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QUndoCommand>

using namespace ostrel_test;

namespace {

// A menu's entries as the user reads them, "|" for a separator.
QStringList entries(QMenu* menu)
{
    // The texts are taken as the actions hold them, so an ampersand for a mnemonic would show up
    // in a comparison. Separators get a visible sign so that their places are compared as well.
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return texts;
}

// An edit as the real commands make one: it takes a wire out of the document and owns
// it until undone, and leaves the document modified. Its undo and destruction touch
// the scene, which must therefore still exist while the history is cleared.
class take_out_wire : public QUndoCommand
{
public:
    // Construction leaves the scene alone. The wire is taken out when the command is pushed,
    // because QUndoStack::push() calls redo() at once.
    take_out_wire(myGraphicsView* view, object_data* wire)
        : QUndoCommand(QStringLiteral("Delete")), view_(view), wire_(wire)
    {
    }
    // A command that is done owns the wire and deletes it; for one that was undone the wire
    // belongs to the scene, and deleting it here would free it twice.
    ~take_out_wire() override
    {
        if (owned_)
            delete wire_;
        else
            view_->scene->object_count(); // the scene must be alive while commands go
    }
    // The wire leaves the scene before the command counts as its owner; undo() goes the opposite
    // way. Between calls the wire has exactly one owner.
    void redo() override
    {
        view_->scene->remove_object(wire_);
        owned_ = true;
    }
    void undo() override
    {
        view_->scene->insert_object(wire_);
        owned_ = false;
    }

private:
    myGraphicsView* view_;
    object_data* wire_;
    // True exactly while the wire is out of the scene. It starts false because the wire is still
    // in the scene until the first redo().
    bool owned_ = false;
};

// Leaves a view modified, with one command done and one undone, so that clearing the history meets
// both branches of the destructor. Of the three wires added, the first ends up owned by its
// command and the other two are in the scene.
void modify(myGraphicsView* view)
{
    object_data* wire = add_wire(view, view->is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP);
    add_wire(view, view->is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP);
    // The stack takes ownership of the command and runs its redo(), so the wire is out of the
    // scene after this line.
    view->undo_stack.push(new take_out_wire(view, wire));
    // One undone command as well: the stack owns the wire again, the scene does not.
    object_data* second = add_wire(view, view->is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP);
    view->undo_stack.push(new take_out_wire(view, second));
    // One of the two commands remains done. The stack stands at 1 and its clean state at 0, so the
    // document still counts as modified.
    view->undo_stack.undo();
}

} // namespace

// The tests compare three views of the same documents: the tabs, the lists schematic_views,
// graphic_views and info_editors, and the active pointers. Removing or closing has to keep all of
// them in step. Where deletion matters, the window lives in an inner block, and the live counts
// are compared after the block has destroyed it.
class test_document_tabs : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The document lists and active pointers are
    // program-wide, so without the reset a test would start with what the last one left in them.
    void init()
    {
        reset_program_state();
        settings_store().clear();
    }

    void a_new_project_has_three_tabs()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});

        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Board 1", "Info 1"}));
        QVERIFY(shows(w->document_tabs->tabIcon(0), ":/Resources/schematic.png"));
        QVERIFY(shows(w->document_tabs->tabIcon(1), ":/Resources/board.png"));
        QVERIFY(shows(w->document_tabs->tabIcon(2), ":/Resources/script.png"));
        QCOMPARE(w->document_tabs->iconSize(), QSize(24, 22));
        QCOMPARE(w->centralWidget(), static_cast<QWidget*>(w->document_tabs));

        // Sheets and boards share graphic_views, so the three documents give two entries there.
        // The Info document appears in info_editors alone.
        QCOMPARE(schematic_views.size(), 1);
        QCOMPARE(graphic_views.size(), 2);
        QCOMPARE(info_editors.size(), 1);
        QCOMPARE(board_view, tab_view(w.window, 1));
        QCOMPARE(schematic_views.first(), tab_view(w.window, 0));
        QCOMPARE(schematic_views.first()->name, QStringLiteral("Schematic 1"));
        QVERIFY(schematic_views.first()->is_schematic && !board_view->is_schematic);

        QTextEdit* info = info_editors.first();
        QCOMPARE(info->objectName(), QStringLiteral("Info 1"));
        // The Info editor is already the active one although the sheet is current, so a set
        // active_editor does not mean that an Info document is shown.
        QCOMPARE(active_editor, info);
        // font() is the widget's own font, currentFont() that of the text format at the cursor.
        // Both are checked because typed text takes the second.
        for (const QFont& f : {info->font(), info->currentFont()}) {
            QCOMPARE(f.family(), QStringLiteral("Arial"));
            QCOMPARE(f.pointSize(), 12);
            QVERIFY(!f.bold() && !f.italic());
        }
        QCOMPARE(info->contextMenuPolicy(), Qt::CustomContextMenu);

        // The sheet is current: the window is set up for it, the board was last made
        // active by its own creation and then left.
        QCOMPARE(w->document_tabs->currentIndex(), 0);
        QCOMPARE(active_view, schematic_views.first());
        QCOMPARE(active_scene, schematic_views.first()->scene);
        QCOMPARE(w->current_document_kind(), int(DOCUMENT_SCHEMATIC));
        QCOMPARE(menu_bar_titles(w.window),
                 QStringList({"&File", "&Edit", "&Project", "&Document", "&Output", "&Tools", "&Help"}));
    }

    void the_first_tab_is_set_up_as_it_is_added()
    {
        // Adding the first tab makes it current at once: the document must already be
        // known by then, or the window is set up for a document of no kind.
        test_window w;
        // Built step by step instead of through open_project(), so that no later call can hide a
        // set-up that came too early: nothing after add_document() makes the document current a
        // second time.
        file_type = FILE_PROJECT;
        w->change_file_type(FILE_PROJECT);
        w->add_document(DOCUMENT_BOARD, QStringLiteral("Board 1"));
        QCOMPARE(active_view, board_view);
        QCOMPARE(menu_bar_titles(w.window),
                 QStringList({"&File", "&Edit", "&Project", "&Document", "&Output", "&Tools", "&Help"}));
        QVERIFY(w->action_padvia->isEnabled());
    }

    // A default name takes the lowest number that is free, whatever the number of documents. The
    // names are chosen with a gap and across kinds to tell this apart from simple counting.
    void default_names()
    {
        test_window w;
        // Asked before any file is open: with no documents to compare, numbering starts at 1.
        QCOMPARE(w->default_document_name(DOCUMENT_SCHEMATIC), QStringLiteral("Schematic 1"));

        file_type = FILE_PROJECT;
        w->add_document(DOCUMENT_SCHEMATIC, QStringLiteral("Schematic 1"));
        w->add_document(DOCUMENT_SCHEMATIC, QStringLiteral("Schematic 3"));
        w->add_document(DOCUMENT_INFO, QStringLiteral("Board 1"));
        w->change_file_type(FILE_PROJECT);
        w->change_document(0);
        // The two sheets bear 1 and 3, so 2 is the lowest free number. Counting the sheets and
        // adding one would give 3, a name already taken.
        QCOMPARE(w->default_document_name(DOCUMENT_SCHEMATIC), QStringLiteral("Schematic 2"));
        // Names are unique across kinds: an Info document bears "Board 1".
        QCOMPARE(w->default_document_name(DOCUMENT_BOARD), QStringLiteral("Board 2"));
        // There is an Info document, but it is called "Board 1", so the number 1 is still free
        // among the Info names.
        QCOMPARE(w->default_document_name(DOCUMENT_INFO), QStringLiteral("Info 1"));

        // Removing the first sheet frees its name, and the next default falls back to 1 and not to
        // a number after the highest in use.
        w->remove_document(0);
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 3", "Board 1"}));
        QCOMPARE(w->default_document_name(DOCUMENT_SCHEMATIC), QStringLiteral("Schematic 1"));
    }

    // except_tab is the tab being renamed, which is left out of the comparison; -1 leaves none
    // out, as for a new document.
    void name_clash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("except_tab");
        QTest::addColumn<bool>("free");
        QTest::newRow("a new name") << "Power supply" << -1 << true;
        QTest::newRow("another sheet's name") << "Schematic 1" << -1 << false;
        QTest::newRow("an Info document's name for a sheet") << "Info 1" << -1 << false;
        // "Board 1" is the name of tab 1. With tab 1 excepted it is free; the next row excepts tab
        // 0 instead, so tab 1 is compared and the same name clashes.
        QTest::newRow("renamed to its own name") << "Board 1" << 1 << true;
        QTest::newRow("renamed to another document's name") << "Board 1" << 0 << false;
        QTest::newRow("case counts") << "board 1" << -1 << true;
    }

    // The check tells the user itself: a taken name brings up one warning from inside
    // document_name_is_free(), so a caller needs no message of its own. A free name must bring up
    // none.
    void name_clash()
    {
        QFETCH(QString, name);
        QFETCH(int, except_tab);
        QFETCH(bool, free);

        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        message_recorder boxes;
        QCOMPARE(w->document_name_is_free(name, except_tab), free);
        if (free) {
            QCOMPARE(boxes.count(), 0);
            return;
        }
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().parent, static_cast<QWidget*>(w.window));
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().title, QStringLiteral("Error"));
        QCOMPARE(boxes.last().text, QStringLiteral("This name is already used in another document"));
        // No buttons are asked for, so the box is a plain notice without a choice.
        QVERIFY(boxes.last().buttons.isEmpty());
    }

    // Two removals in one project, first a modified sheet with another sheet left, then the board.
    // The second sheet is never modified, so the marks on the tabs and on the window show whose
    // state they follow.
    void removing_a_modified_document()
    {
        // Counted before the window exists and again after its block has ended. Equal counts mean
        // that views, wires and commands were freed, including the wires owned by commands on the
        // undo stacks.
        const live_counts before = live_now();
        {
            test_window w;
            open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
            myGraphicsView* first = tab_view(w.window, 0);
            myGraphicsView* second = tab_view(w.window, 1);
            modify(first);
            modify(board_view);
            // Tab 0 is already current when it is set below, which emits nothing. The count of 0
            // after the removal therefore speaks for remove_document() alone, which must set the
            // window up without the tab's signal.
            QSignalSpy tab_changes(w->document_tabs, &QTabWidget::currentChanged);

            // The caller makes the tab current first.
            w->document_tabs->setCurrentIndex(0);
            QCOMPARE(active_view, first);
            w->remove_document(0);

            // The board keeps its own mark, and the window its own.
            QCOMPARE(tab_texts(w.window), QStringList({"Schematic 2", "Board 1*", "Info 1"}));
            QVERIFY(w->isWindowModified());
            QCOMPARE(schematic_views, QList<myGraphicsView*>({second}));
            QCOMPARE(graphic_views, QList<myGraphicsView*>({second, board_view}));
            // The index is still 0 but now means the second sheet. An unchanged index does not
            // show that the document is the same, so the view and the scene are compared too.
            QCOMPARE(w->document_tabs->currentIndex(), 0);
            QCOMPARE(active_view, second);
            QCOMPARE(active_scene, second->scene);
            QCOMPARE(tab_changes.count(), 0);
            QVERIFY(w->document_tabs->updatesEnabled());

            // The board goes; the sheet left first is current.
            w->document_tabs->setCurrentIndex(1);
            QCOMPARE(active_view, board_view);
            w->remove_document(1);
            QVERIFY(!board_view);
            QCOMPARE(graphic_views, QList<myGraphicsView*>({second}));
            // The Info document has moved up to index 1, the place of the removed board, but the
            // sheet that was current before the board becomes active instead.
            QCOMPARE(active_view, second);
            QCOMPARE(tab_texts(w.window), QStringList({"Schematic 2", "Info 1"}));
            // The last modified document went with it.
            QVERIFY(!w->isWindowModified());
        }
        QCOMPARE(live_now(), before);
    }

    // Shrinks a project from two documents to one and then to none. With no view left the active
    // pointers must be null and not point to the deleted view.
    void removing_the_last_graphic_document_leaves_an_info_project()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_INFO, DOCUMENT_SCHEMATIC});
        modify(schematic_views.first());
        w->document_tabs->setCurrentIndex(1);
        QCOMPARE(active_view, schematic_views.first());

        w->remove_document(1);
        // Nothing graphic is left: the Info document is shown and set up, and no
        // command finds a view.
        QVERIFY(!active_view && !active_scene);
        QVERIFY(graphic_views.isEmpty());
        QCOMPARE(w->document_tabs->currentIndex(), 0);
        QCOMPARE(active_editor, info_editors.first());
        QCOMPARE(menu_bar_titles(w.window), QStringList({"&File", "&Edit", "&Project", "&Tools", "&Help"}));
        QCOMPARE(w->menuBar()->actions().at(1), w->text_edit_menu->menuAction());
        // These five calls run with active_view null. Nothing is compared afterwards; the check is
        // that each returns without reaching for a view.
        w->change_selection();
        w->menu_document_open();
        w->menu_edit_node_open();
        w->menu_edit_component_open();
        w->end_running_operation();

        // And the last document of all: a project holding nothing keeps the File menu.
        w->remove_document(0);
        // The project is still open with no tab in it, unlike after close_all_documents(), so the
        // bar keeps File alone and not File, Tools and Help.
        QVERIFY(info_editors.isEmpty() && !active_editor);
        QCOMPARE(w->document_tabs->count(), 0);
        QCOMPARE(menu_bar_titles(w.window), QStringList({"&File"}));
    }

    void removing_an_info_document_deletes_the_windows_bound_to_it()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
        w->document_tabs->setCurrentIndex(1);
        QCOMPARE(active_editor, info_editors.first());
        // Both widgets are children of the main window and would live as long as it does. If the
        // pointers are null after the removal, it was the removal that deleted them.
        QPointer<QWidget> style = style_window = new QWidget(w.window);
        QPointer<QWidget> find = find_text_window = new QWidget(w.window);

        w->remove_document(1);
        QVERIFY(!style && !find && !style_window && !find_text_window);
        QVERIFY(!active_editor && info_editors.isEmpty());
        QCOMPARE(active_view, schematic_views.first());
        QCOMPARE(menu_bar_titles(w.window).at(1), QStringLiteral("&Edit"));
        // The entry after File must be the edit menu of the views again. The title "&Edit" alone
        // does not show this, since the text editor's menu bears the same one.
        QCOMPARE(w->menuBar()->actions().at(1), w->edit_menu->menuAction());
    }

    // The hardest mixture for closing: three modified views, one Info document with typed text,
    // and that Info document current, so the active view is not the document shown.
    void closing_everything_with_modified_documents_and_an_info_document_current()
    {
        const live_counts before = live_now();
        {
            test_window w;
            open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO, DOCUMENT_SCHEMATIC});
            // Covers both sheets and the board. Each gets a done and an undone command, so each
            // scene has to outlive the clearing of its own history.
            for (myGraphicsView* view : graphic_views) modify(view);
            QTest::keyClicks(info_editors.first(), "typed");
            w->document_tabs->setCurrentIndex(2);
            QCOMPARE(active_editor, info_editors.first());
            // The QPointer shows that the tab widget is really deleted by the time
            // close_all_documents() returns, with no deletion left for the event loop.
            QPointer<QTabWidget> tabs = w->document_tabs;

            w->close_all_documents();
            QVERIFY(!tabs && !w->document_tabs);
            QVERIFY(schematic_views.isEmpty() && graphic_views.isEmpty() && info_editors.isEmpty());
            QVERIFY(!board_view && !active_view && !active_scene && !active_editor);
            QCOMPARE(file_type, quint8(FILE_NONE));
            QCOMPARE(menu_bar_titles(w.window), QStringList({"&File", "&Tools", "&Help"}));
            QCOMPARE(w->windowTitle(), QStringLiteral("Ostrel"));
        }
        QCOMPARE(live_now(), before);
    }

    // Symbol and footprint files have no tab widget; their one view is the central widget itself.
    // The test takes one window from a symbol file to a project to a footprint file, so the
    // central widget changes its type at each step.
    void closing_a_symbol_file()
    {
        const live_counts before = live_now();
        {
            test_window w;
            open_symbol_file(w.window, 2);
            QVERIFY(!w->document_tabs);
            QCOMPARE(w->centralWidget(), static_cast<QWidget*>(active_view));
            modify(active_view);
            QPointer<QWidget> style = style_window = new QWidget(w.window);
            w->close_all_documents();
            QVERIFY(!active_view && graphic_views.isEmpty() && schematic_views.isEmpty());
            QCOMPARE(menu_bar_titles(w.window), QStringList({"&File", "&Tools", "&Help"}));
            QVERIFY(!style && !style_window);

            // The same window opens the next file.
            open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
            QCOMPARE(w->centralWidget(), static_cast<QWidget*>(w->document_tabs));
            w->close_all_documents();
            open_footprint_file(w.window);
            QCOMPARE(w->centralWidget(), static_cast<QWidget*>(active_view));
        }
        QCOMPARE(live_now(), before);
    }

    // The entries take their texts from the tabs, the modified mark included, and each carries its
    // tab index as data, which is how triggering one leads to its document.
    void project_menu()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        w->document_tabs->setTabText(1, QStringLiteral("Board 1*"));
        w->menu_project_open();
        QCOMPARE(entries(w->project_menu),
                 QStringList({"Schematic 1", "Board 1*", "Info 1", "|", "Documents Manager"}));
        QList<QAction*> items = w->project_menu->actions();
        // Only the current document's entry is checkable, so the others show no empty check box.
        QVERIFY(items[0]->isCheckable() && items[0]->isChecked());
        QVERIFY(!items[1]->isCheckable());
        QCOMPARE(items[2]->data().toInt(), 2);

        items[2]->trigger();
        QCOMPARE(w->document_tabs->currentIndex(), 2);
        QCOMPARE(active_editor, info_editors.first());
        // Rebuilt at the next opening: the current entry follows.
        w->menu_project_open();
        items = w->project_menu->actions();
        QVERIFY(items[2]->isChecked() && !items[0]->isCheckable());

        // Not rebuilt while nothing changed.
        w->document_tabs->setTabText(0, QStringLiteral("renamed"));
        w->menu_project_open();
        QCOMPARE(w->project_menu->actions().first()->text(), QStringLiteral("Schematic 1"));
    }

    void part_menu_data()
    {
        QTest::addColumn<int>("gates");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("three gates") << 3 << QStringList({"A", "B", "C"}) << true;
        QTest::newRow("one gate") << 1 << QStringList({"A"}) << false;
    }

    // Gates are counted from 1 and shown as letters: part 1 is A, part 2 is B. With a single gate
    // the menu stays in the bar but is disabled, as there is nothing to choose.
    void part_menu()
    {
        QFETCH(int, gates);
        QFETCH(QStringList, expected);
        QFETCH(bool, enabled);

        test_window w;
        open_symbol_file(w.window, gates);
        QCOMPARE(entries(w->part_menu), expected);
        QCOMPARE(w->part_menu->menuAction()->isEnabled(), enabled);
        QCOMPARE(active_view->library_component->partcount, gates);
        QCOMPARE(active_view->library_component->part, 1);
        QList<QAction*> items = w->part_menu->actions();
        QVERIFY(items[0]->isChecked());
        QCOMPARE(menu_bar_titles(w.window),
                 QStringList({"&File", "&Edit", "&Symbol", "Part", "&Tools", "&Help"}));
        // The rest needs a second entry to trigger, which the row with one gate does not have.
        if (gates < 3) return;

        items[1]->trigger();
        QCOMPARE(active_view->library_component->part, 2);
        QVERIFY(items[1]->isChecked() && !items[0]->isChecked());

        // Rebuilt for a new gate count, back to gate A.
        w->part_count = 2;
        w->menu_part_update();
        QCOMPARE(entries(w->part_menu), QStringList({"A", "B"}));
        QCOMPARE(active_view->library_component->part, 1);
    }

    // The kind is used for the project rows only; the two other files are opened by helpers that
    // know their kind.
    void document_menu_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("project sheet") << int(FILE_PROJECT) << int(DOCUMENT_SCHEMATIC)
                                       << QStringList({"Artistic Grid", "Style", "|", "Colours", "Workspace",
                                                       "Page Format and Labelling", "|", "Report NC"});
        QTest::newRow("project board")
            << int(FILE_PROJECT) << int(DOCUMENT_BOARD)
            << QStringList({"Layers", "|", "Grid", "Style", "|", "Colours", "Workspace", "|", "Realtime DRC",
                            "Insulation Check", "|", "Clean Up", "Update Netlist"});
        QTest::newRow("symbol file") << int(FILE_SYMBOL) << int(DOCUMENT_SCHEMATIC)
                                     << QStringList({"Artistic Grid", "Style", "|", "Colours", "Workspace",
                                                     "|", "Properties"});
        QTest::newRow("footprint file")
            << int(FILE_FOOTPRINT) << int(DOCUMENT_BOARD)
            << QStringList({"Layers", "|", "Grid", "Style", "|", "Colours", "Workspace", "|", "Properties"});
    }

    void document_menu()
    {
        QFETCH(int, file);
        QFETCH(int, kind);
        QFETCH(QStringList, expected);

        test_window w;
        if (file == FILE_PROJECT)
            open_project(w.window, {kind});
        else if (file == FILE_SYMBOL)
            open_symbol_file(w.window, 1);
        else
            open_footprint_file(w.window);
        w->menu_document_open();
        QCOMPARE(entries(w->document_menu), expected);
        // Each opening rebuilds it: no entry doubles.
        w->menu_document_open();
        QCOMPARE(entries(w->document_menu), expected);
        // More than one action reads "Properties", so the text alone would not tell them apart.
        // Here the action itself is compared.
        if (file != FILE_PROJECT)
            QCOMPARE(w->document_menu->actions().last(), w->action_component_properties);
    }

    // Delete Node is offered only while enough points remain: a polygon or ground plane keeps at
    // least 3, a polyline at least 2. So 4 points of a polygon may become 3, but a triangle's
    // vertex gives an empty menu. The wire rows do not use the point count.
    void node_edit_menu_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("on_vertex");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("wire, on its end node") << int(OBJ_WIRE) << 0 << true << QStringList({"Delete Node"});
        QTest::newRow("wire, between its nodes")
            << int(OBJ_WIRE) << 0 << false << QStringList({"Insert Node"});
        QTest::newRow("triangle, vertex") << int(OBJ_POLYGON) << 3 << true << QStringList();
        QTest::newRow("square, vertex") << int(OBJ_POLYGON) << 4 << true << QStringList({"Delete Node"});
        QTest::newRow("triangle, edge") << int(OBJ_POLYGON) << 3 << false << QStringList({"Insert Node"});
        QTest::newRow("ground plane of 3, vertex") << int(OBJ_GROUNDPLANE) << 3 << true << QStringList();
        QTest::newRow("ground plane of 4, vertex")
            << int(OBJ_GROUNDPLANE) << 4 << true << QStringList({"Delete Node"});
        QTest::newRow("polyline of 3, vertex")
            << int(OBJ_POLYLINE) << 3 << true << QStringList({"Delete Node"});
        QTest::newRow("polyline of 2, vertex") << int(OBJ_POLYLINE) << 2 << true << QStringList();
    }

    void node_edit_menu()
    {
        QFETCH(int, kind);
        QFETCH(int, points);
        QFETCH(bool, on_vertex);
        QFETCH(QStringList, expected);

        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* view = active_view;
        // Sets the fields that tell the menu what lies under the cursor. A wire is described by
        // edit_wire, with edit_node null between its nodes; a shape by edit_poly with
        // edit_on_vertex.
        if (kind == OBJ_WIRE) {
            view->edit_wire = add_wire(view, LAYER_COPPER_TOP);
            view->edit_node = on_vertex ? view->edit_wire->node1 : nullptr;
        } else {
            view->edit_poly = add_object(view, quint8(kind), LAYER_COPPER_TOP);
            // Makes a zigzag, so that no two points coincide: (0, 0), (1000, 1000), (2000, 0),
            // (3000, 1000) for four points.
            for (int i = 0; i < points; ++i) view->edit_poly->points << QPoint(i * 1000, (i % 2) * 1000);
            view->edit_on_vertex = on_vertex ? 1 : 0;
        }
        w->menu_edit_node_open();
        QCOMPARE(entries(w->node_edit_menu), expected);
        w->menu_edit_node_open();
        QCOMPARE(entries(w->node_edit_menu), expected);
    }

    // The menu follows which edit pointer is set: an ident can be rotated, a pad has properties.
    // The first action is compared by address too, because its text also occurs on another action.
    void component_edit_menu()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* view = active_view;
        view->edit_ident = add_object(view, OBJ_IDENT, LAYER_SILK_TOP);
        w->menu_edit_component_open();
        QCOMPARE(entries(w->component_edit_menu), QStringList({"Rotate Right", "Rotate Left"}));
        QCOMPARE(w->component_edit_menu->actions().first(), w->action_component_rotate_r);

        // The ident is cleared before the pad is set, so that one object at a time is under edit
        // and the second menu comes from the pad.
        view->edit_ident = nullptr;
        view->edit_pad = add_object(view, OBJ_PAD, LAYER_COPPER_TOP);
        w->menu_edit_component_open();
        QCOMPARE(entries(w->component_edit_menu), QStringList({"Properties"}));
        QCOMPARE(w->component_edit_menu->actions().first(), w->action_component_pad);
    }

    // Saves pictures to be looked at and compares no pixels. What can fail is the exposure of the
    // window, the current tab, or the saving of a picture, since save() returns false when it
    // cannot write.
    void screenshot_of_a_new_project()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        // Being exposed does not mean that everything has been painted, so the event loop runs a
        // little longer before the picture is taken.
        QTest::qWait(200);
        QCOMPARE(w->document_tabs->currentIndex(), 0);
        QVERIFY(w->grab().save(artifact_path(QStringLiteral("new_project_tabs.png"))));
        // Under a real X server, the screen as the user sees it, window manager included.
        const bool x_server = QGuiApplication::platformName() == QLatin1String("xcb");
        // grabWindow(0) takes the whole screen, window frame included, while grab() above renders
        // the widget alone. It is kept to the xcb platform, where there is a real screen to take.
        if (x_server)
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
                artifact_path(QStringLiteral("new_project_tabs_screen.png"))));

        // The board, for its status bar: layer box, zoom and unit.
        w->document_tabs->setCurrentIndex(1);
        QTest::qWait(200);
        QVERIFY(w->grab().save(artifact_path(QStringLiteral("new_project_board.png"))));
        if (x_server)
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
                artifact_path(QStringLiteral("new_project_board_screen.png"))));
    }
};

OSTREL_TEST_MAIN(test_document_tabs)
#include "test_document_tabs.moc"
