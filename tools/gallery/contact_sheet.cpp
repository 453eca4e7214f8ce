/*
 * Draws one image of a grid of screenshots: a bold title strip across the top, then eight cells
 * per row, each a scaled thumbnail in a grey frame with its label and width beneath. Each picture
 * is read from its file in the given folder. A file that does not load leaves its cell white, but
 * still framed and labelled.
 */
#include "contact_sheet.h"

#include <QDir>
#include <QFont>
#include <QPainter>

#include <algorithm>

namespace gallery {

namespace {

constexpr int kColumns = 8;
constexpr int kThumbWidth = 220;
constexpr int kThumbHeight = 200;
constexpr int kLabelHeight = 34;
constexpr int kGap = 16;
constexpr int kTitleHeight = 48;

} // namespace

QImage contactSheet(const QString& title, const QString& folder, const QList<Shot>& shots) {
    QList<Shot> ordered = shots;
    // stable_sort keeps shots of equal width in the order they were given.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Shot& a, const Shot& b) { return a.width > b.width; });
    // Rounds up: 17 shots give 3 rows, so the sheet is 16 + 8 × 236 = 1904 wide and 48 + 3 × 250 +
    // 16 = 814 tall; with no shots one empty row is kept, 314 tall.
    const int rows = (int(ordered.size()) + kColumns - 1) / kColumns;
    const int cellWidth = kThumbWidth + kGap;
    const int cellHeight = kThumbHeight + kLabelHeight + kGap;
    QImage sheet(kGap + kColumns * cellWidth, kTitleHeight + std::max(rows, 1) * cellHeight + kGap,
                 QImage::Format_RGB32);
    sheet.fill(QColor(0xF2, 0xF2, 0xF2));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont titleFont = painter.font();
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRect(kGap, 0, sheet.width() - 2 * kGap, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     title);
    QFont labelFont = painter.font();
    labelFont.setPixelSize(12);
    labelFont.setBold(false);
    painter.setFont(labelFont);
    for (int i = 0; i < ordered.size(); ++i) {
        const Shot& shot = ordered.at(i);
        // Shot 9, for example, sits in column 1 of row 1, at x 252 and y 298.
        const QRect cell(kGap + (i % kColumns) * cellWidth, kTitleHeight + (i / kColumns) * cellHeight,
                         kThumbWidth, kThumbHeight);
        painter.fillRect(cell, Qt::white);
        const QImage picture(QDir(folder).filePath(shot.file));
        if (!picture.isNull()) {
            // Fits the picture inside the 220 by 200 cell without distortion; the next call
            // centres it, leaving white bands on the shorter side.
            const QImage thumb = picture.scaled(cell.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(cell.x() + (cell.width() - thumb.width()) / 2,
                              cell.y() + (cell.height() - thumb.height()) / 2, thumb);
        }
        painter.setPen(QColor(0xBD, 0xBD, 0xBD));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        // Starts two pixels under the cell's last row and wraps long labels within the 34-pixel
        // strip.
        const QRect label(cell.x(), cell.bottom() + 2, cell.width(), kLabelHeight);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         QStringLiteral("%1 (%2)").arg(shot.label).arg(shot.width));
    }
    return sheet;
}

} // namespace gallery
