/*
 * Builds the phone sign-in form and ties it to the AuthCubit found from this widget. Each edit
 * stores the number in international form. Continue validates the field and hands the number to
 * authenticate without waiting for it. Each published AuthState sets the error line and the
 * button's loading look. A tapped part of the legal line opens the privacy or terms page on the
 * maker's site, and a failed open is only logged.
 */
#include "presentation/screens/auth/form_auth.h"

#include "config/settings.h"
#include "presentation/components/app_elevated_button.h"
#include "presentation/components/app_phone_field.h"
#include "presentation/controllers/cubit/auth/auth_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/open_webpage.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/error_text.h>
#include <kit/core/support/phone_number.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/tappable_text.h>

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A centred, wrapping plain-text label in the given style, always styled from the light theme.
QLabel* styledLabel(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    applyTextStyle(label, getLightTheme(), style);
    return label;
}

} // namespace

FormAuth::FormAuth(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<AuthCubit>(this)) {
    setObjectName(QStringLiteral("FormAuth"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    buildFields(column);
    buildLegal(column);
    // Bound only after both build steps, because build dereferences error_ and continue_.
    kit::bindBuilder(cubit_, this, [this](const AuthState& state) { build(state); });
}

void FormAuth::buildFields(QVBoxLayout* column) {
    const AppTheme& theme = getLightTheme();
    TextStyle titleStyle = theme.textTheme.headlineMedium;
    titleStyle.color = theme.colorScheme.primary;
    auto* title = styledLabel(AppStrings::authLoginTitle(), titleStyle, this);
    title->setObjectName(QStringLiteral("authTitle"));
    column->addWidget(title);

    AppPhoneField::Params phone;
    // Every edit rewrites phoneNumber_; update() only schedules a repaint of the form.
    phone.onChanged = [this](const kit::PhoneNumber& number) { _updatePhone(number); };
    phone.textInputAction = TextInputAction::done;
    phone_ = new AppPhoneField(std::move(phone), this);
    phone_->setObjectName(QStringLiteral("authPhoneField"));
    column->addWidget(phone_);

    error_ = styledLabel(QString(), theme.styles.errorNote, this);
    error_->setObjectName(QStringLiteral("authError"));
    // Starts hidden; build shows it only for the error status.
    error_->hide();
    column->addWidget(error_);

    continue_ = new AppElevatedButton([this] { _submitAuth(); }, AppStrings::continueLabel(), false, this);
    continue_->setObjectName(QStringLiteral("authContinue"));
    column->addWidget(continue_);
    // Enter within the form acts on continue_, the same way the add-carrier search card uses it.
    kit::EnterSubmits::install(this, continue_);
}

void FormAuth::buildLegal(QVBoxLayout* column) {
    const AppTheme& theme = getLightTheme();
    legal_ = new kit::TappableText(this);
    legal_->setObjectName(QStringLiteral("authLegal"));
    kit::TappableTextStyle legalStyle;
    legalStyle.text = theme.colorScheme.onSurfaceVariant;
    legalStyle.marked = theme.colorScheme.primary;
    legalStyle.underlineMarked = true;
    legalStyle.alignment = Qt::AlignHCenter;
    legal_->setStyle(legalStyle);
    legal_->setText(AppStrings::authMessage());
    legal_->setActionLabels({AppStrings::authPrivacy(), AppStrings::authTerms()});
    connect(legal_, &kit::TappableText::partTapped, this, [this](const QString& label) {
        // Any tapped part other than the privacy label opens "/terms". detach lets the coroutine
        // run on without this slot awaiting it.
        kit::detach(openPage(label == AppStrings::authPrivacy() ? QStringLiteral("/privacy")
                                                                : QStringLiteral("/terms")));
    });
    column->addWidget(legal_);
}

QString FormAuth::makerPage(const QString& path) {
    QString site = settings::makerSiteUrl();
    // Every trailing slash is stripped so that the path's own leading slash is not doubled: a site
    // "s//" with "/terms" gives "s/terms".
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + path;
}

void FormAuth::_updatePhone(const kit::PhoneNumber& number) {
    phoneNumber_ = AppPhoneField::internationalForm(number);
    update();
}

void FormAuth::_submitAuth() {
    // Only a valid number reaches the holder; the field shows its own message otherwise.
    if (!phone_->validate())
        return;
    // The number is read again from the validated field rather than taken from the last onChanged
    // value.
    phoneNumber_ = AppPhoneField::internationalForm(phone_->number());
    kit::detach(cubit_.authenticate(phoneNumber_)); // runs on by itself and publishes its outcome
}

void FormAuth::build(const AuthState& state) {
    const bool failed = state.status == AuthStatus::error;
    // An error without a message of its own shows the generic retry text. The text is set for
    // every state, but it is shown only when the status is error.
    error_->setText(state.error.isEmpty() ? AppStrings::errorGenericPleaseTryAgain() : state.error);
    error_->setVisible(failed);
    continue_->setLoading(state.status == AuthStatus::loading);
}

QCoro::Task<> FormAuth::openPage(QString path) {
    const QString address = makerPage(path);
    try {
        // Every exception from opening is caught and logged at info level with the address, so a
        // failed open goes no further than this coroutine.
        co_await openWebpage(address);
    } catch (...) {
        qInfo().noquote() << QStringLiteral("Opening ") + address + QStringLiteral(" failed: ") +
                                 kit::errorText(std::current_exception());
    }
}

} // namespace orvane
