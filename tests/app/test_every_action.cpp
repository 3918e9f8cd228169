// Every command of the window, as a user meets it: the example project (a sheet, the
// board, the Info document), a symbol file and a footprint file are opened, with nothing,
// a part, a wire or everything selected, a part copied, rotated or its rotation undone,
// or a tool at work with its pop-up menu open; and each action of the window that is
// enabled there is triggered once (in the narrower situations, the actions they add to).
// Every dialog, file dialog and message box is answered with Cancel (Escape or No where
// it has none); no browser or mail program is started, and only copies of the files are
// saved. After the action the documents hold together; closing the file without saving
// leaves no record alive. And an action that the user is offered does something there:
// it asks something, or it changes a document, its history, the selection, the view,
// the tool or the window; the few that do nothing in that state on purpose are listed
// below with why.
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/mouse_events.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_find_text.h"
#include "dialogs/win_style.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/scene.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

using namespace ostrel_test;

namespace {

struct named_action
{
    const char* name;
    QAction* win_main::*field;
};

// clang-format off
#define ACTION(field) {#field, &win_main::field}

// The window's actions in the order it creates them.
const named_action all_actions[] = {
    ACTION(action_new_project_tool), ACTION(action_new_project), ACTION(action_new_ssf),
    ACTION(action_new_pff), ACTION(action_open_project_tool), ACTION(action_open_project),
    ACTION(action_open_ssf), ACTION(action_open_pff), ACTION(action_open_examples), ACTION(action_close),
    ACTION(action_save), ACTION(action_save_as), ACTION(action_print), ACTION(action_print_to_pdf),
    ACTION(action_recent_1), ACTION(action_recent_2), ACTION(action_recent_3), ACTION(action_recent_4),
    ACTION(action_exit), ACTION(action_undo), ACTION(action_redo), ACTION(action_undo_redo_history),
    ACTION(action_cut), ACTION(action_copy), ACTION(action_paste), ACTION(action_drag_mode),
    ACTION(action_move_mode), ACTION(action_select_track), ACTION(action_select_connected),
    ACTION(action_select_net), ACTION(action_select_all), ACTION(action_delete), ACTION(action_duplicate),
    ACTION(action_edit_position), ACTION(action_find_component), ACTION(action_rotate_r),
    ACTION(action_rotate_l), ACTION(action_mirror_h), ACTION(action_mirror_v), ACTION(action_change_side),
    ACTION(action_sketch_mode), ACTION(action_properties), ACTION(action_wire_width),
    ACTION(action_text_find), ACTION(action_text_style), ACTION(action_select), ACTION(action_edit_node),
    ACTION(action_hand), ACTION(action_zoom), ACTION(action_wire), ACTION(action_polyline),
    ACTION(action_ground_plane), ACTION(action_circle), ACTION(action_rectangle), ACTION(action_polygon),
    ACTION(action_text), ACTION(action_pin), ACTION(action_padvia), ACTION(action_add_component),
    ACTION(action_port), ACTION(action_set_origin), ACTION(action_ruler), ACTION(action_power),
    ACTION(action_edit_component), ACTION(action_zoom_all), ACTION(action_all_layers),
    ACTION(action_active_layer), ACTION(action_documents_manager), ACTION(action_layers), ACTION(action_grid),
    ACTION(action_artistic_grid), ACTION(action_style), ACTION(action_colours), ACTION(action_workspace),
    ACTION(action_page), ACTION(action_realtime_drc), ACTION(action_insulation_check),
    ACTION(action_clean_up), ACTION(action_update_netlist), ACTION(action_component_properties),
    ACTION(action_report_nc), ACTION(action_bom), ACTION(action_gerber), ACTION(action_drill),
    ACTION(action_board_and_drills), ACTION(action_spice), ACTION(action_options),
    ACTION(action_default_settings), ACTION(action_xml_editor), ACTION(action_char_editor),
    ACTION(action_library_info), ACTION(action_unit_converter), ACTION(action_user_manual),
    ACTION(action_web), ACTION(action_email), ACTION(action_about), ACTION(action_finish_here),
    ACTION(action_finish_on_via), ACTION(action_connection_exit), ACTION(action_node_insert),
    ACTION(action_node_delete), ACTION(action_component_rotate_r), ACTION(action_component_rotate_l),
    ACTION(action_component_pad), ACTION(action_escape), ACTION(action_select_spacebar),
    ACTION(action_select_tab), ACTION(action_pan_up), ACTION(action_pan_down), ACTION(action_pan_left),
    ACTION(action_pan_right), ACTION(action_zoom_in), ACTION(action_zoom_out),
};
// clang-format on

#undef ACTION

enum file_kind { NOTHING_OPEN, SHEET, BOARD, INFO, SYMBOL_FILE, FOOTPRINT_FILE };
// What the user holds besides the file: a selection, or a tool at work whose pop-up
// menu stands open (a wire being drawn, a wire or a part under the node-edit or the
// component-edit tool). A pop-up situation walks the entries of its menu and Escape.
enum selection_kind {
    NOTHING_SELECTED,
    ONE_ITEM,
    ONE_WIRE,
    EVERYTHING,      // Select All
    PART_COPIED,     // a part selected and copied: Paste has something
    PART_ROTATED,    // a part selected and rotated: Undo has something
    ROTATION_UNDONE, // ... and the rotation undone: Redo has something
    DRAWING_WIRE,
    NODE_EDIT_ON_WIRE,
    NODE_EDIT_AT_END,
    COMPONENT_EDIT_ON_IDENT,
    COMPONENT_EDIT_ON_PAD,
};

struct situation
{
    const char* name;
    file_kind file;
    selection_kind selection;
    // The actions walked there when not all are: those whose work the situation adds to.
    const char* only = nullptr;
};

// What a selection of everything adds to: the commands on the selection.
const char everything_commands[] =
    "action_cut action_copy action_delete action_duplicate action_edit_position action_rotate_r "
    "action_rotate_l action_mirror_h action_mirror_v action_change_side action_properties action_wire_width "
    "action_select_all action_select_tab";

const situation situations[] = {
    {"sheet", SHEET, NOTHING_SELECTED},
    {"sheet, a part", SHEET, ONE_ITEM},
    {"sheet, a wire", SHEET, ONE_WIRE},
    {"board", BOARD, NOTHING_SELECTED},
    {"board, a footprint", BOARD, ONE_ITEM},
    {"board, a track", BOARD, ONE_WIRE},
    {"Info document", INFO, NOTHING_SELECTED},
    {"symbol file", SYMBOL_FILE, NOTHING_SELECTED},
    {"symbol file, a pin", SYMBOL_FILE, ONE_ITEM},
    {"footprint file", FOOTPRINT_FILE, NOTHING_SELECTED},
    {"footprint file, a pad", FOOTPRINT_FILE, ONE_ITEM},
    {"sheet, everything selected", SHEET, EVERYTHING, everything_commands},
    {"board, everything selected", BOARD, EVERYTHING, everything_commands},
    {"symbol file, everything selected", SYMBOL_FILE, EVERYTHING, everything_commands},
    {"footprint file, everything selected", FOOTPRINT_FILE, EVERYTHING, everything_commands},
    {"sheet, a part copied", SHEET, PART_COPIED, "action_paste action_copy action_cut action_duplicate"},
    {"board, a footprint rotated", BOARD, PART_ROTATED,
     "action_undo action_redo action_undo_redo_history action_save action_save_as action_close "
     "action_new_project action_open_project action_open_examples action_recent_1 action_exit"},
    {"board, a rotation undone", BOARD, ROTATION_UNDONE, "action_undo action_redo action_undo_redo_history"},
    {"sheet, drawing a wire", SHEET, DRAWING_WIRE},
    {"board, routing a track", BOARD, DRAWING_WIRE},
    {"sheet, node edit on a wire", SHEET, NODE_EDIT_ON_WIRE},
    {"board, node edit at a track's end", BOARD, NODE_EDIT_AT_END},
    {"sheet, component edit on an ident", SHEET, COMPONENT_EDIT_ON_IDENT},
    {"board, component edit on a pad", BOARD, COMPONENT_EDIT_ON_PAD},
    // Last: the actions' states with nothing open are those a closed file leaves.
    {"nothing open", NOTHING_OPEN, NOTHING_SELECTED},
};

// The files are copies in the private working directory: a Save writes there only.
QString copied_file(file_kind f)
{
    const QString relative = f == SYMBOL_FILE      ? QStringLiteral("Library/SDT/Dual_OpAmp.ssf")
                             : f == FOOTPRINT_FILE ? QStringLiteral("Library/PCB/SOIC-8.pff")
                                                   : QStringLiteral("Projects/Reference_Indicator.osp");
    const QString copy =
        QDir(work_directory()).filePath(QStringLiteral("files/") + QFileInfo(relative).fileName());
    QDir().mkpath(QFileInfo(copy).path());
    QFile::remove(copy);
    QFile::copy(source_path(relative), copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// The stroke font, copied once: the character editor works in the font's folder.
void copy_font()
{
    const QString font = QDir(work_directory()).filePath(QStringLiteral("Internal_Vector_Font"));
    if (!QDir(font).exists()) {
        QDir().mkpath(font);
        const QDir source(source_path(QStringLiteral("Internal_Vector_Font")));
        for (const QString& name : source.entryList(QDir::Files)) {
            QFile::copy(source.filePath(name), QDir(font).filePath(name));
            QFile::setPermissions(QDir(font).filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    vector_font_dir = font;
    sch_library_dir = source_path(QStringLiteral("Library/SDT"));
    pcb_library_dir = source_path(QStringLiteral("Library/PCB"));
}

// The offscreen platform says, for every pop-up menu and tool window, what it cannot do.
QtMessageHandler qt_handler = nullptr;
void quiet_platform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    qt_handler(type, context, message);
}

void close_popups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// The links that the Help menu hands to the desktop, caught here instead.
class url_sink : public QObject
{
    Q_OBJECT

public:
    url_sink()
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~url_sink() override
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    int count = 0;

public slots:
    void open(const QUrl&) { ++count; }
};

// Cancel, else the button that Escape gives, else No, else the only button there is.
int cancel_button(const message_request& r)
{
    const auto find = [&r](const QString& text) {
        for (int i = 0; i < r.buttons.size(); ++i)
            if (QString(r.buttons.at(i)).remove(QLatin1Char('&')) == text) return i;
        return -1;
    };
    if (find(QStringLiteral("Cancel")) >= 0) return find(QStringLiteral("Cancel"));
    if (r.escape_button >= 0) return r.escape_button;
    if (find(QStringLiteral("No")) >= 0) return find(QStringLiteral("No"));
    return 0;
}

// Cancel, or the window's close button for a dialog that Escape does not close.
void cancel_dialog(QDialog& d)
{
    d.reject();
    if (d.isVisible()) d.close();
}

// The tab of the project's document with that name.
int tab_named(win_main* w, const QString& name)
{
    for (int i = 0; i < w->document_tabs->count(); ++i)
        if (QString(w->document_tabs->tabText(i)).remove(QLatin1Char('*')) == name) return i;
    return -1;
}

// A wire of the view that runs on into another wire, so that the commands that follow
// a track have somewhere to go.
object_data* chained_wire(myGraphicsView* view)
{
    for (object_data* o : view->scene->objects()) {
        if (o->type != OBJ_WIRE || !o->node1 || !o->node2) continue;
        if (o->node1->wires.size() == 2 || o->node2->wires.size() == 2) return o;
    }
    return nullptr;
}

// The item of a library file that the user picks first: a pin (a symbol's pins are
// part pins) or a pad.
object_data* terminal_object(myGraphicsView* view)
{
    for (object_data* o : view->scene->objects())
        if (!o->owner && (o->type == OBJ_PIN || o->type == OBJ_PARTPIN || o->type == OBJ_PAD)) return o;
    return nullptr;
}

// Makes the selection the editor's own: its nodes, the rectangle and the window's
// commands follow it.
void selection_made(win_main* w, myGraphicsView* view)
{
    view->selection_rect_dirty = 1;
    view->view_selection_rect(true);
    w->change_selection();
}

// What a document holds, cheaply: its records and their places and sizes, its
// selection and its origin and page. Every change a command makes shows here.
QString fingerprint(const myGraphicsView* v)
{
    quint64 h = 0;
    const auto add = [&h](qint64 value) { h = h * 1000003u + quint64(value); };
    const auto add_point = [&add](const QPoint& p) {
        add(p.x());
        add(p.y());
    };
    for (const object_data* o : v->scene->objects()) {
        add(o->type);
        add(o->selected);
        add(o->layerfrom);
        add(o->layerto);
        add(o->number);
        add_point(o->point1);
        add_point(o->point2);
        for (const QPoint& p : o->points) add_point(p);
        add(o->width);
        add(o->height);
        add(o->drill);
        add(o->shape);
        add(qint64(o->penwidth * 1000));
        add(o->font_height);
        add(o->textposition);
        add(o->textmirror);
        add(qHash(o->text));
        add(qintptr(o->owner));
        add(qintptr(o->node1));
        add(qintptr(o->node2));
    }
    for (const node_data* n : v->nodes) {
        add_point(n->point);
        add(n->wires.size());
        add(qintptr(n->terminal));
    }
    for (const myComponent* c : v->components) {
        add(c->selected);
        add_point(c->anchorpoint);
        add(qHash(c->name));
        add(qHash(c->value));
        add(c->objects.size());
    }
    for (const object_data* o : v->selected_objects) add(qintptr(o));
    for (const myComponent* c : v->selected_components) add(qintptr(c));
    for (const node_data* n : v->selected_nodes) add(qintptr(n));
    return QStringLiteral("records %1 %2 %3, selected %4 %5 %6, page %7x%8, origin %9,%10, sum %11")
        .arg(v->scene->objects().size())
        .arg(v->nodes.size())
        .arg(v->components.size())
        .arg(v->selected_objects.size())
        .arg(v->selected_components.size())
        .arg(v->selected_nodes.size())
        .arg(v->page_width)
        .arg(v->page_height)
        .arg(v->origin[0])
        .arg(v->origin[1])
        .arg(h);
}

// Everything a command could change that the user would see or get, as text.
QStringList state_of(win_main* w)
{
    QStringList s;
    s << QStringLiteral("file type %1, title %2, shown %3, modified %4")
             .arg(int(file_type))
             .arg(w->windowTitle())
             .arg(w->isVisible())
             .arg(w->isWindowModified());
    s << QStringLiteral("menus ") + menu_bar_titles(w).join(QLatin1Char('|'));
    if (w->document_tabs)
        s << QStringLiteral("tabs %1 current %2")
                 .arg(tab_texts(w).join(QLatin1Char('|')))
                 .arg(w->document_tabs->currentIndex());
    QStringList checked;
    for (const named_action& a : all_actions)
        if ((w->*a.field)->isChecked()) checked << QLatin1String(a.name);
    s << QStringLiteral("checked ") + checked.join(QLatin1Char(' '));
    s << QStringLiteral("active view %1, editor %2, operation %3, drag %4, all layers %5, highlight %6")
             .arg(graphic_views.indexOf(active_view))
             .arg(info_editors.indexOf(active_editor))
             .arg(w->operation_in_progress)
             .arg(int(drag_mode))
             .arg(int(all_layers_edit))
             .arg(int(net_highlight));
    s << QStringLiteral("clipboard %1 %2 %3 serial %4, paste %5 %6 %7 %8")
             .arg(clipboard.nodes.size())
             .arg(clipboard.components.size())
             .arg(clipboard.objects.size())
             .arg(clipboard_serial)
             .arg(paste_buffer.nodes.size())
             .arg(paste_buffer.components.size())
             .arg(paste_buffer.objects.size())
             .arg(paste_kind);
    s << QStringLiteral("status ") + w->statusBar()->currentMessage();
    s << QStringLiteral("system clipboard ") + QApplication::clipboard()->text();
    s << QStringLiteral("tool bars %1 %2, unit %3, project folder %4")
             .arg(w->zoom_tool_bar->isVisible())
             .arg(w->drawing_tool_bar->isVisible())
             .arg(int(measure_unit))
             .arg(project_dir);
    for (myGraphicsView* v : graphic_views) {
        const QTransform t = v->transform();
        QString flags;
        for (const layer_flag_set& f : v->layer_flags)
            flags += QStringLiteral("%1%2").arg(int(f.visible)).arg(int(f.printable));
        s << QStringLiteral(
                 "view %1: undo %2 of %3, zoom %4 %5 at %6 %7, scrolled %8 %9, tool %10, sketch %11, "
                 "layers %12 active %13, highlighted %14")
                 .arg(v->name)
                 .arg(v->undo_stack.index())
                 .arg(v->undo_stack.count())
                 .arg(t.m11())
                 .arg(t.m22())
                 .arg(t.dx())
                 .arg(t.dy())
                 .arg(v->horizontalScrollBar()->value())
                 .arg(v->verticalScrollBar()->value())
                 .arg(int(v->tool_mode))
                 .arg(int(v->ground_plane_sketch_mode))
                 .arg(flags)
                 .arg(int(v->active_layer))
                 .arg(v->property("walk").toString());
        s << fingerprint(v);
    }
    for (QTextEdit* e : info_editors)
        s << QStringLiteral("info %1 %2 selected %3-%4: ")
                     .arg(e->objectName(), e->property("walk").toString())
                     .arg(e->textCursor().selectionStart())
                     .arg(e->textCursor().selectionEnd()) +
                 e->toHtml();
    QStringList windows;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != w && !qobject_cast<QMenu*>(top))
            windows << QLatin1String(top->metaObject()->className()) + QLatin1Char(' ') + top->windowTitle();
    windows.sort();
    s << QStringLiteral("windows ") + windows.join(QLatin1Char('|'));
    // What lies in the working directory: a save or an output shows here (the font's
    // folder by its own time: a glyph file written or added changes it).
    const QDir work(work_directory());
    s << QStringLiteral("work folder ") +
             work.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' '));
    for (const QString& folder : {QStringLiteral("files"), QStringLiteral("Internal_Vector_Font")}) {
        const QFileInfo info(work.filePath(folder));
        s << folder + QLatin1Char(' ') + info.lastModified().toString(Qt::ISODateWithMs);
    }
    for (const QFileInfo& f :
         QDir(work.filePath(QStringLiteral("files"))).entryInfoList(QDir::Files, QDir::Name))
        s << f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ') +
                 f.lastModified().toString(Qt::ISODateWithMs);
    return s;
}

// The documents open now, each marked, so that a command that replaces them (reopening
// the same file, a new file) shows even when the new ones look the same.
void mark_documents()
{
    for (myGraphicsView* v : graphic_views) v->setProperty("walk", QStringLiteral("as set up"));
    for (QTextEdit* e : info_editors) e->setProperty("walk", QStringLiteral("as set up"));
}

// Whether the menu stands where the user can open it now: in the menu bar, inside a
// menu that does, as the current view's pop-up menu over its selection, or as the
// pop-up menu that stands open.
bool menu_reachable(win_main* w, QMenu* menu, const QMenu* popup, int depth = 0)
{
    if (depth > 4) return false;
    if (menu == popup) return true;
    if (w->menuBar()->actions().contains(menu->menuAction())) return menu->menuAction()->isVisible();
    myGraphicsView* view = w->current_graphic_view();
    if (view && (!view->selected_objects.isEmpty() || !view->selected_components.isEmpty()) &&
        menu == (view->is_schematic ? w->context_menu_sch : w->context_menu_pcb))
        return true;
    if (!menu->menuAction()->isVisible() || !menu->menuAction()->isEnabled()) return false;
    for (QWidget* outer : menu->menuAction()->associatedWidgets())
        if (auto* m = qobject_cast<QMenu*>(outer))
            if (m != menu && menu_reachable(w, m, popup, depth + 1)) return true;
    return false;
}

// Whether the user is offered the action now: enabled, shown, and in a menu or tool bar
// that stands, or one of the window's own keys.
bool offered(win_main* w, QAction* a, const QMenu* popup)
{
    if (!a->isEnabled() || !a->isVisible()) return false;
    for (QWidget* widget : a->associatedWidgets()) {
        if (widget == w) return true;
        if (auto* bar = qobject_cast<QToolBar*>(widget))
            if (bar->isVisible() && bar->isEnabled()) return true;
        if (auto* menu = qobject_cast<QMenu*>(widget))
            if (menu_reachable(w, menu, popup)) return true;
    }
    return false;
}

// The menus of the menu bar are opened once, as the user opens them: those built when
// they open then hold what they offer here.
void open_menus(win_main* w)
{
    for (QAction* entry : w->menuBar()->actions())
        if (QMenu* menu = entry->menu()) {
            emit menu->aboutToShow();
            for (QAction* inner : menu->actions())
                if (QMenu* sub = inner->menu()) emit sub->aboutToShow();
        }
}

// Why an offered action does nothing in this state, on purpose; empty when it should
// do something.
QString does_nothing_by_design(win_main* w, const named_action& n, const situation& s)
{
    QAction* a = w->*n.field;
    const QString name = QLatin1String(n.name);
    // Choosing the tool or mode that is already chosen keeps it, and keeps what it does.
    if (a->isCheckable() && a->isChecked() && a->actionGroup() && a->actionGroup()->isExclusive())
        return QStringLiteral("already chosen");
    // Select All with everything selected already.
    if (name == QLatin1String("action_select_all") && s.selection == EVERYTHING)
        return QStringLiteral("everything is selected");
    // The program writes no Spice netlist; the command only keeps its name taken.
    if (name == QLatin1String("action_spice")) return QStringLiteral("no Spice output");
    // Escape ends the running operation; with none there is nothing to end.
    if (name == QLatin1String("action_escape") && !w->operation_in_progress)
        return QStringLiteral("nothing runs");
    // The keys that pan, zoom and step through the items act on a graphic document only.
    static const QStringList view_keys = {
        QStringLiteral("action_select_tab"), QStringLiteral("action_pan_up"),
        QStringLiteral("action_pan_down"),   QStringLiteral("action_pan_left"),
        QStringLiteral("action_pan_right"),  QStringLiteral("action_zoom_in"),
        QStringLiteral("action_zoom_out"),
    };
    if (view_keys.contains(name) && (s.file == NOTHING_OPEN || s.file == INFO))
        return QStringLiteral("no graphic document");
    return QString();
}

} // namespace

class test_every_action : public QObject
{
    Q_OBJECT

