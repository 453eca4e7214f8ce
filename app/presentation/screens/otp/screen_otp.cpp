/*
 * Runs the one-time-code step of sign-in against the auth state holder. The constructor builds a
 * title bar and a scrolling column containing: a gradient header, a card with the masked phone
 * number, a card with six code boxes and an error line, and a resend row. It then binds build to
 * the auth states and starts the resend countdown. Each tick of the OtpTicker lowers countdown_;
 * once it has reached zero, the resend button replaces the countdown text, and pressing it
 * restarts the countdown. A completed code is converted, checked for six digits and stored in the
 * holder before the profile step is awaited.
 */
#include "presentation/screens/otp/screen_otp.h"

#include "presentation/components/error_message.h"
#include "presentation/components/plain_label.h"
#include "presentation/components/text_alignment.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/auth/auth_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/outside_text.h"
#include "presentation/utils/secure_format_phone.h"

#include <kit/core/l10n/localization.h>
#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/otp_boxes.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Widest the column grows, in pixels. A wider page leaves the extra room outside the column rather
// than stretching the cards.
constexpr int kMaxWidth = 599;
// Number of code boxes. The six-digit pattern in _onOtpCompleted has to match it.
constexpr int kCodeLength = 6;

// Whether back leads anywhere: to the phone form when the code step stands in the sign-in page's
// place (parent), else to the page beneath, when there is one.
bool leadsBack(const QWidget* parent) {
    // When the code step sits inside the sign-in page, back returns to the phone form, so it is
    // offered without asking a navigator. Otherwise a missing navigator raises LookupError, which
    // is read as having nowhere to go back to.
    if (parent && parent->inherits("orvane::ScreenAuth"))
        return true;
    try {
        return parent && kit::Navigator::of(parent).canPop();
    } catch (const kit::LookupError&) {
        return false;
    }
}

// The box with the primary colour's gradient and the telephone.
class HeroHeader : public QWidget {
public:
    explicit HeroHeader(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("otpHero"));
        setFixedHeight(150);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = getLightTheme().colorScheme.primary;
        // Diagonal fill from the primary colour at 85% opacity in the top-left corner to 55% in
        // the bottom-right.
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        QColor start = primary;
        start.setAlphaF(0.85);
        QColor end = primary;
        end.setAlphaF(0.55);
        fill.setColorAt(0, start);
        fill.setColorAt(1, end);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 20, 20);
        painter.fillPath(box, fill);
        const QPixmap phone = kit::glyphPixmap(kit::Glyph::Phone, 72, getLightTheme().colorScheme.onPrimary);
        // Placed by its device-independent size, so a high-density pixmap is centred at its
        // logical size rather than its pixel size.
        const QSize size = phone.deviceIndependentSize().toSize();
        painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                           phone);
    }
};

QFrame* card(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    // The style property marks the frame so the stylesheet draws it as a card.
    frame->setProperty(kStyleProperty, QStringLiteral("card"));
    return frame;
}

} // namespace

void QtOtpTicker::start(std::function<void()> onTick) {
    // The earlier callback is disconnected first, so a restart never leaves two callbacks firing
    // on each tick.
    QObject::disconnect(tick_);
    tick_ = QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
    // One tick per second, so countdown_ counts in seconds.
    timer_.start(1000);
}

