/*
 * Checks `GeohashEncoder::encode` against published points and hashes at their own lengths. It
 * also covers the grid's corners, points just off the origin, clamping of out-of-range coordinates
 * and a zero length. The default length is twelve characters. A shorter hash of a point must be a
 * prefix of a longer one, since each character only narrows the cell before it.
 */
#include <kit/core/support/geohash.h>

#include <QtTest>

#include <limits>

// Published vectors at the length they were published with, the corners of the grid, and the
// twelve characters the preferences keep.
class TestGeohash : public QObject {
    Q_OBJECT
private slots:
    void knownVectors_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("hash");
        QTest::newRow("north-west Spain, 5") << 42.6 << -5.6 << 5 << "ezs42";
        QTest::newRow("Jutland, 11") << 57.64911 << 10.40744 << 11 << "u4pruydqqvj";
        QTest::newRow("Shanxi, 9") << 37.8324 << 112.5584 << 9 << "ww8p1r4t8";
        QTest::newRow("Beijing, 8") << 39.92324 << 116.3906 << 8 << "wx4g0ec1";
        QTest::newRow("origin, 12") << 0.0 << 0.0 << 12 << "s00000000000";
        QTest::newRow("south-west corner, 12") << -90.0 << -180.0 << 12 << "000000000000";
        QTest::newRow("north-east corner, 12") << 90.0 << 180.0 << 12 << "zzzzzzzzzzzz";
        // A point a hair west of the meridian falls on the western side at the very first split.
        // Its first character therefore differs from the origin's "s"; the same holds for the
        // point just south.
        QTest::newRow("just west of the origin, 1") << 0.0 << -0.000001 << 1 << "e";
        QTest::newRow("just south of the origin, 1") << -0.000001 << 0.0 << 1 << "k";
        // Coordinates beyond the range are clamped, so (95, 200) hashes the same as the corner
        // (90, 180).
        QTest::newRow("out of range: clamped") << 95.0 << 200.0 << 12 << "zzzzzzzzzzzz";
        // A precision of zero yields an empty string.
        QTest::newRow("no precision") << 10.0 << 10.0 << 0 << "";
    }
    void knownVectors() {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, precision);
        QFETCH(QString, hash);
        QCOMPARE(kit::GeohashEncoder().encode(latitude, longitude, precision), hash);
    }

    // Twelve characters by default; a longer hash only refines a shorter one.
    void twelveByDefault() {
        const kit::GeohashEncoder encoder;
        const QString full = encoder.encode(34.5553, 69.2075);
        QCOMPARE(full.size(), 12);
        QCOMPARE(full, QStringLiteral("tw1hwfe75wu3"));
        // Every shorter length must equal the leading part of the full hash.
        for (int length = 1; length < 12; ++length)
            QCOMPARE(encoder.encode(34.5553, 69.2075, length), full.left(length));
        // A NaN latitude still yields twelve characters; only the length is checked.
        QCOMPARE(encoder.encode(std::numeric_limits<double>::quiet_NaN(), 0.0).size(), 12);
    }
};

QTEST_GUILESS_MAIN(TestGeohash)
#include "test_geohash.moc"
