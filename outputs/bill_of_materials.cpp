#include "outputs/bill_of_materials.h"

#include "app/document_kind.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"

#include <QHash>
#include <QTabWidget>

QList<bom_part> bom_parts()
{
    QList<bom_part> parts;
    if (file_type != FILE_PROJECT || !main_window || !main_window->document_tabs) return parts;

    QHash<qint32, int> part_of_idstamp; // idstamp to index in parts
    QTabWidget* tabs = main_window->document_tabs;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QWidget* widget = tabs->widget(tab);
        if (main_window->document_kind_of(widget) != DOCUMENT_SCHEMATIC) continue;
        const auto* sheet = static_cast<const myGraphicsView*>(widget);
        const QString sheet_name = bom_cell_text(sheet->name);
        for (const myComponent* c : sheet->components) {
            // Further gates of a part already listed add only their sheet.
            if (c->idstamp != 0) {
                const auto known = part_of_idstamp.constFind(c->idstamp);
                if (known != part_of_idstamp.constEnd()) {
                    QStringList& sheets = parts[known.value()].sheets;
                    if (!sheets.contains(sheet_name)) sheets.append(sheet_name);
                    continue;
                }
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
    return line + QLatin1Char('\n');
}
