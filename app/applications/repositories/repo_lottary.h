#pragma once

#include "domain/lottary/lottary.h"
#include "domain/lottary/lottary_food.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <utility>

namespace orvane {

// The vendor's food lotteries on the service. Every operation fails with an AppException holding
// its own translated text.
class RepoLottary {
public:
    virtual ~RepoLottary() = default;

    virtual QCoro::Task<QList<Lottary>> fetchLottaries() = 0;
    virtual QCoro::Task<> createLottary(Lottary lottary) = 0;
    virtual QCoro::Task<> deleteLottary(qint64 id) = 0;
    // The foods that may be raffled and the most a raffled food may cost.
    virtual QCoro::Task<std::pair<QList<LottaryFood>, qint64>> fetchLottaryFoods() = 0;
};

} // namespace orvane
