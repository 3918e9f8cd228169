// The documents of the open file: a project's sheets, board and Info documents as tabs,
// or the one view of a symbol or footprint file as the central widget. Creating one
// registers it in the document lists before any tab signal can ask for its kind;
// tearing one down silences its undo stack and the tabs first, so that nothing reaches
// a view that is half gone.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/scene.h"

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>

namespace {

const char* const tab_icons[3] = {":/Resources/schematic.png", ":/Resources/board.png",
                                  ":/Resources/script.png"};

// The commands that an undo stack holds may read the active document while they go.
void delete_graphic_document(myGraphicsView* view)
{
    view->undo_stack.blockSignals(true);
    myGraphicsScene* scene = view->scene;
    active_view = view;
    active_scene = scene;
    view->undo_stack.clear();
    schematic_views.removeAll(view);
    graphic_views.removeAll(view);
    if (board_view == view) board_view = nullptr;
    active_view = nullptr;
    active_scene = nullptr;
    view->hide();
    delete scene;
    view->scene = nullptr;
    delete view;
}

// Lists are searched by widget address: a pointer of the wrong kind must never be
// cast to the list's type.
template <typename T> bool listed(const QList<T*>& list, const QWidget* widget)
{
    return std::any_of(list.begin(), list.end(), [widget](const T* w) { return w == widget; });
}

} // namespace

void win_main::add_document(quint8 kind, const QString& name)
{
    const bool project = file_type == FILE_PROJECT;
    if (!project && kind == 2) return;

    if (project && !document_tabs) {
        document_tabs = new QTabWidget(this);
        document_tabs->setIconSize(QSize(24, 22));
        connect(document_tabs, &QTabWidget::currentChanged, this, &win_main::change_document);
        // Switched on by whoever builds the file, once every document is complete.
        document_tabs->setUpdatesEnabled(false);
        setCentralWidget(document_tabs);
    }

    if (kind == 2) {
        QTextEdit* editor = new QTextEdit(this);
        active_editor = editor;
        const QFont font(QStringLiteral("Arial"), 12, QFont::Normal, false);
        editor->setFont(font);
        editor->setCurrentFont(font);
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(editor, &QTextEdit::customContextMenuRequested, this, &win_main::TE_popup_menu);
        connect(editor, &QTextEdit::undoAvailable, this, &win_main::edit_can_undo_changed);
        connect(editor, &QTextEdit::redoAvailable, this, &win_main::edit_can_redo_changed);
        editor->setObjectName(name);
        info_editors.append(editor);
        const int index = document_tabs->addTab(editor, QIcon(QLatin1String(tab_icons[2])), name);
        document_tabs->show();
        document_tabs->setCurrentIndex(index);
        return;
    }

    const bool schematic = kind == 0;
    if (schematic)
        last_tool_sch = 0;
    else
        last_tool_pcb = 0;
    myGraphicsScene* scene = new myGraphicsScene;
    myGraphicsView* view = new myGraphicsView(scene, this, schematic, name);
    active_scene = scene;
    active_view = view;
    if (schematic)
        schematic_views.append(view);
    else
        board_view = view;
    graphic_views.append(view);

    if (project) {
        const int index = document_tabs->addTab(view, QIcon(QLatin1String(tab_icons[kind])), name);
        document_tabs->show();
        document_tabs->setCurrentIndex(index);
    } else {
        view->setUpdatesEnabled(false);
        setCentralWidget(view);
        view->show();
    }
    view->view_zoom_default();
}

void win_main::close_all_documents()
{
    if (document_tabs) {
        document_tabs->blockSignals(true);
        document_tabs->hide();
        for (int i = document_tabs->count() - 1; i >= 0; --i) {
            QWidget* widget = document_tabs->widget(i);
            document_tabs->removeTab(i);
            const int kind = document_kind_of(widget);
            if (kind == 0 || kind == 1) {
                delete_graphic_document(static_cast<myGraphicsView*>(widget));
            } else {
                if (kind == 2) info_editors.removeAll(static_cast<QTextEdit*>(widget));
                delete widget;
            }
        }
        if (centralWidget() == document_tabs) takeCentralWidget();
        delete document_tabs;
        document_tabs = nullptr;
    }
    // The view of a symbol or footprint file, and whatever no tab showed.
    const QList<myGraphicsView*> views = graphic_views;
    for (myGraphicsView* view : views) {
        if (centralWidget() == view) takeCentralWidget();
        delete_graphic_document(view);
    }
    const QList<QTextEdit*> editors = info_editors;
    qDeleteAll(editors);

    schematic_views.clear();
    graphic_views.clear();
    board_view = nullptr;
    info_editors.clear();
    active_editor = nullptr;
    // Targets of the dynamic ratsnest are nodes of the documents just deleted.
    dynamic_ratsnest_targets.clear();
    change_file_type(FILE_NONE);
}

int win_main::document_kind_of(QWidget* widget) const
{
    if (!widget) return -1;
    if (listed(schematic_views, widget)) return 0;
    if (board_view && widget == board_view) return 1;
    if (listed(info_editors, widget)) return 2;
    return -1;
}

void win_main::menu_part_update()
{
    myComponent* symbol = active_view ? active_view->library_component : nullptr;
    if (symbol) {
        symbol->partcount = part_count;
        symbol->part = 1;
    }
    part_menu->clear();
    qDeleteAll(part_menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
    int entries = 0;
    if (file_type == FILE_SYMBOL && symbol) {
        QActionGroup* gates = new QActionGroup(part_menu);
        gates->setExclusive(true);
        // Gates are named by one letter each, A to Z.
        const int gate_count = std::min(symbol->partcount, 26);
        for (int gate = 1; gate <= gate_count; ++gate) {
            QAction* entry = new QAction(QString(QChar(ushort('A' + gate - 1))), gates);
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
