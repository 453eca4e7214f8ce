/*
 * Builds the add-carrier page in a column capped at 950 wide: a top bar with back, a heading, a
 * search card with the phone field and search button, and a card for the carrier found. The page
 * listens to the EmployeeCubit. build mirrors each state onto the controls and a loading overlay,
 * and react turns changes of the request into the code dialog, its dismissal and snack bars. The
 * flow runs from search, to verify (which sends a code), to verifying the code completed in the
 * dialog. finish runs once, from the destructor or when the page leaves its navigator stack.
 */
#include "presentation/screens/carriers/screen_add_carrier.h"

#include "presentation/components/app_phone_field.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/plain_label.h"
#include "presentation/components/surface_box.h"
#include "presentation/components/text_alignment.h"
#include "presentation/controllers/cubit/employee_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/outside_text.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/phone_number.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/otp_boxes.h>
#include <kit/gui/widgets/spinner.h>

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kMaxWidth = 950;

// A white card with a light line, its parts in a column.
SurfaceBox* card(const QString& name, QWidget* parent) {
    auto* box = new SurfaceBox(getLightTheme().styles.panelCard, parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    // Inside the card's line.
    const int line = box->surface().borderWidth;
    // The border width is added to the 16-pixel margins so that the contents stay inside the
    // card's line, as on the count cards.
    column->setContentsMargins(QMargins(16, 16, 16, 16) + QMargins(line, line, line, line));
    column->setSpacing(12);
    return box;
}

QLabel* text(const QString& value, const TextStyle& style, QWidget* parent) {
    auto* label = new PlainLabel(value, parent);
    label->setWordWrap(true);
    applyTextStyle(label, getLightTheme(), style);
    return label;
}

} // namespace

ScreenAddCarrier::ScreenAddCarrier(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<EmployeeCubit>(this)) {
    setObjectName(QStringLiteral("screenAddCarrier"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());

    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("addCarrierContent"));
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(holder);
    content->setMaximumWidth(kMaxWidth);
    centre->addWidget(content, 1);
    column->addWidget(holder, 1);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 20, 16, 16);
    contentColumn->setSpacing(12);
    buildHeading(contentColumn, content);
    contentColumn->addWidget(buildSearchCard(content));
    contentColumn->addWidget(buildFoundCard(content));
    contentColumn->addStretch(1);

    // The connection is kept so that finish can cut it. build runs before react, so the controls
    // already match the new state when a dialog or snack bar appears.
    listening_ = cubit_.listen(this, [this](const EmployeeState& previous, const EmployeeState& next) {
        build(next);
        react(previous, next);
    });
    // The listener gets only changes, so the current state is applied once here.
    build(cubit_.state());
    // After the first frame: a carrier found on an earlier visit is not shown.
    QTimer::singleShot(0, this, [this] {
        // closed_ skips the clearing for a page finished before the timer fires. The timer's
        // context object drops the call if the page is destroyed first.
        if (!closed_)
            cubit_.clearSelection();
    });
}

QWidget* ScreenAddCarrier::buildTopBar() {
    const AppTheme& theme = getLightTheme();
    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("addCarrierTopBar"));
    topBar->setProperty(kStyleProperty, QStringLiteral("title-bar"));
    topBar->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(topBar);
    bar->setContentsMargins(8, 8, 16, 8);
    auto* back = new QToolButton(topBar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setCursor(Qt::PointingHandCursor);
    back->setIcon(QIcon(kit::directedGlyphPixmap(kit::Glyph::ArrowForward, false, layoutDirection(), 22,
                                                 theme.appBar.foreground)));
    back->setIconSize(QSize(22, 22));
    // Back pops the navigator or falls back to "/carriers"; see goBack.
    connect(back, &QToolButton::clicked, this, &ScreenAddCarrier::goBack);
    bar->addWidget(back);
    auto* title = new QLabel(AppStrings::addCarrier(), topBar);
    title->setObjectName(QStringLiteral("topBarTitle"));
    bar->addWidget(title, 1);
    return topBar;
}

void ScreenAddCarrier::buildHeading(QVBoxLayout* column, QWidget* content) {
    const AppTheme& theme = getLightTheme();
    auto* heading = text(AppStrings::searchCarrier(), theme.textTheme.displaySmall, content);
    heading->setObjectName(QStringLiteral("searchHeading"));
    column->addWidget(heading);
    column->addWidget(text(AppStrings::carriersSearchDescription(), theme.styles.quietNote, content));
}

// The number and the search.
QWidget* ScreenAddCarrier::buildSearchCard(QWidget* content) {
    SurfaceBox* searchCard = card(QStringLiteral("searchCard"), content);
    AppPhoneField::Params phoneParams;
    phoneParams.textInputAction = TextInputAction::search;
    // Every edit updates typedNumber_ and clears any carrier already found.
    phoneParams.onChanged = [this](const kit::PhoneNumber& number) { onPhoneChanged(number); };
    phone_ = new AppPhoneField(std::move(phoneParams), searchCard);
    phone_->setObjectName(QStringLiteral("carrierPhoneField"));
    searchCard->layout()->addWidget(phone_);
    searchCard->layout()->addWidget(buildSearchButton(searchCard));
    // Enter in the number searches, as the button does (and not while a search runs).
    kit::EnterSubmits::install(searchCard, searchButton_);
    return searchCard;
}

