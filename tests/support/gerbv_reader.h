// Gerber and Excellon files as an independent reader sees them: gerbv (the Debian
// package) reads the file and exports it again as RS-274X, which this helper parses
// into apertures and operations. The export always writes inch in the 3.6 format, so
// every coordinate comes back in micro-inch, whatever form the file used.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace ostrel_test {

struct gerbv_operation
{
    int aperture = 0; // the D code selected
    qint64 x = 0;     // micro-inch
    qint64 y = 0;
    int op = 0; // 1 draw, 2 move, 3 flash
    bool operator==(const gerbv_operation& o) const
    {
        return aperture == o.aperture && x == o.x && y == o.y && op == o.op;
    }
};

struct gerbv_image
{
    bool ok = false;              // gerbv ran, exited 0 and wrote a file
    QString problem;              // why not, or gerbv's complaints on stderr
    QMap<int, QString> apertures; // D code to its definition, "C,0.0314"
    QList<gerbv_operation> operations;
};

// Runs "gerbv -x rs274x -o <temporary file> <path>" and parses what it wrote.
gerbv_image gerbv_read(const QString& path);

// A board length (1e-5 inch) as the 2.4 format writes it and gerbv gives it back:
// truncated to 1e-4 inch, never 0, in micro-inch.
qint64 plotted_micro_inch(qint64 length);

char* toString(const gerbv_operation& o); // for QCOMPARE

} // namespace ostrel_test
