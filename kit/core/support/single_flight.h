#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

#include <exception>
#include <memory>
#include <optional>

namespace kit {

class FlightLanded : public QObject {
    Q_OBJECT
signals:
    void landed();
};

// Lets concurrent callers share one run of an asynchronous operation: the first caller starts it,
// callers that arrive while it runs wait for the same result or the same failure. A caller that
// arrives after the run ended starts a new one.
template <typename T> class SingleFlight {
public:
    bool inFlight() const { return bool(current_); }

    template <typename Make> QCoro::Task<T> run(Make make) {
        if (auto flight = current_) {
            co_await qCoro(flight->signal.get(), &FlightLanded::landed);
            if (flight->error)
                std::rethrow_exception(flight->error);
            co_return T(*flight->value); // a copy: QCoro moves from a returned lvalue
        }
        auto flight = std::make_shared<Flight>();
        current_ = flight;
        try {
            flight->value.emplace(co_await make());
        } catch (...) {
            flight->error = std::current_exception();
        }
        current_.reset();
        emit flight->signal->landed();
        if (flight->error)
            std::rethrow_exception(flight->error);
        co_return T(*flight->value);
    }

private:
    struct Flight {
        std::unique_ptr<FlightLanded> signal = std::make_unique<FlightLanded>();
        std::optional<T> value;
        std::exception_ptr error;
    };
    std::shared_ptr<Flight> current_;
};

} // namespace kit
