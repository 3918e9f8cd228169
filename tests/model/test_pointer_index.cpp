/*
 * Applies the same seeded random changes to a pointer_index and a std::map, comparing return
 * values, sizes and lookups as it goes. The data rows set how many records serve as keys and the
 * room given to the constructor. A failed comparison returns from the test, ending that row.
 */
#include "support/test_main.h"

#include "model/pointer_index.h"

#include <QtTest>

#include <map>
#include <random>
#include <vector>

namespace {

struct record
{
    quint64 word = 0;
};

} // namespace

class test_pointer_index : public QObject
{
    Q_OBJECT

private slots:
    void random_changes_agree_with_a_map_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("room");
        // A small table fills its runs and wraps them round its end; a large one grows.
        QTest::newRow("crowded, wrapping") << 40 << 0;
        QTest::newRow("growing from nothing") << 3000 << 0;
        QTest::newRow("sized at first") << 3000 << 3000;
    }

    // Inserts, erases, lookups and clears in random order give what a map of the same
    // records gives, every record asked after every change.
    void random_changes_agree_with_a_map()
    {
        QFETCH(int, records);
        QFETCH(int, room);
        std::vector<record> pool;
        // Sized once, before addresses are taken as keys: growing it later could move the records
        // and leave both containers with stale pointers.
        pool.resize(size_t(records));
        std::mt19937 random(7);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        pointer_index<record> index(room);
        std::map<const record*, int> plain;
        for (int step = 0; step < 20 * records; ++step) {
            const record* r = &pool[size_t(pick(0, records - 1))];
            const int what = pick(0, 99);
            if (what < 55) {
                // Never negative, so -1 from a lookup can only mean absent.
                const int value = pick(0, 1 << 20);
                // emplace keeps the old value of a key already present, so insert must too, and
                // return false.
                const bool added = plain.emplace(r, value).second;
                QCOMPARE(index.insert(r, value), added);
            } else if (what < 99) {
                QCOMPARE(index.erase(r), plain.erase(r) == 1);
            } else {
                index.clear();
                plain.clear();
            }
            QCOMPARE(index.size(), int(plain.size()));
            // With 3000 records the full sweep runs on every seventh of 60000 steps, to bound the
            // time.
            if (step % 7 == 0 || records < 100)
                for (const record& each : pool) {
                    const auto it = plain.find(&each);
                    QCOMPARE(index.value(&each), it == plain.end() ? -1 : it->second);
                }
        }
        QCOMPARE(index.value(nullptr), -1);
        QVERIFY(!index.erase(nullptr));
    }
};

OSTREL_TEST_MAIN(test_pointer_index)
#include "test_pointer_index.moc"
