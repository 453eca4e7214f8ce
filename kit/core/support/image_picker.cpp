/*
 * Picks one picture by one of two routes. The gallery goes through the shared file dialog and
 * keeps only the first file's path. The camera sends optional width and quality limits over its
 * own channel and reads the answer as a path. Either route gives nothing when cancelled.
 */
#include "kit/core/support/image_picker.h"

#include "kit/core/engine/channels.h"
#include "kit/core/support/picked_file.h"

#include <QVariantMap>

namespace kit {

// The instance is never deleted, so it stays valid until the program exits.
ImagePicker& ImagePicker::instance() {
    static ImagePicker* picker = new ImagePicker();
    return *picker;
}

QCoro::Task<std::optional<QString>> ImagePicker::pickImage(ImageSource source,
                                                           ImagePickOptions options) const {
    if (source == ImageSource::Gallery) {
        const auto files = co_await pickFiles(PickFileType::Image, false, false, messenger_);
        if (!files || files->isEmpty())
            co_return std::nullopt;
        co_return files->first().path;
    }
    QVariantMap arguments;
    arguments.insert(QStringLiteral("source"), QStringLiteral("camera"));
    if (options.maxWidth)
        arguments.insert(QStringLiteral("maxWidth"), *options.maxWidth);
    if (options.imageQuality)
        arguments.insert(QStringLiteral("imageQuality"), *options.imageQuality);
    const MethodChannel channel(kCameraChannel, messenger_);
    const QVariant answer = co_await channel.invokeMethod(QStringLiteral("pickImage"), arguments);
    const QString path = answer.toString();
    // An empty or non-text answer reads as an empty path and is treated as cancelled.
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

} // namespace kit
