/*
 * Exercises the parameter list that a plug-in shares with its host: the builders that lay it out,
 * the bytes of a choice blob, and the two calls that exchange values. In the Eng14 tests HostCopy
 * duplicates the plug-in's list, the test edits the copy, and eng14_parameter_list takes the
 * values back. Its answer is the own entry count times 40 bytes, or 0 when there is nothing to
 * take. Choice values are pointers to blobs, so those cases also check whose memory is written.
 */
#include "interface/parameters.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using host::ParameterEntry;
using host::ParameterList;

// A three-entry list of check boxes and an integer, as a plug-in declares it.
struct ThreeEntryList {
  ParameterEntry entries[3] = {
      host::check_box_parameter("No tricks", 1),
      host::check_box_parameter("Draw score normal", 0),
      host::integer_parameter("Contempt value", 0, -200, 200),
  };
  // The list points at the array in this same object, so entries must be declared first, and a
  // copied object would still point at the original's entries.
  ParameterList list = host::make_parameter_list(entries);
};

// The host's copy of a list: same shape, its own entry array.
struct HostCopy {
  std::vector<ParameterEntry> entries;
  ParameterList list{};
  explicit HostCopy(const ParameterList& from)
      : entries(from.entries, from.entries + from.entry_count), list(from) {
    // The copied list points at the plug-in's array until this line; without it
    // eng14_parameter_list would compare the plug-in's entries with themselves. Blob pointers
    // inside the entries stay shared.
    list.entries = entries.data();
  }
};

TEST(ParameterBuilders, FillTheHostLayout) {
  ThreeEntryList p;
  EXPECT_EQ(p.list.size, 28);
  EXPECT_EQ(p.list.zero, 0);
  EXPECT_EQ(p.list.entry_count, 3u);
  EXPECT_EQ(p.list.entries, p.entries);
  // Lengths include the terminating zero: "No tricks" has 9 characters and counts 10.
  const std::int32_t name_lengths[] = {10, 18, 15};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.entries[i].size, 40);
    EXPECT_EQ(p.entries[i].value_size, 4);
    EXPECT_EQ(p.entries[i].name_length, name_lengths[i]);
    EXPECT_EQ(p.entries[i].name_length, static_cast<int>(std::strlen(p.entries[i].name)) + 1);
    EXPECT_EQ(p.entries[i].current, p.entries[i].default_value);
  }
  EXPECT_EQ(p.entries[0].type, host::ParamCheckBox);
  EXPECT_EQ(p.entries[2].type, host::ParamInteger);
  EXPECT_EQ(p.entries[2].minimum, -200);
  EXPECT_EQ(p.entries[2].maximum, 200);
}

TEST(ChoiceBlob, LayoutOfCountSelectionAndNames) {
  std::array<std::uint8_t, 32> blob;
  blob.fill(0xee);
  // Two leading bytes, the count 4 and selection 3, then each name behind its length byte: 2 + 8 +
  // 7 + 7 + 6 = 30. The capacity is 31, and the spare byte is expected to be 0 instead of 0xee.
  const std::size_t size =
      host::write_choice_blob(blob.data(), 31, 3, {"Belvane", "Corvan", "Morvek", "Other"});
  EXPECT_EQ(size, 30u);
  const std::uint8_t expected[31] = {4, 3, 7, 'B', 'e', 'l', 'v', 'a', 'n', 'e', 6, 'C', 'o', 'r', 'v', 'a',
                                     'n', 6, 'M', 'o', 'r', 'v', 'e', 'k', 5, 'O', 't', 'h', 'e', 'r', 0};
  EXPECT_EQ(std::memcmp(blob.data(), expected, 31), 0);
  EXPECT_EQ(blob[31], 0xee) << "nothing written beyond the capacity";
  EXPECT_EQ(host::write_choice_blob(blob.data(), 29, 0, {"Belvane", "Corvan", "Morvek", "Other"}), 0u);
}

// Each case edits the host's copy of the three-entry list and hands it back.
struct Eng14Case {
  const char* what;
  void (*edit)(HostCopy&);
  int answer;
  std::int32_t list_changed;
  std::array<std::intptr_t, 3> current;
  std::array<std::int32_t, 3> changed;
};

