#pragma once

#include "presentation/controllers/cubit/vendor/vendor_state.h"

#include <kit/gui/widgets/glyph.h>

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orvane {

class AppCircleImage;
class AppImage;
class ElidedLabel;
class VendorCubit;

// One of the restaurant section's tabs.
struct VendorTabEntry {
    QString path;
    QString label;
    kit::Glyph icon;
};

// A tab of the restaurant frame: icon and, when there is room, the label; the selected one in the
// primary colour on a light primary background. The change of selection animates.
class VendorTabButton : public QAbstractButton {
    Q_OBJECT
public:
    VendorTabButton(const VendorTabEntry& entry, QWidget* parent = nullptr);
    const VendorTabEntry& entry() const { return entry_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setLabelShown(bool shown);
    bool labelShown() const { return labelShown_; }
    // The red "!" mark on the tab.
    void setBadge(bool shown);
    QWidget* badge() const { return badge_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void placeBadge();

    VendorTabEntry entry_;
    QLabel* badge_ = nullptr;
    QVariantAnimation selection_; // 0 not selected .. 1 selected
    bool selected_ = false;
    bool labelShown_ = true;
};

// The restaurant's cover with the logo across its lower edge, its name with the verified mark and
// its city.
class VendorHeader : public QFrame {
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
    void build(const VendorState& state);
    void followLocation();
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
    QWidget* tabBar_ = nullptr;
    QWidget* childCard_ = nullptr;
    QList<VendorTabButton*> tabs_;
    std::optional<QString> shownError_;
    bool wide_ = true;
};

} // namespace orvane