    QScopedPointer<test_window> window;
    live_counts before_window; // before the window was built
    live_counts with_window;   // the window with nothing open
    // The situation open now and how it looked when set up; a row whose action left it
    // as it was (once the tool, the selection and the view are put back) hands it to the
    // next row of the same situation instead of the file being read again.
    int open_situation = -1;
    QStringList as_set_up;
    object_data* selected_object = nullptr;
    myComponent* selected_component = nullptr;
    QTransform set_up_transform;
    QPoint set_up_scroll;
    QMenu* popup = nullptr; // the pop-up menu of the situation, open
    // Guarded: an action that closes the documents frees them, and the documents built
    // after it may take the very same addresses. Only a guard still set is a document
    // as set up, whose records the selection may be put back into.
    QList<QPointer<QWidget>> set_up_documents;
    QList<int> set_up_histories;

    // The documents as set up, each with the history it had then.
    static QList<QWidget*> documents()
    {
        QList<QWidget*> list;
        for (myGraphicsView* v : graphic_views) list << v;
        for (QTextEdit* e : info_editors) list << e;
        return list;
    }
    static QList<int> histories()
    {
        QList<int> list;
        for (myGraphicsView* v : graphic_views) list << v->undo_stack.index() << v->undo_stack.count();
        return list;
    }

