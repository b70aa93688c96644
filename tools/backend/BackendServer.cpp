#include "BackendServer.h"

#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "ConnectionPool.h"
#include "HttpServer.h"
#include "engine/json/JsonReader.h"
#include "WireChecks.h"

namespace backend {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kHost = "127.0.0.1";
// Marks an answer as an injected fault, so a client or a test can tell it from a real one.
constexpr const char* kFaultHeader = "X-Backend-Fault";
// Connections served at once; more are answered "503" at once by a few spare workers.
constexpr std::size_t kMaxConnections = 1024;
constexpr std::size_t kSpareWorkers = 32;
// A request head (request line and headers) must arrive whole within this, however slowly.
constexpr time_t kHeadTimeoutSeconds = 10;
// Request bodies, however they are sent (with a length or in chunks).
constexpr std::size_t kMaxBody = 8 * 1024 * 1024;

// Header bytes are whatever a client sent: text that is not UTF-8 is shown with
// replacement characters rather than failing the whole answer.
std::string Dump(const nlohmann::ordered_json& j) {
    // A plain dump() throws on bytes that are not UTF-8, which would turn a whole listing into a
    // 500 because of one stored header.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Only fills in the response. Refusals that should also show up in the attempts list go through
// Reject, which calls this.
void JsonError(httplib::Response& res, int status, const std::string& reason) {
    nlohmann::ordered_json j;
    j["error"] = reason;
    res.status = status;
    res.set_content(Dump(j), kJson);
}

// Compares just the start of the lower-cased header, so "Application/JSON; charset=utf-8" passes.
// A missing header reads as empty text and fails. The unsigned char cast is needed because tolower
// is undefined for negative char values.
bool IsJsonContentType(const httplib::Request& req) {
    std::string type = req.get_header_value("Content-Type");
    for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type.rfind(kJson, 0) == 0;
}

// Ports are stored in network byte order and need ntohs before they compare with ordinary ints.
// The -1 for other socket families equals no real port.
int PortOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// Closes the connection a request came on without answering it: the client sees the
// connection end with no reply. The socket is found by its two ports (it belongs to the
// thread running this handler, so it cannot go away meanwhile); httplib closes it later.
bool DropConnection(int serverPort, const httplib::Request& req) {
    // On Linux this directory has one entry for each descriptor the process holds open, named by
    // its number.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return false;
    bool dropped = false;
    while (dirent* entry = readdir(dir)) {
        int fd = -1;
        const char* name = entry->d_name;
        const auto [ptr, ec] = std::from_chars(name, name + std::char_traits<char>::length(name), fd);
        // Skips "." and "..", which are no numbers, and the descriptor that this directory listing
        // itself uses.
        if (ec != std::errc() || *ptr != '\0' || fd == dirfd(dir)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (PortOf(local) != serverPort) continue;
        // The listening socket has the same local port as the connections it accepted, but no
        // peer. This call fails for it, so it is never the one shut down.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (PortOf(peer) != req.remote_port) continue;
        // shutdown ends both directions at once but keeps the descriptor number taken. Closing it
        // here would free the number for another connection, which httplib's later close could
        // then hit.
        shutdown(fd, SHUT_RDWR);
        dropped = true;
        break;
    }
    closedir(dir);
    return dropped;
}

// Returns nothing for text that is not entirely a whole number of zero or more: "12" gives 12,
// while "", "12x", "-1" and a number beyond 64 bits are refused.
std::optional<std::int64_t> ParseSince(const std::string& text) {
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

}  // namespace

BackendServer::BackendServer(const BackendOptions& o)
    : _server(std::make_unique<HttpServer>(kMaxConnections, kHeadTimeoutSeconds)),
      _store(o.db),
      _faults(o.faults, o.seed),
      _quiet(o.quiet),
      _gameId(o.gameId),
      _requestedPort(o.port),
      _config(o.config),
      _versionCode(o.versionCode),
      _gameAdsCode(o.gameAdsCode) {
    // Only SO_REUSEADDR (a restart may bind at once), never the library's default SO_REUSEPORT:
    // a second backend on a busy port must fail instead of silently sharing the traffic.
    _server->set_socket_options([this](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        _listenSocket = sock;
    });
    _server->set_tcp_nodelay(true);
    // Every connection holds a worker while it is open (delayed requests, idle keep-alive and
    // slow clients too): a worker is started whenever none is free, so the control and listing
    // endpoints still answer while others stall; the time-outs below give workers back.
    _server->new_task_queue = [] { return new ConnectionPool(kMaxConnections + kSpareWorkers); };
    // A connection that sends nothing for --idle-timeout while a request is due, or stays idle
    // that long between requests, is closed; a stop waits for idle connections that long.
    const auto idle = static_cast<time_t>(o.idleTimeoutSeconds);
    _server->set_read_timeout(idle);
    _server->set_write_timeout(idle);
    _server->set_keep_alive_timeout(idle);
    _server->set_payload_max_length(kMaxBody);
    _server->set_keep_alive_max_count(100);
    _server->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            std::string reason = "internal error";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                reason = std::string("internal error: ") + e.what();
            } catch (...) {
            }
            JsonError(res, 500, reason);
        });
    // Requests the library itself refuses (no length, bad request line, too large) would get
    // an empty page; give them a reason too. Injected faults keep the body they were given.
    _server->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // After a refused request the connection's next bytes may be the rest of its body:
            // nothing more is read from it.
            if (res.status == 400 || res.status == 408 || res.status == 413 || res.status == 414 || res.status == 431) {
                HttpServer::CloseAfterThisAnswer();
                if (!res.has_header("Connection")) res.set_header("Connection", "close");
            }
            if (HttpServer::HeadTimedOut() && res.status == 400) {
                JsonError(res, 408, "request head not sent within " + std::to_string(kHeadTimeoutSeconds) + " s");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!res.body.empty() || res.has_header(kFaultHeader))
                return httplib::Server::HandlerResponse::Unhandled;
            std::string reason = "request refused";
            switch (res.status) {
                case 400:
                    reason = "malformed request (a POST needs a Content-Length and a well-formed head)";
                    break;
                case 404:
                    reason = "no such endpoint";
                    break;
                case 413:
                    reason = "request body too large";
                    break;
                case 414:
                    reason = "request line too long";
                    break;
                default:
                    break;
            }
            JsonError(res, res.status, reason);
            return httplib::Server::HandlerResponse::Handled;
        }));
    Routes();
}

