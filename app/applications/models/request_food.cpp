#include "applications/models/request_food.h"

#include "infrastructure/services/image_utils.h"

namespace orvane {

namespace {

// A form field's text: integers in decimal, flags as true or false, none as an empty text.
QString fieldText(const nlohmann::ordered_json& value) {
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

kit::http::MultipartForm foodFormFields(const Food& food) {
    kit::http::MultipartForm form;
    const auto fields = food.toJson(); // items() of a temporary would dangle
    for (const auto& [key, value] : fields.items())
        form.addField(QString::fromStdString(key), fieldText(value));
    return form;
}

QCoro::Task<kit::http::MultipartForm> RequestFood::toFormData(PictureShrinker shrink) const {
    kit::http::MultipartForm form = foodFormFields(food);
    if (image) {
        const QByteArray bytes = co_await loadPlatformFileBytes(*image);
        const QByteArray small = co_await shrink(bytes, kImageMaxSizeKB);
        form.addFile(QStringLiteral("image"), image->name, small);
    }
    co_return form;
}

} // namespace orvane
