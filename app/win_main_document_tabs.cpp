// The documents of the open file as the window shows them: their names, their kinds,
// the removal of one project document, and the menus whose entries depend on the
// documents (the Project, Part and document menus, the node-edit and component-edit
// context menus).
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "dialogs/win_find_text.h"
#include "dialogs/win_style.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/gates.h"
#include "model/object_data.h"
#include "model/ratsnest.h"
#include "model/scene.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>

namespace {

const char* const document_base_names[3] = {
    QT_TRANSLATE_NOOP("win_main", "Schematic"),
    QT_TRANSLATE_NOOP("win_main", "Board"),
    QT_TRANSLATE_NOOP("win_main", "Info"),
};

bool name_is_taken(const QString& name)
{
    for (const myGraphicsView* view : graphic_views)
        if (view->name == name) return true;
    for (const QTextEdit* editor : info_editors)
        if (editor->objectName() == name) return true;
    return false;
}

// Below these counts a vertex can't go: a polyline keeps a segment, a closed outline
// keeps an area.
int fewest_vertices(const object_data* outline)
{
    return outline->type == OBJ_POLYLINE ? 2 : 3;
}

} // namespace

QString win_main::default_document_name(int kind)
{
    const QString base = tr(document_base_names[qBound(0, kind, 2)]);
    if (!document_tabs || document_tabs->count() == 0) return base + QStringLiteral(" 1");
    for (int n = 1;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!name_is_taken(candidate)) return candidate;
    }
}

bool win_main::document_name_is_free(const QString& name, int except_tab)
{
    if (!document_tabs) return true;
    for (int tab = 0; tab < document_tabs->count(); ++tab) {
        if (tab == except_tab) continue;
        QWidget* widget = document_tabs->widget(tab);
        QString other;
        switch (document_kind_of(widget)) {
        case DOCUMENT_SCHEMATIC:
        case DOCUMENT_BOARD:
            other = static_cast<myGraphicsView*>(widget)->name;
            break;
        case DOCUMENT_INFO:
            other = widget->objectName();
            break;
        default:
            continue;
        }
        if (other == name) {
            message_warning(this, tr("Error"), tr("This name is already used in another document"));
            return false;
        }
    }
    return true;
}

int win_main::current_document_kind()
{
    switch (file_type) {
    case FILE_PROJECT:
        return document_tabs && document_tabs->currentWidget()
                   ? document_kind_of(document_tabs->currentWidget())
                   : int(DOCUMENT_UNKNOWN);
    case FILE_FOOTPRINT:
        return DOCUMENT_BOARD;
    default:
        return DOCUMENT_SCHEMATIC;
    }
}

namespace {

// The lists hold each document once; the one taken out is usually the last (documents
// are closed from the last tab), so the search starts there.
template <typename T> void remove_from(QList<T*>& list, const T* item)
{
    const int at = list.lastIndexOf(const_cast<T*>(item));
    if (at >= 0) list.removeAt(at);
}

} // namespace

void win_main::release_graphic_document(myGraphicsView* view)
{
    if (view == active_view) {
        // The operation and the editor's pointers into the document go with it.
        end_running_operation();
        operation_in_progress = false;
        cursor_point = anchor_point = previous_anchor = release_point = click_point();
        click_count = 0;
        hit_candidates = hit_candidate_lists();
    }
    if (view == board_view) {
        // The ratsnest and the targets point at the board's nodes.
        ratsnest.clear();
        dynamic_ratsnest.on = 0;
        dynamic_ratsnest_targets.clear();
        board_view = nullptr;
    }

    // The commands own records that left the document and point at records still in
    // it: they go while the scene exists, with the view current as when they ran, and
    // without a word to the window about a document that is going away.
    myGraphicsView* const previous_view = active_view;
    myGraphicsScene* const previous_scene = active_scene;
    active_view = view;
    active_scene = view->scene;
    view->undo_stack.blockSignals(true);
    view->undo_stack.clear();
    disconnect(&view->undo_stack, nullptr, this, nullptr);

    remove_from(schematic_views, view);
    remove_from(graphic_views, view);
    active_view = previous_view == view ? nullptr : previous_view;
    active_scene = previous_view == view ? nullptr : previous_scene;

    myGraphicsScene* scene = view->scene;
    delete scene;
    view->scene = nullptr;
}

void win_main::discard_graphic_document(myGraphicsView* view)
{
    release_graphic_document(view);
    delete view;
}

void win_main::release_info_document(QTextEdit* editor)
{
    disconnect(editor, nullptr, this, nullptr);
    editor->blockSignals(true);
    remove_from(info_editors, editor);
    if (active_editor == editor) active_editor = nullptr;
    // Either window may be bound to this editor.
    delete style_window;
    style_window = nullptr;
    delete find_text_window;
    find_text_window = nullptr;
}

void win_main::discard_info_document(QTextEdit* editor)
{
    release_info_document(editor);
    delete editor;
}

bool win_main::release_document(QWidget* widget)
{
    const int kind = document_kind_of(widget);
    if (kind == DOCUMENT_SCHEMATIC || kind == DOCUMENT_BOARD)
        release_graphic_document(static_cast<myGraphicsView*>(widget));
    else if (kind == DOCUMENT_INFO)
        release_info_document(static_cast<QTextEdit*>(widget));
    else
        return false;
    return true;
}

