#include <kit/gui/widgets/phone_input.h>
#include <kit/gui/widgets/phone_input_flag.h>

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QToolButton>
#include <QtTest>

namespace {

// The colour at a point of the tile, given as shares of its width and height.
QColor colourAt(const QImage& tile, qreal x, qreal y) {
    return tile.pixelColor(qMin(tile.width() - 1, int(x * tile.width())),
                           qMin(tile.height() - 1, int(y * tile.height())));
}

bool near(const QColor& a, const QColor& b, int tolerance = 24) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance && a.alpha() > 240;
}

QString describe(const QColor& c) {
    return c.name(QColor::HexArgb);
}

} // namespace

class TestPhoneInputFlag : public QObject {
    Q_OBJECT

private slots:
    // Points of painted flags: bands in their order and place, emblems where they sit.
    void flagsPaintTheirColours_data() {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QColor>("colour");
        const QColor white(Qt::white);
        QTest::newRow("AF black band at the hoist") << "AF" << QPointF(0.15, 0.5) << QColor(Qt::black);
        QTest::newRow("AF red band in the middle") << "AF" << QPointF(0.5, 0.12) << QColor(0xD3, 0x20, 0x11);
        QTest::newRow("AF green band at the fly") << "AF" << QPointF(0.85, 0.5) << QColor(0x00, 0x7A, 0x36);
        QTest::newRow("AF white seal") << "AF" << QPointF(0.5, 0.55) << white;
        QTest::newRow("af in lower case") << "af" << QPointF(0.15, 0.5) << QColor(Qt::black);
        QTest::newRow("PK white hoist") << "PK" << QPointF(0.1, 0.5) << white;
        QTest::newRow("PK green field") << "PK" << QPointF(0.4, 0.15) << QColor(0x01, 0x41, 0x1C);
        QTest::newRow("IR green over white") << "IR" << QPointF(0.2, 0.15) << QColor(0x23, 0x9F, 0x40);
        QTest::newRow("IR red at the foot") << "IR" << QPointF(0.2, 0.85) << QColor(0xDA, 0x00, 0x00);
        QTest::newRow("FR blue hoist") << "FR" << QPointF(0.15, 0.5) << QColor(0x00, 0x55, 0xA4);
        QTest::newRow("DE gold foot") << "DE" << QPointF(0.5, 0.85) << QColor(0xFF, 0xCE, 0x00);
        QTest::newRow("CO yellow half") << "CO" << QPointF(0.5, 0.4) << QColor(0xFC, 0xD1, 0x16);
        QTest::newRow("JP disc") << "JP" << QPointF(0.5, 0.5) << QColor(0xBC, 0x00, 0x2D);
        QTest::newRow("JP field") << "JP" << QPointF(0.15, 0.2) << white;
        QTest::newRow("AE red hoist") << "AE" << QPointF(0.1, 0.5) << QColor(0xFF, 0x00, 0x00);
        QTest::newRow("AE black foot") << "AE" << QPointF(0.6, 0.85) << QColor(Qt::black);
    }
    void flagsPaintTheirColours() {
        QFETCH(QString, iso);
        QFETCH(QPointF, at);
        QFETCH(QColor, colour);
        QVERIFY(kit::PhoneInputFlag::has(iso));
        const QImage tile = kit::PhoneInput::flagTile(iso, 20).toImage();
        QCOMPARE(tile.height(), 20 * int(qApp->devicePixelRatio()));
        const QColor got = colourAt(tile, at.x(), at.y());
        QVERIFY2(near(got, colour), qPrintable(describe(got) + " for " + describe(colour)));
    }

    // A country with no description keeps the framed code: a light tile with dark letters.
    void unknownCountryShowsItsCode() {
        QVERIFY(!kit::PhoneInputFlag::has("US"));
        QImage none(8, 8, QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        QPainter painter(&none);
        QVERIFY(!kit::PhoneInputFlag::paint(painter, QRectF(0, 0, 8, 8), "US"));
        painter.end();
        QCOMPARE(none.pixelColor(4, 4).alpha(), 0);
        const QImage tile = kit::PhoneInput::flagTile("US", 20).toImage();
        QVERIFY(near(colourAt(tile, 0.12, 0.5), QColor(0xF5, 0xF5, 0xF5), 4));
        int dark = 0;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                dark += tile.pixelColor(x, y).lightness() < 80 ? 1 : 0;
        QVERIFY(dark > 10);
    }

    // The field starts at +93 and its button shows Afghanistan's flag, not its letters; another
    // country's flag replaces it.
    void countryButtonShowsTheFlag() {
        kit::PhoneInput input;
        input.show();
        const QSize size = input.countryButton()->iconSize();
        QCOMPARE(size, QSize(28, 20));
        auto shown = [&] { return input.countryButton()->icon().pixmap(size).toImage(); };
        QVERIFY(near(colourAt(shown(), 0.15, 0.5), Qt::black));
        QVERIFY(near(colourAt(shown(), 0.85, 0.5), QColor(0x00, 0x7A, 0x36)));
        input.setCountry(kit::PhoneNumbers::countryForIsoCode("FR"));
        QVERIFY(near(colourAt(shown(), 0.15, 0.5), QColor(0x00, 0x55, 0xA4)));
        QVERIFY(input.countryButton()->text().endsWith("+33"));
    }
};

QTEST_MAIN(TestPhoneInputFlag)
#include "test_phone_input_flag.moc"
