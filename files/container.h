// The compressed container of projects, symbol files and footprint files.
//
// Two layers. The payload is qCompress of the XML text at zlib's default level: a
// 4-byte big-endian length of the XML, then a zlib stream that starts 0x78 0x9C. The
// file holds every payload byte b as the UTF-8 form of the character U+00bb, so bytes
// from 0x80 up take two bytes on disk (0xC2 or 0xC3, then 0x80 + (b & 0x3F)). Stored
// files rely on this form: a file holding the payload bytes directly is refused.
//
// The codec works on bytes; the result is the same as sending each payload byte as a
// Latin-1 character through a UTF-8 text stream, and reading it back that way.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;
class QIODevice;
class output_buffer;

// Largest XML text a container may announce; a length field above it is refused
// before anything is allocated for it.
constexpr quint32 container_max_xml_size = 256u * 1024u * 1024u;

// Layer 2 from layer 1: the file bytes of a payload.
QByteArray container_encode(const QByteArray& payload);
// Layer 1 from layer 2, as a UTF-8 text stream reads it: each character's Latin-1
// code becomes a byte, and a character above U+00FF (also the replacement character
// of a malformed sequence) becomes 0.
QByteArray container_decode(const QByteArray& file_bytes);

// The file bytes of an XML text.
QByteArray container_pack(const QByteArray& xml);

// The container of an XML text given in pieces, written onto a device as it is made:
// the pieces are compressed through zlib's stream, whose output is encoded and written
// in small blocks, so that neither the whole text nor its compressed form is ever held.
// The bytes are those of container_pack of the whole text. Once the text passes a
// block (256 KiB), the compression runs on a thread of its own while the caller makes
// the next blocks (a few blocks wait at most; the caller waits when they are full); the
// device is then written from that thread only, until finish.
//
// The length field comes first but is known only at the end, and its encoded form takes
// 4 to 8 bytes: 8 are reserved, and finish writes the field and moves what follows it
// down by the room left over. So the device must allow that: a file (a save file
// included; its temporary file is read back through its descriptor) or a buffer, opened
// for writing and empty.
class container_output
{
public:
    explicit container_output(QIODevice* device);
    ~container_output();
    container_output(const container_output&) = delete;
    container_output& operator=(const container_output&) = delete;

    // The next piece of the XML text.
    void write(const char* data, qint64 size);
    // Ends the stream and puts the length field in. False, with the system's reason in
    // error_text, when any write failed; the device then holds no container.
    bool finish();
    QString error_text() const { return error_; }

private:
    void deflate_into_file(int flush);
    void compress(const char* data, qint64 size);
    void hand_over_pending();
    void compress_blocks();
    bool fail(const QString& reason);

    QIODevice* device_;
    std::unique_ptr<output_buffer> out_;
    struct zlib_state;
    std::unique_ptr<zlib_state> zlib_;
    struct pipeline;
    std::unique_ptr<pipeline> pipeline_;
    bool failed_ = false;
    QString error_;
};
// The XML text of a file's bytes. False when the bytes are not a container: fewer
// than six payload bytes, payload bytes 4 and 5 other than 0x78 0x9C, a length field
// of 0 or above container_max_xml_size, or a zlib stream that does not expand to
// exactly the announced length (never more than that length is expanded).
bool container_unpack(const QByteArray& file_bytes, QByteArray* xml);

// The XML text of a container, expanded a piece at a time for a parse that reads it as
// it goes (a large project's text is many times its file). open checks the whole
// stream first, as container_unpack does, so that a reader never starts on a file that
// turns out to be no container at its end; the text itself is not kept.
class container_input
{
public:
    container_input();
    ~container_input();
    container_input(const container_input&) = delete;
    container_input& operator=(const container_input&) = delete;

    // False when the file's bytes are no container, as container_unpack decides.
    bool open(const QByteArray& file_bytes);
    // The next bytes of the text, at most room of them, from the start after open; 0 at
    // its end.
    qint64 read(char* out, qint64 room);
    // The whole text, as container_unpack gives it.
    QByteArray whole() const;

private:
    struct stream;
    QByteArray payload_;
    quint32 length_ = 0;
    std::unique_ptr<stream> stream_;
};

enum container_read_result : quint8 {
    CONTAINER_READ_OK,
    CONTAINER_CANNOT_READ, // the file did not open; error_text holds the system's reason
    CONTAINER_NOT_OSTREL,  // it opened but holds no container
};
// Opens the file (its name already set) read-only and unpacks it into xml. The file
// stays open when the result is CONTAINER_READ_OK, so that the caller closes it after
// parsing; otherwise it is closed.
container_read_result read_container_file(QFile& file, QByteArray* xml, QString* error_text);
// The same with the text to be expanded as it is read.
container_read_result read_container_file(QFile& file, container_input* input, QString* error_text);
// The message of a read that failed: "Cannot read file %1:\n%2." or "The file %1 is not
// an Ostrel file.", %1 the file's name and %2 the error text; empty for a read that
// succeeded.
QString container_read_failure_text(container_read_result result, const QString& file_name,
                                    const QString& error_text);
