/*
 * Builds the payout screen: a heading and an error-tinted notice above a stacked pair of pages,
 * one to link a wallet number and one showing the linked number with an unlink button. Every state
 * the PayoutCubit emits reaches build, which picks the page by whether the account is empty and
 * disables the controls while a request is submitting. The link and unlink buttons run coroutines
 * that confirm in a dialog, call the cubit, then read its state to show either the error in a
 * snack bar or a success dialog. While submitting, the link button's icon cross-fades into a
 * turning arc driven by linkSwap_ and linkTurn_.
 */
#include "presentation/screens/payout/screen_payout.h"

#include "presentation/components/app_elevated_button.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/centred_scroll_body.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/pill_button.h"
#include "presentation/components/plain_label.h"
#include "presentation/components/surface_box.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/payout/payout_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/digits.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/glyph.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace orvane {

namespace {

// Makes a centred, word-wrapping label in the given light-theme style; name becomes its object
// name.
PlainLabel* centredText(const QString& text, const TextStyle& style, QWidget* parent, const char* name) {
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    applyTextStyle(label, getLightTheme(), style);
    return label;
}

// A notice surface in the given fill whose vertical layout is ready for callers to add labels
// through layout().
QWidget* tintedBox(const QColor& tint, QWidget* parent, const char* name) {
    SurfaceStyle surface = getLightTheme().styles.noticeBox;
    surface.fill = tint;
    auto* box = new SurfaceBox(surface, parent);
    box->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    return box;
}

// The link button's icon, busy of the way from the link glyph to the spinner's arc at angle.
QIcon linkIcon(qreal busy, int angle) {
    const AppTheme& theme = getLightTheme();
    const QColor ink = theme.elevatedButton.foreground;
    const int size = theme.styles.raisedPill.iconSize;
    // Drawn at the screen's pixel ratio so the icon keeps its logical size yet stays sharp on
    // high-density displays.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap canvas(QSize(size, size) * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // busy is a fade fraction from 0 to 1: at 0.3, for example, the glyph is drawn at opacity 0.7
    // and the arc at 0.3; at either end only one of the two is drawn.
    if (busy < 1) {
        painter.setOpacity(1 - busy);
        painter.drawPixmap(0, 0, kit::glyphPixmap(kit::Glyph::Link, size, ink, ratio));
    }
    if (busy > 0) {
        painter.setOpacity(busy);
        painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        // The arc sits 3 pixels inside the icon so its 2-pixel round-capped pen stays within the
        // canvas.
        const qreal inset = 3;
        // Qt angles are in 1/16 degree, counter-clockwise; the arc turns clockwise.
        painter.drawArc(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), -angle * 16, 270 * 16);
    }
    return QIcon(canvas);
}

// A text style of the theme in another ink.
TextStyle inInk(TextStyle style, const QColor& ink) {
    style.color = ink;
    return style;
}

} // namespace

