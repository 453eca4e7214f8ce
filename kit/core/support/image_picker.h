#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace kit {

class Messenger;

enum class ImageSource { Camera, Gallery };

struct ImagePickOptions {
    std::optional<double> maxWidth;
    std::optional<int> imageQuality; // 0 to 100
};

// Picks one picture: from the camera through the camera channel, from the gallery through the file
// dialog. Gives the picture's path, or nothing when the vendor cancelled. Throws ChannelError when
// nothing serves the call (the desktop has no camera capture).
class ImagePicker {
public:
    static inline const QString kCameraChannel = QStringLiteral("orvane/image_picker");

    static ImagePicker& instance();
    explicit ImagePicker(Messenger* messenger = nullptr)
        : messenger_(messenger) {}

    QCoro::Task<std::optional<QString>> pickImage(ImageSource source, ImagePickOptions options = {}) const;

private:
    Messenger* messenger_;
};

} // namespace kit
