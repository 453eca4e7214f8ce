/*
 * Builds the pill that shows a customer's phone number and acts on it. A left press starts a
 * single-shot timer. If the timer fires first, the number is copied to the clipboard and a success
 * snack bar is shown. If a release inside the pill comes first, a tel: address is handed to the
 * platform's URL launcher. pressed_ links the two paths: whichever one ends the press clears it,
 * so one press leads to a call or a copy, never both.
 */
#include "presentation/screens/order/phone_pill.h"

#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"
#include "presentation/utils/snack_bar_helper.h"
#include "presentation/utils/url_launcher.h"

#include <kit/core/support/detach.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QUrl>

namespace orvane {

namespace {

// Colours and text size come from the light theme's phone-pill styles; the icon size and the
// padding are fixed here.
OrderPill::Look phoneLook() {
    const AppTheme& theme = getLightTheme();
    const NamedStyles& styles = theme.styles;
    OrderPill::Look look;
    look.background = styles.phonePill.fill;
    look.foreground = theme.colorScheme.primary;
    look.border = styles.phonePill.border;
    look.fontSize = styles.phonePillText.size;
    look.weight = styles.phonePillText.weight;
    look.iconSize = 16;
    look.paddingH = 12;
    look.paddingV = 6;
    return look;
}

// The call is left to the platform; a refusal or a missing handler shows nothing.
QCoro::Task<> launchQuietly(QUrl url) {
    // The address is taken by value, so it lives in the coroutine frame after the detached caller
    // has returned.
    try {
        co_await UrlLauncher::launch(std::move(url));
    } catch (const std::exception&) {
    }
}

} // namespace

PhonePill::PhonePill(const QString& phoneNumber, QWidget* parent)
    // Embedded left to right, so that a leading "+" stays in front in a right-to-left window.
    : OrderPill(outsideNumber(phoneNumber), kit::Glyph::Phone, phoneLook(), parent)
    , number_(phoneNumber) {
    setObjectName(QStringLiteral("phonePill"));
    setCursor(Qt::PointingHandCursor);
    setLayoutDirection(Qt::LeftToRight); // a phone number reads left to right in every language
    longPress_.setSingleShot(true);
    longPress_.setInterval(kLongPressMs);
    // Timeout means the press counts as long. pressed_ is cleared first, so the release that
    // follows does not also place a call.
    connect(&longPress_, &QTimer::timeout, this, [this] {
        pressed_ = false;
        copy();
    });
}

QUrl PhonePill::callAddress(const QString& phoneNumber) {
    // The number is percent-encoded with only '+' kept, so characters such as '?', '#' or '/'
    // cannot start a query, fragment or path. For example, "+93 70" becomes "tel:+93%2070".
    return QUrl(QStringLiteral("tel:") + QString::fromLatin1(QUrl::toPercentEncoding(phoneNumber, "+")),
                QUrl::StrictMode);
}

void PhonePill::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return OrderPill::mousePressEvent(event);
    event->accept();
    pressed_ = true;
    longPress_.start();
}

void PhonePill::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return OrderPill::mouseReleaseEvent(event);
    event->accept();
    longPress_.stop();
    // A tap needs two things: the press must still be pending (no long press has fired) and the
    // release must fall inside the pill. Dragging off the pill before releasing cancels the call.
    const bool tap = std::exchange(pressed_, false) && rect().contains(event->position().toPoint());
    if (tap)
        call();
}

void PhonePill::call() {
    kit::detach(launchQuietly(callAddress(number_)));
}

void PhonePill::copy() {
    QGuiApplication::clipboard()->setText(number_);
    SnackBarHelper::show(this, AppStrings::phoneNumberCopied(), SnackBarType::success);
}

} // namespace orvane
