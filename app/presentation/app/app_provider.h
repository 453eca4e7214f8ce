#pragma once

#include <kit/core/support/geohash.h>

#include <QWidget>

#include <functional>
#include <vector>

namespace kit::http {
class HttpClient;
class PlainClient;
} // namespace kit::http

namespace orvane {

// Places the app's repositories and state holders in the lookup tree above its child, the root
// view. Each is made at its first lookup and kept for the run. Every sign-out resets, through the
// sign-in holder, what each holder made so far keeps of the account.
class AppProvider : public QWidget {
    Q_OBJECT
public:
    using Child = std::function<QWidget*(QWidget* parent)>;
    AppProvider(Child child, kit::http::HttpClient& restClient, kit::http::PlainClient& plainClient,
                kit::GeohashEncoder geohash = {}, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

private:
    void provideRepositories(kit::http::HttpClient& restClient, kit::http::PlainClient& plainClient,
                             kit::GeohashEncoder geohash);
    void provideStateHolders();
    // A holder over its repository that forgets the account with clear.
    template <typename Holder, typename Repo> void provideAccountHolder(void (Holder::*clear)());
    void resetAccount();
    QWidget* child_ = nullptr;
    std::vector<std::function<void()>> accountResets_;
};

} // namespace orvane
