/*
 * Answers native calls from a table held in one static BridgeState and records them for later
 * inspection. The four member operations share Answer and differ there only in the kind they pass;
 * FindClass has its own path because it hands out a class handle. ANDROID has to be selected
 * before the calls to be checked, since on any other platform nothing is recorded and no handle
 * number is used up.
 */
#include "platform/sdk/NativeBridge.h"

#include <map>
#include <set>
#include <utility>

#include "platform/Log.h"

namespace sph {
namespace {

struct BridgeState {
  RuntimePlatform platform = RuntimePlatform::LINUX;
  std::vector<NativeCall> calls;
  std::map<std::string, NativeValue, std::less<>> answers;
  std::set<std::string, std::less<>> objectMembers;
  int lastHandle = 0;
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

std::string_view KindName(NativeCall::Kind kind) {
  switch (kind) {
    case NativeCall::Kind::FIND_CLASS: return "FindClass";
    case NativeCall::Kind::CALL_STATIC: return "CallStatic";
    case NativeCall::Kind::GET_STATIC: return "GetStatic";
    case NativeCall::Kind::CALL: return "Call";
    case NativeCall::Kind::GET: return "Get";
  }
  return "?";
}

// The guard for code that forgot to ask Platform(): one error line, no call.
bool RefusedOffAndroid(NativeCall::Kind kind, std::string_view member) {
  if (State().platform == RuntimePlatform::ANDROID) return false;
  Log::Error("NativeBridge: " + std::string(KindName(kind)) + " '" + std::string(member) +
             "' called on Linux; the native bridge exists only on Android");
  return true;
}

// Classes and objects share one counter, incremented first so that ids start at 1 and 0 stays free
// for "none". Finding the same class twice gives two different ids.
NativeHandle NewHandle(std::string className, bool isClass) {
  return {++State().lastHandle, std::move(className), isClass};
}

// Records a call on a class or object and answers it from the table.
NativeValue Answer(NativeCall::Kind kind, const NativeHandle& target, std::string_view member,
                   std::vector<NativeValue> args) {
  if (RefusedOffAndroid(kind, member)) return {};
  BridgeState& s = State();
  s.calls.push_back({kind, target, std::string(member), std::move(args)});
  // Checked after the recording, so a call on no object still appears in Calls.
  if (!target) {
    // On the device this is a null dereference on the other side; here it is refused.
    Log::Error("NativeBridge: " + std::string(KindName(kind)) + " '" + std::string(member) + "' on no object");
    return {};
  }
  // The table wins over the naming rule: "getName" returns its set answer if it has one, otherwise
  // a new object handle on each call, with an empty class name.
  if (auto it = s.answers.find(member); it != s.answers.end()) return it->second;
  if (member.starts_with("get") || s.objectMembers.contains(member)) return NewHandle("", false);
  return {};
}

}  // namespace

RuntimePlatform NativeBridge::Platform() { return State().platform; }
void NativeBridge::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

NativeHandle NativeBridge::FindClass(std::string_view className) {
  if (RefusedOffAndroid(NativeCall::Kind::FIND_CLASS, className)) return {};
  // An empty name yields the id 0 handle without advancing the counter; the attempt is still
  // recorded, then logged as an error.
  NativeHandle handle = className.empty() ? NativeHandle{} : NewHandle(std::string(className), true);
  State().calls.push_back({NativeCall::Kind::FIND_CLASS, handle, std::string(className), {}});
  if (!handle) Log::Error("NativeBridge: FindClass without a class name");
  return handle;
}

NativeValue NativeBridge::CallStatic(const NativeHandle& cls, std::string_view method, std::vector<NativeValue> args) {
  return Answer(NativeCall::Kind::CALL_STATIC, cls, method, std::move(args));
}

NativeValue NativeBridge::GetStatic(const NativeHandle& cls, std::string_view field) {
  return Answer(NativeCall::Kind::GET_STATIC, cls, field, {});
}

NativeValue NativeBridge::Call(const NativeHandle& object, std::string_view method, std::vector<NativeValue> args) {
  return Answer(NativeCall::Kind::CALL, object, method, std::move(args));
}

NativeValue NativeBridge::Get(const NativeHandle& object, std::string_view field) {
  return Answer(NativeCall::Kind::GET, object, field, {});
}

std::vector<NativeCall> NativeBridge::Calls() { return State().calls; }
void NativeBridge::ClearCalls() { State().calls.clear(); }

void NativeBridge::SetAnswer(std::string member, NativeValue value) {
  State().answers.insert_or_assign(std::move(member), std::move(value));
}

void NativeBridge::SetObjectMember(std::string member) { State().objectMembers.insert(std::move(member)); }

// Numbering restarts, so a handle kept from before can carry the same id as a new one.
void NativeBridge::Reset() { State() = BridgeState{}; }

}  // namespace sph
