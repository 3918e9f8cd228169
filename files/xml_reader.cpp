#include "files/xml_reader.h"

#include "files/attribute_reading.h"
#include "files/container.h"
#include "files/encodings.h"
#include "files/html_nesting.h"
#include "files/xml_written_form.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/settings_table.h"

#include <QCoreApplication>

#include <cstring>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

document_data* reader_view = nullptr;
myGraphicsScene* reader_scene = nullptr;
object_data* reader_object = nullptr;
myComponent* reader_component = nullptr;

namespace {

QString tr_reader(const char* text)
{
    return QCoreApplication::translate("xml_sax_handler", text);
}

void clear_reader_globals()
{
    reader_view = nullptr;
    reader_scene = nullptr;
    reader_object = nullptr;
    reader_component = nullptr;
}

// An Info document's HTML as a message shows it: its first 40 characters and "…" (a
// character of two halves is not cut).
QString shown_html(const QString& html)
{
    if (html.size() <= 40) return html;
    const int cut = html.at(39).isHighSurrogate() ? 39 : 40;
    return html.left(cut) + QChar(0x2026);
}

// Attribute names of the five title-block texts, in the order of title_texts.
const char* const title_attributes[5] = {"organization", "title", "docnum", "rev", "date"};

} // namespace

xml_sax_handler::~xml_sax_handler()
{
    if (file.isOpen()) file.close();
}

// --- Loading ---

bool xml_sax_handler::load(const QString& path, bool import, QByteArray* expanded)
{
    import_mode = import ? 1 : 0;
    file.setFileName(path);
    if (expanded) {
        if (!read_file()) return false;
        *expanded = xml;
        const bool parsed = parse_lines(nullptr);
        file.close();
        return finish(parsed);
    }
    // The text is expanded as the parse goes, never held whole.
    container_input input;
    if (!read_file(&input)) return false;
    const bool parsed = parse_lines(&input);
    file.close();
    return finish(parsed);
}

bool xml_sax_handler::load_xml(const QString& path, const QByteArray& xml_text, bool import)
{
    import_mode = import ? 1 : 0;
    file.setFileName(path);
    xml = xml_text;
    return finish(parse_lines(nullptr));
}

namespace {

// The text of a container as the written form's reader takes it.
class container_source final : public written_form_source
{
public:
    explicit container_source(container_input* input) : input_(input) {}
    qint64 read(char* out, qint64 room) override { return input_->read(out, room); }

private:
    container_input* input_;
};

} // namespace

bool xml_sax_handler::parse_lines(container_input* input)
{
    root_seen = 0;
    root_type = 0;
    root_closed = false;
    parse_failed = false;
    library_component_read = false;
    component_objects.clear();
    error_text.clear();
    places.clear();
    line_number = 0;
    read_error_flag = 0;
    qt_calls_to_pass_over = 0;
    parsed_by = PARSED_BY_QT;
    if (!qt_reader_only) {
        // The elements and line numbers are those Qt's reader would give.
        container_source streamed(input);
        const written_form_outcome outcome = input ? xml_read_written_form(&streamed, this, &line_number)
                                                   : xml_read_written_form(xml, this, &line_number);
        if (outcome.result != written_form_outcome::LEFT_FORM) {
            parsed_by = PARSED_IN_WRITTEN_FORM;
            xml.clear();
            return !parse_failed && error_text.isEmpty();
        }
        // Qt's reader reads the text from its start, and its calls for the elements that
        // have been handed over already go nowhere.
        parsed_by = outcome.calls > 0 ? PARSED_IN_PART_BY_QT : PARSED_BY_QT;
        qt_calls_to_pass_over = outcome.calls;
        line_number = 0;
    }
    // Qt's reader takes the whole text.
    if (input) xml = input->whole();
    reader.setContentHandler(this);
    reader.setErrorHandler(this);
    reader.setDeclHandler(this);
    // Design files use no namespaces: elements and attributes are found by their names
    // as written, which the parser then reports without splitting each one, and the
    // blanks between elements are not handed over as text.
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"), false);
    source.setData(QString());
    reader.parse(&source, true);

    // Line feeds never reach the parser: a value spread over several lines comes back
    // without them. Once the parse has failed the remaining lines could change nothing.
    const char* const text = xml.constData();
    const int size = xml.size();
    int start = 0;
    while (start < size && !parse_failed) {
        const void* feed = std::memchr(text + start, '\n', size_t(size - start));
        const int stop = feed ? int(static_cast<const char*>(feed) - text) : size;
        ++line_number;
        const void* zero = std::memchr(text + start, '\0', size_t(stop - start));
        const int length = (zero ? int(static_cast<const char*>(zero) - text) : stop) - start;
        line = QString::fromUtf8(text + start, length);
        source.setData(line);
        reader.parseContinue();
        start = stop + 1;
    }
    // Tells the parser that the text has ended: a file cut short, whose root is never
    // closed, fails here with the parser's own message.
    if (!parse_failed) reader.parseContinue();
    if (!parse_failed && !root_closed) {
        // The parser found nothing wrong, yet no root was closed (no element at all).
        QXmlParseException missing_root(QStringLiteral("unexpected end of file"));
        fatalError(missing_root);
    }
    xml.clear();
    line.clear();
    return !parse_failed && error_text.isEmpty();
}

