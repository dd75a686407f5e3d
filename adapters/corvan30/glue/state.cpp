// The plug-in's instance.
#include "corvan30/glue/state.h"

namespace corvan30 {

PluginState& plugin() {
  static PluginState state;
  return state;
}

}  // namespace corvan30
