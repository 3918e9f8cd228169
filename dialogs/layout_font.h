// The text style input: the text height (2 to 100) and the bold and italic switches.
// Used by the settings dialog for the default text style and by the text properties.
//
//   auto* font = new layout_font(object->font_height, object->bold, object->italic);
//   grid->addLayout(font, 0, 0);
//   ...after the dialog was confirmed: font->height, font->bold, font->italic.
//
// A height outside 2..100 shows no entry and is kept until the user picks one. It
// never touches a document.
#pragma once

#include "dialogs/input_widgets.h"

#include <QHBoxLayout>

class QComboBox;
class QLabel;
class QToolButton;

class layout_font : public QHBoxLayout
{
    Q_OBJECT

public:
    layout_font(qint8 height, bool bold, bool italic);
    ~layout_font() override;

    qint8 height = 0;
    bool bold = false;
    bool italic = false;

    QLabel* caption = nullptr;
    QComboBox* height_combo = nullptr;
    QToolButton* bold_button = nullptr;
    QToolButton* italic_button = nullptr;

    void set_height(qint8 h);
    void set_bold(bool b);
    void set_italic(bool i);

public slots:
    void height_changed(int index);
    void bold_changed(bool checked);
    void italic_changed(bool checked);

private:
    input_widgets widgets;
};
