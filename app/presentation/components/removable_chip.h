#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QFrame>
#include <QString>

#include <optional>

class QPushButton;

namespace orvane {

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
