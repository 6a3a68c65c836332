// The settings' rows, and their typed values read from and written to the file.
#include "port/settings.h"

#include <algorithm>
#include <deque>
#include <sstream>
#include <type_traits>
#include <utility>

#include "port/i18n.h"

namespace vx {
namespace {

// Maps a setting's C++ type to its row kind. Whatever is not bool, int or std::string falls
// through to a position, so a new type needs its own line here.
template <typename T>
constexpr SettingKind KindOf() {
  if constexpr (std::is_same_v<T, bool>) return SettingKind::kBool;
  if constexpr (std::is_same_v<T, int>) return SettingKind::kNumber;
  if constexpr (std::is_same_v<T, std::string>) return SettingKind::kChoice;
  return SettingKind::kPosition;
}

// A choice row's values, by its name.
std::span<const std::string_view> ChoicesOf(std::string_view name) {
  if (name == "language") return LanguageChoices();
  return {};
}

// Each setting expands to +1, so three settings would give 0 +1 +1 +1 = 3. KeysRow and ButtonsRow
// use this as the offset of the first action row.
constexpr std::size_t kPlainRows = 0
#define VX_COUNT(...) +1
    VX_SETTINGS(VX_COUNT)
#undef VX_COUNT
    ;

// The plain rows, then per action its key line, then per action its button line.
struct Table {
  std::deque<std::string> Text;  // names and comments made here; a deque keeps them in place
  std::vector<SettingInfo> Rows;

  Table() {
#define VX_SETTING_ROW(type, Member, name, def, comment, min, max) \
  Rows.push_back({name, KindOf<type>(), def, comment, min, max, ChoicesOf(name)});
    VX_SETTINGS(VX_SETTING_ROW)
#undef VX_SETTING_ROW
    // A choice's comment names what it takes.
    for (SettingInfo& row : Rows) {
      if (row.Kind != SettingKind::kChoice) continue;
      // For choices "system" and "en" this appends " system, en." to the row's comment: a space
      // before the first, a comma before the others.
      std::string& comment = Text.emplace_back(row.Comment);
      for (std::size_t i = 0; i < row.Choices.size(); ++i)
        comment += (i == 0 ? " " : ", ") + std::string(row.Choices[i]);
      comment += ".";
      row.Comment = comment;
    }
    // KeysRow and ButtonsRow index by the Action's number, so kActionTable has to list the actions
    // in the order of their values, and the two loops must stay in this order.
    for (const ActionInfo& a : kActionTable) {
      const std::string& comment = Text.emplace_back(
          (a.Id == Action::kLeft ? "Keys, by SDL's key names, separated by commas: "
                                 : std::string()) +
          Capital(a.Help));
      Rows.push_back({a.Name, SettingKind::kKeys, a.Keys, comment});
    }
    for (const ActionInfo& a : kActionTable) {
      const std::string& name = Text.emplace_back("pad_" + std::string(a.Name));
      const std::string& comment = Text.emplace_back(
          (a.Id == Action::kLeft
               ? "Gamepad buttons, by SDL's button names (a, b, x, y, back, start, dpleft, ...): "
               : "Gamepad: ") +
          std::string(a.Help) + ".");
      Rows.push_back({name, SettingKind::kButtons, a.Buttons, comment});
    }
  }

  static std::string Capital(std::string_view help) {
    std::string text(help);
    // Only ASCII a to z is changed, whatever the locale: 'l' is 108, and 108 - 32 = 76 is 'L'.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
      text[0] = static_cast<char>(text[0] - 32);
    return text + ".";
  }
};

// Built on the first call and kept until the program ends, so the rows and spans handed out stay
// valid.
const Table& TheTable() {
  static const Table table;
  return table;
}

const SettingInfo& KeysRow(Action action) {
  return TheTable().Rows[kPlainRows + static_cast<std::size_t>(action)];
}

// Button rows follow all the key rows. With 10 plain rows and 8 actions, action 2 has its keys in
// row 12 and its buttons in row 20.
const SettingInfo& ButtonsRow(Action action) {
  return TheTable().Rows[kPlainRows + kActionCount + static_cast<std::size_t>(action)];
}

// Finds a member's row by walking the settings in the same order as Table adds them. Pointers to
// members of different types cannot be compared, so if constexpr drops those comparisons, but
// ++row still runs for each setting passed over and keeps the count in step.
template <typename T>
std::size_t RowIndex(T SettingValues::*member) {
  std::size_t row = 0;
#define VX_SETTING_INDEX(type, Member, ...)           \
  if constexpr (std::is_same_v<type, T>) {            \
    if (member == &SettingValues::Member) return row; \
  }                                                   \
  ++row;
  VX_SETTINGS(VX_SETTING_INDEX)
#undef VX_SETTING_INDEX
  return row;  // never: every member is a row
}

std::string Text(bool value) {
  return value ? "on" : "off";
}
std::string Text(int value) {
  return std::to_string(value);
}
// A position without a value is written as "center", otherwise as its number.
std::string Text(const Position& value) {
  return value ? std::to_string(*value) : "center";
}
std::string Text(const std::string& value) {
  return value;
}

template <typename T>
T Read(const SettingsFile& file, std::string_view name) {
  if constexpr (std::is_same_v<T, bool>) return file.GetBool(name);
  if constexpr (std::is_same_v<T, int>) return file.GetNumber(name);
  if constexpr (std::is_same_v<T, Position>) return file.GetPosition(name);
  if constexpr (std::is_same_v<T, std::string>) return file.Get(name);
}

// The names "Left" and "," become "Left, Comma"; an empty list gives an empty string.
std::string Joined(const Names& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    // A comma separates the names: the key of that name is written as its word.
    text += name == "," ? "Comma" : name;
  }
  return text;
}

}  // namespace

