#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace keyhole::test {

// A small HTTP server on 127.0.0.1, on a port of the system's choosing, for the network
// tests. It answers each path it serves with a fixed response (404 for others), holds
// the connections of a held path unanswered until released, and counts the requests of
// each path. It stops and closes every connection when destroyed.
class HttpServer {
public:
    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::string url(std::string_view path) const;  // "http://127.0.0.1:PORT/path"
    void serve(const std::string& path, std::string body, int status = 200);
    void hold(const std::string& path);
    void release();  // answers the held connections and holds no more
    int requests(const std::string& path) const;

    // An address on which nothing listens: connections to it are refused.
    static std::string closedAddress();

private:
    struct Response {
        int status = 404;
        std::string body;
    };
    struct Connection {
        int fd = -1;
        std::string request;
        std::string path;  // once the request line has come
    };

    void run();
    void readFrom(Connection& connection);
    void answer(Connection& connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Response> responses_;
    std::map<std::string, int> counts_;
    std::vector<std::string> held_;
    std::thread thread_;
};

}  // namespace keyhole::test
