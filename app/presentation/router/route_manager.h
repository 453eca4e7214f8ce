#pragma once

#include "infrastructure/services/prefs_service.h"

#include <kit/core/router/route_table.h>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// What the redirect rule looks at besides the path.
struct RouteGuardFacts {
    bool languageChosen = false;
    bool signedIn = false;
};

// The redirect rule: the location to go to instead of path (without query), or none to stay.
std::optional<QString> redirectFor(const RouteGuardFacts& facts, const QString& path);
// The paths the rule keeps from a vendor who is signed out.
bool isProtectedPath(const QString& path);

// Every path of the app, the screen each shows and the frame that holds it, with the redirect rule.
// Made by the root view at each rebuild with the signed-in flag of then, which never changes.
class RouteManager {
public:
    explicit RouteManager(bool signedIn, PrefsService& prefs = PrefsService::instance());

    // Made at the first call and kept; starts at _getInitialLocation().
    kit::Router& router();

    // "/" when a language has been chosen, else "/language-selection".
    QString _getInitialLocation() const;
    // A non-empty stored language_code; none, an empty text or a failed read give false.
    bool _hasSelectedLanguage() const;
    std::optional<QString> _redirectManager(const kit::RouteMatch& state) const;
    RouteGuardFacts facts() const;
    bool signedIn() const { return signedIn_; }

    // The route table, frames and screens included.
    static std::vector<kit::RouteSpec> routes();
    // The food of "/food-menu/form/:id": the id parsed as a decimal integer, none when it is not one.
    static std::optional<qint64> foodIdOf(const kit::RouteMatch& match);

    static constexpr int kRedirectLimit = 5;

private:
    bool signedIn_;
    PrefsService& prefs_;
    std::unique_ptr<kit::Router> router_;
};

} // namespace orvane
