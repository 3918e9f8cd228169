// Times packing and unpacking a large XML text in the file container, against plain
// qCompress and qUncompress of the same text: what the container adds on top of zlib.
// Usage: bench_container [megabytes=20] [runs=7]
#include "synthetic_board.h"

#include "files/container.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Lines shaped like a board's: nodes, tracks, pads and vias with varied numbers.
QByteArray board_like_xml(int bytes)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ostrelproject>\n"
        "<ostrelproject version=\"1.4.6\">\n  <document name=\"Board\" type=\"pcb\" origin=\"0,0\">\n";
    QRandomGenerator random(2024);
    int index = 0;
    while (xml.size() < bytes) {
        const QByteArray x = QByteArray::number(random.bounded(-2000000, 2000000));
        const QByteArray y = QByteArray::number(random.bounded(-2000000, 2000000));
        const QByteArray n1 = QByteArray::number(random.bounded(index + 1));
        const QByteArray n2 = QByteArray::number(random.bounded(index + 1));
        switch (index % 4) {
        case 0:
            xml += "    <node index=\"" + QByteArray::number(index) + "\" point=\"" + x + "," + y + "\" />\n";
            break;
        case 1:
            xml += "    <wire layer=\"CopperTop\" node1=\"" + n1 + "\" node2=\"" + n2 +
                   "\" penwidth=\"1500\" />\n";
            break;
        case 2:
            xml += "      <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"" + n1 +
                   "\" number=\"" + QByteArray::number(index % 64) + "\" net=\"" +
                   QByteArray::number(random.bounded(800)) +
                   "\" shape=\"R\" width=\"5511\" height=\"5511\" drill=\"3149\" />\n";
            break;
        default:
            xml += "    <via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"" + n2 + "\" net=\"" +
                   QByteArray::number(random.bounded(800)) + "\" width=\"5511\" drill=\"3149\" />\n";
            break;
        }
        ++index;
    }
    xml.truncate(bytes);
    return xml;
}

double median_of(int runs, const std::function<void()>& work)
{
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        samples.push_back(elapsed_ms(timer));
    }
    return median_ms(samples);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    const QByteArray xml = board_like_xml(megabytes * 1000 * 1000);

    QByteArray payload;
    QByteArray file;
    QByteArray expanded;
    const double compress = median_of(runs, [&] { payload = qCompress(xml, -1); });
    const double pack = median_of(runs, [&] { file = container_pack(xml); });
    const double uncompress = median_of(runs, [&] { expanded = qUncompress(payload); });
    bool ok = true;
    const double unpack = median_of(runs, [&] { ok = ok && container_unpack(file, &expanded); });
    const double encode = median_of(runs, [&] { file = container_encode(payload); });
    QByteArray decoded;
    const double decode = median_of(runs, [&] { decoded = container_decode(file); });
    if (!ok || expanded != xml || decoded != payload) {
        std::fprintf(stderr, "bench_container: round trip failed\n");
        return 1;
    }

    std::printf("container: %d MB XML, payload %d bytes, file %d bytes\n", megabytes, payload.size(),
                file.size());
    std::printf("container: pack   %8.1f ms, qCompress   %8.1f ms: %+.1f %% (byte codec alone %.1f ms)\n",
                pack, compress, 100.0 * (pack - compress) / compress, encode);
    std::printf("container: unpack %8.1f ms, qUncompress %8.1f ms: %+.1f %% (byte codec alone %.1f ms)\n",
                unpack, uncompress, 100.0 * (unpack - uncompress) / uncompress, decode);
    std::printf("container: medians over %d runs (target: less than +20 %% each)\n", runs);
    return 0;
}
