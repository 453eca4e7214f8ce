/*
 * Shows a bottom sheet with a camera choice and a file choice over the context's window, then
 * takes one file from the chosen source. The sheet's buttons close the enclosing modal overlay
 * with "camera", "file" or an invalid value. That answer selects the camera path (permission,
 * capture, read) or the file dialog. Each path catches exceptions, logs them and returns nothing,
 * so a failure reaches the caller as a cancel. The context travels as a QPointer across awaits
 * because the view may close while a dialog is open.
 */
#include "presentation/utils/media_picker.h"

#include "presentation/components/pill_button.h"
#include "presentation/components/surface_box.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/haptics.h>
#include <kit/core/support/image_picker.h>
#include <kit/core/support/permissions.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane {

namespace {

// These are the sheet's two answers; a cancel gives an invalid QVariant instead.
const QString kCamera = QStringLiteral("camera");
const QString kFile = QStringLiteral("file");

// Walks up the parents of inside to the nearest ModalOverlay and closes it with answer. A widget
// that sits in no overlay closes nothing.
void closeSheet(QWidget* inside, const QVariant& answer) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* layer = qobject_cast<kit::ModalOverlay*>(w)) {
            layer->close(answer);
            return;
        }
    }
}

// The label ignores the mouse, so a press on the text reaches the option button beneath it.
QLabel* transparentLabel(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyTextStyle(label, getLightTheme(), style);
    return label;
}

// A glyph in accent on a rounded ground of accent at tint.
QWidget* iconBadge(kit::Glyph glyph, const QColor& accent, qreal tint, int radius, QWidget* parent) {
    // The ground's alpha is the accent's alpha times tint. An opaque accent at tint 0.12 gives a
    // ground of alpha 0.12 behind a full-strength glyph.
    QColor ground = accent;
    ground.setAlphaF(accent.alphaF() * tint);
    auto* badge = new SurfaceBox(SurfaceStyle{ground, QColor(), 0, radius}, parent);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setFixedSize(44, 44);
    auto* layout = new QVBoxLayout(badge);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(badge);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(kit::glyphPixmap(glyph, 24, accent));
    layout->addWidget(icon);
    return badge;
}

