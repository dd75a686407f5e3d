// Which file and index a position has: the disc table in use, the folder
// the files are read from, the cache of the ten most recently used files,
// and the look-up of a position.
#pragma once

#include <cstdint>

#include "endbase/engine/board.h"
#include "endbase/engine/dbfile.h"
#include "endbase/engine/index.h"

ENDBASE_NAMESPACE_BEGIN

struct DbCacheSlot {
  int king_not_to_move = kKing;
  int king_to_move = kKing + kToMove;
  int p1 = 0, p2 = 0, p3 = 0;  // the disc entry's codes
  int type = 0;                // 0 empty, else the entry's file type
  DatabaseFile* file = nullptr;
  int entry = -1;  // the disc entry whose file it is
};

struct RetiredFile {
  DatabaseFile* file;
  int entry;
};

constexpr int kMostDiscEntries = 32;

struct Database {
  char folder[kFolderSize] = {};
  const DiscTable* table = nullptr;  // the selected disc table
  bool missing[kMostDiscEntries] = {};  // entries whose file the current search could not open
  DbCacheSlot slots[kCacheSlots];       // most recently used first
  // Files pushed out of the cache while look-ups of the current answer may
  // still point at them: closed when the answer is complete, and taken back
  // into the cache when their entry is wanted again before that.  So one
  // entry never has two files open, and these are fewer than the entries.
  RetiredFile retired[kMostDiscEntries] = {};
  int retired_count = 0;
};

// Folder "D:\", the first disc table, every slot empty.
void endbase_reset_database(Database& db);

// Closes every cached and retired file and empties the slots.
void endbase_close_all(Database& db);

// Closes the files that left the cache during an answer.
void endbase_close_retired(Database& db);

// Copies a folder text of fewer than 256 characters; answers its length,
// or -1 (the folder stays) for a null text or a longer one.
int endbase_set_folder(Database& db, const char* folder);

// The file name of a disc entry: the letters of the side not to move, "_",
// the letters of the side to move ("QR_Q", "Q_PR").
void endbase_file_name(const DiscEntry& entry, char name[8]);

// True when the men match the material of a disc entry.
bool endbase_entry_matches(const DiscEntry& entry, const Man* men, int count);

// Look-up results.
constexpr int kLookupTooManyMen = kCodeError;
constexpr int kLookupReady = kCodeNotCovered;

// Looks the position on the board up: the entry gets the file and index of
// the position (or no file when it is not covered) and its code offset;
// its DbCode is 990 until decoded.  Answers 999 for more than five men,
// else 990.
int endbase_lookup(Database& db, const Board& board, DbLookup& entry);

ENDBASE_NAMESPACE_END
