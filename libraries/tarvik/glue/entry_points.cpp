// The fifteen exported functions of tarvik07, each forwarding to the engine.
#include "tarvik/glue/api.h"
#include "tarvik/glue/state.h"

using tarvik::library_engine;

// Hands calls from the host to the one engine that library_engine() returns, so each call acts on
// the position and options that earlier calls left there. Arguments are passed on as received and
// the engine's answers are returned unchanged. The exceptions are a null move, which is answered
// here, and NextBest, which does not reach the engine.
TARVIK_EXPORT int TARVIK_CALL InitEngine(int hash_kilobytes, const char* folder) {
  return tarvik::tarvik_init_engine(library_engine(), hash_kilobytes, folder);
}
TARVIK_EXPORT int TARVIK_CALL QuitEngine() { return tarvik::tarvik_quit_engine(library_engine()); }
TARVIK_EXPORT int TARVIK_CALL SetPosition(const std::uint8_t* board, int side, int ep_file, int castling) {
  return tarvik::tarvik_set_position(library_engine(), board, side, ep_file, castling);
}
TARVIK_EXPORT int TARVIK_CALL SetStartPosition() { return tarvik::tarvik_set_start_position(library_engine()); }
TARVIK_EXPORT int TARVIK_CALL MakeMove(const tarvik::TarvikMove* move) {
  // The engine function takes the move by reference, so a null pointer must be caught before it is
  // dereferenced; the answer is then 0.
  return move ? tarvik::tarvik_make_game_move(library_engine(), *move) : 0;
}
TARVIK_EXPORT int TARVIK_CALL SetTime(int seconds, int moves_to_go, int increment) {
  return tarvik::tarvik_set_time(library_engine(), seconds, moves_to_go, increment);
}
TARVIK_EXPORT int TARVIK_CALL SetBlitz(int seconds) { return tarvik::tarvik_set_blitz(library_engine(), seconds); }
TARVIK_EXPORT int TARVIK_CALL SetDepth(int depth) { return tarvik::tarvik_set_depth(library_engine(), depth); }
TARVIK_EXPORT int TARVIK_CALL SetInfinite() { return tarvik::tarvik_set_infinite(library_engine()); }
TARVIK_EXPORT int TARVIK_CALL Analyse(int lines, int ponder) {
  return tarvik::tarvik_analyse(library_engine(), lines, ponder);
}
TARVIK_EXPORT void TARVIK_CALL StopAnalyse() { tarvik::tarvik_stop_analyse(library_engine()); }
TARVIK_EXPORT void TARVIK_CALL PonderingOff() { tarvik::tarvik_pondering_off(library_engine()); }
// Calling this changes nothing, but the name must still resolve because the adapter binds the
// functions by name.
TARVIK_EXPORT void TARVIK_CALL NextBest() {}
TARVIK_EXPORT void TARVIK_CALL SetParameter(int id, int value) {
  tarvik::tarvik_set_parameter(library_engine(), id, value);
}
TARVIK_EXPORT int TARVIK_CALL GetParameter(int id, int want_default) {
  return tarvik::tarvik_get_parameter(library_engine(), id, want_default);
}
