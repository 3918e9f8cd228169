// The object properties dialog, kind by kind, through the window's Properties command:
// typed input, Return, the object and its undo step; Cancel leaves the document as it
// was. Then its checks (the warnings that keep it open), what an unedited Ok reports,
// the inputs that each document offers, and a character picked into a text that the
// project file keeps.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/character_widget.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/win_object_prop.h"
#include "dialogs/win_unicode_input.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

using namespace ostrel_test;

namespace {

// Tests the properties page of one object by two routes. One goes through a window, where the undo
// step and a dump of the whole document are compared before and after. The other builds the page
// directly on an object in a fixture's view, where the page's result values and warnings are
// checked. One table of kinds feeds both routes, so its makers need a view but no window. Answers
// are queued before a dialog runs, because the call that opens it returns once the dialog has
// closed. The unit and the active view are globals: the unit must be thou before a length is
// typed, and the active view is read after a document is opened.
enum document { SHEET, BOARD, SYMBOL, FOOTPRINT };

// The unit is set after the switch on purpose: init() has already chosen thou, but opening a
// document replaces it. Callers read active_view straight after this call.
void open_document(win_main* w, document d)
{
    switch (d) {
    case SHEET: open_project(w, {DOCUMENT_SCHEMATIC}); break;
    case BOARD: open_project(w, {DOCUMENT_BOARD}); break;
    case SYMBOL: open_symbol_file(w, 1); break;
    case FOOTPRINT: open_footprint_file(w); break;
    }
    // The window takes the stored unit; typed lengths here are in thou: "25" is 2500.
    measure_unit = 2;
}

// The enum value is the index into the array, so both must keep the same order: FOOTPRINT is 3 and
// picks FOOTPRINT_FILE. A new enumerator without an entry here would read past the end.
document_fixture::kind fixture_kind(document d)
{
    const document_fixture::kind kinds[] = {document_fixture::SHEET, document_fixture::BOARD,
                                            document_fixture::SYMBOL_FILE, document_fixture::FOOTPRINT_FILE};
    return kinds[d];
}

// What the user types: the line edit's text replaced, key by key.
void type_into(QLineEdit* edit, const QString& text)
{
    // Select all and Backspace clear the field before anything is typed. With an empty text
    // keyClicks() sends nothing, so the field simply stays empty, which the rows for empty input
    // rely on.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The next entry of a closed combo, as the arrow key gives it.
void next_entry(QComboBox* combo)
{
    // One press moves one entry on from what the object holds, so the expected values count from
    // there: a pen of 1000 becomes 1600 after one press and 2200 after two.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
}

// Return where the focus is, as the user ends the page.
void press_return(QDialog& d)
{
    // A dialog may have no focus widget, and then the key goes to the dialog itself. Either way
    // Return is meant to reach the default button, as QDialog passes on a Return that the focused
    // widget does not use.
    QWidget* focus = d.focusWidget();
    QTest::keyClick(focus ? focus : &d, Qt::Key_Return);
}

// --- Objects of each kind ---

node_data* spot(myGraphicsView* v)
{
    // The place lies away from (0, 0), where make_pin() and make_pad() put their second object, so
    // the two never stand on one node.
    return add_node(v, 20000, 10000);
}

// The pen of 1000 is 10 thou on the page, so typing "25" is a real change to 2500.
object_data* make_wire(myGraphicsView* v)
{
    object_data* w = add_wire(v, LAYER_COPPER_TOP);
    w->penwidth = 1000;
    return w;
}

// Sets corners, size and points together, so one maker serves ellipses, rectangles, polylines,
// polygons and, through make_plane(), ground planes. The rectangle of 20000 by 10000 is the same
// in each form.
object_data* make_outline(myGraphicsView* v, quint8 kind, quint8 layer, double pen, quint8 fill)
{
    object_data* o = add_object(v, kind, layer);
    o->point1 = QPoint(0, 0);
    o->point2 = QPoint(20000, 10000);
    o->width = 20000;
    o->height = 10000;
    o->points = {QPoint(0, 0), QPoint(20000, 0), QPoint(20000, 10000), QPoint(0, 10000)};
    o->penwidth = pen;
    o->fillpolygon = fill;
    return o;
}

// The layer follows the view: normal on a schematic and top silk on a board. This lets the same
// maker serve the board rows and the sheet page that has no mirror box.
object_data* make_text(myGraphicsView* v)
{
    document_fixture d(v, v->scene);
    return d.text(1000, 1000, QStringLiteral("R1"), v->is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP);
}

// Pin 2 is there to collide with: the returned pin is number 1, so typing "2" is refused as taken
// while "1" is its own number and passes.
object_data* make_pin(myGraphicsView* v)
{
    document_fixture d(v, v->scene);
    d.pin(nullptr, d.node(0, 0), 2, QStringLiteral("B"));
    return d.pin(nullptr, spot(v), 1, QStringLiteral("A"));
}

// A part pin keeps its gate in the drill field. An edit of its number or direction must carry that
// field through unchanged, or the pin would end up in another gate.
object_data* make_partpin(myGraphicsView* v)
{
    object_data* p = add_object(v, OBJ_PARTPIN, LAYER_NORMAL);
    p->number = 5;
    p->text = QStringLiteral("Q");
    p->drill = 2; // its gate
    p->textposition = POS_LEFT;
    p->font_height = 8;
    return p;
}

// Returns pad 1 and leaves pad 2 beside it for the duplicate checks. The pad starts square, 6000
// by 6000, so a change of the width alone can be seen.
object_data* make_pad(myGraphicsView* v)
{
    document_fixture d(v, v->scene);
    d.pad(nullptr, d.node(0, 0), 2, 6000, 6000, 3000);
    return d.pad(nullptr, spot(v), 1, 6000, 6000, 3000);
}

object_data* make_via(myGraphicsView* v)
{
    return document_fixture(v, v->scene).via(spot(v), 5000, 2500);
}

// The direction of a port or power port is held in textposition. It is set after the terminal is
// made, since the fixture call is given no direction.
object_data* make_terminal(myGraphicsView* v, quint8 kind, const QString& name, char direction)
{
    object_data* t = document_fixture(v, v->scene).terminal(kind, spot(v), name);
    t->textposition = direction;
    return t;
}

// For a plane, width holds the hatch grid and not a size. It has to be written after
// make_outline(), which puts 20000 there; the outline itself stays in the points.
object_data* make_plane(myGraphicsView* v, qint32 grid)
{
    object_data* g = make_outline(v, OBJ_GROUNDPLANE, LAYER_COPPER_TOP, 1000, 0);
    g->text = QStringLiteral("GND");
    g->width = grid;
    g->height = 0;
    return g;
}

// One kind: the document it stands in, how it is made, the user's edit and what the
// object holds after the change.
struct kind_case
{
    // Serves as the row's name and, with blanks turned into underscores, as part of the picture's
    // file name: "ground plane" gives dialog_object_ground_plane.png. Two cases with one name
    // would write the same picture.
    const char* name;
    document doc;
    const char* title;
    // Returns the object to edit, not yet selected. It may add others beside it, such as a second
    // pin.
    std::function<object_data*(myGraphicsView*)> make;
    // Runs twice in a row of each_kind_through_properties(), before Cancel and again before
    // Return. Each run gets a new page, so it must start from the object's made state and may not
    // remember anything.
    std::function<void(win_object_prop&)> edit;
    // Runs after the change and once more after the redo. A failed comparison in it leaves just
    // this function, so the caller has to look for the failure itself.
    std::function<void(const object_data*)> check;
};

// The list is built at the first call and stays constant after that, so a test may keep a
// reference to an element while its dialogs run.
const QList<kind_case>& kind_cases()
{
    static const QList<kind_case> cases = {
        {"wire", BOARD, "Wire Properties", make_wire,
         [](win_object_prop& d) { type_into(d.pen_width_input->edit, QStringLiteral("25")); },
         [](const object_data* o) { QCOMPARE(o->penwidth, 2500.0); }},
        {"polyline", SHEET, "Polyline Properties",
         [](myGraphicsView* v) { return make_outline(v, OBJ_POLYLINE, LAYER_NORMAL, 1000, 0); },
         [](win_object_prop& d) { next_entry(d.pen_width_input->combo); },
         [](const object_data* o) { QCOMPARE(o->penwidth, 1600.0); }},
        {"ellipse", BOARD, "Circle Properties",
         [](myGraphicsView* v) { return make_outline(v, OBJ_ELLIPSE, LAYER_SILK_TOP, 1000, 0); },
         [](win_object_prop& d) {
             // The click turns the fill on, which must disable the pen width at once, while the
             // page is still open.
             click_button(d.fill_box);
             QVERIFY(!d.pen_width_input->edit->isEnabled());
         },
         [](const object_data* o) {
             QCOMPARE(o->fillpolygon, quint8(1));
             // The disabled input still reports the width it was given: 1000 stays and is not
             // reset to 0.
             QCOMPARE(o->penwidth, 1000.0);
         }},
        {"rectangle", SHEET, "Rectangle Properties",
         [](myGraphicsView* v) { return make_outline(v, OBJ_RECTANGLE, LAYER_NORMAL, 1000, 1); },
         [](win_object_prop& d) {
             // This shape starts filled, so its pen width is disabled. The fill must go off first,
             // or the two arrow keys would have no effect. They then go from 1000 to 1600 to 2200.
             click_button(d.fill_box);
             next_entry(d.pen_width_input->combo);
             next_entry(d.pen_width_input->combo);
         },
         [](const object_data* o) {
             QCOMPARE(o->fillpolygon, quint8(0));
             QCOMPARE(o->penwidth, 2200.0);
         }},
        {"polygon", BOARD, "Polygon Properties",
         [](myGraphicsView* v) { return make_outline(v, OBJ_POLYGON, LAYER_SILK_TOP, 1000, 0); },
         [](win_object_prop& d) { type_into(d.pen_width_input->edit, QStringLiteral("12")); },
         [](const object_data* o) { QCOMPARE(o->penwidth, 1200.0); }},
        {"text", BOARD, "Text Properties", make_text,
         [](win_object_prop& d) {
             // The page must open with the focus in the text, so that the user can type at once.
             QCOMPARE(d.focusWidget(), d.text_edit);
             type_into(d.text_edit, QStringLiteral("VCC"));
             d.font_input->bold_button->click();
             click_button(d.mirror_box);
             // Puts the focus back into the text, so that press_return() sends its key from there
             // whatever control the clicks left focused.
             d.text_edit->setFocus();
         },
         [](const object_data* o) {
             QCOMPARE(o->text, QStringLiteral("VCC"));
             QCOMPARE(o->bold, quint8(1));
             // Only bold was pressed, so italic and the font height must come back as they were.
             QCOMPARE(o->italic, quint8(0));
             QCOMPARE(o->font_height, qint8(10));
             QCOMPARE(o->textmirror, quint8(1));
         }},
        {"pin", SYMBOL, "Pin Properties", make_pin,
         [](win_object_prop& d) {
             // Number 3 is free here. With 2, which the other pin holds, Ok would refuse the page
             // and the change would never be made.
             type_into(d.number_edit, QStringLiteral("3"));
             type_into(d.text_edit, QStringLiteral("CLK"));
             next_entry(d.shape_combo);
             click_button(d.top_button);
         },
         [](const object_data* o) {
             QCOMPARE(o->number, 3);
             QCOMPARE(o->text, QStringLiteral("CLK"));
             QCOMPARE(o->shape, qint8(PIN_LINE));
             QCOMPARE(o->textposition, POS_TOP);
             QCOMPARE(o->font_height, qint8(8));
         }},
        {"partpin", SYMBOL, "Pin Properties", make_partpin,
         [](win_object_prop& d) {
             type_into(d.number_edit, QStringLiteral("6"));
             click_button(d.bottom_button);
         },
         [](const object_data* o) {
             QCOMPARE(o->number, 6);
             QCOMPARE(o->textposition, POS_BOTTOM);
             QCOMPARE(o->drill, 2); // still its gate
         }},
        {"pad", FOOTPRINT, "Pad Properties", make_pad,
         [](win_object_prop& d) {
             type_into(d.number_edit, QStringLiteral("4"));
             type_into(d.pad_via_input->width_input->edit, QStringLiteral("80"));
             next_entry(d.pad_via_input->shape_combo);
         },
         [](const object_data* o) {
             QCOMPARE(o->number, 4);
             QCOMPARE(o->width, 8000);
             // A pad's height does not follow its width: 80 typed as the width gives 8000 by 6000.
             QCOMPARE(o->height, 6000);
             QCOMPARE(o->shape, qint8(PAD_RECTANGLE));
             QCOMPARE(o->drill, 3000);
         }},
        {"via", BOARD, "Via Properties", make_via,
         [](win_object_prop& d) { type_into(d.pad_via_input->width_input->edit, QStringLiteral("60")); },
         [](const object_data* o) {
             QCOMPARE(o->width, 6000);
             // A via has one diameter, so the single typed 60 must reach width and height alike;
             // otherwise the via would no longer be round.
             QCOMPARE(o->height, 6000);
             QCOMPARE(o->drill, 2500);
         }},
        {"port", SHEET, "Module Port Properties",
         [](myGraphicsView* v) { return make_terminal(v, OBJ_PORT, QStringLiteral("IN"), POS_RIGHT); },
         [](win_object_prop& d) {
             // The blanks around the name are trimmed for a port, so " DATA " is stored as "DATA".
             // A plain text keeps its blanks.
             type_into(d.text_edit, QStringLiteral(" DATA "));
             next_entry(d.shape_combo);
             click_button(d.left_button);
         },
         [](const object_data* o) {
             QCOMPARE(o->text, QStringLiteral("DATA"));
             QCOMPARE(o->shape, qint8(PORT_INPUT));
             QCOMPARE(o->textposition, POS_LEFT);
         }},
        // A power port turned upwards keeps its direction.
        {"power", SHEET, "Power Port Properties",
         [](myGraphicsView* v) {
             object_data* p = make_terminal(v, OBJ_POWER, QStringLiteral("VCC"), POS_TOP);
             // On a power port fillpolygon tells whether the name is shown. It starts at 1, so the
             // one click on the box takes it to 0, while the name itself stays.
             p->fillpolygon = 1;
             return p;
         },
         [](win_object_prop& d) {
             next_entry(d.shape_combo);
             click_button(d.show_name_box);
         },
         [](const object_data* o) {
             QCOMPARE(o->shape, qint8(POWER_SIGNAL_GROUND));
             QCOMPARE(o->fillpolygon, quint8(0));
             QCOMPARE(o->textposition, POS_TOP);
             QCOMPARE(o->text, QStringLiteral("VCC"));
         }},
        {"ground plane", BOARD, "Ground Properties", [](myGraphicsView* v) { return make_plane(v, 2500); },
         [](win_object_prop& d) {
             type_into(d.text_edit, QStringLiteral("VCC"));
             type_into(d.pen_width_input->edit, QStringLiteral("15"));
             next_entry(d.grid_combo);
             next_entry(d.style_combo);
         },
         [](const object_data* o) {
             QCOMPARE(o->text, QStringLiteral("VCC"));
             QCOMPARE(o->penwidth, 1500.0);
             // The grid went one entry on, from 2500 to 5000. It comes back in width, just as
             // make_plane() stored it, and the hatch style comes back in shape.
             QCOMPARE(o->width, 5000);
             QCOMPARE(o->shape, qint8(PLANE_MEDIUM));
         }},
    };
    return cases;
}

void add_kind_rows()
{
    // The row carries an index into kind_cases(), because a column's type must be known to Qt's
    // meta-type system, and an int already is.
    QTest::addColumn<int>("index");
    for (int i = 0; i < kind_cases().size(); ++i) QTest::newRow(kind_cases()[i].name) << i;
}

// The fifteen values of an object, for comparing an object before and after.
object_prop_result values_of(const object_data* o)
{
    return object_prop_result::of(o);
}

} // namespace

class test_win_object_prop : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well as before each plain test, so a row does not
    // start from the globals that the row before it left.
    void init()
    {
        reset_program_state();
        // Needed by the tests that build a page without a window. open_document() sets the unit
        // again for the others.
        measure_unit = 2; // thou: "25" is 2500
    }

