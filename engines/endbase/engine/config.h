// The version record and every named constant of the endgame-database
// engine.
//
// One source builds two editions: ENDBASE_EDITION 1 (Endbase4, four disc
// tables of which Eng23 selects one) and 2 (Endbase_xq, one built-in table).
// Everything that differs between them is a field of `kVersion` below, read
// with `if constexpr` where a behaviour differs.  Each build lives in its own
// inline namespace, so both can be linked into one program.
#pragma once

#include <cstddef>
#include <cstdint>

#if !defined(ENDBASE_EDITION)
#error "ENDBASE_EDITION must be defined (1 or 2)"
#elif ENDBASE_EDITION == 1
#define ENDBASE_ABI ed1
#elif ENDBASE_EDITION == 2
#define ENDBASE_ABI ed2
#else
#error "ENDBASE_EDITION must be 1 or 2"
#endif

#define ENDBASE_NAMESPACE_BEGIN \
  namespace endbase {           \
  inline namespace ENDBASE_ABI {
#define ENDBASE_NAMESPACE_END \
  }                           \
  }

ENDBASE_NAMESPACE_BEGIN

// Piece codes of the normalised board: the side not to move 1..6, the side
// to move the same plus 8.
constexpr int kPawn = 1;
constexpr int kKnight = 2;
constexpr int kBishop = 3;
constexpr int kRook = 4;
constexpr int kQueen = 5;
constexpr int kKing = 6;
constexpr int kToMove = 8;

// File types of a disc entry.
constexpr int kTypePawnless = 2;
constexpr int kTypeOnePawn = 4;

struct DiscEntry {
  std::uint8_t p1, p2, p3;  // codes of the men in the order of their place in the index
  std::uint8_t type;        // kTypePawnless or kTypeOnePawn
};

// A disc entry from its three letters ("QRq", "pQr"): an entry with a pawn
// has it first and is of type 4, every other one is of type 2.
constexpr std::uint8_t men_code(char letter) {
  switch (letter) {
    case 'P': return kPawn;
    case 'N': return kKnight;
    case 'B': return kBishop;
    case 'R': return kRook;
    case 'Q': return kQueen;
    case 'p': return kPawn + kToMove;
    case 'n': return kKnight + kToMove;
    case 'b': return kBishop + kToMove;
    case 'r': return kRook + kToMove;
    case 'q': return kQueen + kToMove;
    default: throw "a disc entry is three of PNBRQ pnbrq";
  }
}
constexpr DiscEntry entry(const char (&men)[4]) {
  DiscEntry e{men_code(men[0]), men_code(men[1]), men_code(men[2]), kTypePawnless};
  if ((e.p1 & 7) == kPawn) e.type = kTypeOnePawn;
  if ((e.p2 & 7) == kPawn || (e.p3 & 7) == kPawn) throw "a pawn stands first in a disc entry";
  return e;
}

struct DiscTable {
  const DiscEntry* entries;
  int count;
};

