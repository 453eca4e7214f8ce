#pragma once

#include "support/await.h"

#include <infrastructure/services/secure_storage_service.h>
#include <kit/core/storage/secure_store.h>

namespace testsupport {

// Deletes the app's keys and every indexed entry of the keychain service, as a suite's start.
inline void clearKeyring(const QString& service) {
    kit::KeychainSecureStore keychain(service);
    using Keys = orvane::SecureStorageService;
    for (const QString& key :
         {Keys::kAuthToken, Keys::kRefreshToken, Keys::kAuthId, Keys::kDeviceId, Keys::kLastFcmToken})
        await(keychain.remove(key));
    await(keychain.removeAll());
}

} // namespace testsupport
