#include "presentation/screens/auth/screen_auth.h"

#include "presentation/controllers/cubit/auth/auth_cubit.h"
#include "presentation/screens/auth/form_auth.h"
#include "presentation/screens/complete_profile/screen_complete_profile.h"
#include "presentation/screens/otp/screen_otp.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/responsive.h"

#include <kit/gui/engine/engine.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/painting.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace orvane {

namespace {

constexpr int kFormMaxWidth = 599;
// Where Responsive::isMediumScreen starts: the picture beside the form.
constexpr int kWideFrom = 950;

// Wide, the picture takes two fifths of the page.
int pictureWidthBeside(int pageWidth) {
    return pageWidth * 2 / 5;
}

} // namespace

SignInPage::SignInPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("signInPage"));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("authScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll_);
    content->setObjectName(QStringLiteral("authScrollContent"));
    content_ = new QVBoxLayout(content);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->addStretch(1);
    auto* row = new QHBoxLayout;
    form_ = new FormAuth(content);
    form_->setMaximumWidth(kFormMaxWidth);
    row->addWidget(form_);
    content_->addLayout(row);
    content_->addStretch(1);
    scroll_->setWidget(content);
    // The picture and the gradient behind show through the scroll area.
    scroll_->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

namespace {

// Decodes the picture (1600 x 1800 on file) no larger than it is drawn, to the nearest half: the
// decoder scales a JPEG down by halves while it reads it, for less than the full decoding costs
// (about 6 ms of CPU against 10). A larger place later decodes it again. The place's own cut, at its
// size, is drawn there too, the same way the page would draw it, so that the first paint only
// copies it (scaling the picture there took 5 to 10 ms of the first frame).
QFuture<SignInPage::Picture> decodePicture(QSize needed) {
    return QtConcurrent::run([path = kit::assetPath(SignInPage::kBackground), needed] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize full = reader.size();
        if (full.isValid()) {
            // Covering the place takes the larger of the two scales. The decoder itself scales by
            // halves (1/2, 1/4, 1/8) at almost no cost, and any other scale after decoding: the
            // smallest half that still covers the place, the painter doing the rest.
            const qreal scale =
                qMax(qreal(needed.width()) / full.width(), qreal(needed.height()) / full.height());
            int divisor = 1;
            while (divisor < 8 && scale <= 1.0 / (2 * divisor))
                divisor *= 2;
            if (divisor > 1)
                reader.setScaledSize(full / divisor);
        }
        SignInPage::Picture picture{reader.read(), {}};
        if (!picture.decoded.isNull()) {
            picture.cover = QImage(needed, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&picture.cover);
            kit::drawImageCover(painter, QRect(QPoint(0, 0), needed), picture.decoded);
        }
        return picture;
    });
}

// The decode started at launch, for the first page if it asks for the same size. GUI thread only.
struct PictureAhead {
    QSize needed;
    QFuture<SignInPage::Picture> load;
};
PictureAhead& pictureAhead() {
    static PictureAhead ahead;
    return ahead;
}

} // namespace

QSize SignInPage::pictureSizeFor(QSize page, qreal devicePixelRatio) {
    const QSize logical =
        page.width() >= kWideFrom ? QSize(pictureWidthBeside(page.width()), page.height()) : page;
    return logical * devicePixelRatio;
}

QFuture<SignInPage::Picture> SignInPage::decodeAhead(QSize page, qreal devicePixelRatio) {
    const QSize needed = pictureSizeFor(page, devicePixelRatio);
    if (needed.isEmpty())
        return {};
    pictureAhead() = {needed, decodePicture(needed)};
    return pictureAhead().load;
}

void SignInPage::dropDecodedAhead() {
    pictureAhead() = {};
}

