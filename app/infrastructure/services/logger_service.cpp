#include "infrastructure/services/logger_service.h"

namespace orvane {

LoggerService& LoggerService::instance() {
    // Never released: repositories and holders may still log while the process winds down.
    static LoggerService* service = new LoggerService();
    return *service;
}

void LoggerService::debug(const QString& message) const {
    logger_.log(kit::LogLevel::debug, message);
}

void LoggerService::info(const QString& message) const {
    logger_.log(kit::LogLevel::info, message);
}

void LoggerService::warning(const QString& message) const {
    logger_.log(kit::LogLevel::warning, message);
}

void LoggerService::error(const QString& message, const QString& error, const QString& stackTrace) const {
    logger_.log(kit::LogLevel::error, message, error, stackTrace);
}

} // namespace orvane
