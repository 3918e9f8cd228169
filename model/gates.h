// The gates of multi-gate parts: a part is every component of the schematics that
// shares one idstamp, with its footprint on the board under the same idstamp.
#pragma once

#include <QChar>

// The letter shown after the ident for a gate: gate 1 is A (the code is the gate
// number plus 64).
inline QChar gate_letter(int gate)
{
    return QChar(ushort(gate + 64));
}
