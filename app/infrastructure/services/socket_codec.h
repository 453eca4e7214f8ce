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

// An untrusted value for a console line: scalars as JSON (a text cut short), a list or an object
// as its first few members, each nested one shown only by its kind, then its size. Never walks
// below the first level, so a value nested a million deep costs what a flat one does.
QString shortJson(const nlohmann::json& value);

// The channel's address carries the access token: every query value and a password of url is
// replaced by "***" wherever it appears in text, raw or percent-encoded.
QString hideUrlSecrets(QString text, const QString& url);

} // namespace orvane
