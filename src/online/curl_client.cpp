/*
 * Implements the network client on libcurl. The HTTP probe and GET each use a one-shot handle,
 * while an FTP session keeps one handle, and with it one connection, for all its requests. Every
 * FTP request goes through Prepare, which resets the handle and sets the URL, login and time-outs
 * again before the request adds its own options; transfers attach a progress state through Watch.
 * Write callbacks stop a transfer by returning a short count when a size limit would be passed.
 * Upload, Download and Command fail until Connect has made a handle.
 */
#include "online/curl_client.h"

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "platform/files.h"

namespace songdisk {
namespace {

// More than any answer or page of the server can need: a larger body is refused.
constexpr std::size_t kMaxBody = 16 * 1024 * 1024;

void GlobalInit() {
    static std::once_flag once;
    // libcurl's global setup must run before any handle is made, and call_once keeps it to one run
    // however many clients are made, even from several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void AppendEscaped(std::string& out, unsigned char c) {
    // Each byte becomes "%" and two upper-case hex digits, so a space, 0x20, gives "%20".
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// A request target as given, but for the bytes that cannot stand in a request line.
std::string EscapeTarget(std::string_view target) {
    std::string out;
    for (char ch : target) {
        const auto c = static_cast<unsigned char>(ch);
        // Control bytes, space, DEL, bytes of 0x80 and up (such as Big5) and the listed delimiters
        // are escaped. '/', '?', '&' and '=' stay, so a path keeps its query, and '#' is escaped
        // so it cannot start a fragment.
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
            c == '`' || c == '{' || c == '|' || c == '}' || c == '#')
            AppendEscaped(out, c);
        else
            out += ch;
    }
    return out;
}

// A file name as one path step of a URL: every byte but the unreserved ones escaped.
std::string EscapeName(CURL* h, std::string_view name) {
    // Unlike EscapeTarget, this also escapes '/', so the whole name stays one path step under the
    // root.
    char* escaped = curl_easy_escape(h, name.data(), static_cast<int>(name.size()));
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const std::size_t n = size * count;
    // A short count makes libcurl end the transfer with a write error, so Get returns nothing for
    // a body over 16 MiB.
    if (body->size() + n > kMaxBody) return 0;  // stops the transfer
    body->append(data, n);
    return n;
}

// Where a download goes: the temporary file, and how much it may take.
struct DownloadSink {
    std::FILE* file = nullptr;
    std::uint64_t written = 0;
    std::uint64_t limit = 0;
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<DownloadSink*>(user);
    const std::size_t n = size * count;
    // written never passes limit, so the subtraction cannot wrap. A chunk that would pass the
    // limit stops the transfer before any of it is written.
    if (n > sink->limit - sink->written) return 0;  // stops the transfer
    sink->written += n;
    return std::fwrite(data, 1, n, sink->file);
}

std::size_t ReadFromFile(char* data, std::size_t size, std::size_t count, void* user) {
    // Returns bytes rather than items; 0 at end of file tells libcurl the upload is over.
    return std::fread(data, size, count, static_cast<std::FILE*>(user)) * size;
}

struct ProgressState {
    const TransferProgress* report = nullptr;
    bool upload = false;
    int last = -1;
};

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
               curl_off_t ulnow) {
    auto* state = static_cast<ProgressState*>(user);
    const curl_off_t total = state->upload ? ultotal : dltotal;
    const curl_off_t now = state->upload ? ulnow : dlnow;
    // A total of 0 or less means the size is not known, so nothing is reported; returning 0 lets
    // the transfer go on.
    if (total <= 0 || !state->report || !*state->report) return 0;
    // Example: 512 of 2048 bytes gives 25. The report runs only when the percentage changes, and
    // the initial -1 lets the first one, even 0, through.
    const int percent = static_cast<int>(now * 100 / total);
    if (percent != state->last) {
        state->last = percent;
        (*state->report)(percent);
    }
    return 0;
}

// Owns one easy handle for one HTTP request and cleans it up on scope exit; copying is deleted so
// no handle is cleaned up twice.
class Easy {
public:
    Easy() : h_(curl_easy_init()) {}
    ~Easy() {
        if (h_) curl_easy_cleanup(h_);
    }
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;
    CURL* get() const { return h_; }

private:
    CURL* h_;
};

long Seconds(int ms) {
    // Rounds milliseconds up to whole seconds, with at least 1, for options that take seconds:
    // 1500 gives 2, and 0 or less gives 1.
    return ms <= 0 ? 1 : (ms + 999) / 1000;
}

class CurlFtpSession final : public FtpSession {
public:
    explicit CurlFtpSession(FtpEndpoint endpoint) : ep_(std::move(endpoint)) {}
    ~CurlFtpSession() override { Disconnect(); }

