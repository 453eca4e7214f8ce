#pragma once

#include "applications/models/form_files.h"

#include <kit/core/support/picked_file.h>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

namespace orvane {

// A picked file that cannot be read for a reason of its own (it is gone, the platform reads no paths).
class StateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes: the ones it carries, else the file at its path read whole. Throws StateError
// "File at <path> does not exist." when nothing is there; any other read failure as std::runtime_error.
QCoro::Task<QByteArray> loadPlatformFileBytes(kit::PickedFile file);
QCoro::Task<QByteArray> loadPlatformFileBytesFromPath(QString path);

// Pictures made small before upload. Both compressors run their work in a pool thread and answer
// on the caller's thread; neither throws: a failure gives back the input unchanged. Usage:
//   QByteArray jpeg = co_await ImageUtils::compressImageWhatsAppStyle(co_await loadPlatformFileBytes(f),
//   100);
// The platform's file loading and the upload compressor, as the request forms take them.
FormFiles platformFormFiles();

class ImageUtils {
public:
    // The compressor to use: fits the picture into 1280 x 1280 and answers with JPEG bytes, at most
    // maxSizeKB x 1024 whenever quality and one shrink can get there (else the quality-30 encoding).
    // Falls back on compressImageToSize when the picture cannot be decoded or encoded.
    static QCoro::Task<QByteArray> compressImageWhatsAppStyle(QByteArray bytes, int maxSizeKB);
    // Input within the limit comes back as it is; otherwise re-encoded at falling qualities and sides.
    static QCoro::Task<QByteArray> compressImageToSize(QByteArray bytes, int maxSizeKB);

    static constexpr int kMaxSide = 1280;
    static constexpr int kSizeQuality = 85;
    // A bound of the second compressor: at most this many shrink rounds, then the quality-10 encoding.
    static constexpr int kMaxShrinkRounds = 8;

    // What one worker run did, for the tests and the benchmark.
    struct Trace {
        int encodings = 0;
        int shrinkRounds = 0;
        int quality = 0; // of the last encoding
    };
    // The worker bodies, run synchronously; they throw std::runtime_error on failure.
    static QByteArray _compressWhatsAppStyle(const QByteArray& bytes, int maxSizeKB, int maxWidth,
                                             int maxHeight, Trace* trace = nullptr);
    static QByteArray _compressImage(const QByteArray& bytes, int maxSizeKB, int quality,
                                     Trace* trace = nullptr);
};

} // namespace orvane
