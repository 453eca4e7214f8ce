/*
 * AppStyle is a proxy over Fusion that applies the app theme to stock Qt widgets. A set of small
 * classifiers decides what each widget is. A button look comes from the widget's kStyleProperty
 * kind or from a title-bar or bottom-nav ancestor; the others are field, divider, card or surface.
 * Every override asks the same classifiers, so polish(), the metrics, the size and rect queries
 * and the drawing all agree about any given widget. polish() sets fonts, palettes and size limits.
 * The metric and rect queries lay out the space, the draw overrides paint it with paintBox, and
 * anything unclassified falls back to Fusion.
 */
#include "presentation/themes/app_style.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace orvane {

namespace {

// A scroll bar: its width, the clear space at its ends, the handle's inset, radius and shortest
// length (inset included).
constexpr int kScrollBarExtent = 8;
// Trimmed from each end of the groove along the bar, so the handle never touches the bar's ends.
constexpr int kScrollBarEndSpace = 2;
constexpr int kScrollHandleInset = 1;
constexpr int kScrollHandleRadius = 3;
// 24 px of visible handle plus 1 px of inset at each end, giving 26.
constexpr int kScrollHandleMin = 24 + 2 * kScrollHandleInset;
// The space a drop-down's arrow and a spin box's buttons take at the field's end.
constexpr int kFieldButtonWidth = 16;

// Compares the kStyleProperty string exactly. A null widget is never of any kind.
bool isKind(const QWidget* widget, const char* kind) {
    return widget && widget->property(kStyleProperty).toString() == QLatin1String(kind);
}

// Looks only at ancestors, never at the widget itself. A title bar's own widget is therefore not
// "inside" it.
bool insideKind(const QWidget* widget, const char* kind) {
    for (const QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (isKind(up, kind))
            return true;
    }
    return false;
}

// A filled, optionally outlined box as a style sheet draws one: the line's middle on the fill's
// edge, both smoothed, and a radius larger than half a side dropped.
struct Box {
    QColor fill; // invalid: none
    QColor line; // invalid: none
    int lineWidth = 0;
    int radius = 0;
};

void paintBox(QPainter* painter, const QRect& rect, const Box& box) {
    int radius = box.radius;
    // For example, a 20 px tall rect with radius 12 needs 24 px, so it gets square corners.
    if (2 * radius > rect.width() || 2 * radius > rect.height())
        radius = 0;
    // A line width counts only with a valid line colour, so Box{fill, QColor(), 3, r} draws no
    // line.
    const int line = box.line.isValid() ? box.lineWidth : 0;
    const qreal half = line / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (box.fill.isValid() && box.fill.alpha() > 0) {
        if (radius > 0) {
            QPainterPath path;
            // The fill is inset by half the line and the radius shrinks to match, so the pen's
            // middle lies on the fill's edge. For example, with lineWidth 2 and radius 8, the path
            // is inset 1 px with radius 7.
            path.addRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), radius - half,
                                radius - half);
            painter->fillPath(path, box.fill);
        } else {
            painter->fillRect(rect, box.fill);
        }
    }
    if (line > 0 && box.line.alpha() > 0) {
        if (radius > 0) {
            painter->setPen(QPen(box.line, line));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), radius - half,
                                     radius - half);
        } else {
            // The square outline is four strips, each line px wide, along the inside edges of
            // rect. The corners lie in two strips each.
            const QRect r = rect;
            painter->fillRect(QRect(r.left(), r.top(), r.width(), line), box.line);
            painter->fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), box.line);
            painter->fillRect(QRect(r.left(), r.top(), line, r.height()), box.line);
            painter->fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), box.line);
        }
    }
    // save() and restore() give the caller back its render hints, pen and brush.
    painter->restore();
}

// A button's look: its box by state, its ink by state, the space inside its line, the height its
// contents take at least (and at most), and the size and weight of its font.
struct ButtonLook {
    Box box, disabledBox;
    std::optional<Box> checkedBox;
    QColor ink, disabledInk, checkedInk;
    QMargins padding;
    int minHeight = -1;
    int maxHeight = -1;
    int fontSize = 0; // 0: the widget's own font
    std::optional<QFont::Weight> weight;
    bool paintsPanel = true; // false: only the label, on what lies behind

    // Disabled comes first, so a disabled checked chip uses disabledBox. The checked look applies
    // only when one is set.
    const Box& boxFor(QStyle::State state) const {
        if (!(state & QStyle::State_Enabled))
            return disabledBox;
        if ((state & QStyle::State_On) && checkedBox)
            return *checkedBox;
        return box;
    }
    QColor inkFor(QStyle::State state) const {
        if (!(state & QStyle::State_Enabled))
            return disabledInk;
        if ((state & QStyle::State_On) && checkedInk.isValid())
            return checkedInk;
        return ink;
    }
    // pixelMetric and sizeFromContents use this, so the space reserved for a frame equals the line
    // paintBox draws.
    int lineFor(QStyle::State state) const {
        const Box& b = boxFor(state);
        return b.line.isValid() ? b.lineWidth : 0;
    }
};

