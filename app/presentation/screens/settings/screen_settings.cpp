/*
 * Builds the settings page as a title bar over a centred scroll body that holds a profile card and
 * three groups of tiles, each tile wired to a callback that navigates, opens a web page or starts
 * a detached coroutine. The user and auth holders are looked up once, at construction, and kept as
 * references. Each published user state goes through showUser, which repaints the profile card and
 * shows or hides the chat contact tile; the fetch starts right after that binding. The language
 * change, sign-out and account deletion run as detached coroutines that check a QPointer after
 * each await, because the page may be deleted while they wait.
 */
#include "presentation/screens/settings/screen_settings.h"

#include "config/settings.h"
#include "presentation/components/app_circle_image.h"
#include "presentation/components/app_drop_down.h"
#include "presentation/components/centred_scroll_body.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/plain_label.h"
#include "presentation/components/surface_box.h"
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
#include "presentation/utils/outside_text.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/support/detach.h>
#include <kit/gui/engine/engine.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/glyph.h>

#include <QComboBox>
#include <QFontMetrics>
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

// A language of the drop-down: code is stored as the item's data and compared with the current
// locale's language code; label is the shown text, read as UTF-8.
struct Language {
    const char* code;
    const char* label;
};
// The drop-down's list, in this order.
constexpr Language kLanguages[] = {{"en", "English"}, {"fa", "دری"}, {"ps", "پښتو"}};

// A tile that answers a tap on any part of it.
class TappableTile : public SurfaceBox {
public:
    // Only a tile with a callback takes the hand cursor and keyboard focus, so a tile given an
    // empty callback, like the language tile, is skipped by Tab and ignores taps.
    TappableTile(std::function<void()> onTap, QWidget* parent)
        : SurfaceBox(getLightTheme().styles.tileCard, parent)
        , onTap_(std::move(onTap)) {
        if (onTap_) {
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::StrongFocus);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // A key that activatesTap accepts is consumed and fires the callback; any other key goes
        // on to the base class.
        if (onTap_ && activatesTap(event)) {
            event->accept();
            onTap_();
            return;
        }
        SurfaceBox::keyPressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The callback fires on a left release inside the tile, so a press dragged off the tile
        // does nothing; the event still reaches the base class afterwards.
        if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap_();
        SurfaceBox::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};

// The fixed 24 by 24 size gives every leading icon the same room, whatever the pixmap's size.
QLabel* glyphLabel(const QPixmap& pixmap, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(pixmap);
    icon->setFixedSize(24, 24);
    return icon;
}

QLabel* glyphLabel(kit::Glyph glyph, QWidget* parent) {
    return glyphLabel(kit::glyphPixmap(glyph, 24, getLightTheme().colorScheme.primary), parent);
}

// The messaging contact's picture from the assets; a plain chat glyph when the file is missing.
QPixmap chatMark(int size) {
    // The picture is null when the asset cannot be loaded; scaling keeps the aspect, so a
    // non-square picture fits inside size by size.
    QPixmap picture(kit::assetPath(QStringLiteral("assets/pngs/whatsapp.png")));
    if (!picture.isNull())
        return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return kit::glyphPixmap(kit::Glyph::Phone, size, getLightTheme().styles.chatMark);
}

// The effect is parented to the widget; a widget holds one graphics effect, so a later call
// replaces an earlier shadow.
void addShadow(QWidget* widget, int blur, int drop, const QColor& color) {
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(blur);
    shadow->setOffset(0, drop);
    shadow->setColor(color);
    widget->setGraphicsEffect(shadow);
}

void openPage(const QString& address) {
    // The address is a parameter of the coroutine lambda, so the string lives in the coroutine
    // frame after openPage returns; the task is detached, not awaited.
    kit::detach([](QString to) -> QCoro::Task<> {
        try {
            co_await openWebpage(to);
        } catch (const std::exception&) {
            // Nothing to tell: the page just does not open.
        }
    }(address));
}

} // namespace

// "fa" and "ps" both take the AF region. Any other code, empty included, gives none, and
// changeLanguage then returns without contacting the service.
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
    // Static, so the pattern is compiled once. Example: "+93 (70) 123-4567" gives "93701234567".
    static const QRegularExpression nonDigit(QStringLiteral("[^0-9]"));
    // remove works in place, and the parameter is const, hence the copy.
    QString digits = number;
    return digits.remove(nonDigit);
}

