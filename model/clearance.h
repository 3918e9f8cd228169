// Copper clearance: the shape each copper object takes for a test, the pair test that
// decides whether two objects keep their distance, and the board passes built on it.
//
// All distances are compared as squares of 64-bit integers, and a distance exactly equal
// to the margin is a violation. With the three active clearances at 0 the same test says
// whether two objects touch (nets, islands, the fill's probe).
//
// The board passes walk the scene they are given. While a copper_index_scope
// (model/copper_index.h) is alive for that scene, they ask its index for the objects near the one tested
// instead of walking the whole list; the answers are the same.
#pragma once

#include <QList>
#include <QPoint>
#include <QVector>
#include <QtGlobal>

class myGraphicsScene;
struct node_data;
struct object_data;

// --- Settings, program-wide. Every new board view resets them; the DRC dialog sets
// them; touch tests run with the three active values at 0 and restore them. ---
extern qint32 line_to_line; // neither object is a pad or via
extern qint32 line_to_via;  // exactly one is
extern qint32 via_to_via;   // both are
extern qint32 check_line_to_line;
extern qint32 check_line_to_via;
extern qint32 check_via_to_via;
extern quint8 realtime_drc;     // routing tests each committed segment
extern quint8 insulation_check; // routing also tests low insulation

// The values every new board view starts with.
void reset_clearance_settings();

// Saves the three active clearances, sets them to 0 and puts them back when it goes:
// the form every touch test takes.
class touch_clearances
{
public:
    touch_clearances();
    ~touch_clearances();
    touch_clearances(const touch_clearances&) = delete;
    touch_clearances& operator=(const touch_clearances&) = delete;

private:
    qint32 saved_[3];
};

// The largest of the three active clearances: no pair whose bounds are further apart
// than this can fail a test.
qint64 widest_clearance();

// --- Shapes ---
// The form an object takes for a test. Its radius or half width is not part of the
// shape: it is added to the pair's margin when the shape is loaded.
enum clearance_shape : char {
    SHAPE_NONE = 0,
    SHAPE_CIRCLE = 'C',  // a centre point
    SHAPE_SEGMENT = 'L', // a thick segment between two ends
    SHAPE_POLYGON = 'P', // a point list, open or closed, filled or not
    SHAPE_TEXT = 'T',    // the dots and stroke ends of a stroke-font layout
};

// One of the two shape slots. Each keeps its own scratch lists, rebuilt for every test.
struct clearance_slot
{
    char shape = SHAPE_NONE;
    QPoint p1, p2;                  // circle centre; segment ends
    const QPoint* points = nullptr; // polygon vertices (the object's or scratch)
    int count = 0;
    bool closed = false;
    bool filled = false;
    QVector<QPoint> scratch;           // rectangle, ellipse and pad outlines
    QVector<QPoint> dots, stroke_ends; // text layout
};

// Each thread has its own slots and margin: a pass may test pairs on several threads at
// once (the clearances themselves are read only while it runs).
extern thread_local clearance_slot clearance_slot_a;
extern thread_local clearance_slot clearance_slot_b;
// The margin of the pair being tested, and its square once both slots are loaded.
extern thread_local qint64 clearance_margin;
extern thread_local qint64 clearance_margin_squared;

// Fill slot A or B from the object and add its half width to clearance_margin; the
// letter of the shape, or SHAPE_NONE for an object that can never collide.
char load_clearance_shape_a(const object_data* object);
char load_clearance_shape_b(const object_data* object);

// --- Pair tests on the two slots, true when clear (A first, B second) ---
bool clear_circle_circle();
bool clear_circle_segment();
bool clear_segment_circle();
bool clear_segment_segment();
bool clear_circle_polygon();
bool clear_polygon_circle();
bool clear_segment_polygon();
bool clear_polygon_segment();
bool clear_polygon_polygon();
bool clear_circle_text();
bool clear_text_circle();
bool clear_segment_text();
bool clear_text_segment();
bool clear_text_polygon();
bool clear_polygon_text();
bool clear_text_text();
// Whether segment a1-a2 crosses segment b1-b2; parallel and collinear ones never do.
bool segments_cross(QPoint a1, QPoint a2, QPoint b1, QPoint b2);

// True when a and b keep their clearance (or cannot collide), false for a violation.
// Reads both objects' bounds, which must be up to date.
bool objects_keep_clearance(const object_data* a, const object_data* b);

// --- Board passes on a board's scene (the forms on the current document, with what
// they show, are in editor/board_passes.h) ---
// Clears every mark of the scene's objects and of the nodes, and marks both objects of
// every pair of copper objects of different nets that fails the test.
void mark_clearance_violations(myGraphicsScene* scene, const QList<node_data*>& nodes);
// Every copper object of the scene of another net keeps clearance from the object (which
// need not be in the scene: routing passes the segment being drawn, the fill its probe).
// True for a null scene.
bool object_clear_of_other_nets(const myGraphicsScene* scene, const object_data* object);
// The same with the clearances at 0: the object touches no copper of another net.
bool object_apart_from_other_nets(const myGraphicsScene* scene, const object_data* object);
// With the clearances at 0: the object touches copper of its own net (false for a null
// scene).
bool object_touches_same_net(const myGraphicsScene* scene, const object_data* object);
