// Times the stroke-font layout of ident labels in the shipped font, and counts the heap
// allocations made while laying out (none are expected once the point lists have grown).
// Usage: bench_text_layout [idents=100000] [runs=7] [font folder]
#include "synthetic_board.h"

#include "model/object_data.h"
#include "model/stroke_text.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// Counting allocations: the program's own malloc family forwards to the C library's and
// counts while asked to. Qt's containers allocate through malloc and realloc. Left out
// under AddressSanitizer, which brings its own allocator.
#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_COUNT_ALLOCATIONS 0
#else
#define OSTREL_COUNT_ALLOCATIONS 1
namespace {
bool counting = false;
long allocations = 0;
} // namespace
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n)
{
    if (counting) ++allocations;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size)
{
    if (counting) ++allocations;
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n)
{
    if (counting) ++allocations;
    return __libc_realloc(p, n);
}
}
#endif

namespace {

long start_counting()
{
#if OSTREL_COUNT_ALLOCATIONS
    allocations = 0;
    counting = true;
#endif
    return 0;
}

long stop_counting()
{
#if OSTREL_COUNT_ALLOCATIONS
    counting = false;
    return allocations;
#else
    return -1;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    glyph_font font;
    if (!load_bench_font(argc, argv, 3, &font)) return 1;

    // Ident labels as a board holds them: height 8, four characters each, laid out as
    // board texts.
    const bool schematic_layout = false;
    std::vector<std::unique_ptr<object_data>> idents;
    idents.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto o = std::make_unique<object_data>(OBJ_IDENT);
        o->font_height = 8;
        o->textposition = "RTLB"[i % 4];
        o->text = QStringLiteral("%1%2").arg(QChar("RCUQ"[i % 4])).arg(i % 1000, 3, 10, QLatin1Char('0'));
        o->text_origin = QPoint(i % 1000 * 5000, i / 1000 * 5000);
        idents.push_back(std::move(o));
    }

    QVector<QPoint> dots, ends;
    long points = 0;
    const auto lay_out_all = [&] {
        points = 0;
        for (const auto& o : idents) {
            o->text_to_strokes(o->text, o->text_origin.x(), o->text_origin.y(), dots, ends, schematic_layout);
            points += dots.size() + ends.size();
        }
    };
    lay_out_all();                                        // warm-up: the point lists grow to the longest text
    for (const auto& o : idents)
        o->text_bounds(o->text, schematic_layout); // and so do the scratch lists of the box

    std::vector<double> layout_ms, bounds_ms;
    long layout_allocations = 0, bounds_allocations = 0;
    qint64 checksum = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        start_counting();
        timer.start();
        lay_out_all();
        const double layout_time = elapsed_ms(timer);
        layout_allocations += stop_counting();
        layout_ms.push_back(layout_time);

        start_counting();
        timer.start();
        for (const auto& o : idents) {
            const QRect box = o->text_bounds(o->text, schematic_layout);
            checksum += box.width() + o->text_width(o->text);
        }
        const double bounds_time = elapsed_ms(timer);
        bounds_allocations += stop_counting();
        bounds_ms.push_back(bounds_time);
    }

    // Linear in the length: 20-character texts against 4-character ones, per character.
    object_data long_text(OBJ_TEXT);
    long_text.font_height = 8;
    long_text.textposition = 'R';
    const QString twenty = QStringLiteral("R12 C4.7uF 10k 0805 ");
    const QString four = QStringLiteral("R123");
    const auto per_character_ns = [&](const QString& s) {
        const int repeats = 200000;
        long_text.text_to_strokes(s, 0, 0, dots, ends, schematic_layout);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < repeats; ++i) long_text.text_to_strokes(s, i, 0, dots, ends, schematic_layout);
        return double(timer.nsecsElapsed()) / repeats / s.size();
    };
    long_text.text_to_strokes(twenty, 0, 0, dots, ends, schematic_layout); // warm-up for the longer text
    start_counting();
    const double ns4 = per_character_ns(four);
    const double ns20 = per_character_ns(twenty);
    const long long_allocations = stop_counting();

    set_stroke_font(nullptr);
    qDeleteAll(font);

    std::printf("text layout: %d idents of 4 characters, %ld points per pass (checksum %lld)\n", n, points,
                (long long)checksum);
    std::printf("text layout: text_to_strokes median %.3f ms over %d runs (target < 100 ms)\n",
                median_ms(layout_ms), runs);
    std::printf("text layout: text_bounds + text_width median %.3f ms\n", median_ms(bounds_ms));
    std::printf("text layout: per character %.1f ns (4 characters), %.1f ns (20 characters)\n", ns4, ns20);
    if (OSTREL_COUNT_ALLOCATIONS)
        std::printf(
            "text layout: heap allocations after warm-up: %ld (layout), %ld (bounds), %ld (long texts)\n",
            layout_allocations, bounds_allocations, long_allocations);
    return 0;
}
