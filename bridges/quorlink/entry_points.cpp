// The exports of the quorlink stand-in: its entry point, exit procedure, the
// two thunk halves, and the twelve old entry points, which the bridge
// reaches through the downward table.
#include <cstring>

#include "oldengine/paths.h"
#include "oldengine/tables.h"
#include "quorlink/standin.h"

using quorlink::standin;

namespace {

void copy_text(platform::FarPtr buffer, const char* text) {
  if (char* out = static_cast<char*>(platform::MapSL(buffer))) std::strcpy(out, text);
}

}  // namespace

QUORLINK_API std::int16_t FAR_PASCAL OLDENGINEINIT(std::uint32_t hash_kb) { return standin().init(hash_kb); }
QUORLINK_API void FAR_PASCAL OLDENGINEEXIT() { standin().exit(); }
QUORLINK_API std::uint16_t FAR_PASCAL OLDENGINESTOP() { return standin().stop(); }
QUORLINK_API std::uint16_t FAR_PASCAL OLDENGINEISWORKING() { return standin().is_working(); }
QUORLINK_API std::uint16_t FAR_PASCAL OLDENGINEISAVAILABLE() { return standin().is_available(); }
QUORLINK_API void FAR_PASCAL OLDENGINEABOUT(platform::FarPtr buffer) { copy_text(buffer, quorlink::AuthorText); }
// No engine name: the bridge shows its own fallback name.
QUORLINK_API void FAR_PASCAL OLDENGINEGETVERSION(platform::FarPtr buffer) { copy_text(buffer, ""); }
QUORLINK_API std::int16_t FAR_PASCAL OLDENGINEGETELO() { return quorlink::Rating; }
QUORLINK_API void FAR_PASCAL OLDENGINEANALYSE(platform::FarPtr request) {
  if (auto* r = static_cast<const oldengine::OLDENGINEREQUEST*>(platform::MapSL(request))) standin().analyse(*r);
}
QUORLINK_API void FAR_PASCAL OLDENGINESWITCHFROMPERMBRAIN() { standin().switch_from_perm_brain(); }
// The engine has no next-best search; the request is accepted and ignored.
QUORLINK_API void FAR_PASCAL OLDENGINENEXTBEST() {}
QUORLINK_API std::uint16_t FAR_PASCAL OLDENGINECAPABILITY(std::uint16_t) { return quorlink::Capability; }

namespace {
const oldengine::DownwardTable kDownward(oldengine::OldEngineEntries{
    .init = OLDENGINEINIT,
    .exit = OLDENGINEEXIT,
    .stop = OLDENGINESTOP,
    .is_working = OLDENGINEISWORKING,
    .is_available = OLDENGINEISAVAILABLE,
    .about = OLDENGINEABOUT,
    .get_version = OLDENGINEGETVERSION,
    .get_elo = OLDENGINEGETELO,
    .analyse = OLDENGINEANALYSE,
    .switch_from_perm_brain = OLDENGINESWITCHFROMPERMBRAIN,
    .next_best = OLDENGINENEXTBEST,
    .capability = OLDENGINECAPABILITY,
});
}  // namespace

platform::ThunkData16 THK3216_THUNKDATA16 = oldengine::library_down_half(kDownward);
platform::ThunkData16 THK1632_THUNKDATA16 = oldengine::library_up_half();

// Connects both halves to the bridge beside it (or releases them); answers
// 1 only when both connect.
QUORLINK_API std::int16_t FAR_PASCAL DLLENTRYPOINT(DWORD reason, HINSTANCE instance, std::uint16_t,
                                                   std::uint16_t, DWORD, std::uint16_t) {
  oldengine::SiblingPaths paths;
  if (!oldengine::sibling_paths(quorlink::OwnFile, quorlink::BridgeFile, paths) && reason == DLL_PROCESS_ATTACH)
    return 0;
  const BOOL down = ThunkConnect16(&THK3216_THUNKDATA16, paths.other, paths.own, instance, reason);
  const BOOL up = ThunkConnect16(&THK1632_THUNKDATA16, paths.other, paths.own, instance, reason);
  return down && up ? 1 : 0;
}

QUORLINK_API std::int16_t FAR_PASCAL WEP(std::int16_t) { return 1; }
