// What is modified, and how the window shows it. Each document knows for itself: it is
// modified while its own history holds changes, so undoing back to the saved state makes
// it plain again. The tab's "*" and the window's mark are derived from
// that, never read back from tab texts (a document may well be named "x*"), and a
// signal from one document's history can't mark another's tab.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QAction>
#include <QHash>
#include <QTabWidget>
#include <QTextEdit>
#include <QUndoStack>

namespace {

// Whether the history holds changes: steps to undo, or an open macro that has taken
// commands. While a macro is open (a route from its first segment to its end, a Move
// drag from its detach to the release) QUndoStack can undo nothing, yet the document
// has changed. Saving empties the history, so the saved state is the empty one.
bool history_holds_changes(const QUndoStack& history)
{
    if (history.index() > 0) return true;
    // A command beyond the index that can't be redone is the macro being built.
    if (history.count() > history.index() && !history.canRedo())
        return history.command(history.index())->childCount() > 0;
    return false;
}

QString document_name(int kind, QWidget* document)
{
    if (kind == DOCUMENT_SCHEMATIC || kind == DOCUMENT_BOARD)
        return static_cast<myGraphicsView*>(document)->name;
    return document->objectName();
}

// A document of a kind already known modified (the widget is of that kind).
bool modified_as_kind(int kind, QWidget* document)
{
    switch (kind) {
    case DOCUMENT_SCHEMATIC:
    case DOCUMENT_BOARD:
        return history_holds_changes(static_cast<myGraphicsView*>(document)->undo_stack);
    case DOCUMENT_INFO:
        return static_cast<QTextEdit*>(document)->document()->isUndoAvailable();
    default:
        return false;
    }
}

} // namespace

bool win_main::document_is_modified(QWidget* document) const
{
    return modified_as_kind(document_kind_of(document), document);
}

bool win_main::file_is_modified() const
{
    if (file_type == FILE_NONE) return false;
    if (changed_without_undo) return true;
    for (myGraphicsView* view : graphic_views)
        if (history_holds_changes(view->undo_stack)) return true;
    for (QTextEdit* editor : info_editors)
        if (editor->document()->isUndoAvailable()) return true;
    return false;
}

void win_main::update_modified_marks()
{
    // A file being read in has nothing modified yet; its marks are set when it is
    // complete.
    if (building_file) return;
    if (file_type == FILE_PROJECT && document_tabs) {
        // The kinds by address, looked up once per tab rather than by a walk of the
        // lists for each: a project of thousands of documents stays linear.
        QHash<const QWidget*, int> kinds;
        kinds.reserve(graphic_views.size() + info_editors.size());
        for (const myGraphicsView* view : schematic_views) kinds.insert(view, DOCUMENT_SCHEMATIC);
        if (board_view && !kinds.contains(board_view)) kinds.insert(board_view, DOCUMENT_BOARD);
        for (const QTextEdit* editor : info_editors)
            if (!kinds.contains(editor)) kinds.insert(editor, DOCUMENT_INFO);
        for (int tab = 0; tab < document_tabs->count(); ++tab) {
            QWidget* document = document_tabs->widget(tab);
            const int kind = kinds.value(document, DOCUMENT_UNKNOWN);
            if (kind == DOCUMENT_UNKNOWN) continue;
            QString text = document_name(kind, document);
            if (modified_as_kind(kind, document)) text += QLatin1Char('*');
            if (document_tabs->tabText(tab) != text) document_tabs->setTabText(tab, text);
        }
    }
    setWindowModified(file_is_modified());
}

void win_main::mark_file_modified()
{
    if (file_type == FILE_NONE) return;
    changed_without_undo = true;
    update_modified_marks();
}

void win_main::forget_changes()
{
    changed_without_undo = false;
    for (myGraphicsView* view : graphic_views) view->undo_stack.clear();
    for (QTextEdit* editor : info_editors) editor->document()->clearUndoRedoStacks();
    // Clearing a history that was empty already sends no signal.
    update_modified_marks();
    edit_can_undo_changed(false);
    edit_can_redo_changed(false);
}

// The argument says what the sending history can do, which need not be the current
// document's (the netlist update changes the board while a sheet is shown): the actions
// follow the current document's own history.
void win_main::edit_can_undo_changed(bool)
{
    show_undo_action();
    update_modified_marks();
}

void win_main::show_undo_action()
{
    if (file_type == FILE_NONE) return;
    const int kind = current_document_kind();
    if (kind == DOCUMENT_INFO && active_editor) {
        action_undo->setEnabled(active_editor->document()->isUndoAvailable());
    } else if (myGraphicsView* view = current_graphic_view()) {
        action_undo->setEnabled(view->undo_stack.canUndo());
        action_undo->setText(tr("Undo") + QLatin1Char(' ') + view->undo_stack.undoText());
    }
}

void win_main::edit_can_redo_changed(bool)
{
    if (file_type == FILE_NONE) return;
    const int kind = current_document_kind();
    if (kind == DOCUMENT_INFO && active_editor) {
        action_redo->setEnabled(active_editor->document()->isRedoAvailable());
    } else if (myGraphicsView* view = current_graphic_view()) {
        action_redo->setEnabled(view->undo_stack.canRedo());
        action_redo->setText(tr("Redo") + QLatin1Char(' ') + view->undo_stack.redoText());
    }
}