    win_main* w() const { return window->window; }

    // The window with the situation set up, as a user would find it; false when it could
    // not be. One window serves every row: building one costs more than a row.
    bool set_up(int index)
    {
        if (index == open_situation && situations[index].selection < DRAWING_WIRE && put_back()) return true;
        popup = nullptr;
        if (!close_file()) return false;
        const situation& s = situations[index];
        reset_program_state();
        // No recent files and no stored settings from the rows before.
        settings_store().clear();
        for (QString& recent : recent_files) recent.clear();
        w()->update_recent_file_actions();
        w()->set_edit_modes(1, 1);
        if (!w()->isVisible()) {
            w()->show();
            if (!QTest::qWaitForWindowExposed(w())) return false;
        }
        // Something for Paste to paste into an Info document.
        QApplication::clipboard()->setText(QStringLiteral("walked"));
        if (s.file != NOTHING_OPEN && !open(s)) return false;
        if (s.file == NOTHING_OPEN) {
            // The states a closed file leaves to the actions of menus no longer shown
            // follow the file: always the example project, opened and closed.
            if (!w()->open_file(copied_file(SHEET)) || !close_file()) return false;
        }
        mark_documents();
        open_menus(w());
        if (myGraphicsView* view = w()->current_graphic_view()) {
            set_up_transform = view->transform();
            set_up_scroll = QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
        }
        as_set_up = state_of(w());
        set_up_documents.clear();
        for (QWidget* d : documents()) set_up_documents << d;
        set_up_histories = histories();
        open_situation = index;
        return true;
    }

