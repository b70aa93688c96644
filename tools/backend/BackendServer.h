#pragma once
// The local backend: the data-warehouse paths, the configuration gateway, the developer
// server's "/game-ads", a probe page, and the endpoints tests use to read what arrived and
// to switch faults. Binds to 127.0.0.1 only.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "BackendOptions.h"
#include "FaultInjector.h"
#include "MessageStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace backend {

class BackendServer {
public:
    explicit BackendServer(const BackendOptions& options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds the listening socket and returns the port; throws std::runtime_error on failure.
    int Bind();
    // Serves until Stop is called. Returns false when serving failed.
    bool Run();
    // Thread-safe; wakes delayed requests and ends Run.
    void Stop();
    int Port() const { return _port; }

private:
    void Routes();
    void PostWithBody(const std::string& pattern,
                      std::function<void(const httplib::Request&, httplib::Response&)> handler);
    void HandleWarehouse(const std::string& path, const httplib::Request& req, httplib::Response& res);
    void HandleConfig(const httplib::Request& req, httplib::Response& res);
    void HandleGameAds(const httplib::Request& req, httplib::Response& res);
    void HandleProbe(const httplib::Request& req, httplib::Response& res);
    void HandleReceived(const httplib::Request& req, httplib::Response& res, bool attempts);
    void HandleControl(const httplib::Request& req, httplib::Response& res);
    nlohmann::ordered_json ControlState() const;

    // Applies the configured fault to a service request; true when the request is answered by it.
    bool InjectFault(const std::string& path, const httplib::Request& req, httplib::Response& res);
    void Attempt(const std::string& path, const httplib::Request& req, const std::string& outcome, int status,
                 const std::string& reason);
    void Reject(const std::string& path, const httplib::Request& req, httplib::Response& res, int status,
                const std::string& reason);
    void Accept(const std::string& path, const httplib::Request& req, httplib::Response& res,
                const StoredMessage& message, const std::string& answer);
    void LogLine(const std::string& line) const;

    std::unique_ptr<httplib::Server> _server;
    MessageStore _store;
    FaultInjector _faults;
    bool _quiet;
    std::string _gameId;
    int _port = 0;
    int _listenSocket = -1;
    int _requestedPort;

    mutable std::mutex _answersMutex;  // guards the three answers below
    nlohmann::ordered_json _config;
    int _versionCode;
    int _gameAdsCode;
};

}  // namespace backend
