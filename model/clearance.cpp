#include "model/clearance.h"

namespace {
constexpr qint32 default_clearance = 5000;
}

qint32 line_to_line = default_clearance;
qint32 line_to_via = default_clearance;
qint32 via_to_via = default_clearance;
qint32 check_line_to_line = default_clearance;
qint32 check_line_to_via = default_clearance;
qint32 check_via_to_via = default_clearance;
quint8 realtime_drc = 1;
quint8 insulation_check = 1;

void reset_clearance_settings()
{
    line_to_line = line_to_via = via_to_via = default_clearance;
    check_line_to_line = check_line_to_via = check_via_to_via = default_clearance;
    realtime_drc = 1;
    insulation_check = 1;
}
