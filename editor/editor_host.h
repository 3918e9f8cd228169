// What the editor asks of the program around its views: the other documents of the
// open file, the kind of that file, the window's menus, actions, status bar and
// messages, and the window-side steps an edit sets off (net and ratsnest rebuilds,
// modified marks). The editor reads nothing of the window but through a view's host;
// the program's host answers from the main window and its current document
// (app/editor_host_of_program.cpp), a test builds a host of its own.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QLabel;
class QMenu;
class QUndoStack;
class QWidget;
class myComponent;
class myGraphicsScene;
class myGraphicsView;
struct node_data;
struct object_data;
struct object_prop_result;

// What lies under the last picked point.
struct hit_candidate_lists
{
    QList<object_data*> objects;
    QList<myComponent*> components;
};

// The window's pop-up menus that the editor opens at the cursor.
enum editor_menu : quint8 {
    MENU_CONTEXT_SCHEMATIC,
    MENU_CONTEXT_BOARD,
    MENU_CONNECTION,
    MENU_CONNECTION_ROUTING,
    MENU_NODE_EDIT,
    MENU_COMPONENT_EDIT,
};

class editor_host
{
public:
    virtual ~editor_host() = default;

    // --- The open file and its documents ---
    // The kind of the file open (file_type_code, model/document_data.h).
    virtual quint8 file_kind() const = 0;
    // The current graphic document, null when there is none.
    virtual myGraphicsView* current_view() const = 0;
    // Makes the view (and its scene) the current document for an operation that works
    // on another document for a while (view_made_active); gives what it replaces, which
    // restore_current puts back.
    struct current_document
    {
        myGraphicsView* view = nullptr;
        myGraphicsScene* scene = nullptr;
    };
    virtual current_document make_current(myGraphicsView* view) = 0;
    virtual void restore_current(const current_document& previous) = 0;
    // The graphic documents by kind, in creation order; the board is null without one.
    virtual const QList<myGraphicsView*>& graphic_views() const = 0;
    virtual const QList<myGraphicsView*>& schematic_views() const = 0;
    virtual myGraphicsView* board_view() const = 0;
    // The hidden document library parts are read into; null when there is none.
    virtual myGraphicsView* part_preview_view() const = 0;
    // The highest component idstamp handed out, which a new part raises.
    virtual qint32& max_part_id() = 0;
    // The length unit of shown coordinates (index into unit_table), and whether shown
    // y coordinates grow upwards.
    virtual quint8 length_unit() const = 0;
    virtual bool y_axis_up() const = 0;

    // --- The window; each does nothing (or answers no) while there is no window ---
    virtual bool has_window() const = 0;
    // A tool operation runs (a drag, a route, a drawing, a floating paste).
    virtual bool operation_in_progress() const = 0;
    virtual void set_operation_in_progress(bool running) = 0;
    // The selection was cut loose inside an open macro.
    virtual bool move_detached() const = 0;
    virtual void set_move_detached(bool detached) = 0;
    // The tool each document kind comes back to.
    virtual quint8 last_tool(bool schematic) const = 0;
    virtual void set_last_tool(bool schematic, quint8 tool) = 0;
    // What lies under the last picked point; null without a window.
    virtual hit_candidate_lists* hit_candidates() = 0;
    virtual void clear_hit_candidates() = 0;
    virtual void add_hit_candidate(object_data* object) = 0;
    virtual int hit_candidate_count() const = 0;
    virtual void toggle_hit_candidate() = 0;
    virtual void cycle_hit_candidates() = 0;

    // The view's undo stack is made: the window follows its history.
    virtual void watch_undo_stack(QUndoStack& stack) = 0;
    virtual QMenu* menu(editor_menu which) = 0;
    // Checks the tool's action (none for the add tool); the text of a tool's action,
    // the add tool's included (null without one).
    virtual void check_tool_action(quint8 tool) = 0;
    virtual QString tool_action_text(quint8 tool) = 0;
    virtual void clear_status_message() = 0;
    // The X, Y, DX and DY labels of the status bar; null without a window.
    virtual QLabel* coordinate_label(int index) = 0;
    virtual void show_zoom_percent() = 0;
    virtual void selection_changed() = 0;
    virtual int current_document_kind() = 0;
    virtual void update_modified_marks() = 0;
    virtual void mark_file_modified() = 0;
    virtual void end_running_operation() = 0;
    // Ends the polyline, polygon or ground plane being drawn in the current document.
    virtual void line_exit() = 0;
    virtual void rebuild_board_nets() = 0;
    virtual void rebuild_ratsnest() = 0;
    virtual void part_update_all(myComponent* component) = 0;

    // --- Messages and dialogs, over the window ---
    virtual void warning(const QString& title, const QString& text) = 0;
    // A question with the buttons' texts; gives the index of the button pressed (the
    // escape button's for Escape, -1 for none).
    virtual int question(const QString& title, const QString& text, const QStringList& buttons,
                         int default_button, int escape_button, QMessageBox::Icon icon) = 0;
    // The object properties dialog on the object, with the title; gives whether it was
    // accepted, and the values it collected.
    virtual bool edit_object_properties(object_data* object, const QString& title, object_prop_result& values) = 0;
};
