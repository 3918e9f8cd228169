// A random user edits the example project, a footprint file and a multi-gate symbol file
// through the window only: mouse presses, drags, releases and hovers on the document
// views with random tools and modifiers, the editing commands from the menus, the tool
// bars, the keys and the views' own pop-up menus, Esc, other tabs, and random answers to
// every dialog and message box. After every step the documents hold together; at the end
// undoing everything gives the file as it was opened byte for byte, redoing it all gives
// the file saved before the undoing, and once the window is gone no record is left.
//
// The suite runs a few hundred steps on fixed seeds. Longer runs (the seed, the steps of
// one run and a time to go on for, new seeds following one another):
//   OSTREL_SEED=1 OSTREL_SOAK_STEPS=3000 OSTREL_SOAK_SECONDS=3600
//   QTEST_FUNCTION_TIMEOUT=4000000 build/test/tests/test_editor_random_editing soak
// (OSTREL_SOAK_TRACE=1 tells every step as it goes; OSTREL_SOAK_EACH_UNDO=1 compares each
// undo of the final undoing with its document as it was before the step was first done;
// OSTREL_SOAK_EACH_STEP=1 compares the file and the links after every undo and redo, as
// the large board's test does; OSTREL_SOAK_SAVES=folder writes every save compared into
// the folder, numbered, so that the runs of two builds can be compared file by file.)
#include "support/command_fixtures.h"
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/large_project.h"
#include "support/message_recorder.h"
#include "support/mouse_events.h"
#include "support/random_seed.h"
#include "support/test_main.h"
#include "support/walk_painter.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/scene.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTabWidget>
#include <QUndoCommand>

#include <algorithm>

using namespace ostrel_test;

namespace {

constexpr int suite_steps = 300;
// On the large board every step costs what the board costs: fewer of them.
constexpr int large_board_steps = 30;

enum fixture { EXAMPLE_PROJECT, FOOTPRINT_FILE, SYMBOL_FILE };

QString fixture_path(int f)
{
    switch (f) {
    case FOOTPRINT_FILE:
        return source_path(QStringLiteral("Library/PCB/SOIC-8.pff"));
    case SYMBOL_FILE:
        return source_path(QStringLiteral("Library/SDT/Dual_OpAmp.ssf"));
    default:
        return source_path(QStringLiteral("Projects/Reference_Indicator.osp"));
    }
}

// The documents without what undo leaves as it is: the selection, what the net passes,
// the highlights and the ground-plane fill compute afresh whenever they run, and which
// gate of a part its footprint links.
QStringList all_dumps(bool links = true, bool list_order = false)
{
    dump_options options = without_selection();
    options.computed = false;
    options.linked_gate = false;
    options.links = links;
    options.list_order = list_order;
    QStringList out;
    for (const myGraphicsView* v : graphic_views) out << document_dump(v, options);
    return out;
}

// Where the documents part, with both dumps written to the artifacts for a closer look.
QString dumps_difference(const QStringList& expected, const QStringList& actual, const QString& name)
{
    if (expected.size() != actual.size())
        return QStringLiteral("%1 documents, expected %2").arg(actual.size()).arg(expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QString d = dump_difference(expected.at(i), actual.at(i));
        if (d.isEmpty()) continue;
        for (const auto& [suffix, dump] :
             {std::make_pair("expected", expected.at(i)), std::make_pair("actual", actual.at(i))}) {
            QFile f(
                artifact_path(QStringLiteral("%1_%2_%3.txt").arg(name).arg(i).arg(QLatin1String(suffix))));
            if (f.open(QIODevice::WriteOnly)) f.write(dump.toUtf8());
        }
        return graphic_views.at(i)->name + QStringLiteral(": ") + d;
    }
    return QString();
}

// The open file as saved, byte for byte but for what no undo takes back because it is
// found afresh whenever it is needed. A file keeps the nets that the board's copper had
// when they were last spread from the pads: they are spread afresh first, as opening
// the file spreads them. It keeps the lines of the ground planes' last fill, which the
// next fill replaces, and the nets of the pads and vias drawn on a sheet, which are
// those the last netlist computation numbered (each computation clears and numbers
// every sheet node again, and nothing else reads them): those are left out.
QByteArray saved(win_main* window, const QString& name)
{
    if (board_view) window->rebuild_board_nets();
    if (project_bytes(name).isEmpty()) return QByteArray();
    QString xml = QString::fromUtf8(unpacked(QDir(work_directory()).filePath(name)));
    static const QRegularExpression fill(QStringLiteral("(<groundplane [^>]*) lines=\"[^\"]*\""));
    // Looked for first: on a large board the replacing costs as much as the saving.
    if (xml.contains(QLatin1String("<groundplane "))) xml.replace(fill, QStringLiteral("\\1"));
    static const QRegularExpression sheet(QStringLiteral("<document [^>]*type=\"sch\".*?</document>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression net(QStringLiteral("(<(?:pad|via) [^>]*) net=\"[^\"]*\""));
    QString out;
    int from = 0;
    for (auto m = sheet.globalMatch(xml); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        out += xml.mid(from, found.capturedStart() - from);
        QString document = found.captured();
        if (document.contains(QLatin1String("<pad ")) || document.contains(QLatin1String("<via ")))
            document.replace(net, QStringLiteral("\\1"));
        out += document;
        from = found.capturedEnd();
    }
    out += xml.mid(from);
    return out.toUtf8();
}

// The first line where two saves part; both go to the artifacts.
QString file_difference(const QByteArray& a, const QByteArray& b, const QString& name)
{
    for (const auto& [suffix, xml] : {std::make_pair("expected", a), std::make_pair("actual", b)}) {
        QFile f(artifact_path(name + QLatin1Char('_') + QLatin1String(suffix) + QStringLiteral(".xml")));
        if (f.open(QIODevice::WriteOnly)) f.write(xml);
    }
    return QStringLiteral("the saves differ: ") + dump_difference(QString::fromUtf8(a), QString::fromUtf8(b));
}

// The steps done in all the documents, in the order they were done, as the user would
// take them back: each a command of a view's undo stack below its index. An undo takes a
// view's latest steps off; a push or a redo adds steps at the end.
class history
{
public:
    struct entry
    {
        myGraphicsView* view;
        const QUndoCommand* command;
    };

