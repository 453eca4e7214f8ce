#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// What one text frame of the realtime channel carries: its decoded JSON value of any kind, or the
// error text for the message stream.
struct DecodedFrame {
    nlohmann::json value;
    QString error; // empty when the frame decoded
    bool ok() const { return error.isEmpty(); }
};
DecodedFrame decodeTextFrame(const QString& text);

// The channel's address carries the access token: every query value and a password of url is
// replaced by "***" wherever it appears in text, raw or percent-encoded.
QString hideUrlSecrets(QString text, const QString& url);

} // namespace orvane
