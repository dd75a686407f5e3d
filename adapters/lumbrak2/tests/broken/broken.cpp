// A library of the name the plug-in loads that lacks one of the functions
// it needs (LumbraNextBest): the plug-in must refuse to start with it.
#include "lumbra/glue/lumbra_library.h"

LUMBRA_API int LUMBRA_CALL LumbraInit(int, const char*) { return 0; }
LUMBRA_API int LUMBRA_CALL LumbraExit() { return 0; }
LUMBRA_API int LUMBRA_CALL LumbraSetPosition(const char*) { return 0; }
LUMBRA_API int LUMBRA_CALL LumbraSetStartPosition() { return 0; }
LUMBRA_API int LUMBRA_CALL LumbraEnterMove(const LumbraMove*) { return 0; }
LUMBRA_API int LUMBRA_CALL LumbraSetTime(int, int) { return 0; }
LUMBRA_API int LUMBRA_CALL LumbraSetBlitz(int, int) { return 0; }
LUMBRA_API int LUMBRA_CALL LumbraSetInfinite() { return 0; }
LUMBRA_API int LUMBRA_CALL LumbraSetDepth(int depth) { return depth; }
LUMBRA_API int LUMBRA_CALL LumbraAnalyse(int, int) { return 0; }
LUMBRA_API void LUMBRA_CALL LumbraStopAnalyse() {}
LUMBRA_API int LUMBRA_CALL LumbraPonderingOff() { return 0; }
