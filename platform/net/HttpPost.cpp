/*
 * Sends one POST on a fresh libcurl easy handle and returns when the transfer ends. collect
 * gathers the answer into a buffer, and abandon polls the optional stop flag through curl's
 * progress callback. The header list and the handle are released by unique_ptr on every return
 * path.
 */
#include "platform/net/HttpPost.h"

#include "platform/net/Curl.h"

#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace Net {

namespace {

// Write callback: appends each chunk to the QByteArray given as WRITEDATA and reports every byte
// consumed; a smaller count would make curl fail the transfer.
size_t collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// A non-zero return makes curl abort with CURLE_ABORTED_BY_CALLBACK, which httpPost reports as a
// failure.
int abandon(void *stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return stop && static_cast<const std::atomic<bool> *>(stop)->load() ? 1 : 0;
}

} // namespace

bool httpPost(const HttpPostRequest &request, HttpResponse *response, QString *error)
{
    initialize();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        if (error)
            *error = QStringLiteral("HTTP isteği hazırlanamadı.");
        return false;
    }
    const QByteArray url = request.url.trimmed().toUtf8();
    curl_slist *lines = nullptr;
    lines = curl_slist_append(lines, QByteArray("Content-Type: " + request.contentType).constData());
    for (const QByteArray &h : request.headers)
        lines = curl_slist_append(lines, h.constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(lines, curl_slist_free_all);

    QByteArray answer;
    char reason[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // safe on worker threads
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl does not copy POSTFIELDS, so request.body has to outlive curl_easy_perform. The
    // explicit size lets a body with zero bytes go out whole.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
    // Progress callbacks are off by default in curl and are turned on only when there is a stop
    // flag to poll.
    if (request.stop) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, abandon);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(request.stop));
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    // The status is read even after a failure; it stays 0 when no response arrived.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (response) {
        response->status = int(status);
        response->body = answer;
    }
    if (rc != CURLE_OK) {
        if (error) {
            // curl's detailed message from the error buffer is preferred to the generic text for
            // the code. The address is shown without its user info.
            const QString neden = reason[0] ? QString::fromUtf8(reason) : QString::fromUtf8(curl_easy_strerror(rc));
            const QString adres = QUrl(request.url.trimmed()).toDisplayString(QUrl::RemoveUserInfo);
            *error = QStringLiteral("%1 adresine ulaşılamadı: %2").arg(adres, neden);
        }
        return false;
    }
    return true;
}

} // namespace Net