    history() { take_stock(); }

    // Follows what the last step did to every stack. Gives the index of the first entry
    // it took out (an undo, or a push that dropped undone steps), the number of
    // entries when it only added.
    int take_stock()
    {
        int first_taken = entries.size();
        for (myGraphicsView* v : graphic_views) {
            QVector<const QUndoCommand*> now;
            for (int i = 0; i < v->undo_stack.index(); ++i) now << v->undo_stack.command(i);
            const QVector<const QUndoCommand*> before = done_.value(v);
            int same = 0;
            while (same < before.size() && same < now.size() && before.at(same) == now.at(same)) ++same;
            for (int i = before.size(); i-- > same;) {
                for (int k = entries.size(); k-- > 0;)
                    if (entries.at(k).view == v && entries.at(k).command == before.at(i)) {
                        entries.removeAt(k);
                        first_taken = std::min(first_taken, k);
                        break;
                    }
            }
            for (int i = same; i < now.size(); ++i) entries.append({v, now.at(i)});
            done_.insert(v, now);
        }
        return first_taken;
    }

    QVector<entry> entries;

private:
    QHash<myGraphicsView*, QVector<const QUndoCommand*>> done_;
};

void close_popups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// The user: what it does next is drawn from its generator only, so a seed repeats a run.
class random_user
{
public:
    // What the user mostly does: everything the editor offers, or (on a large board)
    // what takes many parts out and brings them back, in the board and in the sheets.
    enum mix { EVERYTHING, MANY_PARTS };

    random_user(win_main* window, quint32 seed, mix m = EVERYTHING) : w(window), rng(seed), steps_mix(m) {}

    // One step; what it did, for the failure messages.
    QString step()
    {
        close_popups();
        if (steps_mix == MANY_PARTS) return many_parts_step();
        const int roll = pick(100);
        if (roll < 10) return change_tool();
        if (roll < 34) return click();
        if (roll < 46) return drag();
        if (roll < 54) return right_click();
        if (roll < 60) return hover();
        if (roll < 85) return command();
        if (roll < 89) return undo_or_redo();
        if (roll < 93) return escape();
        if (roll < 96) return other_tab();
        return mode_key();
    }

    // The answers to the dialogs and message boxes, as random as the rest.
    void answer_randomly(dialog_answers& dialogs, message_recorder& messages)
    {
        dialogs.otherwise([this](QDialog& d) {
            if (pick(4))
                d.accept();
            else
                d.reject();
        });
        messages.otherwise(
            [this](const message_request& r) { return r.buttons.isEmpty() ? 0 : pick(r.buttons.size()); });
    }

    void make_current(QWidget* document)
    {
        if (w->document_tabs) w->document_tabs->setCurrentWidget(document);
    }

    // Esc in the window, as the user presses it.
    void press_escape() { press_key(Qt::Key_Escape); }

    // A key of the window's own: it reaches the window's actions while the window is
    // the active one, which a dialog that has just closed may not have given back yet.
    void press_key(Qt::Key key)
    {
        close_popups();
        if (!w->isActiveWindow()) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) qWarning("the window is not active: the key goes nowhere");
        }
        QTest::keyClick(w, key);
    }

