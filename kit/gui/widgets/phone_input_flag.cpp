#include "kit/gui/widgets/phone_input_flag.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <array>

namespace kit {

namespace {

enum class Emblem { none, disc, crescentAndStar, wheel, afghanSeal, iranianSeal };

struct Band {
    QRgb color = 0;
    int weight = 0; // 0: no band
};

// A flag as bands across its length (vertical) or stacked (horizontal), an optional band along the
// hoist over the whole height, and one emblem.
struct Design {
    const char* iso;
    Qt::Orientation orientation;
    std::array<Band, 3> bands;
    QRgb hoist = 0;
    Emblem emblem = Emblem::none;
    QRgb emblemColor = 0;
};

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;

// Only flags that these few shapes draw faithfully; the others show their code.
const Design kDesigns[] = {
    {"AF", Qt::Vertical, {{{kBlack, 1}, {0xD32011, 1}, {0x007A36, 1}}}, 0, Emblem::afghanSeal, kWhite},
    {"PK", Qt::Vertical, {{{0x01411C, 1}}}, kWhite, Emblem::crescentAndStar, kWhite},
    {"IR", Qt::Horizontal, {{{0x239F40, 1}, {kWhite, 1}, {0xDA0000, 1}}}, 0, Emblem::iranianSeal, 0xDA0000},
    {"IN", Qt::Horizontal, {{{0xFF9933, 1}, {kWhite, 1}, {0x138808, 1}}}, 0, Emblem::wheel, 0x000080},
    {"TR", Qt::Vertical, {{{0xE30A17, 1}}}, 0, Emblem::crescentAndStar, kWhite},
    {"JP", Qt::Vertical, {{{kWhite, 1}}}, 0, Emblem::disc, 0xBC002D},
    {"BD", Qt::Vertical, {{{0x006A4E, 1}}}, 0, Emblem::disc, 0xF42A41},
    {"AE", Qt::Horizontal, {{{0x00732F, 1}, {kWhite, 1}, {kBlack, 1}}}, 0xFF0000},
    {"DE", Qt::Horizontal, {{{kBlack, 1}, {0xDD0000, 1}, {0xFFCE00, 1}}}},
    {"NL", Qt::Horizontal, {{{0xAE1C28, 1}, {kWhite, 1}, {0x21468B, 1}}}},
    {"RU", Qt::Horizontal, {{{kWhite, 1}, {0x0039A6, 1}, {0xD52B1E, 1}}}},
    {"HU", Qt::Horizontal, {{{0xCE2939, 1}, {kWhite, 1}, {0x477050, 1}}}},
    {"BG", Qt::Horizontal, {{{kWhite, 1}, {0x00966E, 1}, {0xD62612, 1}}}},
    {"EE", Qt::Horizontal, {{{0x0072CE, 1}, {kBlack, 1}, {kWhite, 1}}}},
    {"LT", Qt::Horizontal, {{{0xFDB913, 1}, {0x006A44, 1}, {0xC1272D, 1}}}},
    {"LU", Qt::Horizontal, {{{0xEA141D, 1}, {kWhite, 1}, {0x51ADDA, 1}}}},
    {"AT", Qt::Horizontal, {{{0xC8102E, 1}, {kWhite, 1}, {0xC8102E, 1}}}},
    {"AM", Qt::Horizontal, {{{0xD90012, 1}, {0x0033A0, 1}, {0xF2A800, 1}}}},
    {"YE", Qt::Horizontal, {{{0xCE1126, 1}, {kWhite, 1}, {kBlack, 1}}}},
    {"SL", Qt::Horizontal, {{{0x1EB53A, 1}, {kWhite, 1}, {0x0072C6, 1}}}},
    {"GA", Qt::Horizontal, {{{0x009E60, 1}, {0xFCD116, 1}, {0x3A75C4, 1}}}},
    {"CO", Qt::Horizontal, {{{0xFCD116, 2}, {0x003893, 1}, {0xCE1126, 1}}}},
    {"UA", Qt::Horizontal, {{{0x0057B7, 1}, {0xFFD700, 1}}}},
    {"PL", Qt::Horizontal, {{{kWhite, 1}, {0xDC143C, 1}}}},
    {"ID", Qt::Horizontal, {{{0xFF0000, 1}, {kWhite, 1}}}},
    {"MC", Qt::Horizontal, {{{0xCE1126, 1}, {kWhite, 1}}}},
    {"FR", Qt::Vertical, {{{0x0055A4, 1}, {kWhite, 1}, {0xEF4135, 1}}}},
    {"IT", Qt::Vertical, {{{0x009246, 1}, {kWhite, 1}, {0xCE2B37, 1}}}},
    {"IE", Qt::Vertical, {{{0x169B62, 1}, {kWhite, 1}, {0xFF883E, 1}}}},
    {"BE", Qt::Vertical, {{{kBlack, 1}, {0xFDDA24, 1}, {0xEF3340, 1}}}},
    {"RO", Qt::Vertical, {{{0x002B7F, 1}, {0xFCD116, 1}, {0xCE1126, 1}}}},
    {"TD", Qt::Vertical, {{{0x002664, 1}, {0xFECB00, 1}, {0xC60C30, 1}}}},
    {"ML", Qt::Vertical, {{{0x14B53A, 1}, {0xFCD116, 1}, {0xCE1126, 1}}}},
    {"GN", Qt::Vertical, {{{0xCE1126, 1}, {0xFCD116, 1}, {0x009460, 1}}}},
    {"CI", Qt::Vertical, {{{0xF77F00, 1}, {kWhite, 1}, {0x009E60, 1}}}},
    {"NG", Qt::Vertical, {{{0x008751, 1}, {kWhite, 1}, {0x008751, 1}}}},
    {"PE", Qt::Vertical, {{{0xD91023, 1}, {kWhite, 1}, {0xD91023, 1}}}},
};

const Design* designOf(const QString& isoCode) {
    for (const Design& design : kDesigns)
        if (isoCode.compare(QLatin1String(design.iso), Qt::CaseInsensitive) == 0)
            return &design;
    return nullptr;
}

QPainterPath star(QPointF centre, qreal radius) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? radius : radius * 0.382;
        const qreal angle = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF point = centre + QPointF(r * qCos(angle), r * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// A crescent opening towards the fly, tilted by tilt degrees (positive: its opening looks up), with
// a star in the opening. centre and radius are the outer circle's.
void crescentAndStar(QPainter& p, QPointF centre, qreal radius, qreal tilt, QColor color) {
    const qreal angle = qDegreesToRadians(-tilt);
    const QPointF towardsOpening(qCos(angle), qSin(angle));
    QPainterPath outer;
    outer.addEllipse(centre, radius, radius);
    QPainterPath inner;
    inner.addEllipse(centre + towardsOpening * radius * 0.25, radius * 0.8, radius * 0.8);
    p.fillPath(outer.subtracted(inner), color);
    p.fillPath(star(centre + towardsOpening * radius * 0.95, radius * 0.42), color);
}

// The seal of the black, red and green flag, as it reads at this size: a wreath open at the foot
// around a domed hall.
void afghanSeal(QPainter& p, QPointF centre, qreal h, QColor color) {
    const qreal r = h * 0.21;
    QPen pen(color, qMax<qreal>(0.9, h * 0.05));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF ring(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // Qt's angles run counter-clockwise from three o'clock, in sixteenths of a degree.
    p.drawArc(ring, -60 * 16, 150 * 16);
    p.drawArc(ring, 90 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    const qreal w = r * 1.0;
    const QRectF hall(centre.x() - w / 2, centre.y() - r * 0.05, w, r * 0.6);
    QPainterPath shape;
    shape.addRect(hall);
    shape.addEllipse(QPointF(centre.x(), hall.top()), w * 0.32, w * 0.32);
    p.fillPath(shape, color);
}

// The red seal of the green, white and red flag: a blade between two pairs of crescents.
void iranianSeal(QPainter& p, QPointF centre, qreal h, QColor color) {
    const qreal r = h * 0.13;
    QPen pen(color, qMax<qreal>(0.7, h * 0.035));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF ring(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    p.drawArc(ring, 110 * 16, 140 * 16);
    p.drawArc(ring, -70 * 16, 140 * 16);
    p.drawLine(QPointF(centre.x(), centre.y() - r * 1.1), QPointF(centre.x(), centre.y() + r * 1.1));
}

void wheel(QPainter& p, QPointF centre, qreal h, QColor color) {
    const qreal r = h * 0.13;
    p.setPen(QPen(color, qMax<qreal>(0.6, h * 0.03)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(centre, r * 0.3, r * 0.3);
}

} // namespace

bool PhoneInputFlag::has(const QString& isoCode) {
    return designOf(isoCode) != nullptr;
}

bool PhoneInputFlag::paint(QPainter& p, const QRectF& box, const QString& isoCode) {
    const Design* design = designOf(isoCode);
    if (!design)
        return false;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal w = box.width();
    const qreal h = box.height();
    QRectF field = box;
    if (design->hoist) {
        const QRectF hoist(box.left(), box.top(), w / 4, h);
        p.fillRect(hoist, QColor(design->hoist));
        field.setLeft(hoist.right());
    }
    int total = 0;
    for (const Band& band : design->bands)
        total += band.weight;
    qreal at = 0;
    for (const Band& band : design->bands) {
        if (band.weight == 0)
            continue;
        const qreal share = qreal(band.weight) / total;
        // Bands overlap by a hair so that no seam of the background shows between them.
        const QRectF rect = design->orientation == Qt::Vertical
                                ? QRectF(field.left() + at * field.width(), field.top(),
                                         share * field.width() + 0.5, field.height())
                                : QRectF(field.left(), field.top() + at * field.height(), field.width(),
                                         share * field.height() + 0.5);
        p.fillRect(rect.intersected(field), QColor(band.color));
        at += share;
    }
    const QColor ink(design->emblemColor);
    switch (design->emblem) {
    case Emblem::none:
        break;
    case Emblem::disc: {
        // Japan's disc is centred and three fifths of the height; Bangladesh's sits towards the hoist.
        const bool centred = isoCode.compare(QLatin1String("JP"), Qt::CaseInsensitive) == 0;
        const QPointF centre(box.left() + w * (centred ? 0.5 : 0.45), box.center().y());
        const qreal radius = centred ? h * 0.3 : w * 0.2;
        p.setBrush(ink);
        p.drawEllipse(centre, radius, radius);
        break;
    }
    case Emblem::crescentAndStar:
        if (design->hoist) // a crescent in the middle of the field, looking to the upper fly
            crescentAndStar(p, QPointF(field.center().x() - h * 0.05, field.center().y() + h * 0.02), h * 0.3,
                            40, ink);
        else // the crescent near the hoist, its opening to the fly
            crescentAndStar(p, QPointF(box.left() + h * 0.5, box.center().y()), h * 0.25, 0, ink);
        break;
    case Emblem::wheel:
        wheel(p, box.center(), h, ink);
        break;
    case Emblem::afghanSeal:
        afghanSeal(p, box.center(), h, ink);
        break;
    case Emblem::iranianSeal:
        iranianSeal(p, box.center(), h, ink);
        break;
    }
    p.restore();
    return true;
}

} // namespace kit
