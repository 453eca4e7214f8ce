/*
 * Builds the carrier code dialog inside a dialog card: a message naming the number, six code
 * boxes, a spinner and a cancel button. A completed code goes only to the onCompleted callback;
 * the dialog sends no request itself. It follows the EmployeeCubit, so while a request is loading
 * the boxes and cancel are disabled and the spinner shows. dismiss closes the dialog only when its
 * parent is a ModalOverlay.
 */
#include "presentation/screens/carriers/carrier_otp_dialog.h"

#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/plain_label.h"
#include "presentation/controllers/cubit/employee_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/otp_boxes.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

CarrierOtpDialog::CarrierOtpDialog(QString number, EmployeeCubit& cubit,
                                   std::function<void(QString code)> onCompleted, QWidget* parent)
    : QWidget(parent)
    , number_(std::move(number)) {
    // The body is built first, because boxes_ must exist before its completed signal can be
    // connected.
    QWidget* body = buildBody();
    connect(boxes_, &kit::OtpBoxes::completed, this,
            [onCompleted = std::move(onCompleted)](const QString& code) { onCompleted(code); });

    QHBoxLayout* actions = buildDialogCard(this, AppStrings::carrierEnterOtp(), body);
    cancel_ = dialogTextButton(AppStrings::cancel(), getLightTheme().colorScheme.primary, this);
    cancel_->setObjectName(QStringLiteral("otpCancelButton"));
    connect(cancel_, &QAbstractButton::clicked, this, &CarrierOtpDialog::dismiss);
    actions->addWidget(cancel_);

    // The listener uses only the new state. The call with the current state right after it makes
    // the dialog match a request that is already running when it opens.
    cubit.listen(this, [this](const EmployeeState&, const EmployeeState& next) { build(next); });
    build(cubit.state());
    // Focus starts in the boxes, so the code can be typed without a click.
    boxes_->setFocus(Qt::OtherFocusReason);
}

// The message naming the number, the six boxes and the spinner of a running check.
QWidget* CarrierOtpDialog::buildBody() {
    const AppTheme& theme = getLightTheme();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* message = new PlainLabel(AppStrings::carrierOtpCallMessage(outsideNumber(number_)), body);
    message->setObjectName(QStringLiteral("otpMessage"));
    message->setWordWrap(true);
    message->setAppSentence(true);
    applyTextStyle(message, theme, theme.styles.dialogMessage);
    column->addWidget(message);
    // Six boxes, one for each digit of the code the carrier is told.
    boxes_ = new kit::OtpBoxes(6, body);
    boxes_->setObjectName(QStringLiteral("otpBoxes"));
    // The hint asks input methods for a digit keyboard; it does not itself reject other
    // characters.
    boxes_->setInputMethodHints(Qt::ImhDigitsOnly);
    kit::OtpBoxStyle style;
    style.boxSize = QSize(40, 50);
    style.radius = 8;
    style.spacing = 8;
    style.text = theme.colorScheme.onSurface;
    style.emptyBorder = theme.colorScheme.outline;
    style.filledBorder = theme.colorScheme.outline;
    style.focusedBorder = theme.colorScheme.primary;
    style.focusedBorderWidth = 2;
    boxes_->setStyle(style);
    column->addWidget(boxes_, 0, Qt::AlignHCenter);
    spinner_ = new LoadingState(body, 28);
    spinner_->setObjectName(QStringLiteral("otpSpinner"));
    // A fixed height keeps the dialog from changing size when the spinner shows or hides.
    spinner_->setFixedHeight(36);
    column->addWidget(spinner_);
    return body;
}

void CarrierOtpDialog::build(const EmployeeState& state) {
    const bool loading = state.request == EmployeeRequest::loading;
    boxes_->setInputEnabled(!loading);
    spinner_->setVisible(loading);
    cancel_->setEnabled(!loading);
}

void CarrierOtpDialog::dismiss() {
    // Any other parent leaves the dialog open. The overlay is closed with an empty QVariant, so it
    // gets no result.
    if (auto* layer = qobject_cast<kit::ModalOverlay*>(parentWidget()))
        layer->close(QVariant());
}

} // namespace orvane