    // Each kind: Cancel after typing leaves the document; typing and Return give one
    // "Change Object Properties" step that undo takes back and redo brings again.
    void each_kind_through_properties_data() { add_kind_rows(); }
    void each_kind_through_properties()
    {
        QFETCH(int, index);
        const kind_case& c = kind_cases()[index];
        test_window w;
        open_document(w.window, c.doc);
        myGraphicsView* view = active_view;
        object_data* o = c.make(view);
        // Makers write points and sizes after the object is added, so the bounds are worked out
        // here for all objects, the second pin or pad included, before the first check and dump.
        for (object_data* each : view->scene->objects()) each->update_bounds(active_view, file_type);
        select(view, o);
        CHECK_DOCUMENT(view);
        // The dump leaves the selection out, so the later comparisons speak of the document's
        // contents and not of what is selected after an undo.
        const QString before = document_dump(view, without_selection());

        message_recorder messages; // a refused page would otherwise wait for the user
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            // A check that fails inside the edit returns from the edit alone, so Cancel is still
            // pressed and the dialog does not stay open.
            c.edit(static_cast<win_object_prop&>(d));
            static_cast<win_object_prop&>(d).cancel_button->click();
        });
        w->edit_properties();
        QCOMPARE(answers.titles, QStringList({QLatin1String(c.title)}));
        QCOMPARE(answers.results.last(), int(QDialog::Rejected));
        QCOMPARE(view->undo_stack.count(), 0);
        QCOMPARE(document_dump(view, without_selection()), before);

        answers.then([&](QDialog& d) {
            auto& dialog = static_cast<win_object_prop&>(d);
            // Return works through the default button. Cancel must not be an auto-default button,
            // or it would take over Return whenever it has the focus.
            QVERIFY(dialog.ok_button->isDefault() && !dialog.cancel_button->autoDefault());
            const QString file = QStringLiteral("dialog_object_%1.png").arg(QString::fromLatin1(c.name)).replace(' ', '_');
            QCOMPARE(save_and_check_layout(d, file), QString());
            // The same edit again, on a new page. It gives the expected values only because the
            // cancelled run left the object untouched.
            c.edit(dialog);
            press_return(d);
        });
        w->edit_properties();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(answers.results.last(), int(QDialog::Accepted));
        QCOMPARE(view->undo_stack.count(), 1);
        QCOMPARE(view->undo_stack.text(0), QStringLiteral("Change Object Properties"));
        c.check(o);
        // A failed QCOMPARE in check() has returned from that function only. Without this line the
        // test would go on to undo and redo a wrong change and report failures that follow from
        // the first.
        if (QTest::currentTestFailed()) return;
        CHECK_DOCUMENT(view);
        const QString after = document_dump(view, without_selection());

        undo_step(view);
        CHECK_DOCUMENT(view);
        // The whole document is compared, not just the edited fields, so a side effect on another
        // object that undo forgets shows up too. An empty difference means equal dumps.
        QCOMPARE(dump_difference(before, document_dump(view, without_selection())), QString());
        redo_step(view);
        CHECK_DOCUMENT(view);
        // Reads through the pointer from before the undo, so the test relies on undo and redo
        // changing the object in place and not replacing it.
        c.check(o);
        QCOMPARE(dump_difference(after, document_dump(view, without_selection())), QString());
    }

    // Ok without an edit reports no change for any kind, except where the page shows
    // less than the object holds: a pen width's fraction and a hatch grid of no entry.
    void an_unedited_ok_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("changed");
        for (int i = 0; i < kind_cases().size(); ++i) QTest::newRow(kind_cases()[i].name) << i << false;
        QTest::newRow("wire of 1500.5") << -1 << true;
        QTest::newRow("plane grid 1234") << -2 << true;
    }
    // Rows with an index from 0 up take a kind from the table. The two negative ones are special
    // objects on a board: -1 is the wire whose pen has a fraction, -2 the plane whose grid is in
    // no list.
    void an_unedited_ok()
    {
        QFETCH(int, index);
        QFETCH(bool, changed);
        const document doc = index >= 0 ? kind_cases()[index].doc : BOARD;
        document_fixture f(fixture_kind(doc));
        object_data* o = index >= 0 ? kind_cases()[index].make(f.view) : index == -1 ? make_wire(f.view)
                                                                                     : make_plane(f.view, 1234);
        if (index == -1) o->penwidth = 1500.5;
        win_object_prop dialog(nullptr, modal_dialog_flags, o);
        dialog_answers answers;
        answers.then([&](QDialog&) { dialog.ok_button->click(); });
        QCOMPARE(run_dialog(dialog), int(QDialog::Accepted));
        QCOMPARE(dialog.is_changed(), changed);
        // The page shows 1500.5 as 15 thou and reads it back as 1500.0. The half unit that is lost
        // is what counts as a change.
        if (index == -1) QCOMPARE(dialog.values.penwidth, 1500.0);
        // A grid of 1234 matches no entry, so the page reports 1000 even though nobody touched the
        // combo.
        if (index == -2) QCOMPARE(dialog.values.width, 1000);
    }

    // The checks of Ok: each failure shows its warning without parent and keeps the
    // page open; the cases beside them pass.
    void the_checks_of_ok_data()
    {
        QTest::addColumn<int>("doc");
        QTest::addColumn<int>("kind");
        // Plain input goes into the number, or into the text where the page has no number. A
        // prefix sends it to a length instead: "w:2000" types 2000 as the width, "h:0" types 0 as
        // the height.
        QTest::addColumn<QString>("typed");
        // The expected warning. Empty means that Ok must accept the page without a message.
        QTest::addColumn<QString>("warning");
        const QString empty_text = QStringLiteral("Text can't be empty");
        const QString empty_number = QStringLiteral("Number can't be empty");
        const QString taken = QStringLiteral("Duplicated Number. Change it.");
        QTest::newRow("empty text") << int(BOARD) << int(OBJ_TEXT) << QString() << empty_text;
        // Blanks count as content for a text and are kept as typed. In the port and power rows
        // below they are trimmed first, which leaves nothing and brings the warning.
        QTest::newRow("text of blanks") << int(BOARD) << int(OBJ_TEXT) << QStringLiteral("   ") << QString();
        QTest::newRow("port of blanks") << int(SHEET) << int(OBJ_PORT) << QStringLiteral("   ") << empty_text;
        QTest::newRow("power of blanks") << int(SHEET) << int(OBJ_POWER) << QStringLiteral(" ") << empty_text;
        QTest::newRow("pin: own number") << int(SYMBOL) << int(OBJ_PIN) << QStringLiteral("1") << QString();
        QTest::newRow("pin: another pin's") << int(SYMBOL) << int(OBJ_PIN) << QStringLiteral("2") << taken;
        // Part pins share the numbers of pins in this check: 5 belongs to the part pin that the
        // test adds to each fixture.
        QTest::newRow("pin: a partpin's") << int(SYMBOL) << int(OBJ_PIN) << QStringLiteral("5") << taken;
        QTest::newRow("pin: empty") << int(SYMBOL) << int(OBJ_PIN) << QString() << empty_number;
        QTest::newRow("footprint pad: empty") << int(FOOTPRINT) << int(OBJ_PAD) << QString() << empty_number;
        QTest::newRow("footprint pad: taken") << int(FOOTPRINT) << int(OBJ_PAD) << QStringLiteral("2") << taken;
        QTest::newRow("board pad: empty is 0") << int(BOARD) << int(OBJ_PAD) << QString() << QString();
        // On a board two free pads may have the same number, while a footprint file refuses it.
        QTest::newRow("board pad: taken") << int(BOARD) << int(OBJ_PAD) << QStringLiteral("2") << QString();
        // 2000 thou is 200000 in stored units and is refused, whereas the 80 thou typed in the pad
        // case is accepted.
        QTest::newRow("pad width") << int(FOOTPRINT) << int(OBJ_PAD) << QStringLiteral("w:2000")
                                   << QStringLiteral("Pad width parameter is not valid.");
        QTest::newRow("pad height") << int(FOOTPRINT) << int(OBJ_PAD) << QStringLiteral("h:0")
                                    << QStringLiteral("Pad height parameter is not valid.");
        QTest::newRow("via diameter") << int(BOARD) << int(OBJ_VIA) << QStringLiteral("w:2000")
                                      << QStringLiteral("Via Diameter parameter is not valid.");
        QTest::newRow("wire pen width") << int(BOARD) << int(OBJ_WIRE) << QStringLiteral("w:20000")
                                        << QStringLiteral("Pen width parameter is not valid.");
        // A plane's spacing is edited in the pen width input, so a bad value brings the pen
        // width's warning.
        QTest::newRow("plane spacing") << int(BOARD) << int(OBJ_GROUNDPLANE) << QStringLiteral("w:20000")
                                       << QStringLiteral("Pen width parameter is not valid.");
    }
    void the_checks_of_ok()
    {
        QFETCH(int, doc);
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        document_fixture f(fixture_kind(document(doc)));
        make_partpin(f.view); // number 5
        object_data* o = nullptr;
        switch (kind) {
        case OBJ_TEXT: o = make_text(f.view); break;
        case OBJ_PORT: o = make_terminal(f.view, OBJ_PORT, QStringLiteral("P"), POS_RIGHT); break;
        case OBJ_POWER: o = make_terminal(f.view, OBJ_POWER, QStringLiteral("P"), POS_LEFT); break;
        case OBJ_PIN: o = make_pin(f.view); break;
        case OBJ_PAD: o = make_pad(f.view); break;
        case OBJ_VIA: o = make_via(f.view); break;
        case OBJ_WIRE: o = make_wire(f.view); break;
        default: o = make_plane(f.view, 1000); break;
        }
        // Taken before the page exists, to show later that a refused Ok has not put the typed
        // number or text into the result.
        const object_prop_result before = values_of(o);
        win_object_prop dialog(nullptr, modal_dialog_flags, o);
        message_recorder messages;
        dialog_answers answers;
        answers.then([&](QDialog&) {
            if (typed.startsWith(QLatin1String("w:")) || typed.startsWith(QLatin1String("h:"))) {
                // Wires and planes have no pad and via input, so they keep this default. Pads and
                // vias replace it with the width or height input that the prefix names.
                layout_length* input = dialog.pen_width_input;
                if (dialog.pad_via_input)
                    input = typed.startsWith('h') ? dialog.pad_via_input->height_input
                                                  : dialog.pad_via_input->width_input;
                type_into(input->edit, typed.mid(2));
            } else {
                // A pin's page has both a number and a text. The number is preferred, since that
                // is what the pin rows test.
                type_into(dialog.number_edit ? dialog.number_edit : dialog.text_edit, typed);
            }
            dialog.ok_button->click();
            if (!warning.isEmpty()) {
                // Still open, with what was typed.
                QVERIFY(dialog.isVisible());
                QCOMPARE(dialog.values.number, before.number);
                QCOMPARE(dialog.values.text, before.text);
            }
        });
        const int result = run_dialog(dialog);
        if (warning.isEmpty()) {
            QCOMPARE(messages.count(), 0);
            QCOMPARE(result, int(QDialog::Accepted));
            // An empty number on a board pad is stored as 0, which is also what toInt() gives for
            // an empty string.
            if (kind == OBJ_PAD) QCOMPARE(dialog.values.number, typed.toInt());
            if (kind == OBJ_TEXT) QCOMPARE(dialog.values.text, typed);
        } else {
            // The warning leaves the page open and the answer presses nothing more, so the run
            // ends without an accepted Ok.
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, warning);
            QCOMPARE(messages.last().title, QStringLiteral("Warning"));
            QCOMPARE(messages.last().icon, QMessageBox::Warning);
            QVERIFY(!messages.last().parent);
            QVERIFY(messages.last().buttons.isEmpty());
        }
    }

    // What each document offers: pen weights for schematic lines and shapes but a typed
    // width for wires; no mirror for schematic texts, whose flag comes back unchanged; a
    // filled shape's pen width disabled until the fill is off; a component's pad number
    // fixed in a project.
    void inputs_follow_the_document()
    {
        {
            // The braces end each fixture before the next is made. The pages are declared after
            // the fixture and so are destroyed before it, while the objects they were given still
            // exist.
            document_fixture sheet(document_fixture::SHEET);
            object_data* wire = make_wire(sheet.view);
            win_object_prop wire_page(nullptr, modal_dialog_flags, wire);
            QVERIFY(!wire_page.pen_width_input->combo_mode);
            win_object_prop line_page(nullptr, modal_dialog_flags,
                                      make_outline(sheet.view, OBJ_POLYLINE, LAYER_NORMAL, 1600, 0));
            QVERIFY(line_page.pen_width_input->combo_mode);
            // A stored pen of 1600 has to come up as its named weight, the same entry that one
            // arrow key reaches from 1000.
            QCOMPARE(line_page.pen_width_input->combo->currentText(), QStringLiteral("SemiBold"));

            object_data* text = make_text(sheet.view);
            // Set to 1 because this page has no box for it: a result that fell back to 0 would
            // silently turn the mirroring off.
            text->textmirror = 1;
            win_object_prop text_page(nullptr, modal_dialog_flags, text);
            QVERIFY(!text_page.mirror_box);
            QVERIFY(text_page.keyboard_button->autoRaise() && !text_page.keyboard_button->isCheckable());
            dialog_answers answers;
            answers.then([&](QDialog&) { text_page.ok_button->click(); });
            QCOMPARE(run_dialog(text_page), int(QDialog::Accepted));
            QCOMPARE(text_page.values.textmirror, quint8(1));
            QVERIFY(!text_page.is_changed());
        }
        {
            document_fixture board(document_fixture::BOARD);
            object_data* filled = make_outline(board.view, OBJ_RECTANGLE, LAYER_SILK_TOP, 1000, 1);
            win_object_prop page(nullptr, modal_dialog_flags, filled);
            QVERIFY(!page.pen_width_input->combo_mode);
            QVERIFY(!page.pen_width_input->edit->isEnabled());
            QVERIFY(!page.pen_width_input->unit_label->isEnabled());
            // Changes the box from code and not by a click, so the input has to follow the box's
            // state, however it was changed.
            page.fill_box->setChecked(false);
            QVERIFY(page.pen_width_input->edit->isEnabled());

            // The pad of a component has its number fixed on a board, while a pad without a
            // component, made below, can be renumbered.
            myComponent* part = add_component(board.view, OBJ_PAD, LAYER_COPPER_TOP);
            win_object_prop owned(nullptr, modal_dialog_flags, part->objects.first());
            QVERIFY(!owned.number_edit->isEnabled());
            win_object_prop free_pad(nullptr, modal_dialog_flags, make_pad(board.view));
            QVERIFY(free_pad.number_edit->isEnabled());
        }
        {
            document_fixture footprint(document_fixture::FOOTPRINT_FILE);
            // The same kind of component pad as on the board, but in a footprint file its number
            // can be edited.
            myComponent* part = add_component(footprint.view, OBJ_PAD, LAYER_COPPER_TOP);
            win_object_prop pad_page(nullptr, modal_dialog_flags, part->objects.first());
            QVERIFY(pad_page.number_edit->isEnabled());
        }
    }

    // The orientation cross shows the direction's picture, for pins and for ports, and
    // follows the button that is checked.
    void the_orientation_picture()
    {
        document_fixture sheet(document_fixture::SHEET);
        // Both sides are brought to one format first, because QImage treats images of different
        // formats as unequal even when they look the same.
        const auto shows = [](const win_object_prop& d, const char* resource) {
            return d.orientation_picture->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32) ==
                   QImage(QLatin1String(resource)).convertToFormat(QImage::Format_ARGB32);
        };
        object_data* pin = make_pin(sheet.view);
        pin->textposition = POS_BOTTOM;
        win_object_prop pin_page(nullptr, modal_dialog_flags, pin);
        QVERIFY(pin_page.bottom_button->isChecked());
        QVERIFY(pin_page.top_button->text().isEmpty());
        QVERIFY(shows(pin_page, ":/Resources/pin_b.png"));
        // The picture has to change at the click, without Ok.
        click_button(pin_page.right_button);
        QVERIFY(shows(pin_page, ":/Resources/pin_r.png"));

        object_data* port = make_terminal(sheet.view, OBJ_PORT, QStringLiteral("IN"), POS_TOP);
        win_object_prop port_page(nullptr, modal_dialog_flags, port);
        QVERIFY(shows(port_page, ":/Resources/port_t.png"));
        click_button(port_page.left_button);
        QVERIFY(shows(port_page, ":/Resources/port_l.png"));
    }

    // An ident or a value has no page: an empty dialog without buttons, which closing
    // leaves without a change; Properties then pushes nothing.
    void idents_have_no_page()
    {
        test_window w;
        open_symbol_file(w.window, 1);
        myGraphicsView* view = active_view;
        object_data* ident = add_object(view, OBJ_IDENT, LAYER_NORMAL);
        select(view, ident);
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            QVERIFY(d.findChildren<QPushButton*>().isEmpty());
            QVERIFY(d.findChildren<QGroupBox*>().isEmpty());
            QVERIFY(!static_cast<win_object_prop&>(d).is_changed());
            // With no button to press, closing the window is the way out, and QDialog reports that
            // as Rejected.
            d.close();
        });
        w->edit_properties();
        QCOMPARE(answers.results, QList<int>({QDialog::Rejected}));
        QCOMPARE(view->undo_stack.count(), 0);
    }

    // Properties opens only on one object alone: with a component beside it, or with
    // two objects, nothing opens.
    void properties_of_one_object_only()
    {
        test_window w;
        open_document(w.window, BOARD);
        myGraphicsView* view = active_view;
        object_data* wire = make_wire(view);
        select(view, wire);
        select(view, add_component(view, OBJ_PAD, LAYER_COPPER_TOP));
        dialog_answers answers;
        w->edit_properties();
        // The flag on the component and the list in the view both record the selection, so both
        // are cleared. The wire stays selected, and the via added next makes two objects.
        view->selected_components.first()->selected = 0;
        view->selected_components.clear();
        select(view, make_via(view));
        w->edit_properties();
        // Covers both calls above, since a dialog opened by either would have left its title here.
        QVERIFY(answers.titles.isEmpty());
    }

    // The keyboard button puts Ω into the text at its cursor; the change is one step,
    // and the project file keeps the character.
    void a_picked_character_is_saved()
    {
        test_window w;
        open_document(w.window, BOARD);
        myGraphicsView* view = active_view;
        object_data* text = make_text(view);
        text->text = QStringLiteral("10k");
        text->update_bounds(active_view, file_type);
        select(view, text);
        dialog_answers answers;
        // The first answer is still running when the second one starts: the click on the keyboard
        // button opens the picker and waits for it. Both must therefore be queued before
        // Properties is called.
        answers.then([&](QDialog& d) {
            auto& dialog = static_cast<win_object_prop&>(d);
            // Position 3 is the end of "10k", so the character is expected after the k.
            dialog.text_edit->setCursorPosition(3);
            dialog.keyboard_button->click();
            // Runs once the picker has closed: the text's background must then match the page's
            // own.
            QCOMPARE(dialog.text_edit->palette().color(QPalette::Base), dialog.palette().color(QPalette::Base));
            press_return(d);
        });
        answers.then([&](QDialog& d) {
            auto& picker = static_cast<win_unicode_input&>(d);
            QCOMPARE(picker.parentWidget()->windowTitle(), QStringLiteral("Text Properties"));
            // The double click inserts the character and leaves the picker open, so Escape is
            // needed to close it. Closing it this way must not take the character back.
            QTest::mouseDClick(picker.character_widget, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        w->edit_properties();
        QCOMPARE(answers.titles, QStringList({"Text Properties", "Insert Character"}));
        // Results come in the order of closing and titles in the order of opening, so the picker's
        // Rejected stands before the page's Accepted.
        QCOMPARE(answers.results, QList<int>({QDialog::Rejected, QDialog::Accepted}));
        const QString ohm = QString::fromUtf8("10kΩ");
        QCOMPARE(text->text, ohm);
        QCOMPARE(view->undo_stack.count(), 1);

        const QString path = QDir(work_directory()).filePath(QStringLiteral("ohm.osp"));
        QVERIFY(w->save_file(path));
        QVERIFY(w->open_file(path));
        // Opening the file replaces the document, so from here on the board is read through
        // board_view and not through the earlier view and text pointers.
        QVERIFY(board_view);
        QStringList texts;
        for (const object_data* o : board_view->scene->objects())
            if (o->type == OBJ_TEXT) texts << o->text;
        // Exactly one text is expected, so a text that was lost, doubled or saved in a wrong
        // encoding fails here.
        QCOMPARE(texts, QStringList({ohm}));
    }
};

OSTREL_TEST_MAIN(test_win_object_prop)
#include "test_win_object_prop.moc"
