#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

// The pieces the menu, food form and discount views are made of.

// A white card with rounded corners and a column for its content.
QFrame* menuCard(QWidget* parent, const char* objectName, int radius = 16);
QVBoxLayout* cardColumn(QFrame* card, int margin = 16, int spacing = 12);
QLabel* cardTitle(const QString& text, QWidget* parent, int size = 17);
// Wrapped secondary text, cut to maxLines lines when given.
QLabel* cardText(const QString& text, QWidget* parent, int maxLines = 0);
// A button with a glyph in front; style is the theme's look ("", "outlined", "text", "tonal").
QPushButton* glyphButton(kit::Glyph glyph, const QString& text, const QString& style, QWidget* parent,
                         QColor color = QColor());

// A rounded chip with a label and a delete mark; the label and the mark act apart.
class RemovableChip : public QFrame {
    Q_OBJECT
public:
    RemovableChip(const QString& text, std::optional<kit::Glyph> leading, QWidget* parent = nullptr);
    QPushButton* body() const { return body_; }
    QPushButton* removeButton() const { return remove_; }

private:
    QPushButton* body_;
    QPushButton* remove_;
};

} // namespace orvane
