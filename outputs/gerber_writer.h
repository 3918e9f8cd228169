// RS-274X Gerber files of a board: one file per board layer, or one file that holds the
// Board layer with every drilled pad and via flashed at its drill ("Board and Drills").
// The writer writes each file's text through a small buffer onto a device, the
// temporary file of its target as the Gerber dialog saves them.
//
// A file is in inch, format 2.4 (units of 1e-4 inch, see outputs/plot_numbers.h),
// absolute, dark polarity only. Scene coordinates are written as they are (the document
// origin is not applied), y negated because the scene's y axis points down. Each file
// numbers its apertures from D10 in the order the scene first meets their texts, and
// every object selects its aperture again.
//
// Copper is written as it is drawn and checked for clearance: round and rectangular pads
// are flashes, rounded rectangles a stroke of their short side's circle, elliptical pads
// and filled ellipses and rectangles regions of the same outline the clearance test uses
// (a filled ellipse or rectangle also strokes that outline with its pen, as it is
// painted), filled polygons regions, texts the strokes of the stroke font with the pen
// they are painted with.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <vector>

class QIODevice;
class myGraphicsScene;
class output_buffer;
struct object_data;

// The apertures of the file being written: index i holds the D code ("D10", "D11", ...)
// and the aperture text ("C,0.0150", "R,0.0600X0.0400", ...) of the i-th one registered.
struct gerber_aperture_list
{
    QStringList codes;
    QStringList texts;
    void clear()
    {
        codes.clear();
        texts.clear();
    }
};

class gerber_writer
{
public:
    // Mode 0 writes one board layer per file; mode 1 (Board and Drills) writes the Board
    // layer with the drilled pads and vias. With only_selected, objects whose selected
    // flag is clear are left out. program_version ("1.4.6") is named in each file's
    // first comment.
    gerber_writer(const myGraphicsScene* scene, quint8 gerber_mode, bool only_selected,
                  const QString& program_version);

    gerber_aperture_list aperture_list; // of the file last written

    // One complete file for the layer (3 Board to 12 Help) appended to out, line ends the
    // platform's. False when a size or a coordinate is 100 inch or more, which the
    // format can't hold: out then holds no file.
    bool write_layer(QByteArray& out, int layer);
    // The same file written onto the device (open for writing; none writes nowhere, for
    // a writer that only checks that the file fits). False when a size or coordinate
    // does not fit: what the device got is then no file. A device that refused a write
    // does not end the file; device_failed tells it afterwards, device_error its reason.
    bool write_layer(QIODevice* device, int layer);
    bool device_failed() const { return device_failed_; }
    QString device_error() const { return device_error_; }

    // Whether the object belongs into the file of the layer.
    bool passes(const object_data* object, int layer) const;
    // The aperture text of an object in this mode; empty for one drawn without an
    // aperture (a shape that writes nothing, an elliptical pad's region) or whose size
    // does not fit the format.
    QString aperture_of(const object_data* object) const;
    // Appends the text with the next D code unless it is empty or already registered.
    void register_aperture(const QString& text);
    // The D code of a registered text, or an empty string.
    QString find_aperture(const QString& text) const;

private:
    // An aperture as numbers: its letter and two sizes, each as its 2.4 digits with the
    // sign (the text follows from it, and equal keys give equal texts). Letter 0: none.
    struct aperture_key
    {
        char letter = 0;
        qint64 a = 0, b = 0;
        bool fits = true;
        bool operator==(const aperture_key& o) const
        {
            return letter == o.letter && a == o.a && b == o.b && fits == o.fits;
        }
    };
    friend uint qHash(const aperture_key& key, uint seed);
    aperture_key key_of(const object_data* object) const;
    // An elliptical pad: drawn as the region of its outline, without an aperture.
    bool is_region_pad(const object_data* object) const;
    static QString text_of(const aperture_key& key);
    // The index in aperture_list of the object's aperture, registered on first use; -1
    // for none.
    int aperture_index(const aperture_key& key);

    // --- The words of the format, appended to the file being built ---
    void apertures(); // the %AD block
    void select_aperture(int index);
    void move(QPoint p);  // D02
    void draw(QPoint p);  // D01
    void flash(QPoint p); // D03
    void point(QPoint p, const char* operation);
    void region_begin(); // G36
    void region_end();   // G37
    // A move to the first point and a draw to each further one; back to the first when
    // closed.
    void path(const QPoint* points, int count, bool closed);
    void region(const QVector<QPoint>& outline);
    void strokes(const object_data* text);
    void write_object(const object_data* object, int aperture);
    void line(const char* text);

    const myGraphicsScene* scene_;
    quint8 mode_;
    bool only_selected_;
    QString program_version_;
    output_buffer* out_ = nullptr;
    bool fits_ = true;
    bool device_failed_ = false;
    QString device_error_;
    QHash<aperture_key, int> index_of_key_;
    QHash<QString, int> index_of_text_;
    QVector<QPoint> outline_, dots_, stroke_ends_; // scratch, kept between objects
};

// What writing one file of a set gave: whether every size and coordinate fitted the
// format (the file is no file otherwise), whether its device refused a write and why,
// whether it was finished and why not, and the apertures it registered.
struct gerber_file_result
{
    bool fits = true;
    bool device_failed = false;
    QString device_error;
    bool finished = false;
    QString finish_error;
    gerber_aperture_list apertures;
};

// The files of the layers, each onto its device (none writes nowhere), as one writer
// writes them one after the other, but side by side: each file on a thread of its own
// with a writer of its own, no more threads at once than the processors the process
// may run on, the calling thread one of them. The scene is only read. A file that fitted
// and went onto its device without a failed write is then finished on its thread by
// finish (its index; false with the reason), when given: its sync waits beside the
// others. The results come in the order of the layers.
std::vector<gerber_file_result>
write_gerber_files(const myGraphicsScene* scene, quint8 gerber_mode, bool only_selected,
                   const QString& program_version, const QList<int>& layers, const std::vector<QIODevice*>& devices,
                   const std::function<bool(int index, QString* error_text)>& finish = {});
