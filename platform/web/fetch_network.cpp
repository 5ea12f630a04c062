/*
 * Carries requests out through the browser's fetch. A call goes from FetchNetwork into an EM_JS
 * function, runs in the page under its request number, and comes back through an exported C
 * function that finds the object through current. arrived and reachable then build a reply, which
 * waits in replies_ until it is taken. The page looks the number up in its map before it answers,
 * which is how a cancelled request stays silent, so numbers must not be reused while a request is
 * running.
 */
#include "platform/web/fetch_network.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "platform/promotion_feed.h"
#include "platform/web/page.h"
#include "shell/web_address.h"

namespace {

// The exported functions receive no object, so answers go to the network constructed last; while
// this is null they are dropped.
keyhole::web::FetchNetwork* current = nullptr;

}  // namespace

// The page's side. Requests live in Module.keyholeRequests under their numbers until they
// end or are cancelled; a cancelled request never answers.
// clang-format off
EM_JS(void, keyhole_fetch_start, (int request, const char* address, int limit, int timeMs), {
    const url = UTF8ToString(address);
    const requests = Module.keyholeRequests = Module.keyholeRequests || new Map();
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), timeMs);
    requests.set(request, {cancel: () => { clearTimeout(timer); controller.abort(); }});
    const answer = (bytes) => {
        clearTimeout(timer);
        if (!requests.has(request)) return;
        requests.delete(request);
        const size = bytes ? bytes.length : 0;
        const at = _malloc(Math.max(size, 1));
        if (bytes) HEAPU8.set(bytes, at);
        Module._keyhole_fetch_arrived(request, bytes ? 1 : 0, at, size);
        _free(at);
    };
    let parsed;
    try { parsed = new URL(url); } catch (e) { parsed = null; }
    if (!parsed || (parsed.protocol !== 'http:' && parsed.protocol !== 'https:')) {
        // Put off to a later turn, so the answer never arrives while keyhole_fetch_start is still
        // running.
        setTimeout(() => answer(null), 0);
        return;
    }
    // The body is read piece by piece so that a picture too big stops where it passes
    // the limit.
    const readAll = (reader, parts, size) => reader.read().then((piece) => {
        if (piece.done) {
            // size is the sum of the parts' lengths: parts of 3 and 5 bytes go to offsets 0 and 3
            // of an array of 8.
            const bytes = new Uint8Array(size);
            let at = 0;
            parts.forEach((part) => { bytes.set(part, at); at += part.length; });
            return bytes;
        }
        if (size + piece.value.length > limit) throw new Error('too big');
        parts.push(piece.value);
        return readAll(reader, parts, size + piece.value.length);
    });
    fetch(parsed.href, {signal: controller.signal, credentials: 'omit', redirect: 'follow',
                        referrerPolicy: 'no-referrer'})
        .then((response) => {
            const length = Number(response.headers.get('Content-Length') || 0);
            if (!response.ok || length > limit || !response.body) throw new Error('refused');
            return readAll(response.body.getReader(), [], 0);
        })
        .then(answer, () => { controller.abort(); answer(null); });
});

// Keeps trying until cancelled, each try set intervalMs after the previous one ended. Only changes
// are reported, so the results true, true, false reach the game as two replies. Going online or
// offline starts a try at once and aborts the running one; comparing mine with controller keeps
// that outdated try from reporting or from starting a second chain of timers. Unlike a fetch, an
// answer does not remove the request from the map.
EM_JS(void, keyhole_probe_start, (int request, const char* address, int timeMs, int intervalMs), {
    const url = UTF8ToString(address);
    const requests = Module.keyholeRequests = Module.keyholeRequests || new Map();
    let reported = null, timer = null, controller = null;
    const report = (ok) => {
        if (!requests.has(request) || ok === reported) return;
        reported = ok;
        Module._keyhole_probe_reachable(request, ok ? 1 : 0);
    };
    const attempt = () => {
        if (!requests.has(request)) return;
        clearTimeout(timer);
        if (controller) controller.abort();
        const mine = controller = new AbortController();
        const limit = setTimeout(() => mine.abort(), timeMs);
        // Any answer at all, even one the page may not read, shows the network is there.
        fetch(url, {mode: 'no-cors', cache: 'no-store', credentials: 'omit', signal: mine.signal,
                    referrerPolicy: 'no-referrer'})
            .then(() => true, () => false)
            .then((ok) => {
                clearTimeout(limit);
                if (mine !== controller) return;
                report(ok);
                timer = setTimeout(attempt, intervalMs);
            });
    };
    const onChange = () => attempt();
    window.addEventListener('online', onChange);
    window.addEventListener('offline', onChange);
    requests.set(request, {cancel: () => {
        clearTimeout(timer);
        if (controller) controller.abort();
        window.removeEventListener('online', onChange);
        window.removeEventListener('offline', onChange);
    }});
    let parsed;
    try { parsed = new URL(url); } catch (e) { parsed = null; }
    if (!parsed || (parsed.protocol !== 'http:' && parsed.protocol !== 'https:')) {
        // reported is still null here, so this false counts as a change and is passed on.
        setTimeout(() => report(false), 0);
        return;
    }
    attempt();
});

