#include "app/globals.h"

#include "app/dialog_host_of_program.h"
#include "app/file_saving.h"
#include "app/settings_store.h"
#include "dialogs/dialog_host.h"
#include "files/settings_file.h"
#include "model/settings_table.h"

#include <QEvent>
#include <QSettings>

win_main* main_window = nullptr;
myGraphicsView* active_view = nullptr;
myGraphicsScene* active_scene = nullptr;
quint8 file_type = FILE_NONE;

myGraphicsView* board_view = nullptr;
QList<myGraphicsView*> schematic_views;
QList<myGraphicsView*> graphic_views;
QList<QTextEdit*> info_editors;
QTextEdit* active_editor = nullptr;

myGraphicsView* part_preview_view = nullptr;
myGraphicsScene* part_preview_scene = nullptr;

QString version_string = QStringLiteral("1.4.6");
int state_version = 146;
qint32 max_part_id = 0;

QApplication* application = nullptr;
QClipboard* system_clipboard = nullptr;
QSettings* settings = nullptr;

QString language;
QString current_path;
QString current_file_name;
QString recent_files[4];

namespace {

// Every program that links the window answers its dialogs from the start: this file
// goes with any code that reads or sets the current document.
[[maybe_unused]] const bool dialogs_answered_by_program = (set_dialogs_host(program_dialog_host()), true);

// The store's file is written when the platform class would write it: it posts itself
// a deferred update after a change, which its own memory-only store then cannot carry
// out (files/settings_file.h). A failure is said at that moment, as a failed save is.
class settings_writer : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::UpdateRequest) write_settings_file();
        return false;
    }
};

} // namespace

QString settings_file_path()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Varno"), QStringLiteral("Ostrel"))
        .fileName();
}

QSettings& settings_store()
{
    // Never deleted: it lives for the whole run, like the main window's own pointer.
    if (!settings) {
        settings = open_settings_store(settings_file_path());
        settings->installEventFilter(new settings_writer(settings));
    }
    return *settings;
}

bool write_settings_file()
{
    QSettings& store = settings_store();
    QString reason;
    if (write_settings_store(store, &reason)) return true;
    report_cannot_write(settings_store_path(store), reason, WRITE_MESSAGE_PERIOD);
    return false;
}

void load_settings()
{
    load_settings(settings_store());
}

void save_settings()
{
    save_settings(settings_store());
}
