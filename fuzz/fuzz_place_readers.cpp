// The geocoding answer readers on any bytes: the first line is the answer's content type, the rest
// its body. A reader may refuse the answer (JsonReadError), never crash or fail otherwise.
#include "refused_or_read.h"

#include <infrastructure/repositories/place_answers.h>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    using fuzzsupport::refusedOrRead;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype end = input.indexOf('\n');
    const QByteArray contentType = end < 0 ? QByteArray() : input.left(end);
    const QByteArray body = end < 0 ? input : input.mid(end + 1);
    refusedOrRead([&] {
        const nlohmann::json answer = placeanswers::parseBody(body, contentType);
        refusedOrRead([&] { (void)placeanswers::readReversePlace(answer).toJson().dump(); });
        refusedOrRead([&] {
            if (const auto place = placeanswers::readSearchPlace(answer, QStringLiteral("kabul")))
                (void)place->toJson().dump();
        });
    });
    return 0;
}
