// Attribute values as the file reader takes them: decoded with the encodings, and
// checked against the ranges the model can hold, so that no number from a file
// reaches geometry, a table index or a loop bound unchecked. A value outside its
// range sets read_error_flag and read_error_text ("name=value") like an undecodable
// one, and the reader refuses the file after the element.
#pragma once

#include "files/element_attributes.h"

#include <QPoint>
#include <QString>
#include <QVector>

// The scene spans +-2,000,000 on both axes; sizes reach across it.
constexpr qint32 file_coordinate_limit = 2000000;
constexpr qint32 file_size_limit = 4000000;
// Gate numbers name gates by one letter each, A to Z.
constexpr qint32 file_gate_limit = 26;
// The finest hatch grid of a ground plane, the finest the object dialog offers. The
// fill's work grows with the square of 1/grid: a stored grid of 1 would never finish.
constexpr qint32 file_plane_grid_minimum = 1000;

// The attribute's text, empty when it is missing.
QString attribute_text(const element_attributes& attributes, const char* name);
bool attribute_present(const element_attributes& attributes, const char* name);

// Marks the value as wrong: "name=value", a long value cut short for the message.
void report_wrong_value(const char* name, const QString& value);

// "Y" true, "N" false; anything else (also a missing value) is reported as wrong under
// the attribute's name and reads true.
bool attribute_yn(const element_attributes& attributes, const char* name);
// A text position letter (T, L, R, B); anything else is reported as wrong under the
// attribute's name and reads 0.
char attribute_position(const element_attributes& attributes, const char* name);

// What one decimal item of a value holds. A number that does not fit 32 bits never
// reads as 0: that 0 would pass every range check.
enum decimal_state : quint8 {
    DECIMAL_INT,          // a 32-bit integer
    DECIMAL_EMPTY,        // nothing (or blanks only): reads 0
    DECIMAL_TOO_LARGE,    // digits, with an optional sign, beyond 32 bits
    DECIMAL_NOT_A_NUMBER, // anything else
};
decimal_state read_decimal(QStringRef item, qint32* value);

// A decimal integer; a missing value or one that is not a number reads 0, and a
// number beyond 32 bits is reported as wrong.
qint32 attribute_int(const element_attributes& attributes, const char* name);
// A decimal integer within low..high; anything else present (also a text that is not
// a number) is reported as wrong. A missing value reads 0 and is checked like it.
qint32 attribute_int_in(const element_attributes& attributes, const char* name, qint32 low, qint32 high);
qint32 attribute_size(const element_attributes& attributes, const char* name); // 0..file_size_limit
// A point whose coordinates lie within the scene; a missing coordinate reads 0.
QPoint attribute_point(const element_attributes& attributes, const char* name);
// Appends the points; every coordinate within the scene, empty items read 0, an odd
// last item is ignored.
void attribute_points(const element_attributes& attributes, const char* name, QVector<QPoint>& points);
// A position in a list of count entries: a decimal number from 0 to count - 1, or -1
// after reporting it as wrong.
int attribute_index(const element_attributes& attributes, const char* name, int count);
