#include "outputs/plot_numbers.h"

#include <cstring>

namespace {

// "00" to "99", for writing two digits at a time.
struct digit_pairs
{
    char text[200];
    digit_pairs()
    {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = char('0' + i / 10);
            text[2 * i + 1] = char('0' + i % 10);
        }
    }
};
const digit_pairs pairs;

inline char* put_pair(char* out, quint32 v)
{
    std::memcpy(out, pairs.text + 2 * v, 2);
    return out + 2;
}

} // namespace

int write_gerber_number(char* text, qint64 length, bool with_point)
{
    if (!plot_number_fits(length)) return -1;
    // Within the limit the tenths of the length have six digits at most.
    quint32 n = quint32((length < 0 ? -length : length) / 10);
    if (n == 0) n = 1;

    char* out = text;
    if (length < 0) *out++ = '-';
    if (with_point) {
        // The integer part is what lies beyond the four decimals, or a single zero.
        const quint32 whole = n / 10000;
        if (whole >= 10) out = put_pair(out, whole);
        else *out++ = char('0' + whole);
        *out++ = '.';
        out = put_pair(out, (n / 100) % 100);
        out = put_pair(out, n % 100);
    } else if (n < 1000) {
        // Five digits below a thousand, six from there on; a board writes hundreds of
        // thousands of these.
        *out++ = '0';
        *out++ = '0';
        *out++ = char('0' + n / 100);
        out = put_pair(out, n % 100);
    } else {
        out = put_pair(out, n / 10000);
        out = put_pair(out, (n / 100) % 100);
        out = put_pair(out, n % 100);
    }
    return int(out - text);
}

bool append_gerber_number(QByteArray& out, qint64 length, bool with_point)
{
    char text[plot_number_room];
    const int n = write_gerber_number(text, length, with_point);
    if (n < 0) return false;
    out.append(text, n);
    return true;
}

QString gerber_number(qint64 length, bool with_point)
{
    QByteArray text;
    if (!append_gerber_number(text, length, with_point)) return QString();
    return QString::fromLatin1(text);
}