void SignInPage::loadPicture() {
    const QSize needed = pictureRect().size() * devicePixelRatioF();
    if (needed.isEmpty() ||
        (needed.width() <= pictureAsked_.width() && needed.height() <= pictureAsked_.height()))
        return;
    pictureAsked_ = pictureAsked_.expandedTo(needed);
    // Only the first page may take the decode started at launch, and only at the size it was for.
    PictureAhead ahead = std::exchange(pictureAhead(), {});
    pictureLoad_ =
        ahead.load.isValid() && ahead.needed == pictureAsked_ ? ahead.load : decodePicture(pictureAsked_);
}

const SignInPage::Picture& SignInPage::picture() {
    // The first picture is waited for, so that the first frame has it; a sharper one is taken when ready.
    if (pictureLoad_.isValid() && (picture_.decoded.isNull() || pictureLoad_.isFinished())) {
        picture_ = pictureLoad_.result();
        pictureLoad_ = {};
    }
    return picture_;
}

QRect SignInPage::pictureRect() const {
    if (!wide_)
        return rect();
    const int pictureWidth = pictureWidthBeside(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRect(rtl ? width() - pictureWidth : 0, 0, pictureWidth, height());
}

void SignInPage::place() {
    wide_ = Responsive::isMediumScreen(this);
    const QRect picture = pictureRect();
    if (wide_) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        scroll_->setGeometry(rtl ? 0 : picture.width(), 0, width() - picture.width(), height());
    } else {
        scroll_->setGeometry(rect());
    }
    // Wide: centred; narrow: at the bottom.
    content_->setStretch(2, wide_ ? 1 : 0);
    loadPicture();
    update();
}

void SignInPage::resizeEvent(QResizeEvent*) {
    place();
}

void SignInPage::showEvent(QShowEvent* event) {
    kit::followWindowOf(this, watchedWindow_);
    place();
    QWidget::showEvent(event);
}

bool SignInPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void SignInPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppTheme& theme = getLightTheme();
    painter.fillRect(rect(), theme.colorScheme.surface);
    const QRect place = pictureRect();
    const Picture& picture = this->picture();
    // The cut made for this very place is the same picture drawn already; any other place draws
    // it from the decoded picture.
    if (!picture.cover.isNull() && picture.cover.size() == place.size() * devicePixelRatioF())
        kit::drawImageCover(painter, place, picture.cover);
    else if (!picture.decoded.isNull())
        kit::drawImageCover(painter, place, picture.decoded);
    if (wide_)
        return;
    // Over the lower 60 %: the surface colour fading out towards the top.
    const QRect lower(0, height() * 2 / 5, width(), height() - height() * 2 / 5);
    QLinearGradient fade(lower.bottomLeft(), lower.topLeft());
    QColor surface = theme.colorScheme.surface;
    surface.setAlphaF(0.95);
    fade.setColorAt(0, surface);
    surface.setAlphaF(0.7);
    fade.setColorAt(0.5, surface);
    surface.setAlphaF(0);
    fade.setColorAt(1, surface);
    painter.fillRect(lower, fade);
}

ScreenAuth::ScreenAuth(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<AuthCubit>(this)) {
    setObjectName(QStringLiteral("ScreenAuth"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    step_ = stepFor(cubit_.state());
    showStep(step_);
    kit::bindListener(cubit_, this, [this](const AuthState& state) {
        const Step next = stepFor(state);
        if (next != step_)
            showStep(next);
    });
}

ScreenAuth::Step ScreenAuth::stepFor(const AuthState& state) {
    if (state.pendingOnOtp)
        return Step::otp;
    if (state.params.type == AuthType::newUser)
        return Step::completeProfile;
    return Step::signIn;
}

void ScreenAuth::showStep(Step step) {
    step_ = step;
    if (current_) {
        // Its own button may be the sender of the state being delivered.
        current_->hide();
        current_->deleteLater();
    }
    switch (step) {
    case Step::otp:
        current_ = new ScreenOtp(this);
        break;
    case Step::completeProfile:
        current_ = new ScreenCompleteProfile(this);
        break;
    case Step::signIn:
        current_ = new SignInPage(this);
        break;
    }
    layout()->addWidget(current_);
    if (isVisible())
        current_->show();
}

} // namespace orvane
