#include "files/xml_written_form.h"

#include <QString>
#include <QVector>

#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The declaration the writer puts on the first line; a text may also start without one.
const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const char doctype[] = "<!DOCTYPE";

// What a byte may be outside values: the start of a name (ASCII letters and "_"), a
// later character of a name (also digits, "." and "-"), or a blank (blank, tab and
// carriage return; a line feed only between elements). Names with a colon, and
// anything beyond ASCII outside values, are left to Qt's reader.
enum byte_class : uchar {
    BYTE_NAME_START = 1,
    BYTE_NAME = 2,
    BYTE_BLANK = 4,
    // Bytes that end the plain run of a value: the quotes, "<", "&", the line feed, the
    // zero byte and every byte from 0x80.
    BYTE_VALUE_SPECIAL = 8,
};

struct byte_classes
{
    uchar of[256] = {};
    byte_classes()
    {
        for (int b = 'a'; b <= 'z'; ++b) of[b] = BYTE_NAME_START | BYTE_NAME;
        for (int b = 'A'; b <= 'Z'; ++b) of[b] = BYTE_NAME_START | BYTE_NAME;
        of[uchar('_')] = BYTE_NAME_START | BYTE_NAME;
        for (int b = '0'; b <= '9'; ++b) of[b] = BYTE_NAME;
        of[uchar('.')] = of[uchar('-')] = BYTE_NAME;
        of[uchar(' ')] = of[uchar('\t')] = of[uchar('\r')] = BYTE_BLANK;
        for (int b : {int('"'), int('\''), int('<'), int('&'), int('\n'), 0}) of[b] |= BYTE_VALUE_SPECIAL;
        for (int b = 0x80; b < 256; ++b) of[b] |= BYTE_VALUE_SPECIAL;
    }
};
const byte_classes classes;

// The first byte from p on that ends the plain run of a value (BYTE_VALUE_SPECIAL), or
// end. Values hold most of a file's bytes (a hatch is one value of megabytes), so they
// are scanned 16 bytes at a time where the processor allows it.
const uchar* plain_run_end(const uchar* p, const uchar* end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i less = _mm_set1_epi8('<');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i a = _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, apostrophe));
        const __m128i b = _mm_or_si128(_mm_cmpeq_epi8(v, less), _mm_cmpeq_epi8(v, ampersand));
        const __m128i c = _mm_or_si128(_mm_cmpeq_epi8(v, line_feed), _mm_cmpeq_epi8(v, zero));
        // The byte's own top bit marks the bytes from 0x80.
        const int special = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), c)) | _mm_movemask_epi8(v);
        if (special) return p + __builtin_ctz(unsigned(special));
    }
#endif
    while (p < end && !(classes.of[*p] & BYTE_VALUE_SPECIAL)) ++p;
    return p;
}

// The first byte from p on that cannot stand in a name (BYTE_NAME), or end.
const uchar* name_end(const uchar* p, const uchar* end)
{
#if defined(__SSE2__)
    // Bytes from 0x80 compare as negative and so fall outside every range below.
    const __m128i case_bit = _mm_set1_epi8(0x20);
    const __m128i before_a = _mm_set1_epi8('a' - 1);
    const __m128i after_z = _mm_set1_epi8('z' + 1);
    const __m128i before_0 = _mm_set1_epi8('0' - 1);
    const __m128i after_9 = _mm_set1_epi8('9' + 1);
    const __m128i dot = _mm_set1_epi8('.');
    const __m128i dash = _mm_set1_epi8('-');
    const __m128i underscore = _mm_set1_epi8('_');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i lower = _mm_or_si128(v, case_bit);
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, before_a), _mm_cmplt_epi8(lower, after_z));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, before_0), _mm_cmplt_epi8(v, after_9));
        const __m128i other = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, dot), _mm_cmpeq_epi8(v, dash)),
                                           _mm_cmpeq_epi8(v, underscore));
        const int in_name = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), other));
        if (in_name != 0xFFFF) return p + __builtin_ctz(unsigned(~in_name));
    }
