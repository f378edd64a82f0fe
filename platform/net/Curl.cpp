/*
 * Runs libcurl's global initialization exactly once per process, whichever thread calls first.
 */
#include "platform/net/Curl.h"

#include <curl/curl.h>
#include <mutex>

namespace Net {

void initialize()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace Net