ButtonLook chipLook(const AppTheme& theme) {
    const ChipTheme& c = theme.chip;
    ButtonLook look;
    // A 16 px radius on a 32 px chip gives round ends.
    look.box = Box{c.background, QColor(), 0, 16};
    look.checkedBox = Box{c.selected, QColor(), 0, 16};
    look.disabledBox = Box{c.disabled, QColor(), 0, 16};
    look.ink = c.label;
    look.disabledInk = c.label;
    look.checkedInk = c.secondaryLabel;
    look.padding = QMargins(c.horizontalPadding, 0, c.horizontalPadding, 0);
    // Equal minimum and maximum pin the chip's contents to 32 px.
    look.minHeight = 32;
    look.maxHeight = 32;
    look.fontSize = 14;
    look.weight = QFont::Normal;
    return look;
}

ButtonLook fabLook(const AppTheme& theme) {
    const FabTheme& f = theme.floatingActionButton;
    ButtonLook look;
    look.box = Box{f.background, QColor(), 0, f.radius};
    look.disabledBox = look.box;
    look.ink = f.foreground;
    look.disabledInk = f.foreground;
    look.padding = QMargins(16, 16, 16, 16);
    return look;
}

// Every push button is a filled one unless it names another kind.
ButtonLook pushButtonLook(const AppTheme& theme, const QWidget* button) {
    const ButtonTheme& e = theme.elevatedButton;
    // Content height is 1.5 times the text size plus the vertical padding. For example, size 14
    // with 8 px above and below gives 21 + 16 = 37 px, and the radius is at most 37 / 2 = 18.
    const int filledHeight = e.text.size * 3 / 2 + e.padding.top() + e.padding.bottom();
    ButtonLook look;
    look.box = Box{e.background, QColor(), 0, std::min(e.radius, filledHeight / 2)};
    look.disabledBox = Box{e.disabledBackground, QColor(), 0, look.box.radius};
    look.ink = e.text.color;
    look.disabledInk = e.text.color;
    look.padding = e.padding;
    // Only the content part, here 21, is kept as the minimum. sizeFromContents adds the padding
    // back.
    look.minHeight = filledHeight - e.padding.top() - e.padding.bottom();
    look.fontSize = e.text.size;
    look.weight = e.text.weight;

    // An unknown or empty kind keeps the filled look. "outlined" and "text" keep the filled
    // minimum height, and "text" also keeps the filled radius. "fab" keeps the filled font. "chip"
    // replaces everything.
    const QString kind = button->property(kStyleProperty).toString();
    const QColor disabledInk = theme.colorScheme.secondary;
    if (kind == QLatin1String("outlined")) {
        const ButtonTheme& o = theme.outlinedButton;
        look.box = Box{Qt::transparent, o.borderColor, o.borderWidth, o.radius};
        look.disabledBox = look.box;
        look.ink = o.text.color;
        look.disabledInk = disabledInk;
        look.padding = o.padding;
        look.fontSize = o.text.size;
        look.weight = o.text.weight;
    } else if (kind == QLatin1String("text")) {
        const ButtonTheme& t = theme.textButton;
        look.box = Box{Qt::transparent, QColor(), 0, look.box.radius};
        look.disabledBox = look.box;
        look.ink = t.text.color;
        look.disabledInk = disabledInk;
        look.padding = t.padding;
        look.fontSize = t.text.size;
        look.weight = t.text.weight;
    } else if (kind == QLatin1String("fab")) {
        const ButtonLook fab = fabLook(theme);
        look.box = fab.box;
        look.disabledBox = fab.disabledBox;
        look.ink = fab.ink;
        look.disabledInk = fab.disabledInk;
        look.padding = fab.padding;
    } else if (kind == QLatin1String("chip")) {
        look = chipLook(theme);
    }
    return look;
}

// Fab and chip tool buttons get full panels. Tool buttons in a title bar or bottom bar get only
// ink and font on what lies behind. Any other tool button gets nullopt and is left to Fusion.
std::optional<ButtonLook> toolButtonLook(const AppTheme& theme, const QWidget* button) {
    if (isKind(button, "fab"))
        return fabLook(theme);
    if (isKind(button, "chip"))
        return chipLook(theme);
    ButtonLook look;
    look.paintsPanel = false;
    if (insideKind(button, "title-bar")) {
        look.ink = theme.appBar.title.color;
        look.disabledInk = look.ink;
        look.fontSize = theme.appBar.title.size;
        look.weight = theme.appBar.title.weight;
        return look;
    }
    if (insideKind(button, "bottom-nav")) {
        look.ink = theme.bottomNavigation.unselected;
        look.disabledInk = look.ink;
        look.checkedInk = theme.bottomNavigation.selected;
        look.fontSize = theme.bottomNavigation.labelSize;
        return look;
    }
    return std::nullopt;
}

