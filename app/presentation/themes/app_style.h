#pragma once

#include "presentation/themes/app_theme.h"

#include <QProxyStyle>

namespace orvane {

// The theme's component looks, drawn by the style over Fusion instead of by a style sheet: push
// buttons by their kStyleProperty kind (filled by default, "outlined", "text", "fab", "chip"),
// input fields, the title bar and bottom navigation ("title-bar", "bottom-nav") with their labels
// and tool buttons, cards ("card"), dialogs, dividers (horizontal and vertical frame lines), thin
// scroll bars, and labels that name a text style (textStyle, fieldLabel, dialogText). Fonts set
// here name only a size and a weight, so that the family follows the application font.
class AppStyle : public QProxyStyle {
public:
    explicit AppStyle(const AppTheme& theme);

    void setTheme(const AppTheme& theme) { theme_ = &theme; }

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    const AppTheme* theme_;
};

} // namespace orvane
