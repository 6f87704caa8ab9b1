/*
 * Forwards each advertising request to whichever adapter or policy is plugged in, and answers
 * false or does nothing when its slot is empty.
 */
#include "runner/RunnerAds.h"

#include <utility>

namespace {
// The slot is created on first use, so a piece can be plugged in at any point of start-up.
std::shared_ptr<RunnerAds::Adapter>& AdapterSlot() {
  static std::shared_ptr<RunnerAds::Adapter> slot;
  return slot;
}
std::shared_ptr<RunnerAds::Policy>& PolicySlot() {
  static std::shared_ptr<RunnerAds::Policy> slot;
  return slot;
}
}  // namespace

void RunnerAds::UseAdapter(std::shared_ptr<Adapter> adapter) { AdapterSlot() = std::move(adapter); }
void RunnerAds::UsePolicy(std::shared_ptr<Policy> policy) { PolicySlot() = std::move(policy); }

bool RunnerAds::HasAdapter() { return AdapterSlot() != nullptr; }
bool RunnerAds::HasPolicy() { return PolicySlot() != nullptr; }

bool RunnerAds::IsRewardAdDeathLoaded() {
  // The local copy shares ownership, so the adapter lives until the call returns even if
  // UseAdapter swaps it meanwhile. The other forwarding calls do the same.
  auto a = AdapterSlot();
  return a && a->IsRewardAdDeathLoaded();
}

bool RunnerAds::IsRewardAdLevelLoaded() {
  auto a = AdapterSlot();
  return a && a->IsRewardAdLevelLoaded();
}

void RunnerAds::ShowRewardAdDeath(RewardCallback callback) {
  if (auto a = AdapterSlot()) a->ShowRewardAdDeath(std::move(callback));
}

void RunnerAds::ShowRewardAdLevel(RewardCallback callback) {
  if (auto a = AdapterSlot()) a->ShowRewardAdLevel(std::move(callback));
}

void RunnerAds::LoadAdapterBanner() {
  if (auto a = AdapterSlot()) a->LoadBanner();
}

bool RunnerAds::IsBannerShowing() {
  auto p = PolicySlot();
  return p && p->IsBannerShowing();
}

void RunnerAds::LoadPolicyBanner() {
  if (auto p = PolicySlot()) p->LoadBanner();
}

bool RunnerAds::AppOpenShownRecently() {
  auto p = PolicySlot();
  return p && p->AppOpenShownRecently();
}