// Only push and tool buttons have a button look. nullopt sends every other widget on to the other
// classifiers.
std::optional<ButtonLook> buttonLook(const AppTheme& theme, const QWidget* widget) {
    if (qobject_cast<const QPushButton*>(widget))
        return pushButtonLook(theme, widget);
    if (qobject_cast<const QToolButton*>(widget))
        return toolButtonLook(theme, widget);
    return std::nullopt;
}

// The widgets that take the theme's field look: a line edit on its own (not the one inside a
// spin box or a drop-down), text areas, drop-downs and spin boxes.
bool isEmbeddedEdit(const QWidget* widget) {
    // Only the direct parent counts: a line edit whose parent is a drop-down or a spin box.
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    return qobject_cast<const QLineEdit*>(widget) &&
           (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent));
}

// Spin boxes count only as QSpinBox, QDoubleSpinBox and QDateTimeEdit. Other QAbstractSpinBox
// subclasses stay Fusion's.
bool isField(const QWidget* widget) {
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget))
        return !isEmbeddedEdit(widget);
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QSpinBox*>(widget) ||
           qobject_cast<const QDoubleSpinBox*>(widget) || qobject_cast<const QDateTimeEdit*>(widget);
}

bool isTextArea(const QWidget* widget) {
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// A field's line: wider when focused, the fill's own colour when disabled. The padding inside it
// shrinks as the line grows, so the text never moves.
Box fieldBox(const AppTheme& theme, QStyle::State state) {
    const InputTheme& in = theme.input;
    // A disabled field keeps a 1 px line in the fill's colour, so its size matches the enabled
    // field while no outline shows.
    if (!(state & QStyle::State_Enabled))
        return Box{in.fill, in.fill, 1, in.radius};
    if (state & QStyle::State_HasFocus)
        return Box{in.fill, in.focusedBorder, in.focusedBorderWidth, in.focusedRadius};
    return Box{in.fill, in.enabledBorder, 1, in.enabledRadius};
}

// Returns HLine, VLine or NoFrame (0), so callers can test the result as a bool.
int dividerShape(const QWidget* widget) {
    const auto* frame = qobject_cast<const QFrame*>(widget);
    if (!frame)
        return QFrame::NoFrame;
    const int shape = frame->frameShape();
    return shape == QFrame::HLine || shape == QFrame::VLine ? shape : QFrame::NoFrame;
}

// Needs both a QFrame and the kind "card". A plain widget named "card" takes no card look.
bool isCard(const QWidget* widget) {
    return qobject_cast<const QFrame*>(widget) && isKind(widget, "card");
}

// The fill a surface takes behind its children, if any.
std::optional<QColor> surfaceFill(const AppTheme& theme, const QWidget* widget) {
    if (!widget)
        return std::nullopt;
    // Checked in this order: title bar, bottom bar, card, dialog. A dialog given a kind takes that
    // kind's fill.
    if (isKind(widget, "title-bar"))
        return theme.appBar.background;
    if (isKind(widget, "bottom-nav"))
        return theme.bottomNavigation.background;
    if (isCard(widget))
        return theme.card.color;
    if (qobject_cast<const QDialog*>(widget))
        return theme.dialog.background;
    return std::nullopt;
}

const TextStyle* namedTextStyle(const AppTheme& theme, const QString& name) {
    const TextTheme& t = theme.textTheme;
    const std::pair<const char*, const TextStyle*> named[] = {
        {"displayLarge", &t.displayLarge},     {"displayMedium", &t.displayMedium},
        {"displaySmall", &t.displaySmall},     {"headlineLarge", &t.headlineLarge},
        {"headlineMedium", &t.headlineMedium}, {"headlineSmall", &t.headlineSmall},
        {"titleLarge", &t.titleLarge},         {"titleMedium", &t.titleMedium},
        {"titleSmall", &t.titleSmall},         {"bodyLarge", &t.bodyLarge},
        {"bodyMedium", &t.bodyMedium},         {"bodySmall", &t.bodySmall},
        {"labelLarge", &t.labelLarge},         {"labelMedium", &t.labelMedium},
        {"labelSmall", &t.labelSmall}};
    // Unknown or empty names find no style and return nullptr.
    for (const auto& [key, style] : named) {
        if (name == QLatin1String(key))
            return style;
    }
    return nullptr;
}

bool insideDialog(const QWidget* widget) {
    for (const QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (qobject_cast<const QDialog*>(up))
            return true;
    }
    return false;
}

// A label's look, when it has one: the title bar's, or a text style it names.
struct LabelLook {
    std::optional<int> size;
    std::optional<QFont::Weight> weight;
    QColor ink;
};

std::optional<LabelLook> labelLook(const AppTheme& theme, const QWidget* label) {
    // The first match wins: title bar ancestor, then textStyle, then fieldLabel, then dialogText
    // inside a dialog. A label in a title bar that names "bodySmall" still takes the title look.
    if (insideKind(label, "title-bar")) {
        const TextStyle& title = theme.appBar.title;
        return LabelLook{title.size, title.weight, title.color};
    }
    if (const TextStyle* style = namedTextStyle(theme, label->property("textStyle").toString()))
        return LabelLook{style->size, style->weight, style->color};
    const QString fieldLabel = label->property("fieldLabel").toString();
    if (fieldLabel == QLatin1String("true"))
        return LabelLook{std::nullopt, std::nullopt, theme.input.label};
    if (fieldLabel == QLatin1String("floating"))
        return LabelLook{std::nullopt, std::nullopt, theme.input.floatingLabel};
    const QString dialogText = label->property("dialogText").toString();
    if (!dialogText.isEmpty() && insideDialog(label)) {
        // Any dialogText other than "title" or "content", or dialogText outside a dialog, gives no
        // look.
        const TextStyle* style = dialogText == QLatin1String("title")     ? &theme.dialog.title
                                 : dialogText == QLatin1String("content") ? &theme.dialog.content
                                                                          : nullptr;
        if (style)
            return LabelLook{style->size, style->weight, style->color};
    }
    return std::nullopt;
}

// Sets the size and weight of a widget's font and nothing else: the family stays the one the
// widget inherits, so that a new application font still reaches it.
void setFontLook(QWidget* widget, std::optional<int> size, std::optional<QFont::Weight> weight) {
    if (!size && !weight)
        return;
    QFont font = widget->font();
    // Sets a pixel size, not a point size.
    if (size)
        font.setPixelSize(*size);
    if (weight)
        font.setWeight(*weight);
    // Calls setFont only on a real change, including in which fields are set. Polishing the same
    // widget again therefore sets nothing.
    if (font != widget->font() || font.resolveMask() != widget->font().resolveMask())
        widget->setFont(font);
}

// Gives a widget's text roles their ink for the enabled and the disabled state, leaving a role
// the widget set itself as it is; a hint (placeholder) is the ink at hintOpacity, half of it when
// disabled.
void setInk(QWidget* widget, const QColor& ink, const QColor& disabledInk, qreal hintOpacity = 0) {
    // Zero leaves the placeholder role untouched.
    const bool placeholder = hintOpacity > 0;
    const QPalette own = widget->palette();
    QPalette palette = own;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor colour = group == QPalette::Disabled ? disabledInk : ink;
        // Disabled groups take disabledInk; Active and Inactive take ink.
        for (const auto role :
             {QPalette::ButtonText, widget->foregroundRole(), QPalette::WindowText, QPalette::Text}) {
            if (!own.isBrushSet(group, role))
                palette.setColor(group, role, colour);
        }
        // For example, a disabled ink of alpha 255 gives a hint of alpha (255 + 1) / 2 = 128. An
        // enabled ink of alpha 1.0 with hintOpacity 0.6 gives 0.6.
        if (placeholder && !own.isBrushSet(group, QPalette::PlaceholderText)) {
            QColor faded = colour;
            if (group == QPalette::Disabled)
                faded.setAlpha((colour.alpha() + 1) / 2);
            else
                faded.setAlphaF(float(colour.alphaF() * hintOpacity));
            palette.setColor(group, QPalette::PlaceholderText, faded);
        }
    }
    if (palette.resolveMask() != own.resolveMask() || palette != own)
        widget->setPalette(palette);
}

