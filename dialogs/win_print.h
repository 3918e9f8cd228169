// The print dialog of schematics, boards, symbols and footprints, and the page setup
// of its PDF printer. The dialog collects scale, orientation, offsets, mirroring, the
// colour mode and (boards) the printed layers; its accept maps the scene onto the paper
// (outputs/print_pages.h) and prints, or writes the PDF file. Nothing here changes the
// document or is stored in the settings; the two printers keep the paper and printer
// chosen from one use to the next.
//
//   win_print dialog(main_window, modal_dialog_flags, to_pdf);
//   run_dialog(dialog);   // accept closes it only when the page was printed
#pragma once

#include <QDialog>
#include <QTransform>

class My_Layers;
class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class layout_length;
class layout_size;

// The two printers of the run, each made in high-resolution mode the first time a
// print dialog of its kind is built, and freed when the application ends.
extern QPrinter* pdf_printer;
extern QPrinter* paper_printer;

class win_print : public QDialog
{
    Q_OBJECT

public:
    win_print(QWidget* parent, Qt::WindowFlags flags, bool to_pdf);

    // Null where a document kind does not build the widget: the board widgets for
    // schematics, the fit-scale label for boards.
    bool to_pdf = false;
    QPrinter* printer = nullptr;     // pdf_printer or paper_printer, not owned
    My_Layers* layer_list = nullptr; // boards only shown
    QLabel* printer_label = nullptr;
    QLabel* original_format_label = nullptr; // schematics only shown
    QLabel* fit_scale_label = nullptr;       // schematics
    QLabel* destination_format_label = nullptr;
    QPushButton* setup_button = nullptr;
    double scale = 1.0;                      // schematics: the fit scale; boards 1.0, 2.0 or 0.5
    bool landscape = false;                  // boards
    QRadioButton* portrait_button = nullptr; // boards
    QRadioButton* landscape_button = nullptr;
    QLabel* orientation_picture = nullptr;
    QRadioButton* real_size_button = nullptr;
    QRadioButton* double_size_button = nullptr;
    QRadioButton* half_size_button = nullptr;
    layout_length* offset_x = nullptr; // 1e-5 inch
    layout_length* offset_y = nullptr;
    QCheckBox* mirror_x = nullptr;
    char colour_mode = 'B'; // 'C' colour, 'G' greyscale, 'B' all colours as black
    QRadioButton* colour_button = nullptr;
    QRadioButton* grayscale_button = nullptr;
    QRadioButton* black_button = nullptr;
    QPushButton* ok_button = nullptr;

    // The scene-to-printer mapping the last accept printed with.
    QTransform page_matrix;

    // The schematic or board the dialog prints: a schematic sheet or symbol file, or a
    // board or footprint file.
    bool for_schematic() const { return schematic; }

public slots:
    // "Print Setup": the PDF page setup, or the platform's print dialog.
    void printer_dialog();
    void change_pcb_scale();
    void change_colormode();
    void change_page_orientation();
    void accept() override;

private:
    bool schematic = false;
};

// "Destination format: " and the name of the last paper row of the printer's paper;
// for boards every matching row also sets the offsets' unit.
QString destination_format_text(win_print* dialog);
// Schematics: the scale at which the page fills the printer's paper, and its label.
void compute_fit_scale(win_print* dialog);

// "PDF Page Setup": the paper size and orientation of the PDF printer. Ok sets them;
// closing the window leaves the printer as it was.
class win_pdf_print_dialog : public QDialog
{
    Q_OBJECT

public:
    win_pdf_print_dialog(QPrinter* printer, QWidget* parent, Qt::WindowFlags flags);

    QPrinter* printer = nullptr;
    layout_size* page_size = nullptr;
    QPushButton* ok_button = nullptr;

public slots:
    void accept() override;
};
