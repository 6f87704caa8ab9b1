// The native bridge: refused off Android, a recording fake on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdk/NativeBridge.h"

using namespace sph;

namespace {

// The bridge's platform, answers, recorded calls and handle numbers are shared by the whole
// process. Reset on both sides keeps a test that switched to Android from changing the next one.
struct NativeBridgeTest : ::testing::Test {
  NativeBridgeTest() {
    Log::SetEcho(false);
    NativeBridge::Reset();
  }
  ~NativeBridgeTest() override { NativeBridge::Reset(); }
};

TEST_F(NativeBridgeTest, OnLinuxEveryCallLogsAnErrorAndDoesNothing) {
  EXPECT_EQ(NativeBridge::Platform(), RuntimePlatform::LINUX);
  // An answer is prepared on purpose: Get on the same member must still return nothing, which
  // shows the platform is checked before the table counts.
  NativeBridge::SetAnswer("versionCode", int32_t{7});
  LogCapture log;
  const NativeHandle cls = NativeBridge::FindClass("com.example.Helper");
  EXPECT_FALSE(cls);
  // A filled-in handle rather than an empty one, so the refusals below come from the platform and
  // not from a missing object.
  const NativeHandle fake{1, "com.example.Helper", true};
  EXPECT_TRUE(std::holds_alternative<std::monostate>(NativeBridge::CallStatic(fake, "init")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(NativeBridge::GetStatic(fake, "currentActivity")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(NativeBridge::Call(fake, "getPackageName")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(NativeBridge::Get(fake, "versionCode")));
  // One error for each of FindClass, CallStatic, GetStatic, Call and Get. Off Android the refused
  // calls are not recorded either.
  EXPECT_EQ(log.Count("only on Android"), 5u);
  EXPECT_TRUE(NativeBridge::Calls().empty());
}

TEST_F(NativeBridgeTest, OnAndroidCallsAreRecordedInOrderAndAnsweredFromTheTable) {
  NativeBridge::SetPlatform(RuntimePlatform::ANDROID);
  NativeBridge::SetAnswer("getPackageName", std::string("com.example.game"));
  NativeBridge::SetAnswer("versionCode", int32_t{42});
  NativeBridge::SetAnswer("myEvent", true);
  // GetStatic gives an object for this member only because it is registered here; the end of the
  // test shows the same read giving nothing after Reset.
  NativeBridge::SetObjectMember("currentActivity");

  const NativeHandle player = NativeBridge::FindClass("com.engine.Player");
  const NativeHandle activity = NativeAs<NativeHandle>(NativeBridge::GetStatic(player, "currentActivity"));
  // No answer is set for getPackageManager, so the call hands out a new object handle. The
  // unanswered "init" further down gives an empty value instead.
  const NativeHandle manager = NativeAs<NativeHandle>(NativeBridge::Call(activity, "getPackageManager"));
  const std::string name = NativeAs<std::string>(NativeBridge::Call(activity, "getPackageName"));
  const NativeHandle info =
      NativeAs<NativeHandle>(NativeBridge::Call(manager, "getPackageInfo", {name, int32_t{0}}));
  const int32_t version = NativeAs<int32_t>(NativeBridge::Get(info, "versionCode"));
  const NativeValue unanswered = NativeBridge::CallStatic(player, "init", {activity});
  const bool sent = NativeAs<bool>(NativeBridge::CallStatic(player, "myEvent", {std::string("unit"), int64_t{15000}}));

  // Handles are numbered as they are given out: the class takes 1, the activity 2, the manager 3
  // and the package info 4. getPackageName returns a string from the table and uses up no number.
  EXPECT_EQ(player, (NativeHandle{1, "com.engine.Player", true}));
  EXPECT_EQ(activity.id, 2);
  EXPECT_EQ(manager.id, 3);
  EXPECT_EQ(info.id, 4);
  EXPECT_FALSE(activity.isClass);
  EXPECT_EQ(name, "com.example.game");
  EXPECT_EQ(version, 42);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(unanswered));
  EXPECT_TRUE(sent);
  // NativeAs returns its fallback when the value holds another type; here a string is asked for as
  // an int32_t and gives -1.
  EXPECT_EQ(NativeAs<int32_t>(NativeValue{std::string("x")}, -1), -1);

  using K = NativeCall::Kind;
  const auto calls = NativeBridge::Calls();
  ASSERT_EQ(calls.size(), 8u);
  const std::vector<std::pair<K, std::string>> expected = {
      {K::FIND_CLASS, "com.engine.Player"}, {K::GET_STATIC, "currentActivity"}, {K::CALL, "getPackageManager"},
      {K::CALL, "getPackageName"},          {K::CALL, "getPackageInfo"},      {K::GET, "versionCode"},
      {K::CALL_STATIC, "init"},             {K::CALL_STATIC, "myEvent"}};
  // Safe to index calls by i because the ASSERT above fixed its size at eight, the length of this
  // table.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[i].kind, expected[i].first) << i;
    EXPECT_EQ(calls[i].member, expected[i].second) << i;
  }
  // A FindClass record stores the handle it returned as its target, while the other records store
  // the object they were called on.
  EXPECT_EQ(calls[0].target, player);
  EXPECT_EQ(calls[4].target, manager);
  EXPECT_EQ(calls[4].args, (std::vector<NativeValue>{std::string("com.example.game"), int32_t{0}}));
  // Arguments keep their exact type in the record: 15000 was passed as int64_t, and an int32_t of
  // the same value would be a different variant alternative.
  EXPECT_EQ(calls[7].args, (std::vector<NativeValue>{std::string("unit"), int64_t{15000}}));

  NativeBridge::Reset();
  EXPECT_EQ(NativeBridge::Platform(), RuntimePlatform::LINUX);
  EXPECT_TRUE(NativeBridge::Calls().empty());
  NativeBridge::SetPlatform(RuntimePlatform::ANDROID);
  EXPECT_EQ(NativeBridge::FindClass("again").id, 1) << "handles numbered from 1 again";
  // The activity handle from before Reset is still accepted as a target. FindClass took number 1
  // just above, so the object made here is number 2.
  EXPECT_EQ(NativeAs<NativeHandle>(NativeBridge::Call(activity, "getPackageName")).id, 2)
      << "answers went with Reset: a getter hands out an object";
  EXPECT_TRUE(std::holds_alternative<std::monostate>(NativeBridge::GetStatic(player, "currentActivity")))
      << "object members went with Reset";
}

TEST_F(NativeBridgeTest, CallsOnNoObjectAreRecordedAndRefused) {
  NativeBridge::SetPlatform(RuntimePlatform::ANDROID);
  LogCapture log;
  EXPECT_FALSE(NativeBridge::FindClass(""));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(NativeBridge::Call(NativeHandle{}, "getPackageName")));
  // On Android a call with an empty class name or an empty handle is refused but still recorded,
  // unlike off Android, where nothing is recorded. Each of the two also logs one line.
  EXPECT_EQ(NativeBridge::Calls().size(), 2u);
  EXPECT_EQ(log.Count("NativeBridge"), 2u);
}

}  // namespace
