// The document invariant checker, the canonical dump and the undo round trip that every
// editor test runs its commands through.
//
//     document_fixture doc(document_fixture::BOARD);
//     ... build with doc.node(), doc.wire(), ...
//     CHECK_DOCUMENT(doc.view);                       // after any change
//     ROUND_TRIP(doc.view, [&] { doc.view->undo_stack.push(new add_object(o)); });
//
// ROUND_TRIP pushes, then undoes and redoes twice like the window's undo driver, runs
// the checker after every step and compares dumps: every redo gives the document after
// the push, every undo the document before it (the selection aside: an undo selects
// what the undone commands select).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class myGraphicsView;

namespace ostrel_test {

// What is wrong with one document's links, one line per fault; empty when it holds:
// - every object of the scene stands in it once, with a known kind;
// - every listed node is listed once; its terminal is a pin, pad, via, port or power
//   object of the scene standing on it; its wires are scene wires ending at it, each
//   listed once;
// - every scene wire has two listed nodes that both list it; every terminal standing on
//   a node is that node's terminal;
// - the selection lists hold only what may be selected, each once: selected free
//   objects of the scene, selected listed components (never the library part), listed
//   nodes; every selected free object is listed;
// - every object of a listed component is in the scene and owned by it, and every owned
//   object of the scene belongs to a listed component that lists it;
// - the edit targets name records of the document.
QStringList document_problems(const myGraphicsView* view);
// Across the documents: every listed component's link is null or names a component
// listed in one of them, and each is sound. Without the documents, those of the
// program's graphic_views (support/document_check_window.cpp).
QStringList project_problems(const QList<myGraphicsView*>& views);
QStringList project_problems();

// The step through the main window's undo driver when the view is its current document;
// false, with nothing done, otherwise (and always in a test without the window).
bool window_undo_step(myGraphicsView* view, bool undo);

struct dump_options
{
    bool selection = true; // the selection lists and flags
    bool links = true;     // the gate and footprint links
    // A link named by the part it leads to, not by which of the part's gates: a footprint
    // may link any gate of its part, and relinking takes the last one of the sheets.
    bool linked_gate = true;
    bool object_order = true; // the scene's order (else the objects sorted)
    // What the net passes, the highlights and the ground-plane fill compute afresh
    // whenever they run: the nets, islands, marks and fill lines.
    bool computed = true;
    // What a file does not keep and means nothing where it is: the two points of the
    // objects placed otherwise (pins, pads, vias, ports and power symbols stand on a
    // node, lines, polygons and ground planes keep a list of points), and the gate
    // number of a part of one gate.
    bool unsaved = true;
    // Nodes named by their place in the node list, nodes and components in list order:
    // for a document compared with itself later in its own history, where an undo puts
    // every record back in its place (and the files keep that order too). Much cheaper
    // on a large document than the names made from what stands on each node.
    bool list_order = false;
};
// The document as text, the same for two documents that hold the same records linked
// the same way, whatever the order of the node and component lists (unless list_order
// asks for it) and whatever the addresses.
QString document_dump(const myGraphicsView* view, const dump_options& options = dump_options());

// Where two dumps part: the first line that differs, both ways; empty when they agree.
QString dump_difference(const QString& expected, const QString& actual);

// One step of the view's undo stack the way the window's undo driver takes it (cancel,
// updates off, deselect all, undo or redo, updates on); through the window itself when
// the view is its current document.
void undo_step(myGraphicsView* view);
void redo_step(myGraphicsView* view);

// A step just pushed, undone and redone twice through undo_step and redo_step: the
// document sound at each, undone to `before` and redone to what it was after the step
// (dumps without the selection). Failures are reported through QTest.
void check_undo_redo(myGraphicsView* view, const QString& before);

// The round trip described above; failures are reported through QTest. The push runs
// with the view active. A prepared document is one its pusher linked to the records
// to come already (a terminal stood on its node, a wire put in its nodes' lists): it is
// then neither checked nor compared before the push.
void round_trip(myGraphicsView* view, const std::function<void()>& push, bool prepared = false);

// How many objects of the kind the view's scene holds.
int count_kind(const myGraphicsView* view, quint8 kind);

// Bounds of every object and component of the view, as the painter and the picks need
// them after a fixture built records by hand.
void bound_all(myGraphicsView* view);

// Dump options that leave the selection out (undo restores records, not what was picked).
dump_options without_selection();
// Dump options for comparing a project with itself saved and opened again: what a file
// keeps, without the selection, the order of the objects within a layer and what is
// computed afresh (the ground planes' fill, which the file keeps, is then left to a
// comparison of its own).
dump_options as_saved();

} // namespace ostrel_test

// Fails with the first differing lines of two document dumps.
#define COMPARE_DUMPS(expected, actual)                                                                      \
    do {                                                                                                     \
        const QString difference_ = ostrel_test::dump_difference(expected, actual);                          \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                            \
    } while (0)

#define CHECK_DOCUMENT(view)                                                                                 \
    do {                                                                                                     \
        const QStringList problems_ = ostrel_test::document_problems(view);                                  \
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(QLatin1Char('\n'))));                        \
    } while (0)

#define CHECK_PROJECT()                                                                                      \
    do {                                                                                                     \
        const QStringList problems_ = ostrel_test::project_problems();                                       \
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(QLatin1Char('\n'))));                        \
    } while (0)

#define ROUND_TRIP(view, push)                                                                               \
    do {                                                                                                     \
        ostrel_test::round_trip(view, push);                                                                 \
        if (QTest::currentTestFailed()) return;                                                              \
    } while (0)

#define ROUND_TRIP_PREPARED(view, push)                                                                      \
    do {                                                                                                     \
        ostrel_test::round_trip(view, push, true);                                                           \
        if (QTest::currentTestFailed()) return;                                                              \
    } while (0)
