#pragma once

#include "domain/food/food.h"

#include <kit/http/request.h>
#include <kit/support/picked_file.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

// A food to create or change, with the picture picked for it. No value equality.
struct RequestFood {
    Food food;
    std::optional<kit::PickedFile> image;

    // The food's fields as texts in the writer's order (none as an empty text), then, when a
    // picture was picked, its bytes compressed to at most 100 KB as the file "image". Throws when
    // the picture cannot be loaded.
    QCoro::Task<kit::http::MultipartForm> toFormData() const;

    static constexpr int kImageMaxSizeKB = 100;
};

// The fields of a food as the form writes them.
kit::http::MultipartForm foodFormFields(const Food& food);

} // namespace orvane
