/*
 * Finds the category list of a menu answer, looking at it in place without copying it.
 */
#include "infrastructure/repositories/menu_answers.h"

namespace orvane::menuanswers {

const nlohmann::json* categoryList(const nlohmann::json& body) {
    const nlohmann::json* list = &body;
    // A "categories" that is not a list fails, but a body of any other shape gives nullptr; for
    // example, {"x":1} gives nullptr.
    if (const nlohmann::json* inner = body.is_object() ? jsonread::field(body, "categories") : nullptr) {
        list = inner;
        if (!list->is_array())
            throw JsonReadError(std::string("\"categories\": expected a list, got ") + list->type_name());
    }
    return list->is_array() ? list : nullptr;
}

} // namespace orvane::menuanswers
