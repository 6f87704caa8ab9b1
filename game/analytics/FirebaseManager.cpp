/*
 * Delivers analytics events to AnalyticsSdk, holding them back until its dependency check has
 * succeeded. Start launches the drain timer and the check; both RepoetEvent overloads go through
 * Deliver, which sends or queues, and CheckCacheEvent empties the queue tick by tick. The check's
 * completion crosses threads through the atomics isReady and failureToLog_, while link_ covers the
 * case of a reporter destroyed in the meantime. A reporter remembers the one it replaced, so that
 * it can hand back the role and its queue.
 */
#include "analytics/FirebaseManager.h"

#include "core/DevLog.h"
#include "platform/Log.h"

namespace {

bool HasParameters(const FirebaseManager::DictionaryPtr& data) { return data && !data->empty(); }

std::vector<sph::AnalyticsSdk::Parameter> ToParameters(const FirebaseManager::Dictionary& data) {
  std::vector<sph::AnalyticsSdk::Parameter> out;
  out.reserve(data.size());
  for (const auto& [key, value] : data) out.push_back({key, value});
  return out;
}

std::string Describe(const FirebaseManager::DictionaryPtr& data) {
  if (!HasParameters(data)) return "无参数";
  std::string out;
  for (const auto& [key, value] : *data) out += "【" + key + "=" + value + "】";
  return out;
}

}  // namespace

const std::vector<FirebaseManager::EventName::Entry>& FirebaseManager::EventName::All() {
#define SPH_FIREBASE_STATIC_ENTRY(constant, value) {#constant, value, false},
#define SPH_FIREBASE_INSTANCE_ENTRY(constant, value) {#constant, value, true},
  static const std::vector<Entry> all{
      SPH_FIREBASE_EVENT_NAMES(SPH_FIREBASE_STATIC_ENTRY, SPH_FIREBASE_INSTANCE_ENTRY)};
#undef SPH_FIREBASE_STATIC_ENTRY
#undef SPH_FIREBASE_INSTANCE_ENTRY
  return all;
}

FirebaseManager::FirebaseManager() { link_->owner = this; }

FirebaseManager::~FirebaseManager() {
  // A completion still on its way (possibly on another thread) must find no
  // reporter; taking the lock also waits for one that is running right now.
  std::lock_guard lock(link_->mutex);
  link_->owner = nullptr;
}

// The timer finds its function by the CHECK_METHOD name registered here. The test against this
// keeps replaced_ from pointing at the reporter itself.
void FirebaseManager::Awake() {
  RegisterMethod(std::string(CHECK_METHOD), [this] { CheckCacheEvent(); });
  if (instance.Get() != this) {
    replaced_ = instance;
    instance = this;
  }
}

// Before Start has run, timerStarted_ is false and nothing is armed here; the same holds for a
// reporter with isClose set. IsInvoking prevents a second timer beside a running one.
void FirebaseManager::OnEnable() {
  // The engine drops an object's timers when it is deactivated; a reporter
  // switched back on resumes draining unless it is done for good.
  if (timerStarted_ && !IsInvoking(CHECK_METHOD) && !(isReady && eventList.empty()))
    InvokeRepeating(CHECK_METHOD, CHECK_FIRST_DELAY, CHECK_PERIOD);
}

void FirebaseManager::Start() {
  if (isClose) return;
  // Must be set before the check is launched, because OnDependencyCheck compares its own thread
  // with it.
  frameThread_ = std::this_thread::get_id();
  timerStarted_ = true;
  InvokeRepeating(CHECK_METHOD, CHECK_FIRST_DELAY, CHECK_PERIOD);
  DevLog::LogInfoDev("Firebase 初始化开始");
  // The completion holds the link weakly and not the reporter, so it can arrive after destruction:
  // either the link is gone or its owner is null.
  std::weak_ptr<CheckLink> weak = link_;
  sph::AnalyticsSdk::CheckAndFixDependenciesAsync([weak](const sph::AnalyticsDependencyStatus& status) {
    auto link = weak.lock();
    if (!link) return;
    std::lock_guard lock(link->mutex);
    if (link->owner) link->owner->OnDependencyCheck(status);
  });
}

void FirebaseManager::OnDestroy() {
  if (instance.Get() != this) return;
  FirebaseManager* previous = replaced_.Get();
  instance = previous;
  if (!previous) return;
  // Reports that waited here are not lost with this reporter.
  while (!eventList.empty()) {
    previous->Deliver(std::move(eventList.front()));
    eventList.pop_front();
  }
}

// Runs with the link's mutex held, so the destructor cannot finish meanwhile. Both release stores
// come last in their branch: a thread that reads the flag as true with acquire also sees app or
// failureStatus_ complete.
void FirebaseManager::OnDependencyCheck(const sph::AnalyticsDependencyStatus& status) {
  if (status.available) {
    app = sph::AnalyticsSdk::DefaultApp();
    isReady.store(true, std::memory_order_release);
    return;
  }
  failureStatus_ = status.name;
  // Log lines belong to the frame thread; from elsewhere the next drain step writes it.
  if (std::this_thread::get_id() == frameThread_) {
    LogCheckFailure();
  } else {
    failureToLog_.store(true, std::memory_order_release);
  }
}

void FirebaseManager::LogCheckFailure() {
  sph::Log::Error("Could not resolve all Firebase dependencies: " + failureStatus_);
}

void FirebaseManager::Send(const std::string& eventName, const DictionaryPtr& data) {
  if (HasParameters(data)) {
    sph::AnalyticsSdk::LogEvent(eventName, ToParameters(*data));
  } else {
    sph::AnalyticsSdk::LogEvent(eventName);
  }
}

void FirebaseManager::Deliver(EventItem item) {
  if (isReady.load(std::memory_order_acquire)) {
    Send(item.itemName, item.data);
  } else {
    eventList.push_back(std::move(item));
  }
}

void FirebaseManager::RepoetEvent(std::string_view eventName) {
  Deliver({std::string(eventName), nullptr});
  DevLog::LogInfoDev("上报事件：{0}，参数：{1}", {std::string(eventName), Describe(nullptr)});
}

void FirebaseManager::RepoetEvent(std::string_view eventName, DictionaryPtr dic) {
  // The text must be made before dic is moved into Deliver; afterwards the pointer is null and the
  // log would claim there were no parameters.
  std::string description = Describe(dic);
  Deliver({std::string(eventName), std::move(dic)});
  DevLog::LogInfoDev("上报事件：{0}，参数：{1}", {std::string(eventName), description});
}

void FirebaseManager::CheckCacheEvent() {
  if (failureToLog_.exchange(false, std::memory_order_acquire)) LogCheckFailure();
  // Read once, so that both tests below agree even if the check completes in the middle of a tick.
  // With three events queued and the service ready before the first tick, they go out at 1, 4 and
  // 7 s, and the tick at 7 s also cancels the timer.
  const bool ready = isReady.load(std::memory_order_acquire);
  DevLog::LogInfoDev("缓存事件检查：队列长度={0}，isReady={1}",
                     {std::to_string(eventList.size()), ready ? "true" : "false"});
  if (!eventList.empty() && ready) {
    EventItem item = std::move(eventList.front());
    eventList.pop_front();
    Send(item.itemName, item.data);
    DevLog::LogInfoDev("补发缓存事件：{0}，参数：{1}", {item.itemName, Describe(item.data)});
  }
  if (eventList.empty() && ready) {
    CancelInvoke(CHECK_METHOD);
    DevLog::LogInfoDev("缓存事件已全部补发，停止检查");
  }
}
