// The kit's readers of outside input on any bytes: the HTTP body decoding (the first line is the
// answer's content type, the rest its body) and the ".env" reader. Neither may crash or throw, and
// describing a decoded body stays short whatever its nesting.
#include <domain/json_read.h>
#include <kit/core/http/body_decoding.h>
#include <kit/core/support/dotenv.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype end = input.indexOf('\n');
    const QByteArray contentType = end < 0 ? QByteArray() : input.left(end);
    const QByteArray body = end < 0 ? input : input.mid(end + 1);
    const nlohmann::json decoded = kit::http::decodeBody(body, contentType);
    // Only an empty body or the JSON text "null" decodes to null.
    if (body.isEmpty() != decoded.is_null() && body.trimmed() != "null")
        std::abort();
    if (orvane::jsonread::describe(decoded).size() > 128)
        std::abort();
    const auto env = kit::parseDotEnv(QString::fromUtf8(input));
    for (auto it = env.cbegin(); it != env.cend(); ++it) {
        if (it.key().isEmpty() || it.key() != it.key().trimmed())
            std::abort();
    }
    return 0;
}
