// The file reader with no window: a target that holds its documents as plain design data
// with their scenes, and keeps what the reader asked of it. What the reader builds there
// is what it builds in the window's documents, record for record, and it shows nothing
// itself: its messages reach the program through the target.
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/part_preview.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "editor/view.h"
#include "files/container.h"
#include "files/read_target.h"
#include "files/xml_reader.h"
#include "model/component.h"
#include "model/document_data.h"
#include "model/scene.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace ostrel_test;

namespace {

// Documents of design data only, owned here.
class plain_target : public read_target
{
public:
    explicit plain_target(quint8 kind = FILE_NONE) : kind_(kind) {}
    ~plain_target() override
    {
        for (const auto& d : documents) delete_records(*d);
    }
    plain_target(const plain_target&) = delete;
    plain_target& operator=(const plain_target&) = delete;

    // A document to import into, as the program's part preview is one.
    document_data* add_import_document(bool schematic)
    {
        documents.push_back(std::make_unique<document_data>());
        document_data* d = documents.back().get();
        d->is_schematic = schematic ? 1 : 0;
        d->is_preview = 1;
        d->scene = new myGraphicsScene;
        d->ground_plane_sketch_mode = 1; // as every new document starts
        current = d;
        return d;
    }

    document_data* current_document() override { return current; }
    quint8 file_kind() const override { return kind_; }
    void warning(const QString& title, const QString& text) override
    {
        calls.append(QStringLiteral("warning"));
        warnings.append(title + QLatin1Char('|') + text);
    }
    void project_component_read(myComponent* component) override
    {
        calls.append(QStringLiteral("project component"));
        project_components.append(component);
    }
    void part_read() override { calls.append(QStringLiteral("part read")); }

    bool holds_documents() const override { return true; }
    bool has_board() const override
    {
        for (const auto& d : documents)
            if (!d->is_schematic) return true;
        return false;
    }
    void set_file_kind(quint8 kind) override
    {
        calls.append(QStringLiteral("file kind %1").arg(kind));
        kind_ = kind;
    }
    QSettings& user_settings() override { return settings_store(); }
    document_data* add_document(quint8 kind, const QString& name) override
    {
        calls.append(QStringLiteral("document %1 %2").arg(kind).arg(name));
        documents.push_back(std::make_unique<document_data>());
        document_data* d = documents.back().get();
        d->name = name;
        d->is_schematic = kind == 0 ? 1 : 0;
        d->scene = new myGraphicsScene;
        d->ground_plane_sketch_mode = 1;
        if (kind_ != FILE_PROJECT) d->library_component = new myComponent;
        if (kind == 0 && kind_ == FILE_PROJECT)
            for (object_data*& t : d->title_texts) t = new object_data(OBJ_TEXT);
        current = d;
        return d;
    }
    void add_info_document(const QString& name, const QString&) override
    {
        calls.append(QStringLiteral("info %1").arg(name));
    }
    void set_part_count(int count) override { calls.append(QStringLiteral("part count %1").arg(count)); }
    void graphic_document_read() override { calls.append(QStringLiteral("document read")); }
    void file_read(quint8 kind) override { calls.append(QStringLiteral("file read %1").arg(kind)); }
    void close_documents() override
    {
        calls.append(QStringLiteral("close"));
        for (const auto& d : documents) delete_records(*d);
        documents.clear();
        current = nullptr;
    }

    std::vector<std::unique_ptr<document_data>> documents;
    document_data* current = nullptr;
    QStringList calls;
    QStringList warnings;
    QList<myComponent*> project_components;

private:
    static void delete_records(document_data& d)
    {
        delete d.scene; // deletes its objects
        qDeleteAll(d.nodes);
        qDeleteAll(d.components);
        delete d.library_component;
        for (object_data* t : d.title_texts) delete t;
    }
    quint8 kind_;
};

QString point_text(const QPoint& p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// Everything the file gave a document, bounds aside, one line per record; records point
// at each other by their positions.
QStringList records_of(const document_data& d)
{
    QStringList lines;
    // A sheet's page is stored, a board's is not.
    lines << QStringLiteral("%1 schematic %2 page %3x%4 origin %5,%6")
                 .arg(d.name)
                 .arg(d.is_schematic)
                 .arg(d.is_schematic ? d.page_width : 0)
                 .arg(d.is_schematic ? d.page_height : 0)
                 .arg(d.origin[0])
                 .arg(d.origin[1]);
    const QVector<object_data*>& objects = d.scene->objects();
    for (const myComponent* c : d.components)
        lines << QStringLiteral("component %1 %2 %3 %4 %5 %6 part %7/%8 objects %9")
                     .arg(c->name, c->value)
                     .arg(c->idstamp)
                     .arg(c->alias, c->footprintlink, point_text(c->anchorpoint))
                     .arg(c->part)
                     .arg(c->partcount)
                     .arg(c->objects.size());
    for (const node_data* n : d.nodes)
        lines << QStringLiteral("node %1 net %2 wires %3 terminal %4")
                     .arg(point_text(n->point))
                     .arg(n->net_id)
                     .arg(n->wires.size())
                     .arg(objects.indexOf(const_cast<object_data*>(n->terminal)));
    for (const object_data* o : objects)
        lines << QStringLiteral("object %1 layers %2-%3 at %4 '%5' size %6x%7 pen %8 drill %9 shape %10 "
                                "owner %11 nodes %12,%13 points %14")
                     .arg(o->type)
                     .arg(o->layerfrom)
                     .arg(o->layerto)
                     .arg(point_text(o->point1), o->text)
                     .arg(o->width)
                     .arg(o->height)
                     .arg(o->penwidth)
                     .arg(o->drill)
                     .arg(o->shape)
                     .arg(d.components.indexOf(o->owner))
                     .arg(d.nodes.indexOf(o->node1))
                     .arg(d.nodes.indexOf(o->node2))
                     .arg(o->points.size());
    for (int i = 0; i < 5; ++i)
        if (d.title_texts[i]) lines << QStringLiteral("title %1 '%2'").arg(i).arg(d.title_texts[i]->text);
    lines << QStringLiteral("sketch %1").arg(d.ground_plane_sketch_mode);
    return lines;
}

} // namespace

class test_read_target : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init() { reset_program_state(); }

