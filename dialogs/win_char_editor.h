// The character editor: a modal dialog around the glyph canvas in which the user draws
// one glyph of the program's stroke font and stores it as a glyph file in the font
// folder. A saved glyph also goes into the main window's vector_font at once, so every
// text on the open documents is drawn with it from then on. Another glyph of the folder
// can be shown faintly behind the edited one, to trace.
//
// The glyph counts as modified while the canvas can undo a drawing step, or while its
// width differs from the width it had when it was opened, saved or started; the title's
// "[*]" shows that. Escape only cancels a started line: the dialog closes through Exit
// or its close button, which ask before a modified glyph is dropped.
#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QRadioButton;
class char_editor;

class win_char_editor : public QDialog
{
    Q_OBJECT

public:
    win_char_editor(QWidget* parent, Qt::WindowFlags flags);

    char_editor* canvas = nullptr;
    QLabel* mode_picture = nullptr;
    QRadioButton* draw_mode = nullptr;
    QRadioButton* erase_mode = nullptr;
    QLabel* width_label = nullptr;
    QComboBox* width_list = nullptr; // entry i stands for width i + 1
    QCheckBox* background_check = nullptr;
    QComboBox* background_list = nullptr; // one entry per 4-character glyph file name
    QMenuBar* menu_bar = nullptr;
    QMenu* file_menu = nullptr;
    QMenu* edit_menu = nullptr;
    QAction* action_new = nullptr;
    QAction* action_open = nullptr;
    QAction* action_save = nullptr;
    QAction* action_save_as = nullptr;
    QAction* action_exit = nullptr;
    QAction* action_undo = nullptr;
    QAction* action_redo = nullptr;
    bool new_glyph = true; // the glyph has no file of its own yet
    QAction* action_escape = nullptr;
    QString file_name; // "New" while new_glyph
    // The width as last opened, saved or started: a different width is a change to save.
    qint8 saved_width = 11;

    // Asks to save a modified glyph. True: go on (saved, or the user said No); false:
    // stop (Cancel, or the save failed or was cancelled, so nothing is lost).
    bool maybe_save();
    // Writes the glyph and updates everything that depends on it: the title, the
    // history, the background list and the font. False, with nothing changed, when the
    // file could not be written.
    bool save_glyph(const QString& path);
    void fill_background_list();

public slots:
    void file_new();
    void file_open();
    bool file_save();
    bool file_save_as();
    void edit_undo();
    void edit_redo();
    void menu_file_open();
    void edit_can_undo_changed(bool new_value);
    void edit_can_redo_changed(bool new_value);
    void set_tool_draw(bool flag);
    void set_tool_erase(bool flag);
    void char_width_changed(int index);
    void background_on_off(int state);
    void background_changed(int index);
    void actions_escape();
    // Does nothing: neither Escape nor any other reject path closes the editor.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menus();
    void set_title();
    void update_modified();
    // The glyph as it stands is the saved (or fresh) state: no history, not modified.
    void mark_clean();
    void apply_tool();
    // The width list showing the glyph's width; no entry when it is outside 1..20.
    void show_width();
};