ScreenSettings::ScreenSettings(QWidget* parent)
    : QWidget(parent)
    , user_(kit::lookup<UserCubit>(this))
    , auth_(kit::lookup<AuthCubit>(this)) {
    setObjectName(QStringLiteral("screenSettings"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TitleBar({.title = AppStrings::settings(), .look = TitleBar::Look::centred}, this));

    // The section builders below add their widgets in this order, which is the order on screen.
    QWidget* body = addCentredScrollBody(column, this, 950, 16);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    list->addWidget(_buildProfileSection());
    _buildAccountSection(list);
    _buildSupportSection(list);
    _buildActionsSection(list);
    list->addStretch(1);

    // showUser writes to the avatar holder, name, date label and chat tile, so the binding is made
    // only after every section is built.
    kit::bindBuilder(user_, this, [this](const UserState& state) { showUser(state); });
    // The fetched user reaches the page only through the binding above.
    kit::detach(user_.fetchUser());
}

void ScreenSettings::_buildAccountSection(QVBoxLayout* list) {
    list->addSpacing(8);
    list->addWidget(_buildSectionTitle(AppStrings::account()));
    auto* box = new AppDropDown;
    // A change rebuilds the whole window: a wheel passing over it must not make one.
    box->setChoiceFromListOnly(true);
    // language_ must be set before selectCurrentLanguage and the connect below, which both read
    // it.
    language_ = box;
    language_->setObjectName(QStringLiteral("settingsLanguage"));
    for (const Language& language : kLanguages)
        language_->addItem(QString::fromUtf8(language.label), QLatin1String(language.code));
    language_->setMinimumWidth(140);
    // Runs after all items are added; a current language not in the list gives index -1 and leaves
    // the box with no selection.
    selectCurrentLanguage();
    // activated fires only on a choice by the user, not on setCurrentIndex, so resetting the box
    // after a failed change does not start another change.
    connect(language_, &QComboBox::activated, this,
            [this](int index) { kit::detach(changeLanguage(language_->itemData(index).toString())); });
    // The tile has no callback of its own; the drop-down, as its trailing widget, takes the input.
    list->addWidget(_buildSettingsTile(AppStrings::language(), glyphLabel(kit::Glyph::Language, this),
                                       language_, false, {}, "settingsLanguageTile"));
    list->addWidget(_buildSettingsTile(
        AppStrings::payout(), glyphLabel(kit::Glyph::Payments, this), nullptr, false,
        [this] { kit::Navigator::of(this).push(QStringLiteral("/payout")); }, "settingsPayoutTile"));
}

void ScreenSettings::_buildSupportSection(QVBoxLayout* list) {
    list->addSpacing(8);
    list->addWidget(_buildSectionTitle(AppStrings::support()));
    list->addWidget(_buildSettingsTile(
        AppStrings::helpSupport(), glyphLabel(kit::Glyph::Help, this), nullptr, false,
        [] { openPage(settings::makerSiteUrl() + QStringLiteral("/support")); }, "settingsHelpTile"));
    auto* chatIcon = new QLabel(this);
    chatIcon->setPixmap(chatMark(24));
    chatIcon->setFixedSize(24, 24);
    // Kept so showUser can hide it. The callback reads chatDigits_ at tap time, so the link always
    // uses the latest user's number, e.g. chatLinkUrl() + "/" + "93701234567".
    supportChat_ = _buildSettingsTile(
        AppStrings::supportWhatsapp(), chatIcon, nullptr, false,
        [this] { openPage(settings::chatLinkUrl() + QLatin1Char('/') + chatDigits_); },
        "settingsSupportChatTile");
    list->addWidget(supportChat_);
    list->addWidget(_buildSettingsTile(
        AppStrings::about(), glyphLabel(kit::Glyph::Info, this), nullptr, false,
        [] { openPage(settings::makerSiteUrl() + QStringLiteral("/about")); }, "settingsAboutTile"));
}

// Both tiles pass danger as true, so their titles take the error ink.
void ScreenSettings::_buildActionsSection(QVBoxLayout* list) {
    list->addSpacing(8);
    list->addWidget(_buildSectionTitle(AppStrings::accountActions()));
    list->addWidget(_buildSettingsTile(
        AppStrings::signOut(),
        // The way out points the way the text reads, as the other arrows do.
        glyphLabel(kit::directedGlyphPixmap(kit::Glyph::Logout, true, layoutDirection(), 24,
                                            getLightTheme().colorScheme.primary),
                   this),
        nullptr, true, [this] { kit::detach(signOut()); }, "settingsSignOutTile"));
    list->addWidget(_buildSettingsTile(
        AppStrings::deleteAccount(), glyphLabel(kit::Glyph::Delete, this), nullptr, true,
        [this] { kit::detach(confirmAndDeleteAccount()); }, "settingsDeleteAccountTile"));
}

// The avatar holder gets a fixed 60 by 60 size and an empty layout that showUser fills and
// refills.
QWidget* ScreenSettings::_buildProfileSection() {
    const AppTheme& theme = getLightTheme();
    auto* card = new SurfaceBox(theme.styles.profileCard, this);
    card->setObjectName(QStringLiteral("settingsProfileCard"));
    addShadow(card, 16, 2, theme.styles.cardShadow);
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
    name_ = new PlainLabel(card);
    name_->setObjectName(QStringLiteral("settingsUserName"));
    applyTextStyle(name_, theme, theme.textTheme.headlineSmall);
    // A name in Latin letters still starts where the reading starts.
    name_->setAlignment(leadingAlignment(this));
    memberSince_ = new QLabel(card);
    memberSince_->setObjectName(QStringLiteral("settingsMemberSince"));
    applyTextStyle(memberSince_, theme, theme.styles.secondaryNote);
    // The stretches above and below centre the name and date vertically beside the avatar.
    texts->addStretch(1);
    texts->addWidget(name_);
    texts->addWidget(memberSince_);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return card;
}

QLabel* ScreenSettings::_buildSectionTitle(const QString& title) {
    const AppTheme& theme = getLightTheme();
    auto* label = new QLabel(title, this);
    applyTextStyle(label, theme, theme.styles.groupHeading);
    label->setContentsMargins(4, 4, 4, 0);
    // A label with a margin of its own is set in by half an "x", as a framed label is.
    label->setIndent(QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2);
    return label;
}

// leading must not be null, as it is used unchecked; trailing may be null. Both are reparented
// into the tile, so they are deleted with it.
QWidget* ScreenSettings::_buildSettingsTile(const QString& title, QWidget* leading, QWidget* trailing,
                                            bool danger, std::function<void()> onTap, const char* name) {
    const AppTheme& theme = getLightTheme();
    auto* tile = new TappableTile(std::move(onTap), this);
    tile->setObjectName(QLatin1String(name));
    addShadow(tile, 10, 1, theme.styles.tileShadow);
    tile->setMinimumHeight(56);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(14);
    leading->setParent(tile);
    row->addWidget(leading);
    auto* label = new QLabel(title, tile);
    label->setObjectName(QStringLiteral("settingsTileTitle"));
    // A copy, so the danger colour changes only this label, not the theme's shared style.
    TextStyle look = theme.styles.tileTitle;
    if (danger)
        look.color = theme.styles.errorInk;
    applyTextStyle(label, theme, look);
    // The stretch factor lets the title take the spare width and pushes any trailing widget to the
    // row's end.
    row->addWidget(label, 1);
    if (trailing) {
        trailing->setParent(tile);
        row->addWidget(trailing);
    }
    return tile;
}

// Runs for every published user state and replaces the avatar each time rather than updating it.
void ScreenSettings::showUser(const UserState& state) {
    const std::optional<User>& user = state.currentUser;
    const QString name = user ? outsideText(user->fullName) : QString();
    if (avatar_) {
        // deleteLater waits for the event loop; hiding now keeps the old avatar from showing
        // beside the new one until then.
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
    // The tile hides when there is no user or the number holds no digits, so a tap never opens the
    // link with an empty number.
    supportChat_->setVisible(!chatDigits_.isEmpty());
}

void ScreenSettings::selectCurrentLanguage() {
    const int index = language_->findData(kit::Localization::instance().locale().languageCode);
    language_->setCurrentIndex(index);
}

// The service must accept the code first; only then does the app switch. A refused or failed
// change puts the drop-down back on the language in use and shows an error, but only while the
// page still exists.
QCoro::Task<> ScreenSettings::changeLanguage(QString code) {
    if (code.isEmpty() || code == kit::Localization::instance().locale().languageCode)
        co_return;
    const std::optional<kit::AppLocale> locale = localeFor(code);
    if (!locale)
        co_return;
    // Taken before the first await: after it, this may already be deleted.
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
        // A failed switch is handled like a refused change.
        if (self) {
            selectCurrentLanguage();
            SnackBarHelper::showError(this, AppStrings::errorLanguageChangeFailed());
        }
    }
}

QCoro::Task<> ScreenSettings::signOut() {
    // A second tap while the first runs does nothing: its end would delete this page under the first.
    if (signingOut_)
        co_return;
    // Set before the first await, so a second tap during the sign-out sees it.
    signingOut_ = true;
    QPointer<ScreenSettings> self(this);
    // The holders are found now, while the page is in its tree: a tap on the side bar may delete the
    // page before the sign-out comes to reset them.
    QPointer<UserCubit> user(&user_);
    QPointer<VendorCubit> vendor(&kit::lookup<VendorCubit>(this));
    // The holders are handed over as a function over QPointers: if either holder is gone by the
    // time it is called, it throws LookupError instead of giving dangling references.
    std::function<SignedInHolders()> holders = [user, vendor] {
        if (!user || !vendor)
            throw kit::LookupError("the signed-in holders are gone");
        return SignedInHolders{*user, *vendor};
    };
    co_await auth_.signOutAndClearAll(std::move(holders));
    // Reset only when the page outlived the sign-out.
    if (self)
        self->signingOut_ = false;
}

QCoro::Task<> ScreenSettings::confirmAndDeleteAccount() {
    QPointer<ScreenSettings> self(this);
    ConfirmationOptions options;
    options.isDestructive = true;
    const std::optional<bool> answer = co_await showConfirmationDialog(
        this, AppStrings::deleteAccountConfirmTitle(), AppStrings::deleteAccountConfirmMessage(), options);
    // A no and a dismissed dialog, which gives none, both stop here, as does a page deleted while
    // the dialog was open.
    if (!self || answer != true)
        co_return;
    // The deletion is detached; the page does not wait for it or report its result.
    kit::detach(auth_.deleteAccount());
}

} // namespace orvane
