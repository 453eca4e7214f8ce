#include "presentation/components/app_image.h"

#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/network_image.h>
#include <kit/gui/widgets/painting.h>

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTextOption>
#include <QUrl>

namespace orvane {

namespace {

QCoro::Task<> loadInto(QPointer<AppImage> view, QUrl url, std::function<void(kit::NetworkImageResult)> done) {
    const kit::NetworkImageResult result = co_await kit::NetworkImageCache::instance().load(url);
    if (view)
        done(result);
}

// The text on the theme's stand-in ground, both drawn here: a style sheet of a page around the
// picture does not restyle it.
class FallbackLabel : public QLabel {
public:
    explicit FallbackLabel(QWidget* parent)
        : QLabel(parent) {
        setTextFormat(Qt::PlainText); // a name from the service
        // Nothing but the rounded ground: the corners show what lies behind.
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void setTextStyle(const TextStyle& style) {
        style_ = style;
        update();
    }

    // The text asks for no width: it wraps, or is cut, in whatever room the picture has.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppTheme& theme = getLightTheme();
        QPainter painter(this);
        paintSurface(painter, QRectF(rect()), theme.styles.pictureFallback);
        painter.setFont(theme.font(style_));
        painter.setPen(style_.color);
        if (painter.fontMetrics().horizontalAdvance(text()) <= contentsRect().width()) {
            painter.drawText(contentsRect(), int(alignment()), text());
            return;
        }
        // Longer than the box is wide: in lines clear of its sides.
        const QRectF area(contentsRect().adjusted(kInset, 0, -kInset, 0));
        QTextOption wrapped(alignment());
        wrapped.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QRectF needed =
            painter.boundingRect(QRectF(area.topLeft(), QSizeF(area.width(), 1e6)), text(), wrapped);
        if (needed.height() <= area.height()) {
            painter.drawText(area, text(), wrapped);
            return;
        }
        // Too many lines for the box: one line, ending in "…".
        const QString cut = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(area.width()));
        painter.drawText(area, int(alignment()) | Qt::TextSingleLine, cut);
    }

private:
    static constexpr int kInset = 8; // the text stays clear of the box's sides
    TextStyle style_;
};

} // namespace

bool AppImage::isValidUrl(const QString& url) {
    if (url.isEmpty())
        return false;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    // Only web addresses: an address from the service must not read files on this machine.
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return parsed.path().startsWith(u'/');
}

AppImage::AppImage(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , fallback_(new FallbackLabel(this)) {
    if (params_.width && params_.height)
        setFixedSize(*params_.width, *params_.height);
    else if (params_.width)
        setFixedWidth(*params_.width);
    else if (params_.height)
        setFixedHeight(*params_.height);
    auto* stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    buildFallback();
    stack->addWidget(fallback_);
    for (QWidget* extra : {params_.errorWidget, params_.placeholder}) {
        if (extra)
            stack->addWidget(extra);
    }
    if (!isValidUrl(params_.imageUrl)) {
        showOnly(fallback_);
        return;
    }
    showOnly(params_.placeholder ? params_.placeholder : fallback_);
    startLoading();
}

void AppImage::buildFallback() {
    fallback_->setObjectName(QStringLiteral("imageFallback"));
    fallback_->setAlignment(Qt::AlignCenter);
    fallback_->setText(params_.fallbackText);
    const AppTheme& theme = getLightTheme();
    TextStyle text = theme.styles.pictureFallbackText;
    if (params_.fallbackFontSize > 0)
        text.size = qRound(params_.fallbackFontSize);
    applyTextStyle(fallback_, theme, text);
    static_cast<FallbackLabel*>(fallback_)->setTextStyle(text);
}

void AppImage::setFallbackText(const QString& text) {
    params_.fallbackText = text;
    fallback_->setText(text);
}

void AppImage::startLoading() {
    setPhase(Phase::loading);
    const QString address = params_.imageUrl;
    kit::detach(loadInto(
        QPointer<AppImage>(this), QUrl(address), [this, address](const kit::NetworkImageResult& result) {
            if (result.ok()) {
                image_ = result.image;
                showOnly(nullptr);
                setPhase(Phase::loaded);
                update();
                return;
            }
            // A missing picture is an ordinary answer; anything else is worth a line.
            if (!result.missing())
                qWarning().noquote()
                    << QStringLiteral("Failed to load image: %1, error: %2").arg(address, result.errorText);
            showOnly(params_.errorWidget ? params_.errorWidget : fallback_);
            setPhase(Phase::failed);
        }));
}

QSize AppImage::sizeHint() const {
    return {params_.width.value_or(64), params_.height.value_or(64)};
}

void AppImage::setPhase(Phase phase) {
    if (phase_ == phase)
        return;
    phase_ = phase;
    emit phaseChanged(phase);
}

void AppImage::showOnly(QWidget* child) {
    auto* stack = static_cast<QStackedLayout*>(layout());
    for (int i = 0; i < stack->count(); ++i) {
        if (QWidget* w = stack->widget(i))
            w->setVisible(w == child);
    }
    if (child)
        stack->setCurrentWidget(child);
}

void AppImage::paintEvent(QPaintEvent*) {
    if (phase_ != Phase::loaded)
        return;
    QPainter painter(this);
    kit::drawImageCover(painter, rect(), image_);
}

} // namespace orvane
