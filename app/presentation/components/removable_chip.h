#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QFrame>
#include <QString>

#include <optional>

class QAbstractButton;

namespace orvane {

class PillButton;

// A rounded chip with a label and a delete mark; the label and the mark act apart.
class RemovableChip : public QFrame {
    Q_OBJECT
public:
    RemovableChip(const QString& text, std::optional<kit::Glyph> leading, QWidget* parent = nullptr);

    QAbstractButton* body() const;
    QAbstractButton* removeButton() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PillButton* body_;
    PillButton* remove_;
};

} // namespace orvane