    // The open situation as it was set up, when the last action changed nothing but the
    // tool, the modes, the selection or the view.
    bool put_back()
    {
        close_popups();
        if (file_type != FILE_NONE) w()->end_running_operation();
        // The selection is put back only into the same records, untouched.
        const QList<QWidget*> now = documents();
        if (now.size() != set_up_documents.size() || histories() != set_up_histories) return false;
        for (int i = 0; i < now.size(); ++i)
            if (set_up_documents.at(i).isNull() || set_up_documents.at(i).data() != now.at(i)) return false;
        if (style_window || find_text_window || !paste_buffer.objects.isEmpty() ||
            !paste_buffer.components.isEmpty() || !paste_buffer.nodes.isEmpty())
            return false;
        w()->set_edit_modes(1, 1);
        if (myGraphicsView* view = w()->current_graphic_view()) {
            if (view->tool_mode != 0) w()->action_select->trigger();
            view->view_deselect_all();
            if (selected_object) select(view, selected_object);
            if (selected_component) select(view, selected_component);
            if (situations[open_situation].selection == EVERYTHING) w()->action_select_all->trigger();
            selection_made(w(), view);
            view->setTransform(set_up_transform);
            view->horizontalScrollBar()->setValue(set_up_scroll.x());
            view->verticalScrollBar()->setValue(set_up_scroll.y());
        }
        open_menus(w());
        return state_of(w()) == as_set_up;
    }

