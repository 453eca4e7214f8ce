// A core file as it should be: the core's own headers and Qt Core build.
#include "presentation/resources/app_string.h"

#include <kit/http/http_client.h>

#include <QObject>

QString layerProbeText() {
    return orvane::AppStrings::ok();
}