// Normalises before checking: digits from other scripts become ASCII, every other character is
// dropped and one leading 0 is removed. For example "0 70 123 4567" becomes "701234567", nine
// digits starting with 7, and passes; "0" alone becomes empty and gets the required message;
// "8123" gets the invalid one.
std::optional<QString> ScreenPayout::_validatePhone(const QString& text) {
    static const QRegularExpression nonDigit(QStringLiteral("[^0-9]"));
    static const QRegularExpression wallet(QStringLiteral("^7[0-9]{8}$"));
    QString digits = kit::asciiDigits(text.trimmed()); // as typed on a Dari or Pashto keyboard
    digits.remove(nonDigit);
    if (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return AppStrings::phoneErrorRequired();
    if (!wallet.match(digits).hasMatch())
        return AppStrings::phoneErrorInvalid();
    return std::nullopt;
}

ScreenPayout::ScreenPayout(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<PayoutCubit>(this)) {
    setObjectName(QStringLiteral("screenPayout"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TitleBar(
        {.title = AppStrings::payout(), .back = TitleBar::Back::whenPushed, .look = TitleBar::Look::centred},
        this));

    QWidget* body = addCentredScrollBody(column, this, 480, 24);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(16);
    buildNotice(body, content);
    auto* holder = new QWidget(body);
    // Page 0 is the not-linked form and page 1 the linked account; build switches between them by
    // these indices, so the order of the two addWidget calls matters.
    layouts_ = new QStackedLayout(holder);
    layouts_->addWidget(buildNotLinked(holder));
    layouts_->addWidget(buildLinked(holder));
    content->addWidget(holder);
    content->addStretch(1);

    // Each PayoutState the cubit emits is passed to build.
    kit::bindBuilder(cubit_, this, [this](const PayoutState& state) { build(state); });
    // The account load is queued with a zero delay, so it starts only after the constructor has
    // returned to the event loop.
    QTimer::singleShot(0, this, [this] { kit::detach(cubit_.loadAccount()); });
}

// The page's heading and the notice in the error colour under it.
void ScreenPayout::buildNotice(QWidget* body, QVBoxLayout* content) {
    const AppTheme& theme = getLightTheme();
    const ColorScheme& scheme = theme.colorScheme;
    content->addWidget(
        centredText(AppStrings::payoutTitle(), theme.textTheme.headlineSmall, body, "payoutHeading"));
    QColor tint = scheme.error;
    // The error colour is softened by the theme's alpha so the notice reads as a tint behind the
    // error-inked text.
    tint.setAlpha(theme.styles.noticeTintAlpha);
    QWidget* notice = tintedBox(tint, body, "payoutNotice");
    notice->layout()->addWidget(centredText(AppStrings::payoutImportentText(),
                                            inInk(theme.textTheme.bodyMedium, theme.styles.errorInk), notice,
                                            "payoutNoticeText"));
    content->addWidget(notice);
}

// Not linked: the number and the link button.
QWidget* ScreenPayout::buildNotLinked(QWidget* holder) {
    auto* unlinked = new QWidget(holder);
    unlinked->setObjectName(QStringLiteral("payoutNotLinked"));
    auto* unlinkedColumn = new QVBoxLayout(unlinked);
    unlinkedColumn->setContentsMargins(0, 0, 0, 0);
    unlinkedColumn->setSpacing(16);
    AppTextField::Params field;
    field.label = AppStrings::hesabPayInputLebel();
    field.hint = AppStrings::hesabPayInputHint();
    field.prefixIcon = kit::Glyph::Phone;
    field.keyboardType = KeyboardType::phone;
    field.textInputAction = TextInputAction::done;
    field.validator = &ScreenPayout::_validatePhone;
    field.outlined = true;
    account_ = new AppTextField(field, unlinked);
    account_->setObjectName(QStringLiteral("payoutAccountField"));
    // A wallet number reads left to right in every language.
    account_->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    unlinkedColumn->addWidget(account_);
    const int height = getLightTheme().styles.tallActionHeight;
    // Pressing the button hands the confirm-and-connect coroutine to kit::detach.
    link_ = new AppElevatedButton([this] { kit::detach(_confirmAndConnect()); },
                                  AppStrings::payoutLinkAccount(), false, unlinked);
    link_->setObjectName(QStringLiteral("payoutLinkButton"));
    link_->setIcon(linkIcon(0, 0));
    link_->setFixedHeight(height);
    // While the link is sent the label stays and only the icon turns into a spinner, fading over.
    linkSwap_ = new QVariantAnimation(link_);
    linkSwap_->setObjectName(QStringLiteral("payoutLinkIconSwap"));
    // The fade from glyph (0.0) to spinner (1.0) takes 250 ms; swapLinkIcon runs it forward to
    // show the spinner and backward to bring the glyph back.
    linkSwap_->setDuration(250);
    linkSwap_->setStartValue(0.0);
    linkSwap_->setEndValue(1.0);
    linkTurn_ = new QTimer(link_);
    // Every 16 ms the arc advances 6 degrees, so a full turn takes 60 ticks, about 960 ms; each
    // tick redraws at the fade's current value, so the arc keeps turning through a fade.
    linkTurn_->setInterval(16);
    connect(linkTurn_, &QTimer::timeout, this, [this] {
        linkAngle_ = (linkAngle_ + 6) % 360;
        link_->setIcon(linkIcon(linkSwap_->currentValue().toReal(), linkAngle_));
    });
    // While a fade runs the icon is redrawn at each new value, keeping the current angle.
    connect(linkSwap_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& busy) { link_->setIcon(linkIcon(busy.toReal(), linkAngle_)); });
    // The spin stops only once a backward fade has ended, so the arc keeps turning while it fades
    // out.
    connect(linkSwap_, &QVariantAnimation::finished, this, [this] {
        if (linkSwap_->direction() == QAbstractAnimation::Backward)
            linkTurn_->stop();
    });
    unlinkedColumn->addWidget(link_);
    kit::EnterSubmits::install(unlinked, link_);
    unlinkedColumn->addStretch(1);
    return unlinked;
}

// Linked: the account and the unlink button.
QWidget* ScreenPayout::buildLinked(QWidget* holder) {
    const AppTheme& theme = getLightTheme();
    const ColorScheme& scheme = theme.colorScheme;
    auto* linkedPage = new QWidget(holder);
    linkedPage->setObjectName(QStringLiteral("payoutLinked"));
    auto* linkedColumn = new QVBoxLayout(linkedPage);
    linkedColumn->setContentsMargins(0, 0, 0, 0);
    linkedColumn->setSpacing(16);
    QWidget* linkedBox = tintedBox(scheme.primaryContainer, linkedPage, "payoutLinkedBox");
    linkedBox->layout()->addWidget(centredText(AppStrings::payoutLinkedSuccess(),
                                               inInk(theme.textTheme.bodyMedium, scheme.onPrimaryContainer),
                                               linkedBox, "payoutLinkedSuccess"));
    // Starts empty; build sets its text from the state's account each time.
    linked_ = centredText(QString(), inInk(theme.styles.strongBody, scheme.onPrimaryContainer), linkedBox,
                          "payoutLinkedAccount");
    linked_->setAppSentence(true);
    linkedBox->layout()->addWidget(linked_);
    linkedColumn->addWidget(linkedBox);
    unlink_ = new PillButton(theme.styles.dangerOutlined, AppStrings::payoutDisconnectAccount(), linkedPage);
    unlink_->setObjectName(QStringLiteral("payoutUnlinkButton"));
    unlink_->setIcon(kit::glyphIcon(kit::Glyph::LinkOff, scheme.error));
    unlink_->setFixedHeight(theme.styles.tallActionHeight);
    // Clicking hands the confirm-and-disconnect coroutine to kit::detach.
    connect(unlink_, &QAbstractButton::clicked, this, [this] { kit::detach(_confirmAndDisconnect()); });
    linkedColumn->addWidget(unlink_);
    linkedColumn->addStretch(1);
    return linkedPage;
}

void ScreenPayout::build(const PayoutState& state) {
    const bool submitting = state.status == PayoutStatus::submitting;
    // An empty account means not linked, page 0; any other value shows page 1.
    layouts_->setCurrentIndex(state.hesabpayAccount.isEmpty() ? 0 : 1);
    // The label is set on every state, including when the account is empty and page 0 shows.
    linked_->setText(AppStrings::payoutLinked(outsideNumber(state.hesabpayAccount)));
    account_->setEnabled(!submitting);
    link_->setEnabled(!submitting);
    // The icon fade follows the same submitting flag: a request brings in the spinner and its end
    // brings the glyph back.
    swapLinkIcon(submitting);
    unlink_->setEnabled(!submitting);
    // The line greys with the label while the action waits.
    ButtonStyle unlinkLook = getLightTheme().styles.dangerOutlined;
    if (submitting)
        unlinkLook.border = unlinkLook.disabledInk;
    unlink_->setLook(unlinkLook);
}

// Runs the fade toward the spinner when busy and toward the glyph otherwise, turning a running
// fade round from where it stands instead of restarting it.
void ScreenPayout::swapLinkIcon(bool busy) {
    const auto direction = busy ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    const qreal shown = linkSwap_->currentValue().toReal();
    // Nothing to do when the icon already shows the wanted end: fully spinner when busy, or fully
    // glyph with no fade running when not.
    if ((busy && shown >= 1) || (!busy && shown <= 0 && linkSwap_->state() != QAbstractAnimation::Running))
        return;
    // A fade already heading the wanted way is left alone, so repeated states with the same flag
    // do not restart it.
    if (linkSwap_->state() == QAbstractAnimation::Running && linkSwap_->direction() == direction)
        return;
    // Pausing first lets a fade caught mid-way turn round: with the direction flipped, resume
    // continues from the current value, so a fade-out at 0.4 climbs back from 0.4 to 1 instead of
    // jumping.
    linkSwap_->pause();
    linkSwap_->setDirection(direction);
    if (busy)
        linkTurn_->start();
    // A stopped fade is started fresh; started backward, a QVariantAnimation begins at its end, so
    // it runs from the spinner down to the glyph.
    if (linkSwap_->state() == QAbstractAnimation::Paused)
        linkSwap_->resume();
    else
        linkSwap_->start();
}

QCoro::Task<> ScreenPayout::_confirmAndConnect() {
    // An invalid number ends the coroutine before any dialog opens.
    if (!account_->validate())
        co_return;
    // The trimmed text is both what the dialogs show and what the cubit is sent.
    const QString account = account_->text().trimmed();
    // The number as the dialogs name it: in its own order inside the sentence.
    const QString shown = outsideNumber(account);
    // The screen may be destroyed while a dialog or request is awaited; self becomes null then,
    // and each later step checks it before touching members.
    QPointer<ScreenPayout> self(this);
    ConfirmationOptions options;
    options.confirmLabel = AppStrings::confirm();
    options.filledConfirm = true;
    const std::optional<bool> answer =
        co_await showConfirmationDialog(this, AppStrings::payoutAskConfirmConnectTitle(),
                                        AppStrings::payoutAskConfirmConnectSubtitle(shown), options);
    // answer != true also covers an empty answer, so a dismissed dialog cancels like a refusal.
    if (!self || answer != true)
        co_return;
    co_await cubit_.connectAccount(account);
    if (!self)
        co_return;
    // A refused link is no success: its reason shows and the number stays in the field.
    if (cubit_.state().status == PayoutStatus::error) {
        SnackBarHelper::showError(this, cubit_.state().errorMessage);
        co_return;
    }
    // Success is judged only from the cubit's status after the request; the info dialog names the
    // number that was sent.
    co_await showInfoDialog(this, AppStrings::payoutConfirmConnectTitle(),
                            AppStrings::payoutConfirmConnectSubtitle(shown), true);
}

// Same sequence as linking but with no field check: confirm, ask the cubit, then show the error in
// a snack bar or the success dialog.
QCoro::Task<> ScreenPayout::_confirmAndDisconnect() {
    QPointer<ScreenPayout> self(this);
    ConfirmationOptions options;
    options.confirmLabel = AppStrings::disconnect();
    options.filledConfirm = true;
    const std::optional<bool> answer =
        co_await showConfirmationDialog(this, AppStrings::payoutAskConfirmDisconnectTitle(),
                                        AppStrings::payoutAskConfirmDisconnectSubtitle(), options);
    if (!self || answer != true)
        co_return;
    co_await cubit_.disconnectAccount();
    if (!self)
        co_return;
    if (cubit_.state().status == PayoutStatus::error) {
        SnackBarHelper::showError(this, cubit_.state().errorMessage);
        co_return;
    }
    co_await showInfoDialog(this, AppStrings::payoutConfirmDisconnectTitle(),
                            AppStrings::payoutConfirmDisconnectSubtitle(), true);
    // The info dialog is awaited too, so the screen is checked again before the number is cleared
    // from the field.
    if (self)
        account_->setText(QString());
}

} // namespace orvane
