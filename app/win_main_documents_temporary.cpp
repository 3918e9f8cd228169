// A stand-in for the document registry that comes with the file commands: it creates
// the documents of a project and of a symbol or footprint file, tells a tab's kind,
// and closes everything. It goes when the file commands bring their own.
#include "app/document_kind.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QFont>
#include <QIcon>
#include <QTabWidget>
#include <QTextEdit>

void win_main::add_document(quint8 kind, const QString& name)
{
    if (file_type != FILE_PROJECT) {
        if (kind != DOCUMENT_SCHEMATIC && kind != DOCUMENT_BOARD) return;
        auto* scene = new myGraphicsScene;
        auto* view = new myGraphicsView(scene, this, kind == DOCUMENT_SCHEMATIC, name);
        active_view = view;
        active_scene = scene;
        if (kind == DOCUMENT_SCHEMATIC) {
            last_tool_sch = 0;
            schematic_views.append(view);
        } else {
            last_tool_pcb = 0;
            board_view = view;
        }
        graphic_views.append(view);
        view->setUpdatesEnabled(false);
        setCentralWidget(view);
        view->show();
        view->view_zoom_default();
        return;
    }

    if (!document_tabs) {
        document_tabs = new QTabWidget(this);
        document_tabs->setIconSize(QSize(24, 22));
        connect(document_tabs, &QTabWidget::currentChanged, this, &win_main::change_document);
        // The caller switches painting on when the whole file is built.
        document_tabs->setUpdatesEnabled(false);
        setCentralWidget(document_tabs);
    }

    // Registered before its tab is added: the first tab becomes current as it is added,
    // and the window is set up for it at once.
    int tab = -1;
    if (kind == DOCUMENT_INFO) {
        auto* editor = new QTextEdit(this);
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
        tab = document_tabs->addTab(editor, QIcon(QStringLiteral(":/Resources/script.png")), name);
        document_tabs->show();
        document_tabs->setCurrentIndex(tab);
        return;
    }

    auto* scene = new myGraphicsScene;
    auto* view = new myGraphicsView(scene, this, kind == DOCUMENT_SCHEMATIC, name);
    active_view = view;
    active_scene = scene;
    if (kind == DOCUMENT_BOARD) {
        last_tool_pcb = 0;
        board_view = view;
    } else {
        last_tool_sch = 0;
        schematic_views.append(view);
    }
    graphic_views.append(view);
    tab = document_tabs->addTab(view,
                                QIcon(kind == DOCUMENT_BOARD ? QStringLiteral(":/Resources/board.png")
                                                             : QStringLiteral(":/Resources/schematic.png")),
                                name);
    document_tabs->show();
    document_tabs->setCurrentIndex(tab);
    view->view_zoom_default();
}

int win_main::document_kind_of(QWidget* widget) const
{
    if (!widget) return DOCUMENT_UNKNOWN;
    for (myGraphicsView* view : schematic_views)
        if (view == widget) return DOCUMENT_SCHEMATIC;
    if (board_view && board_view == widget) return DOCUMENT_BOARD;
    for (QTextEdit* editor : info_editors)
        if (editor == widget) return DOCUMENT_INFO;
    return DOCUMENT_UNKNOWN;
}

void win_main::close_all_documents()
{
    if (document_tabs) {
        document_tabs->hide();
        // No tab becomes current on the way: nothing is left to set the window up for.
        document_tabs->blockSignals(true);
        for (int tab = document_tabs->count() - 1; tab >= 0; --tab) {
            QWidget* widget = document_tabs->widget(tab);
            const int kind = document_kind_of(widget);
            document_tabs->removeTab(tab);
            if (kind == DOCUMENT_SCHEMATIC || kind == DOCUMENT_BOARD)
                discard_graphic_document(static_cast<myGraphicsView*>(widget));
            else if (kind == DOCUMENT_INFO)
                discard_info_document(static_cast<QTextEdit*>(widget));
            else
                delete widget;
        }
        if (centralWidget() == document_tabs) takeCentralWidget();
        delete document_tabs;
        document_tabs = nullptr;
    }
    // A symbol or footprint file's one view, and any view without a tab.
    while (!graphic_views.isEmpty()) {
        myGraphicsView* view = graphic_views.last();
        view->hide();
        if (centralWidget() == view) takeCentralWidget();
        discard_graphic_document(view);
    }
    while (!info_editors.isEmpty()) discard_info_document(info_editors.last());

    schematic_views.clear();
    graphic_views.clear();
    board_view = nullptr;
    info_editors.clear();
    active_editor = nullptr;
    change_file_type(FILE_NONE);
}
