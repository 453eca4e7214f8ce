/*
 * Builds, changes and serialises the sign-in parameters. Copies share one UserData pointer, so new
 * details must come in as a new UserData through Changes.
 */
#include "applications/models/params_register.h"

namespace orvane {

ParamsRegister ParamsRegister::init() {
    UserData data;
    data.language = QStringLiteral("fa");
    return ParamsRegister{QString(), 0, std::nullopt, std::make_shared<const UserData>(std::move(data))};
}

ParamsRegister ParamsRegister::copyWith(const Changes& c) const {
    ParamsRegister out = *this;
    out.phoneNumber = c.phoneNumber.value_or(phoneNumber);
    out.otp = c.otp.value_or(otp);
    // Type and details can be set here but never cleared back to none, because an empty change is
    // skipped.
    if (c.type)
        out.type = c.type;
    if (c.userData)
        out.userData = c.userData;
    return out;
}

nlohmann::ordered_json ParamsRegister::toJson() const {
    nlohmann::ordered_json out;
    out["phone_number"] = phoneNumber.toStdString();
    out["otp"] = otp;
    out["type"] = type ? nlohmann::ordered_json(AuthTypeExtension::wireName(*type).toStdString())
                       : nlohmann::ordered_json(nullptr);
    // Without details the body still carries a default UserData: empty texts and coordinates 0.
    out["user_data"] = userData ? userData->toJson() : UserData().toJson();
    out["role"] = 1;
    return out;
}

} // namespace orvane