BackendServer::~BackendServer() { Stop(); }

// Takes the port and returns the real one, which differs from the request when that was 0. _port
// has to be set before requests arrive, because DropConnection searches for sockets by it and the
// control answer reports it.
int BackendServer::Bind() {
    if (_requestedPort == 0) {
        _port = _server->bind_to_any_port(kHost);
        if (_port <= 0) throw std::runtime_error("cannot listen on 127.0.0.1 (no free port)");
    } else {
        if (!_server->bind_to_port(kHost, _requestedPort)) {
            throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(_requestedPort) +
                                     " (port in use?)");
        }
        _port = _requestedPort;
    }
    // The library listens with a backlog of 5: a burst of connections would wait for SYN
    // retries of a second or more. Listening again on the bound socket only widens it.
    if (_listenSocket >= 0) ::listen(_listenSocket, SOMAXCONN);
    return _port;
}

// Blocks the calling thread and serves requests until Stop is called from elsewhere.
bool BackendServer::Run() { return _server->listen_after_bind(); }

void BackendServer::Stop() {
    _faults.Shutdown();
    if (_server) _server->stop();
}

// Quiet mode silences only this log; the attempts are still written to the store.
void BackendServer::LogLine(const std::string& line) const {
    if (_quiet) return;
    std::fprintf(stderr, "backend: %s\n", line.c_str());
}

