/*
 * Runs probes and downloads on one worker thread around a libcurl multi handle, so that the
 * calling thread doesn't wait for a transfer unless it asks to. Calls become commands in a queue
 * under a mutex; the worker turns each start into a job, drives the transfers and puts replies in
 * a list that takeReplies empties. A feed or picture job ends with its one reply, while a probe
 * job stays and repeats until it is cancelled. The count of requests in flight must go up once for
 * each transfer and down once when it ends, because awaitReply relies on it reaching zero.
 */
#include "platform/curl_network.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/promotion_feed.h"

namespace keyhole {

namespace {

using Clock = std::chrono::steady_clock;

enum class Kind : std::uint8_t { Probe, Feed, Picture };

struct Command {
    bool start = true;  // else: cancel
    int request = 0;
    Kind kind = Kind::Probe;
    std::string url;
};

// One request on the worker's side; a probe stays between its tries.
struct Job {
    int request = 0;
    Kind kind = Kind::Probe;
    std::string url;
    CURL* easy = nullptr;  // while a transfer runs
    std::string body;
    std::size_t limit = 0;
    std::optional<bool> reported;  // probes: the reachability last reported
    Clock::time_point nextTry;
};

// Returning a count other than the bytes offered makes libcurl abort the transfer. With a limit of
// 10 and 8 bytes held, 2 more are accepted and 3 more fail.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const std::size_t bytes = size * count;
    if (job->body.size() + bytes > job->limit) return 0;  // too big: the transfer fails
    job->body.append(data, bytes);
    return bytes;
}

// The global set-up must happen once per process and before other libcurl use, however many
// workers are made.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The worker's thread alone touches the jobs and their easy handles, so these need no lock; other
// threads reach them only through commands.
struct CurlNetwork::Worker {
    explicit Worker(Limits limits) : limits(limits) {
        initialiseCurlOnce();
        multi = curl_multi_init();
        // The thread starts in the constructor's body, when the multi handle exists and the
        // members declared after the thread, such as the mutex and the jobs, are already built.
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        // Wakes a worker that is blocked in its poll, so that the join needn't wait for the
        // timeout. The multi handle goes last, after run has detached the remaining transfers from
        // it.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    // ---- The game's thread ----

    void queue(Command command) {
        {
            const std::lock_guard lock(mutex);
            if (command.start) {
                // Counted here and not when the worker starts it, so that awaitReply can't see
                // zero while the command is still queued.
                ++inFlight;
            } else {
                // A reply that is already waiting is dropped at once; the worker then stops the
                // job itself.
                std::erase_if(replies,
                              [&](const NetworkReply& r) { return r.request == command.request; });
            }
            commands.push_back(std::move(command));
        }
        curl_multi_wakeup(multi);
    }

    // ---- The worker's thread ----

    void run() {
        for (;;) {
            std::deque<Command> todo;
            {
                const std::lock_guard lock(mutex);
                if (stopping) break;
                // Taking the whole queue in one swap keeps the lock short, and the commands keep
                // their order, so a start followed by its cancel works within one batch.
                todo.swap(commands);
            }
            for (Command& command : todo) {
                if (command.start) {
                    start(command);
                } else {
                    stop(command.request);
                }
            }
            tryDueProbes();
            int running = 0;
            curl_multi_perform(multi, &running);
            collectFinished();
            // Sleeps until a socket is ready, the timeout passes or a wake-up comes. A wake-up
            // sent before this call isn't lost: it makes the poll return at once.
            curl_multi_poll(multi, nullptr, 0, pollTimeout(), nullptr);
        }
        for (auto& [request, job] : jobs) detach(job);
    }

    void start(Command& command) {
        // The map keeps each job at a fixed address, which matters because attach gives libcurl
        // pointers to it.
        Job& job = jobs[command.request];
        job.request = command.request;
        job.kind = command.kind;
        job.url = std::move(command.url);
        job.limit = command.kind == Kind::Feed ? limits.feedBytes : limits.pictureBytes;
        // This must come last: if the transfer can't be set up, finish may already have erased the
        // job.
        attach(job);
    }

    void stop(int request) {
        const auto it = jobs.find(request);
        if (it == jobs.end()) return;
        // Only a running transfer is counted in flight. A probe resting between tries is not, so
        // it is erased without a publish, which would lower the count a second time.
        if (it->second.easy) {
            detach(it->second);
            publish(nullptr);
        }
        jobs.erase(it);
    }

    void tryDueProbes() {
        const auto now = Clock::now();
        for (auto& [request, job] : jobs) {
            if (job.kind != Kind::Probe || job.easy || job.nextTry > now) continue;
            {
                const std::lock_guard lock(mutex);
                // Each repeat is a new transfer and is counted before attach, because attach may
                // fail and lower the count straight away. Such a failure doesn't erase a probe, so
                // the loop over the map stays valid.
                ++inFlight;
            }
            attach(job);
        }
    }

    void attach(Job& job) {
        job.body.clear();
        job.easy = curl_easy_init();
        if (!job.easy) {
            finish(job, false);
            return;
        }
        CURL* easy = job.easy;
        const bool probing = job.kind == Kind::Probe;
        // Each kind has its own time for the whole transfer; the connection phase gets that time
        // or the probe's, whichever is shorter.
        const auto time = probing                  ? limits.probeTime
                          : job.kind == Kind::Feed ? limits.feedTime
                                                   : limits.pictureTime;
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
        // Keeps libcurl from using signals for its timeouts, which don't suit a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(time.count()));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::min(time, limits.probeTime).count()));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Keyhole");
        // Lets collectFinished get from the finished easy handle back to its job.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
        if (probing) {
            // Any answer at all shows that the network can be reached.
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            // Unlike for a probe, an HTTP status of 400 or above counts as a failure here, so an
            // error page isn't taken for a feed or picture.
            curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
            // Refuses a body whose announced length is over the limit; onData enforces the same
            // limit on the bytes that arrive, for when no length is announced.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limit));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
        }
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            job.easy = nullptr;
            finish(job, false);
        }
    }

