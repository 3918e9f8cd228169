#include "files/container.h"

#include "files/atomic_save.h"
#include "files/xml_writer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QTextDocument>
#include <QTextStream>

#include <zlib.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Payload bytes 4 and 5: a zlib stream made at the default level.
constexpr uchar zlib_first = 0x78;
constexpr uchar zlib_second = 0x9C;
constexpr int header_bytes = 6;

// The worst case on disk: every payload byte two bytes long, for the largest XML
// text that zlib could leave uncompressed.
const qint64 max_file_bytes = 2 * (4 + qint64(compressBound(container_max_xml_size)));

quint32 length_field(const QByteArray& payload)
{
    const auto* p = reinterpret_cast<const uchar*>(payload.constData());
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

bool header_is_container(const QByteArray& payload)
{
    if (payload.size() < header_bytes) return false;
    if (uchar(payload.at(4)) != zlib_first || uchar(payload.at(5)) != zlib_second) return false;
    const quint32 length = length_field(payload);
    return length > 0 && length <= container_max_xml_size;
}

// Compressed data is close to random, so the byte loops below avoid branching on a
// byte's value; they look each byte up in a table instead.

// Per payload byte: its one or two file bytes (first in bits 0-7, second in 8-15) and
// their count (bits 16-17).
struct encode_table
{
    quint32 entry[256];
    encode_table()
    {
        for (unsigned b = 0; b < 256; ++b)
            entry[b] =
                b < 0x80 ? b | (1u << 16) : (0xC0 | (b >> 6)) | ((0x80 | (b & 0x3F)) << 8) | (2u << 16);
    }
};
const encode_table encoding;

// Per file byte of the plain form: the bits it gives its payload byte (bits 0-7),
// the mask of the bits it takes from the next file byte (bits 8-15), and 1 in bit 16
// when it starts a payload byte (ASCII or a lead byte; not a pair's second byte).
struct decode_table
{
    quint32 entry[256];
    decode_table()
    {
        for (unsigned b = 0; b < 256; ++b) {
            if (b < 0x80)
                entry[b] = b | (1u << 16);
            else if ((b & 0xC0) == 0x80)
                entry[b] = 0;
            else
                entry[b] = ((b << 6) & 0xC0) | (0x3Fu << 8) | (1u << 16);
        }
    }
};
const decode_table decoding;

// Whether the bytes are ASCII and 0xC2/0xC3 pairs only: every lead byte is followed
// by a second byte (0x80 to 0xBF), every second byte follows a lead byte, and no other
// byte of 0x80 or more occurs. Written as one pass over byte pairs so that it
// vectorises.
bool is_plain_form(const uchar* p, qint64 size)
{
    if (size == 0) return true;
    uchar bad = uchar((p[0] & 0xC0) == 0x80);
    for (qint64 i = 0; i + 1 < size; ++i) {
        const uchar b = p[i];
        const uchar c = p[i + 1];
        const uchar lead = uchar((b & 0xFE) == 0xC2);
        const uchar second = uchar((c & 0xC0) == 0x80);
        const uchar continuation = uchar((b & 0xC0) == 0x80);
        bad |= uchar(lead ^ second) | uchar((b >> 7) & ~(lead | continuation) & 1);
    }
    bad |= uchar(p[size - 1] >= 0xC0); // a lead byte (or worse) without a second byte
    return !bad;
}

// Decodes the plain form of size bytes into out, which has room for size bytes; gives
// the number of payload bytes, or -1 when the bytes are not in the plain form. Every
// byte is stored, and a pair's second byte is stored over by the next payload byte.
qint64 decode_plain_form(const char* in, qint64 size, char* out)
{
    const auto* p = reinterpret_cast<const uchar*>(in);
    if (!is_plain_form(p, size)) return -1;
    auto* o = reinterpret_cast<uchar*>(out);
    qint64 n = 0;
    for (qint64 i = 0; i + 1 < size; ++i) {
        const quint32 e = decoding.entry[p[i]];
        o[n] = uchar(e | (p[i + 1] & (e >> 8)));
        n += e >> 16;
    }
    if (size > 0) { // ASCII, or the second byte of a pair already stored
        o[n] = p[size - 1];
        n += (p[size - 1] & 0xC0) != 0x80;
    }
    return n;
}

// The text-stream reading itself, for files outside the plain form: malformed
// sequences, characters above U+00FF and byte-order marks decode exactly as a UTF-8
// QTextStream decodes them.
QByteArray decode_through_text_stream(const QByteArray& file_bytes)
{
    QByteArray copy = file_bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    stream.setCodec("UTF-8");
    // One character at a time: reading the whole text at once would drop a sequence
    // cut off at the end, which the character reads turn into a replacement character.
    QByteArray payload;
    payload.reserve(file_bytes.size());
    while (!stream.atEnd()) {
        QChar c;
        stream >> c;
        payload.append(c.unicode() > 0xFF ? char(0) : char(c.unicode()));
    }
    return payload;
}

// Expands the zlib stream behind the length field into exactly length bytes.
bool expand_exactly(const QByteArray& payload, quint32 length, QByteArray* xml)
{
    QByteArray out(int(length), Qt::Uninitialized);
    z_stream z = {};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.constData() + 4));
    z.avail_in = uInt(payload.size() - 4);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(length);
    const int result = inflate(&z, Z_FINISH);
    const bool complete = result == Z_STREAM_END && z.total_out == length;
    inflateEnd(&z);
    if (!complete) return false;
    *xml = std::move(out);
    return true;
}

