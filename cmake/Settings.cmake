# Deployment settings. Each is a cache value compiled into one generated source; at run time an
# environment variable of the same name overrides it (the tests and the local run use that).
# The push defaults name a local deployment; a real one sets its own project's values.
# Nothing secret belongs here: keys come from the asset .env or the environment.

set(ORVANE_PUSH_API_KEY "" CACHE STRING "Push service: web API key")
set(ORVANE_PUSH_APP_ID "1:000000000000:desktop:orvane-business-local" CACHE STRING "Push service: app id")
set(ORVANE_PUSH_SENDER_ID "000000000000" CACHE STRING "Push service: messaging sender id")
set(ORVANE_PUSH_PROJECT_ID "orvane-business-local" CACHE STRING "Push service: project id")
set(ORVANE_PUSH_AUTH_DOMAIN "orvane-business-local.firebaseapp.com" CACHE STRING "Push service: auth domain")
set(ORVANE_PUSH_STORAGE_BUCKET "orvane-business-local.appspot.com" CACHE STRING "Push service: storage bucket")
set(ORVANE_PUSH_MEASUREMENT_ID "" CACHE STRING "Push service: measurement id")
set(ORVANE_GEOCODING_URL "https://api.mapbox.com" CACHE STRING "Geocoding service address; /geocoding/v5/mapbox.places/ follows")
set(ORVANE_WEB_MAP_HOST "www.google.com" CACHE STRING "Web map host that answers /maps/search/?api=1&query=lat,lng")
set(ORVANE_MAKER_SITE_URL "https://orvane.af" CACHE STRING "The maker's web site: /privacy, /terms, /support, /about")
set(ORVANE_CHAT_LINK_URL "https://wa.me" CACHE STRING "Messaging click-to-chat address; the support number's digits follow")

set(ORVANE_SETTINGS
  ORVANE_PUSH_API_KEY ORVANE_PUSH_APP_ID ORVANE_PUSH_SENDER_ID ORVANE_PUSH_PROJECT_ID
  ORVANE_PUSH_AUTH_DOMAIN ORVANE_PUSH_STORAGE_BUCKET ORVANE_PUSH_MEASUREMENT_ID
  ORVANE_GEOCODING_URL)
list(APPEND ORVANE_SETTINGS ORVANE_WEB_MAP_HOST ORVANE_MAKER_SITE_URL ORVANE_CHAT_LINK_URL)

set(_rows "")
foreach(name IN LISTS ORVANE_SETTINGS)
  string(REPLACE "\\" "\\\\" value "${${name}}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(APPEND _rows "    {\"${name}\", \"${value}\"},\n")
endforeach()
set(ORVANE_SETTINGS_ROWS "${_rows}")
configure_file(${CMAKE_SOURCE_DIR}/app/config/settings_defaults.cpp.in
               ${CMAKE_BINARY_DIR}/generated/settings_defaults.cpp @ONLY)