    // Any earlier handle is dropped first, so connecting again starts a fresh connection.
    bool Connect() override {
        Disconnect();
        h_ = curl_easy_init();
        if (!h_) return false;
        Prepare(std::string());
        // With no transfer and the bare root path, the request only connects and logs in, leaving
        // the connection in the handle for the next request.
        curl_easy_setopt(h_, CURLOPT_NOBODY, 1L);
        return curl_easy_perform(h_) == CURLE_OK;
    }

    bool Upload(const std::filesystem::path& local, std::string_view remote,
                const TransferProgress& progress) override {
        if (!h_) return false;
        std::FILE* f = std::fopen(local.c_str(), "rb");
        if (!f) return false;
        const auto size = FileSize(local);
        // A size that cannot be read or that exceeds maxBytes fails before anything is sent.
        if (!size || *size > ep_.maxBytes) {
            std::fclose(f);
            return false;
        }
        Prepare(remote);
        ProgressState state{&progress, true};
        curl_easy_setopt(h_, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h_, CURLOPT_READFUNCTION, ReadFromFile);
        curl_easy_setopt(h_, CURLOPT_READDATA, f);
        curl_easy_setopt(h_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size.value_or(0)));
        Watch(state);
        const bool ok = curl_easy_perform(h_) == CURLE_OK;
        std::fclose(f);
        return ok;
    }

