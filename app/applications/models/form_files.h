#pragma once

#include <kit/core/support/picked_file.h>

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <functional>

namespace orvane {

// How a request form gets its files: load reads a picked file's bytes, shrink makes a picture at
// most maxSizeKB large. Whoever sends the form passes them (the repositories pass the platform's,
// platformFormFiles()), so that the records do no file or image work of their own.
struct FormFiles {
    std::function<QCoro::Task<QByteArray>(kit::PickedFile file)> load;
    std::function<QCoro::Task<QByteArray>(QByteArray bytes, int maxSizeKB)> shrink;
};

} // namespace orvane
