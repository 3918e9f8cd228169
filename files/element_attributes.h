// The attributes of one element as the file reader receives them, in the order written.
// One list serves a whole parse: clear() keeps the entries, so that the next element
// reuses their texts' storage instead of allocating a list of its own.
//
// A long value given as Latin-1 bytes (a ground plane's hatch holds megabytes) is kept
// as those bytes, which stay the reader's until the element has been handed over, and
// becomes a text only when someone asks for one: a reader of points takes the bytes
// themselves (latin1_value), and a text of two bytes per character is never made.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QVector>

class element_attributes
{
public:
    void clear() { count_ = 0; }
    void append(const QString& name, QString value)
    {
        entry& e = next_entry();
        e.name = name;
        e.value = std::move(value);
        e.latin1 = nullptr;
    }
    // The value given as Latin-1 bytes, written into the storage that the entry's last
    // value left unless someone still shares it (a text the reader kept).
    void append_latin1(const QString& name, const char* value, int length)
    {
        entry& e = next_entry();
        // Elements of a kind repeat their names in order: the entry mostly has it already.
        if (e.name.constData() != name.constData()) e.name = name;
        if (length >= long_value_length) {
            e.latin1 = value;
            e.latin1_length = length;
            e.value.clear();
            return;
        }
        e.latin1 = nullptr;
        if (!e.value.isDetached())
            e.value = QString(length, Qt::Uninitialized);
        else if (e.value.size() != length)
            e.value.resize(length);
        QChar* const out = e.value.data();
        for (int i = 0; i < length; ++i) out[i] = QLatin1Char(value[i]);
    }

    int size() const { return count_; }
    const QString& name(int i) const { return entries_.at(i).name; }
    const QString& value(int i) const { return text_of(entries_.at(i)); }

    // The first attribute of the name, -1 when there is none: a name given twice reads
    // as its first.
    int index(QLatin1String name) const
    {
        for (int i = 0; i < count_; ++i)
            if (same_name(entries_.at(i).name, name)) return i;
        return -1;
    }
    int index(const QString& name) const
    {
        for (int i = 0; i < count_; ++i)
            if (entries_.at(i).name == name) return i;
        return -1;
    }
    // Empty when the attribute is missing.
    QString value(QLatin1String name) const { return text(name); }
    // The same without a copy; valid until the list changes.
    const QString& text(QLatin1String name) const
    {
        static const QString missing;
        const int i = index(name);
        return i < 0 ? missing : text_of(entries_.at(i));
    }
    QString value(const QString& name) const
    {
        const int i = index(name);
        return i < 0 ? QString() : text_of(entries_.at(i));
    }
    // The bytes of a long value given as Latin-1 and not made a text yet; false (and
    // nothing set) for any other value and a missing one, whose text() is to be read.
    bool latin1_value(QLatin1String name, const char** data, int* length) const
    {
        const int i = index(name);
        if (i < 0 || !entries_.at(i).latin1) return false;
        *data = entries_.at(i).latin1;
        *length = entries_.at(i).latin1_length;
        return true;
    }

    // Compared in place: the reader looks up every attribute of a file by its name.
    static bool same_name(const QString& name, QLatin1String known)
    {
        const int n = known.size();
        if (name.size() != n) return false;
        const QChar* const c = name.unicode();
        const char* const k = known.data();
        for (int i = 0; i < n; ++i)
            if (c[i].unicode() != uchar(k[i])) return false;
        return true;
    }

private:
    // Values from this length on are kept as bytes until their text is asked for.
    static constexpr int long_value_length = 4096;

    struct entry
    {
        QString name;
        mutable QString value;
        mutable const char* latin1 = nullptr; // the bytes of a value not made a text yet
        int latin1_length = 0;
    };
    static const QString& text_of(const entry& e)
    {
        if (e.latin1) {
            e.value = QString::fromLatin1(e.latin1, e.latin1_length);
            e.latin1 = nullptr;
        }
        return e.value;
    }
    entry& next_entry()
    {
        if (count_ == entries_.size()) entries_.append(entry());
        return entries_[count_++];
    }
    QVector<entry> entries_;
    int count_ = 0;
};
