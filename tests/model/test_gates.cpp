// Gates of multi-gate parts: links between gates and footprints by idstamp, part-wide
// properties copied to the sister gates (their labels measured on their own sheets),
// the list of gates not placed yet, and the gate letters.
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/gates.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QRegularExpression>

using namespace ostrel_test;

namespace {

struct sheet : document_fixture
{
    sheet(myGraphicsView* v) : document_fixture(v, v->scene) {}

    myComponent* part(const QString& ident, qint32 idstamp, int partcount = 1, int gate = 1)
    {
        myComponent* c = component(ident.left(1), ident, QStringLiteral("V"));
        c->idstamp = idstamp;
        c->partcount = partcount;
        c->part = gate;
        return c;
    }
    // An ident or value label of the component, bounded on this sheet.
    object_data* label(myComponent* c, quint8 kind, int x, int y)
    {
        make_active();
        object_data* o = object(kind, is_schematic() ? LAYER_NORMAL : LAYER_SILK_TOP);
        o->point1 = QPoint(x, y);
        o->font_height = 8;
        o->textposition = POS_RIGHT;
        c->append_object(o);
        o->update_bounds(active_view, file_type);
        return o;
    }
    bool is_schematic() const { return view->is_schematic; }
};

myComponent* gate_of(int sheet_index, const QString& ident)
{
    for (myComponent* c : schematic_views.at(sheet_index)->components)
        if (c->name == ident) return c;
    return nullptr;
}

} // namespace

