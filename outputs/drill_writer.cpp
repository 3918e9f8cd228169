#include "outputs/drill_writer.h"

#include "files/atomic_save.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "outputs/plot_numbers.h"

#include <QBuffer>
#include <QHash>

#include <vector>

namespace {

// The files are text files: the line ends of the platform.
#ifdef Q_OS_WIN
const char line_end[] = "\r\n";
#else
const char line_end[] = "\n";
#endif

bool passes(const object_data* o, bool only_selected)
{
    return (!only_selected || o->selected) && is_drilled(o);
}

void append_line(output_buffer& out, const char* text)
{
    out.write(text);
    out.write(line_end);
}

} // namespace

QString drill_number(qint64 length)
{
    return gerber_number(length, true);
}

QString drill_tool_of(const object_data* hole)
{
    const QString number = drill_number(hole->drill);
    return number.isEmpty() ? QString() : QLatin1Char('C') + number;
}

void drill_register_tool(drill_tool_list& tools, const QString& text)
{
    if (text.isEmpty() || tools.texts.contains(text)) return;
    tools.codes.append(QLatin1Char('T') + QString::number(tools.texts.size() + 1));
    tools.texts.append(text);
}

QString drill_find_tool(const drill_tool_list& tools, const QString& text)
{
    const int i = tools.texts.indexOf(text);
    return i < 0 ? QString() : tools.codes.at(i);
}

bool is_drilled(const object_data* o)
{
    return (o->type == OBJ_PAD || o->type == OBJ_VIA) && o->layerfrom != o->layerto && o->node1;
}

QList<drill_span> drill_collect_spans(const myGraphicsScene* scene, bool only_selected)
{
    QList<drill_span> spans;
    for (const object_data* o : scene->objects()) {
        if (!passes(o, only_selected)) continue;
        const drill_span span = make_drill_span(o->layerfrom, o->layerto);
        if (!spans.contains(span)) spans.append(span);
    }
    return spans;
}

bool drill_write_span(QByteArray& out, const myGraphicsScene* scene, bool only_selected, drill_span span,
                      drill_tool_list& tools)
{
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    return drill_write_span(&buffer, scene, only_selected, span, tools, nullptr);
}

bool drill_write_span(QIODevice* device, const myGraphicsScene* scene, bool only_selected, drill_span span,
                      drill_tool_list& tools, QString* device_error)
{
    if (device_error) device_error->clear();
    const int first = drill_span_first(span);
    const int last = drill_span_last(span);
    tools.clear();

    // Every hole's tool, found once per distinct drill rather than by a text search per
    // hole: a board of ten thousand vias has a handful of sizes. The registration order
    // is the order in which the scene first meets each tool text.
    struct hole
    {
        QPoint at;
        int tool;
    };
    std::vector<hole> holes;
    QHash<qint32, int> tool_of_drill;
    qint32 last_drill = 0;
    int last_tool = -1;
    for (const object_data* o : scene->objects()) {
        if (!passes(o, only_selected) || o->layerfrom != first || o->layerto != last) continue;
        if (last_tool < 0 || o->drill != last_drill) {
            auto known = tool_of_drill.constFind(o->drill);
            if (known != tool_of_drill.constEnd()) {
                last_tool = known.value();
            } else {
                const QString text = drill_tool_of(o);
                if (text.isEmpty()) return false;
                drill_register_tool(tools, text);
                last_tool = tools.texts.indexOf(text);
                tool_of_drill.insert(o->drill, last_tool);
            }
            last_drill = o->drill;
        }
        holes.push_back({o->node1->point, last_tool});
    }

    const int tool_count = tools.codes.size();
    output_buffer out(device);
    append_line(out, "M48");
    append_line(out, "INCH");
    for (int t = 0; t < tool_count; ++t) {
        out.write(tools.codes.at(t).toLatin1());
        append_line(out, tools.texts.at(t).toLatin1().constData());
    }
    append_line(out, "%");
    append_line(out, "G05");

    // The holes of each tool in scene order: one pass to count them, one to place them.
    std::vector<int> start(size_t(tool_count) + 1, 0);
    for (const hole& h : holes) ++start[size_t(h.tool) + 1];
    for (int t = 0; t < tool_count; ++t) start[size_t(t) + 1] += start[size_t(t)];
    std::vector<int> order(holes.size());
    std::vector<int> next = start;
    for (size_t i = 0; i < holes.size(); ++i) order[size_t(next[size_t(holes[i].tool)]++)] = int(i);

    for (int t = 0; t < tool_count; ++t) {
        append_line(out, tools.codes.at(t).toLatin1().constData());
        for (int k = start[size_t(t)]; k < start[size_t(t) + 1]; ++k) {
            // Scene coordinates, the document origin not applied; the scene's y axis
            // points down, the file's up. A hand-edited file can put a node 100 inch
            // or more away, which the format can't hold.
            const QPoint p = holes[size_t(order[size_t(k)])].at;
            char line[2 * plot_number_room + 4];
            int at = 0;
            line[at++] = 'X';
            const int nx = write_gerber_number(line + at, p.x(), true);
            if (nx < 0) return false;
            at += nx;
            line[at++] = 'Y';
            const int ny = write_gerber_number(line + at, -qint64(p.y()), true);
            if (ny < 0) return false;
            at += ny;
            for (const char* e = line_end; *e; ++e) line[at++] = *e;
            out.write(line, at);
        }
    }
    append_line(out, "T00");
    append_line(out, "M30");
    if (!out.flush() && device_error) *device_error = out.error_text();
    return true;
}
