/*
 * Frame-loop checks wait in a list that Update scans; each worker-thread check gets a thread
 * sleeping on a condition variable, which the destructor wakes early.
 */
#include "platform/sdk/AnalyticsCheckScheduler.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace sph {

// Frame times are sums of doubles: a due time reached within this much counts.
constexpr double DUE_TOLERANCE_SECONDS = 1e-9;

AnalyticsCheckScheduler::~AnalyticsCheckScheduler() {
  {
    // Set under the mutex so a worker that has tested the flag but not yet slept cannot miss the
    // wake-up.
    std::lock_guard lock(workerMutex_);
    cancelled_ = true;
  }
  workerWake_.notify_all();
  for (auto& t : workers_)
    if (t.joinable()) t.join();
}

void AnalyticsCheckScheduler::Schedule(AnalyticsSdk::CheckCallback callback, AnalyticsDependencyStatus outcome,
                                       double delaySeconds, bool onWorkerThread) {
  delaySeconds = std::max(0.0, delaySeconds);
  if (!onWorkerThread) {
    pending_.push_back({engine_.Clock().realtimeSinceStartup + delaySeconds, std::move(outcome), std::move(callback)});
    return;
  }
  workers_.emplace_back([this, delaySeconds, outcome = std::move(outcome), callback = std::move(callback)] {
    {
      // The wait returns true when cancelled and false when the delay runs out; the inner scope
      // then frees the mutex before the callback runs.
      std::unique_lock lock(workerMutex_);
      if (workerWake_.wait_for(lock, std::chrono::duration<double>(delaySeconds), [this] { return cancelled_; }))
        return;
    }
    if (callback) callback(outcome);
  });
}

void AnalyticsCheckScheduler::Update(float) {
  if (pending_.empty()) return;
  const double now = engine_.Clock().realtimeSinceStartup;
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (now + DUE_TOLERANCE_SECONDS >= it->due) {
      // Due checks are collected in the order they were scheduled, not by due time.
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks may start new checks, so they run after the list is settled.
  for (auto& p : due)
    if (p.callback) p.callback(p.outcome);
}

}  // namespace sph
