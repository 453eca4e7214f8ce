#pragma once

#include <QWidget>

namespace orvane {

class AppImage;

// A round network picture whose fallback is the upper-cased first letter of the name ("?" for none).
class AppCircleImage : public QWidget {
    Q_OBJECT
public:
    AppCircleImage(const QString& imageUrl, const QString& name, int size, QWidget* parent = nullptr);
    AppImage* image() const { return image_; }
    static QString fallbackFor(const QString& name);

private:
    AppImage* image_;
};

} // namespace orvane
