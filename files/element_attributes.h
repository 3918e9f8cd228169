// The attributes of one element as the file reader receives them, in the order written.
// One list serves a whole parse: clear() keeps the entries, so that the next element
// reuses their texts' storage instead of allocating a list of its own.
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
    }
    // The value given as Latin-1 bytes, written into the storage that the entry's last
    // value left unless someone still shares it (a text the reader kept).
    void append_latin1(const QString& name, const char* value, int length)
    {
        entry& e = next_entry();
        // Elements of a kind repeat their names in order: the entry mostly has it already.
        if (e.name.constData() != name.constData()) e.name = name;
        if (!e.value.isDetached())
            e.value = QString(length, Qt::Uninitialized);
        else if (e.value.size() != length)
            e.value.resize(length);
        QChar* const out = e.value.data();
        for (int i = 0; i < length; ++i) out[i] = QLatin1Char(value[i]);
    }

    int size() const { return count_; }
    const QString& name(int i) const { return entries_.at(i).name; }
    const QString& value(int i) const { return entries_.at(i).value; }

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
        return i < 0 ? missing : entries_.at(i).value;
    }
    QString value(const QString& name) const
    {
        const int i = index(name);
        return i < 0 ? QString() : entries_.at(i).value;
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
    struct entry
    {
        QString name;
        QString value;
    };
    entry& next_entry()
    {
        if (count_ == entries_.size()) entries_.append(entry());
        return entries_[count_++];
    }
    QVector<entry> entries_;
    int count_ = 0;
};
