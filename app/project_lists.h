// The project's documents as the model's connectivity passes take them: the lists that
// the views hold, gathered from the document globals.
#pragma once

#include "model/netlist.h"

#include <QVector>

// Every schematic sheet's node and component lists, in the order of schematic_views.
QVector<sheet_lists> schematic_sheet_lists();