inline constexpr DiscEntry kDisc1[] = {
    entry("QQq"), entry("QRq"), entry("QRr"), entry("QBq"), entry("QNq"), entry("QNn"),
    entry("RRr"), entry("RBr"), entry("RNr"), entry("RNn"), entry("BBn"), entry("BNn"),
    entry("NNn"), entry("Qrr"), entry("Qrb"), entry("Qrn"), entry("Qbb"), entry("Qbn"),
    entry("Qnn"), entry("PQq"), entry("PRr"), entry("PNn"),
};
inline constexpr DiscEntry kDisc2[] = {
    entry("NNN"), entry("QBb"), entry("QBn"), entry("QNb"), entry("QRq"), entry("RBb"), entry("RBn"),
    entry("RBq"), entry("RNb"), entry("RNq"), entry("RRq"), entry("BBb"), entry("BBn"), entry("BNb"),
    entry("BNn"), entry("NNb"), entry("PBb"), entry("PBn"), entry("PNb"), entry("PRq"),
};
inline constexpr DiscEntry kDisc3[] = {
    entry("QRb"), entry("RRb"), entry("RBb"), entry("RNb"), entry("NNq"), entry("NNr"),
    entry("NNb"), entry("NNn"), entry("Qqr"), entry("Qrr"), entry("Qrb"), entry("Qrn"),
    entry("Rqb"), entry("Rqn"), entry("Rrb"), entry("Rrn"), entry("Rbb"), entry("Rbn"),
    entry("Rnn"), entry("PRb"), entry("pQr"), entry("pRb"), entry("pRn"), entry("pNN"),
};
inline constexpr DiscEntry kDisc4[] = {
    entry("QRn"), entry("RRn"), entry("RBn"), entry("RNn"), entry("BNq"),
    entry("BNr"), entry("BNb"), entry("BNn"), entry("Qqn"), entry("Qrn"),
    entry("Qbn"), entry("Qnn"), entry("PRn"), entry("pQn"), entry("pBN"),
};
// The one table of the second edition.
inline constexpr DiscEntry kBuiltIn[] = {
    entry("PQq"), entry("PRr"), entry("pQr"), entry("QRr"),
    entry("QRq"), entry("QQq"), entry("QNq"), entry("RNr"),
};

template <std::size_t N>
constexpr DiscTable table_of(const DiscEntry (&entries)[N]) {
  return {entries, static_cast<int>(N)};
}
inline constexpr DiscTable kDiscTables[] = {table_of(kDisc1), table_of(kDisc2), table_of(kDisc3),
                                            table_of(kDisc4)};
inline constexpr DiscTable kBuiltInTables[] = {table_of(kBuiltIn)};

static_assert(table_of(kDisc1).count == 22 && table_of(kDisc2).count == 20 &&
              table_of(kDisc3).count == 24 && table_of(kDisc4).count == 15 &&
              table_of(kBuiltIn).count == 8);

// What differs between the two editions.
struct VersionRecord {
  const char* engine_name;  // Eng7
  int edition;              // Eng21
  const DiscTable* tables;  // the disc tables; the first is selected at Eng1
  int table_count;
  bool disc_selection;  // Eng23 selects a disc and Eng22 answers the discs holding a material
};

#if ENDBASE_EDITION == 1
inline constexpr VersionRecord kVersion{
    .engine_name = "DA-Rid 1-4",
    .edition = 2,
    .tables = kDiscTables,
    .table_count = 4,
    .disc_selection = true,
};
#else
inline constexpr VersionRecord kVersion{
    .engine_name = "CD-Rom Belvane",
    .edition = 3,
    .tables = kBuiltInTables,
    .table_count = 1,
    .disc_selection = false,
};
#endif

inline constexpr const char* kAuthor = "Lars Quentor";

// The most men a database position has, kings included.
constexpr int kMaxMen = 5;
// Open database files kept, most recently used first.
constexpr int kCacheSlots = 10;
// Look-up entries for the root moves and for the replies of one request.
constexpr int kRootLookups = 100;
constexpr int kReplyLookups = 2200;
// The folder text, its terminating zero included; the default folder.
constexpr std::size_t kFolderSize = 256;
inline constexpr char kDefaultFolder[] = "D:\\";

// Value codes (DbCode).
constexpr int kCodeDraw = 0;
constexpr int kCodeMated = 10;         // the side to move is checkmated
// A move that leaves the files' material and checkmates: a mate given by
// the mover.  The codes have none for one ply; 11 (mate in 2 plies) is the
// nearest.
constexpr int kCodeMateGiven = 11;
constexpr int kCodeNotCovered = 990;   // no value: no file, or a stored 0
constexpr int kCodeError = 999;        // no value yet, or the answer failed
constexpr int kPawnFileOffset = 200;   // added to every value of a file with a pawn

// Decoding: bytes read at a time, header words read at a time, and the
// longest run decoded beyond its first entry.
constexpr int kReadBytes = 1024;
constexpr int kHeaderPieceWords = 2048;
constexpr int kLongestRun = 32768;

ENDBASE_NAMESPACE_END
