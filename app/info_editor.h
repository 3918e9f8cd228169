// The rich-text editor of an Info document. Its HTML comes from the project file, and a
// design file must never make the program open anything but itself: the editor loads
// no resource of any URL scheme, and no plain path either. An image shows as missing,
// a style sheet as empty, whether it names a local file, a device, a pipe, the web or
// the program's own resources. Pasted HTML goes through the same loader.
#pragma once

#include <QTextEdit>

class info_editor : public QTextEdit
{
    Q_OBJECT

public:
    explicit info_editor(QWidget* parent);

    // Never null: a null answer would let the text document read the URL as a local
    // file itself, and a null image would let the image handler load the path directly.
    QVariant loadResource(int type, const QUrl& name) override;
};
