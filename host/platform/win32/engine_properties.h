#pragma once

#include <kit/gui/engine/desktop_api.h>

#include <string>
#include <vector>

namespace host {

// The engine start parameters, owned: the bundle paths below one folder and the entry point's
// arguments. description() lends them to the engine until the object changes or goes.
class EngineProperties {
public:
    EngineProperties(const std::wstring& bundleFolder, std::vector<std::string> arguments);
    KitDesktopEngineProperties description() const;
    const std::vector<std::string>& arguments() const { return arguments_; }

private:
    std::wstring assetsPath_;
    std::wstring icuDataPath_;
    std::wstring appLibraryPath_;
    std::vector<std::string> arguments_;
    mutable std::vector<const char*> argv_;
};

} // namespace host
