// The program's application with its comforts (settings, bindings, pause), as the program wires
// them, over the engine a test gives; the test starts it and drives its passes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/application.h"
#include "platform/sdl_keys.h"
#include "port/comforts.h"
#include "sound/engine.h"

namespace vx {

struct ComfortedApplication {
  explicit ComfortedApplication(SoundEngine& engine,
                                std::optional<std::uint32_t> seed = std::nullopt,
                                ProgramOptions given = {})
      : options(std::move(given)),
        comforts(options, names, seed),
        application({options, "vondrelix", engine, nullptr, comforts, nullptr}) {}
  SdlKeyNames names;
  ProgramOptions options;
  Comforts comforts;
  TApplication application;
};

}  // namespace vx
