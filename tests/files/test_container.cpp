/*
 * Checks the container that wraps a project's XML: a qCompress payload, four length bytes and a
 * zlib stream, whose bytes are then written as Latin-1 characters in UTF-8. QTextStream serves as
 * the reference for encoding and decoding, on good and on damaged bytes. From there the tests move
 * outward to reading a file into the parser's buffer, loading and saving an editor's text, and
 * packing a text piece by piece. Failures are judged by the return value, by the messages a
 * message_recorder collects and by what is left on disk.
 */
#include "support/cpu_clock.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"

#include "app/win_main_read_target.h"
#include "app/file_saving.h"
#include "files/atomic_save.h"
#include "files/container.h"
#include "files/xml_reader.h"
#include "files/xml_writer.h"

#include <QBuffer>
#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>

using namespace ostrel_test;

namespace {

// The container as a UTF-8 text stream writes it: each payload byte one Latin-1
// character. The codec must give the same bytes.
QByteArray stream_encode(const QByteArray& payload)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    stream.setCodec("UTF-8");
    // The cast through uchar keeps a byte such as 0x9c at U+009C, which UTF-8 writes as c2 9c. A
    // plain signed char would be extended to U+FF9C and come out as three bytes.
    for (char b : payload) stream << QChar(ushort(uchar(b)));
    // The stream holds text back in its own buffer, so without the flush the returned bytes could
    // lack the end or be empty.
    stream.flush();
    return out;
}

// And as the stream reads it back, one character at a time.
QByteArray stream_decode(const QByteArray& file_bytes)
{
    // QBuffer wants a pointer to a byte array it may change, so it gets a copy of the constant
    // argument.
    QByteArray copy = file_bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    // Setting the codec leaves QTextStream's detection of byte-order marks switched on. A file
    // that begins with ff fe is therefore read as UTF-16 in spite of this line, and the codec
    // under test has to follow.
    stream.setCodec("UTF-8");
    QByteArray raw;
    while (!stream.atEnd()) {
        QChar c;
        stream >> c;
        // Characters that fit no single byte turn into a zero byte. The euro sign U+20AC gives one
        // zero, and so does the replacement character for invalid input. A four-byte character
        // arrives as two surrogates and gives two zeros.
        raw.append(c.unicode() > 0xFF ? char(0) : char(c.unicode()));
    }
    return raw;
}

QByteArray random_bytes(int size, quint32 seed)
{
    // The seed fixes the sequence, so a failing run can be repeated with the same bytes.
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes) b = char(random.bounded(256));
    return bytes;
}

// An XML text of about the given size with varied content.
QByteArray sample_xml(int size)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ostrelproject>\n";
    QRandomGenerator random(7);
    while (xml.size() < size)
        xml += "    <wire layer=\"CopperTop\" node1=\"" + QByteArray::number(random.bounded(5000)) +
               "\" node2=\"" + QByteArray::number(random.bounded(5000)) + "\" penwidth=\"1500\" />\n";
    // The cut falls at exactly the wanted size, whatever element it hits, so the text need not be
    // well-formed. It suits tests of the container, not of the parser.
    xml.truncate(size);
    return xml;
}

// Replaces the big-endian length that qCompress puts in front and leaves the zlib stream alone:
// 1999 becomes 00 00 07 cf. The payload comes by value, so the caller's stays as it is. It must
// already hold the four length bytes.
QByteArray with_length_field(QByteArray payload, quint32 length)
{
    payload[0] = char(length >> 24);
    payload[1] = char(length >> 16);
    payload[2] = char(length >> 8);
    payload[3] = char(length);
    return payload;
}

// True only if the file opened and took the full number of bytes. A file of that name is emptied
// first, which lets the rows of one test reuse a name.
bool write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    // A marker stands in for the content of a file that does not open, so a comparison with
    // expected bytes fails instead of matching an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Root ignores folder permissions; while alive, this process's thread does not.
