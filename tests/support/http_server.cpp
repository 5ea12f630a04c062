/*
 * Serves canned HTTP answers from one background thread. That thread alone owns the connections
 * and takes each from accept through reading to answering and closing. Tests change the responses,
 * the held paths and the counts from their own thread, so these are shared under the mutex, while
 * stopping is signalled by an atomic flag.
 */
#include "support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace keyhole::test {

namespace {

int boundLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then tells which one it was.
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind to the loopback address");
    }
    port = ntohs(address.sin_port);
    return fd;
}

void sendAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

HttpServer::HttpServer() {
    // The tests speak to the loopback address directly, whatever proxy the machine uses.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    listener_ = boundLoopbackSocket(port_);
    ::listen(listener_, 16);
    // Started last: the thread reads listener_ without a lock, so it must be set and listening by
    // now.
    thread_ = std::thread([this] { run(); });
}

HttpServer::~HttpServer() {
    // The poll in run() waits at most 20 ms, so the flag is noticed without a wake-up. The
    // listener is closed only after the join because the loop still polls it.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string HttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void HttpServer::serve(const std::string& path, std::string body, int status) {
    const std::lock_guard lock(mutex_);
    // Looked up when the answer is sent, so a held path can still be given another response before
    // release().
    responses_[path] = {status, std::move(body)};
}

void HttpServer::hold(const std::string& path) {
    const std::lock_guard lock(mutex_);
    held_.push_back(path);
}

void HttpServer::release() {
    // Waiting connections are answered on a later pass of run(), not inside this call.
    const std::lock_guard lock(mutex_);
    held_.clear();
}

// Counts a request once its headers are complete, so a held one is counted before it is answered.
int HttpServer::requests(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    const auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

std::string HttpServer::closedAddress() {
    int port = 0;
    const int fd = boundLoopbackSocket(port);  // bound but never listening
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void HttpServer::run() {
    std::vector<Connection> connections;
    while (!stopping_) {
        // Entry 0 is the listener and entry i belongs to connections[i - 1]. New connections go to
        // the end and closed ones are erased only after the loops, which keeps this pairing true
        // for the whole pass.
        std::vector<pollfd> fds = {{listener_, POLLIN, 0}};
        for (const Connection& c : connections) fds.push_back({c.fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 20);
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) connections.push_back({fd, {}, {}});
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(connections[i - 1]);
        }
        // Goes over all connections, not just the readable ones: a held connection sends nothing
        // more, yet must be tried again after release().
        for (Connection& c : connections) {
            if (c.fd >= 0 && !c.path.empty()) answer(c);
        }
        std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
    }
    for (const Connection& c : connections) ::close(c.fd);
}

void HttpServer::readFrom(Connection& connection) {
    char buffer[4096];
    const ssize_t n = ::recv(connection.fd, buffer, sizeof(buffer), 0);
    // Zero means the client closed its side, a negative value an error; -1 marks the connection
    // for removal.
    if (n <= 0) {
        ::close(connection.fd);
        connection.fd = -1;
        return;
    }
    // Later bytes are read and dropped. Reading goes on so that a held client's hang-up is still
    // noticed.
    if (!connection.path.empty()) return;
    connection.request.append(buffer, static_cast<std::size_t>(n));
    // Headers may come in several pieces; they are gathered until the blank line that ends them.
    if (connection.request.find("\r\n\r\n") == std::string::npos) return;
    // For "GET /a HTTP/1.1" start is 4 and end is 6, which gives "/a".
    const std::size_t start = connection.request.find(' ') + 1;
    const std::size_t end = connection.request.find(' ', start);
    connection.path = connection.request.substr(start, end - start);
    const std::lock_guard lock(mutex_);
    ++counts_[connection.path];
}

// Answers a connection whose request has come, unless its path is held.
void HttpServer::answer(Connection& connection) {
    Response response;
    {
        // The response is copied under the lock, so sending does not keep the test's thread
        // waiting.
        const std::lock_guard lock(mutex_);
        if (std::find(held_.begin(), held_.end(), connection.path) != held_.end()) return;
        const auto it = responses_.find(connection.path);
        if (it != responses_.end()) response = it->second;
    }
    // HEAD gets the headers of the full answer, with the body's length, but no body.
    const bool head = connection.request.rfind("HEAD ", 0) == 0;
    std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " Answer\r\n" +
                        "Content-Length: " + std::to_string(response.body.size()) + "\r\n" +
                        "Connection: close\r\n\r\n";
    if (!head) reply += response.body;
    sendAll(connection.fd, reply);
    ::close(connection.fd);
    connection.fd = -1;
}

}  // namespace keyhole::test