void setFill(QWidget* widget, const QColor& fill) {
    QPalette palette = widget->palette();
    // Unlike setInk, this overwrites the fill roles even when the widget set them itself.
    for (const auto role : {QPalette::Base, QPalette::Button, widget->backgroundRole(), QPalette::Window})
        palette.setColor(role, fill);
    if (palette.resolveMask() != widget->palette().resolveMask() || palette != widget->palette())
        widget->setPalette(palette);
}

// What a widget's own plain paint-through draws: a plain widget, a frame or a dialog paints the
// style's background when it asks for a styled one.
bool takesStyledBackground(const QWidget* widget) {
    // A metaObject equal to QWidget's matches a plain QWidget only, not a subclass of it.
    return widget->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QFrame*>(widget) ||
           qobject_cast<const QDialog*>(widget);
}

// Makes a push button at least as tall as contents of the least height with its style's space
// around them.
void setLeastHeight(QWidget* button, int contentsHeight) {
    // Asks the button's style for a push button with contents 0 wide and contentsHeight tall. This
    // counts the padding and line that style adds. Under AppStyle, 21 with 8 px padding above and
    // below gives 37.
    QStyleOptionButton option;
    option.initFrom(button);
    button->setMinimumHeight(
        button->style()
            ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, contentsHeight), button)
            .height());
}

// Removes the theme's field padding from rect. The line edit contents, text areas and the
// drop-down and spin box contents all use this.
QRect insideField(const AppTheme& theme, const QRect& rect) {
    return rect.marginsRemoved(theme.input.contentPadding);
}

} // namespace

