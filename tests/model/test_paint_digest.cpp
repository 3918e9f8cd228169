// The digest of a screen pass, from which a view tells whether its kept picture still
// shows the document: a change of anything the pass reads gives another digest, on a
// small board and on one large enough to be digested by several threads, each change
// made in place as no command makes it; nothing changed gives the same digest again.
#include "support/test_font.h"
#include "support_model/model_document.h"
#include "support_model/model_test_main.h"

#include "model/layers.h"
#include "model/paint_digest.h"
#include "model/paint_state.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QSize>
#include <QTransform>

#include <cstring>
#include <new>

using namespace ostrel_model_test;

namespace {

// A board of rows of pads joined by tracks, with a label per pad: objects and nodes
// enough to be split among the threads when there are many.
void fill_board(model_document& doc, int pads)
{
    node_data* previous = nullptr;
    for (int i = 0; i < pads; ++i) {
        node_data* n = doc.node((i % 100) * 10000, (i / 100) * 10000);
        doc.pad(nullptr, n, i + 1, 4000, 4000, 1000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
        if (previous && i % 100) doc.wire(previous, n, LAYER_COPPER_TOP, 1500);
        object_data* label = doc.object(OBJ_TEXT, LAYER_SILK_TOP);
        label->point1 = n->point + QPoint(0, 3000);
        label->font_height = 4;
        label->text = QStringLiteral("P%1").arg(i + 1);
        previous = n;
    }
    for (object_data* o : doc.scene.objects()) o->update_bounds(&doc.data, FILE_PROJECT);
}

paint_state state_of(model_document& doc)
{
    paint_state state;
    state.document = &doc.data;
    state.file_kind = FILE_PROJECT;
    return state;
}

object_data* last_of(model_document& doc, quint8 kind)
{
    const QVector<object_data*>& list = doc.scene.objects();
    for (int i = list.size(); i-- > 0;)
        if (list.at(i)->type == kind) return list.at(i);
    return nullptr;
}

} // namespace

class test_paint_digest : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_settings_to_factory(), settings_to_globals(); }

    void any_change_gives_another_digest_data()
    {
        QTest::addColumn<int>("pads");
        QTest::addColumn<QString>("change");
        for (int pads : {50, 12000})
            for (const char* change :
                 {"nothing", "text in place", "track width", "pad's node", "last label moved",
                  "object selected", "object marked", "layer hidden", "layer colour", "setting", "glyph",
                  "transformation", "device size", "drag offset", "highlight", "tool", "object added",
                  "object taken out"})
                QTest::addRow("%d pads, %s", pads, change) << pads << QString::fromLatin1(change);
    }

    void any_change_gives_another_digest()
    {
        QFETCH(int, pads);
        QFETCH(QString, change);
        ostrel_test::test_font font;
        font.add_digits_and_question_mark();
        font.add('P', 8, {{0, 0, 0, 9}});
        model_document doc(false);
        fill_board(doc, pads);
        // The whole board on a 1000 x 700 device: every object is digested.
        QTransform matrix = QTransform::fromScale(0.0009, 0.0009);
        QSize device(1000, 700);
        paint_state state = state_of(doc);
        const quint64 before = screen_pass_digest(state, matrix, device);
        QVERIFY(before != 0);
        QCOMPARE(screen_pass_digest(state, matrix, device), before);

        object_data* text = last_of(doc, OBJ_TEXT);
        object_data* track = last_of(doc, OBJ_WIRE);
        object_data* pad = last_of(doc, OBJ_PAD);
        QVERIFY(text && track && pad && pad->node1);
        object_data* taken = nullptr;
        if (change == QLatin1String("text in place")) {
            text->text[1] = QLatin1Char('9');
        } else if (change == QLatin1String("track width")) {
            track->penwidth += 1;
        } else if (change == QLatin1String("pad's node")) {
            pad->node1->point.rx() += 1;
        } else if (change == QLatin1String("last label moved")) {
            text->text_origin.ry() += 1;
        } else if (change == QLatin1String("object selected")) {
            track->selected = 1;
        } else if (change == QLatin1String("object marked")) {
            pad->marked = 1;
        } else if (change == QLatin1String("layer hidden")) {
            doc.data.layer_flags[LAYER_SILK_TOP].visible = 0;
        } else if (change == QLatin1String("layer colour")) {
            layer_table[LAYER_COPPER_BOTTOM].colour = QColor(1, 2, 3);
        } else if (change == QLatin1String("setting")) {
            pcb_pad_via_filled ^= 1;
        } else if (change == QLatin1String("glyph")) {
            font.glyphs.value('P')->strokes[0].y2 = 8;
        } else if (change == QLatin1String("transformation")) {
            matrix.translate(1, 0);
        } else if (change == QLatin1String("device size")) {
            device.rwidth() += 1;
        } else if (change == QLatin1String("drag offset")) {
            state.move_offset = QPoint(1, 0);
        } else if (change == QLatin1String("highlight")) {
            state.net_highlight = true;
        } else if (change == QLatin1String("tool")) {
            state.tool_mode = TOOL_EDIT_NODE;
        } else if (change == QLatin1String("object added")) {
            object_data* extra = doc.object(OBJ_TEXT, LAYER_SILK_TOP);
            extra->text = QStringLiteral("P1");
            extra->update_bounds(&doc.data, FILE_PROJECT);
        } else if (change == QLatin1String("object taken out")) {
            QCOMPARE(doc.scene.remove_object(text), 1);
            taken = text;
        }
        const quint64 after = screen_pass_digest(state, matrix, device);
        if (change == QLatin1String("nothing"))
            QCOMPARE(after, before);
        else
            QVERIFY(after != before);
        delete taken;
    }

    // A drag brings into view what lies outside it: those objects count where they come
    // from, and as listed by the drag.
    void what_a_drag_brings_into_view_counts()
    {
        ostrel_test::test_font font;
        font.add('P', 8, {{0, 0, 0, 9}});
        model_document doc(false);
        fill_board(doc, 2000);
        object_data* far = last_of(doc, OBJ_TEXT);
        // A view of the first pads only, 100 x 100 pixels of 20000 x 20000 units.
        const QTransform matrix = QTransform::fromScale(0.005, 0.005);
        const QSize device(100, 100);
        QVERIFY(!far->bounds.intersects(QRect(-4000, -4000, 28000, 28000)));
        QVector<object_data*> moving{far};
        far->moving = 1;
        paint_state state = state_of(doc);
        state.move_offset = QPoint(10000, 10000) - far->point1;
        for (const QVector<object_data*>* list : {static_cast<const QVector<object_data*>*>(nullptr),
                                                  static_cast<const QVector<object_data*>*>(&moving)}) {
            state.moving_objects = list;
            const quint64 before = screen_pass_digest(state, matrix, device);
            far->text[1] = far->text[1] == QLatin1Char('7') ? QLatin1Char('8') : QLatin1Char('7');
            QVERIFY(screen_pass_digest(state, matrix, device) != before);
        }
    }

    // Two records with equal fields give one digest, whatever lay in their memory before
    // they were built: the gaps between the fields are never written.
    void equal_records_give_one_digest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("pad") << int(OBJ_PAD);
        QTest::newRow("text") << int(OBJ_TEXT);
        QTest::newRow("wire") << int(OBJ_WIRE);
        QTest::newRow("ground plane") << int(OBJ_GROUNDPLANE);
    }

    void equal_records_give_one_digest()
    {
        QFETCH(int, kind);
        model_document doc(false);
        paint_state state = state_of(doc);
        // The records stand in the paste buffer, which the digest reads with the scene.
        state.tool_mode = TOOL_ADD;
        state.operation_in_progress = true;
        const QString text = QStringLiteral("P1");
        const QVector<QPoint> outline{{0, 0}, {5000, 0}, {5000, 5000}};
        quint64 digests[2] = {};
        for (int fill : {0x00, 0xff}) {
            void* memory = ::operator new(sizeof(object_data));
            std::memset(memory, fill, sizeof(object_data));
            object_data* o = new (memory) object_data(quint8(kind));
            o->layerfrom = o->layerto = LAYER_COPPER_TOP;
            o->point1 = QPoint(1000, 2000);
            o->width = o->height = 4000;
            o->penwidth = 1500;
            o->shape = PAD_ROUND;
            o->font_height = 4;
            o->textposition = POS_LEFT;
            o->text = text;       // shared: the same text, the same vector, in both
            o->points = outline;
            o->update_bounds(&doc.data, FILE_PROJECT);
            const QList<object_data*> paste{o};
            state.paste_objects = &paste;
            digests[fill ? 1 : 0] = screen_pass_digest(state, QTransform::fromScale(0.01, 0.01), QSize(200, 200));
            delete o;
        }
        QVERIFY(digests[0] != 0);
        QCOMPARE(digests[1], digests[0]);
    }

    // The node list orders the pads and vias as they are drawn, one over the other where
    // they meet: in a close view, whose objects the index finds, two nodes swapped in the
    // list or a node that no longer holds its pad give another digest.
    void the_order_of_the_nodes_counts_data()
    {
        QTest::addColumn<int>("pads");
        QTest::addColumn<QString>("change");
        for (int pads : {50, 12000})
            for (const char* change : {"nothing", "two nodes swapped", "pad left by its node"})
                QTest::addRow("%d pads, %s", pads, change) << pads << QString::fromLatin1(change);
    }

    void the_order_of_the_nodes_counts()
    {
        QFETCH(int, pads);
        QFETCH(QString, change);
        ostrel_test::test_font font;
        font.add('P', 8, {{0, 0, 0, 9}});
        model_document doc(false);
        fill_board(doc, pads);
        // The first few pads, 1000 x 700 pixels of 50000 x 35000 units.
        const QTransform matrix = QTransform::fromScale(0.02, 0.02);
        const QSize device(1000, 700);
        const paint_state state = state_of(doc);
        const quint64 before = screen_pass_digest(state, matrix, device);
        QVERIFY(before != 0);
        node_data* second = doc.data.nodes.at(1);
        object_data* its_pad = second->terminal;
        QVERIFY(its_pad);
        if (change == QLatin1String("two nodes swapped"))
            doc.data.nodes.swapItemsAt(0, 1);
        else if (change == QLatin1String("pad left by its node"))
            second->terminal = nullptr;
        const quint64 after = screen_pass_digest(state, matrix, device);
        second->terminal = its_pad;
        if (change == QLatin1String("nothing"))
            QCOMPARE(after, before);
        else
            QVERIFY(after != before);
    }

    // A project sheet's title block is filled from outside the document: no digest.
    void a_sheet_with_its_title_block_has_none()
    {
        model_document doc(true);
        paint_state state = state_of(doc);
        state.title_block = [](QPainter*, const QTransform*) {};
        QCOMPARE(screen_pass_digest(state, QTransform(), QSize(100, 100)), quint64(0));
        state.file_kind = FILE_SYMBOL;
        QVERIFY(screen_pass_digest(state, QTransform(), QSize(100, 100)) != 0);
    }
};

OSTREL_MODEL_TEST_MAIN(test_paint_digest)
#include "test_paint_digest.moc"
