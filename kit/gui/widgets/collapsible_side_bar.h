#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace kit {

// The side bar's selection and its open or collapsed state. It outlives the bars built from it, so a
// rebuilt bar opens as the vendor left it.
class SideBarController : public QObject {
    Q_OBJECT
public:
    explicit SideBarController(int itemCount = 0, QObject* parent = nullptr);

    int itemCount() const { return itemCount_; }
    void setItemCount(int count);
    int selectedIndex() const { return selected_; }
    // Fails (false, nothing changes) for an index outside the items.
    bool selectIndex(int index);
    bool isExtended() const { return extended_; }
    void setExtended(bool extended);
    void toggle() { setExtended(!extended_); }

signals:
    void selectedIndexChanged(int index);
    void extendedChanged(bool extended);

private:
    int itemCount_;
    int selected_ = 0;
    bool extended_ = false;
};

struct SideBarStyle {
    int collapsedWidth = 70;
    int extendedWidth = 230;
    int durationMs = 300;
    QColor background{Qt::transparent};
    QColor toggleIcon{Qt::black};
};

// A full-height bar whose width moves between its collapsed and extended widths when its
// controller's state changes, with a toggle button under the content. The toggle shows a backward
// arrow while extended and a forward one while collapsed, both pointing along the layout direction.
class CollapsibleSideBar : public QWidget {
    Q_OBJECT
public:
    explicit CollapsibleSideBar(SideBarController* controller, const SideBarStyle& style = {},
                                QWidget* parent = nullptr);

    SideBarController* controller() const { return controller_; }
    // Puts content above the toggle, filling the height; the bar owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    QToolButton* toggleButton() const { return toggle_; }
    const SideBarStyle& style() const { return style_; }

    // 0 collapsed, 1 extended, following the animation.
    qreal extension() const;
    bool isAnimating() const { return animation_.state() == QAbstractAnimation::Running; }
    // Whether the toggle's arrow points right on screen.
    bool toggleArrowPointsRight() const;

signals:
    void extensionChanged(qreal extension);
    // The width reached the controller's state.
    void settled(bool extended);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void follow(bool extended);
    void showToggleArrow();

    QPointer<SideBarController> controller_;
    SideBarStyle style_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    QToolButton* toggle_;
    QVariantAnimation animation_;
};

} // namespace kit
