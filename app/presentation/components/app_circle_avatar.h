#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace orvane {

class AppImage;

// An editable round avatar: with no picture a tap picks one from the gallery, with a picture a tap
// clears it. The badge at the lower right tells which (pencil or x).
class AppCircleAvatar : public QWidget {
    Q_OBJECT
public:
    // Told the picked file's path, or nothing when the picture was cleared.
    using ImageChanged = std::function<void(const std::optional<QString>& path)>;
    AppCircleAvatar(int size, const QString& initialImage, ImageChanged onImageChanged,
                    QWidget* parent = nullptr);

    bool hasPicture() const { return !networkImage_.isEmpty() || !picked_.isNull(); }
    // The stored picture, known only after the avatar was made; nothing once the vendor picked or
    // cleared one.
    void showStoredPicture(const QString& url);
    // The tap: picks or clears.
    QCoro::Task<> tap();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    int size_;
    QString networkImage_;
    QImage picked_;
    ImageChanged onImageChanged_;
    AppImage* network_ = nullptr;
    QToolButton* badge_;
    bool picking_ = false;
    bool changed_ = false; // picked or cleared by the vendor
};

} // namespace orvane
