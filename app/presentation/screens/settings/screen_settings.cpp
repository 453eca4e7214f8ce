#include "presentation/screens/settings/screen_settings.h"

#include "config/settings.h"
#include "presentation/components/app_circle_image.h"
#include "presentation/components/app_drop_down.h"
#include "presentation/components/centred_scroll_body.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/tap_frame.h"
#include "presentation/components/text_alignment.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/app_language.h"
#include "presentation/controllers/cubit/auth/auth_cubit.h"
#include "presentation/controllers/cubit/auth/user_cubit.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/open_webpage.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/support/detach.h>
#include <kit/gui/engine/engine.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/glyph.h>

#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

struct Language {
    const char* code;
    const char* label;
};
// The drop-down's list, in this order.
constexpr Language kLanguages[] = {{"en", "English"}, {"fa", "دری"}, {"ps", "پښتو"}};

// A tile that answers a tap on any part of it.
class TappableTile : public QFrame {
public:
    TappableTile(std::function<void()> onTap, QWidget* parent)
        : QFrame(parent)
        , onTap_(std::move(onTap)) {
        if (onTap_) {
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::StrongFocus);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (onTap_ && activatesTap(event)) {
            event->accept();
            onTap_();
            return;
        }
        QFrame::keyPressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap_();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};

QLabel* glyphLabel(kit::Glyph glyph, const QColor& color, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(kit::glyphPixmap(glyph, 24, color));
    icon->setFixedSize(24, 24);
    return icon;
}

// The messaging contact's picture from the assets; a plain chat glyph when the file is missing.
QPixmap chatMark(int size) {
    QPixmap picture(kit::assetPath(QStringLiteral("assets/pngs/whatsapp.png")));
    if (!picture.isNull())
        return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return kit::glyphPixmap(kit::Glyph::Phone, size, QColor(0x2E, 0x9E, 0x5B));
}

void openPage(const QString& address) {
    kit::detach([](QString to) -> QCoro::Task<> {
        try {
            co_await openWebpage(to);
        } catch (const std::exception&) {
            // Nothing to tell: the page just does not open.
        }
    }(address));
}

} // namespace

std::optional<kit::AppLocale> ScreenSettings::localeFor(const QString& code) {
    if (code == QLatin1String("en"))
        return kit::AppLocale{QStringLiteral("en"), QStringLiteral("US")};
    if (code == QLatin1String("fa"))
        return kit::AppLocale{QStringLiteral("fa"), QStringLiteral("AF")};
    if (code == QLatin1String("ps"))
        return kit::AppLocale{QStringLiteral("ps"), QStringLiteral("AF")};
    return std::nullopt;
}

QString ScreenSettings::supportDigits(const QString& number) {
    static const QRegularExpression nonDigit(QStringLiteral("[^0-9]"));
    QString digits = number;
    return digits.remove(nonDigit);
}