void win_main::discard_document(QWidget* widget)
{
    release_document(widget);
    delete widget;
}

void win_main::remove_document(int tab)
{
    if (!document_tabs) return;
    end_deferred_tabs();
    QWidget* widget = document_tabs->widget(tab);
    if (!widget) return;

    document_tabs->setUpdatesEnabled(false);
    {
        // Taking the tab away makes another tab current; the window is set up for it
        // once, below, not for each step of the removal.
        const QSignalBlocker block(document_tabs);
        document_tabs->removeTab(tab);
        discard_document(widget);
        // The first tab is shown and set up, whatever its kind.
        document_tabs->setCurrentIndex(0);
    }
    change_document(0);
    // The window's mark may have been the removed document's alone.
    update_modified_marks();
    document_tabs->setUpdatesEnabled(true);
}

void win_main::menu_project_open()
{
    if (!project_menu_dirty) return;
    project_menu_dirty = false;
    project_menu->clear();
    if (file_type == FILE_PROJECT && document_tabs) {
        for (int tab = 0; tab < document_tabs->count(); ++tab) {
            QAction* entry = project_menu->addAction(document_tabs->tabText(tab));
            entry->setData(tab);
            if (tab == document_tabs->currentIndex()) {
                entry->setCheckable(true);
                entry->setChecked(true);
            } else {
                connect(entry, &QAction::triggered, this, &win_main::menu_project_esegui_voce);
            }
        }
    }
    project_menu->addSeparator();
    project_menu->addAction(action_documents_manager);
}

void win_main::menu_project_esegui_voce()
{
    auto* entry = qobject_cast<QAction*>(sender());
    if (!entry || !document_tabs) return;
    end_running_operation();
    document_tabs->setCurrentIndex(entry->data().toInt());
    project_menu_dirty = true;
}

void win_main::menu_part_update()
{
    myComponent* part = active_view ? active_view->library_component : nullptr;
    if (part) {
        part->partcount = part_count;
        part->part = 1;
    }

    // The entries belong to their group; deleting it takes them out of the menu.
    delete part_menu->findChild<QActionGroup*>();
    part_menu->clear();
    int entries = 0;
    if (file_type == FILE_SYMBOL && part) {
        auto* gates = new QActionGroup(part_menu);
        gates->setExclusive(true);
        for (int gate = 1; gate <= part->partcount; ++gate) {
            auto* entry = new QAction(QString(gate_letter(gate)), gates);
            entry->setCheckable(true);
            entry->setChecked(gate == 1);
            entry->setData(gate);
            connect(entry, &QAction::triggered, this, &win_main::menu_part_esegui_voce);
            part_menu->addAction(entry);
            ++entries;
        }
    }
    part_menu->setEnabled(entries > 1);
}

void win_main::menu_part_esegui_voce()
{
    auto* entry = qobject_cast<QAction*>(sender());
    if (!entry || !active_view || !active_view->library_component) return;
    end_running_operation();
    active_view->library_component->part = entry->data().toInt();
    entry->setChecked(true);
    active_view->setUpdatesEnabled(false);
    // The selection of one gate means nothing in another.
    active_view->view_deselect_all();
    active_view->setUpdatesEnabled(true);
}

void win_main::menu_document_open()
{
    document_menu->clear();
    const myGraphicsView* view = active_view;
    if (!view) return;
    const bool schematic = view->is_schematic;
    const bool project = file_type == FILE_PROJECT;

    if (schematic) {
        document_menu->addAction(action_artistic_grid);
    } else {
        document_menu->addAction(action_layers);
        document_menu->addSeparator();
        document_menu->addAction(action_grid);
    }
    document_menu->addAction(action_style);
    document_menu->addSeparator();
    document_menu->addAction(action_colours);
    document_menu->addAction(action_workspace);
    if (project && schematic) {
        document_menu->addAction(action_page);
        document_menu->addSeparator();
        document_menu->addAction(action_report_nc);
    } else if (project) {
        document_menu->addSeparator();
        document_menu->addAction(action_realtime_drc);
        document_menu->addAction(action_insulation_check);
        document_menu->addSeparator();
        document_menu->addAction(action_clean_up);
        document_menu->addAction(action_update_netlist);
    } else {
        document_menu->addSeparator();
        document_menu->addAction(action_component_properties);
    }
}

void win_main::menu_edit_node_open()
{
    node_edit_menu->clear();
    const myGraphicsView* view = active_view;
    if (!view) return;
    if (view->edit_wire) node_edit_menu->addAction(view->edit_node ? action_node_delete : action_node_insert);
    if (view->edit_poly) {
        if (!view->edit_on_vertex)
            node_edit_menu->addAction(action_node_insert);
        else if (view->edit_poly->points.size() > fewest_vertices(view->edit_poly))
            node_edit_menu->addAction(action_node_delete);
    }
}

void win_main::menu_edit_component_open()
{
    component_edit_menu->clear();
    const myGraphicsView* view = active_view;
    if (!view) return;
    if (view->edit_ident || view->edit_value) {
        component_edit_menu->addAction(action_component_rotate_r);
        component_edit_menu->addAction(action_component_rotate_l);
    }
    if (view->edit_pad) component_edit_menu->addAction(action_component_pad);
}