    bool open(const situation& s)
    {
        selected_object = nullptr;
        selected_component = nullptr;
        if (!w()->open_file(copied_file(s.file))) return false;
        win_main::fill_title_blocks();
        if (s.file == SHEET || s.file == BOARD || s.file == INFO) {
            const int tab = tab_named(w(), s.file == SHEET   ? QStringLiteral("Indicator")
                                           : s.file == BOARD ? QStringLiteral("Board")
                                                             : QStringLiteral("Notes"));
            if (tab < 0) return false;
            w()->document_tabs->setCurrentIndex(tab);
        }
        QApplication::processEvents();
        if (s.file == INFO) {
            // The first word, for Cut and Copy to take.
            QTextCursor cursor = active_editor->textCursor();
            cursor.movePosition(QTextCursor::Start);
            cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
            active_editor->setTextCursor(cursor);
        }
        myGraphicsView* view = w()->current_graphic_view();
        if (view) {
            // One step closer than the file opens at, so that Zoom to All has work.
            w()->mainwindow_zoom_in();
            if (s.selection == ONE_ITEM || s.selection == PART_COPIED || s.selection == PART_ROTATED ||
                s.selection == ROTATION_UNDONE) {
                if (s.file == SYMBOL_FILE || s.file == FOOTPRINT_FILE) {
                    selected_object = terminal_object(view);
                    if (!selected_object) return false;
                } else {
                    if (view->components.isEmpty()) return false;
                    selected_component = view->components.first();
                }
            } else if (s.selection == ONE_WIRE) {
                selected_object = chained_wire(view);
                if (!selected_object) return false;
            }
            if (selected_object) select(view, selected_object);
            if (selected_component) select(view, selected_component);
            if (s.selection == EVERYTHING) w()->action_select_all->trigger();
            selection_made(w(), view);
            if (s.selection == PART_COPIED) w()->action_copy->trigger();
            if (s.selection == PART_ROTATED || s.selection == ROTATION_UNDONE) {
                w()->action_rotate_r->trigger();
                if (view->undo_stack.index() != 1) return false;
            }
            if (s.selection == ROTATION_UNDONE) {
                w()->action_undo->trigger();
                if (!view->undo_stack.canRedo()) return false;
                // The part is chosen again, as Undo may leave it unselected.
                if (!selected_component->selected) select(view, selected_component);
                selection_made(w(), view);
            }
            if (s.selection >= DRAWING_WIRE) return open_popup(s, view);
        }
        return true;
    }

