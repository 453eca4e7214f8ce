/*
 * Loads the bytes of picked files and recompresses pictures to JPEG under a size limit before
 * upload. The public coroutines hand the work to a QtConcurrent pool thread through runWorker,
 * which turns any exception into an Outcome with error text, so failures come back as values when
 * awaited. compressImageWhatsAppStyle fits the picture into kMaxSide, steps down a fixed quality
 * list and then tries one shrink. If its worker fails, it falls back to compressImageToSize, which
 * lowers quality in steps of ten, shrinks from the decoded picture, and returns its input
 * unchanged when its own worker fails.
 */
#include "infrastructure/services/image_utils.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>

namespace orvane {

namespace {

// Phone photos of 50 megapixels and more pass Qt's default decoder limit.
constexpr int kDecoderLimitMB = 1024;

void raiseDecoderLimit() {
    // The allocation limit is process-wide, and decode runs on pool threads, so call_once sets it
    // once even when several threads decode at the same time.
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(kDecoderLimitMB); });
}

QImage decode(const QByteArray& bytes) {
    raiseDecoderLimit();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Phones store photos as the sensor saw them and note the turn in EXIF.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    // Unreadable or unsupported data gives a null image. The throw becomes the Outcome's error
    // text in runWorker.
    if (image.isNull())
        throw std::runtime_error("Failed to decode image - invalid image format");
    // An opaque picture is returned as decoded.
    if (!image.hasAlphaChannel())
        return image;
    // JPEG has no alpha: what is transparent becomes white, not black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

QByteArray encodeJpeg(const QImage& image, int quality, ImageUtils::Trace* trace) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", quality))
        throw std::runtime_error("JPEG encoding failed");
    // The trace is optional. When given, it counts encodings and keeps the last quality used.
    if (trace) {
        ++trace->encodings;
        trace->quality = quality;
    }
    return out;
}

QImage resized(const QImage& image, int width, int height) {
    // The aspect ratio is ignored here because callers compute both sides themselves.
    QImage out = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.isNull())
        throw std::runtime_error("Resizing the image failed");
    return out;
}

// For example, 100 gives 102400 bytes. The result is qint64, so the product cannot overflow an
// int.
qint64 byteLimit(int maxSizeKB) {
    return qint64(maxSizeKB) * 1024;
}

int roundedSide(double side) {
    // std::lround rounds halves away from zero, so 959.5 becomes 960.
    return int(std::lround(side));
}

// What a worker hands back: the bytes, or the text of its failure.
struct Outcome {
    std::optional<QByteArray> bytes;
    QString error;
};

template <typename Work> QFuture<Outcome> runWorker(Work work) {
    // The lambda owns its copy of the work. A std::exception gives its what() text; anything else
    // gives "unknown error".
    return QtConcurrent::run([work = std::move(work)]() -> Outcome {
        try {
            return Outcome{work(), {}};
        } catch (const std::exception& e) {
            return Outcome{std::nullopt, QString::fromUtf8(e.what())};
        } catch (...) {
            return Outcome{std::nullopt, QStringLiteral("unknown error")};
        }
    });
}

} // namespace

