/*
 * A round, tappable avatar that shows a stored network picture, a picture picked from the gallery,
 * or a person glyph, with a corner badge that edits or clears it. refresh() rebuilds the network
 * picture child only while there is a stored address and nothing picked, then restyles the badge;
 * paintEvent draws the faint disc and either the picked image or the glyph beneath it. tap(),
 * reached by mouse release, key press and badge click, clears a present picture or awaits the
 * image picker, and reports either result through the callback. changed_ makes later stored
 * addresses ignored, and picking_ keeps a second picker from opening.
 */
#include "presentation/components/app_circle_avatar.h"

#include "presentation/components/app_image.h"
#include "presentation/components/tap_frame.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/image_picker.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/painting.h>

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

namespace orvane {

namespace {

// The widget is this much larger than the circle so the badge can stick out past it: at size 120
// the widget is 126 by 126.
constexpr int kBadgeOut = 6;
// qRound turns this into a 22-pixel icon at size 120.
constexpr qreal kBadgeIconShare = 0.18; // 21.6 at 120

// The round badge in the avatar's corner: its icon on a disc of its colour.
class AvatarBadge : public QToolButton {
public:
    explicit AvatarBadge(QWidget* parent)
        : QToolButton(parent) {}

    void setDisc(const QColor& colour) {
        disc_ = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc_);
        painter.drawEllipse(QRectF(rect()));
        // The icon is centred by hand at the icon size, on top of the disc filling the whole
        // button, and greyed when the badge is disabled.
        const QSize glyph = iconSize();
        icon().paint(&painter,
                     QRect(QPoint((width() - glyph.width()) / 2, (height() - glyph.height()) / 2), glyph),
                     Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }

private:
    QColor disc_;
};

} // namespace

AppCircleAvatar::AppCircleAvatar(int size, const QString& initialImage, ImageChanged onImageChanged,
                                 QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , networkImage_(initialImage)
    , onImageChanged_(std::move(onImageChanged))
    , badge_(new AvatarBadge(this)) {
    setFixedSize(size + kBadgeOut, size + kBadgeOut);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The badge is 30% of the circle, 36 at 120, moved to 90,90 so its outer edge meets the
    // widget's lower right corner.
    const int badge = qRound(size * 0.3);
    badge_->setObjectName(QStringLiteral("avatarBadge"));
    badge_->setFixedSize(badge, badge);
    badge_->move(width() - badge, height() - badge);
    badge_->setIconSize(QSize(qRound(size * kBadgeIconShare), qRound(size * kBadgeIconShare)));
    auto* shadow = new QGraphicsDropShadowEffect(badge_);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    shadow->setColor(getLightTheme().styles.deepShadow);
    badge_->setGraphicsEffect(shadow);
    // The badge runs the same tap as the circle; detach lets the coroutine run on without being
    // awaited here.
    connect(badge_, &QToolButton::clicked, this, [this] { kit::detach(tap()); });
    refresh();
}

// The previous network child is deleted on every call; a new one is made only while an address is
// stored and nothing was picked, so a picked image always hides the stored one.
void AppCircleAvatar::refresh() {
    delete network_;
    network_ = nullptr;
    if (!networkImage_.isEmpty() && picked_.isNull()) {
        AppImage::Params params;
        params.imageUrl = networkImage_;
        params.width = size_;
        params.height = size_;
        network_ = new AppImage(params, this);
        network_->move(0, 0);
        network_->setMask(QRegion(0, 0, size_, size_, QRegion::Ellipse));
        network_->show();
        // The new child was created after the badge and would otherwise cover it.
        badge_->raise();
    }
    const AppTheme& theme = getLightTheme();
    // With a picture the badge offers clearing (Close on the error colours); without one it offers
    // editing (Edit on the primary colours).
    const bool picture = hasPicture();
    badge_->setIcon(kit::glyphIcon(picture ? kit::Glyph::Close : kit::Glyph::Edit,
                                   picture ? theme.colorScheme.onError : theme.colorScheme.onPrimary));
    static_cast<AvatarBadge*>(badge_)->setDisc(picture ? theme.colorScheme.error : theme.colorScheme.primary);
    update();
}

void AppCircleAvatar::showStoredPicture(const QString& url) {
    // Once the vendor picked or cleared, a late stored address must not bring the old picture
    // back; the same address again would only rebuild the child.
    if (changed_ || url == networkImage_)
        return;
    networkImage_ = url;
    refresh();
}

QCoro::Task<> AppCircleAvatar::tap() {
    // Clearing is immediate and needs no picker; the callback gets nullopt.
    if (hasPicture()) {
        changed_ = true;
        networkImage_.clear();
        picked_ = QImage();
        refresh();
        if (onImageChanged_)
            onImageChanged_(std::nullopt);
        co_return;
    }
    // A tap while the picker is open does nothing.
    if (picking_)
        co_return;
    picking_ = true;
    // The widget may be destroyed while the picker is open, so after the await it is reached only
    // through self and only while self is still set.
    QPointer<AppCircleAvatar> self(this);
    try {
        const std::optional<QString> path =
            co_await kit::ImagePicker::instance().pickImage(kit::ImageSource::Gallery);
        if (!self)
            co_return;
        // Reset before the path is checked, so a cancelled pick still lets the next tap open the
        // picker.
        self->picking_ = false;
        if (!path)
            co_return;
        QImage image(*path);
        // An unreadable file goes to the catch below: it is logged, the picture stays as it was
        // and the callback is not called.
        if (image.isNull())
            throw std::runtime_error("the picture cannot be read: " + path->toStdString());
        self->changed_ = true;
        self->picked_ = image;
        self->refresh();
        if (self->onImageChanged_)
            self->onImageChanged_(*path);
    } catch (const std::exception& e) {
        if (self)
            self->picking_ = false;
        qWarning().noquote() << QStringLiteral("Image picking error: ") + QString::fromUtf8(e.what());
    }
}

void AppCircleAvatar::keyPressEvent(QKeyEvent* event) {
    if (activatesTap(event)) {
        event->accept();
        kit::detach(tap());
        return;
    }
    QWidget::keyPressEvent(event);
}

void AppCircleAvatar::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the circle's square taps; the extra margin around it does not.
    if (event->button() == Qt::LeftButton && QRect(0, 0, size_, size_).contains(event->position().toPoint()))
        kit::detach(tap());
}

// When a stored picture is shown, the network child covers the circle, so only the faint disc is
// drawn here beneath it.
void AppCircleAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppTheme& theme = getLightTheme();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, size_, size_);
    QPainterPath clip;
    clip.addEllipse(circle);
    QColor faint = theme.colorScheme.outline;
    faint.setAlphaF(0.2);
    painter.fillPath(clip, faint);
    if (!picked_.isNull()) {
        painter.setClipPath(clip);
        kit::drawImageCover(painter, circle, picked_);
    } else if (!hasPicture()) {
        const int icon = qRound(size_ * 0.7); // 84 at 120
        painter.drawPixmap(QPoint((size_ - icon) / 2, (size_ - icon) / 2),
                           kit::glyphPixmap(kit::Glyph::Person, icon, theme.styles.placeholderInk));
    }
}

} // namespace orvane