// A POST route whose body is read here, so the size limit holds for chunked bodies as well:
// reading stops at the limit, the request is refused with 413 and the connection closed.
void BackendServer::PostWithBody(const std::string& pattern,
                                 std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    _server->Post(pattern, [this, pattern, handler](const httplib::Request& req, httplib::Response& res,
                                                    const httplib::ContentReader& read) {
        std::string body;
        bool tooLarge = false;
        read([&](const char* data, std::size_t length) {
            if (body.size() + length > kMaxBody) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge) {
            res.set_header("Connection", "close");
            HttpServer::CloseAfterThisAnswer();
            if (IsStoredPath(req.path) || req.path == kConfigPath || req.path == kGameAdsPath)
                return Reject(req.path, req, res, 413, "request body too large (limit " + std::to_string(kMaxBody) + " bytes)");
            return JsonError(res, 413, "request body too large");
        }
        httplib::Request withBody = req;
        withBody.body = std::move(body);
        handler(withBody, res);
    });
}

// httplib takes the first registered pattern that matches, so the ".*" routes must stay last. Put
// earlier, they would swallow the requests meant for the real endpoints.
void BackendServer::Routes() {
    for (const auto path : kWarehousePaths) {
        // Each route captures its own copy of the path, which lets one handler serve all warehouse
        // paths and still know which was called.
        const std::string p(path);
        PostWithBody(p, [this, p](const httplib::Request& req, httplib::Response& res) { HandleWarehouse(p, req, res); });
    }
    PostWithBody(std::string(kConfigPath),
                 [this](const httplib::Request& req, httplib::Response& res) { HandleConfig(req, res); });
    PostWithBody(std::string(kGameAdsPath),
                 [this](const httplib::Request& req, httplib::Response& res) { HandleGameAds(req, res); });
    // "/probe" and per-language variants such as "/probe/fa", all counted as "/probe".
    _server->Get(std::string(kProbePath) + "(/[A-Za-z_-]{1,16})?",
                 [this](const httplib::Request& req, httplib::Response& res) { HandleProbe(req, res); });
    _server->Get("/received", [this](const httplib::Request& req, httplib::Response& res) {
        HandleReceived(req, res, false);
    });
    _server->Get("/attempts", [this](const httplib::Request& req, httplib::Response& res) {
        HandleReceived(req, res, true);
    });
    _server->Get("/control",
                 [this](const httplib::Request& req, httplib::Response& res) { HandleControl(req, res); });
    PostWithBody("/control", [this](const httplib::Request& req, httplib::Response& res) { HandleControl(req, res); });
    _server->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("Hide & Seek local backend\n\n" + Usage(), "text/plain; charset=utf-8");
    });

    // Anything else: a JSON reason instead of an empty page.
    auto unknown = [](const httplib::Request& req, httplib::Response& res) {
        const bool known = IsStoredPath(req.path) || req.path == kProbePath || req.path == "/received" ||
                           req.path == "/attempts" || req.path == "/control";
        // A known path gets this far only when its method had no route of its own, so it is
        // answered with 405 and the methods that do work: GET "/level-log" is told "POST", and
        // DELETE "/control" is told "GET, POST".
        if (known) {
            const bool get = req.path == kProbePath || req.path == "/received" || req.path == "/attempts";
            res.set_header("Allow", get ? "GET" : (req.path == "/control" ? "GET, POST" : "POST"));
            JsonError(res, 405, req.method + " is not allowed on " + req.path);
        } else {
            JsonError(res, 404, "no such endpoint: " + req.path);
        }
    };
    _server->Get(".*", unknown);
    PostWithBody(".*", unknown);
    _server->Put(".*", unknown);
    _server->Patch(".*", unknown);
    _server->Delete(".*", unknown);
}

