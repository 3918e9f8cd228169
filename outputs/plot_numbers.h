// The number format of the manufacturing files: inch in the 2.4 format, that is whole
// units of 1e-4 inch, leading zeros omitted. Board lengths are 1e-5 inch, so every
// number is the length divided by 10 and truncated toward zero. Gerber coordinates are
// written without a point, aperture and drill sizes (and Excellon coordinates) with one.
#pragma once

#include <QByteArray>
#include <QString>

// The largest magnitude the format holds, in board units: six digits of 1e-4 inch,
// just under 100 inch.
constexpr qint64 plot_number_limit = 9999999;

// Whether the length has a text in the format (|length| <= plot_number_limit).
inline bool plot_number_fits(qint64 length)
{
    return length >= -plot_number_limit && length <= plot_number_limit;
}

// The text of one length. A length that truncates to 0 is written as 1e-4 inch, so that
// no size or coordinate is ever zero; a negative one keeps its "-" even then.
// Without point the digits get leading zeros up to 5 digits (1 to 3 digits) or up to 6
// (4 to 6 digits); with point they read 0.000d, 0.00dd, 0.0ddd, 0.dddd, d.dddd or
// dd.dddd. Only lengths that fit the format have a text; any other gives an empty one.
QString gerber_number(qint64 length, bool with_point);
// The same text appended to the bytes; false, with nothing appended, when it does not fit.
bool append_gerber_number(QByteArray& out, qint64 length, bool with_point);
// The same text written to dest, which has room for plot_number_room characters: the
// number written, or -1 (nothing written) when it does not fit. For writers that put a
// whole line together before appending it.
constexpr int plot_number_room = 10;
int write_gerber_number(char* dest, qint64 length, bool with_point);
