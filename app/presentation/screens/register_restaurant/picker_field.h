#pragma once

#include "presentation/controllers/cubit/vendor/vendor_state.h"

#include <kit/core/support/picked_file.h>

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orvane {

// A tappable dotted box that previews one of the vendor state's picked files.
class PickerField : public QWidget {
    Q_OBJECT
public:
    using FileOf = std::function<std::optional<kit::PickedFile>(const VendorState&)>;
    PickerField(QString invitation, int height, FileOf fileOf, QWidget* parent = nullptr);
    // Rebuilds the preview when the file it shows changed.
    void showFrom(const VendorState& state);

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString invitation_;
    int height_;
    FileOf fileOf_;
    std::optional<std::optional<kit::PickedFile>> shown_;
    QVBoxLayout* holder_ = nullptr;
};

} // namespace orvane
