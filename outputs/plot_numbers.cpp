#include "outputs/plot_numbers.h"

int write_gerber_number(char* text, qint64 length, bool with_point)
{
    if (!plot_number_fits(length)) return -1;
    qint64 n = (length < 0 ? -length : length) / 10;
    if (n == 0) n = 1;

    // The digits from the right; a large board writes hundreds of thousands of these.
    char digits[8];
    int count = 0;
    for (; n > 0; n /= 10) digits[count++] = char('0' + n % 10);

    int at = 0;
    if (length < 0) text[at++] = '-';
    if (with_point) {
        // The integer part is what lies beyond the four decimals, or a single zero.
        if (count > 4)
            for (int i = count - 1; i >= 4; --i) text[at++] = digits[i];
        else
            text[at++] = '0';
        text[at++] = '.';
        for (int i = 3; i >= 0; --i) text[at++] = i < count ? digits[i] : '0';
    } else {
        const int width = count <= 3 ? 5 : 6;
        for (int i = width - 1; i >= 0; --i) text[at++] = i < count ? digits[i] : '0';
    }
    return at;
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