// The number is deleted before the abort, so whatever the abort sets off finds no request and does
// not answer. An unknown or already answered fetch number does nothing.
EM_JS(void, keyhole_request_cancel, (int request), {
    const requests = Module.keyholeRequests;
    const running = requests && requests.get(request);
    if (!running) return;
    requests.delete(request);
    running.cancel();
});
// clang-format on

extern "C" {

// The page frees data as soon as this returns, so the bytes are copied into a string. A failed
// fetch comes with size 0 and gives an empty one.
EMSCRIPTEN_KEEPALIVE void keyhole_fetch_arrived(int request, int ok, const char* data, int size) {
    if (current)
        current->arrived(request, ok != 0, std::string(data, static_cast<std::size_t>(size)));
}

EMSCRIPTEN_KEEPALIVE void keyhole_probe_reachable(int request, int ok) {
    if (current) current->reachable(request, ok != 0);
}

}  // extern "C"

namespace keyhole::web {

namespace {

int milliseconds(std::chrono::milliseconds time) { return static_cast<int>(time.count()); }

}  // namespace

FetchNetwork::FetchNetwork(NetworkLimits limits) : limits_(limits) { current = this; }

FetchNetwork::~FetchNetwork() {
    // A network constructed later may have taken the pointer over, and must then keep it.
    if (current == this) current = nullptr;
}

void FetchNetwork::probe(int request, std::string_view url) {
    // The temporary string adds the terminating zero a view may lack. It lives until the call
    // returns, and the page has made its own copy by then.
    keyhole_probe_start(request, std::string(url).c_str(), milliseconds(limits_.probeTime),
                        milliseconds(limits_.probeInterval));
}

void FetchNetwork::fetchFeed(int request, std::string_view url) { fetch(request, url, true); }

void FetchNetwork::fetchPicture(int request, std::string_view url) { fetch(request, url, false); }

void FetchNetwork::fetch(int request, std::string_view url, bool feed) {
    // Noted before the address is checked, because arrived looks here to tell a feed from a
    // picture, for refused addresses too.
    if (feed) feeds_.push_back(request);
    if (!isWebAddress(&browserAddresses(), url)) {
        // Fails without asking the page: the reply is queued, and any wake-up called, before this
        // function returns.
        arrived(request, false, {});
        return;
    }
    const std::size_t limit = feed ? limits_.feedBytes : limits_.pictureBytes;
    keyhole_fetch_start(request, std::string(url).c_str(), static_cast<int>(limit),
                        milliseconds(feed ? limits_.feedTime : limits_.pictureTime));
}

void FetchNetwork::cancel(int request) {
    // Stops the page first, then removes what is left here, including replies that are queued but
    // not yet taken.
    keyhole_request_cancel(request);
    std::erase(feeds_, request);
    std::erase_if(replies_, [&](const NetworkReply& reply) { return reply.request == request; });
}

void FetchNetwork::arrived(int request, bool ok, std::string body) {
    // A number found here belongs to a feed, any other to a picture. It is removed because a fetch
    // answers once.
    const auto feed = std::find(feeds_.begin(), feeds_.end(), request);
    if (feed != feeds_.end()) {
        feeds_.erase(feed);
        add(feedReply(request, ok, body));
    } else {
        add(pictureReply(request, ok, std::move(body), limits_));
    }
}

// A running probe can come through here repeatedly, so several replies with the same number may be
// queued.
void FetchNetwork::reachable(int request, bool ok) {
    NetworkReply reply;
    reply.request = request;
    reply.ok = ok;
    add(std::move(reply));
}

void FetchNetwork::add(NetworkReply reply) {
    replies_.push_back(std::move(reply));
    // Called after the reply is queued, so that a woken loop finds it.
    if (wakeUp_) wakeUp_();
}

std::vector<NetworkReply> FetchNetwork::takeReplies() {
    std::vector<NetworkReply> replies;
    // The swap leaves the queue empty, so no reply is handed out twice.
    replies.swap(replies_);
    return replies;
}

}  // namespace keyhole::web
