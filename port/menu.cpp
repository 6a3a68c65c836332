// The pause menu's pages, its moves and its changes, and its view.
#include "port/menu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <span>
#include <utility>

#include "port/i18n.h"

namespace vx {
namespace {

// The picture's size the view is placed on.
constexpr int kWidth = 640, kHeight = 480;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool HasAlt(std::string_view name) {
  return name.size() > 4 && SameName(name.substr(0, 4), "alt+");
}

Names Split(std::string_view list) {
  Names names;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view part = list.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) names.emplace_back(part);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

std::string Title(const ActionInfo& action) {
  return std::string(Tr(action.Title));
}

std::string OnOff(bool on) {
  return on ? Tr("On") : Tr("Off");
}

// Keys that only modify another: waited past while remapping.
bool ModifierOnly(std::string_view name) {
  for (std::string_view m : {"Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt",
                             "Right Alt", "Left GUI", "Right GUI", "ModeSwitch", "CapsLock"})
    if (SameName(name, m)) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

}  // namespace

std::string ButtonLabel(std::string_view sdlName, PadStyle style) {
  struct Named {
    std::string_view Sdl, Xbox, PlayStation, Nintendo;
  };
  static constexpr Named kNames[] = {
      {"a", "A", "Cross", "A"},
      {"b", "B", "Circle", "B"},
      {"x", "X", "Square", "X"},
      {"y", "Y", "Triangle", "Y"},
      {"back", "Back", "Share", "\u2212"},
      {"start", "Start", "Options", "+"},
      {"guide", "Guide", "PS", "Home"},
      {"leftshoulder", "LB", "L1", "L"},
      {"rightshoulder", "RB", "R1", "R"},
      {"leftstick", "LS", "L3", "LS"},
      {"rightstick", "RS", "R3", "RS"},
      {"dpup", "D-pad up", "D-pad up", "D-pad up"},
      {"dpdown", "D-pad down", "D-pad down", "D-pad down"},
      {"dpleft", "D-pad left", "D-pad left", "D-pad left"},
      {"dpright", "D-pad right", "D-pad right", "D-pad right"},
      {"misc1", "Share", "Mic", "Capture"},
      {"touchpad", "Touchpad", "Touchpad", "Touchpad"},
  };
  for (const Named& n : kNames)
    if (SameName(n.Sdl, sdlName))
      return std::string(style == PadStyle::PlayStation ? n.PlayStation
                         : style == PadStyle::Nintendo  ? n.Nintendo
                                                        : n.Xbox);
  return std::string(sdlName);
}

std::string KeyLabel(std::string_view sdlName) {
  std::string prefix;
  if (HasAlt(sdlName)) {
    prefix = "Alt+";
    sdlName.remove_prefix(4);
  }
  static constexpr std::pair<std::string_view, std::string_view> kShort[] = {
      {"Return", "Enter"}, {"Keypad Enter", "Keypad Enter"}, {"Escape", "Esc"}, {"Comma", ","}};
  for (const auto& [sdl, shown] : kShort)
    if (SameName(sdl, sdlName)) return prefix + std::string(shown);
  return prefix + std::string(sdlName);
}

Menu::Menu(Settings& settings, const KeyNames& names, MenuHost& host)
    : settings_(settings), names_(names), host_(host) {}

void Menu::Show(Page page) {
  open_ = true;
  page_ = page;
  selected_ = 0;
  mainSelected_ = 0;
  fromPlay_ = page == Page::ConfirmQuit;
  if (page == Page::ConfirmQuit) mainSelected_ = static_cast<int>(Item::Quit);
  remapping_.reset();
  dragging_.reset();
  touched_.reset();
  sliding_.reset();
  noted_.reset();
  status_.clear();
  first_ = 0;
  followed_ = -1;
}

int Menu::Depth() const {
  if (!open_) return 0;
  return page_ == Page::Main || (page_ == Page::ConfirmQuit && fromPlay_) ? 1 : 2;
}

void Menu::Close() {
  if (!open_) return;
  open_ = false;
  remapping_.reset();
  dragging_.reset();
  host_.Resume();
}

std::vector<Menu::Line> Menu::Lines() const {
  std::vector<Line> lines;
  switch (page_) {
    case Page::Main:
      for (Item item : {Item::Resume, Item::MusicVolume, Item::EffectsVolume, Item::Mute,
                        Item::FullScreen, Item::IntegerScale, Item::PauseOnFocusLoss,
                        Item::Language, Item::Controls, Item::SaveReplay, Item::Quit})
        lines.push_back({item, std::nullopt});
      break;
    case Page::Controls:
      for (const ActionInfo& action : kActionTable) lines.push_back({Item::Binding, action.Id});
      lines.push_back({Item::ResetControls, std::nullopt});
      lines.push_back({Item::Back, std::nullopt});
      break;
    case Page::ConfirmQuit:
      lines.push_back({Item::No, std::nullopt});
      lines.push_back({Item::Yes, std::nullopt});
      break;
  }
  return lines;
}

bool Menu::Enabled(const Line& line) const {
  return line.What != Item::SaveReplay || host_.CanSaveReplay();
}

Menu::Item Menu::Selected() const {
  return Lines()[static_cast<std::size_t>(selected_)].What;
}

std::optional<Action> Menu::SelectedAction() const {
  return Lines()[static_cast<std::size_t>(selected_)].For;
}

void Menu::Move(int step) {
  const std::vector<Line> lines = Lines();
  const int count = static_cast<int>(lines.size());
  // Round from the last line to the first and back, past lines that cannot be chosen.
  for (int tries = 0; tries < count; ++tries) {
    selected_ = (selected_ + step + count) % count;
    if (Enabled(lines[static_cast<std::size_t>(selected_)])) return;
  }
}

void Menu::Change(int step, bool wrap) {
  const Item item = Selected();
  const auto volume = [&](int SettingValues::*member) {
    int value = settings_.Values().*member + step;
    if (wrap && value > 10) value = 0;
    settings_.Set(member, std::clamp(value, 0, 10));
    // A volume changed is meant to be heard.
    settings_.Set(&SettingValues::Muted, false);
    host_.VolumesChanged();
  };
  switch (item) {
    case Item::MusicVolume:
      volume(&SettingValues::MusicVolume);
      break;
    case Item::EffectsVolume:
      volume(&SettingValues::EffectsVolume);
      break;
    case Item::Mute:
      settings_.Set(&SettingValues::Muted, !settings_->Muted);
      host_.VolumesChanged();
      break;
    case Item::IntegerScale:
      settings_.Set(&SettingValues::IntegerScale, !settings_->IntegerScale);
      host_.ScaleChanged();
      break;
    case Item::PauseOnFocusLoss:
      settings_.Set(&SettingValues::PauseOnFocusLoss, !settings_->PauseOnFocusLoss);
      break;
    case Item::Language: {
      // Round the choices either way: system, English, then each translation.
      const std::span<const std::string_view> choices = LanguageChoices();
      const auto count = static_cast<int>(choices.size());
      const auto at = std::find(choices.begin(), choices.end(), settings_->Language);
      const int now = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
      const int next = ((now + step) % count + count) % count;
      settings_.Set(&SettingValues::Language, std::string(choices[static_cast<std::size_t>(next)]));
      host_.LanguageChanged();
      break;
    }
    default:
      break;
  }
}

std::optional<KeyPress> Menu::Activate(Hand hand) {
  const Line line = Lines()[static_cast<std::size_t>(selected_)];
  if (!Enabled(line)) return std::nullopt;
  switch (line.What) {
    case Item::Resume:
      Close();
      return std::nullopt;
    case Item::MusicVolume:
    case Item::EffectsVolume:
      Change(1, true);
      return std::nullopt;
    case Item::Mute:
    case Item::IntegerScale:
    case Item::PauseOnFocusLoss:
    case Item::Language:
      Change(1, false);
      return std::nullopt;
    case Item::FullScreen:
      // The game's own display switch, under the game's own rules.
      return GameKeyFor(Action::kSwitchDisplay, 0);
    case Item::Controls:
      mainSelected_ = selected_;
      page_ = Page::Controls;
      selected_ = 0;
      status_.clear();
      noted_.reset();
      return std::nullopt;
    case Item::SaveReplay:
      status_ = host_.SaveReplay();
      return std::nullopt;
    case Item::Quit:
      // A pad's button or a tap is easily pressed by mistake: asked first.
      if (hand == Hand::Pad || hand == Hand::Touch) {
        mainSelected_ = selected_;
        fromPlay_ = false;
        page_ = Page::ConfirmQuit;
        selected_ = 0;
        return std::nullopt;
      }
      return GameKeyFor(Action::kQuit, 0);
    case Item::Binding:
      remapping_ = line.For;
      status_.clear();
      noted_.reset();
      return std::nullopt;
    case Item::ResetControls:
      ResetControls();
      return std::nullopt;
    case Item::Back:
      page_ = Page::Main;
      selected_ = mainSelected_;
      status_.clear();
      return std::nullopt;
    case Item::No:
      if (fromPlay_) {
        Close();
      } else {
        page_ = Page::Main;
        selected_ = mainSelected_;
      }
      return std::nullopt;
    case Item::Yes:
      return GameKeyFor(Action::kQuit, 0);
  }
  return std::nullopt;
}

std::optional<KeyPress> Menu::Do(MenuInput input, Hand hand) {
  if (!open_) return std::nullopt;
  Used(hand);
  if (remapping_) {
    if (input == MenuInput::Back) CancelRemap();
    return std::nullopt;
  }
  switch (input) {
    case MenuInput::Up:
      Move(-1);
      return std::nullopt;
    case MenuInput::Down:
      Move(1);
      return std::nullopt;
    case MenuInput::Left:
    case MenuInput::Right: {
      const Item item = Selected();
      if (item != Item::FullScreen) {
        Change(input == MenuInput::Left ? -1 : 1, false);
        return std::nullopt;
      }
      // Left means a window, right full screen.
      if (settings_->FullScreen != (input == MenuInput::Right))
        return GameKeyFor(Action::kSwitchDisplay, 0);
      return std::nullopt;
    }
    case MenuInput::Activate:
      return Activate(hand);
    case MenuInput::Back:
      if (page_ == Page::Main || (page_ == Page::ConfirmQuit && fromPlay_)) {
        Close();
      } else {
        page_ = Page::Main;
        selected_ = mainSelected_;
        status_.clear();
      }
      return std::nullopt;
  }
  return std::nullopt;
}

int Menu::RowAt(int x, int y) const {
  const MenuView view = View();
  for (std::size_t i = 0; i < view.Rows.size(); ++i)
    if (view.Rows[i].At.Contains(x, y)) return static_cast<int>(i);
  return -1;
}

void Menu::Point(int x, int y, Hand hand) {
  if (!open_ || remapping_) return;
  Used(hand);
  dragging_.reset();
  const int row = RowAt(x, y);
  if (row >= 0 && Enabled(Lines()[static_cast<std::size_t>(row)])) selected_ = row;
}

void Menu::SetBar(const MenuRow& row, int x) {
  const int tenths = std::clamp((x - row.BarAt.X) * 10 + row.BarAt.W / 2, 0, 10 * row.BarAt.W) /
                     std::max(1, row.BarAt.W);
  const int now = row.Bar;
  if (tenths != now) Change(tenths - now, false);
}

std::optional<KeyPress> Menu::Press(int x, int y, Hand hand) {
  if (!open_) return std::nullopt;
  Used(hand);
  pressY_ = y;
  sliding_.reset();
  const MenuView view = View();
  if (remapping_) {
    // A tap or click waits no longer.
    CancelRemap();
    return std::nullopt;
  }
  if (!view.Panel.Contains(x, y)) return Do(MenuInput::Back, hand);
  const int row = RowAt(x, y);
  if (row < 0 || !Enabled(Lines()[static_cast<std::size_t>(row)])) return std::nullopt;
  selected_ = row;
  const MenuRow& shown = view.Rows[static_cast<std::size_t>(row)];
  if (shown.Bar >= 0) {
    // On the bar, the value where it was touched; the bar stays held for a drag.
    MenuBox reach = shown.BarAt;
    reach.X -= 8;
    reach.W += 16;
    reach.Y = shown.At.Y;
    reach.H = shown.At.H;
    if (reach.Contains(x, y)) {
      dragging_ = row;
      SetBar(shown, x);
      return std::nullopt;
    }
  }
  if (hand == Hand::Touch) {
    touched_ = row;
    return std::nullopt;
  }
  return Activate(hand);
}

std::optional<KeyPress> Menu::Release(int x, int y, Hand hand) {
  const std::optional<int> touched = std::exchange(touched_, std::nullopt);
  dragging_.reset();
  sliding_.reset();
  if (!open_ || remapping_ || !touched || RowAt(x, y) != *touched) return std::nullopt;
  selected_ = *touched;
  return Activate(hand);
}

void Menu::Drag(int x, int y, Hand hand) {
  if (!open_ || remapping_) return;
  Used(hand);
  const MenuView view = View();
  if (dragging_) {
    if (*dragging_ < static_cast<int>(view.Rows.size()))
      SetBar(view.Rows[static_cast<std::size_t>(*dragging_)], x);
    return;
  }
  if (hand == Hand::Touch && (view.MoreAbove || view.MoreBelow)) {
    // A finger that slides along the list, not across its row, scrolls it a row at a time.
    const auto shown = std::find_if(view.Rows.begin(), view.Rows.end(),
                                    [](const MenuRow& row) { return !row.Hidden; });
    const int rowHeight = std::max(1, shown == view.Rows.end() ? 1 : shown->At.H);
    if (!sliding_ && touched_ && std::abs(y - pressY_) > rowHeight / 3) {
      sliding_ = std::pair{pressY_, first_};
      touched_.reset();
    }
    if (sliding_) {
      first_ = sliding_->second - (y - sliding_->first) / rowHeight;
      return;
    }
    if (touched_) return;
  }
  Point(x, y, hand);
}

void Menu::Wheel(int notches, Hand hand) {
  if (!open_ || remapping_ || notches == 0) return;
  Used(hand);
  const Item item = Selected();
  if (item == Item::MusicVolume || item == Item::EffectsVolume || item == Item::Language) {
    Change(notches, false);
  } else if (item == Item::Mute || item == Item::IntegerScale || item == Item::PauseOnFocusLoss) {
    // Up turns it on, down off.
    const bool on = item == Item::Mute           ? settings_->Muted
                    : item == Item::IntegerScale ? settings_->IntegerScale
                                                 : settings_->PauseOnFocusLoss;
    if (on != (notches > 0)) Change(1, false);
  }
}

void Menu::CancelRemap() {
  if (!remapping_) return;
  status_ = Tr("Nothing changed");
  remapping_.reset();
}

void Menu::KeyTaken(const std::string& name) {
  if (!remapping_ || ModifierOnly(HasAlt(name) ? std::string_view(name).substr(4) : name)) return;
  Take(true, name);
}

void Menu::ButtonTaken(const std::string& name) {
  if (!remapping_) return;
  Take(false, name);
}

void Menu::Take(bool key, const std::string& name) {
  const Action to = *remapping_;
  remapping_.reset();
  // A key is matched by its number, so that "space" and "Space" are one; a button by its name.
  const auto same = [&](const std::string& other) {
    if (!key) return SameName(other, name);
    if (HasAlt(other) != HasAlt(name)) return false;
    const auto number = [&](std::string_view n) { return names_.Key(HasAlt(n) ? n.substr(4) : n); };
    const std::optional<std::int32_t> a = number(other), b = number(name);
    return a && a == b;
  };
  const std::string shown = key ? KeyLabel(name) : ButtonLabel(name, style_);
  if (name.empty() || name.find(',') != std::string::npos) {
    // TRANSLATORS: %s is a key's or a button's name.
    status_ = TrFormat("%s cannot be bound", {shown});
    return;
  }
  const SettingValues& values = settings_.Values();
  std::optional<Action> from;
  Names rest;
  for (const ActionInfo& other : kActionTable) {
    if (other.Id == to) continue;
    const Names& list = (key ? values.Keys : values.Buttons)[static_cast<std::size_t>(other.Id)];
    Names kept;
    for (const std::string& n : list)
      if (!same(n)) kept.push_back(n);
    if (kept.size() == list.size()) continue;
    // Every action keeps a key (and a button, if it had one): none is left out of reach.
    if (kept.empty()) {
      // TRANSLATORS: %1$s is a key's name, %2$s an action's.
      status_ = key ? TrFormat("%1$s is the only key of %2$s: give %2$s another first",
                               {shown, Title(other)})
                    // TRANSLATORS: %1$s is a button's name, %2$s an action's.
                    : TrFormat("%1$s is the only button of %2$s: give %2$s another first",
                               {shown, Title(other)});
      return;
    }
    from = other.Id;
    rest = std::move(kept);
    break;
  }
  if (from) {
    if (key)
      settings_.SetKeys(*from, rest);
    else
      settings_.SetButtons(*from, rest);
    // TRANSLATORS: %1$s is a key's or button's name, %2$s and %3$s actions'.
    status_ =
        TrFormat("%1$s moved from %2$s to %3$s", {shown, Title(Info(*from)), Title(Info(to))});
  } else {
    status_ = Title(Info(to)) + ": " + shown;
  }
  noted_ = from;
  if (key)
    settings_.SetKeys(to, {name});
  else
    settings_.SetButtons(to, {name});
  host_.BindingsChanged();
}

void Menu::ResetControls() {
  for (const ActionInfo& action : kActionTable) {
    settings_.SetKeys(action.Id, Split(action.Keys));
    settings_.SetButtons(action.Id, Split(action.Buttons));
  }
  noted_.reset();
  status_ = Tr("Every key and button as at first");
  host_.BindingsChanged();
}

std::string Menu::Keys(const Names& keys) const {
  if (keys.empty()) return "\u2014";
  std::vector<std::string> shown;
  for (const std::string& k : keys) shown.push_back(KeyLabel(k));
  return Joined(shown, ", ");
}

std::string Menu::Pads(const Names& buttons) const {
  if (buttons.empty()) return "\u2014";
  std::vector<std::string> shown;
  for (const std::string& b : buttons) shown.push_back(ButtonLabel(b, style_));
  return Joined(shown, ", ");
}

std::string Menu::Footer(bool fitted, bool scrolls) const {
  const SettingValues& v = settings_.Values();
  const Names& pauseKeys = v.Keys[static_cast<std::size_t>(Action::kPause)];
  const Names& pauseButtons = v.Buttons[static_cast<std::size_t>(Action::kPause)];
  if (remapping_) {
    switch (hand_) {
      case Hand::Pad:
        // TRANSLATORS: %s is the pad's Start button's name.
        return TrFormat("%s or Esc cancels", {ButtonLabel("start", style_)});
      case Hand::Touch:
        return Tr("A tap waits no longer");
      case Hand::Keys:
      case Hand::Mouse:
        break;
    }
    return Tr("Esc cancels \u00b7 a click waits no longer");
  }
  // Left and right, the wheel and the bars change only the first page's lines.
  const bool changes = page_ == Page::Main;
  switch (hand_) {
    case Hand::Pad:
      // TRANSLATORS: %1$s, %2$s and %3$s are the pad's buttons' names.
      return TrFormat("D-pad choose \u00b7 %1$s select \u00b7 %2$s back \u00b7 %3$s resume",
                      {ButtonLabel("a", style_), ButtonLabel("b", style_),
                       pauseButtons.empty() ? ButtonLabel("start", style_)
                                            : ButtonLabel(pauseButtons.front(), style_)});
    case Hand::Touch:
      // A fitted panel takes the whole picture: there is no outside to tap.
      return Joined({Tr("Tap to choose"), changes ? Tr("drag a bar to change") : "",
                     scrolls ? Tr("slide the list to scroll") : "",
                     fitted ? "" : Tr("tap outside to go back")},
                    " \u00b7 ");
    case Hand::Mouse:
      return changes ? Tr("Click to choose \u00b7 the wheel changes a value \u00b7 Esc back")
                     : Tr("Click to choose \u00b7 Esc back");
    case Hand::Keys:
      break;
  }
  return std::string(changes ? Tr("\u2191\u2193 choose \u00b7 \u2190\u2192 change \u00b7 Enter "
                                  "select \u00b7 Esc back")
                             : Tr("\u2191\u2193 choose \u00b7 Enter select \u00b7 Esc back")) +
         // TRANSLATORS: %s is the pause key's name.
         (pauseKeys.empty() ? "" : TrFormat(" \u00b7 %s resume", {KeyLabel(pauseKeys.front())}));
}

int Menu::FirstShown(int count, int visible) const {
  if (followed_ != selected_ || followedPage_ != page_) {
    if (followedPage_ != page_) first_ = 0;
    if (selected_ < first_) first_ = selected_;
    if (selected_ >= first_ + visible) first_ = selected_ - visible + 1;
    followed_ = selected_;
    followedPage_ = page_;
  }
  first_ = std::clamp(first_, 0, std::max(0, count - visible));
  return first_;
}

std::string Menu::PlayHints(bool withFullScreen) const {
  const SettingValues& v = settings_.Values();
  const auto keys = [&](Action a) {
    const Names& list = v.Keys[static_cast<std::size_t>(a)];
    return list.empty() ? std::string() : KeyLabel(list.front());
  };
  const auto defaultKey = [](Action a) {
    const std::string_view all = kActionTable[static_cast<std::size_t>(a)].Keys;
    return KeyLabel(all.substr(0, all.find(',')));
  };
  const auto pad = [&](Action a) {
    const Names& list = v.Buttons[static_cast<std::size_t>(a)];
    return list.empty() ? std::string() : ButtonLabel(list.front(), style_);
  };
  std::vector<std::string> parts;
  const auto add = [&](const std::string& what, const std::string& does) {
    if (!what.empty()) parts.push_back(what + " " + does);
  };
  switch (hand_) {
    case Hand::Touch:
      return std::string("\u25c0 \u25b6 ") + Tr("steer") + " \u00b7 \u25cf " + Tr("bomb") +
             " \u00b7 \u275a\u275a " + Tr("menu");
    case Hand::Pad:
      add(v.Buttons[static_cast<std::size_t>(Action::kLeft)] == Names{"dpleft"} &&
                  v.Buttons[static_cast<std::size_t>(Action::kRight)] == Names{"dpright"}
              ? "D-pad"
              : Joined({pad(Action::kLeft), pad(Action::kRight)}, " "),
          Tr("steer"));
      add(pad(Action::kBomb), Tr("bomb"));
      add(pad(Action::kPause), Tr("menu"));
      add(pad(Action::kQuit), Tr("quit"));
      break;
    case Hand::Keys:
    case Hand::Mouse: {
      const Action shown[] = {Action::kLeft, Action::kRight,         Action::kBomb, Action::kPause,
                              Action::kMute, Action::kSwitchDisplay, Action::kQuit};
      if (std::all_of(std::begin(shown), std::end(shown),
                      [&](Action a) { return keys(a) == defaultKey(a); }))
        return {};
      add(Joined({keys(Action::kLeft), keys(Action::kRight)}, " "), Tr("steer"));
      add(keys(Action::kBomb), Tr("bomb"));
      add(keys(Action::kPause), Tr("menu"));
      add(keys(Action::kMute), Tr("mute"));
      if (withFullScreen) add(keys(Action::kSwitchDisplay), Tr("full screen"));
      add(keys(Action::kQuit), Tr("quit"));
      break;
    }
  }
  return Joined(parts, " \u00b7 ");
}

MenuView Menu::View() const {
  MenuView view;
  if (!open_) return view;
  const std::vector<Line> lines = Lines();
  const SettingValues& v = settings_.Values();
  const bool controls = page_ == Page::Controls;
  const int baseRow = controls ? 26 : 30;
  const int rows = static_cast<int>(lines.size());
  view.Title = controls ? Tr("Controls") : page_ == Page::ConfirmQuit ? Tr("Quit?") : Tr("Paused");
  // Rows a finger needs taller than the desktop's: the panel takes the whole picture, its
  // letters grow a little (no more than fits the width) and its rows scroll.
  const bool fitted = minRow_ > baseRow;
  int rowHeight = baseRow, first = 0, visible = rows;
  if (!fitted) {
    const int width = controls ? 600 : page_ == Page::ConfirmQuit ? 360 : 500;
    view.TextHeight = controls ? 16 : 19;
    const int top = 14, title = 44, bottom = 60;
    const int height = top + title + rows * rowHeight + bottom;
    view.Panel = {(kWidth - width) / 2, (kHeight - height) / 2, width, height};
    view.ValueColumn = controls ? view.Panel.X + 190 : view.Panel.X + width - 184;
    view.SecondColumn = controls ? view.Panel.X + 440 : 0;
  } else {
    rowHeight = minRow_;
    const double grown = std::min(1.6, static_cast<double>(rowHeight) / baseRow);
    const auto k = [grown](int v) { return static_cast<int>(std::lround(v * grown)); };
    view.Panel = {4, 4, kWidth - 8, kHeight - 8};
    view.TextHeight = k(controls ? 16 : 19);
    view.TitleTop = 6;
    view.TitleHeight = view.TextHeight + 14;
    view.FooterText = k(15);
    view.FooterHeight = view.FooterText + 8;
    view.FooterUp = view.FooterHeight + 4;
    view.StatusHeight = view.TextHeight + 4;
    view.StatusUp = view.FooterUp + view.StatusHeight;
    view.LabelIndent = view.TextHeight + 8;
    // The controls' remapping says what it did: room for it, kept, so that the rows stay put.
    const bool status = controls || !status_.empty();
    const int rowsTop = view.TitleTop + view.TitleHeight;
    const int rowsBottom = view.Panel.H - (status ? view.StatusUp : view.FooterUp) - 2;
    visible = std::clamp((rowsBottom - rowsTop) / rowHeight, 1, rows);
    first = FirstShown(rows, visible);
    view.MoreAbove = first > 0;
    view.MoreBelow = first + visible < rows;
    const int width = view.Panel.W;
    view.ValueColumn = controls ? view.Panel.X + width * 190 / 600 : view.Panel.X + width - k(184);
    view.SecondColumn = controls ? view.Panel.X + width * 440 / 600 : 0;
  }
  const int width = view.Panel.W;
  const int barHeight = fitted ? view.TextHeight * 12 / 19 : 12;
  const int barWidth = fitted ? view.TextHeight * 100 / 19 : 100;
  int y = view.Panel.Y + (fitted ? view.TitleTop + view.TitleHeight : 14 + 44);
  for (int i = 0; i < rows; ++i) {
    const Line& line = lines[static_cast<std::size_t>(i)];
    MenuRow row;
    row.Hidden = i < first || i >= first + visible;
    if (!row.Hidden) {
      row.At = {view.Panel.X + 8, y, width - 16, rowHeight};
      y += rowHeight;
    }
    row.Selected = i == selected_;
    row.Enabled = Enabled(line);
    const int rowY = row.At.Y;
    const auto bar = [&](int tenths) {
      row.Bar = tenths;
      if (!row.Hidden)
        row.BarAt = {view.ValueColumn, rowY + rowHeight / 2 - barHeight / 2, barWidth, barHeight};
      row.Value = std::to_string(tenths * 10) + " %";
    };
    switch (line.What) {
      case Item::Resume:
        row.Label = Tr("Resume");
        break;
      case Item::MusicVolume:
        row.Label = Tr("Music volume");
        bar(v.MusicVolume);
        break;
      case Item::EffectsVolume:
        row.Label = Tr("Effects volume");
        bar(v.EffectsVolume);
        break;
      case Item::Mute:
        row.Label = Tr("Mute");
        row.Value = OnOff(v.Muted);
        break;
      case Item::FullScreen:
        row.Label = Tr("Full screen");
        row.Value = OnOff(v.FullScreen);
        break;
      case Item::IntegerScale:
        row.Label = Tr("Integer scaling");
        row.Value = OnOff(v.IntegerScale);
        break;
      case Item::PauseOnFocusLoss:
        row.Label = Tr("Pause when not in front");
        row.Value = OnOff(v.PauseOnFocusLoss);
        break;
      case Item::Language:
        row.Label = Tr("Language");
        // Each language by its own name; the system's as the one it gave.
        row.Value = v.Language == "system"
                        // TRANSLATORS: %s is a language's name in itself (English, Deutsch).
                        ? TrFormat("System (%s)", {LanguageName(CurrentLanguage())})
                        : std::string(LanguageName(v.Language));
        break;
      case Item::Controls:
        row.Label = Tr("Controls\u2026");
        break;
      case Item::SaveReplay:
        row.Label = Tr("Save replay");
        if (!row.Enabled) row.Value = "not in this version";
        break;
      case Item::Quit:
        row.Label = Tr("Quit");
        break;
      case Item::Binding: {
        const auto a = static_cast<std::size_t>(*line.For);
        row.Label = Title(Info(*line.For));
        row.Value = remapping_ == line.For ? "press a key or button\u2026" : Keys(v.Keys[a]);
        row.Second = remapping_ == line.For ? "" : Pads(v.Buttons[a]);
        row.Noted = noted_ == line.For;
        break;
      }
      case Item::ResetControls:
        row.Label = Tr("Reset to defaults");
        break;
      case Item::Back:
        row.Label = Tr("Back");
        break;
      case Item::No:
        row.Label = Tr("No, go on playing");
        break;
      case Item::Yes:
        row.Label = Tr("Yes, quit");
        break;
    }
    view.Rows.push_back(std::move(row));
  }
  // TRANSLATORS: %s is an action's name.
  if (remapping_)
    view.Prompt = TrFormat("Press a key or button for %s", {Title(Info(*remapping_))});
  view.Status = status_;
  view.Footer = Footer(fitted, view.MoreAbove || view.MoreBelow);
  return view;
}

}  // namespace vx