QByteArray read_capped(QFile& file, bool* too_big)
{
    *too_big = false;
    if (!file.isSequential()) {
        if (file.size() > max_file_bytes) {
            *too_big = true;
            return QByteArray();
        }
        return file.readAll();
    }
    QByteArray bytes;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty()) break;
        bytes += chunk;
        if (bytes.size() > max_file_bytes) {
            *too_big = true;
            return QByteArray();
        }
    }
    return bytes;
}

// The editor's plain text with paragraph breaks as line feeds; unlike toPlainText it
// keeps non-breaking spaces, so that the XML editor stores exactly what it shows.
QString editor_text(const QTextDocument& document)
{
    QString text = document.toRawText();
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0x2029: // paragraph separator
        case 0x2028: // line separator
        case 0xFDD0: // start and end of a frame
        case 0xFDD1:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

// Encodes size payload bytes into out, which has room for 2 x size + 1 bytes; gives
// the number of file bytes. Every step stores two bytes and keeps the second only for
// a pair.
int encode_into(const uchar* in, int size, uchar* out)
{
    uchar* const start = out;
    for (int i = 0; i < size; ++i) {
        const quint32 e = encoding.entry[in[i]];
        out[0] = uchar(e);
        out[1] = uchar(e >> 8);
        out += e >> 16;
    }
    return int(out - start);
}

} // namespace

