// The bill of materials of a project: the parts of its schematic sheets, and the
// tab-separated text (one line per row, cells joined by TAB, each line ended by LF, no
// header, no quoting) that goes to a file or to the clipboard.
//
// A part is what is bought: a symbol placed as several gates (all gates of one part
// share its idstamp) is one part, however many of its gates stand on the sheets.
#pragma once

#include <QList>

#include <functional>
#include <QString>
#include <QStringList>

class QIODevice;
struct document_data;

struct bom_part
{
    QString ident;
    QString value;
    QStringList sheets; // the sheets on which its gates stand, each once, in tab order
};

// The parts of the schematic sheets, in the order given (a project's sheets in tab order)
// and, within a sheet, in the order of its component list; a part is listed where its
// first gate is met. Components without an idstamp count one by one. The texts are
// cells already: a TAB, CR or LF inside them is a blank.
QList<bom_part> bom_parts(const QList<const document_data*>& sheets);

// A text made fit for one cell of the tab-separated text: TAB, CR and LF become blanks,
// so that a value can neither add a field nor break a line.
QString bom_cell_text(QString text);
// One line of the text: the cells, each made fit, joined by TAB and followed by LF.
QString bom_line(const QStringList& cells);

// The text of row_count rows written onto the device as UTF-8, line by line through a
// small buffer: bom_line of the cells that row_cells gives for each row. False, with the
// device's reason in error_text, when a write failed.
bool write_bom_lines(QIODevice* device, int row_count, const std::function<QStringList(int)>& row_cells,
                     QString* error_text);
