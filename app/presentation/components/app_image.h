#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace orvane {

// A network picture drawn to fill its box (cover), cached on disk by its address, with a grey fallback
// box holding a text while loading or when there is no usable picture.
class AppImage : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString imageUrl;
        QString fallbackText;
        qreal fallbackFontSize = 0; // 0: the theme's
        std::optional<int> width;
        std::optional<int> height;
        QWidget* errorWidget = nullptr; // taken over; shown instead of the fallback when loading fails
        QWidget* placeholder = nullptr; // taken over; shown instead of the fallback while loading
    };
    enum class Phase { fallback, loading, loaded, failed };

    explicit AppImage(Params params, QWidget* parent = nullptr);

    Phase phase() const { return phase_; }
    const QImage& image() const { return image_; }
    // The stand-in's text, changed in place: the picture is not asked for again.
    void setFallbackText(const QString& text);
    // A usable address: not empty, well formed, web, with an absolute path.
    static bool isValidUrl(const QString& url);

    QSize sizeHint() const override;

signals:
    void phaseChanged(orvane::AppImage::Phase phase);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void buildFallback();
    void startLoading();
    void setPhase(Phase phase);
    void showOnly(QWidget* child);

    Params params_;
    QLabel* fallback_;
    QImage image_;
    Phase phase_ = Phase::fallback;
};

} // namespace orvane
