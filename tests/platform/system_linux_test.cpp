// Linux: SDL's X11 video starts with an empty table of compose sequences unless the user named
// one, and nothing the game starts later inherits the empty one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "platform/system.h"
#include "tests/environment.h"

namespace vx {
namespace {

std::optional<std::string> ComposeFile() {
  const char* value = std::getenv("XCOMPOSEFILE");
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

struct ComposeCase {
  const char* name;
  std::optional<std::string> user;    // the user's XCOMPOSEFILE, if set
  std::optional<std::string> during;  // what SDL's video start sees
};

void PrintTo(const ComposeCase& c, std::ostream* os) {
  *os << c.name;
}

class ComposeFileTest : public testing::TestWithParam<ComposeCase> {
 protected:
  ScopedEnvironment compose_{"XCOMPOSEFILE", GetParam().user ? GetParam().user->c_str() : nullptr};
};

TEST_P(ComposeFileTest, SetForTheVideoStartAloneUnlessTheUserNamedOne) {
  SetSystemVideoHints();
  EXPECT_EQ(ComposeFile(), GetParam().during);
  SystemVideoStarted();
  EXPECT_EQ(ComposeFile(), GetParam().user);
  // Taken back once only: a value set since is not the game's to remove.
  setenv("XCOMPOSEFILE", "/later", 1);
  SystemVideoStarted();
  EXPECT_EQ(ComposeFile(), std::optional<std::string>("/later"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeFileTest,
    testing::Values(ComposeCase{"Unset", std::nullopt, std::string("/dev/null")},
                    ComposeCase{"UsersFile", std::string("/home/player/.XCompose"),
                                std::string("/home/player/.XCompose")},
                    ComposeCase{"SetEmpty", std::string(""), std::string("")}),
    [](const testing::TestParamInfo<ComposeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vx