    // The tool of the pop-up situation at work where its menu opens, and the menu open.
    bool open_popup(const situation& s, myGraphicsView* view)
    {
        QPoint at;
        switch (s.selection) {
        case DRAWING_WIRE: {
            // From a free wire end on the sheet; from a pad, whose net the routing
            // follows, on the board.
            QPoint start;
            if (s.file == BOARD) {
                object_data* pad = nullptr;
                for (object_data* o : view->scene->objects())
                    if (o->type == OBJ_PAD && o->owner && o->node1 && o->node1->net_id > 0) {
                        pad = o;
                        break;
                    }
                if (!pad) return false;
                start = pad->point1;
            } else {
                object_data* wire = chained_wire(view);
                if (!wire) return false;
                start = wire->node1->wires.size() == 2 ? wire->node2->point : wire->node1->point;
            }
            w()->action_wire->trigger();
            mouse_move(view, pixel_of(view, start.x(), start.y()));
            mouse_click(view, start.x(), start.y());
            at = start + QPoint(0, 20000);
            mouse_move(view, pixel_of(view, at.x(), at.y()));
            break;
        }
        case NODE_EDIT_ON_WIRE:
        case NODE_EDIT_AT_END: {
            object_data* wire = chained_wire(view);
            if (!wire) return false;
            at = s.selection == NODE_EDIT_ON_WIRE ? (wire->node1->point + wire->node2->point) / 2
                 : wire->node1->wires.size() == 2 ? wire->node1->point
                                                  : wire->node2->point;
            w()->action_edit_node->trigger();
            break;
        }
        case COMPONENT_EDIT_ON_IDENT:
        case COMPONENT_EDIT_ON_PAD: {
            // The first ident or pad that the tool takes under the mouse.
            const quint8 kind = s.selection == COMPONENT_EDIT_ON_IDENT ? OBJ_IDENT : OBJ_PAD;
            w()->action_edit_component->trigger();
            for (object_data* o : view->scene->objects()) {
                if (o->type != kind || !o->owner) continue;
                at = o->display_rect(move_offset).center();
                mouse_move(view, pixel_of(view, at.x(), at.y()));
                if (view->edit_ident == o || view->edit_pad == o) break;
            }
            break;
        }
        default:
            return false;
        }
        const QPoint pixel = pixel_of(view, at.x(), at.y());
        mouse_move(view, pixel);
        mouse_press(view, pixel, Qt::RightButton);
        mouse_release(view, pixel, Qt::RightButton);
        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return popup && !popup->actions().isEmpty();
    }