QByteArray container_encode(const QByteArray& payload)
{
    const auto* in = reinterpret_cast<const uchar*>(payload.constData());
    const int size = payload.size();
    int high = 0;
    for (int i = 0; i < size; ++i) high += in[i] >> 7;
    // One spare byte: every step stores two bytes and keeps the second only for a pair.
    QByteArray file_bytes(size + high + 1, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(file_bytes.data());
    for (int i = 0; i < size; ++i) {
        const quint32 e = encoding.entry[in[i]];
        out[0] = uchar(e);
        out[1] = uchar(e >> 8);
        out += e >> 16;
    }
    file_bytes.truncate(size + high);
    return file_bytes;
}

QByteArray container_decode(const QByteArray& file_bytes)
{
    QByteArray payload(file_bytes.size(), Qt::Uninitialized);
    const qint64 produced = decode_plain_form(file_bytes.constData(), file_bytes.size(), payload.data());
    if (produced < 0) return decode_through_text_stream(file_bytes);
    payload.truncate(int(produced));
    return payload;
}

QByteArray container_pack(const QByteArray& xml)
{
    return container_encode(qCompress(xml, -1));
}

bool container_unpack(const QByteArray& file_bytes, QByteArray* xml)
{
    const QByteArray payload = container_decode(file_bytes);
    if (!header_is_container(payload)) return false;
    return expand_exactly(payload, length_field(payload), xml);
}

namespace {

// Opens the file and reads its bytes, unless its first payload bytes show already that
// it is no container (a large file picked by mistake costs nothing).
container_read_result read_container_bytes(QFile& file, QByteArray* file_bytes, QString* error_text)
{
    if (!file.open(QIODevice::ReadOnly)) {
        if (error_text) *error_text = file.errorString();
        return CONTAINER_CANNOT_READ;
    }
    const QByteArray head = file.peek(2 * header_bytes);
    char head_payload[2 * header_bytes];
    const qint64 produced = decode_plain_form(head.constData(), head.size(), head_payload);
    const bool head_decided = produced >= header_bytes || head.size() < header_bytes;
    if (head_decided && !header_is_container(QByteArray(head_payload, int(qMax<qint64>(produced, 0))))) {
        file.close();
        return CONTAINER_NOT_OSTREL;
    }
    bool too_big = false;
    *file_bytes = read_capped(file, &too_big);
    if (too_big) {
        file.close();
        return CONTAINER_NOT_OSTREL;
    }
    return CONTAINER_READ_OK;
}

} // namespace

container_read_result read_container_file(QFile& file, QByteArray* xml, QString* error_text)
{
    QByteArray file_bytes;
    const container_read_result read = read_container_bytes(file, &file_bytes, error_text);
    if (read != CONTAINER_READ_OK) return read;
    if (!container_unpack(file_bytes, xml)) {
        file.close();
        return CONTAINER_NOT_OSTREL;
    }
    return CONTAINER_READ_OK;
}

container_read_result read_container_file(QFile& file, container_input* input, QString* error_text)
{
    QByteArray file_bytes;
    const container_read_result read = read_container_bytes(file, &file_bytes, error_text);
    if (read != CONTAINER_READ_OK) return read;
    if (!input->open(file_bytes)) {
        file.close();
        return CONTAINER_NOT_OSTREL;
    }
    return CONTAINER_READ_OK;
}

// The zlib stream behind the payload's length field, expanded into the caller's room.
struct container_input::stream
{
    z_stream z = {};
    bool live = false;
    qint64 produced = 0;

    bool start(const QByteArray& payload)
    {
        end();
        z = {};
        produced = 0;
        if (inflateInit(&z) != Z_OK) return false;
        live = true;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.constData() + 4));
        z.avail_in = uInt(payload.size() - 4);
        return true;
    }
    // Up to room bytes into out: the count, or -1 on a zlib error. *ended is set at the
    // end of the zlib stream.
    qint64 expand(char* out, qint64 room, bool* ended)
    {
        *ended = false;
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = uInt(qMin<qint64>(room, 1 << 30));
        const uInt before = z.avail_out;
        const int result = inflate(&z, Z_NO_FLUSH);
        const qint64 got = qint64(before - z.avail_out);
        produced += got;
        if (result == Z_STREAM_END) *ended = true;
        else if (result != Z_OK) return got > 0 ? got : -1;
        return got;
    }
    void end()
    {
        if (live) inflateEnd(&z);
        live = false;
    }
    ~stream() { end(); }
};

container_input::container_input() : stream_(new stream) {}
container_input::~container_input() = default;

bool container_input::open(const QByteArray& file_bytes)
{
    payload_ = container_decode(file_bytes);
    length_ = 0;
    bool complete = false;
    if (header_is_container(payload_) && stream_->start(payload_)) {
        // Expanded into a scratch block, at most one byte beyond the announced length:
        // exactly that length and the stream's end make a container, as for
        // expand_exactly, whose room ends at the length.
        const quint32 length = length_field(payload_);
        std::unique_ptr<char[]> scratch(new char[1 << 16]);
        for (;;) {
            bool ended = false;
            const qint64 room = qMin<qint64>(1 << 16, qint64(length) + 1 - stream_->produced);
            const qint64 got = stream_->expand(scratch.get(), room, &ended);
            if (ended) {
                complete = stream_->produced == qint64(length);
                break;
            }
            if (got <= 0 || stream_->produced > qint64(length)) break;
        }
        if (complete) {
            length_ = length;
            complete = stream_->start(payload_);
        }
    }
    if (!complete) {
        stream_->end();
        payload_.clear();
        length_ = 0;
    }
    return complete;
}

