// The file search over the disc table, the cache of open files and the
// look-up of a position.
#include "endbase/engine/lookup.h"

#include <cstdio>
#include <cstring>

ENDBASE_NAMESPACE_BEGIN

namespace {

constexpr char kLetters[] = "-PNBRQK-";

constexpr bool marks_fit() {
  for (int t = 0; t < kVersion.table_count; ++t)
    if (kVersion.tables[t].count > kMostDiscEntries) return false;
  return true;
}
static_assert(marks_fit(), "every disc table has a missing mark per entry");

void slot_codes(const DbCacheSlot& slot, int codes[kSlots]) {
  codes[kSlotK] = slot.king_not_to_move;
  codes[kSlotk] = slot.king_to_move;
  codes[kSlotP1] = slot.p1;
  codes[kSlotP2] = slot.p2;
  codes[kSlotP3] = slot.p3;
}

void entry_codes(const DiscEntry& e, int codes[kSlots]) {
  codes[kSlotK] = kKing;
  codes[kSlotk] = kKing + kToMove;
  codes[kSlotP1] = e.p1;
  codes[kSlotP2] = e.p2;
  codes[kSlotP3] = e.p3;
}

// A file leaves the cache; look-ups of the current answer may still point
// at it, so it is closed when the answer is complete.
void retire(Database& db, const DbCacheSlot& slot) {
  if (!slot.file) return;
  if (db.retired_count == kMostDiscEntries) {
    endbase_close_file(slot.file);  // cannot happen: one file per entry at most
    return;
  }
  db.retired[db.retired_count++] = {slot.file, slot.entry};
}

// The file of a disc entry that left the cache during this answer, taken
// back; null when there is none.
DatabaseFile* take_retired(Database& db, int entry) {
  for (int i = 0; i < db.retired_count; ++i) {
    if (db.retired[i].entry != entry) continue;
    DatabaseFile* file = db.retired[i].file;
    db.retired[i] = db.retired[--db.retired_count];
    return file;
  }
  return nullptr;
}

// Opens the file of a disc entry from the folder; "NNN_" is tried as
// "NN_N" when missing.
DatabaseFile* open_entry(const Database& db, const DiscEntry& e) {
  char name[8];
  endbase_file_name(e, name);
  char path[kFolderSize + 16];
  for (int attempt = 0; attempt < 2; ++attempt) {
    int length = std::snprintf(path, sizeof path, "%s%s.G", db.folder, name);
    if (length < 0 || length >= static_cast<int>(sizeof path)) return nullptr;
    if (DatabaseFile* f = endbase_open_file(path)) return f;
    if (std::strcmp(name, "NNN_") != 0) break;
    std::strcpy(name, "NN_N");
  }
  return nullptr;
}

// Fills an empty slot with the file of the first matching entry of the
// disc table that can be opened; false when none can.
bool fill_slot(Database& db, DbCacheSlot& slot, const Man* men, int count) {
  const DiscTable& table = *db.table;
  for (int i = 0; i < table.count; ++i) db.missing[i] = false;
  for (int i = 0; i < table.count; ++i) {
    const DiscEntry& e = table.entries[i];
    if (db.missing[i] || !endbase_entry_matches(e, men, count)) continue;
    DatabaseFile* file = nullptr;
    if (e.type == kTypePawnless || e.type == kTypeOnePawn) {
      file = take_retired(db, i);
      if (!file) file = open_entry(db, e);
    }
    if (!file) {
      db.missing[i] = true;
      continue;
    }
    slot.p1 = e.p1;
    slot.p2 = e.p2;
    slot.p3 = e.p3;
    slot.type = e.type;
    slot.file = file;
    slot.entry = i;
    return true;
  }
  return false;
}

// Moves slot i to the front, the slots before it back by one.
void to_front(Database& db, int i) {
  DbCacheSlot slot = db.slots[i];
  for (; i > 0; --i) db.slots[i] = db.slots[i - 1];
  db.slots[0] = slot;
}

}  // namespace

void endbase_reset_database(Database& db) {
  endbase_close_all(db);
  std::memcpy(db.folder, kDefaultFolder, sizeof kDefaultFolder);
  db.table = &kVersion.tables[0];
  for (bool& m : db.missing) m = false;
}

void endbase_close_all(Database& db) {
  for (DbCacheSlot& slot : db.slots) {
    endbase_close_file(slot.file);
    slot = DbCacheSlot{};
  }
  endbase_close_retired(db);
}

void endbase_close_retired(Database& db) {
  for (int i = 0; i < db.retired_count; ++i) endbase_close_file(db.retired[i].file);
  db.retired_count = 0;
}

int endbase_set_folder(Database& db, const char* folder) {
  if (!folder) return -1;
  const void* end = std::memchr(folder, 0, kFolderSize);
  if (!end) return -1;
  std::size_t length = static_cast<const char*>(end) - folder;
  std::memcpy(db.folder, folder, length + 1);
  return static_cast<int>(length);
}

void endbase_file_name(const DiscEntry& e, char name[8]) {
  const int codes[3] = {e.p1, e.p2, e.p3};
  int n = 0;
  for (int code : codes)
    if (!(code & kToMove)) name[n++] = kLetters[code & 7];
  name[n++] = '_';
  for (int code : codes)
    if (code & kToMove) name[n++] = kLetters[code & 7];
  name[n] = '\0';
}

bool endbase_entry_matches(const DiscEntry& e, const Man* men, int count) {
  int codes[kSlots], squares[kSlots];
  entry_codes(e, codes);
  return endbase_match_material(codes, men, count, squares);
}

int endbase_lookup(Database& db, const Board& board, DbLookup& entry) {
  entry.code = kCodeNotCovered;
  entry.file = nullptr;
  entry.index = kNoIndex;
  entry.offset = 0;
  Man men[kMaxMen];
  int count = endbase_collect_men(board, men);
  if (count > kMaxMen) return kLookupTooManyMen;

  int codes[kSlots], squares[kSlots];
  int at = -1;
  for (int i = 0; i < kCacheSlots && at < 0; ++i) {
    if (!db.slots[i].type) continue;
    slot_codes(db.slots[i], codes);
    if (endbase_match_material(codes, men, count, squares)) at = i;
  }
  if (at >= 0) {
    to_front(db, at);
    at = 0;
  } else {
    at = 0;
    while (at < kCacheSlots && db.slots[at].type) ++at;
    if (at == kCacheSlots) {
      retire(db, db.slots[kCacheSlots - 1]);
      db.slots[kCacheSlots - 1] = DbCacheSlot{};
      to_front(db, kCacheSlots - 1);
      at = 0;
    }
    if (!fill_slot(db, db.slots[at], men, count)) return kLookupReady;
    // The list stays most recently used first, so that the last slot is
    // the one to push out.
    to_front(db, at);
    at = 0;
  }

  const DbCacheSlot& slot = db.slots[at];
  slot_codes(slot, codes);
  endbase_match_material(codes, men, count, squares);
  const bool pawn = slot.type == kTypeOnePawn;
  entry.index = pawn ? endbase_index_pawn(squares) : endbase_index_pawnless(squares);
  // Kings on one square or side by side, and a pawn on its first or last
  // rank, have no place in a file: such a position is not covered.
  if (entry.index == kNoIndex) return kLookupReady;
  entry.file = slot.file;
  entry.offset = static_cast<std::int16_t>(pawn ? kPawnFileOffset : 0);
  return kLookupReady;
}

ENDBASE_NAMESPACE_END
