/*
 * Gathers schematic components into part rows, and separately turns rows of cells into
 * tab-separated text on a device. The two halves share only bom_cell_text, which leaves an already
 * cleaned text unchanged, so cleaning a cell twice does no harm.
 */
#include "outputs/bill_of_materials.h"

#include "files/atomic_save.h"
#include "model/component.h"
#include "model/document_data.h"

#include <QHash>

QList<bom_part> bom_parts(const QList<const document_data*>& sheets)
{
    QList<bom_part> parts;
    QHash<qint32, int> part_of_idstamp; // idstamp to index in parts
    for (const document_data* sheet : sheets) {
        const QString sheet_name = bom_cell_text(sheet->name);
        for (const myComponent* c : sheet->components) {
            // Further gates of a part already listed add only their sheet.
            if (c->idstamp != 0) {
                const auto known = part_of_idstamp.constFind(c->idstamp);
                if (known != part_of_idstamp.constEnd()) {
                    // The first gate met fixes ident and value; a later gate's own texts are
                    // ignored.
                    QStringList& part_sheets = parts[known.value()].sheets;
                    // Sheets are compared by cleaned name, so two sheets with the same name show
                    // up once.
                    if (!part_sheets.contains(sheet_name)) part_sheets.append(sheet_name);
                    continue;
                }
                // The size before the append below is the new part's index: with two parts listed,
                // the third gets 2.
                part_of_idstamp.insert(c->idstamp, parts.size());
            }
            parts.append({bom_cell_text(c->name), bom_cell_text(c->value), {sheet_name}});
        }
    }
    return parts;
}

QString bom_cell_text(QString text)
{
    for (QChar& ch : text)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            ch = QLatin1Char(' ');
    return text;
}

QString bom_line(const QStringList& cells)
{
    QString line;
    for (int i = 0; i < cells.size(); ++i) {
        if (i) line += QLatin1Char('\t');
        line += bom_cell_text(cells.at(i));
    }
    // An empty cell list still gives a line, holding only the line feed.
    return line + QLatin1Char('\n');
}

bool write_bom_lines(QIODevice* device, int row_count, const std::function<QStringList(int)>& row_cells,
                     QString* error_text)
{
    output_buffer out(device);
    // Each line ends with a line feed, so its UTF-8 form is that line's part of the
    // whole text's.
    for (int row = 0; row < row_count && !out.failed(); ++row) out.write(bom_line(row_cells(row)).toUtf8());
    // The loop also stops early on a failed write, so success is decided only here, after the
    // buffered rest is written.
    if (out.flush()) return true;
    if (error_text) *error_text = out.error_text();
    return false;
}