bool xml_sax_handler::finish(bool parsed)
{
    // A load that stopped inside a component leaves it whole, with every object read.
    complete_component();
    component_objects.clear();
    clear_reader_globals();
    places.clear();
    if (parsed) return true;
    // A library part loaded for the preview leaves the open file alone.
    const document_data* current = target_.current_document();
    const bool preview = import_mode || (current && current->is_preview);
    if (!preview) target_.close_documents();
    return false;
}

// --- Errors ---

bool xml_sax_handler::wrong_attribute(const QString& text)
{
    error_text = tr_reader("Wrong attribute value (%1).").arg(text);
    return false;
}

bool xml_sax_handler::unexpected_element(const QString& name)
{
    error_text = tr_reader("Unexpected %1").arg(name);
    return false;
}

QString xml_sax_handler::errorString() const
{
    return error_text;
}

bool xml_sax_handler::fatalError(const QXmlParseException& exception)
{
    parse_failed = true;
    target_.warning(QStringLiteral("Error"),
                    tr_reader("File %1\nParse error at line %2 in XML data:\n%3")
                        .arg(file.fileName(), QString::number(line_number), exception.message()));
    return false;
}

bool xml_sax_handler::internalEntityDecl(const QString&, const QString&)
{
    return unexpected_element(QStringLiteral("ENTITY"));
}

bool xml_sax_handler::externalEntityDecl(const QString&, const QString&, const QString&)
{
    return unexpected_element(QStringLiteral("ENTITY"));
}

bool xml_sax_handler::check_read_error()
{
    if (read_error_flag) return wrong_attribute(read_error_text);
    return true;
}

bool xml_sax_handler::characters(const QString&)
{
    return true;
}

// --- Elements ---

element_place xml_sax_handler::current_place() const
{
    return places.isEmpty() ? PLACE_TOP : places.last();
}

bool xml_sax_handler::startElement(const QString&, const QString&, const QString& name,
                                   const QXmlAttributes& attributes)
{
    if (qt_calls_to_pass_over > 0) {
        --qt_calls_to_pass_over;
        return true;
    }
    qt_attributes.clear();
    for (int i = 0; i < attributes.count(); ++i)
        qt_attributes.append(attributes.qName(i), attributes.value(i));
    return start_element(name, qt_attributes);
}

bool xml_sax_handler::endElement(const QString&, const QString&, const QString& name)
{
    if (qt_calls_to_pass_over > 0) {
        --qt_calls_to_pass_over;
        return true;
    }
    return end_element(name);
}

void xml_sax_handler::element_refused()
{
    fatalError(QXmlParseException(errorString()));
}

bool xml_sax_handler::start_element(const QString& name, const element_attributes& attributes)
{
    const element_kind kind = element_kind_of(name);
    if (!element_allowed(current_place(), kind)) return unexpected_element(name);
    switch (kind) {
    case ELEMENT_ROOT:
        return start_root(name, attributes);
    case ELEMENT_DOCUMENT:
        return start_document(attributes);
    case ELEMENT_NODE:
        return start_node(attributes);
    case ELEMENT_COMPONENT:
        return start_component(name, attributes);
    case ELEMENT_OBJECT:
        return start_object(name, attributes);
    case ELEMENT_UNKNOWN:
        break;
    }
    return unexpected_element(name);
}

