/*
 * Tests the image helpers: reading the bytes of a picked file, and the two JPEG compressors, which
 * fit into 1280 x 1280, paint transparency white, follow EXIF rotation, and lower quality or
 * shrink until the output is under a size limit in KB. Input pictures come from a seeded generator
 * and go through in-memory encode and decode helpers, with a hand-built EXIF segment for the
 * rotation case. ThreadedCapture replaces the Qt message handler, recording each console line with
 * its thread so tests can compare logs and check that work ran off the event loop. The underscore
 * entry points are called directly with a Trace to count encodings and shrink rounds.
 */
#include "support/await.h"

#include "infrastructure/services/image_utils.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace orvane;
using testsupport::await;

namespace {

// Console lines with the thread that wrote each; workers write too, hence the lock.
class ThreadedCapture {
public:
    ThreadedCapture() {
        // The list is static and outlives earlier captures, so it is emptied before recording
        // starts.
        clear();
        // The lambda captures nothing so it converts to the plain function pointer
        // qInstallMessageHandler needs, which is why the list and its lock are static rather than
        // members.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            QMutexLocker lock(&mutex());
            entries().append({text, QThread::currentThread()});
        });
    }
    // Puts back whichever handler was installed before, so output after the test goes to the
    // console again.
    ~ThreadedCapture() { qInstallMessageHandler(previous_); }
    struct Entry {
        QString text;
        QThread* thread;
    };
    static QList<Entry> all() {
        QMutexLocker lock(&mutex());
        // Returns a copy made under the lock, so callers can iterate it while workers keep
        // logging.
        return entries();
    }
    static QStringList lines() {
        QStringList out;
        for (const Entry& e : all())
            out << e.text;
        return out;
    }
    static void clear() {
        QMutexLocker lock(&mutex());
        entries().clear();
    }

private:
    static QMutex& mutex() {
        // Function-local statics are built on first use, so the handler can lock before any
        // capture object exists elsewhere.
        static QMutex m;
        return m;
    }
    static QList<Entry>& entries() {
        static QList<Entry> list;
        return list;
    }
    QtMessageHandler previous_ = nullptr;
};

// A photo-like picture: a smooth gradient with noise of the given strength, the same every run.
QImage photo(int width, int height, int noise, quint32 seed = 7) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // bounded(2 * noise + 1) yields 0 .. 2 * noise, so the jitter lies in -noise .. noise;
            // with noise 30 that is -30 .. 30. With noise 0 the generator is never drawn from.
            const int jitter = noise ? int(random.bounded(2 * noise + 1)) - noise : 0;
            // Red rises from left to right and green from top to bottom, giving a gradient that is
            // then clamped to 0 .. 255 after the jitter.
            const int r = std::clamp(x * 255 / width + jitter, 0, 255);
            const int g = std::clamp(y * 255 / height + jitter, 0, 255);
            const int b = std::clamp(128 + jitter, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

// A quality of -1 leaves the choice to Qt's writer for that format.
QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return out;
}

// The format is read from the reader before read() and passed back only when asked for; bytes that
// do not decode give a null image, whose size is 0 x 0.
QImage decoded(const QByteArray& bytes, QByteArray* format = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (format)
        *format = reader.format();
    return reader.read();
}

bool isJpeg(const QByteArray& bytes) {
    // Only the two leading marker bytes are checked, not whether the rest of the data decodes.
    return bytes.startsWith("\xFF\xD8");
}

// A JPEG whose EXIF says "turn 90 degrees clockwise to show".
QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation) {
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);          // big-endian, first directory at 8
    tiff += QByteArray("\x00\x01", 2);                         // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // Orientation, SHORT, count 1
    // High byte first, matching the big-endian "MM" header.
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xFF);
    // A SHORT fills only the first two of the entry's four value bytes; the rest is padding.
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two length bytes: the payload is 6 + 8 + 2 + 8 + 2 + 2 + 4
    // = 32 bytes, so the length written is 34.
    const int length = payload.size() + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += payload;
    // The segment goes right after the start marker, ahead of every other segment of the original
    // file.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