    void a_project_reads_into_plain_documents_as_into_the_window()
    {
        const QString path = source_path(QStringLiteral("Projects/Reference_Indicator.osp"));
        message_recorder messages;
        plain_target plain;
        QVERIFY(!main_window && !active_view);
        QVERIFY(xml_sax_handler(plain).load(path, false));
        QCOMPARE(messages.count(), 0);
        QVERIFY(plain.warnings.isEmpty());
        QVERIFY(!plain.documents.empty());
        QCOMPARE(plain.calls.first(), QStringLiteral("file kind 1"));
        QCOMPARE(plain.calls.last(), QStringLiteral("file read 1"));
        QCOMPARE(plain.calls.count(QStringLiteral("document read")), int(plain.documents.size()));

        // The same reader into the window's documents (what opening the file does after
        // it, such as numbering the nets, aside).
        test_window w;
        QVERIFY(xml_sax_handler(window_target()).load(path, false));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(int(plain.documents.size()), graphic_views.size());
        for (int i = 0; i < graphic_views.size(); ++i)
            QCOMPARE(records_of(*plain.documents[size_t(i)]), records_of(*graphic_views.at(i)));
        QCOMPARE(plain.calls.filter(QStringLiteral("info ")).size(), info_editors.size());
    }

    void a_footprint_imports_into_a_plain_board()
    {
        const QString path = source_path(QStringLiteral("Library/PCB/SOIC-8.pff"));
        message_recorder messages;
        plain_target plain(FILE_PROJECT);
        document_data* board = plain.add_import_document(false);
        QVERIFY(xml_sax_handler(plain).load(path, true));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(board->components.size(), 1);
        QCOMPARE(plain.calls,
                 QStringList({QStringLiteral("project component"), QStringLiteral("part read")}));
        QCOMPARE(plain.project_components, QList<myComponent*>({board->components.first()}));
        for (const object_data* o : board->scene->objects()) QCOMPARE(o->owner, board->components.first());

        // The program's own preview gets the same records.
        test_window w;
        const quint8 kind = file_type;
        file_type = FILE_PROJECT;
        QVERIFY(load_part_file(path, FILE_PROJECT, false));
        file_type = kind;
        QStringList preview = records_of(*part_preview_view);
        QStringList plain_records = records_of(*board);
        // The preview's title block, which a part leaves alone.
        preview = preview.filter(QRegularExpression(QStringLiteral("^(?!title )")));
        QCOMPARE(plain_records, preview);
    }

    void a_bad_file_warns_through_the_target_and_closes_what_it_read()
    {
        // A board, then a document of a kind that does not exist.
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ostrelproject>\n"
                               "<ostrelproject version=\"1.4.6\">\n"
                               "  <document type=\"PCB\" name=\"Board\" origin=\"0,0\">\n  </document>\n"
                               "  <document type=\"Nothing\" name=\"X\">\n  </document>\n"
                               "</ostrelproject>\n";
        const QString path = dir.filePath(QStringLiteral("bad.osp"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(container_pack(xml));
        }
        message_recorder messages;
        plain_target plain;
        QVERIFY(!xml_sax_handler(plain).load(path, false));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(plain.warnings.size(), 1);
        QVERIFY(plain.documents.empty());
        QCOMPARE(plain.calls.last(), QStringLiteral("close"));
        QCOMPARE(plain.calls.filter(QStringLiteral("warning")).size(), 1);
        QVERIFY(plain.calls.indexOf(QStringLiteral("warning")) <
                plain.calls.indexOf(QStringLiteral("close")));

        // The window shows the same message, with the same title.
        test_window w;
        QVERIFY(!w->open_file(path));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title + QLatin1Char('|') + messages.last().text, plain.warnings.first());
    }
};

OSTREL_TEST_MAIN(test_read_target)
#include "test_read_target.moc"
