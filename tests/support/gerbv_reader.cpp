/*
 * Lets gerbv rewrite a plot file in one known form and scans that text line by line. The selected
 * aperture and the last x and y carry over from line to line, so each recorded operation is
 * complete in itself. Lines that fit none of the three patterns are skipped.
 */
#include "support/gerbv_reader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace ostrel_test {

gerbv_image gerbv_read(const QString& path)
{
    gerbv_image image;
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("export.gbr"));
    QProcess gerbv;
    // No window is wanted: the export runs without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    gerbv.setProcessEnvironment(env);
    gerbv.start(QStringLiteral("gerbv"),
                {QStringLiteral("-x"), QStringLiteral("rs274x"), QStringLiteral("-o"), out, path});
    if (!gerbv.waitForStarted(10000)) {
        image.problem = QStringLiteral("gerbv does not start (is the package installed?)");
        return image;
    }
    if (!gerbv.waitForFinished(60000) || gerbv.exitStatus() != QProcess::NormalExit ||
        gerbv.exitCode() != 0) {
        image.problem =
            QStringLiteral("gerbv failed: ") + QString::fromLocal8Bit(gerbv.readAllStandardError());
        return image;
    }
    // Complaints on stderr do not fail the read: problem can hold text while ok is true.
    image.problem = QString::fromLocal8Bit(gerbv.readAllStandardError()).trimmed();
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) {
        image.problem = QStringLiteral("gerbv wrote no file");
        return image;
    }

    // "%ADD10C,0.0314*%" gives code 10 and the definition "C,0.0314".
    static const QRegularExpression define(QStringLiteral("^%ADD(\\d+)(.*)\\*%$"));
    static const QRegularExpression select(QStringLiteral("^(?:G54)?D(\\d+)\\*$"));
    static const QRegularExpression operation(
        QStringLiteral("^(?:G0?1)?(?:X(-?\\d+))?(?:Y(-?\\d+))?D0?([123])\\*$"));
    int aperture = 0;
    qint64 x = 0, y = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        QRegularExpressionMatch m = define.match(line);
        if (m.hasMatch()) {
            image.apertures.insert(m.captured(1).toInt(), m.captured(2));
            continue;
        }
        m = select.match(line);
        // Codes below 10 are operations. "D02*" fits this pattern too and has to fall through to
        // the next one, where it becomes a move at the current position.
        if (m.hasMatch() && m.captured(1).toInt() >= 10) {
            aperture = m.captured(1).toInt();
            continue;
        }
        m = operation.match(line);
        if (!m.hasMatch()) continue;
        // A coordinate left out keeps its previous value.
        if (!m.captured(1).isEmpty()) x = m.captured(1).toLongLong();
        if (!m.captured(2).isEmpty()) y = m.captured(2).toLongLong();
        image.operations.append({aperture, x, y, m.captured(3).toInt()});
    }
    image.ok = true;
    return image;
}

qint64 plotted_micro_inch(qint64 length)
{
    // Dividing by 10 drops the last digit and leaves units of 1e-4 inch, each 100 micro-inch: 3937
    // becomes 393, then 39300. A length of 0 to 9 gives 100, and -5 gives -100.
    qint64 n = (length < 0 ? -length : length) / 10;
    if (n == 0) n = 1;
    return (length < 0 ? -n : n) * 100;
}

char* toString(const gerbv_operation& o)
{
    return QTest::toString(QStringLiteral("D%1 X%2 Y%3 D0%4").arg(o.aperture).arg(o.x).arg(o.y).arg(o.op));
}

} // namespace ostrel_test
