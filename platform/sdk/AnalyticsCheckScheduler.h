#pragma once
// Completes the analytics service's dependency checks for one engine: from its
// frame loop, once the engine's real time (the sum of the frames' real
// seconds) reaches a check's due time, or on a thread of its own that sleeps
// the delay. Created by AnalyticsSdk on the current engine when first needed.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace sph {

class AnalyticsCheckScheduler final : public EngineSystem {
 public:
  explicit AnalyticsCheckScheduler(Engine& engine) : engine_(engine) {}
  // Cancels worker-thread checks that have not called back and waits for
  // their threads; frame-loop checks end unanswered.
  ~AnalyticsCheckScheduler() override;

  // `delaySeconds` of real time from now (negative counts as 0).
  void Schedule(AnalyticsSdk::CheckCallback callback, AnalyticsDependencyStatus outcome, double delaySeconds,
                bool onWorkerThread);

  // Frame-loop checks not yet completed.
  size_t PendingCount() const { return pending_.size(); }

  void Update(float dt) override;

 private:
  struct Pending {
    double due;  // engine real seconds
    AnalyticsDependencyStatus outcome;
    AnalyticsSdk::CheckCallback callback;
  };

  Engine& engine_;
  std::vector<Pending> pending_;

  std::mutex workerMutex_;
  std::condition_variable workerWake_;
  bool cancelled_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace sph