// Answer 120 is three own entries of 40 bytes, whatever count the host gives. The defaults are 1,
// 0 and 0, and an entry's flag is 1 just where its value ends up different from these.
const Eng14Case eng14_cases[] = {
    {"unchanged", [](HostCopy&) {}, 120, 0, {1, 0, 0}, {0, 0, 0}},
    {"contempt 50", [](HostCopy& h) { h.entries[2].current = 50; }, 120, 1, {1, 0, 50}, {0, 0, 1}},
    {"value outside the limits copied as it is", [](HostCopy& h) { h.entries[2].current = 500; }, 120, 1,
     {1, 0, 500}, {0, 0, 1}},
    {"host changed flag without a new value", [](HostCopy& h) { h.entries[0].changed = 1; }, 120, 0,
     {1, 0, 0}, {0, 0, 0}},
    {"type mismatch ignored",
     [](HostCopy& h) {
       h.entries[2].type = host::ParamCheckBox;
       h.entries[2].current = 99;
     },
     120, 0, {1, 0, 0}, {0, 0, 0}},
    {"fewer host entries",
     [](HostCopy& h) {
       h.entries[0].current = 0;
       h.entries[2].current = 77;
       h.list.entry_count = 1;
     },
     120, 1, {0, 0, 0}, {1, 0, 0}},
    {"host count with the top bit set is large, not negative",
     [](HostCopy& h) {
       h.entries[1].current = 1;
       // Read as signed this count would be -1 and take nothing; read as unsigned it must still be
       // capped at the three own entries, since the host array has no more.
       h.list.entry_count = 0xffffffffu;
     },
     120, 1, {1, 1, 0}, {0, 1, 0}},
    {"null entry pointer with a count", [](HostCopy& h) { h.list.entries = nullptr; }, 120, 0, {1, 0, 0},
     {0, 0, 0}},
};

TEST(Eng14, TakesHostValuesAndRecomputesChangedFlags) {
  for (const Eng14Case& c : eng14_cases) {
    ThreeEntryList p;
    HostCopy h(p.list);
    c.edit(h);
    // Neither 0 nor 1, so a call that did not write the flag would show up.
    std::int32_t list_changed = 7;
    EXPECT_EQ(host::eng14_parameter_list(p.list, &h.list, list_changed), c.answer) << c.what;
    EXPECT_EQ(list_changed, c.list_changed) << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p.entries[i].current, c.current[i]) << c.what << " entry " << i;
      EXPECT_EQ(p.entries[i].changed, c.changed[i]) << c.what << " entry " << i;
      EXPECT_EQ(p.entries[i].default_value, ThreeEntryList{}.entries[i].default_value) << c.what;
      EXPECT_EQ(p.entries[i].minimum, ThreeEntryList{}.entries[i].minimum) << c.what;
      EXPECT_STREQ(p.entries[i].name, ThreeEntryList{}.entries[i].name) << c.what;
    }
  }
}

TEST(Eng14, ChangedValueSetBackToDefaultClearsItsFlag) {
  ThreeEntryList p;
  HostCopy h(p.list);
  std::int32_t list_changed = 0;
  // The flag compares with the default 1 and not with the previous value: 0 sets it, and going
  // back to 1 clears it although the value has just changed again.
  h.entries[0].current = 0;
  host::eng14_parameter_list(p.list, &h.list, list_changed);
  EXPECT_EQ(p.entries[0].changed, 1);
  h.entries[0].current = 1;
  host::eng14_parameter_list(p.list, &h.list, list_changed);
  EXPECT_EQ(p.entries[0].changed, 0);
  EXPECT_EQ(list_changed, 0);
}

TEST(Eng14, NullListOrEmptyOwnListAnswersZero) {
  ThreeEntryList p;
  // 9 differs from the default 0, yet the flag stays 0 below because a null list ends the call
  // before the flags are worked out.
  p.entries[2].current = 9;
  std::int32_t list_changed = 1;
  EXPECT_EQ(host::eng14_parameter_list(p.list, nullptr, list_changed), 0);
  EXPECT_EQ(list_changed, 0);
  EXPECT_EQ(p.entries[2].current, 9);
  EXPECT_EQ(p.entries[2].changed, 0) << "a null list leaves the entries alone";

  ParameterList empty{28, 0, 0, 0, 0, 0, nullptr};
  HostCopy h(p.list);
  EXPECT_EQ(host::eng14_parameter_list(empty, &h.list, list_changed), 0);
  EXPECT_EQ(list_changed, 0);
}

TEST(Eng13, CopiesHeldMainlineHeaderWordsOnly) {
  ThreeEntryList p;
  EXPECT_EQ(host::eng13_parameter_list(p.list, nullptr), &p.list);
  EXPECT_EQ(p.list.word8, 0);
  EXPECT_EQ(p.list.word12, 0);
  EXPECT_EQ(p.list.word16, 0);

  static host::MainlineDisplay mainline{};
  // 111 and 222 sit in the first two header words and must not reach size and zero, which keep 28
  // and 0.
  mainline.header = {111, 222, 8, 12, 16};
  EXPECT_EQ(host::eng13_parameter_list(p.list, &mainline), &p.list);
  EXPECT_EQ(p.list.size, 28);
  EXPECT_EQ(p.list.zero, 0);
  EXPECT_EQ(p.list.word8, 8);
  EXPECT_EQ(p.list.word12, 12);
  EXPECT_EQ(p.list.word16, 16);
}