private:
    int pick(int n) { return n > 0 ? int(rng.bounded(quint32(n))) : 0; }
    template <typename T> T any(const QList<T>& list) { return list.at(pick(list.size())); }

    myGraphicsView* view() { return w->current_graphic_view(); }

    // A pixel worth pressing at: where something of the document is (an object's point,
    // a vertex, a node, a component's anchor), a few pixels beside it, or anywhere in
    // the viewport.
    QPoint target(myGraphicsView* v)
    {
        QList<QPoint> points;
        const QVector<object_data*>& objects = v->scene->objects();
        const int roll = pick(10);
        if (roll < 5 && !objects.isEmpty()) {
            const object_data* o = objects.at(pick(objects.size()));
            if (o->type == OBJ_WIRE && o->node1 && o->node2) {
                points << o->node1->point << o->node2->point << (o->node1->point + o->node2->point) / 2;
            } else {
                points << o->point1 << o->point2;
                for (const QPoint& p : o->points) points << p;
                if (o->points.size() > 1) points << (o->points.at(0) + o->points.at(1)) / 2;
            }
        } else if (roll < 7 && !v->nodes.isEmpty()) {
            points << v->nodes.at(pick(v->nodes.size()))->point;
        } else if (roll < 8 && !v->components.isEmpty()) {
            points << v->components.at(pick(v->components.size()))->anchorpoint;
        }
        if (points.isEmpty()) {
            const QSize size = v->viewport()->size();
            return QPoint(pick(qMax(1, size.width())), pick(qMax(1, size.height())));
        }
        const QPoint chosen = points.at(pick(points.size()));
        QPoint pixel = pixel_of(v, chosen.x(), chosen.y());
        if (pick(3) == 0) pixel += QPoint(pick(9) - 4, pick(9) - 4);
        return pixel;
    }

    Qt::KeyboardModifiers modifiers()
    {
        switch (pick(8)) {
        case 0:
            return Qt::ShiftModifier;
        case 1:
            return Qt::ControlModifier;
        case 2:
            return Qt::AltModifier;
        default:
            return Qt::NoModifier;
        }
    }

    QString at(const QString& what, QPoint p)
    {
        return QStringLiteral("%1 at %2,%3").arg(what).arg(p.x()).arg(p.y());
    }

    // Every tool but Set Origin: the origin is no part of the history (it has no undo), so
    // the documents would not undo back to the file as it was opened.
    QString change_tool()
    {
        const QList<QAction*> tools = {
            w->action_select,    w->action_select,         w->action_select,       w->action_edit_node,
            w->action_edit_node, w->action_hand,           w->action_zoom,         w->action_wire,
            w->action_wire,      w->action_polyline,       w->action_ground_plane, w->action_circle,
            w->action_rectangle, w->action_polygon,        w->action_text,         w->action_pin,
            w->action_padvia,    w->action_add_component,  w->action_port,         w->action_ruler,
            w->action_power,     w->action_edit_component,
        };
        QAction* a = any(tools);
        a->trigger();
        return QStringLiteral("tool ") + a->text();
    }

    QString click()
    {
        myGraphicsView* v = view();
        if (!v) return QStringLiteral("click on no view");
        const QPoint p = target(v);
        const Qt::KeyboardModifiers m = modifiers();
        mouse_move(v, p);
        mouse_press(v, p, Qt::LeftButton, m);
        mouse_release(v, p);
        return at(QStringLiteral("click"), p);
    }

    QString drag()
    {
        myGraphicsView* v = view();
        if (!v) return QStringLiteral("drag on no view");
        const QPoint from = target(v);
        const QPoint to = pick(2) ? target(v) : from + QPoint(pick(81) - 40, pick(81) - 40);
        const Qt::MouseButton button = pick(8) == 0 ? Qt::MiddleButton : Qt::LeftButton;
        mouse_move(v, from);
        mouse_press(v, from, button, modifiers());
        const int moves = 1 + pick(4);
        for (int i = 1; i <= moves; ++i) mouse_move(v, from + (to - from) * i / moves, button);
        mouse_release(v, to, button);
        return at(
            at(button == Qt::MiddleButton ? QStringLiteral("middle drag") : QStringLiteral("drag"), from) +
                QStringLiteral(" to"),
            to);
    }

    QString hover()
    {
        myGraphicsView* v = view();
        if (!v) return QStringLiteral("hover on no view");
        QPoint p;
        for (int i = 1 + pick(4); i > 0; --i) {
            p = target(v);
            mouse_move(v, p);
        }
        return at(QStringLiteral("hover"), p);
    }

    // A right click; the menu it opens, if any, is used now and then.
    QString right_click()
    {
        myGraphicsView* v = view();
        if (!v) return QStringLiteral("right click on no view");
        const QPoint p = target(v);
        mouse_move(v, p);
        mouse_press(v, p, Qt::RightButton);
        mouse_release(v, p, Qt::RightButton);
        QString done = at(QStringLiteral("right click"), p);
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            if (pick(4)) done += QStringLiteral(", menu: ") + choose_from(menu);
        return done;
    }

    // An enabled entry of an open menu, through its sub-menus; the menu closes and the
    // entry's action runs, as a click on it does.
    QString choose_from(QMenu* menu)
    {
        for (int depth = 0; depth < 4; ++depth) {
            QList<QAction*> entries;
            for (QAction* a : menu->actions())
                if (a->isEnabled() && a->isVisible() && !a->isSeparator()) entries << a;
            if (entries.isEmpty()) {
                close_popups();
                return QStringLiteral("nothing");
            }
            QAction* a = any(entries);
            if (QMenu* sub = a->menu()) {
                sub->popup(menu->pos());
                menu = sub;
                continue;
            }
            close_popups();
            a->trigger();
            return a->text();
        }
        close_popups();
        return QStringLiteral("nothing");
    }

    // The editing commands, as the menus, the tool bars and the keys give them: a command
    // of a menu bar menu is taken from the opened menu now and then, so that the menu's
    // own preparation runs first.
    QString command()
    {
        const QList<QAction*> commands = {
            w->action_copy,
            w->action_paste,
            w->action_paste,
            w->action_duplicate,
            w->action_delete,
            w->action_delete,
            w->action_cut,
            w->action_rotate_r,
            w->action_rotate_l,
            w->action_mirror_h,
            w->action_mirror_v,
            w->action_change_side,
            w->action_update_netlist,
            w->action_sketch_mode,
            w->action_select_all,
            w->action_select_track,
            w->action_select_connected,
            w->action_select_net,
            w->action_clean_up,
            w->action_properties,
            w->action_wire_width,
            w->action_select_tab,
            w->action_zoom_all,
            w->action_zoom_in,
            w->action_zoom_out,
            w->action_pan_left,
            w->action_pan_down,
        };
        QAction* a = any(commands);
        if (pick(3) == 0) {
            QList<QMenu*> menus;
            for (QWidget* widget : a->associatedWidgets())
                if (auto* menu = qobject_cast<QMenu*>(widget)) menus << menu;
            if (!menus.isEmpty()) {
                QMenu* menu = any(menus);
                menu->popup(QPoint(0, 0));
                const bool offered = a->isEnabled() && a->isVisible();
                close_popups();
                if (!offered) return QStringLiteral("menu without ") + a->text();
            }
        }
        a->trigger();
        return QStringLiteral("command ") + a->text();
    }

    QString undo_or_redo()
    {
        QAction* a = pick(2) ? w->action_undo : w->action_redo;
        a->trigger();
        return QStringLiteral("command ") + a->text();
    }

    QString escape()
    {
        press_escape();
        return QStringLiteral("Esc");
    }

    QString other_tab()
    {
        if (!w->document_tabs) return QStringLiteral("no tabs");
        const int tab = pick(w->document_tabs->count());
        w->document_tabs->setCurrentIndex(tab);
        return QStringLiteral("tab %1").arg(w->document_tabs->tabText(tab));
    }

    // Space switches Drag and Move Mode; the node-edit layers come from their menu.
    QString mode_key()
    {
        switch (pick(3)) {
        case 0:
            press_key(Qt::Key_Space);
            return QStringLiteral("Space");
        case 1:
            w->action_all_layers->trigger();
            return QStringLiteral("all layers");
        default:
            w->action_active_layer->trigger();
            return QStringLiteral("active layer");
        }
    }

    // Whole selections deleted, cut, pasted and brought back by Update Netlist, undone
    // and redone, mostly on the board.
    QString many_parts_step()
    {
        const int roll = pick(100);
        if (roll < 10) return pick(5) < 3 ? to_the_board() : other_tab();
        if (roll < 22) return trigger(w->action_select_all);
        if (roll < 32) return click();
        if (roll < 46) return trigger(pick(3) ? w->action_delete : w->action_cut);
        if (roll < 52)
            return trigger(w->action_select_all) + QStringLiteral(", ") + trigger(w->action_delete);
        // The update is offered on the board only.
        if (roll < 64) return to_the_board() + QStringLiteral(", ") + trigger(w->action_update_netlist);
        if (roll < 74) return undo_or_redo();
        if (roll < 82) return trigger(pick(2) ? w->action_paste : w->action_duplicate);
        if (roll < 90) return drag();
        if (roll < 95) return trigger(pick(2) ? w->action_change_side : w->action_rotate_r);
        return escape();
    }

    QString to_the_board()
    {
        if (board_view) make_current(board_view);
        return QStringLiteral("to the board");
    }

    QString trigger(QAction* a)
    {
        a->trigger();
        return QStringLiteral("command ") + a->text();
    }

    win_main* w;
    QRandomGenerator rng;
    mix steps_mix;
};

