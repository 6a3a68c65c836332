// The bindings from the settings' lists.
#include "port/bindings.h"

#include <string>

namespace vx {
namespace {

bool StartsWithAlt(std::string_view name) {
  // At least one character must follow the prefix, so a bare "Alt+" is looked up as a name of its
  // own.
  if (name.size() <= 4) return false;
  // Setting bit 0x20 lowercases the letters and leaves '+' (0x2B) as it is, so "ALT+" and "alt+"
  // match alike.
  for (std::size_t i = 0; i < 4; ++i)
    if ((name[i] | 0x20) != "alt+"[i]) return false;
  return true;
}

std::string Listed(const std::vector<Action>& actions) {
  std::string text;
  for (Action a : actions) {
    if (!text.empty()) text += ", ";
    text += Info(a).Name;
  }
  return text;
}

}  // namespace

bool KeyNameKnown(const KeyNames& names, std::string_view name) {
  if (StartsWithAlt(name)) name.remove_prefix(4);
  return names.Key(name).has_value();
}

// Replaces the earlier bindings. Entries go in by table row, then by their order in the settings
// list, and the lookups take the first match, so this order decides who wins. A name that gives no
// key or button is skipped without a warning.
void Bindings::Load(const SettingValues& settings, const KeyNames& names, std::ostream& warnings) {
  keys_.clear();
  buttons_.clear();
  for (const ActionInfo& row : kActionTable) {
    const auto i = static_cast<std::size_t>(row.Id);
    for (std::string_view name : settings.Keys[i]) {
      const bool alt = StartsWithAlt(name);
      if (alt) name.remove_prefix(4);
      if (const std::optional<std::int32_t> key = names.Key(name))
        keys_.push_back({*key, alt, row.Id});
    }
    for (const std::string& name : settings.Buttons[i])
      if (const std::optional<std::uint8_t> button = names.Button(name))
        buttons_.push_back({*button, row.Id});
  }
  // One line for each key or button that more than one action claims.
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    std::vector<Action> claims{keys_[i].Does};
    bool first = true;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      if (k == i || keys_[k].Key != keys_[i].Key || keys_[k].Alt != keys_[i].Alt) continue;
      // An earlier entry has already reported this key: with the same key at entries 2 and 5, only
      // entry 2 warns, and its action is the one ForKey returns.
      if (k < i) first = false;
      // A key listed twice for one action is no conflict.
      if (keys_[k].Does != keys_[i].Does) claims.push_back(keys_[k].Does);
    }
    if (first && claims.size() > 1)
      warnings << "vondrelix: one key is bound to " << Listed(claims) << "; it does "
               << Info(claims.front()).Name << "\n";
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    std::vector<Action> claims{buttons_[i].Does};
    bool first = true;
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
      if (k == i || buttons_[k].Button != buttons_[i].Button) continue;
      if (k < i) first = false;
      if (buttons_[k].Does != buttons_[i].Does) claims.push_back(buttons_[k].Does);
    }
    if (first && claims.size() > 1)
      warnings << "vondrelix: one gamepad button is bound to " << Listed(claims) << "; it does "
               << Info(claims.front()).Name << "\n";
  }
}

// With Alt held, an Alt binding wins over a plain one wherever it stands. Without one the plain
// binding still acts, so by the default keys Alt+Left steers left, while Return without Alt does
// nothing.
std::optional<Action> Bindings::ForKey(std::int32_t key, bool alt) const {
  for (const KeyBinding& b : keys_)
    if (b.Key == key && b.Alt && alt) return b.Does;
  for (const KeyBinding& b : keys_)
    if (b.Key == key && !b.Alt) return b.Does;
  return std::nullopt;
}

std::optional<Action> Bindings::ForButton(std::uint8_t button) const {
  for (const ButtonBinding& b : buttons_)
    if (b.Button == button) return b.Does;
  return std::nullopt;
}

}  // namespace vx
