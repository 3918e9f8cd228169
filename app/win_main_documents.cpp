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
#include "editor/zoom_box.h"
#include "model/scene.h"

#include <QCoreApplication>
#include <QFont>
#include <QResizeEvent>
#include <QIcon>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>

namespace {

const char* const tab_icons[3] = {":/Resources/schematic.png", ":/Resources/board.png",
                                  ":/Resources/script.png"};

const QIcon& tab_icon(quint8 kind)
{
    // Made once: a tab icon read from the resources for every tab costs more than the tab.
    static const QIcon icons[3] = {QIcon(QLatin1String(tab_icons[0])), QIcon(QLatin1String(tab_icons[1])),
                                   QIcon(QLatin1String(tab_icons[2]))};
    return icons[kind];
}

} // namespace

void win_main::add_document(quint8 kind, const QString& name)
{
    const bool project = file_type == FILE_PROJECT;
    if (kind != DOCUMENT_SCHEMATIC && kind != DOCUMENT_BOARD && (!project || kind != DOCUMENT_INFO)) return;

    if (building_file) {
        // Nothing runs the event loop while a file is read in, yet every widget posts
        // events when it is made, and each event posted to a widget with one waiting,
        // and each widget deleted with one waiting, searches the whole queue. Handing
        // them over document by document keeps the queue short.
        QCoreApplication::sendPostedEvents();
    }
    if (project && !document_tabs) {
        document_tabs = new QTabWidget(this);
        document_tabs->setIconSize(QSize(24, 22));
        connect(document_tabs, &QTabWidget::currentChanged, this, &win_main::change_document);
        // Switched on by whoever builds the file, once every document is complete.
        document_tabs->setUpdatesEnabled(false);
        // Hidden on purpose, so that the window does not show it by itself before
        // show_built_documents does.
        if (building_file) document_tabs->hide();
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
        add_current_tab(editor, DOCUMENT_INFO, name);
        return;
    }

    const bool schematic = kind == DOCUMENT_SCHEMATIC;
    if (schematic)
        last_tool_sch = 0;
    else
        last_tool_pcb = 0;
    myGraphicsScene* scene = new myGraphicsScene;
    // A document that waits for its tab (waiting_tabs) is laid out on its own meanwhile,
    // as a window that is never shown: as the window's child it would be one of many.
    const bool waits = project && building_file && document_tabs->count() > 0;
    myGraphicsView* view = new myGraphicsView(scene, waits ? nullptr : this, schematic, name);
    active_scene = scene;
    active_view = view;
    if (schematic)
        schematic_views.append(view);
    else
        board_view = view;
    graphic_views.append(view);

    if (project) {
        // The view's own events as well, while it is not yet one of the many pages:
        // laying a scroll area out raises its parts above their siblings, and a page
        // has as many siblings as the project has documents.
        if (building_file) QCoreApplication::sendPostedEvents();
        add_current_tab(view, kind, name);
    } else {
        view->setUpdatesEnabled(false);
        setCentralWidget(view);
        view->show();
    }
    view->view_zoom_default();
}

void win_main::add_current_tab(QWidget* document, quint8 kind, const QString& name)
{
    if (building_file) {
        // While a file is read in, the tab widget stays hidden (a visible tab bar lays
        // out every tab again for each one added) and silent, and its first tab stays
        // current (switching pages walks the window's focus chain, which holds every
        // document): the reader's last step makes the first document current and sets
        // the window up once, for the finished file. The others wait for their tabs.
        if (document_tabs->count() > 0) {
            waiting_tabs.append({document, kind, name});
            return;
        }
        const QSignalBlocker quiet(document_tabs);
        document_tabs->addTab(document, tab_icon(kind), name);
        return;
    }
    const int index = document_tabs->addTab(document, tab_icon(kind), name);
    document_tabs->show();
    document_tabs->setCurrentIndex(index);
}

void win_main::show_built_documents()
{
    if (!document_tabs) return;
    // The tab bar lays its tabs out once, and the current page takes its size. Every
    // other graphic document is given the same size and fitted to what it holds, as
    // it would have been had it been shown, as the current tab, while it was read;
    // those waiting for their tabs get them afterwards.
    document_tabs->show();
    QWidget* const current = document_tabs->currentWidget();
    const QRect page = current ? current->geometry() : QRect();
    myGraphicsView* const view_before = active_view;
    myGraphicsScene* const scene_before = active_scene;
    for (myGraphicsView* view : graphic_views) {
        if (view != current && page.isValid()) {
            // A hidden widget takes a new geometry at once, but its resize event (which
            // places the viewport that the fit measures) waits until it is shown.
            const QSize old_size = view->size();
            view->setGeometry(page);
            QResizeEvent resized(page.size(), old_size);
            QCoreApplication::sendEvent(view, &resized);
        }
        // Object bounds and the fit follow the active document.
        active_view = view;
        active_scene = view->scene;
        // As when it was added and shown: the default zoom first. The scroll bars come
        // and go through posted calls, and the fit measures the viewport they leave.
        QCoreApplication::sendPostedEvents();
        view->view_zoom_default();
        QCoreApplication::sendPostedEvents();
        view->view_zoom_all();
        QCoreApplication::sendPostedEvents();
    }
    active_view = view_before;
    active_scene = scene_before;
    // Each fit showed its own view's percentage; the box shows the current one's.
    if (zoom_box) zoom_box->zoom_show_percent();

    if (waiting_tabs.isEmpty()) return;
    // Hidden again while the tabs are added, as while the file was read in.
    document_tabs->hide();
    {
        const QSignalBlocker quiet(document_tabs);
        for (const waiting_tab& t : qAsConst(waiting_tabs)) {
            document_tabs->addTab(t.document, tab_icon(t.kind), t.name);
            // Where the page would have been placed had it been shown.
            if (page.isValid() && t.kind != DOCUMENT_INFO) t.document->setGeometry(page);
        }
    }
    waiting_tabs.clear();
    document_tabs->show();
}

void win_main::close_all_documents()
{
    // Documents still waiting for their tabs are in the lists below.
    waiting_tabs.clear();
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