// A raised button whose icon gives way to a spinner while the search runs.
QPushButton* ScreenAddCarrier::buildSearchButton(QWidget* searchCard) {
    const AppTheme& theme = getLightTheme();
    const TextStyle& label = theme.styles.filledButtonLabel;
    searchButton_ = new QPushButton(searchCard);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchButton_->setCursor(Qt::PointingHandCursor);
    searchButton_->setMinimumHeight(48);
    // The layout sits on the button itself. The button's own text stays empty, and the spinner,
    // icon and label are its child widgets.
    auto* buttonRow = new QHBoxLayout(searchButton_);
    buttonRow->setContentsMargins(16, 0, 16, 0);
    buttonRow->setSpacing(8);
    buttonRow->addStretch(1);
    searchSpinner_ = new kit::Spinner(searchButton_, 18, 2);
    searchSpinner_->setColor(label.color);
    searchSpinner_->setFixedSize(18, 18);
    buttonRow->addWidget(searchSpinner_);
    searchIcon_ = new QLabel(searchButton_);
    searchIcon_->setPixmap(kit::glyphPixmap(kit::Glyph::Search, 18, label.color));
    buttonRow->addWidget(searchIcon_);
    searchLabel_ = new QLabel(searchButton_);
    searchLabel_->setObjectName(QStringLiteral("searchLabel"));
    applyTextStyle(searchLabel_, theme, label);
    // Inside a button a label writes in the button's text role, which is not the one styled here.
    searchLabel_->setForegroundRole(QPalette::WindowText);
    buttonRow->addWidget(searchLabel_);
    buttonRow->addStretch(1);
    // The children ignore the mouse, so a click on any of them reaches the button.
    for (QWidget* part : {static_cast<QWidget*>(searchSpinner_), static_cast<QWidget*>(searchIcon_),
                          static_cast<QWidget*>(searchLabel_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The search uses typedNumber_, the value from the last onChanged, and not a fresh read of the
    // field.
    connect(searchButton_, &QPushButton::clicked, this, [this] { kit::detach(searchCarrier(typedNumber_)); });
    return searchButton_;
}

// The carrier found: name, number and the call that tells the code.
QWidget* ScreenAddCarrier::buildFoundCard(QWidget* content) {
    const AppTheme& theme = getLightTheme();
    SurfaceBox* found = card(QStringLiteral("foundCard"), content);
    // Kept so that build can show the card only while a carrier is selected.
    found_ = found;
    found->layout()->addWidget(text(AppStrings::carrierFound(), theme.styles.sectionLabel, found));
    foundName_ = text(QString(), theme.textTheme.headlineSmall, found);
    foundName_->setObjectName(QStringLiteral("foundName"));
    // A Latin name or a number would otherwise align by its own direction, away from the title.
    foundName_->setAlignment(leadingAlignment(found));
    found->layout()->addWidget(foundName_);
    foundPhone_ = text(QString(), theme.styles.quietNote, found);
    foundPhone_->setObjectName(QStringLiteral("foundPhone"));
    foundPhone_->setAlignment(leadingAlignment(found));
    found->layout()->addWidget(foundPhone_);
    verifyButton_ = new QPushButton(AppStrings::verifyCarrier(), found);
    verifyButton_->setObjectName(QStringLiteral("verifyButton"));
    verifyButton_->setCursor(Qt::PointingHandCursor);
    connect(verifyButton_, &QPushButton::clicked, this, [this] {
        // The code is sent to the selected carrier's own number, not to the typed one. With no
        // carrier selected, the click does nothing.
        if (const auto& carrier = cubit_.state().selectedEmployee)
            kit::detach(cubit_.sendOtp(carrier->phoneNumber));
    });
    found->layout()->addWidget(verifyButton_);
    return found;
}

ScreenAddCarrier::~ScreenAddCarrier() {
    // Destruction also finishes the page, covering a page that no hide took off a stack first.
    finish();
}

void ScreenAddCarrier::build(const EmployeeState& state) {
    const bool searching = state.request == EmployeeRequest::searching;
    const bool loading = state.request == EmployeeRequest::loading;
    // Search is disabled during both a search and a loading request, so no second request starts
    // from the button or Enter.
    searchButton_->setEnabled(!searching && !loading);
    searchSpinner_->setVisible(searching);
    searchIcon_->setVisible(!searching);
    searchLabel_->setText(searching ? AppStrings::carriersSearching() : AppStrings::searchCarrier());
    found_->setVisible(state.selectedEmployee.has_value());
    // The texts are refreshed only while a carrier is selected; a hidden card keeps the last ones
    // it showed.
    if (state.selectedEmployee) {
        foundName_->setText(outsideText(state.selectedEmployee->name));
        foundPhone_->setText(outsideNumber(state.selectedEmployee->phoneNumber));
    }
    verifyButton_->setEnabled(!loading);
    // The overlay is made when loading starts and deleted when it ends. The null check keeps at
    // most one overlay at a time.
    if (loading && !overlay_) {
        overlay_ = new LoadingOverlay(this);
        overlay_->setObjectName(QStringLiteral("addCarrierOverlay"));
        overlay_->show();
    } else if (!loading && overlay_) {
        overlay_->hide();
        overlay_->deleteLater();
        overlay_ = nullptr;
    }
}

void ScreenAddCarrier::react(const EmployeeState& previous, const EmployeeState& next) {
    // Only a change of request acts. A state published again with the same request opens no second
    // dialog and shows no second snack bar.
    if (next.request == previous.request)
        return;
    switch (next.request) {
    case EmployeeRequest::otpSent:
        showOtpDialog();
        break;
    case EmployeeRequest::otpVerified:
        // The dialog is closed only if one was opened; the success message shows either way.
        if (dialog_)
            dialog_->dismiss();
        SnackBarHelper::showSuccess(this, AppStrings::carrierAddedSuccessfully());
        break;
    case EmployeeRequest::searchFailed:
    case EmployeeRequest::error:
        // Both failure kinds show the state's own error message.
        SnackBarHelper::showError(this, next.errorMessage);
        break;
    default:
        break;
    }
}

void ScreenAddCarrier::onPhoneChanged(const kit::PhoneNumber& number) {
    // Stored for the search button and as the dialog's number when no carrier is selected.
    typedNumber_ = AppPhoneField::internationalForm(number);
    // A carrier found for another number is no longer shown.
    cubit_.clearSelection();
}

QCoro::Task<> ScreenAddCarrier::searchCarrier(QString number) {
    const QString trimmed = number.trimmed();
    // The typed number is trimmed first. An empty result shows the invalid-phone error and starts
    // no search.
    if (trimmed.isEmpty()) {
        SnackBarHelper::showError(this, AppStrings::phoneErrorInvalid());
        co_return;
    }
    co_await cubit_.searchCarrier(trimmed);
}

void ScreenAddCarrier::showOtpDialog() {
    const auto& carrier = cubit_.state().selectedEmployee;
    // The selected carrier's number comes first; the typed number is used only when none is
    // selected.
    const QString number = carrier ? carrier->phoneNumber : typedNumber_;
    if (number.isEmpty()) {
        SnackBarHelper::showError(this, AppStrings::phoneErrorInvalid());
        return;
    }
    // A new otpSent while the dialog is still held only clears its boxes and does not stack a
    // second dialog.
    if (dialog_)
        dialog_->boxes()->clear();
    else {
        // The number is captured when the dialog opens, so the code is verified against that
        // number even if the selection changes later.
        dialog_ = new CarrierOtpDialog(number, cubit_,
                                       [this, number](const QString& code) { verifyOtp(number, code); });
        kit::ModalOptions options;
        options.dismissible = false;
        // The dialog is 48 narrower than the page, kept between 300 and 440: a 400-wide page gives
        // 352, and a 1000-wide page gives 440.
        options.contentWidth = [](int width) { return qBound(300, width - 48, 440); };
        kit::detach(kit::showModal(this, dialog_, std::move(options)));
    }
}

void ScreenAddCarrier::verifyOtp(const QString& number, const QString& code) {
    const QString ascii = Formatting::toEnglishNumber(code);
    // The code is first passed through Formatting::toEnglishNumber. An empty number or an empty
    // result sends nothing.
    if (!number.isEmpty() && !ascii.isEmpty())
        kit::detach(cubit_.verifyCarrier(number, ascii));
}

void ScreenAddCarrier::goBack() {
    kit::Navigator& navigator = kit::Navigator::of(this);
    // Pops when the navigator has a page below; otherwise it goes to "/carriers".
    if (navigator.canPop())
        navigator.pop();
    else
        navigator.go(QStringLiteral("/carriers"));
}

void ScreenAddCarrier::finish() {
    // closed_ makes the second caller, the hide handler or the destructor, a no-op.
    if (closed_)
        return;
    closed_ = true;
    // Once, when the page goes: the holder is put back to its initial state, and this page no
    // longer reacts to it.
    QObject::disconnect(listening_);
    if (dialog_)
        dialog_->dismiss();
    // Reset last, after the listener is cut, so the reset state is not mirrored onto this closing
    // page.
    cubit_.reset();
}

void ScreenAddCarrier::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Taken off the navigator's stack: the page has closed. Other hides (a minimised window, a
    // frame that moves its navigator) leave it open; a page outside any stack closes when it goes.
    const auto* stack = qobject_cast<QStackedWidget*>(parentWidget());
    // Spontaneous hides come from the window system and never finish the page. A parent that is
    // not a QStackedWidget also leaves it open here.
    if (!event->spontaneous() && stack && stack->indexOf(this) < 0)
        finish();
}

} // namespace orvane