qint64 container_input::read(char* out, qint64 room)
{
    if (!stream_->live) return 0;
    const qint64 left = qint64(length_) - stream_->produced;
    if (left <= 0 || room <= 0) return 0;
    bool ended = false;
    const qint64 got = stream_->expand(out, qMin(room, left), &ended);
    if (ended || got <= 0) stream_->end();
    return qMax<qint64>(got, 0);
}

QByteArray container_input::whole() const
{
    QByteArray xml;
    if (length_ > 0) expand_exactly(payload_, length_, &xml);
    return xml;
}

QString container_read_failure_text(container_read_result result, const QString& file_name,
                                    const QString& error_text)
{
    switch (result) {
    case CONTAINER_CANNOT_READ:
        return QCoreApplication::translate("xml_container", "Cannot read file %1:\n%2.").arg(file_name, error_text);
    case CONTAINER_NOT_OSTREL:
        return QCoreApplication::translate("xml_container", "The file %1 is not an Ostrel file.").arg(file_name);
    case CONTAINER_READ_OK:
        break;
    }
    return QString();
}

// --- Writing a container as a stream ---

namespace {

// Room reserved for the length field: its four payload bytes, each two bytes at most.
constexpr int length_room = 8;
// The block of compressed bytes that is encoded and written at once.
constexpr int block_bytes = 1 << 15;

QString system_reason(int error)
{
    return qt_error_string(error ? error : EIO);
}

// The device's bytes from `from` to `end` moved down by `by`, the device cut to end - by,
// and the header written at its start. A file is worked on through its descriptor, as a
// save file cannot be read through the device; a buffer directly.
bool close_the_gap(QIODevice* device, qint64 from, qint64 end, qint64 by, const QByteArray& header,
                   QString* reason)
{
    if (auto* buffer = qobject_cast<QBuffer*>(device)) {
        QByteArray& bytes = buffer->buffer();
        if (bytes.size() < end) {
            *reason = system_reason(EIO);
            return false;
        }
        if (by > 0) {
            std::memmove(bytes.data() + from - by, bytes.constData() + from, size_t(end - from));
            bytes.truncate(int(end - by));
            buffer->seek(end - by);
        }
        std::memcpy(bytes.data(), header.constData(), size_t(header.size()));
        return true;
    }
    auto* file = qobject_cast<QFileDevice*>(device);
    const int fd = file ? int(file->handle()) : -1;
    if (fd < 0) {
        *reason = system_reason(EBADF);
        return false;
    }
    // The save file's temporary file is open for reading and writing; should a build of
    // Qt open it for writing only, it is read through a descriptor of its own.
    int reader = fd;
    const int mode = ::fcntl(fd, F_GETFL);
    if (mode < 0 || (mode & O_ACCMODE) == O_WRONLY) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        reader = ::open(link, O_RDONLY | O_CLOEXEC);
        if (reader < 0) {
            *reason = system_reason(errno);
            return false;
        }
    }
    bool ok = true;
    if (by > 0) {
        std::unique_ptr<char[]> block(new char[block_bytes]);
        for (qint64 at = from; ok && at < end;) {
            const ssize_t n = ::pread(reader, block.get(), size_t(std::min<qint64>(block_bytes, end - at)), at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            for (ssize_t done = 0; ok && done < n;) {
                const ssize_t w = ::pwrite(fd, block.get() + done, size_t(n - done), at - by + done);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) ok = false;
                else done += w;
            }
            at += n;
        }
        if (ok && ::ftruncate(fd, end - by) != 0) ok = false;
    }
    for (qint64 done = 0; ok && done < header.size();) {
        const ssize_t w = ::pwrite(fd, header.constData() + done, size_t(header.size() - done), done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) ok = false;
        else done += w;
    }
    if (!ok) *reason = system_reason(errno);
    if (reader != fd) ::close(reader);
    // The device's own position follows the end, for a caller that would go on writing.
    if (ok && by > 0) file->seek(end - by);
    return ok;
}

} // namespace

