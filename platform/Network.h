#pragma once
// Whether the device can reach the network, as a phone reports it. There is
// no radio on the desktop, so the answer is a setting: tests, scenario
// scripts and the ad simulator's "net" switch turn it off and on. Everything
// in the game that asks about the network asks here.
#include <atomic>

namespace sph {

class Network {
 public:
  static bool IsReachable() { return reachable_.load(std::memory_order_relaxed); }
  static void SetReachable(bool reachable) { reachable_.store(reachable, std::memory_order_relaxed); }

 private:
  static inline std::atomic<bool> reachable_{true};
};

}  // namespace sph
