#include "app/file_saving.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "files/xml_writer.h"
#include "model/document_kind.h"
#include "model/object_data.h"

#include <QTabWidget>
#include <QTextEdit>

namespace {

// The open file as the writer takes it, as a file of the kind given: a project's
// documents in the order of the window's tabs (a sheet can undo when its history can),
// a symbol or footprint file's the current document. views gets the view of each
// document of the list, null for an Info document or a tab of no known document.
written_file open_file_contents(quint8 type, QList<myGraphicsView*>* views)
{
    written_file contents;
    contents.kind = type;
    if (type == FILE_PROJECT) {
        const int tabs = main_window && main_window->document_tabs ? main_window->document_tabs->count() : 0;
        for (int i = 0; i < tabs; ++i) {
            QWidget* widget = main_window->document_tabs->widget(i);
            written_document document;
            document.kind = main_window->document_kind_of(widget);
            myGraphicsView* view = nullptr;
            if (document.kind == DOCUMENT_SCHEMATIC || document.kind == DOCUMENT_BOARD) {
                view = static_cast<myGraphicsView*>(widget);
                document.data = view;
                document.can_undo = view->undo_stack.canUndo();
            } else if (document.kind == DOCUMENT_INFO) {
                const QTextEdit* editor = static_cast<const QTextEdit*>(widget);
                document.info_name = editor->objectName();
                document.info_html = editor->toHtml();
            }
            contents.documents.append(document);
            views->append(view);
        }
    } else {
        contents.library_document = active_view;
    }
    return contents;
}

} // namespace

bool save_design_file(const QString& path, quint8 type, const QString& version_text)
{
    QList<myGraphicsView*> views;
    const written_file contents = open_file_contents(type, &views);
    xml_writer writer;
    QString message;
    if (!writer.save_file(path, contents, version_text, &message)) {
        show_write_failure(message);
        return false;
    }
    for (const xml_writer::date_refresh& r : writer.date_refreshes) {
        myGraphicsView* view = views.value(r.document);
        object_data* date = view ? view->title_texts[4] : nullptr;
        if (!date) continue;
        date->text = r.date;
        // A text's bounds depend on the kind of its document.
        date->update_bounds(view, file_type);
    }
    return true;
}