QCoro::Task<QByteArray> loadPlatformFileBytesFromPath(QString path) {
    // isFile() is false both for a missing path and for a directory.
    if (!QFileInfo(path).isFile())
        throw StateError(("File at " + path + " does not exist.").toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    QByteArray bytes = file.readAll();
    // readAll() signals no failure by itself, so the device error is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(file.errorString().toStdString());
    co_return bytes;
}

QCoro::Task<QByteArray> loadPlatformFileBytes(kit::PickedFile file) {
    // Bytes the file already carries take precedence over its path.
    if (file.bytes)
        co_return *file.bytes;
    // A file handed over without a path cannot be read here.
    if (file.path.isEmpty())
        throw StateError(("Unable to read bytes for platform file: " + file.name).toStdString());
    co_return co_await loadPlatformFileBytesFromPath(file.path);
}

FormFiles platformFormFiles() {
    // The loader and the WhatsApp-style compressor are passed as plain function pointers.
    return {&loadPlatformFileBytes, &ImageUtils::compressImageWhatsAppStyle};
}

QByteArray ImageUtils::_compressWhatsAppStyle(const QByteArray& bytes, int maxSizeKB, int maxWidth,
                                              int maxHeight, Trace* trace) {
    const qint64 limit = byteLimit(maxSizeKB);
    QImage current = decode(bytes);
    const int width = current.width();
    const int height = current.height();
    if (width > maxWidth || height > maxHeight) {
        // Example: 4000x3000 into 1280x1280 gives aspect 1.333, width 1280 and height round(960.0)
        // = 960. A square picture takes the else branch, because its aspect is exactly 1.
        const double aspect = double(width) / double(height);
        int newWidth = 0;
        int newHeight = 0;
        if (aspect > 1) {
            newWidth = maxWidth;
            newHeight = roundedSide(maxWidth / aspect);
        } else {
            newHeight = maxHeight;
            newWidth = roundedSide(maxHeight * aspect);
        }
        // Each side is clamped between 200 (or the maximum, when that is smaller) and the maximum.
        // A 5000x100 strip gives 1280x26 before the clamp and 1280x200 after it.
        newWidth = std::clamp(newWidth, std::min(200, maxWidth), maxWidth);
        newHeight = std::clamp(newHeight, std::min(200, maxHeight), maxHeight);
        current = resized(current, newWidth, newHeight);
        qInfo().noquote() << QStringLiteral("Resized image from %1x%2 to %3x%4")
                                 .arg(width)
                                 .arg(height)
                                 .arg(newWidth)
                                 .arg(newHeight);
    }

    // Eight quality steps. The first encoding at or under the limit is returned; otherwise the
    // quality-50 encoding is kept for the shrink step below.
    static constexpr std::array kQualities{95, 90, 85, 80, 75, 70, 60, 50};
    QByteArray encoded;
    for (int quality : kQualities) {
        encoded = encodeJpeg(current, quality, trace);
        qInfo().noquote()
            << QStringLiteral("Compressed with quality %1: %2KB").arg(quality).arg(encoded.size() / 1024);
        if (encoded.size() <= limit)
            return encoded;
    }

    // Example: a limit of 102400 and a quality-50 encoding of 204800 give ratio 0.5, which halves
    // both sides. A shrink is tried only when the encoding is more than 25% over the limit (ratio
    // under 0.8).
    const double ratio = std::clamp(double(limit) / double(encoded.size()), 0.1, 1.0);
    if (ratio < 0.8) {
        const int newWidth = roundedSide(current.width() * ratio);
        const int newHeight = roundedSide(current.height() * ratio);
        // A shrink that would take either side to 150 pixels or fewer is skipped.
        if (newWidth > 150 && newHeight > 150) {
            current = resized(current, newWidth, newHeight);
            if (trace)
                ++trace->shrinkRounds;
            encoded = encodeJpeg(current, 70, trace);
            if (encoded.size() <= limit)
                return encoded;
        }
    }
    // The quality-30 encoding is returned whatever its size.
    return encodeJpeg(current, 30, trace);
}

QByteArray ImageUtils::_compressImage(const QByteArray& bytes, int maxSizeKB, int quality, Trace* trace) {
    const qint64 limit = byteLimit(maxSizeKB);
    const QImage decoded = decode(bytes);
    QImage current = decoded;
    int shrinkRounds = 0;
    for (;;) {
        // Quality at or below 10 is reached only after several skipped shrinks. That last encoding
        // is returned whatever its size.
        if (quality <= 10)
            return encodeJpeg(current, 10, trace);
        const QByteArray encoded = encodeJpeg(current, quality, trace);
        if (encoded.size() <= limit)
            return encoded;
        quality -= 10;
        // Starting from 85, the steps go 85, 75, 65, 55; the failed 55 encoding drops quality to
        // 45 and brings the first shrink.
        if (quality > 50)
            continue;
        const double ratio = std::clamp(double(limit) / double(encoded.size()), 0.1, 1.0);
        if (ratio >= 1.0)
            continue;
        // The sides come from the decoded picture, so a later round can ask for a larger one.
        const int newWidth = roundedSide(decoded.width() * ratio);
        const int newHeight = roundedSide(decoded.height() * ratio);
        if (newWidth <= 50 || newHeight <= 50)
            continue;
        // A round that would not make the picture smaller, or one too many, could go on for ever.
        const bool smaller = qint64(newWidth) * newHeight < qint64(current.width()) * current.height();
        if (!smaller || shrinkRounds >= kMaxShrinkRounds)
            return encodeJpeg(current, 10, trace);
        current = resized(decoded, newWidth, newHeight);
        ++shrinkRounds;
        if (trace)
            trace->shrinkRounds = shrinkRounds;
        // After each shrink, the quality steps restart at 80, 70, 60 before the next shrink is
        // weighed.
        quality = 80;
    }
}

QCoro::Task<QByteArray> ImageUtils::compressImageWhatsAppStyle(QByteArray bytes, int maxSizeKB) {
    raiseDecoderLimit();
    QFuture<Outcome> running = runWorker(
        [bytes, maxSizeKB] { return _compressWhatsAppStyle(bytes, maxSizeKB, kMaxSide, kMaxSide); });
    Outcome outcome = co_await running;
    if (outcome.bytes)
        co_return std::move(*outcome.bytes);
    qInfo().noquote() << QStringLiteral("WhatsApp-style compression failed: ") + outcome.error;
    // The fallback receives the original input, not any partial result.
    co_return co_await compressImageToSize(std::move(bytes), maxSizeKB);
}

QCoro::Task<QByteArray> ImageUtils::compressImageToSize(QByteArray bytes, int maxSizeKB) {
    // Input already within the limit is returned without decoding, even if it is not JPEG. For
    // example, 80 KB under a 100 KB limit.
    if (bytes.size() <= byteLimit(maxSizeKB))
        co_return bytes;
    raiseDecoderLimit();
    QFuture<Outcome> running =
        runWorker([bytes, maxSizeKB] { return _compressImage(bytes, maxSizeKB, kSizeQuality); });
    Outcome outcome = co_await running;
    if (outcome.bytes)
        co_return std::move(*outcome.bytes);
    qInfo().noquote() << QStringLiteral("Image compression failed: ") + outcome.error;
    // On failure, the input is given back unchanged.
    co_return bytes;
}

} // namespace orvane