// Returns true when the fault has settled the response, and the caller must then return without
// touching it. The service handlers call this before any check, so a malformed request can meet a
// fault as well and is then recorded as a fault or a drop, not as a rejection.
bool BackendServer::InjectFault(const std::string& path, const httplib::Request& req,
                                httplib::Response& res) {
    const FaultDecision d = _faults.Decide(path);
    switch (d.action) {
        case FaultAction::None:
            return false;
        case FaultAction::Drop:
            // Status 0 stands for no answer at all. It is recorded before the connection is cut,
            // so a client that notices the cut can already find the entry.
            Attempt(path, req, "dropped", 0, "injected fault");
            LogLine(req.method + " " + path + " dropped (injected)");
            if (!DropConnection(_port, req)) {
                // Should not happen; answer with a failure so the fault still shows.
                JsonError(res, 503, "injected fault (connection could not be dropped)");
                return true;
            }
            // The socket is already shut down, so the client does not see this response; it only
            // gives httplib something definite to finish with.
            res.status = 500;
            res.set_header("Connection", "close");
            return true;
        case FaultAction::Status:
            Attempt(path, req, "fault", d.status, "injected fault");
            LogLine(req.method + " " + path + " " + std::to_string(d.status) + " (injected)");
            res.status = d.status;
            // Besides marking the answer for clients, this header stops the error handler from
            // filling in an empty fault body.
            res.set_header(kFaultHeader, "injected");
            res.set_content(d.body, kJson);
            return true;
    }
    return false;
}

void BackendServer::Attempt(const std::string& path, const httplib::Request& req, const std::string& outcome,
                            int status, const std::string& reason) {
    std::optional<std::string> contentType;
    // An absent header is stored as no value, which keeps it apart from a header that was sent
    // empty.
    if (req.has_header("Content-Type")) contentType = req.get_header_value("Content-Type");
    _store.AddAttempt(path, outcome, status, reason, contentType, static_cast<std::int64_t>(req.body.size()));
}

// Records, logs and answers one refusal. The response goes out after the handler returns, so a
// client that has received it will find the attempt already in the store.
void BackendServer::Reject(const std::string& path, const httplib::Request& req, httplib::Response& res,
                           int status, const std::string& reason) {
    Attempt(path, req, "rejected", status, reason);
    LogLine("POST " + path + " " + std::to_string(status) + " " + reason);
    JsonError(res, status, reason);
}

// The message is stored first because its id is needed for the log and the default answer. If
// storing throws, the exception handler answers 500 and no "accepted" attempt is written.
void BackendServer::Accept(const std::string& path, const httplib::Request& req, httplib::Response& res,
                           const StoredMessage& message, const std::string& answer) {
    const std::int64_t id = _store.Add(message);
    Attempt(path, req, "accepted", 200, "");
    LogLine("POST " + path + " 200 stored #" + std::to_string(id));
    res.status = 200;
    // An empty answer selects the default one, for example {"ok":true,"id":7}. The configuration
    // and ads handlers pass their own text instead.
    if (answer.empty()) {
        nlohmann::ordered_json j;
        j["ok"] = true;
        j["id"] = id;
        res.set_content(j.dump(), kJson);
    } else {
        res.set_content(answer, kJson);
    }
}

void BackendServer::HandleWarehouse(const std::string& path, const httplib::Request& req,
                                    httplib::Response& res) {
    if (InjectFault(path, req, res)) return;
    // Blank bodies are tested before the content type, so a request with neither is told about the
    // empty body.
    if (req.body.find_first_not_of(" \t\r\n") == std::string::npos)
        return Reject(path, req, res, 400, "empty body");
    if (!IsJsonContentType(req)) return Reject(path, req, res, 400, "content type must be application/json");
    StoredMessage m;
    m.path = path;
    m.body = req.body;
    Envelope envelope;
    std::string reason = CheckEnvelope(path, req.body, &envelope);
    // The envelope fields are copied only after the check has passed. A plain exception report is
    // therefore stored with its body alone.
    if (reason.empty()) {
        m.data = envelope.data;
        m.url = envelope.url;
        m.failCount = envelope.failCount;
    } else if (path == "/exception-log") {
        // An exception report is a plain {"message": text}, not an envelope.
        const std::string reportReason = CheckExceptionReport(req.body);
        // If the body is neither an envelope nor a report, the reason from the envelope check is
        // the one returned.
        if (reportReason.empty()) reason.clear();
    }
    if (!reason.empty()) return Reject(path, req, res, 400, reason);
    Accept(path, req, res, m, "");
}