bool xml_sax_handler::end_element(const QString& name)
{
    const element_place ended = places.isEmpty() ? PLACE_TOP : places.takeLast();
    switch (element_kind_of(name)) {
    case ELEMENT_DOCUMENT:
        // The document just read is the current one; an Info document has no view.
        if (ended == PLACE_GRAPHIC_DOCUMENT) target_.graphic_document_read();
        return true;
    case ELEMENT_COMPONENT:
        return end_component();
    case ELEMENT_ROOT:
        root_closed = true;
        if (!import_mode) target_.file_read(root_type);
        return true;
    default:
        return true;
    }
}

bool xml_sax_handler::start_root(const QString& name, const element_attributes& attributes)
{
    clear_reader_globals();
    if (root_seen) return unexpected_element(name);
    const quint8 type = root_file_type(name);
    if (import_mode) {
        // A part for the document that asks for it: a symbol for a schematic, a
        // footprint for a board, never a project.
        const document_data* into = target_.current_document();
        const quint8 wanted = into && into->is_schematic ? FILE_SYMBOL : FILE_FOOTPRINT;
        if (!into || type != wanted) return unexpected_element(name);
    }
    attribute_text(attributes, "version"); // not used
    root_seen = 1;
    root_type = type;
    places.append(type == FILE_PROJECT ? PLACE_PROJECT : PLACE_LIBRARY_FILE);
    if (import_mode) return true;

    target_.set_file_kind(type);
    if (type != FILE_PROJECT) {
        // Symbol and footprint files carry no settings: the user's defaults apply.
        load_settings(target_.user_settings());
        settings_to_globals();
        return true;
    }
    // Nothing is applied unless every value decodes.
    QVariant values[settings_count];
    for (int row = 0; row < settings_count; ++row) {
        const QString& key = settings_table[row].key;
        const QString text = attributes.value(key);
        values[row] = setting_from_text(row, text);
        if (!setting_text_allowed(row, text)) report_wrong_value(key.toLatin1().constData(), text);
    }
    if (read_error_flag) return wrong_attribute(read_error_text);
    for (int row = 0; row < settings_count; ++row) settings_table[row].current = values[row];
    settings_to_globals();
    return true;
}

bool xml_sax_handler::start_document(const element_attributes& attributes)
{
    if (!target_.holds_documents()) return unexpected_element(QLatin1String(element_document));
    const QString type = attribute_text(attributes, "type");
    const int kind = document_type_from_name(type);
    if (kind < 0) return wrong_attribute(QStringLiteral("type=") + type);
    // A project has one board at most: a second would be no tab's board and vanish on
    // the next save.
    if (kind == 1 && target_.has_board()) return unexpected_element(QLatin1String(element_document));
    const QString html = kind == 2 ? attribute_text(attributes, "html") : QString();
    if (kind == 2 && info_html_too_deep(html))
        return wrong_attribute(QStringLiteral("html=") + shown_html(html));
    if (kind == 2) {
        target_.add_info_document(attribute_text(attributes, "name"), html);
        places.append(PLACE_INFO_DOCUMENT);
        return check_read_error();
    }
    reader_view = target_.add_document(quint8(kind), attribute_text(attributes, "name"));
    if (!reader_view) return unexpected_element(QLatin1String(element_document));
    places.append(PLACE_GRAPHIC_DOCUMENT);
    reader_scene = reader_view->scene;
    if (kind == 0) {
        reader_view->page_width = attribute_size(attributes, "pagewidth");
        reader_view->page_height = attribute_size(attributes, "pageheight");
        for (int i = 0; i < 5; ++i) {
            object_data* t = reader_view->title_texts[i];
            if (!t) continue;
            t->text = attribute_text(attributes, title_attributes[i]);
            t->update_bounds(target_.current_document(), target_.file_kind());
        }
    } else {
        const QPoint origin = attribute_point(attributes, "origin");
        reader_view->origin[0] = origin.x();
        reader_view->origin[1] = origin.y();
    }
    return check_read_error();
}

bool xml_sax_handler::start_node(const element_attributes& attributes)
{
    if (!reader_view) return unexpected_element(QLatin1String(element_node));
    places.append(PLACE_LEAF);
    node_data* node = node_new();
    node->point = attribute_point(attributes, "point");
    reader_view->nodes.append(node);
    return check_read_error();
}
