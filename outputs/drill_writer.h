// Excellon drill files of a board: one file per layer span, that is per distinct pair
// of first and last layer among the pads and vias that reach through more than one
// layer (a two-layer board has the one span CopperTop to CopperBottom). The writer
// writes each file's text through a small buffer onto a device, the temporary file of
// its target as the drill dialog saves them.
//
// A file states INCH and writes every number with a decimal point and four decimals
// (units of 1e-4 inch, see outputs/plot_numbers.h); its tools are numbered from T1 in
// the order the scene first meets their sizes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;
class myGraphicsScene;
struct object_data;

// One span: first layer times 256 plus last layer (layer indices 0 to 12).
using drill_span = int;
inline drill_span make_drill_span(int first, int last)
{
    return first * 256 + last;
}
inline int drill_span_first(drill_span span)
{
    return span >> 8;
}
inline int drill_span_last(drill_span span)
{
    return span & 0xff;
}

// The tools of the file being written: index i holds the code ("T1", "T2", ...) and
// the tool text ("C" and the diameter) of the i-th tool registered.
struct drill_tool_list
{
    QStringList codes;
    QStringList texts;
    void clear()
    {
        codes.clear();
        texts.clear();
    }
};

// A length with decimal point: 3149 gives "0.0314", -826770 gives "-8.2677" and 0
// gives "0.0001"; empty for a length of 100 inch or more, which the format can't hold.
QString drill_number(qint64 length);
// "C" and drill_number of the hole's drill; empty when the drill does not fit.
QString drill_tool_of(const object_data* hole);
// Appends the text with the next code unless it is empty or already registered.
void drill_register_tool(drill_tool_list& tools, const QString& text);
// The code of a registered text, or an empty string.
QString drill_find_tool(const drill_tool_list& tools, const QString& text);

// A pad or via that reaches through more than one layer, standing on its node (a
// record without its node has no position to drill at).
bool is_drilled(const object_data* object);

// The spans of the drilled pads and vias of the scene, in the order the scene first
// meets them; with only_selected, of the selected ones only.
QList<drill_span> drill_collect_spans(const myGraphicsScene* scene, bool only_selected);

// The drill file of one span as text: the holes are the drilled pads and vias whose
// layers are exactly that span (and that are selected, with only_selected). Line ends
// are the platform's. False when a drill size or a hole position is 100 inch or more,
// which the format can't write: the text is then no file. tools holds the file's tool
// list afterwards.
bool drill_write_span(QByteArray& out, const myGraphicsScene* scene, bool only_selected, drill_span span,
                      drill_tool_list& tools);
// The same file written onto the device (open for writing; none writes nowhere, to check
// that the file fits). A write the device refused does not end the file: device_error
// then holds its reason, and is empty otherwise.
bool drill_write_span(QIODevice* device, const myGraphicsScene* scene, bool only_selected, drill_span span,
                      drill_tool_list& tools, QString* device_error);