ScreenSettings::ScreenSettings(QWidget* parent)
    : QWidget(parent)
    , user_(kit::lookup<UserCubit>(this))
    , auth_(kit::lookup<AuthCubit>(this)) {
    setObjectName(QStringLiteral("screenSettings"));
    setAutoFillBackground(true);
    const AppTheme& theme = getLightTheme();
    const ColorScheme& scheme = theme.colorScheme;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TitleBar({.title = AppStrings::settings(), .look = TitleBar::Look::centred}, this));

    QWidget* body = addCentredScrollBody(column, this, 950, 16);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);

    list->addWidget(_buildProfileSection());
    list->addSpacing(8);
    list->addWidget(_buildSectionTitle(AppStrings::account()));
    language_ = new AppDropDown;
    language_->setObjectName(QStringLiteral("settingsLanguage"));
    for (const Language& language : kLanguages)
        language_->addItem(QString::fromUtf8(language.label), QLatin1String(language.code));
    language_->setMinimumWidth(140);
    selectCurrentLanguage();
    connect(language_, &QComboBox::activated, this,
            [this](int index) { kit::detach(changeLanguage(language_->itemData(index).toString())); });
    list->addWidget(_buildSettingsTile(AppStrings::language(),
                                       glyphLabel(kit::Glyph::Language, scheme.primary, this), language_,
                                       std::nullopt, {}, "settingsLanguageTile"));
    list->addWidget(_buildSettingsTile(
        AppStrings::payout(), glyphLabel(kit::Glyph::Payments, scheme.primary, this), nullptr, std::nullopt,
        [this] { kit::Navigator::of(this).push(QStringLiteral("/payout")); }, "settingsPayoutTile"));

    list->addSpacing(8);
    list->addWidget(_buildSectionTitle(AppStrings::support()));
    list->addWidget(_buildSettingsTile(
        AppStrings::helpSupport(), glyphLabel(kit::Glyph::Help, scheme.primary, this), nullptr, std::nullopt,
        [] { openPage(settings::makerSiteUrl() + QStringLiteral("/support")); }, "settingsHelpTile"));
    auto* chatIcon = new QLabel(this);
    chatIcon->setPixmap(chatMark(24));
    chatIcon->setFixedSize(24, 24);
    supportChat_ = _buildSettingsTile(
        AppStrings::supportWhatsapp(), chatIcon, nullptr, std::nullopt,
        [this] { openPage(settings::chatLinkUrl() + QLatin1Char('/') + chatDigits_); },
        "settingsSupportChatTile");
    list->addWidget(supportChat_);
    list->addWidget(_buildSettingsTile(
        AppStrings::about(), glyphLabel(kit::Glyph::Info, scheme.primary, this), nullptr, std::nullopt,
        [] { openPage(settings::makerSiteUrl() + QStringLiteral("/about")); }, "settingsAboutTile"));

    list->addSpacing(8);
    list->addWidget(_buildSectionTitle(AppStrings::accountActions()));
    list->addWidget(_buildSettingsTile(
        AppStrings::signOut(), glyphLabel(kit::Glyph::Logout, scheme.primary, this), nullptr, scheme.error,
        [this] {
            QWidget* w = this;
            kit::detach(auth_.signOutAndClearAll([w] {
                return SignedInHolders{kit::lookup<UserCubit>(w), kit::lookup<VendorCubit>(w)};
            }));
        },
        "settingsSignOutTile"));
    list->addWidget(_buildSettingsTile(
        AppStrings::deleteAccount(), glyphLabel(kit::Glyph::Delete, scheme.primary, this), nullptr,
        scheme.error, [this] { kit::detach(confirmAndDeleteAccount()); }, "settingsDeleteAccountTile"));
    list->addStretch(1);

    kit::bindBuilder(user_, this, [this](const UserState& state) { showUser(state); });
    kit::detach(user_.fetchUser());
}

QWidget* ScreenSettings::_buildProfileSection() {
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("settingsProfileCard"));
    card->setStyleSheet(QStringLiteral("#settingsProfileCard { background: white; border-radius: 14px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 30));
    card->setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    avatarHolder_ = new QWidget(card);
    avatarHolder_->setFixedSize(60, 60);
    auto* avatarLayout = new QVBoxLayout(avatarHolder_);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(avatarHolder_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    name_ = new QLabel(card);
    name_->setObjectName(QStringLiteral("settingsUserName"));
    name_->setTextFormat(Qt::PlainText);
    name_->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: black;"));
    // A name in Latin letters still starts where the reading starts.
    name_->setAlignment(leadingAlignment(this));
    memberSince_ = new QLabel(card);
    memberSince_->setObjectName(QStringLiteral("settingsMemberSince"));
    memberSince_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(colors::grey700)));
    texts->addStretch(1);
    texts->addWidget(name_);
    texts->addWidget(memberSince_);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return card;
}

