// The records and value sets that every plug-in exchanges with the host.
//
// These are host formats: every offset, width and reserved field is fixed,
// integers are little-endian and the records are packed.  The static_asserts
// below pin each offset, so a layout change cannot slip through.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "host records carry 32-bit pointers: build with -m32");

namespace host {

// Square number file * 8 + rank (a1 = 0, a2 = 1, b1 = 8, h8 = 63).
using HostSquare = std::uint8_t;

// One HostPieceCode per HostSquare, index = HostSquare.
constexpr int HostBoardSize = 64;
using HostBoard = std::uint8_t[HostBoardSize];

// Swaps the two 3-bit halves of a square: converts between file * 8 + rank and
// rank * 8 + file.  It is its own inverse.
constexpr int swap_square_halves(int s) { return ((s << 3) & 0x38) | ((s >> 3) & 7); }

constexpr int host_square(int file, int rank) { return file * 8 + rank; }
constexpr int host_square_file(int s) { return s >> 3; }
constexpr int host_square_rank(int s) { return s & 7; }

// Piece codes of the host board; a black piece has 8 added.
enum HostPieceCode : std::uint8_t {
  PieceEmpty = 0,
  PieceKing = 1,
  PieceQueen = 2,
  PieceKnight = 3,
  PieceBishop = 4,
  PieceRook = 5,
  PiecePawn = 6,
  PieceBlack = 8,
};

// Readers take the piece from the low three bits and the colour from bit 0x08.
constexpr int host_piece_type(int code) { return code & 7; }
constexpr bool host_piece_is_black(int code) { return (code & PieceBlack) != 0; }
constexpr int host_piece(int type, bool black) { return type | (black ? PieceBlack : 0); }

// Bits of byte 2 of a game move.
enum MoveFlags : std::uint8_t {
  MoveWhiteLong = 0x01,
  MoveWhiteShort = 0x02,
  MoveBlackLong = 0x04,
  MoveBlackShort = 0x08,
  MoveEnPassant = 0x10,
  MoveDoubleStep = 0x20,
  MovePromotion = 0x40,
  MoveCapture = 0x80,
};

// Castling rights; a right counts only while king and rook stand at home.
enum CastlingRights : std::uint8_t {
  CastleWhiteLong = 1,
  CastleWhiteShort = 2,
  CastleBlackLong = 4,
  CastleBlackShort = 8,
};

enum SearchMode : std::int16_t {
  ModeClock = 1,
  ModeDepth = 2,
  ModeAllMoves = 3,
  ModeInfinite = 4,
  ModeSelfmate = 5,
  ModeHelpmate = 6,
  ModeMateTuned = 7,
  ModeSelfmateTuned = 8,
  ModeHelpmateTuned = 9,
};

// PonderFlag: 2 is permanent brain (search until Eng10 or Eng3); any other value a normal search.
enum PonderFlag : std::int16_t {
  PonderPermanentBrain = 2,
};

constexpr std::int16_t MovesToGoRestOfGame = 0x7fff;

enum ReportCode : int {
  ReportMainline = 340,
  ReportNewAnalysis = 341,
  ReportCurrentMove = 342,
  ReportNodes = 343,
  ReportDepth = 344,
  ReportHashFill = 345,
};

enum DisplayFlags : std::uint32_t {
  HasPV = 0x1,
  HasLines = 0x2,
  HasMoveList = 0x4,
  HasBoard = 0x8,
  HasScore = 0x10,
  HasDepth = 0x1000,
  HasSelDepth = 0x2000,
  HasTime = 0x10000,
  HasLineTimes = 0x20000,
  HasNodes = 0x100000,
  HasDatabaseBoard = 0x1000000,  // only in the endgame-database plug-ins' 341 report
};

constexpr std::uint32_t FlagsSingleLine = HasPV | HasScore | HasTime;                            // 0x10011
constexpr std::uint32_t FlagsMultiLine = HasPV | HasLines | HasScore | HasTime | HasLineTimes;  // 0x30013

// The int16 beside every reported score.
enum ScoreKind : std::int16_t {
  ScoreCentipawns = 1,
  ScoreMate = 2,
  ScoreDatabase3 = 3,  // endgame-database plug-ins only
  ScoreDatabase4 = 4,  // endgame-database plug-ins only
};

// Result of Eng12: a fixed bit set per plug-in that only the host interprets.
using CapabilityFlags = std::int32_t;

#pragma pack(push, 1)

struct HostMove {
  std::uint8_t from;       // HostSquare
  std::uint8_t to;         // HostSquare
  std::uint8_t flags;      // MoveFlags in game moves; 0 in reported moves
  std::uint8_t promotion;  // HostPieceCode without colour (2..5), 0 none
};
static_assert(sizeof(HostMove) == 4);

// True when two moves name the same squares and promotion (byte 2 ignored).
constexpr bool same_move(const HostMove& a, const HostMove& b) {
  return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

constexpr int MaxGameMoves = 512;
constexpr int MaxLineMoves = 32;
constexpr int MaxDisplayLines = 64;
constexpr int MaxRootMoves = 128;

struct AnalyseRequest {
  std::uint8_t host_header[24];
  HostBoard board;  // the position before the first game move
  std::uint8_t start_flag;  // nonzero: the standard initial position, board ignored
  std::uint8_t side_to_move;  // 0 white, nonzero black
  std::uint8_t ep_file;       // 1..8, 0 none
  std::uint8_t castling;      // CastlingRights
  HostMove game_moves[MaxGameMoves];
  std::int16_t move_count;
  std::int16_t lines_wanted;
  std::uint8_t unread_2144[2];
  std::int16_t mode;  // SearchMode
  std::int32_t remaining_seconds;
  std::int32_t increment_seconds;
  std::uint8_t unread_2156[4];
  std::int16_t moves_to_go;
  std::uint8_t unread_2162[2];
  std::int16_t depth;
  std::int16_t ponder;  // PonderFlag
};
static_assert(sizeof(AnalyseRequest) == 2168);
static_assert(offsetof(AnalyseRequest, host_header) == 0);
static_assert(offsetof(AnalyseRequest, board) == 24);
static_assert(offsetof(AnalyseRequest, start_flag) == 88);
static_assert(offsetof(AnalyseRequest, side_to_move) == 89);
static_assert(offsetof(AnalyseRequest, ep_file) == 90);
static_assert(offsetof(AnalyseRequest, castling) == 91);
static_assert(offsetof(AnalyseRequest, game_moves) == 92);
static_assert(offsetof(AnalyseRequest, move_count) == 2140);
static_assert(offsetof(AnalyseRequest, lines_wanted) == 2142);
static_assert(offsetof(AnalyseRequest, unread_2144) == 2144);
static_assert(offsetof(AnalyseRequest, mode) == 2146);
static_assert(offsetof(AnalyseRequest, remaining_seconds) == 2148);
static_assert(offsetof(AnalyseRequest, increment_seconds) == 2152);
static_assert(offsetof(AnalyseRequest, unread_2156) == 2156);
static_assert(offsetof(AnalyseRequest, moves_to_go) == 2160);
static_assert(offsetof(AnalyseRequest, unread_2162) == 2162);
static_assert(offsetof(AnalyseRequest, depth) == 2164);
static_assert(offsetof(AnalyseRequest, ponder) == 2166);

struct DisplayHeader {
  std::int32_t word0;   // host word (own size in plug-in-owned records)
  std::int32_t word4;   // host word
  std::int32_t word8;   // handed back as Func3's third argument
  std::int32_t word12;  // only copied into the parameter list header
  std::int32_t word16;  // handed back as Func3's second argument
};
static_assert(sizeof(DisplayHeader) == 20);
static_assert(offsetof(DisplayHeader, word0) == 0);
static_assert(offsetof(DisplayHeader, word4) == 4);
static_assert(offsetof(DisplayHeader, word8) == 8);
static_assert(offsetof(DisplayHeader, word12) == 12);
static_assert(offsetof(DisplayHeader, word16) == 16);

struct MainlineDisplay {
  DisplayHeader header;
  std::uint32_t flags;  // DisplayFlags
  HostBoard board;
  std::int16_t reserved_88;  // written 0 whenever the principal variation is written
  std::int16_t pv_length;
  HostMove pv[MaxLineMoves];
  std::int32_t seconds;
  std::int16_t reserved_224;
  std::int16_t line_count;
  std::int16_t line_length[MaxDisplayLines];
  HostMove line_moves[MaxDisplayLines][MaxLineMoves];
  std::int16_t line_score[MaxDisplayLines];
  std::int16_t line_kind[MaxDisplayLines];
  std::int32_t line_seconds[MaxDisplayLines];
  std::int16_t reserved_9060;
  std::int16_t move_list_count;
  HostMove move_list[MaxRootMoves];
  std::int16_t move_value[MaxRootMoves];
  std::int16_t move_kind[MaxRootMoves];
  std::int16_t score;
  std::int16_t score_kind;
  std::int16_t depth;
  std::int16_t sel_depth;
  std::uint8_t unwritten_10096[8];
  std::uint32_t nodes_low;
  std::uint32_t nodes_high;
};
static_assert(sizeof(MainlineDisplay) == 10112);
static_assert(offsetof(MainlineDisplay, header) == 0);
static_assert(offsetof(MainlineDisplay, flags) == 20);
static_assert(offsetof(MainlineDisplay, board) == 24);
static_assert(offsetof(MainlineDisplay, reserved_88) == 88);
static_assert(offsetof(MainlineDisplay, pv_length) == 90);
static_assert(offsetof(MainlineDisplay, pv) == 92);
static_assert(offsetof(MainlineDisplay, seconds) == 220);
static_assert(offsetof(MainlineDisplay, reserved_224) == 224);
static_assert(offsetof(MainlineDisplay, line_count) == 226);
static_assert(offsetof(MainlineDisplay, line_length) == 228);
static_assert(offsetof(MainlineDisplay, line_moves) == 356);
static_assert(offsetof(MainlineDisplay, line_score) == 8548);
static_assert(offsetof(MainlineDisplay, line_kind) == 8676);
static_assert(offsetof(MainlineDisplay, line_seconds) == 8804);
static_assert(offsetof(MainlineDisplay, reserved_9060) == 9060);
static_assert(offsetof(MainlineDisplay, move_list_count) == 9062);
static_assert(offsetof(MainlineDisplay, move_list) == 9064);
static_assert(offsetof(MainlineDisplay, move_value) == 9576);
static_assert(offsetof(MainlineDisplay, move_kind) == 9832);
static_assert(offsetof(MainlineDisplay, score) == 10088);
static_assert(offsetof(MainlineDisplay, score_kind) == 10090);
static_assert(offsetof(MainlineDisplay, depth) == 10092);
static_assert(offsetof(MainlineDisplay, sel_depth) == 10094);
static_assert(offsetof(MainlineDisplay, unwritten_10096) == 10096);
static_assert(offsetof(MainlineDisplay, nodes_low) == 10104);
static_assert(offsetof(MainlineDisplay, nodes_high) == 10108);

struct CurrentMoveDisplay {
  DisplayHeader header;
  std::int16_t number;  // root move now searched, from 1
  std::int16_t count;   // root moves (0 when unknown)
  HostMove move;
};
static_assert(sizeof(CurrentMoveDisplay) == 28);
static_assert(offsetof(CurrentMoveDisplay, header) == 0);
static_assert(offsetof(CurrentMoveDisplay, number) == 20);
static_assert(offsetof(CurrentMoveDisplay, count) == 22);
static_assert(offsetof(CurrentMoveDisplay, move) == 24);

struct DepthDisplay {
  DisplayHeader header;
  std::int16_t depth;
  std::int16_t sel_depth;
};
static_assert(sizeof(DepthDisplay) == 24);
static_assert(offsetof(DepthDisplay, header) == 0);
static_assert(offsetof(DepthDisplay, depth) == 20);
static_assert(offsetof(DepthDisplay, sel_depth) == 22);

struct NodesDisplay {
  DisplayHeader header;
  std::uint32_t nodes_low;
  std::uint32_t nodes_high;
  std::int32_t zero;
};
static_assert(sizeof(NodesDisplay) == 32);
static_assert(offsetof(NodesDisplay, header) == 0);
static_assert(offsetof(NodesDisplay, nodes_low) == 20);
static_assert(offsetof(NodesDisplay, nodes_high) == 24);
static_assert(offsetof(NodesDisplay, zero) == 28);

struct MemoryDisplay {
  DisplayHeader header;
  std::int32_t memory;     // figure written once by Eng1
  std::int32_t hash_fill;  // percent, with report 345
};
static_assert(sizeof(MemoryDisplay) == 28);
static_assert(offsetof(MemoryDisplay, header) == 0);
static_assert(offsetof(MemoryDisplay, memory) == 20);
static_assert(offsetof(MemoryDisplay, hash_fill) == 24);

// Parameter list handed out by Eng13 and taken back by Eng14.
enum ParameterType : std::int32_t {
  ParamCheckBox = 1,
  ParamInteger = 2,
  ParamChoice = 5,
};

struct ParameterEntry {
  std::int32_t size;  // 40
  std::int32_t changed;
  std::int32_t type;         // ParameterType
  std::int32_t name_length;  // bytes, terminating zero included
  const char* name;
  std::int32_t value_size;  // 4 for types 1 and 2, blob size otherwise
  std::intptr_t default_value;  // int32, or pointer to a blob for types above 2
  std::intptr_t current;
  std::intptr_t minimum;
  std::intptr_t maximum;
};
static_assert(sizeof(ParameterEntry) == 40);
static_assert(offsetof(ParameterEntry, size) == 0);
static_assert(offsetof(ParameterEntry, changed) == 4);
static_assert(offsetof(ParameterEntry, type) == 8);
static_assert(offsetof(ParameterEntry, name_length) == 12);
static_assert(offsetof(ParameterEntry, name) == 16);
static_assert(offsetof(ParameterEntry, value_size) == 20);
static_assert(offsetof(ParameterEntry, default_value) == 24);
static_assert(offsetof(ParameterEntry, current) == 28);
static_assert(offsetof(ParameterEntry, minimum) == 32);
static_assert(offsetof(ParameterEntry, maximum) == 36);

struct ParameterList {
  std::int32_t size;  // 28
  std::int32_t zero;
  std::int32_t word8;
  std::int32_t word12;
  std::int32_t word16;
  std::uint32_t entry_count;
  ParameterEntry* entries;
};
static_assert(sizeof(ParameterList) == 28);
static_assert(offsetof(ParameterList, size) == 0);
static_assert(offsetof(ParameterList, zero) == 4);
static_assert(offsetof(ParameterList, word8) == 8);
static_assert(offsetof(ParameterList, word12) == 12);
static_assert(offsetof(ParameterList, word16) == 16);
static_assert(offsetof(ParameterList, entry_count) == 20);
static_assert(offsetof(ParameterList, entries) == 24);

// One entry of a multi-line table (plug-in memory, not a host record).
struct StoredLine {
  std::int32_t length;
  HostMove moves[MaxLineMoves];
  std::int32_t depth;
  std::int32_t engine_score;
  std::int32_t seconds;
  std::int16_t host_score;
  std::int16_t kind;  // ScoreKind
};

#pragma pack(pop)

}  // namespace host

