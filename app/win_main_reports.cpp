// "Report NC": the pins of the current sheet that no wire joins to another component,
// found by model/reports.cpp and shown in a message box.
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "model/netlist.h"
#include "model/reports.h"

void win_main::documents_report()
{
    myGraphicsView* const view = active_view;
    if (!view || !view->is_schematic) return;
    compute_netlist();
    const QStringList lines = unconnected_pin_lines(view->components, netlist);

    QString message = view->name + QStringLiteral("\n\n");
    if (lines.isEmpty())
        message += tr("All pins connected.");
    else
        message += tr("Not connected pins:") + QLatin1Char('\n') + lines.join(QString());
    message_warning(this, tr("Report NC"), message);
}
