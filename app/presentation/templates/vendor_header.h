#pragma once

#include "domain/vendor/vendor.h"
#include "presentation/components/surface_box.h"

#include <optional>

class QLabel;

namespace orvane {

class AppCircleImage;
class AppImage;
class ElidedLabel;

// The restaurant's cover with the logo across its lower edge, its name with the verified mark and
// its city.
class VendorHeader : public SurfaceBox {
    Q_OBJECT
public:
    explicit VendorHeader(QWidget* parent = nullptr);
    void setVendor(const Vendor& vendor, bool wide);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void place();

    QWidget* pictures_ = nullptr;
    AppImage* cover_ = nullptr;
    QWidget* logoRing_ = nullptr;
    AppCircleImage* logo_ = nullptr;
    ElidedLabel* name_ = nullptr;
    QLabel* verified_ = nullptr;
    QLabel* city_ = nullptr;
    QWidget* nameRow_ = nullptr;
    std::optional<Vendor> shown_;
    bool wide_ = true;
    int logoSize_ = 130;
};

} // namespace orvane