    bool Download(std::string_view remote, const std::filesystem::path& local,
                  const TransferProgress& progress) override {
        if (!h_) return false;
        // Bytes go to a temporary file beside the target, so the target is replaced only by a
        // rename after a whole, cleanly closed download.
        const std::filesystem::path temp = TempBeside(local);
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) return false;
        Prepare(remote);
        ProgressState state{&progress, false};
        // The sink's limit catches a download whose size the server does not announce.
        DownloadSink sink{f, 0, ep_.maxBytes};
        curl_easy_setopt(h_, CURLOPT_WRITEFUNCTION, WriteToFile);
        curl_easy_setopt(h_, CURLOPT_WRITEDATA, &sink);
        // A size the server announces is refused before any byte comes.
        curl_easy_setopt(h_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ep_.maxBytes));
        Watch(state);
        bool ok = curl_easy_perform(h_) == CURLE_OK;
        // fclose runs first, so the file is closed even after a failed transfer, and a close error
        // also counts as failure.
        ok = std::fclose(f) == 0 && ok;
        if (ok) ok = RenameFile(temp, local);
        if (!ok) (void)RemoveFile(temp);  // a temporary file; the failure is returned
        return ok;
    }

    bool Command(std::string_view line) override {
        if (!h_) return false;
        Prepare(std::string());
        curl_easy_setopt(h_, CURLOPT_NOBODY, 1L);
        curl_slist* commands = curl_slist_append(nullptr, std::string(line).c_str());
        // QUOTE commands run after login and before any transfer; with NOBODY set, no transfer
        // follows.
        curl_easy_setopt(h_, CURLOPT_QUOTE, commands);
        const bool ok = curl_easy_perform(h_) == CURLE_OK;
        // The option is cleared before the list is freed, so the handle never holds freed memory.
        curl_easy_setopt(h_, CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(commands);
        return ok;
    }

    void Disconnect() override {
        if (h_) curl_easy_cleanup(h_);  // sends QUIT on the open connection
        // Setting the handle to null makes a second call, and the destructor's call, do nothing.
        h_ = nullptr;
    }

private:
    // The options of every request of the session; the connection stays open between them.
    void Prepare(std::string_view remote) {
        // The reset clears the previous request's options, such as the upload flag, callbacks and
        // quote list, but keeps the open connection.
        curl_easy_reset(h_);
        const std::string url = "ftp://" + ep_.server.host + ":" + std::to_string(ep_.server.port) +
                                "/" + EscapeName(h_, remote);
        curl_easy_setopt(h_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h_, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(h_, CURLOPT_USERNAME, ep_.user.c_str());
        curl_easy_setopt(h_, CURLOPT_PASSWORD, ep_.password.c_str());
        curl_easy_setopt(h_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h_, CURLOPT_FTPPORT, "-");  // active mode
        curl_easy_setopt(h_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ep_.timeoutMs));
        // In active mode the server connects back for the data, and this bounds the wait for that
        // connection.
        curl_easy_setopt(h_, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(ep_.timeoutMs));
        curl_easy_setopt(h_, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(ep_.timeoutMs));
        // A transfer that stalls for the time-out ends, and so does one that trickles on past
        // the time a whole transfer may take.
        curl_easy_setopt(h_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // A transfer running below 1 byte per second for the time-out's seconds ends: 10000 ms
        // gives 10 seconds.
        curl_easy_setopt(h_, CURLOPT_LOW_SPEED_TIME, Seconds(ep_.timeoutMs));
        curl_easy_setopt(h_, CURLOPT_TIMEOUT_MS, static_cast<long>(ep_.transferTimeoutMs));
    }

    void Watch(ProgressState& state) {
        curl_easy_setopt(h_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h_, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(h_, CURLOPT_XFERINFODATA, &state);
    }

    FtpEndpoint ep_;
    CURL* h_ = nullptr;
};

class CurlClient final : public NetClient {
public:
    CurlClient() { GlobalInit(); }

    bool Probe(const HostPort& server, int timeoutMs) override {
        Easy e;
        if (!e.get()) return false;
        const std::string url = HttpUrl(server, "/");
        curl_easy_setopt(e.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(e.get(), CURLOPT_PROTOCOLS_STR, "http");
        // Connects only and sends no HTTP request, so any listener on the port counts as
        // reachable.
        curl_easy_setopt(e.get(), CURLOPT_CONNECT_ONLY, 1L);
        curl_easy_setopt(e.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
        curl_easy_setopt(e.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
        return curl_easy_perform(e.get()) == CURLE_OK;
    }

    std::optional<std::string> Get(const HostPort& server, std::string_view target,
                                   int timeoutMs) override {
        Easy e;
        if (!e.get()) return std::nullopt;
        std::string body;
        const std::string url = HttpUrl(server, target);
        curl_easy_setopt(e.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(e.get(), CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(e.get(), CURLOPT_NOSIGNAL, 1L);
        // An HTTP status of 400 or more fails the request, so such a body is never returned.
        curl_easy_setopt(e.get(), CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(e.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
        curl_easy_setopt(e.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
        curl_easy_setopt(e.get(), CURLOPT_WRITEFUNCTION, AppendBody);
        curl_easy_setopt(e.get(), CURLOPT_WRITEDATA, &body);
        if (curl_easy_perform(e.get()) != CURLE_OK) return std::nullopt;
        return body;
    }

    std::unique_ptr<FtpSession> Ftp(const FtpEndpoint& endpoint) override {
        return std::make_unique<CurlFtpSession>(endpoint);
    }
};

}  // namespace

std::string HttpUrl(const HostPort& server, std::string_view target) {
    std::string url = "http://" + server.host + ":" + std::to_string(server.port);
    if (target.empty() || target.front() != '/') url += '/';
    return url + EscapeTarget(target);
}

std::unique_ptr<NetClient> MakeCurlClient() {
    return std::make_unique<CurlClient>();
}

}  // namespace songdisk