    // Closes the file without saving; everything it held is gone, the window stays.
    bool close_file()
    {
        open_situation = -1;
        message_recorder no;
        no.otherwise([](const message_request& r) {
            for (int i = 0; i < r.buttons.size(); ++i)
                if (QString(r.buttons.at(i)).remove(QLatin1Char('&')) == QLatin1String("No")) return i;
            return cancel_button(r);
        });
        dialog_answers dialogs;
        dialogs.otherwise(cancel_dialog);
        file_dialog_answers files;
        close_popups();
        if (file_type != FILE_NONE) w()->action_close->trigger();
        delete_copy_lists(clipboard);
        delete_copy_lists(paste_buffer);
        if (file_type != FILE_NONE || !graphic_views.isEmpty() || style_window || find_text_window) {
            QTest::qFail("the file does not close", __FILE__, __LINE__);
            return false;
        }
        const live_counts now = live_now();
        if (!(now == with_window)) {
            QTest::qFail(
                qPrintable(QStringLiteral("left alive after closing: ") + QString::fromLatin1(toString(now))),
                __FILE__, __LINE__);
            return false;
        }
        return true;
    }

private slots:
    // The table above is the window's own, action for action.
    void initTestCase()
    {
        qt_handler = qInstallMessageHandler(quiet_platform);
        reset_program_state();
        copy_font();
        before_window = live_now();
        window.reset(new test_window);
        const QList<QAction*> actions = w()->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(actions.size(), int(std::size(all_actions)));
        for (int i = 0; i < actions.size(); ++i)
            QVERIFY2(actions.at(i) == w()->*all_actions[i].field, all_actions[i].name);
        w()->resize(1000, 760);
        w()->show();
        QVERIFY(QTest::qWaitForWindowExposed(w()));
        w()->load_vector_font();
        with_window = live_now();
    }