QLabel* ScreenSettings::_buildSectionTitle(const QString& title) {
    auto* label = new QLabel(title, this);
    label->setStyleSheet(
        QStringLiteral("font-size: 15px; font-weight: 600; color: %1; padding: 4px 4px 0 4px;")
            .arg(cssColor(getLightTheme().colorScheme.primary)));
    return label;
}

QWidget* ScreenSettings::_buildSettingsTile(const QString& title, QWidget* leading, QWidget* trailing,
                                            std::optional<QColor> titleColor, std::function<void()> onTap,
                                            const char* name) {
    auto* tile = new TappableTile(std::move(onTap), this);
    tile->setObjectName(QLatin1String(name));
    tile->setStyleSheet(
        QStringLiteral("#%1 { background: white; border-radius: 12px; }").arg(QLatin1String(name)));
    auto* shadow = new QGraphicsDropShadowEffect(tile);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 26));
    tile->setGraphicsEffect(shadow);
    tile->setMinimumHeight(56);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(14);
    leading->setParent(tile);
    row->addWidget(leading);
    auto* label = new QLabel(title, tile);
    label->setObjectName(QStringLiteral("settingsTileTitle"));
    label->setStyleSheet(
        QStringLiteral("font-size: 15px; color: %1;").arg(cssColor(titleColor.value_or(Qt::black))));
    row->addWidget(label, 1);
    if (trailing) {
        trailing->setParent(tile);
        row->addWidget(trailing);
    }
    return tile;
}

void ScreenSettings::showUser(const UserState& state) {
    const std::optional<User>& user = state.currentUser;
    const QString name = user ? user->fullName : QString();
    if (avatar_) {
        avatar_->hide();
        avatar_->deleteLater();
    }
    auto* avatar = new AppCircleImage(user ? user->profile.picture.value_or(QString()) : QString(),
                                      name.isEmpty() ? QStringLiteral("E") : name, 60, avatarHolder_);
    avatar->setObjectName(QStringLiteral("settingsAvatar"));
    avatarHolder_->layout()->addWidget(avatar);
    avatar_ = avatar;
    name_->setText(user ? name : AppStrings::profileGuestUser());
    memberSince_->setText(AppStrings::profileMemberSince(
        user && user->createdDate ? Formatting::toReadableString2(*user->createdDate) : QString()));
    chatDigits_ = user ? supportDigits(user->whatsappSupport) : QString();
    supportChat_->setVisible(!chatDigits_.isEmpty());
}

void ScreenSettings::selectCurrentLanguage() {
    const int index = language_->findData(kit::Localization::instance().locale().languageCode);
    language_->setCurrentIndex(index);
}

QCoro::Task<> ScreenSettings::changeLanguage(QString code) {
    if (code.isEmpty() || code == kit::Localization::instance().locale().languageCode)
        co_return;
    const std::optional<kit::AppLocale> locale = localeFor(code);
    if (!locale)
        co_return;
    QPointer<ScreenSettings> self(this);
    const bool accepted = co_await user_.setLanguage(code);
    if (!accepted) {
        if (self) {
            selectCurrentLanguage();
            SnackBarHelper::showError(this, AppStrings::errorLanguageChangeFailed());
        }
        co_return;
    }
    // The service has the new language: the app follows it, even when this page was left meanwhile.
    try {
        switchAppLanguage(*locale);
    } catch (const std::exception&) {
        if (self) {
            selectCurrentLanguage();
            SnackBarHelper::showError(this, AppStrings::errorLanguageChangeFailed());
        }
    }
}

QCoro::Task<> ScreenSettings::confirmAndDeleteAccount() {
    QPointer<ScreenSettings> self(this);
    ConfirmationOptions options;
    options.isDestructive = true;
    const std::optional<bool> answer = co_await showConfirmationDialog(
        this, AppStrings::deleteAccountConfirmTitle(), AppStrings::deleteAccountConfirmMessage(), options);
    if (!self || answer != true)
        co_return;
    kit::detach(auth_.deleteAccount());
}

} // namespace orvane