class without_permission_override
{
public:
    // Does nothing unless the process runs as root. If either system call fails, active_ stays
    // false and the rights remain as they were, so a test has to probe whether the folder really
    // refuses it.
    without_permission_override()
    {
        if (geteuid() != 0) return;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        // Version 3 of the interface passes capabilities as two 32-bit halves, and the three
        // cleared here all lie in the first. Only the effective set is lowered. The permitted set
        // keeps them, which is what allows the destructor to raise them again.
        __user_cap_data_struct lowered[2];
        std::copy(saved_, saved_ + 2, lowered);
        lowered[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        active_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~without_permission_override()
    {
        // Capabilities belong to a thread, so the object must be destroyed on the thread that made
        // it.
        if (active_) syscall(SYS_capset, &header_, saved_);
    }

private:
    // Process id 0 means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};

} // namespace

// Qt Test runs all slots on one object, so dir_ and the files in it last for the whole run. Tests
// therefore use file names of their own or overwrite what they find.
class test_container : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // program state left by another.
    void init() { reset_program_state(); }

    void a_thousand_bytes_of_xml()
    {
        const QByteArray xml = sample_xml(1000);
        const QByteArray payload = qCompress(xml, -1);
        // 1000 is 0x3e8, hence the length bytes 00 00 03 e8, and 78 9c opens a zlib stream of the
        // default level. Encoded, e8 becomes c3 a8 and 9c becomes c2 9c, so these six bytes take
        // eight in the file.
        QCOMPARE(payload.left(6).toHex(' '), QByteArray("00 00 03 e8 78 9c"));
        const QByteArray file = container_pack(xml);
        QCOMPARE(file.left(8).toHex(' '), QByteArray("00 00 03 c3 a8 78 c2 9c"));
        const int high =
            int(std::count_if(payload.begin(), payload.end(), [](char b) { return uchar(b) >= 0x80; }));
        // Bytes from 0x80 up take two bytes in UTF-8 and the others one, so the file grows by
        // exactly the number of high bytes.
        QCOMPARE(file.size(), payload.size() + high);
        QByteArray back;
        QVERIFY(container_unpack(file, &back));
        QCOMPARE(back, xml);
    }

    void every_byte_value_round_trips_as_the_text_stream_writes_it()
    {
        QByteArray payload;
        for (int copy = 0; copy < 4; ++copy)
            for (int b = 0; b < 256; ++b) payload.append(char(b));
        // Shuffling four copies of each value puts low and high bytes next to each other in many
        // combinations. An ordered sequence would have a single change from low to high in each
        // copy.
        std::shuffle(payload.begin(), payload.end(), std::mt19937(11));
        const QByteArray file = container_encode(payload);
        QCOMPARE(file, stream_encode(payload));
        QCOMPARE(container_decode(file), payload);
        QCOMPARE(stream_decode(file), payload);
        // Zero bytes must pass through one for one. Code that treated the data as a C string would
        // stop at the first.
        const QByteArray zeros(300, '\0');
        QCOMPARE(container_encode(zeros), zeros);
    }

    void malformed_files_decode_as_the_text_stream_reads_them_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("random bytes") << random_bytes(5000, 1);
        QTest::newRow("raw payload") << qCompress(sample_xml(3000));
        QTest::newRow("lone lead byte at the end") << QByteArray("abc\xc3", 4);
        // The literal is split because a hex escape takes in all hex digits that follow: without
        // the break, \xac and cd would be read as one escape.
        QTest::newRow("three-byte character") << QByteArray("ab\xe2\x82\xac"
                                                            "cd");
        QTest::newRow("four-byte character") << QByteArray("ab\xf0\x9d\x84\x9e"
                                                           "cd");
        // c0 80 spells U+0000 in two bytes, a form UTF-8 forbids.
        QTest::newRow("overlong zero") << QByteArray("a\xc0\x80z");
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf"
                                                       "abc");
        // The explicit length of 6 is needed because the text holds zero bytes. Without it the
        // array would end after ff fe 61.
        QTest::newRow("UTF-16 byte-order mark") << QByteArray("\xff\xfe"
                                                              "a\0b\0",
                                                              6);
    }

    void malformed_files_decode_as_the_text_stream_reads_them()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(container_decode(bytes), stream_decode(bytes));
    }

    // Short files with a damaged byte or two, so that every position of a pair, the
    // first and the last byte get hit.
    void damaged_short_files_decode_as_the_text_stream_reads_them()
    {
        QRandomGenerator random(5);
        for (int round = 0; round < 3000; ++round) {
            QByteArray file = container_encode(random_bytes(int(random.bounded(40)), random.generate()));
            // Zero, one or two bytes are overwritten. An empty file is left alone, since there is
            // no position to draw.
            const int damages = file.isEmpty() ? 0 : int(random.bounded(3));
            for (int d = 0; d < damages; ++d)
                file[int(random.bounded(file.size()))] = char(random.bounded(256));
            QVERIFY2(container_decode(file) == stream_decode(file), file.toHex(' ').constData());
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray xml = sample_xml(2000);
        const QByteArray payload = qCompress(xml, -1);
        QByteArray damaged = payload;
        // Bytes 40 to 59 lie well behind the length field and the zlib header, so the start still
        // looks right and the damage shows only while expanding.
        for (int i = 40; i < 60; ++i) damaged[i] = char(~damaged[i]);
        QTest::newRow("plain XML") << xml;
        // Level 9 begins its stream with 78 da instead of 78 9c. The data would expand to the same
        // text, yet the file has to be refused.
        QTest::newRow("zlib stream of another level") << container_encode(qCompress(xml, 9));
        // The length 2000 is 00 00 07 d0. Left unencoded, d0 followed by 78 is no valid UTF-8, so
        // the length no longer decodes to itself.
        QTest::newRow("payload bytes written raw") << payload;
        // Encoded, d0 becomes c3 90, so the first five bytes hold the complete length field and
        // nothing of the stream.
        QTest::newRow("five bytes") << container_pack(xml).left(5);
        QTest::newRow("empty file") << QByteArray();
        // qCompress turns an empty text into four zero bytes without a stream. Packing thus
        // accepts an empty text, but reading the result back is refused.
        QTest::newRow("empty container, four bytes") << container_pack(QByteArray());
        QTest::newRow("damaged stream") << container_encode(damaged);
        QTest::newRow("length field 0xFFFFFFFF") << container_encode(with_length_field(payload, 0xFFFFFFFFu));
        // The text has 2000 bytes, so 1999 and 2001 are the nearest wrong lengths: the field has
        // to match exactly, not just be large enough.
        QTest::newRow("length field one short") << container_encode(with_length_field(payload, 1999));
        QTest::newRow("length field one long") << container_encode(with_length_field(payload, 2001));
        QTest::newRow("length field zero") << container_encode(with_length_field(payload, 0));
        QTest::newRow("stream cut short") << container_encode(payload.left(payload.size() / 2));
    }

    void refusals()
    {
        QFETCH(QByteArray, bytes);
        const QString p = path(QStringLiteral("refused.osp"));
        QVERIFY(write_bytes(p, bytes));
        message_recorder messages;
        xml_sax_handler reader(window_target());
        reader.file.setFileName(p);
        QVERIFY(!reader.read_file());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Error"));
        // Each kind of damage ends in the same single message, so the rows differ only in their
        // bytes.
        QCOMPARE(messages.last().text, QStringLiteral("The file %1 is not an Ostrel file.").arg(p));
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        // A refusal leaves no partial text behind and closes the file, whereas a successful
        // read_file keeps it open.
        QVERIFY(reader.xml.isEmpty());
        QVERIFY(!reader.file.isOpen());
    }

    void an_expansion_far_beyond_the_length_field_stops_at_once()
    {
        // 64 MiB of zeros compress to about 64 KiB; announced as 1000 bytes.
        const QByteArray payload = with_length_field(qCompress(QByteArray(64 << 20, '\0')), 1000);
        const QByteArray file = container_encode(payload);
        QByteArray xml;
        // The clock is created after compressing and encoding, so that the time spent preparing 64
        // MiB does not count against the unpacking.
        const thread_cpu_clock clock;
        QVERIFY(!container_unpack(file, &xml));
        QVERIFY2(clock.elapsed_ms() < 2000, "expanded far more than the length field announced");
        QVERIFY(xml.isEmpty());
    }

    void a_file_that_does_not_open()
    {
        const QString p = path(QStringLiteral("missing.osp"));
        message_recorder messages;
        xml_sax_handler reader(window_target());
        reader.file.setFileName(p);
        QVERIFY(!reader.read_file());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Error"));
        const QString prefix = QStringLiteral("Cannot read file %1:\n").arg(p);
        QVERIFY2(messages.last().text.startsWith(prefix), qPrintable(messages.last().text));
        // A message with no reason would be the prefix and a full stop, just one character longer
        // than the prefix. Anything beyond that means the system's explanation is there.
        QVERIFY(messages.last().text.size() > prefix.size() + 1);
        QVERIFY(messages.last().text.endsWith(QLatin1Char('.')));
    }

    void read_file_leaves_the_file_open_for_the_parse()
    {
        const QByteArray xml = sample_xml(5000);
        const QString p = path(QStringLiteral("good.osp"));
        QVERIFY(write_bytes(p, container_pack(xml)));
        message_recorder messages;
        xml_sax_handler reader(window_target());
        reader.file.setFileName(p);
        QVERIFY(reader.read_file());
        QCOMPARE(messages.count(), 0);
        QCOMPARE(reader.xml, xml);
        QVERIFY(reader.file.isOpen());
    }

    void saved_text_loads_back_identical()
    {
        // Non-ASCII of every width, a non-breaking space, quotes and markup characters.
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<text value=\"Ω µ äöü € \U0001D11E a\u00A0b &amp; 'x'\" />\n"
                                            "\n  trailing line");
        QTextEdit source;
        source.setPlainText(text);
        const QString p = path(QStringLiteral("text.osp"));
        message_recorder messages;
        QVERIFY(save_xml_text(p, &source));
        QByteArray stored;
        QVERIFY(container_unpack(file_bytes(p), &stored));
        QCOMPARE(stored, text.toUtf8());

        QTextEdit target;
        target.setPlainText(QStringLiteral("old"));
        // The editor starts out modified and with other text, so the checks below show that
        // loading clears the modified flag and leaves no undo step back to "old".
        target.document()->setModified(true);
        xml_sax_handler reader(window_target());
        QVERIFY(reader.load_text(p, &target));
        // toRawText keeps the non-breaking space that toPlainText would turn into an ordinary one.
        // It separates paragraphs with U+2029, which is changed back to a line feed for the
        // comparison.
        QCOMPARE(target.document()->toRawText().replace(QChar(0x2029), QLatin1Char('\n')), text);
        QVERIFY(!target.document()->isModified());
        QVERIFY(!target.document()->isUndoAvailable());
        QVERIFY(!reader.file.isOpen());
        QCOMPARE(messages.count(), 0);
    }

    void load_text_shows_every_byte_and_keeps_the_editor_on_failure()
    {
        const QString p = path(QStringLiteral("zero.osp"));
        // The length 12 counts the zero byte between the two words. A reader that stopped at it
        // would lose "after".
        QVERIFY(write_bytes(p, container_pack(QByteArray("before\0after", 12))));
        QTextEdit editor;
        xml_sax_handler reader(window_target());
        QVERIFY(reader.load_text(p, &editor));
        QVERIFY(editor.toPlainText().endsWith(QLatin1String("after")));

        editor.setPlainText(QStringLiteral("kept"));
        QVERIFY(write_bytes(p, QByteArray("not a container")));
        message_recorder messages;
        xml_sax_handler second(window_target());
        QVERIFY(!second.load_text(p, &editor));
        QCOMPARE(editor.toPlainText(), QStringLiteral("kept"));
        QCOMPARE(messages.count(), 1);
    }

    void save_failures_data()
    {
        QTest::addColumn<QString>("case_name");
        QTest::newRow("folder does not exist") << QStringLiteral("missing folder");
        QTest::newRow("folder is read-only") << QStringLiteral("read-only folder");
        QTest::newRow("write fails after opening") << QStringLiteral("file too large");
        QTest::newRow("target is a directory") << QStringLiteral("directory");
    }

    // Each row sets up one obstacle and then expects the same outcome: false, a single warning
    // that gives a reason, and a folder as it was before.
    void save_failures()
    {
        QFETCH(QString, case_name);
        QTemporaryDir folder;
        QString target = folder.filePath(QStringLiteral("board.osp"));
        const QByteArray old_bytes = container_pack("<old />\n");
        if (case_name == QLatin1String("directory")) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("board.osp")));
        } else if (case_name == QLatin1String("missing folder")) {
            target = folder.filePath(QStringLiteral("no/such/folder/board.osp"));
        } else {
            QVERIFY(write_bytes(target, old_bytes));
        }
        // Taken after the setup and before the save, so a temporary file left by a failed save
        // would show up as an extra entry.
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        // Random text does not compress, so the container is far above the size limit.
        QTextEdit editor;
        // Base64 carries six bits per character, so these 1398104 characters cannot shrink much
        // below 1 MiB, far over the 64 KiB allowed in the size row.
        editor.setPlainText(QString::fromLatin1(random_bytes(1 << 20, 3).toBase64()));
        message_recorder messages;
        bool saved = true;
        {
            // Declared outside the branches so that both guards last through the save, and inside
            // this block so that they are gone before the results are checked.
            std::unique_ptr<without_permission_override> no_override;
            std::unique_ptr<file_size_limit> limit;
            if (case_name == QLatin1String("read-only folder")) {
                QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
                no_override.reset(new without_permission_override);
                // If a file can still be created here, the permissions do not bind this user and
                // the save would succeed. The row is then skipped. QSKIP returns at once, so the
                // folder must be made writable before it, or its removal would fail.
                QFile probe(folder.filePath(QStringLiteral("probe")));
                if (probe.open(QIODevice::WriteOnly)) {
                    probe.remove();
                    QFile::setPermissions(folder.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                    QSKIP("this user can write into read-only folders");
                }
            }
            if (case_name == QLatin1String("file too large")) {
                limit.reset(new file_size_limit(64 * 1024));
                // Without this check, a limit that did not take effect would look like a fault in
                // the saving code.
                QVERIFY(limit->active());
            }
            saved = save_xml_text(target, &editor);
        }
        // Needed after the read-only row so that the temporary folder can be deleted with its
        // contents. In the other rows it changes nothing that is checked.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(!saved);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        const QString prefix = QStringLiteral("Cannot write file %1:\n").arg(target);
        QVERIFY2(messages.last().text.startsWith(prefix), qPrintable(messages.last().text));
        QVERIFY2(messages.last().text.size() > prefix.size() + 1, qPrintable(messages.last().text));
        // Qt gives "Unknown error" for a device with no error text set, so finding it would mean
        // the real cause was lost on the way.
        QVERIFY2(!messages.last().text.contains(QLatin1String("Unknown error")),
                 qPrintable(messages.last().text));
        QVERIFY(messages.last().text.endsWith(QLatin1Char('.')));
        // Nothing left behind, and the previous file exactly as it was.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // Only rows that wrote an old file have bytes to compare: in one case the name belongs to
        // a directory, in another there is no such entry.
        if (before.contains(QStringLiteral("board.osp")) && case_name != QLatin1String("directory"))
            QCOMPARE(file_bytes(target), old_bytes);
    }

    void a_save_replaces_the_previous_file()
    {
        const QString target = path(QStringLiteral("replaced.osp"));
        QVERIFY(write_bytes(target, container_pack("<old />\n")));
        QTextEdit editor;
        editor.setPlainText(QStringLiteral("<new />"));
        QVERIFY(save_xml_text(target, &editor));
        QByteArray xml;
        QVERIFY(container_unpack(file_bytes(target), &xml));
        QCOMPARE(xml, QByteArray("<new />"));
    }

    // The container written as a stream in pieces of any size is container_pack of the
    // whole text (qCompress, then the encoding), on a memory device and on a save file
    // alike: texts from none to several blocks, XML-like and incompressible, whose length
    // fields take 4 to 7 bytes encoded (8 would need a text of 2 GiB), cut at random
    // places.
    void a_streamed_container_is_the_packed_one_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("random_bytes");
        QTest::addColumn<quint32>("seed");
        const int lengths[] = {0, 1, 5, 127, 128, 200, 4095, 65536, 65537, 70000, 300000, 1000000, 2200000};
        // Each row gets its own seed, so rows of equal length still differ in content and in where
        // they are cut.
        quint32 seed = 1;
        for (int length : lengths)
            for (bool random_bytes : {false, true})
                QTest::addRow("%d bytes, %s", length, random_bytes ? "random" : "XML") << length << random_bytes
                                                                                  << seed++;
        // A length field of three two-byte bytes, and one of none.
        QTest::addRow("length 0x00808080") << 0x808080 << true << seed++;
        // 0x17f7f has no byte from 0x80 up and stays at four bytes, while 0x808080 encodes as 00
        // and three pairs, seven bytes.
        QTest::addRow("length 0x00017f7f") << 0x17f7f << false << seed++;
    }
    void a_streamed_container_is_the_packed_one()
    {
        QFETCH(int, length);
        QFETCH(bool, random_bytes);
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        // The array starts with undefined content, so both branches below have to fill it to the
        // last byte.
        QByteArray xml(length, Qt::Uninitialized);
        if (random_bytes) {
            for (char& c : xml) c = char(random.bounded(256));
        } else {
            const char* const words[] = {"<wire ", "node1=\"12\" ", "point=\"-1200,45000\" ", "/>\n", "  ",
                                         "<text text=\"R12\" ", "\xce\xa9"};
            int at = 0;
            while (at < length) {
                // The bound 7 is the number of words and must change with the list. The last word
                // is a two-byte character that the end of the text may cut in half, which is fine
                // because the container works on bytes.
                const char* w = words[random.bounded(7)];
                for (; *w && at < length; ++w) xml[at++] = *w;
            }
        }
        const QByteArray packed = container_pack(xml);

        // Writes the text to the device in random pieces. The generator is captured by reference
        // and runs on, so the second call cuts at other places than the first. With length 0
        // nothing is written and finish alone must produce the container.
        const auto stream_onto = [&](QIODevice* device) {
            container_output out(device);
            for (int at = 0; at < length;) {
                // Mostly small pieces, now and then a large one.
                const int piece = std::min(length - at, random.bounded(8) == 0 ? random.bounded(1, 300000)
                                                                               : random.bounded(1, 700));
                out.write(xml.constData() + at, piece);
                at += piece;
            }
            return out.finish();
        };
        QByteArray in_memory;
        QBuffer buffer(&in_memory);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(stream_onto(&buffer));
        QVERIFY(in_memory == packed);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("streamed.osp"));
        QSaveFile file;
        QString error;
        QVERIFY(open_save_file(file, path, &error));
        QVERIFY(stream_onto(&file));
        // A QSaveFile puts its content under the final name only on commit, so the file can be
        // read back only after this.
        QVERIFY2(commit_save_file(file, QByteArray(), &error), qPrintable(error));
        QVERIFY(file_bytes(path) == packed);
        QByteArray back;
        // An empty text is the one case where the container is written correctly and still refused
        // on reading.
        QCOMPARE(container_unpack(file_bytes(path), &back), length > 0);
        if (length > 0) QVERIFY(back == xml);
    }

    void writing_without_opening_fails_visibly()
    {
        message_recorder messages;
        xml_writer writer;
        writer.xml = "<x />\n";
        QString message;
        const bool written = writer.write_container(&message);
        // The window shows what the writer gives back.
        if (!written) show_write_failure(message);
        QVERIFY(!written);
        // The one message is the one shown just above, so write_container has to report through
        // its argument and show nothing itself.
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.startsWith(QLatin1String("Cannot write file ")), qPrintable(message));
    }
};

OSTREL_TEST_MAIN(test_container)
#include "test_container.moc"
