// A core file that reaches for a view header, one that needs no widget: must not build.
#include "presentation/utils/initials.h"

QString layerProbeInitials() {
    return orvane::initialsOf(QStringLiteral("Kabul Palace"), 2);
}
