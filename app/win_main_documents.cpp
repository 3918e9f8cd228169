// The registry of the open file's documents: a project's sheets, board and Info
// documents as tabs, or the one view of a symbol or footprint file as the central
// widget. A new document is listed before its tab is added, so that the tab signal that
// sets the window up for it already finds its kind; a document goes through
// discard_graphic_document or discard_info_document (app/win_main_document_tabs.cpp),
// which silence it before anything is deleted.
#include "app/editor_host_of_program.h"
#include "app/globals.h"
#include "app/info_editor.h"
#include "app/win_main.h"
#include "app/zoom_box.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFont>
#include <QResizeEvent>
#include <QScrollBar>
#include <QIcon>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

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

    // May defer the tab widget (deferred_tabs) for this add and the next ones in a row.
    if (project && !building_file && document_tabs) count_add_in_a_row(kind);
    // Nothing runs the event loop while a file is read in or adds are deferred, yet every
    // widget posts events when it is made, and each event posted to a widget with one
    // waiting, and each widget deleted with one waiting, searches the whole queue.
    // Handing them over document by document keeps the queue short.
    const bool hand_over_events = building_file || deferred_tabs.deferred;
    if (hand_over_events) QCoreApplication::sendPostedEvents();
    if (deferred_tabs.deferred) hand_over_scroll_bar_timers(document_tabs->currentWidget());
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
        if (deferred_tabs.deferred) QCoreApplication::sendPostedEvents();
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
    myGraphicsView* view = new myGraphicsView(scene, waits ? nullptr : this, schematic, name, program_editor_host());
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
        if (hand_over_events) QCoreApplication::sendPostedEvents();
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
    if (deferred_tabs.deferred && deferred_tabs.page.isValid()) {
        // The size the tab widget would give the page as it shows it, with the resize
        // event that places a scroll area's viewport, before anything fits it; given
        // before the page is one of the many pages, among which laying a scroll area
        // out walks all of them.
        const QSize old_size = document->size();
        document->setGeometry(deferred_tabs.page);
        QResizeEvent resized(deferred_tabs.page.size(), old_size);
        QCoreApplication::sendEvent(document, &resized);
    }
    const int index = document_tabs->addTab(document, tab_icon(kind), name);
    if (!deferred_tabs.deferred) document_tabs->show();
    document_tabs->setCurrentIndex(index);
}

void win_main::hand_over_scroll_bar_timers(QWidget* document)
{
    // A scroll bar starts a timer of 0 ms at every scroll, as the fit of a new document
    // scrolls, and thousands of timers waiting for the event loop make the end of each
    // one search all of them. Those of the document added before are handed over now,
    // as the event loop would hand them over.
    QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
    if (!document || !dispatcher) return;
    for (QScrollBar* bar : document->findChildren<QScrollBar*>())
        for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(bar))
            if (timer.interval == 0) {
                QTimerEvent event(timer.timerId);
                QCoreApplication::sendEvent(bar, &event);
            }
}

void win_main::count_add_in_a_row(quint8 kind)
{
    // Adds up to this many in a row are shown one by one, as always.
    constexpr int adds_shown_one_by_one = 8;
    if (!event_loop_ran) {
        event_loop_ran = new QTimer(this);
        event_loop_ran->setSingleShot(true);
        event_loop_ran->setInterval(0);
        connect(event_loop_ran, &QTimer::timeout, this, [this] {
            adds_in_a_row = 0;
            end_deferred_tabs();
        });
    }
    // A timer, not a posted call: the posted events handed over while documents are
    // built do not end the row.
    if (!event_loop_ran->isActive()) event_loop_ran->start();
    ++adds_in_a_row;
    deferred_tabs_state& d = deferred_tabs;
    if (!d.deferred && adds_in_a_row > adds_shown_one_by_one && document_tabs->count() > 0) {
        d.deferred = true;
        d.was_visible = document_tabs->isVisible();
        d.updates_were_on = document_tabs->updatesEnabled();
        QWidget* const current = document_tabs->currentWidget();
        d.page = d.was_visible && current ? current->geometry() : QRect();
        if (d.updates_were_on) document_tabs->setUpdatesEnabled(false);
        // With its scroll buttons out, the tab bar does not lay every tab out to bring
        // each new current tab into view; it does so once, when it shows again.
        QTabBar* const bar = document_tabs->tabBar();
        d.scroll_buttons = bar->usesScrollButtons();
        if (d.scroll_buttons) bar->setUsesScrollButtons(false);
        if (d.was_visible) document_tabs->hide();
    }
    if (!d.deferred) return;
    // The keyboard waits outside the pages: a page made current while the keyboard is
    // on the page it replaces walks the window's whole focus chain for a new place.
    // The last page made current takes it at the end, as it would have.
    QWidget* const focus = focusWidget();
    if (focus && document_tabs->isAncestorOf(focus)) {
        d.focus_to_current_page = true;
        focus->clearFocus();
    }
    // A graphic document added takes the keyboard (it shows its zoom).
    if (kind != DOCUMENT_INFO) d.focus_to_current_page = true;
}

void win_main::end_deferred_tabs()
{
    deferred_tabs_state& d = deferred_tabs;
    if (!d.deferred) return;
    d.deferred = false;
    if (!document_tabs) return;
    if (d.was_visible) document_tabs->show();
    // Shown, the tab bar lays its tabs out with the buttons and brings the current tab
    // into view.
    if (d.scroll_buttons) document_tabs->tabBar()->setUsesScrollButtons(true);
    // Unless someone switched them on meanwhile, or they were off before.
    if (d.updates_were_on && !document_tabs->updatesEnabled()) document_tabs->setUpdatesEnabled(true);
    if (d.focus_to_current_page)
        if (QWidget* current = document_tabs->currentWidget()) current->setFocus();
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
    deferred_tabs = deferred_tabs_state();
    adds_in_a_row = 0;
    if (document_tabs) {
        document_tabs->hide();
        // No tab becomes current on the way: nothing is left to set the window up for.
        document_tabs->blockSignals(true);
        // Every document is taken apart, from the last tab to the first, while it is
        // still a page; the pages themselves go with the tab widget, in one step. Taken
        // out one by one, each page would walk the pages left (and the one made current
        // in its place every page left again), so that closing grew with the square of
        // the documents.
        for (int tab = document_tabs->count() - 1; tab >= 0; --tab) release_document(document_tabs->widget(tab));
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

namespace {

// Compared by address: a widget of one kind is never cast to another's type. A widget
// is in one list at most; searched from the end, where the documents just added and
// the ones closed first stand.
template <typename T> bool holds(const QList<T*>& list, const QWidget* widget)
{
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (static_cast<const QWidget*>(*it) == widget) return true;
    return false;
}

} // namespace

int win_main::document_kind_of(QWidget* widget) const
{
    if (!widget) return DOCUMENT_UNKNOWN;
    if (holds(schematic_views, widget)) return DOCUMENT_SCHEMATIC;
    if (board_view && board_view == widget) return DOCUMENT_BOARD;
    if (holds(info_editors, widget)) return DOCUMENT_INFO;
    return DOCUMENT_UNKNOWN;
}
