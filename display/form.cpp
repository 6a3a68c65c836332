// The application title, which the program sets from its executable's name.
#include "display/form.h"

namespace vx {
namespace {

// Built on first use, so it is ready even for a call made during another file's static
// initialisation.
std::string& TitleStorage() {
  static std::string title;
  return title;
}

}  // namespace

std::string TitleFromExeName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Without a dot, find returns npos and the whole name stays; a leading dot leaves an empty
  // title.
  name = name.substr(0, name.find('.'));
  std::string title(name);
  for (std::size_t i = 1; i < title.size(); ++i)
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  return title;
}

// The reference is to the shared string itself, so a held one sees later SetApplicationTitle
// calls.
const std::string& ApplicationTitle() {
  return TitleStorage();
}

void SetApplicationTitle(std::string title) {
  TitleStorage() = std::move(title);
}

}  // namespace vx
