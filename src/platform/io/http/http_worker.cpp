/*
 * Runs HTTP transfers and local file reads on one background thread and hands their answers back
 * in batches. Start queues a transfer and wakes the thread, which turns it into a curl job or
 * answers it at once. An ended transfer goes onto a second list with its answer, and Publish
 * empties that list. One mutex guards the two lists, while the jobs are left to the thread. The
 * thread never writes a transfer's own answer; Publish does that on its caller's thread, so
 * requests read it without a lock.
 */
#include "platform/io/http/http_worker.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <signal.h>

#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/io/files.h"
#include "platform/io/http/url.h"

namespace Engine {
namespace {

using Answer = HttpTransfer::Answer;

constexpr int kFirstErrorStatus = 400;
constexpr long kMaxRedirects = 10;
constexpr long kReceiveBufferSize = 256 * 1024;
constexpr int kLongestSleepMs = 60'000;
constexpr std::string_view kLocalPrefixes[] = {"file://", "jar:file://"};

Answer NoAnswer(std::string error) {
  Answer answer;
  answer.result = WebResult::ConnectionError;
  answer.error = std::move(error);
  return answer;
}

std::optional<std::string> LocalPath(const HttpTransfer& transfer) {
  if (transfer.method != HttpTransfer::Method::Get) return std::nullopt;
  for (const std::string_view prefix : kLocalPrefixes) {
    if (transfer.url.starts_with(prefix)) return transfer.url.substr(prefix.size());
  }
  return std::nullopt;
}

Answer ReadLocalFile(const std::string& path) {
  auto content = ReadFile(path);
  if (!content) return NoAnswer(content.Error());
  Answer answer;
  answer.result = WebResult::Success;
  answer.status = 200;
  answer.body = std::move(*content);
  return answer;
}

/// Told to leave signals alone, curl may raise this one when a server hangs up in the middle of a write.
void BlockBrokenPipeSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

/// One transfer while curl runs it.
class Job {
 public:
  Job(CURLM* multi, std::shared_ptr<HttpTransfer> started, const Url& url)
      : transfer(std::move(started)), multi_(multi) {
    Set(CURLOPT_URL, transfer->url.c_str());
    Set(CURLOPT_TIMEOUT, static_cast<long>(std::max(transfer->timeout, 0)));
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_ERRORBUFFER, errorText_);
    Set(CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    Set(CURLOPT_WRITEFUNCTION, &Append);
    Set(CURLOPT_WRITEDATA, &body_);
    SetRoute(url);
    if (transfer->method != HttpTransfer::Method::Get) SetUpload();
    curl_multi_add_handle(multi, easy);
  }
  // curl holds pointers to errorText_ and body_, so a job must stay at one address.
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  ~Job() {
    // The easy handle leaves the multi handle before it is cleaned up, and the header list is
    // freed last because curl may use it until then.
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers_);
  }

  // A time-out halfway through a 200 answer gives ConnectionError with status 200 and the partial
  // body. A 404 gives ProtocolError and keeps its body too, while a 304 is a Success.
  Answer Finish(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    Answer answer;
    if (code != CURLE_OK) {
      answer = NoAnswer(errorText_[0] ? errorText_ : curl_easy_strerror(code));
    } else if (status >= kFirstErrorStatus) {
      answer.result = WebResult::ProtocolError;
      answer.error = fmt::format("HTTP status {}", status);
    } else {
      answer.result = WebResult::Success;
    }
    answer.status = static_cast<int>(status);
    answer.body = std::move(body_);
    return answer;
  }

  const std::shared_ptr<HttpTransfer> transfer;
  CURL* const easy = curl_easy_init();

 private:
  template <class T>
  void Set(CURLoption option, T value) {
    curl_easy_setopt(easy, option, value);
  }

  void SetRoute(const Url& url) {
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    Set(CURLOPT_REDIR_PROTOCOLS_STR, url.IsSecure() ? "https" : "http,https");
    // A proxy set in the environment is bypassed for a loopback host, because to the proxy that
    // name would mean its own machine.
    if (url.IsLoopback()) Set(CURLOPT_NOPROXY, url.host.c_str());
    if (const char* trusted = std::getenv("SSL_CERT_FILE")) Set(CURLOPT_CAINFO, trusted);
  }

