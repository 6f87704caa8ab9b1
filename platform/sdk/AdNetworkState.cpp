/*
 * Holds the one shared ad state and the way events enter it: each goes to the JSON-line file, if
 * one is open, and then to the list in memory.
 */
#include "platform/sdk/AdNetworkState.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/WallClock.h"

namespace sph {

AdNetworkState& AdState() {
  static AdNetworkState state;
  return state;
}

std::string AdSlotOf(const AdObject& ad) { return ad.placement().empty() ? ad.unitId() : ad.placement(); }

void CloseAdLogFile(AdNetworkState& state) {
  if (state.logFile.is_open()) state.logFile.close();
  state.logFile.clear();
  state.logPath.clear();
}

void RecordAdEvent(AdFormat format, std::string_view slot, std::string_view event) {
  AdNetworkState& s = AdState();
  AdLoggedEvent logged{format, std::string(slot), std::string(event), Time::time(), WallClock::NowUnixSeconds()};
  if (s.logFile.is_open()) {
    s.logFile << AdNetwork::ToJsonLine(logged) << '\n';
    s.logFile.flush();
    if (!s.logFile) {
      // Copied first, because CloseAdLogFile clears logPath before the message is built.
      const std::string path = s.logPath.string();
      CloseAdLogFile(s);
      Log::Error("Ads: writing the event log '" + path + "' failed; events are kept in memory only");
    }
  }
  // Reached after a failed write too, and last because the move empties the record.
  s.events.push_back(std::move(logged));
}

}  // namespace sph