class TestImageUtils : public QObject {
    Q_OBJECT
private slots:
    void loadsCarriedBytesWithoutReading() {
        // The carried bytes are returned even though the path points nowhere, so nothing is read
        // from disk.
        kit::PickedFile file{QStringLiteral("logo.png"), QStringLiteral("/nowhere/logo.png"),
                             QByteArray("abc"), 3};
        QCOMPARE(await(loadPlatformFileBytes(file)), QByteArray("abc"));
    }

    void loadsTheFileAtItsPath() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("licence.pdf"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("%PDF-1.4 licence");
        out.close();
        // With no carried bytes, the content has to come from the file at the path.
        kit::PickedFile file{QStringLiteral("licence.pdf"), path, std::nullopt, 16};
        QCOMPARE(await(loadPlatformFileBytes(file)), QByteArray("%PDF-1.4 licence"));
    }

    void loadFailures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "a.jpg"
                                      << "/nonexistent/dir/a.jpg"
                                      << "File at /nonexistent/dir/a.jpg does not exist.";
        // A folder reports the same "does not exist" message as a missing path.
        QTest::newRow("a folder is no file") << "tmp"
                                             << "/tmp"
                                             << "File at /tmp does not exist.";
        // With neither a path nor carried bytes, the message names the file instead.
        QTest::newRow("no path at all") << "camera.jpg"
                                        << ""
                                        << "Unable to read bytes for platform file: camera.jpg";
    }
    void loadFailures() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, message);
        // The error comes out of await as a StateError; its message must match the row's text
        // exactly.
        try {
            await(loadPlatformFileBytes(kit::PickedFile{name, path, std::nullopt, 0}));
            QFAIL("no failure");
        } catch (const StateError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
    }

    // Fitting into 1280 x 1280: the sides, and the console line of the resize.
    void fitting_data() {
        // 4000 x 3000 scales by 1280 / 4000 = 0.32 to 1280 x 960; 1281 x 2048 scales to 800.625
        // wide, which becomes 801; 300 x 5000 would be about 77 wide but comes out 200.
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QSize>("output");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("4:3 photo") << QSize(4000, 3000) << QSize(1280, 960)
                                   << "Resized image from 4000x3000 to 1280x960";
        QTest::newRow("tall strip clamped to 200")
            << QSize(300, 5000) << QSize(200, 1280) << "Resized image from 300x5000 to 200x1280";
        QTest::newRow("square") << QSize(2000, 2000) << QSize(1280, 1280)
                                << "Resized image from 2000x2000 to 1280x1280";
        QTest::newRow("portrait rounds halves up")
            << QSize(1281, 2048) << QSize(801, 1280) << "Resized image from 1281x2048 to 801x1280";
        QTest::newRow("within the box is kept")
            << QSize(1000, 800) << QSize(1000, 800) << "Compressed with quality 95: ";
    }
    void fitting() {
        QFETCH(QSize, input);
        QFETCH(QSize, output);
        QFETCH(QString, firstLine);
        QImage plain(input, QImage::Format_RGB32);
        plain.fill(QColor(200, 120, 40));
        ThreadedCapture capture;
        // Plain PNG input with a 100 KB limit; the pictures that need no resize log the
        // compression line first.
        const QByteArray out = await(ImageUtils::compressImageWhatsAppStyle(encoded(plain, "PNG"), 100));
        QVERIFY(isJpeg(out));
        QCOMPARE(decoded(out).size(), output);
        // value(0) yields an empty string when nothing was logged, so the check fails rather than
        // reading past the end.
        QVERIFY2(ThreadedCapture::lines().value(0).startsWith(firstLine),
                 qPrintable(ThreadedCapture::lines().join('\n')));
    }

    // A small picture is still re-encoded, first at 95, and comes back as JPEG.
    void smallPictureIsReencoded() {
        // Noise 0 keeps the picture small, and at 1000 x 800 it fits the box, so the only log line
        // is the quality-95 encoding, with its size in whole KB by integer division.
        const QByteArray png = encoded(photo(1000, 800, 0), "PNG");
        ThreadedCapture capture;
        const QByteArray out = await(ImageUtils::compressImageWhatsAppStyle(png, 100));
        QVERIFY(isJpeg(out));
        QVERIFY(out.size() <= 100 * 1024);
        QCOMPARE(ThreadedCapture::lines(),
                 QStringList{QStringLiteral("Compressed with quality 95: %1KB").arg(out.size() / 1024)});
    }

    void largeNoisyPhotoEndsUnderTheLimit_data() {
        QTest::addColumn<int>("limitKB");
        QTest::newRow("logo and cover") << 200;
        QTest::newRow("food picture") << 100;
    }
    void largeNoisyPhotoEndsUnderTheLimit() {
        QFETCH(int, limitKB);
        // At 4000 x 3000 with noise 30 the input is over 1 MB, so both limits really force
        // compression after the fit to 1280 x 960.
        const QByteArray jpeg = encoded(photo(4000, 3000, 30), "JPG", 95);
        QVERIFY(jpeg.size() > 1024 * 1024);
        const QByteArray out = await(ImageUtils::compressImageWhatsAppStyle(jpeg, limitKB));
        QVERIFY(isJpeg(out));
        QVERIFY2(out.size() <= limitKB * 1024, qPrintable(QString::number(out.size())));
        QCOMPARE(decoded(out).size(), QSize(1280, 960));
    }

    // Quality 50 far over the limit: one shrink by the ratio, tried at 70; at most ten encodings.
    void farOverTheLimitShrinksOnce() {
        // Noise 127 keeps JPEG sizes large, and 1280 x 960 already fits the box, so only quality
        // and shrinking change the size.
        const QImage noisy = photo(1280, 960, 127);
        const qint64 atFifty = encoded(noisy, "JPG", 50).size();
        const int limitKB = 100;
        // With quality 50 at, say, 400 KB, the ratio is 102400 / 409600 = 0.25 and the expected
        // output is 320 x 240; the 0.1 .. 1.0 clamp matches the compressor's own bounds.
        const double ratio = std::clamp(limitKB * 1024.0 / double(atFifty), 0.1, 1.0);
        // Below 0.8 is the precondition for the shrink branch this test is about.
        QVERIFY2(ratio < 0.8, qPrintable(QString::number(ratio)));
        ImageUtils::Trace trace;
        const QByteArray out =
            ImageUtils::_compressWhatsAppStyle(encoded(noisy, "PNG"), limitKB, 1280, 1280, &trace);
        QCOMPARE(trace.shrinkRounds, 1);
        QVERIFY(trace.encodings == 9 || trace.encodings == 10);
        QCOMPARE(decoded(out).size(), QSize(int(std::lround(1280 * ratio)), int(std::lround(960 * ratio))));
    }

    // Just over the limit at 50: no shrink, the answer is the quality-30 encoding.
    void slightlyOverTheLimitEndsAtThirty() {
        const QImage noisy = photo(400, 300, 60);
        const qint64 atFifty = encoded(noisy, "JPG", 50).size();
        // Integer division puts the limit just below the quality-50 size, so the ratio stays at or
        // above 0.8 and no shrink happens.
        const int limitKB = int(atFifty / 1024); // just under quality 50's size
        QVERIFY(limitKB * 1024.0 / double(atFifty) >= 0.8);
        ImageUtils::Trace trace;
        const QByteArray out =
            ImageUtils::_compressWhatsAppStyle(encoded(noisy, "PNG"), limitKB, 1280, 1280, &trace);
        QCOMPARE(trace.shrinkRounds, 0);
        QCOMPARE(trace.encodings, 9);
        // A byte comparison: the result has to equal a plain Qt quality-30 save of the same
        // picture.
        QCOMPARE(out, encoded(noisy, "JPG", 30));
    }

    void notAPicture_data() {
        QTest::addColumn<int>("limitKB");
        QTest::addColumn<QStringList>("lines");
        // The 25 junk bytes fit in 1 KB, so only the first compressor's failure is logged before
        // the input is returned.
        QTest::newRow("within the limit")
            << 1
            << QStringList{"WhatsApp-style compression failed: Failed to decode image - "
                           "invalid image format"};
        // At a 0 KB limit the junk is over the limit, so the fallback compressor runs too and logs
        // its own failure; the input still comes back unchanged.
        QTest::newRow("over the limit")
            << 0
            << QStringList{"WhatsApp-style compression failed: Failed to decode image - "
                           "invalid image format",
                           "Image compression failed: Failed to decode image - invalid "
                           "image format"};
    }
    void notAPicture() {
        QFETCH(int, limitKB);
        QFETCH(QStringList, lines);
        const QByteArray junk("this is no picture at all");
        ThreadedCapture capture;
        QCOMPARE(await(ImageUtils::compressImageWhatsAppStyle(junk, limitKB)), junk);
        QCOMPARE(ThreadedCapture::lines(), lines);
    }

    void withinTheLimitComesBackAsItIs() {
        const QByteArray png = encoded(photo(100, 100, 10), "PNG");
        const QByteArray out = await(ImageUtils::compressImageToSize(png, 100));
        // Comparing data pointers shows the result shares the input's buffer instead of holding a
        // new copy.
        QCOMPARE(out.constData(), png.constData()); // the very same buffer, not re-encoded
    }

    void sizeCompressorReachesTheLimit() {
        // Noise 40 at 800 x 600 as PNG has to be brought under 40 KB as JPEG.
        const QByteArray png = encoded(photo(800, 600, 40), "PNG");
        const QByteArray out = await(ImageUtils::compressImageToSize(png, 40));
        QVERIFY(isJpeg(out));
        QVERIFY2(out.size() <= 40 * 1024, qPrintable(QString::number(out.size())));
    }

    // Pictures that cannot get under the limit: the loop ends with the quality-10 encoding of the
    // smallest picture reached, within the round bound.
    void sizeCompressorLoopEnds_data() {
        // Size of the picture the loop last encoded, which may differ from the input after a
        // shrink.
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QSize>("last");
        // 10 % of the sides, then a larger ratio asks for a larger picture again.
        QTest::newRow("ratio grows back") << QSize(1000, 1000) << QSize(100, 100);
        // clamped to 10 % twice: the same sides again.
        QTest::newRow("same sides again") << QSize(2000, 2000) << QSize(200, 200);
        // never shrinks below 50 px sides: quality alone falls to 10.
        QTest::newRow("too small to shrink") << QSize(60, 60) << QSize(60, 60);
    }
    void sizeCompressorLoopEnds() {
        QFETCH(QSize, input);
        QFETCH(QSize, last);
        const QImage noisy = photo(input.width(), input.height(), 127);
        ImageUtils::Trace trace;
        // A 1 KB limit with noise 127 cannot be met, and the loop starts at quality 85.
        const QByteArray out = ImageUtils::_compressImage(encoded(noisy, "PNG"), 1, 85, &trace);
        QCOMPARE(decoded(out).size(), last);
        // Equal sides mean the loop never shrank; otherwise exactly one shrink round took place.
        QCOMPARE(trace.shrinkRounds, last == input ? 0 : 1);
        QVERIFY(trace.shrinkRounds <= ImageUtils::kMaxShrinkRounds);
        // Upper bound on encodings given the limit on shrink rounds.
        QVERIFY2(trace.encodings <= 5 + 4 * (ImageUtils::kMaxShrinkRounds + 1),
                 qPrintable(QString::number(trace.encodings)));
        // The expected bytes come from scaling the same way, with IgnoreAspectRatio and smooth
        // filtering, then a quality-10 save.
        QImage lastPicture =
            last == input ? noisy : noisy.scaled(last, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(out, encoded(lastPicture, "JPG", 10));
    }

    void transparentLogoBecomesWhite() {
        QImage logo(120, 80, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        QPainter painter(&logo);
        painter.fillRect(QRect(40, 20, 40, 40), QColor(0, 0, 200));
        painter.end();
        const QByteArray out = await(ImageUtils::compressImageWhatsAppStyle(encoded(logo, "PNG"), 200));
        const QImage back = decoded(out);
        QCOMPARE(back.size(), QSize(120, 80));
        // Corners are transparent in the source; above 245 on each channel allows for JPEG error
        // around white.
        for (QPoint corner : {QPoint(2, 2), QPoint(117, 77)}) {
            const QColor c = back.pixelColor(corner);
            QVERIFY2(c.red() > 245 && c.green() > 245 && c.blue() > 245, qPrintable(c.name()));
        }
        // The centre of the blue square must stay mostly blue after flattening.
        QVERIFY(back.pixelColor(60, 40).blue() > 150);
    }

    void exifRotatedPhotoComesOutUpright() {
        // Stored 200 wide: red left half, blue right half; orientation 6 turns it clockwise.
        QImage stored(200, 100, QImage::Format_RGB32);
        stored.fill(Qt::blue);
        QPainter painter(&stored);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
        painter.end();
        const QByteArray jpeg = withExifOrientation(encoded(stored, "JPG", 95), 6);
        const QImage back = decoded(await(ImageUtils::compressImageWhatsAppStyle(jpeg, 200)));
        // Orientation 6 swaps the sides, so 200 x 100 comes back as 100 x 200.
        QCOMPARE(back.size(), QSize(100, 200));
        QVERIFY(back.pixelColor(50, 20).red() > 200); // the left half is now on top
        QVERIFY(back.pixelColor(50, 180).blue() > 200);
    }

    // The work runs off the event loop and the answer comes back on it; two run side by side.
    void workersRunOffTheEventLoop() {
        // Different seeds and orientations, so each result can be told apart by its size: 1280 x
        // 960 and 960 x 1280.
        const QByteArray first = encoded(photo(1600, 1200, 20, 1), "JPG", 95);
        const QByteArray second = encoded(photo(1200, 1600, 20, 2), "JPG", 95);
        ThreadedCapture capture;
        QByteArray a;
        QByteArray b;
        QThread* answeredOn = nullptr;
        int done = 0;
        // The input is taken by value so each coroutine keeps its own copy; out, answeredOn and
        // done are locals that live until QTRY has seen both finish.
        auto run = [&](QByteArray in, QByteArray& out) -> QCoro::Task<> {
            out = co_await ImageUtils::compressImageWhatsAppStyle(in, 200);
            answeredOn = QThread::currentThread();
            ++done;
        };
        // Both tasks start before either is waited on, so the two compressions run at the same
        // time.
        auto one = run(first, a);
        auto two = run(second, b);
        // Spins the event loop for up to 60 seconds until both coroutines have resumed and counted
        // themselves.
        QTRY_COMPARE_WITH_TIMEOUT(done, 2, 60000);
        QCOMPARE(answeredOn, QThread::currentThread());
        QCOMPARE(decoded(a).size(), QSize(1280, 960));
        QCOMPARE(decoded(b).size(), QSize(960, 1280));
        const auto entries = ThreadedCapture::all();
        // A non-empty log keeps the thread check below from passing with nothing in it.
        QVERIFY(!entries.isEmpty());
        for (const auto& entry : entries)
            QVERIFY2(entry.thread != QThread::currentThread(), qPrintable(entry.text));
    }

    void decoderAllowsLargePhotos() {
        // The one junk byte and zero limit only make the call run; its result is ignored.
        await(ImageUtils::compressImageToSize(QByteArray("x"), 0));
        // Qt's allocation limit, counted in megabytes, has to be at least 512 once the compressor
        // has been called.
        QVERIFY(QImageReader::allocationLimit() >= 512);
    }
};

QTEST_GUILESS_MAIN(TestImageUtils)
#include "test_image_utils.moc"