  void SetUpload() {
    // curl does not copy the upload; the transfer that this job holds keeps the bytes alive. The
    // explicit size lets them include NULs.
    const ByteSpan upload = transfer->upload;
    Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload.size()));
    // Given a null pointer, curl would read the body from standard input.
    Set(CURLOPT_POSTFIELDS, upload.empty() ? "" : AsText(upload).data());
    if (transfer->method == HttpTransfer::Method::Put) Set(CURLOPT_CUSTOMREQUEST, "PUT");
    // A header without a value switches off the one that curl would add.
    headers_ = curl_slist_append(headers_, ("Content-Type: " + transfer->contentType).c_str());
    headers_ = curl_slist_append(headers_, "Expect:");
    Set(CURLOPT_HTTPHEADER, headers_);
  }

  // curl fixes the item size at 1, so the second size is the byte count. No exception may pass
  // through curl's C code.
  static size_t Append(const uint8_t* data, size_t, size_t size, Bytes* body) {
    try {
      body->insert(body->end(), data, data + size);
      return size;
    } catch (const std::bad_alloc&) {
      return 0;  // Fails the transfer.
    }
  }

  CURLM* const multi_;
  curl_slist* headers_ = nullptr;
  Bytes body_;
  char errorText_[CURL_ERROR_SIZE] = {};
};

struct Ended {
  std::shared_ptr<HttpTransfer> transfer;
  Answer answer;
};

/// Lets a frame without transfers skip the lock, and the worker altogether.
std::atomic<bool> anyEnded = false;
/// Requests held by other statics may be destroyed after the worker.
bool workerEnded = false;

class Worker {
 public:
  static Worker& Instance() {
    static Worker worker;
    return worker;
  }

  void Start(std::shared_ptr<HttpTransfer> transfer) {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(transfer));
    Wake();
  }

  // A wake-up sent while the thread is not polling is kept and ends its next poll at once, so none
  // is lost.
  void Wake() { curl_multi_wakeup(multi_); }

  std::vector<Ended> TakeEnded() {
    const std::lock_guard lock(mutex_);
    anyEnded = false;
    return std::exchange(ended_, {});
  }

 private:
  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }

  // The order matters. The flag is set before the wake-up, or the thread could sleep on for up to
  // a minute. Jobs detach from the multi handle as they are destroyed, so they go before it does.
  ~Worker() {
    stopping_ = true;
    Wake();
    thread_.join();
    jobs_.clear();
    curl_multi_cleanup(multi_);
    workerEnded = true;
  }

  void Run() {
    BlockBrokenPipeSignal();
    while (!stopping_) {
      for (auto& transfer : TakeWaiting()) Begin(std::move(transfer));
      // An abandoned job is dropped without an answer. The sweep comes after Begin and before curl
      // runs, so a web request abandoned while still queued sends nothing.
      std::erase_if(jobs_, [](const auto& entry) { return entry.second->transfer->abandoned.load(); });
      int running = 0;
      curl_multi_perform(multi_, &running);
      FinishJobs();
      // The time is an upper limit: socket activity, curl's own timers and Wake end the sleep
      // sooner.
      curl_multi_poll(multi_, nullptr, 0, kLongestSleepMs, nullptr);
    }
  }

  // The queue is taken out whole and the lock released before Begin runs, since Begin may call
  // End, which locks the same mutex.
  std::vector<std::shared_ptr<HttpTransfer>> TakeWaiting() {
    const std::lock_guard lock(mutex_);
    return std::exchange(waiting_, {});
  }

  void Begin(std::shared_ptr<HttpTransfer> transfer) {
    if (const auto path = LocalPath(*transfer)) return End(transfer, ReadLocalFile(*path));
    const auto url = Url::Parse(transfer->url);
    if (!url || !url->IsHttp()) return End(transfer, NoAnswer("not an http or https address"));
    auto job = std::make_unique<Job>(multi_, std::move(transfer), *url);
    // The handle is the key by which FinishJobs finds the job again; it is read before the job is
    // moved away.
    CURL* easy = job->easy;
    jobs_.emplace(easy, std::move(job));
  }

  void FinishJobs() {
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      const auto job = std::move(jobs_.extract(message->easy_handle).mapped());
      // The message does not outlive its handle, so the result is read before the job is destroyed
      // at the end of this pass.
      End(job->transfer, job->Finish(message->data.result));
    }
  }

  void End(const std::shared_ptr<HttpTransfer>& transfer, Answer answer) {
    answer.receivedBytes = answer.body.size();
    const std::lock_guard lock(mutex_);
    ended_.push_back({transfer, std::move(answer)});
    anyEnded = true;
  }

  CURLM* multi_ = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Job>> jobs_;  // The worker's own.

  std::mutex mutex_;
  std::vector<std::shared_ptr<HttpTransfer>> waiting_;
  std::vector<Ended> ended_;

  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace

void HttpWorker::Start(std::shared_ptr<HttpTransfer> transfer) { Worker::Instance().Start(std::move(transfer)); }

void HttpWorker::Abandon(HttpTransfer& transfer) {
  transfer.abandoned = true;
  if (!workerEnded) Worker::Instance().Wake();
}

void HttpWorker::Publish() {
  // An answer that lands just after this check waits for the next call.
  if (!anyEnded) return;
  for (auto& [transfer, answer] : Worker::Instance().TakeEnded()) transfer->answer = std::move(answer);
}

}  // namespace Engine