    // The last file closed without saving, then the window goes with everything it made.
    void cleanupTestCase()
    {
        QVERIFY(close_file());
        window.reset();
        delete_copy_lists(clipboard);
        delete_copy_lists(paste_buffer);
        QCOMPARE(live_now(), before_window);
    }

    // A row that failed half-way leaves the next one a file read afresh.
    void cleanup()
    {
        if (QTest::currentTestFailed()) {
            open_situation = -1;
            message_recorder no;
            no.otherwise(cancel_button);
            dialog_answers dialogs;
            dialogs.otherwise(cancel_dialog);
            file_dialog_answers files;
            close_popups();
            if (file_type != FILE_NONE) w()->close_all_documents();
        }
    }

    void every_enabled_action_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("action");
        message_recorder messages;
        dialog_answers dialogs;
        dialogs.otherwise(cancel_dialog);
        file_dialog_answers files;
        for (int s = 0; s < int(std::size(situations)); ++s) {
            if (!set_up(s)) qFatal("%s can't be set up", situations[s].name);
            for (int a = 0; a < int(std::size(all_actions)); ++a) {
                QAction* action = w()->*all_actions[a].field;
                if (!action->isEnabled()) continue;
                if (popup && !popup->actions().contains(action) && action != w()->action_escape) continue;
                if (situations[s].only && !QString::fromLatin1(situations[s].only)
                                               .split(QLatin1Char(' '))
                                               .contains(QLatin1String(all_actions[a].name)))
                    continue;
                QTest::addRow("%s: %s", situations[s].name, all_actions[a].name) << s << a;
            }
        }
        if (!close_file()) qFatal("the last situation does not close");
    }

    void every_enabled_action()
    {
        QFETCH(int, situation);
        QFETCH(int, action);
        const struct situation& s = situations[situation];
        const named_action& n = all_actions[action];

        message_recorder messages;
        messages.otherwise(cancel_button);
        dialog_answers dialogs;
        dialogs.otherwise(cancel_dialog);
        file_dialog_answers files;
        url_sink links;
        QVERIFY2(set_up(situation), "the situation can't be set up");
        QAction* a = w()->*n.field;
        QVERIFY2(a->isEnabled(), "not enabled here now");
        const bool is_offered = offered(w(), a, popup);
        const QString by_design = does_nothing_by_design(w(), n, s);
        // A click on an entry closes its menu before the entry's action runs.
        close_popups();
        const QStringList before = state_of(w());
        messages.clear();

        a->trigger();
        close_popups();
        QApplication::processEvents();

        const QStringList problems = project_problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        for (const myGraphicsView* v : graphic_views) {
            const QStringList p = document_problems(v);
            QVERIFY2(p.isEmpty(), qPrintable(v->name + QStringLiteral(": ") + p.join(QLatin1Char('\n'))));
        }
        const bool asked =
            !dialogs.titles.isEmpty() || messages.count() > 0 || files.count() > 0 || links.count > 0;
        const QStringList after = state_of(w());
        const bool changed = after != before;
        if (is_offered && !asked && !changed)
            QVERIFY2(!by_design.isEmpty(), "offered here, and does nothing");
        // OSTREL_WALK_TRACE=1 (with -maxwarnings 0) tells what every action did.
        if (qEnvironmentVariableIsSet("OSTREL_WALK_TRACE")) {
            QStringList what = dialogs.titles;
            for (const message_request& m : messages.messages)
                what << m.title + QStringLiteral(": ") + m.text;
            if (files.count()) what << QStringLiteral("%1 file dialogs").arg(files.count());
            if (links.count) what << QStringLiteral("%1 links").arg(links.count);
            for (int i = 0; i < after.size(); ++i)
                if (i >= before.size() || after.at(i) != before.at(i)) {
                    what << QStringLiteral("changed: ") + after.at(i).left(160);
                    break;
                }
            if (what.isEmpty()) what << (is_offered ? by_design : QStringLiteral("not offered, nothing"));
            qInfo("%s", qPrintable(what.join(QStringLiteral("; "))));
        }
        if (QTest::currentDataTag() == QByteArray("board, a track: action_zoom_out"))
            w()->grab().save(artifact_path(QStringLiteral("every_action_board.png")));
        // The next situation, or the end, closes the file and counts what is left.
    }
};

OSTREL_TEST_MAIN(test_every_action)
#include "test_every_action.moc"
