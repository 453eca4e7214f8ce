#pragma once

#include <QImage>
#include <QWidget>

namespace orvane {

// A box that keeps 16:9 and paints a picture cut to cover it, on the theme's picture placeholder.
class PicturePreview : public QWidget {
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {320, 180}; }

    void setImage(QImage image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

} // namespace orvane