ScreenOtp::ScreenOtp(QWidget* parent, std::unique_ptr<OtpTicker> ticker)
    : QWidget(parent)
    , cubit_(kit::lookup<AuthCubit>(this))
    , ticker_(ticker ? std::move(ticker) : std::make_unique<QtOtpTicker>()) {
    setObjectName(QStringLiteral("ScreenOtp"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* bar = new TitleBar({.title = AppStrings::verifyOtp(),
                              .back = TitleBar::Back::custom,
                              .onBack = [this] { _backHandler(); },
                              .icon = kit::Glyph::Phone},
                             this);
    // The back button shows only when leadsBack finds somewhere to go.
    bar->backButton()->setVisible(leadsBack(parent));
    page->addWidget(bar);
    QVBoxLayout* column = buildScrollingColumn(page);
    QWidget* columnHolder = column->parentWidget();
    column->addWidget(new HeroHeader(columnHolder));
    column->addWidget(buildInfoCard(columnHolder));
    column->addWidget(buildInputCard(columnHolder));
    column->addWidget(buildResendWidgets(columnHolder));
    column->addStretch(1);

    // No filter is given: every auth state goes to build, which checks for itself what has
    // changed.
    kit::bindBuilder(cubit_, this, [this](const AuthState& state) { build(state); });
    _startCountdown();
    // Focus is given to the boxes so the code can be typed without clicking first.
    boxes_->setFocus();
}

QVBoxLayout* ScreenOtp::buildScrollingColumn(QVBoxLayout* page) {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("otpScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->addWidget(scroll, 1);
    auto* content = new QWidget(scroll);
    // The column holder sits in a horizontal layout, so kMaxWidth limits the column while the
    // scroll area keeps the page's full width.
    auto* centre = new QHBoxLayout(content);
    auto* columnHolder = new QWidget(content);
    columnHolder->setMaximumWidth(kMaxWidth);
    centre->addWidget(columnHolder);
    auto* column = new QVBoxLayout(columnHolder);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    scroll->setWidget(content);
    return column;
}

QWidget* ScreenOtp::buildInfoCard(QWidget* holder) {
    const AppTheme& theme = getLightTheme();
    QFrame* info = card(holder, "otpInfoCard");
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(16, 16, 16, 16);
    subtitle_ = new PlainLabel(info); // a long number breaks rather than widening the page
    subtitle_->setObjectName(QStringLiteral("otpSubtitle"));
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setWordWrap(true);
    subtitle_->setAppSentence(true); // the number inside never turns the sentence
    subtitle_->setFont(theme.textTheme.bodyLarge.font(theme.fontFamily));
    infoColumn->addWidget(subtitle_);
    return info;
}

QWidget* ScreenOtp::buildInputCard(QWidget* holder) {
    QFrame* input = card(holder, "otpInputCard");
    auto* inputColumn = new QVBoxLayout(input);
    inputColumn->setContentsMargins(16, 20, 16, 16);
    inputColumn->setSpacing(12);
    boxes_ = new kit::OtpBoxes(kCodeLength, input);
    boxes_->setObjectName(QStringLiteral("otpBoxes"));
    boxes_->setStyle(_pinTheme(Qt::transparent));
    // A repaint follows every change to the code.
    connect(boxes_, &kit::OtpBoxes::codeChanged, this, [this] { update(); });
    connect(boxes_, &kit::OtpBoxes::completed, this,
            [this](const QString& code) { kit::detach(_onOtpCompleted(code)); });
    inputColumn->addWidget(boxes_, 0, Qt::AlignHCenter);
    errorHolder_ = new QWidget(input);
    errorHolder_->setObjectName(QStringLiteral("otpErrorHolder"));
    auto* errorColumn = new QVBoxLayout(errorHolder_);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    inputColumn->addWidget(errorHolder_);
    return input;
}

QWidget* ScreenOtp::buildResendWidgets(QWidget* holder) {
    const AppTheme& theme = getLightTheme();
    auto* resendRow = new QWidget(holder);
    resendRow->setObjectName(QStringLiteral("otpResendRow"));
    auto* resendLayout = new QHBoxLayout(resendRow);
    resendLayout->setContentsMargins(0, 0, 0, 0);
    resendIn_ = new QLabel(resendRow);
    resendIn_->setObjectName(QStringLiteral("otpResendIn"));
    applyTextStyle(resendIn_, theme, theme.styles.countdownLine);
    resendLayout->addWidget(resendIn_, 0, Qt::AlignHCenter);
    resendButton_ = new QPushButton(AppStrings::resendCode(), resendRow);
    resendButton_->setObjectName(QStringLiteral("otpResend"));
    resendButton_->setProperty(kStyleProperty, QStringLiteral("text"));
    resendButton_->setCursor(Qt::PointingHandCursor);
    connect(resendButton_, &QPushButton::clicked, this, [this] { _onResendPressed(); });
    resendLayout->addWidget(resendButton_, 0, Qt::AlignHCenter);
    return resendRow;
}

ScreenOtp::~ScreenOtp() {
    ticker_->stop();
}

kit::OtpBoxStyle ScreenOtp::_pinTheme(const QColor& borderColor) const {
    const AppTheme& theme = getLightTheme();
    kit::OtpBoxStyle style;
    style.boxSize = QSize(56, 56);
    style.radius = 12;
    QColor fill = theme.colorScheme.primary;
    fill.setAlphaF(0.05);
    style.fill = fill;
    style.text = theme.colorScheme.onSurface;
    style.emptyBorder = Qt::transparent;
    style.focusedBorder = theme.colorScheme.primary;
    style.filledBorder = borderColor;
    style.errorBorder = theme.colorScheme.error;
    style.digitAnimationMs = 180;
    return style;
}

void ScreenOtp::build(const AuthState& state) {
    // shownPhone_ starts null, so the first build always sets the subtitle. After that, only a
    // changed number rewrites it.
    if (shownPhone_.isNull() || state.params.phoneNumber != shownPhone_) {
        // A null number is stored as an empty, non-null string, so the first-build test above does
        // not fire on every later state.
        shownPhone_ = state.params.phoneNumber.isNull() ? QStringLiteral("") : state.params.phoneNumber;
        subtitle_->setText(
            AppStrings::callOtpSubtitle(leftToRightRun(secureFormatPhone(outsideText(shownPhone_)))));
    }
    const bool failed = state.status == AuthStatus::error;
    boxes_->setError(failed);
    loading_ = state.status == AuthStatus::loading;
    // While a step runs the code cannot change, so one code is checked at a time.
    boxes_->setInputEnabled(!loading_);
    // Outside the error state the message is empty. The line is rebuilt only when the text
    // changes, so the same error published twice leaves it in place.
    const QString error = failed ? state.error : QString();
    if (error != shownError_) {
        shownError_ = error;
        kit::clearChildren(errorHolder_);
        auto* line = new ErrorMessage(error, errorHolder_);
        line->setObjectName(QStringLiteral("otpError"));
        errorHolder_->layout()->addWidget(line);
        line->show();
    }
    buildResendRow();
}

void ScreenOtp::buildResendRow() {
    resendIn_->setText(AppStrings::resendIn(QString::number(countdown_)));
    // The countdown text and the resend button are never visible together; resend_ chooses which
    // one shows.
    resendIn_->setVisible(!resend_);
    resendButton_->setVisible(resend_);
    // The button stays visible but is disabled while the holder reports a step running.
    resendButton_->setEnabled(!loading_);
}

void ScreenOtp::_startCountdown() {
    ticker_->stop();
    // Any running ticker is stopped, the count is reset to kCountdownSeconds and the countdown
    // text is shown before the first tick arrives.
    countdown_ = kCountdownSeconds;
    resend_ = false;
    buildResendRow();
    ticker_->start([this] { _onTick(); });
}

void ScreenOtp::_onTick() {
    // The count reaches zero on one tick and the button appears on the next. For example, starting
    // from 2, the ticks show 1, then 0, then the button.
    if (countdown_ != 0) {
        --countdown_;
    } else {
        ticker_->stop();
        resend_ = true;
    }
    buildResendRow();
}

void ScreenOtp::_onResendPressed() {
    // Ignored until the countdown has run out.
    if (!resend_)
        return;
    // The countdown restarts before the request, so the button is hidden at once and cannot be
    // pressed twice.
    _startCountdown();
    kit::detach(cubit_.resendOtp()); // runs on by itself and publishes its outcome
}

QCoro::Task<> ScreenOtp::_onOtpCompleted(QString code) {
    update();
    // The boxes take digits only; a code of any other shape is never sent, and neither is the
    // code stored before in its place.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    // The code passes through Formatting::toEnglishNumber before the check, so only that output
    // has to be six ASCII digits.
    const QString typed = Formatting::toEnglishNumber(code);
    if (!sixDigits.match(typed).hasMatch())
        co_return;
    cubit_.setOtp(typed);
    // The stored value is read back from the state. If the holder did not keep this code, the
    // profile step is not started.
    if (cubit_.state().params.otp != typed.toLongLong())
        co_return;
    // The current interface language is passed on to the profile step.
    const QString language = kit::Localization::instance().locale().languageCode;
    co_await cubit_.completeProfile(language, true);
}

void ScreenOtp::_backHandler() {
    // The guarded pointer shows whether resetting the holder's status led to this screen being
    // destroyed; it is checked before the navigator is looked up through this widget.
    QPointer<ScreenOtp> self(this);
    cubit_.resetStatus();
    if (!self)
        return;
    kit::Navigator& navigator = kit::Navigator::of(this);
    // With no page beneath, back does nothing here.
    if (navigator.canPop())
        navigator.pop();
}

} // namespace orvane
