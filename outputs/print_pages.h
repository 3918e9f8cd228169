// The page of a printed or exported document: where the scene lands on the paper, the
// colours it is printed in, and the painting onto the printer with the file that a
// printer writes handed over like every other file the program saves.
//
// Lengths are scene units (1e-5 inch, y downward); pixels are the printer's device
// pixels at its logical resolution.
//
//   const QRect paper = printer_paper_pixels(printer);
//   page_placement place;  // a board at half size, mirrored
//   place.kind = PAGE_BOARD; place.scale = 0.5; place.mirror_x = true;
//   const QTransform m = page_transform(place, printer->logicalDpiX(), printer->logicalDpiY(),
//                                       paper, rect_centre(drawing_extent(scene)));
//   const print_result r = print_page(printer, scene, m, 'B', false, view_paint_state(view));
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>

class QPrinter;
class myGraphicsScene;
struct paint_state;

// --- Where the page goes ---

enum page_kind : quint8 {
    PAGE_PROJECT_SCHEMATIC, // the page is centred on the scene origin
    PAGE_SYMBOL,            // a symbol file: the drawing is centred
    PAGE_BOARD,             // a board or footprint: the drawing is centred, then offset
};

struct page_placement
{
    page_kind kind = PAGE_BOARD;
    double scale = 1.0;    // schematics: the fit scale; boards: 1, 2 or 0.5
    QPoint offset;         // boards: added to the drawing, in scene units before scaling
    bool mirror_x = false; // boards: mirrored about the paper's vertical centre line
};

// The union of the display rectangles of every object of the scene, a dragged one
// shifted by the drag offset; null when it has none.
QRect drawing_extent(const myGraphicsScene* scene, QPoint drag_offset = QPoint());
// The integer half, toward zero, of first plus last covered coordinate on each axis;
// (0, 0) for a null rectangle.
QPoint rect_centre(const QRect& rect);
// The printer's whole paper in device pixels at its current resolution and orientation.
QRect printer_paper_pixels(const QPrinter* printer);

// The scene-to-printer mapping of the page:
//   project schematic  C + scale * s (.) p
//   symbol file        C + scale * s (.) (p - c)
//   board              C + s' (.) (k p - k c + k o), s' with x negated when mirrored;
//                      at k = 0.5 each coordinate of k c and k o is rounded half up
// with s = dpi / 100000 per axis, C the paper's centre pixel and c the drawing centre.
QTransform page_transform(const page_placement& place, double dpi_x, double dpi_y, const QRect& paper,
                          const QPoint& drawing_centre);

// The scale at which a page of page_width x page_height (scene units) fills the paper
// (device pixels at dpi), the paper turned to the page's orientation when the two differ.
double fit_scale(qint32 page_width, qint32 page_height, double dpi_x, double dpi_y, const QSize& paper);
// The scale as a whole percentage: "100%" within a percent of it.
QString fit_scale_percent(double scale);

// --- Colours ---

// While alive in colour mode 'B' (all colours as black), every layer and workspace
// colour is opaque black and the board background opaque white; every colour comes
// back when it goes, whatever happened meanwhile. Other modes change nothing.
class print_colours
{
public:
    explicit print_colours(char colour_mode);
    ~print_colours();
    print_colours(const print_colours&) = delete;
    print_colours& operator=(const print_colours&) = delete;

private:
    bool swapped_ = false;
};

// --- Painting ---

enum print_outcome : quint8 {
    PRINTED,
    PRINTER_NOT_OPENED, // no painter could be opened on the printer (or the page image made)
    FILE_NOT_WRITTEN,   // the printer prints to a file that could not be written
};

struct print_result
{
    print_outcome outcome = PRINTED;
    QString path;   // FILE_NOT_WRITTEN: the file the printer was to write
    QString reason; // FILE_NOT_WRITTEN: the system's reason
};

// Paints the scene through the matrix onto the printer in the colour mode, with the
// document and what its editing shows in the state: straight onto the printer (vector),
// or into one image of the whole page that is then drawn onto it (raster). A null scene
// gives an empty page. A printer that prints to a file writes a temporary file in
// memory; only a complete document replaces the file, through the atomic save.
print_result print_page(QPrinter* printer, myGraphicsScene* scene, const QTransform& matrix, char colour_mode,
                        bool raster, const paint_state& state);
