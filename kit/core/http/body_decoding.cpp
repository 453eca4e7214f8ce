#include "kit/core/http/body_decoding.h"

namespace kit::http {

nlohmann::json decodeBody(const QByteArray& raw, const QByteArray& contentType) {
    if (raw.isEmpty())
        return nullptr;
    // The JSON reader ends its input at a NUL byte, so "{}\0junk" would pass as "{}"; a raw NUL is
    // never valid JSON text, and such a body stays text.
    if (contentType.toLower().contains("json") && !raw.contains('\0')) {
        auto parsed = nlohmann::json::parse(raw.cbegin(), raw.cend(), nullptr, false);
        if (!parsed.is_discarded())
            return parsed;
    }
    return raw.toStdString();
}

} // namespace kit::http