#endif
    while (p < end && (classes.of[*p] & BYTE_NAME)) ++p;
    return p;
}

// The length of the UTF-8 sequence at p, or 0 when it is malformed, overlong, a
// surrogate, beyond U+10FFFF, or U+FFFE, U+FFFF or U+FEFF: Qt's reader takes the first
// two as the end of its input, and the text decoder drops the third at a line start.
int utf8_sequence(const uchar* p, const uchar* end)
{
    const auto continuation = [](uchar b) { return (b & 0xC0) == 0x80; };
    const uchar lead = p[0];
    const ptrdiff_t left = end - p;
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(p[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !continuation(p[1]) || !continuation(p[2])) return 0;
        if (lead == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (lead == 0xED && p[1] >= 0xA0) return 0; // a surrogate
        if (lead == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;
        if (lead == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) return 0;
        if (lead == 0xF0 && p[1] < 0x90) return 0;  // overlong
        if (lead == 0xF4 && p[1] >= 0x90) return 0; // beyond U+10FFFF
        return 4;
    }
    return 0;
}

// The five predefined entities: their names after "&" (with the ";") and characters.
struct entity
{
    const char* name;
    int length;
    char character;
};
const entity entities[] = {
    {"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''}};

// The entity whose name follows at p, or null.
const entity* entity_at(const uchar* p, const uchar* end)
{
    for (const entity& e : entities)
        if (end - p >= e.length && std::memcmp(p, e.name, size_t(e.length)) == 0) return &e;
    return nullptr;
}

// Element and attribute names as shared texts: a file names few, over and over. A
// cache, not a dictionary: a name that finds no place within a few probes (a file of
// countless names), or that is longer than any of the vocabulary's, gets a text of
// its own. The names are kept in the table itself, so that a look-up reads no memory
// elsewhere. An element's entry also keeps the names of its attributes, in the order
// the last element of that name had them: the writer writes every element of a kind
// alike, so the next one's names are mostly recognised without being looked up.
class name_texts
{
public:
    // The entry of the name, or -1 when the name is not kept.
    int find(const uchar* name, int length)
    {
        if (length > key_room) return -1;
        // The first bytes, the last and the length tell the vocabulary's names apart.
        quint32 h = quint32(length) * 0x9E3779B1u;
        h = (h ^ name[0]) * 16777619u;
        h = (h ^ name[length > 1 ? 1 : 0]) * 16777619u;
        h = (h ^ name[length - 1]) * 16777619u;
        for (quint32 probe = 0; probe < probes; ++probe) {
            const int i = int((h + probe) % entry_count);
            entry& e = entries[i];
            if (e.length == 0) {
                e.length = quint8(length);
                std::memcpy(e.key, name, size_t(length));
                e.text = QString::fromLatin1(reinterpret_cast<const char*>(name), length);
                return i;
            }
            if (e.length == length && std::memcmp(e.key, name, size_t(length)) == 0) return i;
        }
        return -1;
    }
    const QString& text(int index) const { return entries[index].text; }
    // The name's text, kept or not; valid until the next call.
    const QString& text(const uchar* name, int length)
    {
        const int i = find(name, length);
        if (i >= 0) return entries[i].text;
        uncached = QString::fromLatin1(reinterpret_cast<const char*>(name), length);
        return uncached;
    }
    // The attributes of the element named by the entry, as entries.
    QVector<quint8>& attribute_order(int index) { return entries[index].order; }
    // The length of " name=" when those bytes stand at p, else 0.
    int blank_name_equals_at(const uchar* p, const uchar* end, int index) const
    {
        const entry& e = entries[index];
        const int length = e.length + 2;
        if (end - p < length || p[0] != ' ' || p[length - 1] != '=') return 0;
        return std::memcmp(p + 1, e.key, e.length) == 0 ? length : 0;
    }

private:
    static constexpr quint32 entry_count = 256; // entries are numbered by a byte
    static constexpr quint32 probes = 8;
    static constexpr int key_room = 22; // "pinnumbervisible" and the object names fit
    struct entry
    {
        quint8 length = 0; // 0: free
        char key[key_room];
        QString text;
        QVector<quint8> order;
    };
    entry entries[entry_count];
    QString uncached;
};

// One pass over the text, handing over every element as soon as its tag has been read.
class written_form_reader
{
public:
    written_form_reader(const QByteArray& xml, written_form_handler* handler, int* line_number)
        : end(reinterpret_cast<const uchar*>(xml.constData()) + xml.size()),
          p(reinterpret_cast<const uchar*>(xml.constData())), content(handler), line_number(line_number)
    {
    }
    // The text read from the source into a window of its own as the parse goes on.
    written_form_reader(written_form_source* source, written_form_handler* handler, int* line_number, int block)
        : content(handler), line_number(line_number), source(source), block(qMax(block, 1))
    {
        exhausted = false;
        refill(nullptr);
    }

    qint64 calls() const { return calls_; }
    bool refused() const { return refused_; }

    // False when the text leaves the form, or when the handler refused an element.
    //
    // A text read from a source is parsed in its window, a tag at a time: a tag that
    // does not end within the window fails as it would at the end of the text, and is
    // read again from its start once the window holds more. Nothing is handed over
    // before a tag has been read whole, and no step looks back before the tag, so the
    // calls are those of the whole text; only a text that leaves the form is read on
    // to its end (Qt's reader then needs all of it anyway).
    bool read()
    {
        while (!read_prologue()) {
            if (exhausted) return false;
            p = window_start();
            line = 1;
            if (!refill(p)) return false;
        }
        // The root and everything inside it.
        do {
            const uchar* tag = p;
            const int tag_line = line;
            for (;;) {
                if (p + 1 < end && *p == '<' && (p[1] == '/' ? read_end_tag() : read_start_tag())) break;
                if (exhausted || refused_) return false;
                p = tag;
                line = tag_line;
                if (!refill(tag)) return false;
                tag = p;
            }
            skip_blanks_and_line_feeds();
            while (p == end && !exhausted && refill(p)) skip_blanks_and_line_feeds();
        } while (open_count > 0);
        return p == end && exhausted;
    }

private:
    struct span
    {
        const uchar* start;
        int length;
    };

    const uchar* end = nullptr;
    const uchar* p = nullptr; // the next byte to read
    int line = 1;             // the line p stands on
    written_form_handler* const content;
    int* const line_number;
    qint64 calls_ = 0;
    bool refused_ = false;
    // The names of the open elements, one after the other, and where each starts.
    QByteArray open_names;
    QVector<int> open_starts;
    int open_count = 0;
    // A text read from a source: the window holds the bytes from the start of the tag
    // being read on; exhausted once the source has given its last byte.
    written_form_source* const source = nullptr;
    QByteArray window;
    bool exhausted = true;
    const int block = written_form_block;
    element_attributes attributes;
    name_texts names;
    QByteArray value_bytes;

    uchar class_of(const uchar* at) const { return at < end ? classes.of[*at] : 0; }

    const uchar* window_start() const { return reinterpret_cast<const uchar*>(window.constData()); }

    // The declaration and the document type line, from the start of the text.
    bool read_prologue()
    {
        // Whether the text starts with the declaration is known once it could hold it.
        if (end - p < ptrdiff_t(sizeof declaration - 1) && !exhausted) return false;
        if (end - p >= ptrdiff_t(sizeof declaration - 1) &&
            std::memcmp(p, declaration, sizeof declaration - 1) == 0)
            p += sizeof declaration - 1;
        bool doctype_seen = false;
        for (;;) {
            skip_blanks_and_line_feeds();
            if (p + 1 >= end || *p != '<') return false;
            if (p[1] == '!') {
                if (doctype_seen || !read_doctype()) return false;
                doctype_seen = true;
                continue;
            }
            return true;
        }
    }

    // The window's bytes from keep on moved to its start (none without keep), and more of
    // the source after them: a block, or as much again as is kept, so that a tag longer
    // than a block is read again only a few times. p is moved along with the bytes;
    // false when the source has nothing more.
    bool refill(const uchar* keep)
    {
        if (!source || exhausted) return false;
        const int kept = keep ? int(end - keep) : 0;
        const int at = keep ? int(p - keep) : 0;
        if (kept > 0) std::memmove(window.data(), keep, size_t(kept));
        const qint64 wanted = qMax<qint64>(block, kept);
        const qint64 size = qMin<qint64>(qint64(kept) + wanted, qint64(std::numeric_limits<int>::max()) - 64);
        if (size <= kept) return false;
        window.resize(int(size));
        qint64 filled = kept;
        while (filled < size) {
            const qint64 got = source->read(window.data() + filled, size - filled);
            if (got <= 0) {
                exhausted = true;
                break;
            }
            filled += got;
        }
        window.resize(int(filled));
        end = window_start() + filled;
        p = window_start() + at;
        return filled > kept;
    }

    // Blanks, and line feeds, which only count lines.
    void skip_blanks_and_line_feeds()
    {
        for (; p < end; ++p) {
            if (*p == '\n')
                ++line;
            else if (!(classes.of[*p] & BYTE_BLANK))
                break;
        }
    }
    bool skip_blanks()
    {
        const uchar* const from = p;
        while (p < end && (classes.of[*p] & BYTE_BLANK)) ++p;
        return p != from;
    }

    bool read_name(span* name)
    {
        if (!(class_of(p) & BYTE_NAME_START)) return false;
        name->start = p;
        p = name_end(p + 1, end);
        name->length = int(p - name->start);
        return true;
    }

    // "<!DOCTYPE", blanks, the root's name, optional blanks and ">".
    bool read_doctype()
    {
        if (end - p < ptrdiff_t(sizeof doctype - 1) || std::memcmp(p, doctype, sizeof doctype - 1) != 0)
            return false;
        p += sizeof doctype - 1;
        span name;
        if (!skip_blanks() || !read_name(&name)) return false;
        skip_blanks();
        if (p >= end || *p != '>') return false;
        ++p;
        return true;
    }

    bool read_end_tag()
    {
        p += 2;
        span name;
        if (!read_name(&name)) return false;
        skip_blanks();
        if (p >= end || *p != '>') return false;
        ++p;
        if (open_count == 0) return false;
        const int start = open_starts.at(open_count - 1);
        if (open_names.size() - start != name.length ||
            std::memcmp(open_names.constData() + start, name.start, size_t(name.length)) != 0)
            return false;
        --open_count;
        open_names.truncate(start);
        return hand_over_end(names.text(name.start, name.length));
    }

    bool read_start_tag()
    {
        ++p;
        span name;
        if (!read_name(&name)) return false;
        attributes.clear();
        const int element = names.find(name.start, name.length);
        QVector<quint8>* const order = element >= 0 ? &names.attribute_order(element) : nullptr;
        for (int k = 0;; ++k) {
            if (order && k < order->size()) {
                // The name the last element of this name had in this place, after a blank.
                const int expected = order->at(k);
                const int length = names.blank_name_equals_at(p, end, expected);
                if (length > 0) {
                    p += length;
                    if (!read_value(names.text(expected))) return false;
                    continue;
                }
            }
            const bool blank = skip_blanks();
            if (p >= end) return false;
            if (*p == '>' || *p == '/') break;
            // Attributes stand apart by blanks, their names right before "=".
            if (!blank) return false;
            span attribute;
            if (!read_name(&attribute) || p >= end || *p != '=') return false;
            ++p;
            const int found = names.find(attribute.start, attribute.length);
            if (order) {
                if (found < 0)
                    order->resize(qMin(k, order->size()));
                else if (k < order->size())
                    (*order)[k] = quint8(found);
                else if (k == order->size())
                    order->append(quint8(found));
            }
            if (!read_value(found >= 0 ? names.text(found) : names.text(attribute.start, attribute.length)))
                return false;
        }
        const bool empty = *p == '/';
        if (empty) {
            ++p;
            if (p >= end || *p != '>') return false;
        }
        ++p;
        if (!empty) {
            if (open_starts.size() == open_count) open_starts.append(0);
            open_starts[open_count++] = open_names.size();
            open_names.append(reinterpret_cast<const char*>(name.start), name.length);
        }
        const QString& element_name =
            element >= 0 ? names.text(element) : names.text(name.start, name.length);
        if (!hand_over_start(element_name)) return false;
        return !empty || hand_over_end(element_name);
    }

    // A quoted value; the five predefined entities, line feeds (which count lines and
    // are dropped) and well-formed UTF-8 may stand in it.
    bool read_value(const QString& name)
    {
        if (p >= end || (*p != '"' && *p != '\'')) return false;
        const uchar quote = *p++;
        const uchar* const start = p;
        bool plain = true;    // nothing to decode: every byte is one ASCII character
        bool unicode = false; // UTF-8 sequences to decode
        for (;;) {
            p = plain_run_end(p, end);
            if (p >= end) return false;
            const uchar b = *p;
            if (b == quote) break;
            if (b == '"' || b == '\'') {
                ++p;
            } else if (b == '\n') {
                ++line;
                ++p;
                plain = false;
            } else if (b == '&') {
                const entity* e = entity_at(p + 1, end);
                if (!e) return false;
                p += 1 + e->length;
                plain = false;
            } else if (b >= 0x80) {
                const int n = utf8_sequence(p, end);
                if (!n) return false;
                p += n;
                plain = false;
                unicode = true;
            } else {
                return false; // "<" or a zero byte
            }
        }
        const uchar* const stop = p;
        ++p;
        if (plain)
            attributes.append_latin1(name, reinterpret_cast<const char*>(start), int(stop - start));
        else
            attributes.append(name, decoded(start, stop, unicode));
        return true;
    }

    QString decoded(const uchar* from, const uchar* to, bool unicode)
    {
        value_bytes.resize(int(to - from));
        char* out = value_bytes.data();
        for (const uchar* q = from; q < to;) {
            if (*q == '\n') {
                ++q;
            } else if (*q == '&') {
                const entity* e = entity_at(q + 1, to);
                *out++ = e->character;
                q += 1 + e->length;
            } else {
                *out++ = char(*q++);
            }
        }
        const int length = int(out - value_bytes.constData());
        return unicode ? QString::fromUtf8(value_bytes.constData(), length)
                       : QString::fromLatin1(value_bytes.constData(), length);
    }

    bool hand_over_start(const QString& name)
    {
        *line_number = line;
        ++calls_;
        if (content->start_element(name, attributes)) return true;
        return refuse();
    }
    bool hand_over_end(const QString& name)
    {
        *line_number = line;
        ++calls_;
        if (content->end_element(name)) return true;
        return refuse();
    }
    bool refuse()
    {
        refused_ = true;
        content->element_refused();
        return false;
    }
};

} // namespace

namespace {

written_form_outcome outcome_of(written_form_reader& reader)
{
    written_form_outcome outcome;
    outcome.result = reader.read()      ? written_form_outcome::READ
                     : reader.refused() ? written_form_outcome::REFUSED
                                        : written_form_outcome::LEFT_FORM;
    outcome.calls = reader.calls();
    return outcome;
}

} // namespace

written_form_outcome xml_read_written_form(const QByteArray& xml, written_form_handler* handler,
                                           int* line_number)
{
    written_form_reader reader(xml, handler, line_number);
    return outcome_of(reader);
}

written_form_outcome xml_read_written_form(written_form_source* source, written_form_handler* handler,
                                           int* line_number, int block)
{
    written_form_reader reader(source, handler, line_number, block);
    return outcome_of(reader);
}
