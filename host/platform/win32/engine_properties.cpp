#include "engine_properties.h"

namespace host {

namespace {
// The engine's own name for its assets folder inside the bundle.
constexpr const wchar_t kAssetsFolder[] = L"assets";
} // namespace

EngineProperties::EngineProperties(const std::wstring& bundleFolder, std::vector<std::string> arguments)
    : assetsPath_(bundleFolder + L"\\" + kAssetsFolder)
    , icuDataPath_(bundleFolder + L"\\icudtl.dat")
    , appLibraryPath_(bundleFolder + L"\\app.so")
    , arguments_(std::move(arguments)) {}

KitDesktopEngineProperties EngineProperties::description() const {
    // Rebuilt here so that a copied object never lends the texts of the one it was copied from.
    argv_.clear();
    for (const std::string& argument : arguments_)
        argv_.push_back(argument.c_str());
    KitDesktopEngineProperties properties{};
    properties.assets_path = assetsPath_.c_str();
    properties.icu_data_path = icuDataPath_.c_str();
    properties.app_library_path = appLibraryPath_.c_str();
    properties.entry_point = nullptr;
    // An empty list goes to the engine as no arguments at all.
    properties.entry_point_argc = static_cast<int>(argv_.size());
    properties.entry_point_argv = argv_.empty() ? nullptr : argv_.data();
    properties.gpu_preference = 0;
    properties.ui_thread_policy = 0;
    return properties;
}

} // namespace host