struct run_result
{
    int steps = 0;
    int pictures_shown = 0; // steps after which the current view showed its kept picture
    int pictures_patched = 0; // of those, where it was painted again in its changed tiles only
    // Wall-clock time of the whole run, and of it the comparisons of what the screen
    // shows with the walk reference: what the reference costs the suite.
    qint64 run_ms = 0;
    qint64 screen_check_ms = 0;
    QString failure; // empty when the run held
};

// Small parts of the viewport repainted after a step, each alone: a few of them, drawn
// from the seed and the step (not from the user's own generator, which would change the
// run).
constexpr int repainted_parts = 3;

// What the current view shows after a step, against its reference: the view painted by
// one walk of every object (tests/support/walk_painter.h). These must be the reference's
// pixels: the view's own repaint as the program does it (the kept picture when its
// digest stays, the index pass otherwise), the view painted afresh when the kept picture
// was shown, the view painted afresh in bands on several threads (a board's, its lists
// from the index or from the walk), and a few
// small rectangles repainted each on its own. Empty when
// they all are; else which one is not, with the pictures in the artifacts.
QString screen_difference(myGraphicsView* v, quint32 seed, int step, int& shown, int& patched)
{
    if (!v || !v->isVisible()) return QString();
    QWidget* port = v->viewport();
    const QImage kept = port->grab().toImage();
    if (v->view_picture_was_shown()) ++shown;
    if (v->view_picture_was_patched()) ++patched;
    QImage reference;
    {
        const views_paint_by_walk walk;
        reference = port->grab().toImage();
    }
    const QString name = QStringLiteral("random_editing_%1_step_%2").arg(seed).arg(step);
    const auto failed = [&](const QString& what, const QImage& picture, const QString& suffix, int apart) {
        reference.save(artifact_path(name + QStringLiteral("_reference.png")), "PNG");
        picture.save(artifact_path(name + QLatin1Char('_') + suffix + QStringLiteral(".png")), "PNG");
        return v->name + QStringLiteral(": %1 is not the walk reference, %2 pixels apart (%3_%4.png, %3_reference.png)")
                             .arg(what)
                             .arg(apart)
                             .arg(name, suffix);
    };
    if (const int apart = pixels_apart(kept, reference))
        return failed(v->view_picture_was_patched() ? QStringLiteral("the kept picture painted again where it changed")
                      : v->view_picture_was_shown() ? QStringLiteral("the kept picture shown")
                                                    : QStringLiteral("the view's repaint"),
                      kept, QStringLiteral("shown"), apart);

    myGraphicsView::view_pictures_kept = false;
    QString difference;
    if (v->view_picture_was_shown()) {
        const QImage fresh = port->grab().toImage();
        if (const int apart = pixels_apart(fresh, reference))
            difference = failed(QStringLiteral("the view painted afresh"), fresh, QStringLiteral("fresh"), apart);
    }
    // The bands take their lists from the index on even steps, from the walk of the
    // whole lists, shared out in stretches, on odd ones.
    const int bands_from = myGraphicsScene::objects_for_bands;
    myGraphicsScene::objects_for_bands = 0;
    myGraphicsScene::painting_uses_index = step % 2 == 0;
    const QImage banded = port->grab().toImage();
    myGraphicsScene::painting_uses_index = true;
    myGraphicsScene::objects_for_bands = bands_from;
    if (difference.isEmpty())
        if (const int apart = pixels_apart(banded, reference))
        difference = failed(QStringLiteral("the view painted afresh in bands"), banded, QStringLiteral("bands"), apart);
    QRandomGenerator parts(seed * 7919u + quint32(step));
    const QSize size = port->size();
    for (int k = 0; k < repainted_parts && difference.isEmpty() && !size.isEmpty(); ++k) {
        const int w = 1 + int(parts.bounded(quint32(std::min(size.width(), 120))));
        const int h = 1 + int(parts.bounded(quint32(std::min(size.height(), 120))));
        const QRect part(int(parts.bounded(quint32(size.width() - w + 1))),
                         int(parts.bounded(quint32(size.height() - h + 1))), w, h);
        QImage repainted(part.size(), reference.format());
        repainted.fill(Qt::transparent);
        port->render(&repainted, QPoint(), QRegion(part));
        if (const int apart = pixels_apart(repainted, reference.copy(part)))
            difference = failed(QStringLiteral("a repaint of %1,%2 %3x%4 alone")
                                    .arg(part.x())
                                    .arg(part.y())
                                    .arg(part.width())
                                    .arg(part.height()),
                                repainted, QStringLiteral("part"), apart);
    }
    myGraphicsView::view_pictures_kept = true;
    return difference;
}

