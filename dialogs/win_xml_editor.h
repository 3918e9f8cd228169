// The XML editor: the XML inside a project, symbol or footprint file shown as plain
// text with syntax colouring, edited like any text and written back in the same
// compressed container. The text is never parsed or checked: what is saved is exactly
// what the window holds, and errors in it show when the file is next opened as a
// design. It keeps its own modified state ("[*]" in its title), and Escape never
// closes it: only Exit or the window's close button do, after asking to save.
#pragma once

#include <QDialog>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

// Colours element names of the design files' vocabulary (dark blue, bold) and quoted
// values made of letters, digits, blanks, full stops, commas and hyphens (dark green).
// Rules apply in order, so a keyword inside a quoted value shows as a value.
//
// A loaded file is not coloured all at once, which for a large board costs several
// times the load itself: its lines are coloured as they come into view, and a line that
// is edited is coloured as it changes.
class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextDocument* parent);

    // While set, new text is left uncoloured until it is shown.
    bool colour_when_shown = false;
    // Colours the lines that the editor's viewport shows and that have no colours yet,
    // all at once: the document is laid out again once for them, not once per line.
    void colour_shown_lines(const QTextEdit* edit);

    // For each character of a line, the index of the rule whose format it takes, or -1.
    void rule_per_character(const QString& text, QVector<qint8>* rule_at) const;

    struct highlighting_rule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    QList<highlighting_rule> rules;
    QTextCharFormat keyword_format;
    QTextCharFormat quotation_format;

protected:
    void highlightBlock(const QString& text) override;

private:
    QVector<qint8> rule_at_; // reused from line to line
};

class win_xml_editor : public QDialog
{
    Q_OBJECT

public:
    win_xml_editor(QWidget* parent, Qt::WindowFlags flags);
    ~win_xml_editor() override;

    QTextEdit text_edit;
    Highlighter* highlighter = nullptr; // owned by text_edit's document
    QString file_name;                  // empty before the first load
    quint8 file_kind = 0;               // a file_type_code: 0 none yet, 1 project, 2 symbol, 3 footprint

    QMenuBar* menu_bar = nullptr;
    QMenu* file_menu = nullptr;
    QMenu* edit_menu = nullptr;
    QAction* action_open_project = nullptr;
    QAction* action_open_symbol = nullptr;
    QAction* action_open_footprint = nullptr;
    QAction* action_save = nullptr;
    QAction* action_save_as = nullptr;
    QAction* action_exit = nullptr;
    QAction* action_undo = nullptr;
    QAction* action_redo = nullptr;
    QAction* action_cut = nullptr;
    QAction* action_copy = nullptr;
    QAction* action_paste = nullptr;
    QAction* action_find = nullptr;
    QLabel* row_label = nullptr;
    QLabel* column_label = nullptr;

    // Asks whether to save the modified text; false when the user cancelled, or chose
    // to save and the save failed (the edits are then still in the window).
    bool maybe_save();

public slots:
    void file_open_prj();
    void file_open_ssf();
    void file_open_pff();
    void file_save();
    void file_save_as();
    void edit_find();
    void menu_edit_open();
    void changed_cursor_pos();
    // Escape does nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Colours the lines the text's viewport is about to paint.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open_kind(quint8 kind);
    void set_file_title();
    // After a save: the text as freshly loaded (no undo history, not modified, cursor
    // at the start).
    void mark_saved();
};