// The stream is made raw, without zlib's frame, and the frame is put around it here:
// the same two header bytes and the Adler-32 sum of the text at the end, so the bytes
// are those of zlib's own frame. The sum is taken by the caller as it hands the text
// over, off the compressing thread, which is what a large save waits for.
struct container_output::zlib_state
{
    z_stream z = {};
    bool ready = false;
    bool framed = false; // the header bytes are out
    uLong adler = 0;
    uchar block[block_bytes];
};

// The text handed from the caller to the compressing thread, in blocks.
struct container_output::pipeline
{
    static constexpr size_t text_block = 1 << 18;
    static constexpr size_t most_waiting = 3;
    std::vector<char> pending; // the caller's block being filled
    std::mutex lock;
    std::condition_variable work, room;
    std::deque<std::vector<char>> waiting;
    std::vector<std::vector<char>> spare; // blocks compressed, for the caller to fill again
    bool closing = false;
    std::thread thread;
};

container_output::container_output(QIODevice* device)
    : device_(device), out_(new output_buffer(device)), zlib_(new zlib_state), pipeline_(new pipeline)
{
    pipeline_->pending.reserve(pipeline::text_block);
    // The settings of qCompress at its default level: zlib's defaults throughout, the
    // window of 2^15 bytes and the memory level 8, only without the frame.
    zlib_->ready =
        deflateInit2(&zlib_->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    zlib_->adler = adler32(0L, Z_NULL, 0);
    if (!zlib_->ready) fail(system_reason(ENOMEM));
    const char reserved[length_room] = {};
    out_->write(reserved, length_room);
}

container_output::~container_output()
{
    if (pipeline_->thread.joinable()) {
        {
            std::lock_guard<std::mutex> hold(pipeline_->lock);
            pipeline_->closing = true;
        }
        pipeline_->work.notify_one();
        pipeline_->thread.join();
    }
    if (zlib_->ready) deflateEnd(&zlib_->z);
}

bool container_output::fail(const QString& reason)
{
    if (!failed_) error_ = reason;
    failed_ = true;
    return false;
}

void container_output::deflate_into_file(int flush)
{
    z_stream& z = zlib_->z;
    if (!zlib_->framed) {
        // What zlib's frame begins with at the default level: deflate, a window of 2^15
        // bytes, the default level's flag and the check bits.
        const uchar header[2] = {0x78, 0x9C};
        uchar* room = reinterpret_cast<uchar*>(out_->room(4));
        out_->keep(reinterpret_cast<char*>(room + encode_into(header, 2, room)));
        zlib_->framed = true;
    }
    int result;
    do {
        z.next_out = zlib_->block;
        z.avail_out = block_bytes;
        result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR) {
            fail(system_reason(EIO));
            return;
        }
        const int produced = block_bytes - int(z.avail_out);
        if (produced > 0) {
            uchar* room = reinterpret_cast<uchar*>(out_->room(2 * produced + 1));
            out_->keep(reinterpret_cast<char*>(room + encode_into(zlib_->block, produced, room)));
        }
    } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    if (flush == Z_FINISH) {
        const uLong sum = zlib_->adler;
        const uchar trailer[4] = {uchar(sum >> 24), uchar(sum >> 16), uchar(sum >> 8), uchar(sum)};
        uchar* room = reinterpret_cast<uchar*>(out_->room(8));
        out_->keep(reinterpret_cast<char*>(room + encode_into(trailer, 4, room)));
    }
}

void container_output::compress(const char* data, qint64 size)
{
    if (failed_ || size <= 0) return;
    z_stream& z = zlib_->z;
    while (size > 0) {
        const uInt piece = uInt(std::min<qint64>(size, 1 << 30));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = piece;
        deflate_into_file(Z_NO_FLUSH);
        data += piece;
        size -= piece;
    }
}

void container_output::compress_blocks()
{
    pipeline& p = *pipeline_;
    for (;;) {
        std::vector<char> block;
        {
            std::unique_lock<std::mutex> hold(p.lock);
            p.work.wait(hold, [&p] { return !p.waiting.empty() || p.closing; });
            if (p.waiting.empty()) return;
            block = std::move(p.waiting.front());
            p.waiting.pop_front();
        }
        p.room.notify_one();
        compress(block.data(), qint64(block.size()));
        block.clear();
        std::lock_guard<std::mutex> hold(p.lock);
        p.spare.push_back(std::move(block));
    }
}

