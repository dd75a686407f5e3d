// The records of the old engine interface: the request a bridge hands down,
// its optional extra items, and the display record a 16-bit library passes
// up to the bridge's NewPVDisplay.
//
// Binding formats: packed, little-endian, every offset pinned below.  Board,
// castling and move encodings are the host's (interface/host_records.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/host_records.h"
#include "platform/thunk.h"

namespace oldengine {

// Game moves an OLDENGINEREQUEST carries at most.
constexpr int MaxRequestMoves = 400;
constexpr int MaxPVMoves = 32;
constexpr int MaxLines = 64;
constexpr int MaxLineMoves = 32;
constexpr int MaxRootMoves = 128;

// Flags of PVDISPLAY.flags, and of its per-line and per-move score flags.
enum PVDFlags : std::uint16_t {
  PVD_PV = 0x0001,
  PVD_SCORE_CP = 0x0002,
  PVD_SCORE_MATE = 0x0004,
  PVD_DEPTH = 0x0008,
  PVD_SELDEPTH = 0x0010,
  PVD_CURMOVE = 0x0020,
  PVD_CURMOVE_NO = 0x0040,
  PVD_ROOT_MOVES = 0x0080,
  PVD_TIME = 0x0100,
  PVD_NODES = 0x0400,
  PVD_LINES = 0x1000,
  PVD_ALL_MOVES = 0x2000,
  PVD_BOARD = 0x4000,
  PVD_START = 0x8000,
};

// The flags that make a display carry a main-line report.
constexpr std::uint16_t PVD_MAINLINE_MASK = PVD_PV | PVD_SCORE_CP | PVD_SCORE_MATE | PVD_LINES | PVD_ALL_MOVES;
static_assert(PVD_MAINLINE_MASK == 0x3007);

// The host's ScoreKind of a flags word: 1 centipawns, 2 mate, 3 both.
constexpr std::int16_t score_kind(std::uint16_t flags) { return static_cast<std::int16_t>((flags >> 1) & 3); }

#pragma pack(push, 1)

// The request of OLDENGINEANALYSE (1700 bytes), filled from the host's
// AnalyseRequest.
struct OLDENGINEREQUEST {
  std::uint32_t zero_0;
  std::uint32_t zero_4;
  host::HostBoard board;
  std::uint8_t start_flag;  // nonzero: the standard start position, board ignored
  std::uint8_t side_to_move;  // 0 White, 1 Black
  std::uint8_t ep_file;       // 1..8, 0 none
  std::uint8_t castling;      // CastlingRights
  std::uint8_t unwritten_4c[2];
  std::int16_t move_count;  // 0..400
  host::HostMove game_moves[MaxRequestMoves];
  std::int16_t lines_wanted;  // 1 or less: one line
  std::int16_t mode;          // SearchMode
  std::int32_t remaining_seconds;
  std::int16_t moves_to_go;  // 0x7fff: the rest of the game
  std::int16_t depth;        // modes 2 and 3
  std::int16_t ponder;       // PonderFlag: 2 ponder
  std::int16_t extra_count;  // REQUESTEXTRA items
  platform::FarPtr extras;   // the first REQUESTEXTRA item
};
static_assert(sizeof(OLDENGINEREQUEST) == 1700);
static_assert(offsetof(OLDENGINEREQUEST, zero_0) == 0x000);
static_assert(offsetof(OLDENGINEREQUEST, zero_4) == 0x004);
static_assert(offsetof(OLDENGINEREQUEST, board) == 0x008);
static_assert(offsetof(OLDENGINEREQUEST, start_flag) == 0x048);
static_assert(offsetof(OLDENGINEREQUEST, side_to_move) == 0x049);
static_assert(offsetof(OLDENGINEREQUEST, ep_file) == 0x04a);
static_assert(offsetof(OLDENGINEREQUEST, castling) == 0x04b);
static_assert(offsetof(OLDENGINEREQUEST, unwritten_4c) == 0x04c);
static_assert(offsetof(OLDENGINEREQUEST, move_count) == 0x04e);
static_assert(offsetof(OLDENGINEREQUEST, game_moves) == 0x050);
static_assert(offsetof(OLDENGINEREQUEST, lines_wanted) == 0x690);
static_assert(offsetof(OLDENGINEREQUEST, mode) == 0x692);
static_assert(offsetof(OLDENGINEREQUEST, remaining_seconds) == 0x694);
static_assert(offsetof(OLDENGINEREQUEST, moves_to_go) == 0x698);
static_assert(offsetof(OLDENGINEREQUEST, depth) == 0x69a);
static_assert(offsetof(OLDENGINEREQUEST, ponder) == 0x69c);
static_assert(offsetof(OLDENGINEREQUEST, extra_count) == 0x69e);
static_assert(offsetof(OLDENGINEREQUEST, extras) == 0x6a0);

// An optional item of a request.
enum RequestExtraType : std::int16_t {
  ExtraExcludedMoves = 1,  // payload: far pointer to an int16 count and that many HostMove
  ExtraScoreOffset = 4,    // payload: int16 centipawns added to the draw evaluation
};

struct REQUESTEXTRA {
  std::int16_t type;
  std::uint8_t payload[4];
};
static_assert(sizeof(REQUESTEXTRA) == 6);
static_assert(offsetof(REQUESTEXTRA, type) == 0);
static_assert(offsetof(REQUESTEXTRA, payload) == 2);

// The display record of a 16-bit library (9834 bytes).  Before each
// NewPVDisplay the library writes `flags` and the blocks they declare; the
// other blocks may hold stale values.
struct PVDISPLAY {
  std::uint32_t reserved_0;  // set to 0 by OLDENGINEINIT
  std::uint16_t flags;       // PVDFlags
  host::HostBoard board;     // PVD_BOARD
  std::int16_t pv_length;    // PVD_PV, at most 32
  host::HostMove pv[MaxPVMoves];
  std::int16_t line_count;  // PVD_LINES, at most 64
  std::int16_t line_length[MaxLines];  // at most 32 each
  host::HostMove line_moves[MaxLines][MaxLineMoves];
  std::int16_t line_score[MaxLines];
  std::uint16_t line_flags[MaxLines];  // PVD_SCORE_CP or PVD_SCORE_MATE
  std::int16_t move_count;  // PVD_ALL_MOVES, at most 128
  host::HostMove moves[MaxRootMoves];
  std::int16_t move_score[MaxRootMoves];
  std::uint16_t move_flags[MaxRootMoves];
  std::int16_t score;           // PVD_SCORE_CP or PVD_SCORE_MATE
  std::int16_t depth;           // PVD_DEPTH; also read with PVD_CURMOVE
  std::int16_t sel_depth;       // PVD_SELDEPTH
  std::int16_t current_number;  // PVD_CURMOVE_NO, from 1
  std::int16_t root_moves;      // PVD_ROOT_MOVES
  host::HostMove current_move;  // PVD_CURMOVE
  std::uint8_t reserved_265a[4];
  std::int32_t seconds;  // PVD_TIME
  std::uint32_t nodes;   // PVD_NODES
  // OLDENGINEINIT's hash kilobytes, until a library writes its hash fill:
  // 0xffff0000 + percent.
  std::uint32_t memory_word;
};
static_assert(sizeof(PVDISPLAY) == 0x266a);
static_assert(offsetof(PVDISPLAY, reserved_0) == 0x0000);
static_assert(offsetof(PVDISPLAY, flags) == 0x0004);
static_assert(offsetof(PVDISPLAY, board) == 0x0006);
static_assert(offsetof(PVDISPLAY, pv_length) == 0x0046);
static_assert(offsetof(PVDISPLAY, pv) == 0x0048);
static_assert(offsetof(PVDISPLAY, line_count) == 0x00c8);
static_assert(offsetof(PVDISPLAY, line_length) == 0x00ca);
static_assert(offsetof(PVDISPLAY, line_moves) == 0x014a);
static_assert(offsetof(PVDISPLAY, line_score) == 0x214a);
static_assert(offsetof(PVDISPLAY, line_flags) == 0x21ca);
static_assert(offsetof(PVDISPLAY, move_count) == 0x224a);
static_assert(offsetof(PVDISPLAY, moves) == 0x224c);
static_assert(offsetof(PVDISPLAY, move_score) == 0x244c);
static_assert(offsetof(PVDISPLAY, move_flags) == 0x254c);
static_assert(offsetof(PVDISPLAY, score) == 0x264c);
static_assert(offsetof(PVDISPLAY, depth) == 0x264e);
static_assert(offsetof(PVDISPLAY, sel_depth) == 0x2650);
static_assert(offsetof(PVDISPLAY, current_number) == 0x2652);
static_assert(offsetof(PVDISPLAY, root_moves) == 0x2654);
static_assert(offsetof(PVDISPLAY, current_move) == 0x2656);
static_assert(offsetof(PVDISPLAY, reserved_265a) == 0x265a);
static_assert(offsetof(PVDISPLAY, seconds) == 0x265e);
static_assert(offsetof(PVDISPLAY, nodes) == 0x2662);
static_assert(offsetof(PVDISPLAY, memory_word) == 0x2666);

#pragma pack(pop)

// The fields a request shares with the host's AnalyseRequest, under the
// same names and encodings, copied either way: the position, then the game
// moves (`count` of them, which the caller has held to both records) and
// the search fields.
template <class From, class To>
void copy_position_fields(const From& from, To& to) {
  static_assert(sizeof from.board == sizeof to.board);
  for (std::size_t i = 0; i < sizeof to.board; ++i) to.board[i] = from.board[i];
  to.start_flag = from.start_flag;
  to.side_to_move = from.side_to_move;
  to.ep_file = from.ep_file;
  to.castling = from.castling;
}

template <class From, class To>
void copy_search_fields(const From& from, To& to, int count) {
  for (int i = 0; i < count; ++i) to.game_moves[i] = from.game_moves[i];
  to.lines_wanted = from.lines_wanted;
  to.mode = from.mode;
  to.remaining_seconds = from.remaining_seconds;
  to.moves_to_go = from.moves_to_go;
  to.depth = from.depth;
  to.ponder = from.ponder;
}

// A memory word that holds a hash fill: its high half all set.
constexpr bool holds_hash_fill(std::uint32_t memory_word) { return (memory_word >> 16) == 0xffffu; }

}  // namespace oldengine
