#include "app/info_editor.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace {

// The picture of an image that is not there: a small frame with a cross.
QImage drawn_missing_image()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(1, 1, 13, 13);
    p.drawLine(4, 4, 11, 11);
    p.drawLine(11, 4, 4, 11);
    return image;
}

// What the text layout itself draws for a missing image, from the toolkit's own
// compiled-in resources.
QImage missing_image()
{
    static const QImage image = [] {
        const QImage toolkit(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        return toolkit.isNull() ? drawn_missing_image() : toolkit;
    }();
    return image;
}

} // namespace

info_editor::info_editor(QWidget* parent) : QTextEdit(parent) {}

QVariant info_editor::loadResource(int type, const QUrl&)
{
    switch (type) {
    case QTextDocument::ImageResource:
        return missing_image();
    case QTextDocument::StyleSheetResource:
        return QString(QLatin1String("")); // empty, but not null
    default:
        return QByteArray("");
    }
}
