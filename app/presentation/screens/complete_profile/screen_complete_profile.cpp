/*
 * Builds the new-account name step: a form with a scrolling description and full-name field, a
 * continue button and a legal line, placed inside a screen that adds a title bar and caps the
 * form's width. Pressing continue runs _submit, and so can Enter through kit::EnterSubmits.
 * _submit validates the field with _nameValidator, and only when the name passes does it save the
 * field and push "/set_location". Saving reaches the shared AuthCubit through the field's onSaved
 * callback. Both widgets get the AuthCubit with kit::lookup from themselves while they are being
 * constructed.
 */
#include "presentation/screens/complete_profile/screen_complete_profile.h"

#include "presentation/components/app_elevated_button.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/auth/auth_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/tappable_text.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The widest the form may grow; in a wider window it keeps this width inside the screen's centre
// row.
constexpr int kMaxWidth = 599;

} // namespace

// Runs three checks on the trimmed text, in order: empty, then shorter than 2, then the
// allowed-character pattern, and returns the first failing message. For example, "  a " trims to
// "a" of size 1 and gets the too-short message, while "Ali3" fails only the pattern, since a digit
// is neither a letter nor a mark.
std::optional<QString> FormCompleteProfile::_nameValidator(const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty())
        return AppStrings::completeProfileNameRequired();
    // size() counts UTF-16 units, so a combining mark counts as one character here.
    if (name.size() < 2)
        return AppStrings::completeProfileNameTooShort();
    // Dari and Pashto names often hold the zero-width non-joiner and combining marks.
    static const QRegularExpression allowed(QStringLiteral("^[\\p{L}\\p{M}\\x{200C}\\s'-]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    // The pattern is anchored at both ends, so one disallowed character anywhere rejects the whole
    // name. Being static, it is compiled once and shared by every call.
    if (!allowed.match(name).hasMatch())
        return AppStrings::completeProfileNameInvalid();
    return std::nullopt;
}

// cubit_ is a reference, so it is bound in the initialiser list before buildFields runs; the
// field's onSaved lambda reaches the cubit through it.
FormCompleteProfile::FormCompleteProfile(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<AuthCubit>(this)) {
    setObjectName(QStringLiteral("FormCompleteProfile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    // Stretch 1 gives the scrolling fields all spare height, which keeps the button and legal line
    // at the bottom.
    column->addWidget(buildFields(), 1);

    auto* next = new AppElevatedButton([this] { _submit(); }, AppStrings::continueLabel(), false, this);
    next->setObjectName(QStringLiteral("completeProfileContinue"));
    column->addWidget(next);
    kit::EnterSubmits::install(this, next);
    column->addWidget(buildLegal());
}

// The description and the name field, scrolling when the window is short.
QWidget* FormCompleteProfile::buildFields() {
    const AppTheme& theme = getLightTheme();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the content follow the viewport width, and with the horizontal bar
    // off the description wraps rather than scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* top = new QWidget(scroll);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(16);
    auto* description = new QLabel(AppStrings::completeProfileDescription(), top);
    description->setObjectName(QStringLiteral("completeProfileDescription"));
    // Plain text stops a translated string from being read as rich-text markup.
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    description->setFont(theme.textTheme.bodyLarge.font(theme.fontFamily));
    topColumn->addWidget(description);
    AppTextField::Params name;
    name.hint = AppStrings::fullName();
    name.keyboardType = KeyboardType::text;
    name.textInputAction = TextInputAction::next;
    name.validator = [](const QString& text) { return _nameValidator(text); };
    // This runs only when save() is called, which _submit does only after validation passes.
    name.onSaved = [this](const QString& text) { cubit_.setFullName(text); };
    name_ = new AppTextField(std::move(name), top);
    name_->setObjectName(QStringLiteral("completeProfileName"));
    topColumn->addWidget(name_);
    // The stretch keeps the description and field at the top when the window has height to spare.
    topColumn->addStretch(1);
    scroll->setWidget(top);
    return scroll;
}

QWidget* FormCompleteProfile::buildLegal() {
    const AppTheme& theme = getLightTheme();
    auto* legal = new kit::TappableText(this);
    legal->setObjectName(QStringLiteral("completeProfileLegal"));
    kit::TappableTextStyle legalStyle;
    legalStyle.text = theme.colorScheme.onSurfaceVariant;
    legalStyle.marked = theme.colorScheme.primary;
    legalStyle.underlineMarked = false;
    legalStyle.boldMarked = true;
    legalStyle.alignment = Qt::AlignHCenter;
    legal->setStyle(legalStyle);
    // The string is part 1, the terms span, part 2 and the privacy span; each @{…} span takes the
    // marked style set above (primary colour, bold, not underlined).
    legal->setText(AppStrings::authByContinuingPart1() + QStringLiteral(" @{") +
                   AppStrings::authTermsOfUse() + QStringLiteral("} ") + AppStrings::authByContinuingPart2() +
                   QStringLiteral(" @{") + AppStrings::authPrivacyNotice() + QStringLiteral("}"));
    return legal;
}

void FormCompleteProfile::_submit() {
    if (!name_->validate())
        return;
    name_->save(); // the text as typed, blanks at the ends included
    // Navigation comes after save, so the cubit already holds the name when the next page opens.
    kit::Navigator::of(this).push(QStringLiteral("/set_location"));
}

ScreenCompleteProfile::ScreenCompleteProfile(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenCompleteProfile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The onBack lambda captures this reference, so it points at the looked-up cubit and not at a
    // local copy.
    AuthCubit& cubit = kit::lookup<AuthCubit>(this);
    // With Back::custom the title bar runs onBack, which here only resets the cubit's status.
    column->addWidget(new TitleBar({.title = AppStrings::completeProfileTitle(),
                                    .back = TitleBar::Back::custom,
                                    .onBack = [&cubit] { cubit.resetStatus(); }},
                                   this));
    // The form is capped at kMaxWidth inside this row, and the row takes the column's spare
    // height.
    auto* centre = new QHBoxLayout;
    form_ = new FormCompleteProfile(this);
    form_->setMaximumWidth(kMaxWidth);
    centre->addWidget(form_);
    column->addLayout(centre, 1);
}

} // namespace orvane