// What a file does not keep of the links between gates and footprints: each component
// of each document, in list order, with the part its link leads to (whichever of the
// part's gates) and the pad nets a footprint without its gate keeps for its relinking.
QStringList link_lines()
{
    QStringList out;
    for (const myGraphicsView* v : graphic_views) {
        out << v->name;
        for (const myComponent* c : v->components) {
            QString line = c->name + QStringLiteral(" link=");
            if (c->link)
                line += c->link->name + QLatin1Char('|') + QString::number(c->link->idstamp);
            else
                line += QStringLiteral("none");
            if (!c->unlinked_pad_nets.isEmpty()) {
                line += QStringLiteral(" kept");
                for (const qint32 net : c->unlinked_pad_nets) line += QLatin1Char(' ') + QString::number(net);
            }
            out << line;
        }
    }
    return out;
}

// The documents at one length of the history, as the steps left them: what every undo
// back to that length, and every redo up to it, must give again.
struct reference_state
{
    bool known = false;
    QByteArray file;
    QStringList links;
};

// What a run compares besides the whole file undone and redone.
struct run_checks
{
    // After every undo and redo (the user's and the final undoing's), the file and the
    // links as they were when the history last had that length: the reference is the
    // plain record of the documents as the steps were first done, one per history
    // length. (The dumps, which cost many times a save on a large board, are compared
    // when everything is undone and redone.)
    bool each_step = false;
    // The steps start on the board rather than on the first sheet.
    bool start_on_board = false;
    // The dumps name the nodes by their place in the list (much cheaper on a large
    // board; undo puts every record back in its place).
    bool dumps_in_list_order = false;
    random_user::mix mix = random_user::EVERYTHING;
    // The soak's end: the steps stop there and the run ends with its final checks, so
    // that a long run on a busy machine ends when the soak's time is up.
    QDeadlineTimer stop_steps = QDeadlineTimer::Forever;
};

