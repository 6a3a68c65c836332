// The replay file's name and bytes.
#include "port/replay_file.h"

#include <string>
#include <system_error>

#include "port/new_file.h"

namespace vx {

std::filesystem::path SaveReplayFile(const Replay& replay, const std::filesystem::path& folder,
                                     const std::tm& when) {
  if (folder.empty()) return {};
  const std::string text = WriteReplay(replay);
  // One the game could not read back is not saved.
  if (text.size() > kMaxReplayBytes) return {};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return WriteNewFile(folder, TimeStamp(when), ".vxreplay",
                      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::filesystem::path SaveRunSoFar(const Recorder& recorder) {
  const std::optional<Replay> replay = recorder.Snapshot();
  std::tm when{};
  if (!replay || !LocalTimeNow(when)) return {};
  return SaveReplayFile(*replay, ReplaysFolder(), when);
}

}  // namespace vx
