#pragma once

// libcurl's process-wide start. Every user of libcurl in platform/net (HTTP requests, mail)
// goes through here, so that curl_global_init runs once. Call initialize() in main() before any
// thread starts; the users call it as well, where it does nothing after the first time.
namespace Net {

void initialize();

} // namespace Net