void BackendServer::HandleConfig(const httplib::Request& req, httplib::Response& res) {
    const std::string path(kConfigPath);
    if (InjectFault(path, req, res)) return;
    std::string gameId = req.get_header_value("Game-Id");
    // A missing header reads as empty text, so this one test covers a header that is absent, empty
    // or blank.
    if (gameId.find_first_not_of(" \t") == std::string::npos)
        return Reject(path, req, res, 400, "missing Game-Id header");
    // With no id configured, any header that is not blank will do. A wrong id gives 403, which
    // tells it apart from the 400 for a missing one.
    if (!_gameId.empty() && gameId != _gameId)
        return Reject(path, req, res, 403, "unknown Game-Id " + gameId);
    if (!IsJsonContentType(req)) return Reject(path, req, res, 400, "content type must be application/json");
    if (const std::string reason = CheckJsonObject(req.body); !reason.empty())
        return Reject(path, req, res, 400, reason);
    StoredMessage m;
    m.path = path;
    m.body = req.body;
    m.gameId = gameId;
    std::string answer;
    {
        // The answer is turned into text while the lock is held, so a control request cannot
        // change it halfway. The lock is released before the store is written, so other requests
        // do not wait for the database.
        std::lock_guard lock(_answersMutex);
        answer = _config.dump();
    }
    Accept(path, req, res, m, answer);
}

void BackendServer::HandleGameAds(const httplib::Request& req, httplib::Response& res) {
    const std::string path(kGameAdsPath);
    if (InjectFault(path, req, res)) return;
    if (!IsJsonContentType(req)) return Reject(path, req, res, 400, "content type must be application/json");
    if (const std::string reason = CheckBasePost(req.body); !reason.empty())
        return Reject(path, req, res, 400, reason);
    nlohmann::ordered_json answer;
    {
        // Both codes are read under one lock, so they cannot come from two different control
        // changes.
        std::lock_guard lock(_answersMutex);
        answer["code"] = _gameAdsCode;
        answer["data"]["ad_type"] = "";
        answer["data"]["ad_game_id"] = "";
        answer["data"]["ad_fullscreen_id"] = "";
        answer["data"]["ad_reward_id"] = "";
        answer["data"]["version_code"] = _versionCode;
    }
    StoredMessage m;
    m.path = path;
    m.body = req.body;
    Accept(path, req, res, m, answer.dump());
}

// Leaves an attempt but stores no message. The path is the fixed one and not req.path, so
// "/probe/fa" is recorded, and matched against fault paths, as "/probe".
void BackendServer::HandleProbe(const httplib::Request& req, httplib::Response& res) {
    const std::string path(kProbePath);
    if (InjectFault(path, req, res)) return;
    Attempt(path, req, "accepted", 200, "");
    res.set_content(
        "<!doctype html><html><head><title>Hide &amp; Seek backend</title></head>"
        "<body><p>ok</p></body></html>\n",
        "text/html; charset=utf-8");
}