// One run on a fresh window: the file opened, the steps, then all undone and redone and
// the file closed.
run_result run(const QString& path, quint32 seed, int steps, const run_checks& checks = run_checks())
{
    run_result result;
    QElapsedTimer run_clock;
    run_clock.start();
    const QString seed_text =
        ostrel_test::seed_text(seed) + QStringLiteral(" on ") + QFileInfo(path).fileName();
    const auto fail = [&](const QString& when, const QString& what) {
        result.failure = seed_text + QStringLiteral(", ") + when + QStringLiteral(":\n") + what;
        return result;
    };
    const live_counts before_opening = live_now();
    {
        test_window w;
        w->resize(1000, 800);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.window))
            return fail(QStringLiteral("showing"), QStringLiteral("no active window"));
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        message_recorder messages;
        dialog_answers dialogs;
        if (!w->open_file(path) || graphic_views.isEmpty())
            return fail(QStringLiteral("opening"), QStringLiteral("not opened"));
        // The page numbers and the date of the title blocks are filled in as the sheets
        // are first painted, not by an edit.
        win_main::fill_title_blocks();
        const QByteArray original = saved(w.window, QStringLiteral("original"));
        if (original.isEmpty()) return fail(QStringLiteral("saving"), QStringLiteral("nothing written"));
        const auto dumps = [&checks] { return all_dumps(true, checks.dumps_in_list_order); };
        const QStringList original_dumps = dumps();
        QStringList problems = project_problems();
        if (!problems.isEmpty()) return fail(QStringLiteral("as opened"), problems.join('\n'));

        random_user user(w.window, seed, checks.mix);
        user.answer_randomly(dialogs, messages);
        if (checks.start_on_board && board_view) user.make_current(board_view);
        history done;
        const bool trace = qEnvironmentVariableIsSet("OSTREL_SOAK_TRACE");
        // With OSTREL_SOAK_EACH_UNDO, every document as it was before each command of its
        // history was first done, to tell which undo does not give it back (the links,
        // which other documents' steps change, aside).
        const bool each_undo = qEnvironmentVariableIsSet("OSTREL_SOAK_EACH_UNDO");
        QHash<const QUndoCommand*, QStringList> before_command;
        QHash<const QUndoCommand*, QString> command_step;
        QSet<const QUndoCommand*> seen;
        QStringList dumps_now = each_undo ? all_dumps(false) : QStringList();
        // The reference, by history length; the first step starts from the file opened.
        const bool each_step = checks.each_step || qEnvironmentVariableIsSet("OSTREL_SOAK_EACH_STEP");
        const QString saves = qEnvironmentVariable("OSTREL_SOAK_SAVES");
        int saves_written = 0;
        const auto save = [&](const QString& what) {
            const QByteArray file = saved(w.window, QStringLiteral("reference"));
            if (!saves.isEmpty()) {
                QFile out(QDir(saves).filePath(QStringLiteral("%1_%2_%3_%4.xml")
                                                   .arg(seed)
                                                   .arg(QFileInfo(path).completeBaseName())
                                                   .arg(++saves_written, 4, 10, QLatin1Char('0'))
                                                   .arg(what)));
                if (out.open(QIODevice::WriteOnly)) out.write(file);
            }
            return file;
        };
        QVector<reference_state> reference(1);
        if (each_step) reference[0] = {true, original, link_lines()};
        // The documents against the reference of the history's length, if there is one.
        const auto compare_reference = [&](int length, const QString& when) {
            if (!each_step || length >= reference.size() || !reference.at(length).known) return QString();
            const reference_state& r = reference.at(length);
            const QString artifact = QStringLiteral("random_editing_%1_reference").arg(seed);
            const QByteArray now = save(QStringLiteral("compared"));
            QString d = now != r.file ? file_difference(r.file, now, artifact) : QString();
            if (d.isEmpty()) d = dump_difference(r.links.join('\n'), link_lines().join('\n'));
            return d.isEmpty() ? QString()
                               : when + QStringLiteral(" (%1 steps in the history):\n").arg(length) + d;
        };
        for (int i = 0; i < steps && !checks.stop_steps.hasExpired(); ++i) {
            // A macro left open by the last step (a wire being routed) is done from before.
            QSet<const myGraphicsView*> open_macro;
            for (const myGraphicsView* v : graphic_views)
                if (v->undo_stack.count() > v->undo_stack.index() && !v->undo_stack.canRedo())
                    open_macro.insert(v);
            const QString did = user.step();
            ++result.steps;
            if (trace) {
                QStringList stacks;
                for (const myGraphicsView* v : graphic_views)
                    stacks << QStringLiteral("%1 %2/%3")
                                  .arg(v->name)
                                  .arg(v->undo_stack.index())
                                  .arg(v->undo_stack.count());
                const myGraphicsView* current = w->current_graphic_view();
                qInfo("step %d: %s [%s; %s]", i, qPrintable(did), current ? qPrintable(current->name) : "-",
                      qPrintable(stacks.join(QStringLiteral(", "))));
            }
            problems = project_problems();
            if (!problems.isEmpty())
                return fail(QStringLiteral("step %1 (%2)").arg(i).arg(did), problems.join('\n'));
            QElapsedTimer screen_clock;
            screen_clock.start();
            const QString stale = screen_difference(w->current_graphic_view(), seed, i, result.pictures_shown,
                                                    result.pictures_patched);
            result.screen_check_ms += screen_clock.elapsed();
            if (!stale.isEmpty()) return fail(QStringLiteral("step %1 (%2)").arg(i).arg(did), stale);
            const int length_before = done.entries.size();
            const int first_taken = done.take_stock();
            if (each_step) {
                // What was recorded beyond an entry taken out no longer matches the history.
                for (int k = first_taken + 1; k < reference.size(); ++k) reference[k].known = false;
                bool macro_open = false;
                for (const myGraphicsView* v : graphic_views)
                    macro_open = macro_open ||
                                 (v->undo_stack.count() > v->undo_stack.index() && !v->undo_stack.canRedo());
                const int length = done.entries.size();
                if (!macro_open && length != length_before) {
                    if (reference.size() <= length) reference.resize(length + 1);
                    if (reference.at(length).known) {
                        // An undo back to a length the steps had before.
                        const QString d =
                            compare_reference(length, QStringLiteral("step %1 (%2)").arg(i).arg(did));
                        if (!d.isEmpty()) return fail(QStringLiteral("undone by the user"), d);
                    } else {
                        reference[length] = {true, save(QStringLiteral("recorded")), link_lines()};
                    }
                }
            }
            if (!each_undo) continue;
            // A command that a step brings into the history is new unless the step redid
            // it (a new one may take the address of one gone from its stack); only the
            // first of the commands one step pushes starts from the documents before it.
            const bool redid = did.contains(QLatin1String("Redo"));
            bool first = true;
            for (const history::entry& e : done.entries)
                if (!before_command.contains(e.command) || (!redid && !seen.contains(e.command))) {
                    before_command.insert(e.command,
                                          first && !open_macro.contains(e.view) ? dumps_now : QStringList());
                    first = false;
                    command_step.insert(e.command, QStringLiteral("step %1 (%2)").arg(i).arg(did));
                }
            seen.clear();
            for (const history::entry& e : done.entries) seen.insert(e.command);
            dumps_now = all_dumps(false);
        }

        // Everything ended, then everything undone, latest first, with the documents' own
        // Undo, and done again in the order it was done.
        close_popups();
        QList<myGraphicsView*> views = graphic_views;
        for (myGraphicsView* v : views) {
            user.make_current(v);
            user.press_escape();
        }
        problems = project_problems();
        if (!problems.isEmpty()) return fail(QStringLiteral("after Esc"), problems.join('\n'));
        for (myGraphicsView* v : views)
            if (v->undo_stack.count() > v->undo_stack.index() && !v->undo_stack.canRedo())
                return fail(QStringLiteral("after Esc"), v->name + QStringLiteral(": a macro is left open"));
        const QByteArray before_undoing = saved(w.window, QStringLiteral("before_undoing"));
        const QStringList dumps_before_undoing = dumps();
        done.take_stock();
        const QVector<history::entry> steps_done = done.entries;
        QMap<QString, int> kinds;
        for (const history::entry& e : steps_done) ++kinds[e.command->text()];
        QStringList tally;
        for (auto k = kinds.cbegin(); k != kinds.cend(); ++k)
            tally << QStringLiteral("%1 %2").arg(k.value()).arg(k.key());
        qInfo("%s: %d steps in the history: %s", qPrintable(seed_text), int(steps_done.size()),
              qPrintable(tally.join(QStringLiteral(", "))));
        for (int i = steps_done.size(); i-- > 0;) {
            const history::entry& e = steps_done.at(i);
            user.make_current(e.view);
            const int index = e.view->undo_stack.index();
            if (index < 1 || e.view->undo_stack.command(index - 1) != e.command)
                return fail(QStringLiteral("undoing all"),
                            e.view->name + QStringLiteral(": the history is not as done"));
            w->action_undo->trigger();
            if (e.view->undo_stack.index() != index - 1)
                return fail(QStringLiteral("undoing all"),
                            e.view->name + QStringLiteral(": Undo did not step back"));
            problems = project_problems();
            if (!problems.isEmpty())
                return fail(QStringLiteral("undoing all, %1 to go on %2 (%3)")
                                .arg(i)
                                .arg(e.view->name, e.command->text()),
                            problems.join('\n'));
            const QString d =
                compare_reference(i, QStringLiteral("undoing all, %1 on %2").arg(i).arg(e.view->name));
            if (!d.isEmpty()) return fail(QStringLiteral("undoing all"), d);
            if (each_undo) {
                const int at = graphic_views.indexOf(e.view);
                const QStringList expected = before_command.value(e.command);
                if (at >= 0 && at < expected.size()) {
                    const QString d = dump_difference(expected.at(at), all_dumps(false).at(at));
                    if (!d.isEmpty())
                        return fail(QStringLiteral("undoing %1 done at %2")
                                        .arg(e.command->text(), command_step.value(e.command)),
                                    e.view->name + QStringLiteral(": ") + d);
                }
            }
        }
        const QString artifact = QStringLiteral("random_editing_%1").arg(seed);
        QString difference = dumps_difference(original_dumps, dumps(), artifact + QStringLiteral("_undone"));
        if (!difference.isEmpty()) return fail(QStringLiteral("all undone"), difference);
        const QByteArray undone = saved(w.window, QStringLiteral("undone"));
        if (undone != original)
            return fail(QStringLiteral("all undone"),
                        file_difference(original, undone, artifact + "_undone"));

        for (int i = 0; i < steps_done.size(); ++i) {
            const history::entry& e = steps_done.at(i);
            user.make_current(e.view);
            w->action_redo->trigger();
            if (e.view->undo_stack.command(e.view->undo_stack.index() - 1) != e.command)
                return fail(QStringLiteral("redoing all"),
                            e.view->name + QStringLiteral(": Redo did not step on"));
            problems = project_problems();
            if (!problems.isEmpty())
                return fail(QStringLiteral("redoing all, %1 of %2 on %3")
                                .arg(i + 1)
                                .arg(steps_done.size())
                                .arg(e.view->name),
                            problems.join('\n'));
            const QString d = compare_reference(
                i + 1, QStringLiteral("redoing all, %1 on %2").arg(i + 1).arg(e.view->name));
            if (!d.isEmpty()) return fail(QStringLiteral("redoing all"), d);
        }
        difference = dumps_difference(dumps_before_undoing, dumps(), artifact + QStringLiteral("_redone"));
        if (!difference.isEmpty()) return fail(QStringLiteral("all redone"), difference);
        const QByteArray redone = saved(w.window, QStringLiteral("redone"));
        if (redone != before_undoing)
            return fail(QStringLiteral("all redone"),
                        file_difference(before_undoing, redone, artifact + "_redone"));

        // Closed without saving; the window goes with its part preview.
        messages.answer_text(QStringLiteral("&No"));
        w->action_close->trigger();
        if (file_type != FILE_NONE || !graphic_views.isEmpty())
            return fail(QStringLiteral("closing"), QStringLiteral("the file is still open"));
        vector_font_dir.clear();
    }
    delete_copy_lists(clipboard);
    delete_copy_lists(paste_buffer);
    const live_counts left = live_now();
    if (!(left == before_opening))
        return fail(QStringLiteral("closed"),
                    QStringLiteral("left alive: %1 objects, %2 nodes, %3 components")
                        .arg(left.objects - before_opening.objects)
                        .arg(left.nodes - before_opening.nodes)
                        .arg(left.components - before_opening.components));
    result.run_ms = run_clock.elapsed();
    return result;
}

