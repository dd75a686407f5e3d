// Start-up of the one-time tables.
#include "belvane/engine/tables.h"

#include "belvane/engine/endgame.h"

BELVANE_NAMESPACE_BEGIN

int engine_tables_init() {
  endgame_tables_init();
  return 1;
}

BELVANE_NAMESPACE_END
