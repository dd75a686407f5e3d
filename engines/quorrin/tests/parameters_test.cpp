// The parameter list through Eng13 and Eng14 and how its values reach the engine.
#include <algorithm>
#include <cstring>
#include <string>

#include "quorrin/engine/config.h"
#include "quorrin/glue/state.h"
#include "quorrin/glue/state.h"
#include "plugin_fixture.h"

using quorrin::engine;
using quorrin::glue;
using quorrin::kVersion;

namespace {

// The host's edited copy of the plug-in's list.
struct HostCopy {
  host::ParameterList list;
  host::ParameterEntry entries[3];
  explicit HostCopy(const host::ParameterList& from) : list(from) {
    std::copy(from.entries, from.entries + 3, entries);
    // The copied list still points at the plug-in's entries, so it is aimed at this object's own
    // array; otherwise the edits in the tests would write straight into the plug-in's list. An
    // implicit copy of a HostCopy would point at the source's array again.
    list.entries = entries;
  }
};

}  // namespace

TEST_F(PluginTest, ListLayoutAndNames) {
  const host::ParameterList* list = Eng13();
  EXPECT_EQ(list->size, 28);
  EXPECT_EQ(list->word8, 0);  // no Eng1 yet: no host words
  EXPECT_EQ(list->word16, 0);
  ASSERT_EQ(list->entry_count, 3u);
  // The second entry's name depends on the version. Both accepted names have 17 characters, so one
  // row of the table below serves either of them.
  const char* second = kVersion.draw_entry_name;
  EXPECT_TRUE(std::string(second) == "Draw score normal" || std::string(second) == "Computer opponent") << second;
  const struct {
    const char* name;
    int type, length, def, min, max;
  } want[3] = {{"No tricks", 1, 10, 1, 0, 1}, {second, 1, 18, 0, 0, 1}, {"Contempt value", 2, 15, 0, -200, 200}};
  for (int i = 0; i < 3; ++i) {
    const host::ParameterEntry& e = list->entries[i];
    EXPECT_EQ(e.size, 40);
    EXPECT_STREQ(e.name, want[i].name);
    EXPECT_EQ(e.type, want[i].type);
    // The length counts the terminating zero: "No tricks" has 9 characters and a length of 10,
    // "Contempt value" has 14 and a length of 15.
    EXPECT_EQ(e.name_length, want[i].length);
    EXPECT_EQ(e.value_size, 4);
    EXPECT_EQ(e.default_value, want[i].def);
    EXPECT_EQ(e.current, want[i].def);
    EXPECT_EQ(e.minimum, want[i].min);
    EXPECT_EQ(e.maximum, want[i].max);
  }
  ASSERT_EQ(start(), 0);
  EXPECT_EQ(Eng13()->word8, 88);
  EXPECT_EQ(Eng13()->word16, 1616);
}

TEST_F(PluginTest, UnchangedListKeepsTheDefaults) {
  ASSERT_EQ(start(), 0);
  HostCopy copy(*Eng13());
  EXPECT_EQ(Eng14(&copy.list), 120);
  EXPECT_EQ(glue().list_changed, 0);
  EXPECT_EQ(Eng14(nullptr), 0);
  // Handing a list back does not touch the engine's settings; they are taken over when a search
  // begins, so a cheap one of depth 1 runs before they are read.
  search(nullptr, "", depth_settings(1));
  EXPECT_EQ(engine().settings.no_tricks, 1);
  EXPECT_EQ(engine().settings.draw_mode, 0);
  EXPECT_EQ(engine().settings.contempt, 0);
}

TEST_F(PluginTest, ChangedValuesTakeEffectAtTheNextSearch) {
  ASSERT_EQ(start(), 0);
  HostCopy copy(*Eng13());
  copy.entries[0].current = 0;
  copy.entries[1].current = 1;
  copy.entries[2].current = 50;
  EXPECT_EQ(Eng14(&copy.list), 120);
  EXPECT_EQ(engine().settings.contempt, 0);  // not before the next Eng9
  search(nullptr, "", depth_settings(1));
  EXPECT_EQ(engine().settings.no_tricks, 0);
  EXPECT_EQ(engine().settings.draw_mode, 1);
  // The sign turns on the way in: the host's 50 becomes -50 in the engine.
  EXPECT_EQ(engine().settings.contempt, -50);
  // "No tricks" back to 1: its changed flag clears and the default rules.
  copy.entries[0].current = 1;
  // The copy still holds 1 and 50 in its other two entries, so only the first goes back to its
  // default and contempt stays at -50 below.
  Eng14(&copy.list);
  EXPECT_EQ(Eng13()->entries[0].changed, 0);
  search(nullptr, "", depth_settings(1));
  EXPECT_EQ(engine().settings.no_tricks, 1);
  EXPECT_EQ(engine().settings.contempt, -50);
}

TEST_F(PluginTest, ValuesHandedBackBeforeStartDoNotSurviveIt) {
  HostCopy copy(*Eng13());
  copy.entries[2].current = 100;
  EXPECT_EQ(Eng14(&copy.list), 120);
  // The start drops the change that was waiting, so the next search still runs with contempt 0
  // although Eng14 had accepted the 100.
  ASSERT_EQ(start(), 0);
  search(nullptr, "", depth_settings(1));
  EXPECT_EQ(engine().settings.contempt, 0);
  // The next Eng14 that marks an entry changed brings them in.
  Eng14(&copy.list);
  search(nullptr, "", depth_settings(1));
  EXPECT_EQ(engine().settings.contempt, -100);
}

TEST_F(PluginTest, ValuesOutsideTheLimitsAreKept) {
  ASSERT_EQ(start(), 0);
  HostCopy copy(*Eng13());
  copy.entries[2].current = INT32_MIN;
  Eng14(&copy.list);
  EXPECT_EQ(Eng13()->entries[2].current, INT32_MIN);
  search("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", depth_settings(2));  // stalemate: the draw score
  // The limits of -200 and 200 are not enforced, so the sign change meets INT32_MIN, whose
  // negation does not fit in 32 bits; the expected result is the largest int instead of an
  // overflow.
  EXPECT_EQ(engine().settings.contempt, INT32_MAX);
  ASSERT_NE(last_mainline(), nullptr);
  // Even with so extreme a contempt the draw score must reach the host as centipawns and not be
  // taken for a mate.
  EXPECT_EQ(last_mainline()->mainline.score_kind, host::ScoreCentipawns);
}