class test_gates : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // The example's dual op-amp: gate B on the supply sheet, gate A on the indicator
    // sheet, one SOIC-8 on the board.
    void both_gates_of_the_dual_op_amp_link_to_its_footprint()
    {
        test_window w;
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        QCOMPARE(messages.count(), 0);
        myComponent* gate_b = gate_of(0, QStringLiteral("U1"));
        myComponent* gate_a = gate_of(1, QStringLiteral("U1"));
        QVERIFY(gate_a && gate_b);
        QCOMPARE(gate_a->part, 1);
        QCOMPARE(gate_b->part, 2);
        myComponent* footprint = nullptr;
        for (myComponent* c : board_view->components)
            if (c->name == QLatin1String("U1")) footprint = c;
        QVERIFY(footprint);
        // Opening linked them; linking again changes nothing.
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(gate_a->link, footprint);
            QCOMPARE(gate_b->link, footprint);
            // The footprint points at the gate met last: sheet order, then list order.
            QCOMPARE(footprint->link, gate_a);
            w->link_components();
        }
        // Every other part has its own footprint, and it points back.
        for (const myGraphicsView* v : schematic_views)
            for (const myComponent* c : v->components) {
                QVERIFY2(c->link, qPrintable(c->name));
                QCOMPARE(c->link->name, c->name);
                if (c->partcount == 1) QCOMPARE(c->link->link, c);
            }
        // The labels show the gate letter after the ident.
        for (myComponent* gate : {gate_a, gate_b})
            for (const object_data* o : gate->objects)
                if (o->type == OBJ_IDENT) QCOMPARE(o->text, QStringLiteral("U1") + gate_letter(gate->part));
        // Both gates are placed: nothing to offer.
        w->part_available();
        QVERIFY(w->unplaced_gates.idents.isEmpty());
        vector_font_dir.clear();
    }

    void linking_by_plain_equality()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        sheet s(schematic_views[0]), b(board_view);
        myComponent* zero_gate = s.part(QStringLiteral("X1"), 0);
        myComponent* negative_gate = s.part(QStringLiteral("X2"), -4);
        myComponent* lonely_gate = s.part(QStringLiteral("R1"), 3);
        myComponent* zero_fp = b.part(QStringLiteral("H1"), 0);
        myComponent* negative_fp = b.part(QStringLiteral("H2"), -4);
        myComponent* orphan_fp = b.part(QStringLiteral("R7"), 8);
        // A link left from before points nowhere after linking.
        orphan_fp->link = lonely_gate;
        lonely_gate->link = orphan_fp;
        w->link_components();
        // Idstamps 0 and below are compared like any other.
        QCOMPARE(zero_gate->link, zero_fp);
        QCOMPARE(zero_fp->link, zero_gate);
        QCOMPARE(negative_gate->link, negative_fp);
        QCOMPARE(lonely_gate->link, static_cast<myComponent*>(nullptr));
        QCOMPARE(orphan_fp->link, static_cast<myComponent*>(nullptr));

        // Two footprints of one idstamp: each gate ends on the last one.
        myComponent* second_zero_fp = b.part(QStringLiteral("H3"), 0);
        w->link_components();
        QCOMPARE(zero_gate->link, second_zero_fp);
        QCOMPARE(zero_fp->link, zero_gate);
        QCOMPARE(second_zero_fp->link, zero_gate);
    }

    void without_a_board_no_links()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        sheet s(schematic_views[0]);
        myComponent* gate = s.part(QStringLiteral("R1"), 1);
        myComponent stale;
        gate->link = &stale;
        w->link_components();
        QCOMPARE(gate->link, static_cast<myComponent*>(nullptr));
    }

    // Properties edited on gate B reach gate A on the other sheet; A's labels are
    // measured there even while the board is the current document.
    void part_wide_properties_reach_the_sister_gates()
    {
        test_window w;
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        sheet s1(schematic_views[0]), s2(schematic_views[1]), b(board_view);
        myComponent* a = s1.part(QStringLiteral("U1"), 5, 2, 1);
        myComponent* other = s1.part(QStringLiteral("U2"), 6, 2, 1);
        myComponent* gate_b = s2.part(QStringLiteral("U1"), 5, 2, 2);
        a->anchorpoint = QPoint(100, 200);
        object_data* a_ident = s1.label(a, OBJ_IDENT, 0, 0);
        object_data* a_value = s1.label(a, OBJ_VALUE, 0, 20000);
        myComponent* footprint = b.part(QStringLiteral("U1"), 5, 0, 0);
        const QRect value_before = a_value->bounds;
        const qint8 ident_height = a_ident->font_height;
        QVERIFY(!value_before.isNull());

        gate_b->link = footprint;
        gate_b->alias = QStringLiteral("IC");
        gate_b->name = QStringLiteral("IC12");
        gate_b->value = QStringLiteral("a much longer value");
        gate_b->pinnumbervisible = 0;
        gate_b->pinnamevisible = 0;
        gate_b->ungatedpins = QStringLiteral("4;GND;8;VCC");
        gate_b->devices = QStringLiteral("DIP;DIP-8.pff");
        gate_b->footprintlink = QStringLiteral("DIP-8.pff");
        pcb_ident_height = 40; // what a board ident would take
        b.make_active();
        w->part_update_all(gate_b);

        QCOMPARE(active_view, board_view); // the current document stays
        QCOMPARE(a->link, footprint);
        QCOMPARE(a->alias, QStringLiteral("IC"));
        QCOMPARE(a->name, QStringLiteral("IC12"));
        QCOMPARE(a->value, QStringLiteral("a much longer value"));
        QCOMPARE(int(a->pinnumbervisible), 0);
        QCOMPARE(int(a->pinnamevisible), 0);
        QCOMPARE(a->ungatedpins, gate_b->ungatedpins);
        QCOMPARE(a->devices, gate_b->devices);
        QCOMPARE(a->footprintlink, gate_b->footprintlink);
        // What makes a gate a gate stays its own.
        QCOMPARE(a->idstamp, 5);
        QCOMPARE(a->part, 1);
        QCOMPARE(a->partcount, 2);
        QCOMPARE(a->anchorpoint, QPoint(100, 200));
        // The labels follow their texts, measured as schematic labels.
        QCOMPARE(a_value->text, QStringLiteral("a much longer value"));
        QVERIFY(a_value->bounds.width() > value_before.width());
        QCOMPARE(a_ident->text, QStringLiteral("IC12A"));
        QCOMPARE(a_ident->font_height, ident_height);
        QCOMPARE(a->bounds, a_ident->bounds | a_value->bounds);
        // Another part and the edited gate itself are left alone.
        QCOMPARE(other->name, QStringLiteral("U2"));
        QCOMPARE(gate_b->part, 2);
        vector_font_dir.clear();
    }

    void unplaced_gates_data()
    {
        // Each placed gate as "idstamp:part/partcount", sheet by sheet ("|" between).
        QTest::addColumn<QString>("placed");
        QTest::addColumn<QStringList>("rows"); // "ident idstamp gate"
        QTest::newRow("gates 1 and 3 of 4") << "7:1/4,7:3/4" << QStringList{"P7 7 2", "P7 7 4"};
        QTest::newRow("gates on two sheets") << "7:1/4|7:4/4,7:3/4" << QStringList{"P7 7 2"};
        QTest::newRow("all placed") << "7:2/2|7:1/2" << QStringList{};
        QTest::newRow("single-gate parts") << "1:1/1,2:1/1" << QStringList{};
        QTest::newRow("two parts, in order met") << "9:2/3,4:1/2,9:1/3" << QStringList{"P9 9 3", "P4 4 2"};
        QTest::newRow("no parts") << "" << QStringList{};
        // Not counted as a part (partcount 0), but a placed gate all the same.
        QTest::newRow("partcount 0") << "3:0/0,3:2/2" << QStringList{"P3 3 1"};
    }
    void unplaced_gates()
    {
        QFETCH(QString, placed);
        QFETCH(QStringList, rows);
        test_window w;
        const QStringList sheets = placed.split(QLatin1Char('|'));
        QList<int> kinds;
        for (int i = 0; i < sheets.size(); ++i) kinds.append(DOCUMENT_SCHEMATIC);
        open_project(w.window, kinds);
        for (int i = 0; i < sheets.size(); ++i) {
            sheet s(schematic_views[i]);
            for (const QString& g : sheets[i].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QStringList f = g.split(QRegularExpression(QStringLiteral("[:/]")));
                s.part(QLatin1Char('P') + f[0], f[0].toInt(), f[2].toInt(), f[1].toInt());
            }
        }
        // Rows left from before go.
        w->unplaced_gates.idents.append(QStringLiteral("old"));
        w->part_available();
        QStringList got;
        QCOMPARE(w->unplaced_gates.idstamps.size(), w->unplaced_gates.idents.size());
        QCOMPARE(w->unplaced_gates.gates.size(), w->unplaced_gates.idents.size());
        for (int i = 0; i < w->unplaced_gates.idents.size(); ++i)
            got.append(QStringLiteral("%1 %2 %3")
                           .arg(w->unplaced_gates.idents[i])
                           .arg(w->unplaced_gates.idstamps[i])
                           .arg(w->unplaced_gates.gates[i]));
        QCOMPARE(got, rows);
    }

    void gate_letters()
    {
        QCOMPARE(gate_letter(1), QChar('A'));
        QCOMPARE(gate_letter(2), QChar('B'));
        QCOMPARE(gate_letter(26), QChar('Z'));
    }
};

OSTREL_TEST_MAIN(test_gates)
#include "test_gates.moc"
