#include "presentation/utils/media_picker.h"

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
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

const QString kCamera = QStringLiteral("camera");
const QString kFile = QStringLiteral("file");

void closeSheet(QWidget* inside, const QVariant& answer) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* layer = qobject_cast<kit::ModalOverlay*>(w)) {
            layer->close(answer);
            return;
        }
    }
}

QLabel* transparentLabel(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(style);
    return label;
}

// One choice of the sheet: a bordered rounded row with the tinted icon, title and subtitle, and a chevron.
class _ModernPickerOption : public QAbstractButton {
public:
    _ModernPickerOption(kit::Glyph icon, const QString& title, const QString& subtitle, const QColor& accent,
                        QWidget* parent)
        : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(72);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(14);
        auto* badge = new QLabel(this);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setFixedSize(44, 44);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(kit::glyphPixmap(icon, 24, accent));
        badge->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 12px;").arg(cssColor(accent, 0.12)));
        row->addWidget(badge);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            transparentLabel(title, QStringLiteral("font-size: 16px; font-weight: bold;"), this));
        texts->addWidget(
            transparentLabel(subtitle, QStringLiteral("color: %1;").arg(colors::grey700.name()), this));
        row->addLayout(texts, 1);
        auto* chevron = new QLabel(this);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QPixmap arrow = kit::glyphPixmap(kit::Glyph::ChevronRight, 20, colors::grey500);
        chevron->setPixmap(rtl ? arrow.transformed(QTransform().scale(-1, 1)) : arrow);
        row->addWidget(chevron);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const AppTheme& theme = getLightTheme();
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        p.fillPath(shape, underMouse() ? colors::grey50 : theme.colorScheme.surface);
        p.setPen(QPen(theme.colorScheme.surfaceContainerHighest, 1));
        p.drawPath(shape);
    }
};

QWidget* buildSheet() {
    auto* card = new QWidget;
    const AppTheme& theme = getLightTheme();
    card->setObjectName(QStringLiteral("mediaPickerSheet"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#mediaPickerSheet { background: %1; border-radius: 20px; }")
                            .arg(theme.colorScheme.surface.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(12);
    auto* handle = new QWidget(card);
    handle->setFixedSize(40, 4);
    handle->setAttribute(Qt::WA_StyledBackground);
    handle->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;").arg(theme.colorScheme.outline.name()));
    column->addWidget(handle, 0, Qt::AlignHCenter);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* badge = new QLabel(card);
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(kit::glyphPixmap(kit::Glyph::PhotoLibrary, 24, theme.colorScheme.primary));
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 22px;")
                             .arg(cssColor(theme.colorScheme.primary, 0.08)));
    header->addWidget(badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(transparentLabel(AppStrings::mediaPickerAddPhotos(),
                                       QStringLiteral("font-size: 18px; font-weight: bold;"), card));
    titles->addWidget(transparentLabel(AppStrings::mediaPickerChooseSource(),
                                       QStringLiteral("color: %1;").arg(colors::grey700.name()), card));
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* camera =
        new _ModernPickerOption(kit::Glyph::Camera, AppStrings::mediaPickerCamera(),
                                AppStrings::mediaPickerCameraSubtitle(), theme.colorScheme.primary, card);
    camera->setObjectName(QStringLiteral("pickerOptionCamera"));
    QObject::connect(camera, &QAbstractButton::clicked, card, [card] { closeSheet(card, kCamera); });
    column->addWidget(camera);
    auto* file =
        new _ModernPickerOption(kit::Glyph::FolderOpen, AppStrings::mediaPickerFile(),
                                AppStrings::mediaPickerFileSubtitle(), theme.colorScheme.secondary, card);
    file->setObjectName(QStringLiteral("pickerOptionFile"));
    QObject::connect(file, &QAbstractButton::clicked, card, [card] { closeSheet(card, kFile); });
    column->addWidget(file);

    auto* cancel = new QPushButton(AppStrings::mediaPickerCancel(), card);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid black; border-radius: 12px; color: black;"
                       " background: white; padding: 14px 24px; font-size: 16px;"
                       " font-weight: 600; min-height: 24px; }"));
    QObject::connect(cancel, &QPushButton::clicked, card, [card] { closeSheet(card, QVariant()); });
    column->addWidget(cancel);
    return card;
}

QString describe(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace

int MediaPicker::sheetWidthFor(int windowWidth) {
    return windowWidth > 600 ? qMin(kSheetMaxWidth, windowWidth - 2 * kSheetMargin)
                             : qMax(0, windowWidth - 2 * kSheetMargin);
}

QCoro::Task<std::optional<QList<PickedFile>>> MediaPicker::pickMedia(QWidget* context,
                                                                     kit::PickFileType fileType) {
    co_return co_await _showImagePickerDialog(QPointer<QWidget>(context), fileType);
}

QCoro::Task<std::optional<QList<PickedFile>>>
MediaPicker::_showImagePickerDialog(QPointer<QWidget> context, kit::PickFileType fileType) {
    const QVariant answer = co_await _showAdaptiveBottomSheet(context);
    if (answer.toString() == kCamera) {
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
    if (!context)
        co_return QVariant();
    kit::ModalOptions options;
    options.placement = kit::ModalOptions::Placement::Bottom;
    options.barrier = QColor(0, 0, 0, qRound(255 * 0.4));
    options.bottomMargin = kSheetMargin;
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
        if (files && files->size() > 1)
            files->resize(1);
        co_return files;
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("File picker error: ") + describe(e);
        co_return std::nullopt;
    }
}

QCoro::Task<bool> MediaPicker::_ensureCameraPermission(QPointer<QWidget> context) {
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
