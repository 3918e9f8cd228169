// The small modeless window that formats an Info document's rich text: font family,
// point size, bold, italic, underline and paragraph alignment. Its controls follow the
// format at the editor's cursor; each change applies to the selection, or to the word
// under the cursor when nothing is selected. It is built for the Info editor current
// at the time and deleted by the main window whenever the current document changes.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QToolButton;

class win_style : public QDialog
{
    Q_OBJECT

public:
    win_style(QWidget* parent, Qt::WindowFlags flags);
    ~win_style() override;

    QFontComboBox* family_box = nullptr;
    QComboBox* size_box = nullptr; // the system's standard point sizes, not editable
    QToolButton* bold_button = nullptr;
    QToolButton* italic_button = nullptr;
    QToolButton* underline_button = nullptr;
    QToolButton* left_button = nullptr;
    QToolButton* center_button = nullptr;
    QToolButton* right_button = nullptr;
    QToolButton* justify_button = nullptr;

public slots:
    // Each works on the current Info editor (dialogs_host).
    void change_family(const QString& f);
    void change_size(const QString& p);
    void change_bold();
    void change_italic();
    void change_underline();
    void change_left();
    void change_center();
    void change_right();
    void change_justify();
    // The character controls follow the format at the cursor.
    void currentCharFormatChanged(const QTextCharFormat& format);
    // The alignment buttons follow the alignment at the cursor.
    void cursorPositionChanged();

private:
    void set_alignment(Qt::Alignment alignment);
    void show_alignment(Qt::Alignment alignment);
};

// The flags of the window: a fixed-size tool window.
// The one text style window, null while none exists; every change of the current
// document deletes it.
extern QWidget* style_window;

constexpr Qt::WindowFlags style_window_flags = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint;

// The common step of the character changes: only the properties set in format are
// merged into the selection (or the word under the cursor) and into the format that
// text typed next takes.
void style_merge_char_format(const QTextCharFormat& format);
