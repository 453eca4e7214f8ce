#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

namespace kit::http {

// An answer's body as the client hands it on: null when empty, the decoded document when the
// content type names JSON and the bytes parse, else the bytes as text. Never throws; the parser
// keeps its own stack, so any nesting decodes.
nlohmann::json decodeBody(const QByteArray& raw, const QByteArray& contentType);

} // namespace kit::http
