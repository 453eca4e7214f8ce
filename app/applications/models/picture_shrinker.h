#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <functional>

namespace orvane {

// Makes a picture's bytes at most maxSizeKB large. The request forms take one from whoever sends
// them (the repositories pass the image service's), so that the records do no image work.
using PictureShrinker = std::function<QCoro::Task<QByteArray>(QByteArray bytes, int maxSizeKB)>;

} // namespace orvane
