#pragma once

namespace gridlet::platform {

// The app's native plugin classes, by their fully qualified Java names. The desktop back end
// registers its C++ plugins under the same names.
inline constexpr const char* LOGGER_PLUGIN_CLASS = "com.quorvane.logger.LoggerPlugin";
inline constexpr const char* SUPPORT_PLUGIN_CLASS = "com.quorvane.support.KestrelAppSupportPlugin";
inline constexpr const char* AD_BANNER_PLUGIN_CLASS = "com.quorvane.ad.AdBannerPlugin";
inline constexpr const char* CONSENT_PLUGIN_CLASS = "com.quorvane.consent.ConsentPlugin";
inline constexpr const char* REDIST_INTERACTOR_CLASS = "com.quorvane.RedistInteractor";

}  // namespace gridlet::platform
