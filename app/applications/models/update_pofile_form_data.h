#pragma once

#include <QString>

#include <optional>

namespace orvane {

// A profile update: only the fields that are set are sent.
struct UpdatePofileFormData {
    std::optional<QString> name;
    std::optional<QString> picturePath; // local path of a picked picture
    std::optional<QString> language;    // a language code
};

} // namespace orvane
