#pragma once

#include <kit/core/support/picked_file.h>

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace orvane {

using PickedFile = kit::PickedFile;

// Lets the vendor choose one picture, from the camera or a file, through a small choice sheet. No
// failure reaches the caller: it gets nothing, which it treats like a cancel.
class MediaPicker {
public:
    // At most one file, or nothing when the vendor cancels or picking fails. The file dialog offers
    // pictures only, unless fileType asks for any file (a licence may be a document).
    static QCoro::Task<std::optional<QList<PickedFile>>>
    pickMedia(QWidget* context, kit::PickFileType fileType = kit::PickFileType::Image);
    // Opens the system settings page of the app through the permission component.
    static QCoro::Task<> showAppSettingsDialog();

    // The sheet's width in a window of the given width.
    static int sheetWidthFor(int windowWidth);
    static constexpr int kSheetMaxWidth = 460;
    static constexpr int kSheetMargin = 12;
    static constexpr int kSheetAnimationMs = 240;

private:
    static QCoro::Task<std::optional<QList<PickedFile>>> _showImagePickerDialog(QPointer<QWidget> context,
                                                                                kit::PickFileType fileType);
    // "camera", "file", or an invalid value when cancelled.
    static QCoro::Task<QVariant> _showAdaptiveBottomSheet(QPointer<QWidget> context);
    static QCoro::Task<std::optional<QList<PickedFile>>> _pickFromCamera(QPointer<QWidget> context);
    static QCoro::Task<std::optional<QList<PickedFile>>> _pickFromFile(kit::PickFileType fileType);
    static QCoro::Task<bool> _ensureCameraPermission(QPointer<QWidget> context);
    static void _showPermissionSnack(QWidget* context);
};

} // namespace orvane
