// The runner settings panel's switches: what they store, show and report.
#include <memory>
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "analytics/GameFirebase.h"
#include "core/PrefKeys.h"
#include "platform/media/AudioRecord.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Vibration.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "runner/GameManager.h"
#include "screens/Settting.h"
#include "tests/screens/ScreensFixture.h"

using screentest::ScreensFixture;
using sph::GameObject;

namespace {

// Taps the settings panel's two switches and checks the stored value, the sprite, the reported
// event and the sound or buzz that goes with switching on. Open wires a panel while it is asleep
// and then wakes it, so stored values and any GameManager have to be in place before the call. The
// analytics service is static; it is made ready for each test and reset afterwards.
struct SetttingFixture : ScreensFixture {
  Settting* panel = nullptr;
  SetttingFixture() {
    ReadyAnalytics();
  }
  ~SetttingFixture() override { sph::AnalyticsSdk::Reset(); }

  // Each call makes another panel and leaves earlier ones in the scene; the member panel points to
  // the newest.
  void Open() {
    GameObject* go = Node("SettingPanel");
    go->SetActive(false);
    panel = go->AddComponent<Settting>();
    panel->bgm = ButtonNode("bgm", go);
    panel->vibrate = ButtonNode("vibrate", go);
    auto* audio = go->AddComponent<sph::AudioSource>();
    // The clip's name is the key under which AudioRecord counts its starts.
    audio->clip = std::make_shared<sph::AudioClip>(sph::AudioClip{"hit", 0.2f});
    panel->hitAudio = audio;
    go->SetActive(true);
  }
  std::string Sprite(const sph::Ref<GameObject>& b) const { return b->GetComponent<sph::Image>()->sprite; }
  // Looks only at the newest event, so whatever was reported earlier does not matter; an empty
  // record gives an empty name.
  std::string LastEvent() const {
    auto events = sph::AnalyticsSdk::LoggedEvents();
    return events.empty() ? "" : events.back().name;
  }
};

TEST_F(SetttingFixture, SwitchesFlipTheStoredValueShowItAndReportIt) {
  struct Case {
    const char* key;
    int stored;  // -1: absent
    int expected;
    const char* sprite;
    const char* event;
  };
  const Case cases[] = {
      {"isAudioOpen", -1, 0, "audioOff", "click_setting_sound_close_btn"},
      {"isAudioOpen", 1, 0, "audioOff", "click_setting_sound_close_btn"},
      {"isAudioOpen", 0, 1, "audioOn", "click_setting_sound_open_btn"},
      {"isAudioOpen", 7, 0, "audioOff", "click_setting_sound_close_btn"},
      {"vibrate", -1, 0, "vibrateOff", "click_setting_vibrate_close_btn"},
      {"vibrate", 0, 1, "vibrateOn", "click_setting_vibrate_open_btn"},
  };
  // A missing value counts as on, so the first tap stores 0. Any value other than 0 counts as on
  // too: 7 becomes 0, not 8 or 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    // Clears what the row before stored, otherwise the rows marked -1 would not be absent.
    sph::Prefs::DeleteAll();
    if (c.stored >= 0) sph::Prefs::SetInt(c.key, c.stored);
    Open();
    const bool audio = std::string(c.key) == "isAudioOpen";
    audio ? panel->AudioBtn() : panel->VibrateBtn();
    // The default of -1 is never an expected value, so a tap that stores nothing fails here.
    EXPECT_EQ(sph::Prefs::GetInt(c.key, -1), c.expected);
    EXPECT_EQ(Sprite(audio ? panel->bgm : panel->vibrate), c.sprite);
    EXPECT_EQ(LastEvent(), c.event);
  }
}

TEST_F(SetttingFixture, FirstShowingReflectsTheValuesAndSoundOnPlaysTheTapSound) {
  sph::Prefs::SetInt(PrefKeys::IS_AUDIO_OPEN, 0);
  sph::Prefs::SetInt(PrefKeys::VIBRATE, 1);
  Open();
  EXPECT_EQ(Sprite(panel->bgm), "audioOff");
  EXPECT_EQ(Sprite(panel->vibrate), "vibrateOn");
  // Goes from 0 to 1 and plays the clip once; the second tap goes back to 0 and must leave the
  // count at one.
  panel->AudioBtn();
  EXPECT_EQ(sph::AudioRecord::Starts("hit"), 1u);
  panel->AudioBtn();
  EXPECT_EQ(sph::AudioRecord::Starts("hit"), 1u) << "switching off is silent";
}

TEST_F(SetttingFixture, WithoutAStoredValueTheControllersOwnDecidesAndFollows) {
  GameObject* gmObj = Node("GameManager");
  gmObj->SetActive(false);  // asleep: only its two switches are read and written
  GameManager* gm = gmObj->AddComponent<GameManager>();
  GameManager::instance = gm;
  // Both are off, the opposite of what a panel assumes without a stored value, so the "Off"
  // sprites prove that the controller was asked.
  gm->isAudioOpen = 0;
  gm->haptics = 0;
  Open();
  EXPECT_EQ(Sprite(panel->bgm), "audioOff");
  EXPECT_EQ(Sprite(panel->vibrate), "vibrateOff");
  panel->AudioBtn();
  // The tap has to write both places, or the controller and the stored setting would disagree.
  EXPECT_EQ(gm->isAudioOpen, 1);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::IS_AUDIO_OPEN, -1), 1);
  panel->VibrateBtn();
  EXPECT_EQ(gm->haptics, 1);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::VIBRATE, -1), 1);
  // The sound switch was tapped before this, so a count of one also shows that it does not buzz.
  EXPECT_EQ(sph::Vibration::Buzzes(), 1u) << "switching vibration on buzzes once";
  panel->VibrateBtn();
  EXPECT_EQ(gm->haptics, 0);
  EXPECT_EQ(sph::Vibration::Buzzes(), 1u);
  // The reference is static; left set, it would decide the starting values of later tests.
  GameManager::instance.Reset();
}

}  // namespace