// One handler for both listings: `attempts` chooses the table and also which paths are valid.
void BackendServer::HandleReceived(const httplib::Request& req, httplib::Response& res, bool attempts) {
    std::optional<std::string> path;
    if (req.has_param("path")) {
        path = req.get_param_value("path");
        // A probe is found only among the attempts, so "/received?path=/probe" is refused instead
        // of giving a list that is always empty.
        const bool known = attempts ? (IsStoredPath(*path) || *path == kProbePath) : IsStoredPath(*path);
        if (!known) return JsonError(res, 400, "unknown path " + *path);
    }
    // Without the parameter, zero leaves nothing out, as ids start at 1. Without a path, the rows
    // of all paths are listed.
    std::int64_t since = 0;
    if (req.has_param("since")) {
        const auto parsed = ParseSince(req.get_param_value("since"));
        if (!parsed)
            return JsonError(res, 400, "since must be a message id (a whole number of zero or more)");
        since = *parsed;
    }
    const auto rows = attempts ? _store.Attempts(path, since) : _store.List(path, since);
    res.set_content(Dump(rows), kJson);
}

nlohmann::ordered_json BackendServer::ControlState() const {
    nlohmann::ordered_json j;
    j["port"] = _port;
    j["faults"] = _faults.ToJson();
    {
        std::lock_guard lock(_answersMutex);
        j["config"] = _config;
        j["versionCode"] = _versionCode;
        j["gameAdsCode"] = _gameAdsCode;
    }
    j["received"] = _store.CountMessages();
    j["attempts"] = _store.CountAttempts();
    j["delayed"] = _faults.Delayed();
    return j;
}

// A POST is first read and checked in full, with the wanted changes held in local variables, and
// applied only afterwards. A bad value in one key thus leaves the others without effect. A GET
// skips all this and just reports the state.
void BackendServer::HandleControl(const httplib::Request& req, httplib::Response& res) {
    if (req.method == "POST") {
        nlohmann::ordered_json change;
        if (std::string fault; !engine::TryReadOrderedJson(req.body, change, fault) || !change.is_object())
            return JsonError(res, 400, "control body must be a JSON object");
        nlohmann::json faultChange = nlohmann::json::object();
        bool clear = false;
        std::optional<nlohmann::ordered_json> config;
        std::optional<int> versionCode, gameAdsCode;
        auto intValue = [](const nlohmann::ordered_json& v) -> std::optional<int> {
            if (!v.is_number_integer()) return std::nullopt;
            const auto n = v.get<long long>();
            // The number is tested at 64 bits before it is narrowed, so 3000000000 is refused and
            // not turned into a negative code.
            if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
            return static_cast<int>(n);
        };
        for (const auto& [key, v] : change.items()) {
            if (key == "clear") {
                if (!v.is_boolean()) return JsonError(res, 400, "clear must be true or false");
                clear = v.get<bool>();
            } else if (key == "config") {
                if (const std::string reason = CheckReceiveConfig(v); !reason.empty())
                    return JsonError(res, 400, reason);
                config = v;
            } else if (key == "versionCode") {
                versionCode = intValue(v);
                if (!versionCode) return JsonError(res, 400, "versionCode must be a whole number");
            } else if (key == "gameAdsCode") {
                gameAdsCode = intValue(v);
                if (!gameAdsCode) return JsonError(res, 400, "gameAdsCode must be a whole number");
            } else {
                // Keys not known here are taken for fault settings and left to the fault injector
                // to judge.
                faultChange[key] = v;
            }
        }
        try {
            // Goes first because it is the last step that can refuse the request: when it throws,
            // the answers and the store are still untouched.
            _faults.Apply(faultChange);
        } catch (const std::invalid_argument& e) {
            return JsonError(res, 400, e.what());
        }
        {
            std::lock_guard lock(_answersMutex);
            // Keys that were not sent have empty optionals and keep their current values.
            if (config) _config = *config;
            if (versionCode) _versionCode = *versionCode;
            if (gameAdsCode) _gameAdsCode = *gameAdsCode;
        }
        // Runs before the state below is gathered, so the counts in the answer already reflect the
        // clearing.
        if (clear) _store.Clear();
        LogLine("control " + Dump(change));
    }
    res.set_content(Dump(ControlState()), kJson);
}

}  // namespace backend
