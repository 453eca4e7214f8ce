#pragma once

#include "presentation/controllers/cubit/vendor/vendor_state.h"
#include "presentation/templates/vendor_header.h"
#include "presentation/templates/vendor_tab_button.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class SurfaceBox;
class VendorCubit;

// The frame of the restaurant section ("/restaurant" and its tabs): it loads the restaurant profile
// once per visit, shows its title, on the overview a header, the tabs, and the routed tab in a card.
class TemplateVendore : public QWidget {
    Q_OBJECT
public:
    TemplateVendore(QWidget* navigator, QWidget* parent = nullptr);

    // The four tabs, translated at their first use and kept while the language stays.
    static const QList<VendorTabEntry>& vendorTabs();
    // A profile counts as loaded once it has an id or a name.
    static bool hasVendor(const VendorState& state);
    // Labels show when the frame is wider than this.
    static constexpr int kWideAbove = 600;

    const QList<VendorTabButton*>& tabs() const { return tabs_; }
    bool isWide() const { return wide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildTitleBar();
    QWidget* buildPage(QWidget* navigator, QWidget* holder);
    QWidget* buildTop(QWidget* content);
    void build(const VendorState& state);
    void followLocation();
    void addBackControl();
    void showBackControl();
    void onTabTapped(const VendorTabEntry& tab);
    QString location() const;

    VendorCubit& cubit_;
    QLabel* title_ = nullptr;
    QStackedLayout* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* errorHolder_ = nullptr;
    QScrollArea* page_ = nullptr;
    QVBoxLayout* top_ = nullptr;
    QProgressBar* progress_ = nullptr;
    VendorHeader* header_ = nullptr;
    SurfaceBox* tabBar_ = nullptr;
    SurfaceBox* childCard_ = nullptr;
    QList<VendorTabButton*> tabs_;
    QToolButton* back_ = nullptr;
    QWidget* backBalance_ = nullptr;
    std::optional<QString> shownError_;
    bool wide_ = true;
};

} // namespace orvane