// A list with one choice entry whose blobs live in guarded buffers.
struct ChoiceList {
  // The names need 30 bytes, so 31 leaves one spare, and the extra array byte after it catches a
  // copy that runs too far.
  static constexpr std::int32_t BlobSize = 31;
  std::uint8_t blobs[4][BlobSize + 1];  // default, current, minimum, maximum; last byte a guard
  ParameterEntry entries[2] = {
      host::check_box_parameter("Detect piece threat", 1),
      host::choice_parameter("Opponent", BlobSize),
  };
  ParameterList list = host::make_parameter_list(entries);
  ChoiceList() {
    for (auto& b : blobs) {
      host::write_choice_blob(b, BlobSize, 3, {"Belvane", "Corvan", "Morvek", "Other"});
      b[BlobSize] = 0xee;
    }
    host::attach_choice_blobs(entries[1], blobs[0], blobs[1], blobs[2], blobs[3]);
  }
};

TEST(Eng14, ChoiceBlobCopiedByValueSizeAndComparedByRule) {
  std::uint8_t host_blob[64];
  std::memset(host_blob, 0x55, sizeof host_blob);
  host::write_choice_blob(host_blob, ChoiceList::BlobSize, 2, {"Belvane", "Corvan", "Morvek", "Other"});

  for (auto rule : {host::BlobChangeRule::ComparePointers, host::BlobChangeRule::CompareSelectedIndex}) {
    ChoiceList p;
    HostCopy h(p.list);
    // The blob address travels as an integer in current, which is why that field has to be
    // pointer-sized.
    h.entries[1].current = reinterpret_cast<std::intptr_t>(host_blob);
    std::int32_t list_changed = 0;
    EXPECT_EQ(host::eng14_parameter_list(p.list, &h.list, list_changed, rule), 80);
    EXPECT_EQ(std::memcmp(p.blobs[1], host_blob, ChoiceList::BlobSize), 0);
    EXPECT_EQ(p.blobs[1][ChoiceList::BlobSize], 0xee) << "only value-size bytes are copied";
    EXPECT_EQ(p.blobs[0][host::ChoiceSelectedByte], 3) << "the default is never taken";
    // Only the contents move across; taking the host's pointer would tie the plug-in to memory it
    // does not own.
    EXPECT_EQ(host::parameter_blob(p.entries[1].current), p.blobs[1]) << "the own blob stays in place";
    EXPECT_EQ(p.entries[1].changed, 1);
    EXPECT_EQ(list_changed, 1);

    // Back to the default choice: only the selected-index rule sees no change,
    // the pointer rule compares two different blobs.
    host_blob[host::ChoiceSelectedByte] = 3;
    host::eng14_parameter_list(p.list, &h.list, list_changed, rule);
    const int expected = rule == host::BlobChangeRule::ComparePointers ? 1 : 0;
    EXPECT_EQ(p.entries[1].changed, expected);
    EXPECT_EQ(list_changed, expected);
    // host_blob outlives the pass, so selection 2 is put back for the next rule.
    host_blob[host::ChoiceSelectedByte] = 2;
  }
}

TEST(Eng14, MissingBlobsAreSkipped) {
  // The host hands back a null blob: the own value stays.
  ChoiceList p;
  HostCopy h(p.list);
  h.entries[1].current = 0;
  std::int32_t list_changed = 0;
  EXPECT_EQ(host::eng14_parameter_list(p.list, &h.list, list_changed,
                                       host::BlobChangeRule::CompareSelectedIndex),
            80);
  EXPECT_EQ(p.blobs[1][host::ChoiceSelectedByte], 3);
  EXPECT_EQ(p.entries[1].changed, 0);

  // The plug-in holds no blobs (outside Eng1..Eng2): nothing is copied and
  // the entry counts as unchanged.
  std::uint8_t host_blob[ChoiceList::BlobSize];
  host::write_choice_blob(host_blob, sizeof host_blob, 1, {"Belvane", "Corvan", "Morvek", "Other"});
  // Detaching clears the own pointer, which leaves no target for the copy; the host's pointer must
  // not be adopted in its place.
  host::detach_choice_blobs(p.entries[1]);
  h.entries[1].current = reinterpret_cast<std::intptr_t>(host_blob);
  EXPECT_EQ(host::eng14_parameter_list(p.list, &h.list, list_changed,
                                       host::BlobChangeRule::CompareSelectedIndex),
            80);
  EXPECT_EQ(p.entries[1].current, 0);
  EXPECT_EQ(p.entries[1].changed, 0);
  EXPECT_EQ(list_changed, 0);
}

}  // namespace
