#include "kit/core/http/body_decoding.h"

namespace kit::http {

nlohmann::json decodeBody(const QByteArray& raw, const QByteArray& contentType) {
    if (raw.isEmpty())
        return nullptr;
    if (contentType.toLower().contains("json")) {
        auto parsed = nlohmann::json::parse(raw.cbegin(), raw.cend(), nullptr, false);
        if (!parsed.is_discarded())
            return parsed;
    }
    return raw.toStdString();
}

} // namespace kit::http
