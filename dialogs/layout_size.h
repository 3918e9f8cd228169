// The page-size input: a paper format chooser with the width and height of the page,
// and, when asked for, the orientation. Used by the page dialog and the PDF page setup.
//
//   auto* size = new layout_size(view->view_page_format_index(), view->page_width,
//                                view->page_height, true);
//   grid->addLayout(size, 0, 0);
//   ...after the dialog was confirmed: size->paper_index, size->landscape,
//   size->width_input->value, size->height_input->value (1e-5 inch).
//
// The paper rows fix the size (both inputs disabled) except the two Custom rows; a
// paper index outside the table (a page matching no row) shows no format and leaves
// both inputs enabled with the size given. It never touches a document.
#pragma once

#include "dialogs/input_widgets.h"

#include <QGridLayout>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class layout_length;

class layout_size : public QGridLayout
{
    Q_OBJECT

public:
    layout_size(qint32 paper_index, qint32 width, qint32 height, bool show_orientation);
    ~layout_size() override;

    // What the constructor was given; used only while it builds.
    const qint32 initial_paper_index;
    const qint32 initial_width;
    const qint32 initial_height;

    QComboBox* paper_combo = nullptr;
    layout_length* width_input = nullptr;
    layout_length* height_input = nullptr;
    QRadioButton* portrait_button = nullptr;
    QRadioButton* landscape_button = nullptr;
    QLabel* picture = nullptr;
    qint32 paper_index = 0; // paper_size_table row shown; outside 0..23 for none
    bool landscape = false;

    // Width and height exchange their values.
    void swap_width_height();

public slots:
    // The user chose a paper format (not run for the program's own index changes).
    void change_page_size(int index);
    // Either orientation button toggled; reads the buttons, not the argument.
    void change_page_orientation(bool checked);

private:
    input_widgets widgets;
};
