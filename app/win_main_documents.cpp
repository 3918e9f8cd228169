// The registry of the open file's documents: a project's sheets, board and Info
// documents as tabs, or the one view of a symbol or footprint file as the central
// widget. A new document is listed before its tab is added, so that the tab signal that
// sets the window up for it already finds its kind; a document goes through
// discard_graphic_document or discard_info_document (app/win_main_document_tabs.cpp),
// which silence it before anything is deleted.
#include "app/document_kind.h"
#include "app/globals.h"
#include "app/info_editor.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QFont>
#include <QIcon>
#include <QTabWidget>
#include <QTextEdit>

namespace {

const char* const tab_icons[3] = {":/Resources/schematic.png", ":/Resources/board.png",
                                  ":/Resources/script.png"};

} // namespace

void win_main::add_document(quint8 kind, const QString& name)
{
    const bool project = file_type == FILE_PROJECT;
    if (kind != DOCUMENT_SCHEMATIC && kind != DOCUMENT_BOARD && (!project || kind != DOCUMENT_INFO)) return;

    if (project && !document_tabs) {
        document_tabs = new QTabWidget(this);
        document_tabs->setIconSize(QSize(24, 22));
        connect(document_tabs, &QTabWidget::currentChanged, this, &win_main::change_document);
        // Switched on by whoever builds the file, once every document is complete.
        document_tabs->setUpdatesEnabled(false);
        setCentralWidget(document_tabs);
    }

    if (kind == DOCUMENT_INFO) {
        QTextEdit* editor = new info_editor(this);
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
        const int index = document_tabs->addTab(editor, QIcon(QLatin1String(tab_icons[DOCUMENT_INFO])), name);
        document_tabs->show();
        document_tabs->setCurrentIndex(index);
        return;
    }

    const bool schematic = kind == DOCUMENT_SCHEMATIC;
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
        document_tabs->hide();
        // No tab becomes current on the way: nothing is left to set the window up for.
        document_tabs->blockSignals(true);
        for (int tab = document_tabs->count() - 1; tab >= 0; --tab) {
            QWidget* widget = document_tabs->widget(tab);
            document_tabs->removeTab(tab);
            discard_document(widget);
        }
        if (centralWidget() == document_tabs) takeCentralWidget();
        delete document_tabs;
        document_tabs = nullptr;
    }
    // A symbol or footprint file's one view, and any document without a tab.
    while (!graphic_views.isEmpty()) {
        myGraphicsView* view = graphic_views.last();
        view->hide();
        if (centralWidget() == view) takeCentralWidget();
        discard_graphic_document(view);
    }
    while (!info_editors.isEmpty()) discard_info_document(info_editors.last());

    schematic_views.clear();
    board_view = nullptr;
    active_editor = nullptr;
    // Targets of the dynamic ratsnest are nodes of the documents just deleted.
    dynamic_ratsnest_targets.clear();
    change_file_type(FILE_NONE);
}

int win_main::document_kind_of(QWidget* widget) const
{
    // Compared by address: a widget of one kind is never cast to another's type.
    if (!widget) return DOCUMENT_UNKNOWN;
    for (const myGraphicsView* view : schematic_views)
        if (view == widget) return DOCUMENT_SCHEMATIC;
    if (board_view && board_view == widget) return DOCUMENT_BOARD;
    for (const QTextEdit* editor : info_editors)
        if (editor == widget) return DOCUMENT_INFO;
    return DOCUMENT_UNKNOWN;
}