int steps_from_environment(int fallback)
{
    return qEnvironmentVariableIsSet("OSTREL_SOAK_STEPS") ? qEnvironmentVariableIntValue("OSTREL_SOAK_STEPS")
                                                          : fallback;
}

// The offscreen platform says, for every pop-up menu, what it cannot do.
QtMessageHandler qt_handler = nullptr;
void quiet_platform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    qt_handler(type, context, message);
}

} // namespace

class test_random_editing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qt_handler = qInstallMessageHandler(quiet_platform); }
    void init() { reset_program_state(); }
    void cleanup()
    {
        delete_copy_lists(clipboard);
        delete_copy_lists(paste_buffer);
    }

    void random_editing_keeps_the_documents_whole_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<quint32>("seed");
        const struct
        {
            const char* name;
            int file;
            quint32 seed;
        } rows[] = {
            {"example project 1", EXAMPLE_PROJECT, 1u}, {"example project 2", EXAMPLE_PROJECT, 2u},
            {"example project 3", EXAMPLE_PROJECT, 3u}, {"footprint file 4", FOOTPRINT_FILE, 4u},
            {"symbol file 5", SYMBOL_FILE, 5u},
        };
        for (const auto& r : rows) QTest::newRow(r.name) << r.file << seed_or_environment(r.seed);
    }

    void random_editing_keeps_the_documents_whole()
    {
        QFETCH(int, file);
        QFETCH(quint32, seed);
        const run_result r = run(fixture_path(file), seed, steps_from_environment(suite_steps));
        QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));
        // Steps that change nothing shown lay the kept picture down again; steps that
        // change a few records paint it again where they changed, and those pictures
        // too are the walk's and the fresh repaint's.
        qInfo("%d of %d steps showed the kept picture, %d of them painted again where it changed; "
              "the screen checks took %lld of the run's %lld ms",
              r.pictures_shown, r.steps, r.pictures_patched, r.screen_check_ms, r.run_ms);
        QVERIFY(r.pictures_shown > 0);
        QVERIFY(r.pictures_patched > 0);
    }

    // Runs in which a fast way of painting once showed a document other than the one
    // edited: a pin inserted on a node of the footprint file or the board (whatever a
    // node holds is drawn as its terminal), the dashes of the origin lines, a box half
    // off a repaint of part of the view and lines that cross its edge, painted as a
    // whole repaint paints them. Each run goes on a little past the step that showed it.
    void random_editing_paints_what_a_walk_paints_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("steps");
        const struct
        {
            int file;
            quint32 seed;
            int steps;
        } rows[] = {
            {FOOTPRINT_FILE, 10u, 240}, {EXAMPLE_PROJECT, 21u, 40},  {FOOTPRINT_FILE, 22u, 40},
            {EXAMPLE_PROJECT, 24u, 40}, {FOOTPRINT_FILE, 25u, 40},   {FOOTPRINT_FILE, 28u, 40},
            {SYMBOL_FILE, 29u, 40},     {EXAMPLE_PROJECT, 30u, 265}, {FOOTPRINT_FILE, 31u, 280},
        };
        for (const auto& r : rows)
            QTest::addRow("%s seed %u", qPrintable(QFileInfo(fixture_path(r.file)).fileName()), r.seed)
                << r.file << r.seed << r.steps;
    }

    void random_editing_paints_what_a_walk_paints()
    {
        QFETCH(int, file);
        QFETCH(quint32, seed);
        QFETCH(int, steps);
        const run_result r = run(fixture_path(file), seed, steps);
        QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));
        qInfo("%d of %d steps showed the kept picture, %d of them painted again where it changed; "
              "the screen checks took %lld of the run's %lld ms",
              r.pictures_shown, r.steps, r.pictures_patched, r.screen_check_ms, r.run_ms);
    }

    // A board of 2,000 footprints linked to the gates of four sheets (1,900 resistors,
    // and 100 dual op-amps whose two gates stand on neighbouring sheets), whole
    // selections deleted, cut, pasted and brought back by Update Netlist: every undo and
    // redo, the user's and those of the final undoing, gives the file and the links
    // exactly as they were when the history last had its length, and the whole history
    // undone and redone gives the documents' dumps.
    void random_editing_of_a_large_board_undoes_each_step_exactly_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 21") << seed_or_environment(21u);
    }

    void random_editing_of_a_large_board_undoes_each_step_exactly()
    {
        QFETCH(quint32, seed);
        const QString path = QDir(work_directory()).filePath(QStringLiteral("large_board.osp"));
        if (!QFileInfo::exists(path)) QVERIFY(write_large_project(path));
        // Update Netlist finds the footprints of parts whose footprint was deleted.
        pcb_library_dir = source_path(QStringLiteral("Library/PCB"));
        run_checks checks;
        checks.each_step = true;
        checks.start_on_board = true;
        checks.mix = random_user::MANY_PARTS;
        checks.dumps_in_list_order = true;
        const run_result r = run(path, seed, steps_from_environment(large_board_steps), checks);
        pcb_library_dir.clear();
        qInfo("%d of %d steps showed the kept picture, %d of them painted again where it changed; "
              "the screen checks took %lld of the run's %lld ms",
              r.pictures_shown, r.steps, r.pictures_patched, r.screen_check_ms, r.run_ms);
        QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));
    }

    // The long run, outside the suite: new seeds one after the other (from OSTREL_SEED,
    // else 1), each on the next file, until OSTREL_SOAK_SECONDS have passed. A failing
    // run is told and the next seed goes on; the test fails at the end.
    void soak()
    {
        if (!qEnvironmentVariableIsSet("OSTREL_SOAK_SECONDS")) QSKIP("OSTREL_SOAK_SECONDS is not set");
        const qint64 limit = qint64(qEnvironmentVariableIntValue("OSTREL_SOAK_SECONDS")) * 1000;
        const int steps = steps_from_environment(3000);
        QElapsedTimer clock;
        clock.start();
        long total = 0;
        int runs = 0;
        QStringList failures;
        for (quint32 seed = seed_or_environment(1u); clock.elapsed() < limit; ++seed, ++runs) {
            reset_program_state();
            run_checks checks;
            checks.stop_steps = QDeadlineTimer(limit - clock.elapsed());
            const run_result r = run(fixture_path(int(seed % 3)), seed, steps, checks);
            total += r.steps;
            if (!r.failure.isEmpty()) {
                failures << r.failure;
                qWarning("%s", qPrintable(r.failure));
            }
            qInfo("seed %u: %d steps (%d showing the kept picture, %d painted again where it changed), %ld in "
                  "all, %d failed, %lld s",
                  seed, r.steps, r.pictures_shown, r.pictures_patched, total, int(failures.size()), clock.elapsed() / 1000);
        }
        qInfo("%d runs, %ld steps, %d failed", runs, total, int(failures.size()));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n\n"))));
    }
};

OSTREL_TEST_MAIN(test_random_editing)
#include "test_random_editing.moc"