// One choice of the sheet: a bordered rounded row with the tinted icon, title and subtitle, and a chevron.
class _ModernPickerOption : public QAbstractButton {
public:
    _ModernPickerOption(kit::Glyph icon, const QString& title, const QString& subtitle, const QColor& accent,
                        QWidget* parent)
        : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(72);
        const NamedStyles& styles = getLightTheme().styles;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(14);
        row->addWidget(iconBadge(icon, accent, styles.optionBadgeTint, 12, this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(transparentLabel(title, styles.optionTitle, this));
        texts->addWidget(transparentLabel(subtitle, styles.fieldNote, this));
        row->addLayout(texts, 1);
        auto* chevron = new QLabel(this);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The chevron points to the trailing side. In a right-to-left layout the right-pointing
        // glyph is mirrored horizontally.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QPixmap arrow = kit::glyphPixmap(kit::Glyph::ChevronRight, 20, styles.fieldDisabledInk);
        chevron->setPixmap(rtl ? arrow.transformed(QTransform().scale(-1, 1)) : arrow);
        row->addWidget(chevron);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // The row's bordered ground is painted behind the child widgets. While the pointer is over the
    // row, the hover fill takes the place of the normal fill.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const NamedStyles& styles = getLightTheme().styles;
        SurfaceStyle look = styles.optionRow;
        if (underMouse())
            look.fill = styles.optionRowHover;
        paintSurface(p, QRectF(rect()), look);
    }
};

// The grip, the sheet's icon and its two lines of title.
void addSheetHeader(QVBoxLayout* column, QWidget* card) {
    const AppTheme& theme = getLightTheme();
    auto* handle = new SurfaceBox(theme.styles.sheetHandle, card);
    handle->setFixedSize(40, 4);
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(iconBadge(kit::Glyph::PhotoLibrary, theme.colorScheme.primary,
                                theme.styles.sheetBadgeTint, 22, card));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(transparentLabel(AppStrings::mediaPickerAddPhotos(), theme.styles.sheetTitle, card));
    titles->addWidget(transparentLabel(AppStrings::mediaPickerChooseSource(), theme.styles.fieldNote, card));
    header->addLayout(titles, 1);
    column->addLayout(header);
}

// The camera and file choices, and the cancel button.
void addSheetChoices(QVBoxLayout* column, QWidget* card) {
    const AppTheme& theme = getLightTheme();
    auto* camera =
        new _ModernPickerOption(kit::Glyph::Camera, AppStrings::mediaPickerCamera(),
                                AppStrings::mediaPickerCameraSubtitle(), theme.colorScheme.primary, card);
    camera->setObjectName(QStringLiteral("pickerOptionCamera"));
    // Each choice closes the sheet with its own answer. Connecting with card as context ties the
    // connection's life to the card.
    QObject::connect(camera, &QAbstractButton::clicked, card, [card] { closeSheet(card, kCamera); });
    column->addWidget(camera);
    auto* file =
        new _ModernPickerOption(kit::Glyph::FolderOpen, AppStrings::mediaPickerFile(),
                                AppStrings::mediaPickerFileSubtitle(), theme.colorScheme.secondary, card);
    file->setObjectName(QStringLiteral("pickerOptionFile"));
    QObject::connect(file, &QAbstractButton::clicked, card, [card] { closeSheet(card, kFile); });
    column->addWidget(file);

    auto* cancel = new PillButton(theme.styles.outlinePill, AppStrings::mediaPickerCancel(), card);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    // Cancel closes with an invalid QVariant. That is the same value given when there is no view,
    // so both end as nothing picked.
    QObject::connect(cancel, &QAbstractButton::clicked, card, [card] { closeSheet(card, QVariant()); });
    column->addWidget(cancel);
}

// The card is built without a parent. closeSheet can find an overlay only once showModal has
// placed the card inside one.
QWidget* buildSheet() {
    auto* card = new SurfaceBox(getLightTheme().styles.sheetCard);
    card->setObjectName(QStringLiteral("mediaPickerSheet"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(12);
    addSheetHeader(column, card);
    addSheetChoices(column, card);
    return card;
}

QString describe(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace

// Over 600, the sheet is the window less a 12 margin on each side, capped at 460. Narrower windows
// get the window less the margins, never below 0. For example, 1000 gives 460, 400 gives 376 and
// 20 gives 0.
int MediaPicker::sheetWidthFor(int windowWidth) {
    return windowWidth > 600 ? qMin(kSheetMaxWidth, windowWidth - 2 * kSheetMargin)
                             : qMax(0, windowWidth - 2 * kSheetMargin);
}

QCoro::Task<std::optional<QList<PickedFile>>> MediaPicker::pickMedia(QWidget* context,
                                                                     kit::PickFileType fileType) {
    // The raw pointer is wrapped before any await, so each later step can tell whether the view
    // was destroyed meanwhile.
    co_return co_await _showImagePickerDialog(QPointer<QWidget>(context), fileType);
}

QCoro::Task<std::optional<QList<PickedFile>>>
MediaPicker::_showImagePickerDialog(QPointer<QWidget> context, kit::PickFileType fileType) {
    // Any answer other than the two keys ends with nothing, and that includes the invalid value of
    // a cancel.
    const QVariant answer = co_await _showAdaptiveBottomSheet(context);
    if (answer.toString() == kCamera) {
        // A light impact confirms the camera choice; the file choice below gives a selection click
        // instead.
        co_await kit::HapticFeedback::lightImpact();
        co_return co_await _pickFromCamera(context);
    }
    if (answer.toString() == kFile) {
        co_await kit::HapticFeedback::selectionClick();
        co_return co_await _pickFromFile(fileType);
    }
    co_return std::nullopt;
}

QCoro::Task<QVariant> MediaPicker::_showAdaptiveBottomSheet(QPointer<QWidget> context) {
    // Without a view no sheet can open, and the invalid answer reads as a cancel.
    if (!context)
        co_return QVariant();
    kit::ModalOptions options;
    options.placement = kit::ModalOptions::Placement::Bottom;
    options.barrier = getLightTheme().styles.modalBarrier;
    options.bottomMargin = kSheetMargin;
    // sheetWidthFor is given as the content's width rule, and the same margin is set below the
    // sheet.
    options.contentWidth = &MediaPicker::sheetWidthFor;
    options.resizeAnimationMs = kSheetAnimationMs;
    co_return co_await kit::showModal(context, buildSheet(), options);
}

QCoro::Task<std::optional<QList<PickedFile>>> MediaPicker::_pickFromCamera(QPointer<QWidget> context) {
    try {
        // Awaited outside the condition: GCC 12 never frees a coroutine frame that awaits in one.
        const bool permitted = co_await _ensureCameraPermission(context);
        if (!permitted)
            co_return std::nullopt;
        kit::ImagePickOptions options;
        options.imageQuality = 85;
        options.maxWidth = 1920;
        const std::optional<QString> path =
            co_await kit::ImagePicker::instance().pickImage(kit::ImageSource::Camera, options);
        if (!path)
            co_return std::nullopt;
        // A file that cannot be read is logged and an empty list returns instead of nothing. The
        // caller then gets an empty selection rather than a cancel.
        QList<PickedFile> files;
        try {
            files.append(kit::readPickedFile(*path));
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("Error reading file ") + kit::fileNameOfPath(*path) +
                                        QStringLiteral(": ") + describe(e);
        }
        co_return files;
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("Camera picker error: ") + describe(e);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<PickedFile>>> MediaPicker::_pickFromFile(kit::PickFileType fileType) {
    try {
        std::optional<QList<PickedFile>> files = co_await kit::pickFiles(fileType, false, true);
        // Only the first of several chosen files is kept, so at most one reaches the caller. A
        // result of nothing passes through as it is.
        if (files && files->size() > 1)
            files->resize(1);
        co_return files;
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("File picker error: ") + describe(e);
        co_return std::nullopt;
    }
}

QCoro::Task<bool> MediaPicker::_ensureCameraPermission(QPointer<QWidget> context) {
    // Only granted lets the camera open. A permanent denial shows a short message and then opens
    // the app's settings page; any other status just returns false.
    const kit::PermissionStatus status = co_await kit::Permissions::request(kit::Permission::camera);
    if (status == kit::PermissionStatus::granted)
        co_return true;
    if (status == kit::PermissionStatus::permanentlyDenied) {
        _showPermissionSnack(context);
        co_await showAppSettingsDialog();
    }
    co_return false;
}

void MediaPicker::_showPermissionSnack(QWidget* context) {
    // With no messenger for the context, no message is shown. The bar already up is hidden first
    // so that this one replaces it.
    kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(context);
    if (!messenger)
        return;
    messenger->hideCurrentSnackBar();
    messenger->showSnackBar(
        kit::SnackBar::plain(AppStrings::mediaPickerPermissionDenied(), std::chrono::seconds(3)));
}

QCoro::Task<> MediaPicker::showAppSettingsDialog() {
    co_await kit::Permissions::openAppSettings();
}

} // namespace orvane
