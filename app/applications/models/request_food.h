#pragma once

#include "applications/models/form_files.h"
#include "domain/food/food.h"

#include <kit/core/http/request.h>
#include <kit/core/support/picked_file.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

// A food to create or change, with the picture picked for it. No value equality.
struct RequestFood {
    Food food;
    std::optional<kit::PickedFile> image;

    // The food's fields as texts in the writer's order (none as an empty text), then, when a
    // picture was picked, its bytes (loaded and shrunk to at most 100 KB through files) as the file
    // "image".
    // Throws when the picture cannot be loaded.
    QCoro::Task<kit::http::MultipartForm> toFormData(FormFiles files) const;

    static constexpr int kImageMaxSizeKB = 100;
};

// The fields of a food as the form writes them.
kit::http::MultipartForm foodFormFields(const Food& food);

} // namespace orvane
