// The editor of one device of a library symbol: the device's name and the link of the
// footprint it uses. The footprint button chooses one in the library browser and refuses
// a footprint whose pad numbers do not fit the symbol. It changes nothing: the component
// dialog reads the two line edits after an accepted run.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class myComponent;

class win_devices_edit : public QDialog
{
    Q_OBJECT

public:
    // A row below 0 is a new device: both fields start empty and the texts are not used.
    win_devices_edit(QWidget* parent, Qt::WindowFlags flags, int row, const QString& device,
                     const QString& footprint);

    QLineEdit* device_edit = nullptr;    // no ";", which separates the stored pairs
    QLineEdit* footprint_edit = nullptr; // below the footprint library, extension included
    QToolButton* footprint_button = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    // Closes accepted only with both fields filled: the stored pairs can't hold an empty
    // item ("Ok" is disabled meanwhile).
    void accept() override;
    // The library browser in footprint mode; its choice replaces the link when the
    // footprint loads and its pads fit the symbol being edited.
    void change_footprint();

private:
    void update_ok();
};

// What both footprint buttons do with the browser's choice: loads the footprint below
// pcb_library_dir into the part preview (file type given) and checks the part against it.
// True when the link may be taken; a footprint that loads but does not fit warns
// "Wrong footprint: pad numbers incompatible.", one that does not load has had the
// reader's message. Either way the old link stays.
bool footprint_fits(const QString& link, quint8 type, const myComponent* part);

// The library browser in footprint mode on the link; the chosen link, or an empty text
// when it was cancelled.
QString choose_footprint(QWidget* parent, const QString& link);
