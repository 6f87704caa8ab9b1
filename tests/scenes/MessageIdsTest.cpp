// Every text the three scenes build is a message id of the template, so no
// label a player reads escapes translation. Pages are built hidden, so the
// walk takes every object, shown or not.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "scenes/SceneRegistry.h"
#include "tests/scenes/OpenScene.h"

namespace {

// The msgid (and msgid_plural) strings of a .pot, unescaped as far as our ids need ("\n", "\"", "\\").
std::set<std::string> TemplateIds() {
  std::ifstream in(SPHAERA_TEMPLATE);
  std::set<std::string> ids;
  std::string line, current;
  bool inId = false;
  auto unquote = [](const std::string& q) {
    std::string out;
    for (size_t i = 1; i + 1 < q.size(); ++i) {
      if (q[i] == '\\' && i + 2 < q.size()) {
        const char c = q[++i];
        out += c == 'n' ? '\n' : c;
      } else {
        out += q[i];
      }
    }
    return out;
  };
  auto flush = [&] {
    if (inId && !current.empty()) ids.insert(current);
    current.clear();
    inId = false;
  };
  while (std::getline(in, line)) {
    if (line.rfind("msgid ", 0) == 0 || line.rfind("msgid_plural ", 0) == 0) {
      flush();
      inId = true;
      current = unquote(line.substr(line.find('"')));
    } else if (inId && !line.empty() && line[0] == '"') {
      current += unquote(line);
    } else {
      flush();
    }
  }
  flush();
  return ids;
}

bool HasLetter(const std::string& s) {
  for (unsigned char c : s)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

TEST(MessageIdsTest, EveryBuiltTextIsAnId) {
  const std::set<std::string> ids = TemplateIds();
  ASSERT_GT(ids.size(), 50u) << "template not read from " << SPHAERA_TEMPLATE;
  for (std::string_view scene : SceneRegistry::NAMES) {
    sph::Engine engine;
    test_support::OpenSceneAtLevel2(engine, scene);
    for (sph::GameObject* o : engine.AllObjects())
      for (const sph::Text* t : o->GetComponents<sph::Text>()) {
        if (!HasLetter(t->text)) continue;  // numbers and signs read the same in every language
        // A composed text is looked up by its template: replace the parts by placeholders.
        EXPECT_TRUE(ids.count(t->text) || ids.count(std::regex_replace(t->text, std::regex("[0-9]+"), "{0}")))
            << scene << ": " << o->Path() << " shows \"" << t->text << "\", which is no message id";
      }
  }
}

}  // namespace
