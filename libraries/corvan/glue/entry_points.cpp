// EngineInit and the operations it hands out, each forwarding to the
// library's engine.
#include <cstring>

#include "corvan/engine/operations.h"
#include "corvan/glue/engine_library.h"
#include "corvan/glue/state.h"

using namespace corvan_api;
using corvan::glue::library;

namespace {

// Fills the caller's table with plain functions that pass each call to the single engine held by
// library(). The functions carry no engine argument, so all callers share that engine and its
// state. EngineInit stores the handlers, resets parameters and keys, connects the reports and only
// then hands out the operations.
std::uint32_t CORVAN_CALL engine_open(std::uint32_t bytes) { return corvan::engine_open(library().engine, bytes); }
void CORVAN_CALL engine_close() { corvan::engine_close(library().engine); }
int CORVAN_CALL set_up_position(const char* text) { return corvan::engine_set_up(library().engine, text); }
int CORVAN_CALL make_game_move(int move, int letter) {
  return corvan::engine_game_move(library().engine, static_cast<std::uint32_t>(move), letter);
}
void CORVAN_CALL set_time_controls(int model, std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t v4) {
  corvan::engine_time_controls(library().engine, model, v1, v2, v3, v4);
}
void CORVAN_CALL set_move_number(int number) { corvan::engine_move_number(library().engine, number); }
int CORVAN_CALL engine_compute(int lines, int ponder) { return corvan::engine_compute(library().engine, lines, ponder); }
int CORVAN_CALL stop_pondering() { return corvan::engine_stop_pondering(library().engine); }
int CORVAN_CALL engine_abort() { return corvan::engine_abort(library().engine); }
std::int32_t CORVAN_CALL engine_timeout() { return corvan::engine_timeout(library().engine); }
void CORVAN_CALL set_parameters(const ENGINEPARAMS* params) {
  // A null pointer leaves the engine's parameters as they are.
  if (params) corvan::engine_set_parameters(library().engine, params->field);
}
void CORVAN_CALL get_parameters(ENGINEPARAMS* params) {
  if (params) corvan::engine_get_parameters(library().engine, params->field);
}

// The table stores untyped pointers, so the caller has to cast a slot back to the exact function
// type, calling convention included, as slot_fn does with the matching alias.
template <typename Fn>
void* as_slot(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

}  // namespace

// May be called again: the engine object stays the same, but its handlers, parameters, one-move
// threshold and keys are all replaced, so parameters set earlier are lost.
CORVAN_EXPORT void CORVAN_CALL EngineInit(const HANDLERTABLE* handlers, ENGINETABLE* table) {
  corvan::glue::LibraryState& state = library();
  // The table is copied, so the caller's own need not outlive this call. A null pointer clears all
  // handlers, and the bridge functions then skip the calls.
  if (handlers != nullptr) std::memcpy(&state.handlers, handlers, sizeof state.handlers);
  else state.handlers = HANDLERTABLE{};
  corvan::Engine& e = state.engine;
  std::memcpy(e.params, corvan::kDefaultParams, sizeof e.params);
  e.one_move_threshold = corvan::kVersion.fixed_one_move_threshold;
  e.seed = corvan::draw_keys(e.keys);
  corvan::glue::connect_handlers(state);
  // A null table still gets the whole set-up above; only the handing out of operations is skipped.
  if (table == nullptr) return;
  table->slot[SLOT_OPEN] = as_slot(&engine_open);
  table->slot[SLOT_CLOSE] = as_slot(&engine_close);
  table->slot[SLOT_SETUPPOSITION] = as_slot(&set_up_position);
  table->slot[SLOT_MAKEMOVE] = as_slot(&make_game_move);
  table->slot[SLOT_SETTIMECONTROLS] = as_slot(&set_time_controls);
  table->slot[SLOT_SETMOVENO] = as_slot(&set_move_number);
  table->slot[SLOT_COMPUTE] = as_slot(&engine_compute);
  table->slot[SLOT_STOPPONDERING] = as_slot(&stop_pondering);
  table->slot[SLOT_ABORT] = as_slot(&engine_abort);
  table->slot[SLOT_TIMEOUT] = as_slot(&engine_timeout);
  table->slot[SLOT_SETPARAMETERS] = as_slot(&set_parameters);
  table->slot[SLOT_GETPARAMETERS] = as_slot(&get_parameters);
}