    void detach(Job& job) {
        if (!job.easy) return;
        curl_multi_remove_handle(multi, job.easy);
        curl_easy_cleanup(job.easy);
        job.easy = nullptr;
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The result is read before finish, since removing the handle from the multi handle
            // makes the message invalid.
            const bool ok = message->data.result == CURLE_OK;
            Job* job = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &job);
            if (job) finish(*job, ok);
        }
    }

    // Turns a finished transfer into its reply; a job that is done is forgotten.
    void finish(Job& job, bool transferred) {
        detach(job);
        NetworkReply reply;
        reply.request = job.request;
        switch (job.kind) {
            case Kind::Probe: {
                job.nextTry = Clock::now() + limits.probeInterval;
                // Nothing has been reported before the first try, so its outcome differs either
                // way and gives a reply. Outcomes of true, true, false give replies for the first
                // and third only.
                const bool changed = job.reported != transferred;
                job.reported = transferred;
                reply.ok = transferred;
                publish(changed ? &reply : nullptr);
                return;
            }
            case Kind::Feed:
                reply = feedReply(job.request, transferred, job.body);
                break;
            case Kind::Picture:
                reply = pictureReply(job.request, transferred, std::move(job.body), limits);
                break;
        }
        // Copied because the job, and the reference to it, are gone once it is erased.
        const int request = job.request;
        publish(&reply);
        jobs.erase(request);
    }

    // A transfer has ended, with a reply to hand over or none.
    void publish(NetworkReply* reply) {
        std::function<void()> wake;
        {
            const std::lock_guard lock(mutex);
            if (reply) replies.push_back(std::move(*reply));
            --inFlight;
            // The function is copied under the lock, as setWakeUp may replace it, but called after
            // the lock is released, so that it may itself call takeReplies without a deadlock. It
            // runs on the worker's thread.
            if (reply) wake = wakeUp;
        }
        // Notifies even without a reply, because awaitReply also ends when nothing is left in
        // flight.
        changed.notify_all();
        if (wake) wake();
    }

    // Gives the milliseconds until the next resting probe is due, from 0 to 1000. With probes due
    // in 400 ms and 20 ms ago, the wait goes from 1000 to 400 to 0.
    int pollTimeout() const {
        auto wait = std::chrono::milliseconds(1000);
        const auto now = Clock::now();
        for (const auto& [request, job] : jobs) {
            if (job.kind != Kind::Probe || job.easy) continue;
            const auto until =
                std::chrono::duration_cast<std::chrono::milliseconds>(job.nextTry - now);
            wait = std::clamp(until, std::chrono::milliseconds(0), wait);
        }
        return static_cast<int>(wait.count());
    }

    const Limits limits;
    CURLM* multi = nullptr;
    std::thread thread;

    // Shared with the game's thread, under the mutex.
    std::mutex mutex;
    std::condition_variable changed;  // a reply came or a transfer ended
    std::deque<Command> commands;
    std::vector<NetworkReply> replies;
    int inFlight = 0;  // requests queued or transferring
    bool stopping = false;
    std::function<void()> wakeUp;

    // The worker's own.
    std::map<int, Job> jobs;
};

CurlNetwork::CurlNetwork() : CurlNetwork(Limits{}) {}
CurlNetwork::CurlNetwork(Limits limits) : worker_(std::make_unique<Worker>(limits)) {}
CurlNetwork::~CurlNetwork() = default;

void CurlNetwork::probe(int request, std::string_view url) {
    worker_->queue({true, request, Kind::Probe, std::string(url)});
}

void CurlNetwork::fetchFeed(int request, std::string_view url) {
    worker_->queue({true, request, Kind::Feed, std::string(url)});
}

void CurlNetwork::fetchPicture(int request, std::string_view url) {
    worker_->queue({true, request, Kind::Picture, std::string(url)});
}

// Only the request number matters to a cancel; the kind and the empty address just fill the
// command.
void CurlNetwork::cancel(int request) { worker_->queue({false, request, Kind::Probe, {}}); }

void CurlNetwork::setWakeUp(std::function<void()> wakeUp) {
    const std::lock_guard lock(worker_->mutex);
    worker_->wakeUp = std::move(wakeUp);
}

// Empties the list in one swap, so each reply is handed over once, in the order the worker
// published them.
std::vector<NetworkReply> CurlNetwork::takeReplies() {
    std::vector<NetworkReply> out;
    const std::lock_guard lock(worker_->mutex);
    out.swap(worker_->replies);
    return out;
}

// Blocks until a reply is waiting, nothing is in flight or the time is up, and returns true only
// in the first case. The reply stays in the list for takeReplies.
bool CurlNetwork::awaitReply(Clock::time_point until) {
    std::unique_lock lock(worker_->mutex);
    worker_->changed.wait_until(
        lock, until, [&] { return !worker_->replies.empty() || worker_->inFlight == 0; });
    return !worker_->replies.empty();
}

}  // namespace keyhole