// Fusion is the base style, created here. Only a pointer to theme is kept, so the theme must
// outlive the style.
AppStyle::AppStyle(const AppTheme& theme)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , theme_(&theme) {}

void AppStyle::polish(QWidget* widget) {
    // The base polishes first, so the font and palette set below are applied on top of Fusion's.
    QProxyStyle::polish(widget);
    const AppTheme& theme = *theme_;
    // Buttons return after this block, so a button never gets label, divider, field or surface
    // handling.
    if (const std::optional<ButtonLook> look = buttonLook(theme, widget)) {
        setFontLook(widget, look->fontSize > 0 ? std::optional<int>(look->fontSize) : std::nullopt,
                    look->weight);
        setInk(widget, look->ink, look->disabledInk);
        if (qobject_cast<QPushButton*>(widget)) {
            // A push button is at least as tall as its contents' least height and the space
            // around them: the minimum takes the place of one the button set itself. (A sheet of
            // the button's own that pads it names its own least height.)
            setLeastHeight(widget, look->minHeight);
            // The cap adds the padding and both lines to maxHeight. A chip has no vertical padding
            // and no line, so it is capped at exactly 32.
            if (look->maxHeight >= 0) {
                const int vertical =
                    look->padding.top() + look->padding.bottom() + 2 * look->lineFor(QStyle::State_Enabled);
                widget->setMaximumHeight(look->maxHeight + vertical);
            }
        }
        return;
    }
    if (qobject_cast<QLabel*>(widget)) {
        if (const std::optional<LabelLook> look = labelLook(theme, widget)) {
            setFontLook(widget, look->size, look->weight);
            // A themed label uses one ink whether enabled or not.
            setInk(widget, look->ink, look->ink);
        }
        return;
    }
    if (const int shape = dividerShape(widget)) {
        // Pins the line's thickness. For example, a theme thickness of 1.4 rounds to 1 px.
        const int thickness = qRound(theme.divider.thickness);
        if (shape == QFrame::HLine) {
            widget->setMinimumHeight(thickness);
            widget->setMaximumHeight(thickness);
        } else {
            widget->setMinimumWidth(thickness);
            widget->setMaximumWidth(thickness);
        }
        return;
    }
    if (isField(widget)) {
        const qreal hint = theme.styles.fieldHintOpacity;
        setInk(widget, theme.colorScheme.onSurface, theme.colorScheme.secondary, hint);
        setFill(widget, theme.input.fill);
        // An editable drop-down's own line edit is embedded, so isField rejects it. It gets the
        // field ink here instead.
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
            setInk(combo->lineEdit(), theme.colorScheme.onSurface, theme.colorScheme.secondary, hint);
        return;
    }
    // Only surfaces that paint a styled background get WA_StyledBackground. That is what brings
    // them to drawPrimitive(PE_Widget) for their fill.
    if (surfaceFill(theme, widget) && takesStyledBackground(widget))
        widget->setAttribute(Qt::WA_StyledBackground, true);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_ButtonMargin:
    case PM_ButtonDefaultIndicator:
        // Push buttons lose the press shift, the margin and the default indicator. Other themed
        // buttons lose them only when their look has padding.
        if (qobject_cast<const QPushButton*>(widget))
            return 0;
        if (const auto look = buttonLook(*theme_, widget); look && !look->padding.isNull())
            return 0;
        break;
    case PM_MenuButtonIndicator:
        if (qobject_cast<const QToolButton*>(widget) && buttonLook(*theme_, widget))
            return 0;
        break;
    case PM_DefaultFrameWidth:
        if (dividerShape(widget))
            return 0;
        if (const auto look = buttonLook(*theme_, widget))
            return look->lineFor(option ? option->state : QStyle::State_Enabled);
        if (isField(widget)) {
            // A focused field may draw a wider line, and its frame width grows with it. A disabled
            // field reports 1.
            const Box box = fieldBox(*theme_, option                ? option->state
                                              : widget->isEnabled() ? State_Enabled
                                                                    : State_None);
            return box.lineWidth;
        }
        break;
    case PM_ScrollBarExtent:
        if (qobject_cast<const QScrollBar*>(widget))
            return kScrollBarExtent;
        break;
    case PM_ScrollBarSliderMin:
        if (qobject_cast<const QScrollBar*>(widget))
            return kScrollHandleMin;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    // 0 makes scroll bars always take their own space instead of overlaying the content.
    if (hint == SH_ScrollBar_Transient && qobject_cast<const QScrollBar*>(widget))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
    switch (type) {
    case CT_PushButton:
    case CT_ToolButton:
        if (const auto look = buttonLook(*theme_, widget)) {
            // The contents height is clamped between the look's minimum and maximum. Tool buttons
            // then gain 3 px each way, and the padding and both lines are added. For example, 20
            // px text on a chip becomes 32 px, then 32 + 0 vertical padding.
            QSize s = size.expandedTo(QSize(0, look->minHeight));
            if (look->maxHeight >= 0)
                s.setHeight(std::min(s.height(), look->maxHeight));
            if (type == CT_ToolButton)
                s += QSize(3, 3);
            const int line = look->lineFor(option ? option->state : State_Enabled);
            return s.grownBy(look->padding) + QSize(2 * line, 2 * line);
        }
        break;
    case CT_LineEdit:
        // A spin box's own edit keeps its size, since CT_SpinBox adds the padding for the whole
        // box. A drop-down's edit falls through to Fusion.
        if (isEmbeddedEdit(widget) && qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()))
            return size;
        if (isField(widget))
            return size.grownBy(theme_->input.contentPadding);
        break;
    case CT_ComboBox:
        // A drop-down reserves 16 + 2 px for its arrow and a spin box 16 px for its buttons,
        // before the padding is added.
        if (isField(widget))
            return (size + QSize(kFieldButtonWidth + 2, 0)).grownBy(theme_->input.contentPadding);
        break;
    case CT_SpinBox:
        if (isField(widget))
            return (size + QSize(kFieldButtonWidth, 0)).grownBy(theme_->input.contentPadding);
        break;
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect AppStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    switch (element) {
    case SE_PushButtonContents:
    case SE_PushButtonFocusRect:
        if (const auto look = buttonLook(*theme_, widget); look && qobject_cast<const QPushButton*>(widget)) {
            // The contents sit inside the padding and the line, mirrored for right-to-left by
            // visualRect.
            const int line = look->lineFor(option->state);
            const QRect inside =
                option->rect.marginsRemoved(look->padding + QMargins(line, line, line, line));
            return visualRect(option->direction, option->rect, inside);
        }
        break;
    case SE_PushButtonBevel:
        // The bevel covers the whole button, with no margin left for a default frame.
        if (qobject_cast<const QPushButton*>(widget))
            return option->rect;
        break;
    case SE_LineEditContents:
        if (isField(widget))
            return visualRect(option->direction, option->rect, insideField(*theme_, option->rect));
        break;
    case SE_FrameContents:
    case SE_ShapedFrameContents:
        if (dividerShape(widget))
            return option->rect;
        // The card's contents are inset by card.margin, the same margin its PE_Widget fill and
        // frame leave clear.
        if (isCard(widget)) {
            const int margin = theme_->card.margin;
            return option->rect.adjusted(margin, margin, -margin, -margin);
        }
        if (isTextArea(widget) && isField(widget))
            return visualRect(option->direction, option->rect, insideField(*theme_, option->rect));
        break;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                               const QWidget* widget) const {
    if (control == CC_ScrollBar && qobject_cast<const QScrollBar*>(widget)) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const bool horizontal = bar->orientation == Qt::Horizontal;
            // The groove is the bar less 2 px at each end along its length.
            const QRect groove = horizontal
                                     ? bar->rect.adjusted(kScrollBarEndSpace, 0, -kScrollBarEndSpace, 0)
                                     : bar->rect.adjusted(0, kScrollBarEndSpace, 0, -kScrollBarEndSpace);
            switch (sub) {
            case SC_ScrollBarGroove:
                return groove;
            case SC_ScrollBarAddPage:
            case SC_ScrollBarSubPage:
            case SC_ScrollBarSlider: {
                const int available = horizontal ? groove.width() : groove.height();
                int length = available;
                // The handle length is proportional to the page. For example, 196 px available
                // with range 900 and page 100 gives 100 × 196 / 1000 = 19, which is raised to 26.
                // A range above INT_MAX / 2 also gives 26, and min == max gives the full groove.
                if (bar->maximum != bar->minimum) {
                    const uint range = uint(bar->maximum - bar->minimum);
                    length = int((qint64(bar->pageStep) * available) / (range + uint(bar->pageStep)));
                    if (length < kScrollHandleMin || range > INT_MAX / 2)
                        length = kScrollHandleMin;
                    length = std::min(length, available);
                }
                // The handle's start is its value's position within the space left beside it.
                const int start = (horizontal ? groove.left() : groove.top()) +
                                  sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                          available - length, bar->upsideDown);
                QRect slider = horizontal ? QRect(start, groove.top(), length, groove.height())
                                          : QRect(groove.left(), start, groove.width(), length);
                // The sub page runs from the groove's start to the handle; the add page runs from
                // the handle to the groove's end.
                if (sub == SC_ScrollBarSubPage)
                    slider = QRect(groove.topLeft(), horizontal ? slider.bottomLeft() : slider.topRight());
                else if (sub == SC_ScrollBarAddPage)
                    slider =
                        QRect(horizontal ? slider.topRight() : slider.bottomLeft(), groove.bottomRight());
                return visualRect(bar->direction, groove, slider);
            }
            // There are no arrow buttons: the line controls are zero-sized at the bar's corners.
            case SC_ScrollBarAddLine:
                return QRect(
                    visualRect(bar->direction, bar->rect, QRect(bar->rect.bottomRight(), QSize(0, 0))));
            case SC_ScrollBarSubLine:
                return QRect(visualRect(bar->direction, bar->rect, QRect(bar->rect.topLeft(), QSize(0, 0))));
            default:
                return QRect();
            }
        }
    }
    if ((control == CC_ComboBox || control == CC_SpinBox) && isField(widget)) {
        const Box box = fieldBox(*theme_, option->state);
        // Inside the line, the last 16 px hold the buttons. The contents sit inside the padding,
        // short of those 16 px.
        const QRect inner =
            option->rect.adjusted(box.lineWidth, box.lineWidth, -box.lineWidth, -box.lineWidth);
        const QRect buttons(inner.right() - kFieldButtonWidth + 1, inner.top(), kFieldButtonWidth,
                            inner.height());
        const QRect contents = insideField(*theme_, option->rect).adjusted(0, 0, -kFieldButtonWidth, 0);
        switch (sub) {
        case SC_ComboBoxFrame: // also SC_SpinBoxFrame
            return option->rect;
        // Shared enum values: for a spin box this is the up button, the upper half of the button
        // strip. For example, with a 30 px inner height, up takes the top 15 px and down the rest.
        case SC_ComboBoxEditField: // also SC_SpinBoxUp
            if (control == CC_ComboBox)
                return visualRect(option->direction, option->rect, contents);
            return visualRect(option->direction, option->rect,
                              buttons.adjusted(0, 0, 0, -buttons.height() / 2));
        case SC_ComboBoxArrow: // also SC_SpinBoxDown
            if (control == CC_ComboBox)
                return visualRect(option->direction, option->rect, buttons);
            return visualRect(option->direction, option->rect,
                              buttons.adjusted(0, buttons.height() / 2, 0, 0));
        // This value is distinct, so only spin boxes use it.
        case SC_SpinBoxEditField:
            if (control == CC_SpinBox)
                return visualRect(option->direction, option->rect, contents);
            break;
        default:
            break;
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    switch (element) {
    case PE_Widget:
        if (const std::optional<QColor> fill = surfaceFill(*theme_, widget)) {
            QRect rect = option->rect;
            // A card's fill leaves card.margin unpainted on every side.
            if (isCard(widget))
                rect = rect.marginsRemoved(QMargins(theme_->card.margin, theme_->card.margin,
                                                    theme_->card.margin, theme_->card.margin));
            painter->fillRect(rect, *fill);
            return;
        }
        break;
    case PE_PanelLineEdit:
        if (isEmbeddedEdit(widget))
            return; // the drop-down or spin box around it draws the field
        if (isField(widget)) {
            paintBox(painter, option->rect, fieldBox(*theme_, option->state));
            return;
        }
        break;
    case PE_FrameLineEdit:
        // Fields draw their line as part of the panel, so no separate frame is drawn.
        if (isField(widget) || isEmbeddedEdit(widget))
            return;
        break;
    case PE_PanelButtonCommand:
    case PE_PanelButtonTool:
        if (const auto look = buttonLook(*theme_, widget)) {
            // A label-only look draws nothing behind it but still returns, which keeps Fusion's
            // panel off.
            if (look->paintsPanel)
                paintBox(painter, option->rect, look->boxFor(option->state));
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    switch (element) {
    case CE_PushButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button && qobject_cast<const QPushButton*>(widget)) {
            // Drawn in three steps through proxy(), so each step goes through any style that
            // proxies this one.
            proxy()->drawControl(CE_PushButtonBevel, button, painter, widget);
            QStyleOptionButton contents(*button);
            contents.rect = subElementRect(SE_PushButtonContents, button, widget);
            proxy()->drawControl(CE_PushButtonLabel, &contents, painter, widget);
            if (button->state & State_HasFocus) {
                QStyleOptionFocusRect focus;
                focus.QStyleOption::operator=(*button);
                focus.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
                proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
            return;
        }
        break;
    case CE_PushButtonBevel:
        if (qobject_cast<const QPushButton*>(widget)) {
            paintBox(painter, option->rect, pushButtonLook(*theme_, widget).boxFor(option->state));
            return;
        }
        break;
    case CE_PushButtonLabel:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button && qobject_cast<const QPushButton*>(widget)) {
            // The icon and the text as one group, centred; the text after the icon in the
            // reading direction.
            QPalette palette = button->palette;
            palette.setColor(QPalette::ButtonText, pushButtonLook(*theme_, widget).inkFor(button->state));
            uint flags = Qt::TextShowMnemonic | Qt::AlignVCenter | Qt::AlignHCenter;
            // Hides the mnemonic underline when the style hint says so.
            if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget))
                flags |= Qt::TextHideMnemonic;
            QRect textRect = button->rect;
            if (!button->icon.isNull()) {
                const QIcon::Mode mode = !(button->state & State_Enabled)   ? QIcon::Disabled
                                         : (button->state & State_HasFocus) ? QIcon::Active
                                                                            : QIcon::Normal;
                const QIcon::State state = button->state & State_On ? QIcon::On : QIcon::Off;
                const QPixmap pixmap =
                    button->icon.pixmap(button->iconSize, painter->device()->devicePixelRatio(), mode, state);
                const int pixmapWidth = int(pixmap.width() / pixmap.devicePixelRatio());
                const int pixmapHeight = int(pixmap.height() / pixmap.devicePixelRatio());
                constexpr int kIconSpacing = 4; // as the push button measures its size
                int labelWidth = pixmapWidth;
                const int textWidth =
                    button->fontMetrics.boundingRect(option->rect, int(flags), button->text).width();
                // The group width is the icon, plus the text and 4 px when there is text. For
                // example, an 18 px icon and 60 px text give 82. In a 200 px rect the icon starts
                // at 59 and the text at 81, aligned left.
                if (!button->text.isEmpty())
                    labelWidth += textWidth + kIconSpacing;
                QRect iconRect(textRect.x() + (textRect.width() - labelWidth) / 2,
                               textRect.y() + (textRect.height() - pixmapHeight) / 2, pixmapWidth,
                               pixmapHeight);
                // Mirrors the icon for right-to-left; the text box then ends 4 px before the icon.
                iconRect = visualRect(button->direction, textRect, iconRect);
                flags &= ~uint(Qt::AlignHCenter);
                flags |= Qt::AlignLeft;
                if (button->direction == Qt::RightToLeft)
                    textRect.setRight(iconRect.left() - kIconSpacing);
                else
                    textRect.setLeft(iconRect.left() + iconRect.width() + kIconSpacing);
                painter->drawPixmap(iconRect, pixmap);
            }
            proxy()->drawItemText(painter, textRect, int(flags), palette, button->state & State_Enabled,
                                  button->text, QPalette::ButtonText);
            return;
        }
        break;
    case CE_ShapedFrame:
        if (dividerShape(widget)) {
            // A divider is filled solid in the divider colour, with no shading.
            painter->fillRect(option->rect, theme_->divider.color);
            return;
        }
        if (isCard(widget)) {
            const int margin = theme_->card.margin;
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
                QStyleOptionFrame frameInset(*frame);
                // Fusion draws the card's frame, inset by the margin.
                frameInset.rect = option->rect.adjusted(margin, margin, -margin, -margin);
                QProxyStyle::drawControl(element, &frameInset, painter, widget);
                return;
            }
        }
        if (isTextArea(widget) && isField(widget)) {
            paintBox(painter, option->rect, fieldBox(*theme_, option->state));
            return;
        }
        break;
    case CE_ToolButtonLabel:
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            if (const auto look = buttonLook(*theme_, widget)) {
                QStyleOptionToolButton labelled(*tool);
                // Only the ink changes here; Fusion lays out the icon and text.
                labelled.palette.setColor(QPalette::ButtonText, look->inkFor(tool->state));
                QProxyStyle::drawControl(element, &labelled, painter, widget);
                return;
            }
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    switch (control) {
    case CC_ScrollBar:
        if (qobject_cast<const QScrollBar*>(widget)) {
            // A thin rounded handle on a clear track, with no arrow buttons.
            QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
            handle.adjust(kScrollHandleInset, kScrollHandleInset, -kScrollHandleInset, -kScrollHandleInset);
            paintBox(painter, handle, Box{theme_->colorScheme.outline, QColor(), 0, kScrollHandleRadius});
            return;
        }
        break;
    case CC_ToolButton:
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            if (const auto look = buttonLook(*theme_, widget)) {
                // The panel is painted if the look has one, then the label inside the padding in
                // the state's ink.
                if (look->paintsPanel)
                    paintBox(painter, tool->rect, look->boxFor(tool->state));
                QStyleOptionToolButton label(*tool);
                label.rect = tool->rect.marginsRemoved(look->padding);
                label.palette.setColor(QPalette::ButtonText, look->inkFor(tool->state));
                proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
                return;
            }
        }
        break;
    case CC_ComboBox:
    case CC_SpinBox:
        if (isField(widget)) {
            // The field box comes first, then the arrows in the rects subControlRect gives. A spin
            // box with NoButtons gets no arrows.
            paintBox(painter, option->rect, fieldBox(*theme_, option->state));
            QStyleOption arrow(*option);
            if (control == CC_ComboBox) {
                arrow.rect = subControlRect(control, option, SC_ComboBoxArrow, widget);
                proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
            } else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
                       spin && spin->buttonSymbols != QAbstractSpinBox::NoButtons) {
                arrow.rect = subControlRect(control, option, SC_SpinBoxUp, widget);
                proxy()->drawPrimitive(PE_IndicatorArrowUp, &arrow, painter, widget);
                arrow.rect = subControlRect(control, option, SC_SpinBoxDown, widget);
                proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
            }
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace orvane
