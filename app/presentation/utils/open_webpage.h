#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

namespace orvane {

class InvalidAddressError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Asks the platform to open an absolute address in an external application (browser, mail,
// telephone or messaging handler). Whether it was opened is not looked at; an address that does
// not parse fails with InvalidAddressError, a refusal of the launcher with kit::ChannelError.
QCoro::Task<> openWebpage(QString address);

} // namespace orvane
