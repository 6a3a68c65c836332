// The program's application with its comforts (settings, bindings, pause), as the program wires
// them, over the engine a test gives; the test starts it and drives its passes.
#pragma once

#include "platform/application.h"
#include "platform/comforts.h"
#include "sound/engine.h"

namespace vx {

struct ComfortedApplication {
  explicit ComfortedApplication(SoundEngine& engine) : application(1, argv, engine, nullptr) {
    application.SetComforts(&comforts);
  }
  Comforts comforts{ProgramOptions{}};
  char name[10] = "vondrelix";
  char* argv[2] = {name, nullptr};
  TApplication application;
};

}  // namespace vx