void container_output::hand_over_pending()
{
    pipeline& p = *pipeline_;
    if (!p.thread.joinable()) p.thread = std::thread([this] { compress_blocks(); });
    {
        std::unique_lock<std::mutex> hold(p.lock);
        p.room.wait(hold, [&p] { return p.waiting.size() < pipeline::most_waiting; });
        p.waiting.push_back(std::move(p.pending));
        if (!p.spare.empty()) {
            p.pending = std::move(p.spare.back());
            p.spare.pop_back();
        } else {
            p.pending = std::vector<char>();
            p.pending.reserve(pipeline::text_block);
        }
    }
    p.work.notify_one();
}

void container_output::write(const char* data, qint64 size)
{
    pipeline& p = *pipeline_;
    if (size > 0)
        zlib_->adler = adler32_z(zlib_->adler, reinterpret_cast<const Bytef*>(data), z_size_t(size));
    while (size > 0) {
        const qint64 n = std::min<qint64>(size, qint64(pipeline::text_block - p.pending.size()));
        p.pending.insert(p.pending.end(), data, data + n);
        data += n;
        size -= n;
        if (p.pending.size() == pipeline::text_block) hand_over_pending();
    }
}

bool container_output::finish()
{
    pipeline& p = *pipeline_;
    if (p.thread.joinable()) {
        // The last block too goes through the thread, so that the blocks stay in order.
        if (!p.pending.empty()) hand_over_pending();
        {
            std::lock_guard<std::mutex> hold(p.lock);
            p.closing = true;
        }
        p.work.notify_one();
        p.thread.join();
    } else {
        compress(p.pending.data(), qint64(p.pending.size()));
    }
    p.pending.clear();
    if (failed_) return false;
    z_stream& z = zlib_->z;
    const qint64 length = qint64(z.total_in);
    QByteArray header;
    qint64 end = 0;
    if (length == 0) {
        // qCompress of no text is the length field alone.
        header = QByteArray(4, '\0');
        if (!out_->flush()) return fail(out_->error_text());
        end = length_room;
        if (!close_the_gap(device_, end, end, length_room - 4, header, &error_)) return fail(error_);
        return true;
    }
    z.next_in = nullptr;
    z.avail_in = 0;
    deflate_into_file(Z_FINISH);
    if (failed_) return false;
    if (!out_->flush()) return fail(out_->error_text());
    const uchar field[4] = {uchar(length >> 24), uchar(length >> 16), uchar(length >> 8), uchar(length)};
    header = container_encode(QByteArray(reinterpret_cast<const char*>(field), 4));
    end = out_->written();
    QString reason;
    if (!close_the_gap(device_, length_room, end, length_room - header.size(), header, &reason))
        return fail(reason);
    return true;
}

// --- The writer's container step ---

xml_writer::xml_writer() = default;
xml_writer::~xml_writer() = default;

bool xml_writer::open(const QString& path, QString* message)
{
    QString error;
    container.reset();
    xml.clear();
    if (open_save_file(file, path, &error)) {
        container.reset(new container_output(&file));
        xml.reserve(drain_bytes + 1024);
        return true;
    }
    if (message) *message = cannot_write_text(path, error, WRITE_MESSAGE_PERIOD);
    return false;
}

void xml_writer::drain()
{
    if (!container) return;
    container->write(xml.constData(), xml.size());
    xml.resize(0);
}

bool xml_writer::write_container(QString* message)
{
    QString error;
    if (!container) {
        // Never opened: the save file gives its reason.
        if (commit_save_file(file, QByteArray(), &error)) return true;
    } else {
        drain();
        xml.clear();
        const bool streamed = container->finish();
        if (!streamed) error = container->error_text();
        container.reset();
        if (!streamed) cancel_save_file(file);
        else if (commit_save_file(file, QByteArray(), &error)) return true;
    }
    if (message) *message = cannot_write_text(file.fileName(), error, WRITE_MESSAGE_PERIOD);
    return false;
}

bool xml_writer::save_text(const QString& path, const QTextDocument& text, QString* message)
{
    if (!open(path, message)) return false;
    xml = editor_text(text).toUtf8();
    return write_container(message);
}
