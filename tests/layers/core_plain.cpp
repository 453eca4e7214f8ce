// A core file as it should be: the core's own headers and Qt Core build.
#include "presentation/resources/app_string.h"

#include <kit/core/http/http_client.h>

#include <QObject>

QString layerProbeText() {
    return orvane::AppStrings::ok();
}
