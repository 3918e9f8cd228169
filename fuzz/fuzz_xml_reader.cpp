// Feeds XML texts, as a container would expand them, into the file reader: in open mode
// as a project, symbol or footprint file, and in import mode into the part preview.
// Whatever it reads must end in a clean model or a refusal, and nothing may leak.
//
// Run (see the README): build/fuzz/fuzz/fuzz_xml_reader -dict=fuzz/xml_reader.dict
//     -max_total_time=300 corpus/ tests/files/fixtures/ fuzz/seeds/
#include "app/globals.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "files/xml_reader.h"
#include "model/scene.h"

#include <QApplication>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

win_main* start_program()
{
    static int argc = 1;
    static char name[] = "fuzz_xml_reader";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private settings store, so that no run touches the user's.
    qputenv("XDG_CONFIG_HOME", "/tmp/ostrel-fuzz-config");
    static QApplication app(argc, argv);
    set_message_handler([](const message_request&) { return 0; });
    main_window = new win_main;
    return main_window;
}

void empty_the_preview()
{
    part_preview_scene->clear_objects();
    qDeleteAll(part_preview_view->nodes);
    part_preview_view->view_clear_components();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static win_main* window = start_program();
    if (size == 0) return 0;
    // A text that starts as XML does is read in open mode, whole; any other first byte
    // picks how the part preview is set up and the rest is the XML text.
    const char* text = reinterpret_cast<const char*>(data);
    const bool open_mode = text[0] == '<';
    const uint8_t mode = data[0];
    const QByteArray xml = open_mode ? QByteArray(text, int(size)) : QByteArray(text + 1, int(size - 1));
    if (!open_mode) {
        // As the part loader does it: the preview is the active view, the file type
        // that of the document asking (a project or a library file).
        file_type = (mode & 2) ? FILE_PROJECT : FILE_SYMBOL;
        part_preview_view->is_schematic = (mode & 4) ? 1 : 0;
        active_view = part_preview_view;
        active_scene = part_preview_scene;
        xml_sax_handler(window_target()).load_xml(QStringLiteral("part.ssf"), xml, true);
        empty_the_preview();
        active_view = nullptr;
        active_scene = nullptr;
        file_type = FILE_NONE;
    } else {
        xml_sax_handler(window_target()).load_xml(QStringLiteral("fuzz.osp"), xml, false);
        window->close_all_documents();
    }
    return 0;
}
