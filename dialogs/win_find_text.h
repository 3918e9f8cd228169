// The small modeless window that searches one text editor: an Info document of the
// main window, or the XML editor's text. It stays bound to the editor it was built
// for; whoever owns that editor deletes the window before the editor goes (the main
// window at every change of the current document, the XML editor when it closes).
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

class win_find_text : public QDialog
{
    Q_OBJECT

public:
    win_find_text(QWidget* parent, Qt::WindowFlags flags, QTextEdit* target);
    ~win_find_text() override;

    // Never owned. Guarded, so that a search never reaches an editor that is gone.
    QPointer<QTextEdit> target_editor;
    QLineEdit* search_text = nullptr;
    QCheckBox* case_sensitive = nullptr;
    QRadioButton* search_up = nullptr;
    QRadioButton* search_down = nullptr;
    QPushButton* find_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    // The next match from the editor's cursor in the chosen direction, selected; the
    // search does not wrap around the ends, and a miss changes nothing.
    void find();
};

// The flags both openers give the window: a fixed-size tool window.
// The one find window, null while none exists; every change of the current document
// deletes it, and the XML editor deletes its own when it closes.
extern QWidget* find_text_window;

constexpr Qt::WindowFlags find_text_window_flags = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint;

// The opener's steps: builds the window bound to target when none exists (parent its
// owner), then shows, raises and activates it. A window bound to another editor is
// replaced, so that the search always runs in the text it was asked for.
win_find_text* open_find_text_window(QWidget* parent, QTextEdit* target);