std::span<const SettingInfo> GameSettingsTable() {
  return TheTable().Rows;
}

template <typename T>
const SettingInfo& RowOf(T SettingValues::*member) {
  return TheTable().Rows[RowIndex(member)];
}

std::span<const std::string_view> LanguageChoices() {
  // Static because callers get a span into it, the language row of the table among them.
  static const std::vector<std::string_view> choices = [] {
    std::vector<std::string_view> list = {"system", "en"};
    for (const std::string_view language : ShippedLanguages()) list.push_back(language);
    return list;
  }();
  return choices;
}

std::string LanguageSetting(const std::filesystem::path& path) {
  // Reads the file on its own, without a Settings object. Only the language is taken from it, so
  // no checks for key or button names are passed in, and load errors go to a stream that is
  // dropped.
  SettingsFile file(GameSettingsTable(), nullptr, nullptr);
  std::ostringstream ignored;
  file.Load(path, ignored);
  return file.Get(RowOf(&SettingValues::Language).Name);
}

std::filesystem::path GameSettingsPath() {
  const std::filesystem::path folder = SettingsFolder();
  // An empty folder is returned as it is; joining the name to it would give a relative path in the
  // current directory.
  return folder.empty() ? folder : folder / "settings.ini";
}

// Both checks hold names by reference, so it must live as long as file_ may call them. The Refresh
// fills values_ from file_ before any Load.
Settings::Settings(const KeyNames& names)
    : file_(
          GameSettingsTable(), [&names](std::string_view n) { return KeyNameKnown(names, n); },
          [&names](std::string_view n) { return names.Button(n).has_value(); }) {
  Refresh();
}

void Settings::Load(const std::filesystem::path& path, std::ostream& errors) {
  file_.Load(path, errors);
  Refresh();
}

// Copies everything in file_ into the typed values_, so it has to run after each change to file_
// that does not also set values_ itself.
void Settings::Refresh() {
#define VX_SETTING_READ(type, Member, name, ...) values_.Member = Read<type>(file_, name);
  VX_SETTINGS(VX_SETTING_READ)
#undef VX_SETTING_READ
  for (const ActionInfo& a : kActionTable) {
    values_.Keys[static_cast<std::size_t>(a.Id)] = file_.GetList(KeysRow(a.Id).Name);
    values_.Buttons[static_cast<std::size_t>(a.Id)] = file_.GetList(ButtonsRow(a.Id).Name);
  }
}

template <typename T>
void Settings::Set(T SettingValues::*member, T value) {
  const SettingInfo& row = RowOf(member);
  // A number is pulled into the row's range first: with Min 0 and Max 100, 130 becomes 100. The
  // file and values_ then get the same number.
  if constexpr (std::is_same_v<T, int>) value = std::clamp(value, row.Min, row.Max);
  // A choice outside its list is refused, as the file's reader refuses it.
  if (!file_.Set(row.Name, Text(value)) && std::is_same_v<T, std::string>) return;
  // Takes the text back from file_, so that values_ holds the choice as the file keeps it.
  if constexpr (std::is_same_v<T, std::string>) value = file_.Get(row.Name);
  values_.*member = value;
  if (OnChange) OnChange();
}

// Unlike Set, this neither clamps the value nor calls OnChange.
template <typename T>
void Settings::Override(T SettingValues::*member, T value) {
  file_.Override(RowOf(member).Name, Text(value));
  values_.*member = value;
}

// Compares text, not typed values, so a row's Default has to be spelled as Text writes it: "on" or
// "off" for a bool, "center" for an empty position.
template <typename T>
bool Settings::AtDefault(T SettingValues::*member) const {
  const SettingInfo& row = RowOf(member);
  return file_.Get(row.Name) == row.Default;
}

// The list is read back through Refresh rather than copied from keys, so values_ follows what
// file_ kept. OnChange runs even when file_ refuses the list.
void Settings::SetKeys(Action action, const Names& keys) {
  if (file_.Set(KeysRow(action).Name, Joined(keys))) Refresh();
  if (OnChange) OnChange();
}

void Settings::SetButtons(Action action, const Names& buttons) {
  if (file_.Set(ButtonsRow(action).Name, Joined(buttons))) Refresh();
  if (OnChange) OnChange();
}

// The templates are defined in this file, so other files can link only to the types instantiated
// here. A new setting type needs a line below, as well as its cases in KindOf, Text and Read.
#define VX_SETTING_TYPE(type)                                          \
  template const SettingInfo& RowOf<type>(type SettingValues::*);      \
  template void Settings::Set<type>(type SettingValues::*, type);      \
  template void Settings::Override<type>(type SettingValues::*, type); \
  template bool Settings::AtDefault<type>(type SettingValues::*) const;
VX_SETTING_TYPE(bool)
VX_SETTING_TYPE(int)
VX_SETTING_TYPE(Position)
VX_SETTING_TYPE(std::string)
#undef VX_SETTING_TYPE

}  // namespace vx
