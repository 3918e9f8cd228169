// Feeds symbol files into the devices reader, alone and through the library browser's
// scan of the symbol library, with the project's first sheet current as Insert Component
// opens it; every row the scan made is then made current, which loads its symbol and its
// device's footprint into the preview, and the browser is cancelled.
// Whatever the file holds, the reader says nothing (the file exists), makes only rows
// that name a device and a footprint under the file's own row, in the attribute's order,
// and nothing leaks; the browser leaves the open project exactly as it was.
//
// A first byte '<' means the input is the XML text, packed into the container; any other
// first byte means the rest is the file's bytes as they are (the container's own checks).
//
// Run (see the README): build/fuzz/fuzz/fuzz_devices_reader -dict=fuzz/devices_reader.dict
//     -max_total_time=600 build/fuzz/corpus_devices fuzz/seeds_devices_reader
#include "fuzz_support.h"

#include "support/document_check.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/devices_rows.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_add_component.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cstdint>

namespace {

void check_rows(const QTreeWidgetItem& parent, const QList<QTreeWidgetItem*>& rows, bool read)
{
    if (!read && (!rows.isEmpty() || parent.childCount() || win_add_component::column_is_set(&parent, 1)))
        fuzz::fail(QStringLiteral("an unread file gave rows"));
    if (parent.childCount() != rows.size()) fuzz::fail(QStringLiteral("a row outside the file's row"));
    for (int i = 0; i < rows.size(); ++i) {
        const QTreeWidgetItem* row = rows.at(i);
        if (parent.child(i) != row) fuzz::fail(QStringLiteral("device rows out of order"));
        if (row->text(0).isEmpty() || row->text(3).isEmpty() || row->text(0).contains(QLatin1Char(';')) ||
            row->text(3).contains(QLatin1Char(';')))
            fuzz::fail(QStringLiteral("a device row without its device or footprint"));
        if (row->text(1) != device_footprint_name(row->text(3)) || row->text(2) != parent.text(2))
            fuzz::fail(QStringLiteral("a device row with the wrong footprint name or file"));
    }
    if (win_add_component::column_is_set(&parent, 1) &&
        parent.text(1) != device_footprint_name(parent.text(3)))
        fuzz::fail(QStringLiteral("the file's row shows the wrong footprint name"));
}

void empty_the_preview()
{
    part_preview_scene->clear_objects();
    qDeleteAll(part_preview_view->nodes);
    part_preview_view->view_clear_components();
}

bool browsed = false;

// The browser as Insert Component opens it on a sheet, every row made current in turn.
int browse(QDialog& dialog)
{
    auto* browser = qobject_cast<win_add_component*>(&dialog);
    if (!browser) return QDialog::Rejected;
    browsed = true;
    if (!browser->symbol_mode) fuzz::fail(QStringLiteral("the browser on a sheet lists no symbols"));
    const QList<QTreeWidgetItem*> rows = browser->file_rows;
    for (QTreeWidgetItem* row : rows) {
        browser->tree->setCurrentItem(row);
        fuzz::check_view(part_preview_view, "preview of a row");
    }
    browser->reject();
    return QDialog::Rejected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static win_main* window = fuzz::start_program("fuzz_devices_reader");
    static const QString project = fuzz::scratch_path(QStringLiteral("project.osp"));
    static bool prepared = false;
    static QString opened; // the sheet as opened, which every run must leave as it was
    if (!prepared) {
        QFile::copy(QStringLiteral(OSTREL_SOURCE_DIR "/Projects/Reference_Indicator.osp"), project);
        // The footprints the devices may name, beside the symbol being read.
        for (const QString& name :
             QDir(QStringLiteral(OSTREL_SOURCE_DIR "/Library/PCB")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(OSTREL_SOURCE_DIR "/Library/PCB/") + name,
                        pcb_library_dir + QLatin1Char('/') + name);
        prepared = true;
    }
    if (size == 0) return 0;
    // The example stays open from run to run (opening it costs more than the rest of a
    // run); each run checks that the browser left it as it was.
    if (graphic_views.isEmpty()) {
        if (!window->open_file(project)) fuzz::fail(QStringLiteral("the example project did not open"));
        window->change_document(0);
        // The page numbers of the title blocks, which the first paint writes in.
        win_main::fill_title_blocks();
        opened = ostrel_test::document_dump(window->current_graphic_view(), fuzz::compared());
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString path = sch_library_dir + QStringLiteral("/part.ssf");
    if (bytes.at(0) == '<')
        fuzz::write_container(path, bytes);
    else
        fuzz::write_file(path, bytes.mid(1));
    fuzz::take_messages();
    const ostrel_test::live_counts before = fuzz::live_now();

    {
        QTreeWidgetItem parent;
        parent.setText(0, QStringLiteral("part"));
        parent.setText(2, QStringLiteral("part.ssf"));
        QList<QTreeWidgetItem*> rows;
        const bool read = xml_sax_handler_read_devices().load(path, &parent, &rows);
        check_rows(parent, rows, read);
        const QStringList messages = fuzz::take_messages();
        if (!messages.isEmpty())
            fuzz::fail(QStringLiteral("the reader spoke: ") + messages.join(QLatin1String(" | ")));
    }
    fuzz::check_live(before, "devices read");

    const dialog_handler previous = set_dialog_handler(browse);
    browsed = false;
    window->action_add_component->trigger();
    set_dialog_handler(previous);
    if (!browsed) fuzz::fail(QStringLiteral("Insert Component opened no browser"));
    fuzz::check_all_documents("browser closed");
    // Every run: no step on the sheet's history (the live records, compared below, show
    // any record that came or went); every 64th run the whole sheet, which costs more
    // than the rest of a run.
    const myGraphicsView* sheet = window->current_graphic_view();
    if (!sheet || sheet->undo_stack.count() != 0)
        fuzz::fail(QStringLiteral("the browser left a step on the sheet"));
    static int runs = 0;
    if (++runs % 64 == 0) {
        const QString browsed_sheet = ostrel_test::document_dump(sheet, fuzz::compared());
        if (browsed_sheet != opened)
            fuzz::fail(QStringLiteral("the browser changed the sheet:\n") +
                       ostrel_test::dump_difference(opened, browsed_sheet));
    }
    if (window->operation_in_progress)
        fuzz::fail(QStringLiteral("a cancelled browser left an operation running"));
    empty_the_preview();
    fuzz::take_messages();
    fuzz::check_live(before, "browsed");
    return 0;
}
