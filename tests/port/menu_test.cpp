// The pause menu without SDL: its pages and moves, every item's change as the settings file
// holds it, the remapping with its conflicts, the pointer and the wheel, and the view it gives.
#include "port/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/port/fake_key_names.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

struct FakeHost final : MenuHost {
  void Resume() override { ++resumed; }
  void VolumesChanged() override { ++volumes; }
  void ScaleChanged() override { ++scale; }
  void BindingsChanged() override { ++bindings; }
  void LanguageChanged() override { ++language; }
  bool CanSaveReplay() const override { return canSave; }
  std::string SaveReplay() override {
    ++saved;
    return "Replay saved";
  }
  int resumed = 0, volumes = 0, scale = 0, bindings = 0, language = 0, saved = 0;
  bool canSave = false;
};

using Item = Menu::Item;
using In = MenuInput;

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() { Fresh(); }
  // A settings file of its own, none yet, and the menu open on it.
  void Fresh() {
    menu.reset();
    settings.reset();
    dir.emplace(ScratchDir::kStayOutside);
    path = dir->path() / "settings.ini";
    settings.emplace(names);
    std::ostringstream errors;
    settings->Load(path, errors);
    EXPECT_EQ(errors.str(), "");
    host = FakeHost{};
    menu.emplace(*settings, names, host);
    menu->Show();
  }
  // The settings file as written now.
  std::string File() {
    std::ostringstream errors;
    EXPECT_TRUE(settings->Save(errors)) << errors.str();
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool FileHas(const std::string& line) {
    std::istringstream lines(File());
    for (std::string l; std::getline(lines, l);)
      if (l == line) return true;
    return false;
  }
  void Select(Item item) {
    for (int i = 0; i < 20 && menu->Selected() != item; ++i) menu->Do(In::Down, Hand::Keys);
    ASSERT_EQ(menu->Selected(), item);
  }
  void SelectAction(Action action) {
    for (int i = 0; i < 20 && menu->SelectedAction() != action; ++i) menu->Do(In::Down, Hand::Keys);
    ASSERT_EQ(menu->SelectedAction(), action);
  }
  void OpenControls() {
    Select(Item::Controls);
    menu->Do(In::Activate, Hand::Keys);
    ASSERT_EQ(menu->Current(), Menu::Page::Controls);
  }
  const MenuRow& RowOf(const MenuView& view, const std::string& label) {
    for (const MenuRow& row : view.Rows)
      if (row.Label == label) return row;
    ADD_FAILURE() << "no row " << label;
    return view.Rows.front();
  }

  std::optional<ScratchDir> dir;
  std::filesystem::path path;
  FakeKeyNames names;
  std::optional<Settings> settings;
  FakeHost host;
  std::optional<Menu> menu;
};

TEST_F(MenuTest, DownAndUpGoRoundEveryItemPastOneThatCannotBeChosen) {
  const std::vector<Item> order = {
      Item::Resume,     Item::MusicVolume,  Item::EffectsVolume,    Item::Mute,
      Item::FullScreen, Item::IntegerScale, Item::PauseOnFocusLoss, Item::Language,
      Item::Controls,   Item::Quit};
  for (const Item item : order) {
    EXPECT_EQ(menu->Selected(), item);
    menu->Do(In::Down, Hand::Keys);
  }
  EXPECT_EQ(menu->Selected(), Item::Resume) << "Down from the last item goes round to the first";
  menu->Do(In::Up, Hand::Keys);
  EXPECT_EQ(menu->Selected(), Item::Quit) << "Up from the first goes round to the last";
  // The replay's slot is shown, greyed, until the program can save one.
  const MenuView shown = menu->View();
  const MenuRow& replay = RowOf(shown, "Save replay");
  EXPECT_FALSE(replay.Enabled);
  host.canSave = true;
  menu->Do(In::Up, Hand::Keys);
  EXPECT_EQ(menu->Selected(), Item::SaveReplay);
  menu->Do(In::Activate, Hand::Keys);
  EXPECT_EQ(host.saved, 1);
  EXPECT_EQ(menu->View().Status, "Replay saved");
}

struct ChangeCase {
  const char* What;
  Item At;
  std::vector<In> Inputs;
  Hand By;
  std::vector<std::string> Lines;  // the settings file's lines afterwards
  int Volumes, Scale;              // the host told so often
};

TEST_F(MenuTest, EveryChangeTakesEffectAndIsWritten) {
  const ChangeCase cases[] = {
      {"music down", Item::MusicVolume, {In::Left}, Hand::Keys, {"music_volume = 9"}, 1, 0},
      {"music up stops at ten",
       Item::MusicVolume,
       {In::Left, In::Right, In::Right},
       Hand::Pad,
       {"music_volume = 10"},
       3,
       0},
      {"music chosen at ten goes round to silence",
       Item::MusicVolume,
       {In::Activate},
       Hand::Pad,
       {"music_volume = 0"},
       1,
       0},
      {"effects down three",
       Item::EffectsVolume,
       {In::Left, In::Left, In::Left},
       Hand::Keys,
       {"effects_volume = 7", "music_volume = 10"},
       3,
       0},
      {"effects stop at silence",
       Item::EffectsVolume,
       std::vector<In>(12, In::Left),
       Hand::Keys,
       {"effects_volume = 0"},
       12,
       0},
      {"mute", Item::Mute, {In::Activate}, Hand::Keys, {"muted = on"}, 1, 0},
      {"mute by Right", Item::Mute, {In::Right}, Hand::Pad, {"muted = on"}, 1, 0},
      {"a volume changed unmutes",
       Item::Mute,
       {In::Activate, In::Up, In::Left},
       Hand::Keys,
       {"muted = off", "effects_volume = 9"},
       2,
       0},
      {"integer scaling",
       Item::IntegerScale,
       {In::Activate},
       Hand::Keys,
       {"integer_scale = on"},
       0,
       1},
      {"integer scaling off again",
       Item::IntegerScale,
       {In::Right, In::Left},
       Hand::Keys,
       {"integer_scale = off"},
       0,
       2},
      {"pause on focus loss",
       Item::PauseOnFocusLoss,
       {In::Activate},
       Hand::Touch,
       {"pause_on_focus_loss = on"},
       0,
       0},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.What);
    Fresh();
    Select(c.At);
    for (const In input : c.Inputs) EXPECT_FALSE(menu->Do(input, c.By));
    for (const std::string& line : c.Lines) EXPECT_TRUE(FileHas(line)) << line << "\n" << File();
    EXPECT_EQ(host.volumes, c.Volumes);
    EXPECT_EQ(host.scale, c.Scale);
    EXPECT_TRUE(menu->Open());
    EXPECT_EQ(host.resumed, 0);
  }
}

// The language goes round system, English and each translation by every hand, each by its own
// name, and the host is told each time so that the texts follow.
TEST_F(MenuTest, LanguageGoesRoundItsChoicesByEveryHandAndIsWritten) {
  ASSERT_EQ(std::vector<std::string_view>(LanguageChoices().begin(), LanguageChoices().end()),
            (std::vector<std::string_view>{"system", "en", "cs", "de"}))
      << "po/LINGUAS as shipped";
  enum class By { Input, Click, Tap, Wheel };
  const struct {
    const char* What;
    By How;
    std::vector<In> Inputs;
    int Notches;
    const char* Line;   // the settings file's line afterwards
    const char* Shown;  // the row's value
    int Told;
  } cases[] = {
      {"Right once", By::Input, {In::Right}, 0, "language = en", "English", 1},
      {"Right twice",
       By::Input,
       {In::Right, In::Right},
       0,
       "language = cs",
       "\u010ce\u0161tina",
       2},
      {"Right three times",
       By::Input,
       {In::Right, In::Right, In::Right},
       0,
       "language = de",
       "Deutsch",
       3},
      {"Right four times goes round", By::Input, std::vector<In>(4, In::Right), 0,
       "language = system", "System (English)", 4},
      {"Left goes round backwards", By::Input, {In::Left}, 0, "language = de", "Deutsch", 1},
      {"Left then Right",
       By::Input,
       {In::Left, In::Right},
       0,
       "language = system",
       "System (English)",
       2},
      {"Enter", By::Input, {In::Activate}, 0, "language = en", "English", 1},
      {"a click", By::Click, {}, 0, "language = en", "English", 1},
      {"a tap", By::Tap, {}, 0, "language = en", "English", 1},
      {"the wheel up", By::Wheel, {}, 1, "language = en", "English", 1},
      {"the wheel down", By::Wheel, {}, -1, "language = de", "Deutsch", 1},
      {"the wheel two up", By::Wheel, {}, 2, "language = cs", "\u010ce\u0161tina", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Fresh();
    EXPECT_EQ(RowOf(menu->View(), "Language").Value, "System (English)");
    Select(Item::Language);
    const MenuBox at = RowOf(menu->View(), "Language").At;
    switch (c.How) {
      case By::Input:
        for (const In input : c.Inputs) EXPECT_FALSE(menu->Do(input, Hand::Keys));
        break;
      case By::Click:
        menu->Press(at.X + 5, at.Y + 5, Hand::Mouse);
        break;
      case By::Tap:
        menu->Press(at.X + 5, at.Y + 5, Hand::Touch);
        EXPECT_EQ(host.language, 0) << "a finger chooses as it lifts";
        menu->Release(at.X + 5, at.Y + 5, Hand::Touch);
        break;
      case By::Wheel:
        menu->Wheel(c.Notches, Hand::Mouse);
        break;
    }
    EXPECT_TRUE(FileHas(c.Line)) << File();
    EXPECT_EQ(RowOf(menu->View(), "Language").Value, c.Shown);
    EXPECT_EQ(settings->Values().Language, std::string(c.Line).substr(11));
    EXPECT_EQ(host.language, c.Told);
    EXPECT_EQ(host.volumes + host.scale + host.bindings, 0);
    EXPECT_TRUE(menu->Open());
  }
}

// The display switch and quitting are the game's own keys, handed to it under its own rules.
TEST_F(MenuTest, FullScreenAndQuitAreTheGamesKeysAndQuitAsksAPadOrAFinger) {
  Select(Item::FullScreen);
  const std::optional<KeyPress> full = menu->Do(In::Activate, Hand::Keys);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Key, VK_RETURN);
  EXPECT_EQ(full->Shift, ssAlt);
  // Full screen now: Right asks for nothing, Left for a window.
  EXPECT_FALSE(menu->Do(In::Right, Hand::Keys));
  EXPECT_TRUE(menu->Do(In::Left, Hand::Keys));
  Select(Item::Quit);
  const std::optional<KeyPress> quit = menu->Do(In::Activate, Hand::Keys);
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->Key, VK_ESCAPE);
  for (const Hand hand : {Hand::Pad, Hand::Touch}) {
    EXPECT_FALSE(menu->Do(In::Activate, hand));
    ASSERT_EQ(menu->Current(), Menu::Page::ConfirmQuit);
    EXPECT_EQ(menu->View().Title, "Quit?");
    EXPECT_EQ(menu->Selected(), Item::No) << "the safe answer first";
    EXPECT_FALSE(menu->Do(In::Activate, hand));  // No: back on Quit
    EXPECT_EQ(menu->Current(), Menu::Page::Main);
    EXPECT_EQ(menu->Selected(), Item::Quit);
    menu->Do(In::Activate, hand);
    menu->Do(In::Down, hand);
    const std::optional<KeyPress> yes = menu->Do(In::Activate, hand);
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->Key, VK_ESCAPE);
    menu->Show();
    Select(Item::Quit);
  }
  // Straight from play (a pad's Back): No and Back go back to play.
  menu->Show(Menu::Page::ConfirmQuit);
  menu->Do(In::Back, Hand::Pad);
  EXPECT_FALSE(menu->Open());
  EXPECT_EQ(host.resumed, 1);
}

TEST_F(MenuTest, BackGoesUpOneLevelAndClosesAtTheTop) {
  OpenControls();
  menu->Do(In::Down, Hand::Keys);
  menu->Do(In::Back, Hand::Keys);
  EXPECT_EQ(menu->Current(), Menu::Page::Main);
  EXPECT_EQ(menu->Selected(), Item::Controls) << "back where it was left";
  EXPECT_TRUE(menu->Open());
  menu->Do(In::Back, Hand::Keys);
  EXPECT_FALSE(menu->Open());
  EXPECT_EQ(host.resumed, 1);
  menu->Show();
  EXPECT_EQ(menu->Selected(), Item::Resume);
  menu->Do(In::Activate, Hand::Keys);
  EXPECT_FALSE(menu->Open());
  EXPECT_EQ(host.resumed, 2);
  // Closed, it takes nothing.
  EXPECT_FALSE(menu->Do(In::Activate, Hand::Keys));
  EXPECT_EQ(host.resumed, 2);
}

TEST_F(MenuTest, ControlsListEveryActionWithItsKeysAndButtons) {
  OpenControls();
  const MenuView view = menu->View();
  ASSERT_EQ(view.Rows.size(), kActionCount + 2);
  EXPECT_EQ(view.Rows[static_cast<std::size_t>(Action::kBomb)].Label, "Bomb");
  EXPECT_EQ(view.Rows[static_cast<std::size_t>(Action::kBomb)].Value, "Space");
  EXPECT_EQ(view.Rows[static_cast<std::size_t>(Action::kBomb)].Second, "A, B");
  EXPECT_EQ(view.Rows[static_cast<std::size_t>(Action::kSwitchDisplay)].Value,
            "Alt+Enter, Alt+Keypad Enter");
  EXPECT_EQ(view.Rows[static_cast<std::size_t>(Action::kPause)].Second, "Start, Y");
  EXPECT_EQ(view.Rows[kActionCount].Label, "Reset to defaults");
  EXPECT_EQ(view.Rows[kActionCount + 1].Label, "Back");
  // A PlayStation pad's own names.
  menu->SetPadStyle(PadStyle::PlayStation);
  menu->Used(Hand::Pad);
  EXPECT_EQ(menu->View().Rows[static_cast<std::size_t>(Action::kBomb)].Second, "Cross, Circle");
  EXPECT_NE(menu->View().Footer.find("Cross select"), std::string::npos);
  menu->Do(In::Down, Hand::Pad);
  EXPECT_NE(menu->View().Footer.find("Circle back"), std::string::npos);
  EXPECT_NE(menu->View().Footer.find("Options resume"), std::string::npos);
  menu->Do(In::Down, Hand::Keys);
  EXPECT_NE(menu->View().Footer.find("Enter select"), std::string::npos);
  EXPECT_NE(menu->View().Footer.find("P resume"), std::string::npos);
}

struct RemapCase {
  const char* What;
  Action For;
  bool Key;                        // a key, else a button
  std::string Given;               // its name as SDL gives it
  std::vector<std::string> Lines;  // in the settings file afterwards, when it changed
  std::string Status;              // part of what the menu says
  std::optional<Action> Noted;     // the line that lost it
  bool Changed;                    // the bindings were read again
};

TEST_F(MenuTest, RemappingMovesAKeyRefusesToLeaveAnActionWithoutOneAndCanBeCancelled) {
  const RemapCase cases[] = {
      {"a free key",
       Action::kBomb,
       true,
       "Z",
       {"bomb = Z", "pause = P, Pause"},
       "Bomb: Z",
       {},
       true},
      {"with Alt", Action::kBomb, true, "Alt+X", {"bomb = Alt+X"}, "Bomb: Alt+X", {}, true},
      {"taken from another that keeps one",
       Action::kBomb,
       true,
       "P",
       {"bomb = P", "pause = Pause"},
       "P moved from Pause to Bomb",
       Action::kPause,
       true},
      {"the only key of another",
       Action::kBomb,
       true,
       "M",
       {"bomb = Space", "mute = M"},
       "M is the only key of Mute",
       {},
       false},
      {"the comma, by its word",
       Action::kMute,
       true,
       "Comma",
       {"mute = Comma"},
       "Mute: ,",
       {},
       true},
      {"a button another has two of",
       Action::kBomb,
       false,
       "y",
       {"pad_bomb = y", "pad_pause = start"},
       "Y moved from Pause to Bomb",
       Action::kPause,
       true},
      {"a free button",
       Action::kMute,
       false,
       "leftshoulder",
       {"pad_mute = leftshoulder"},
       "Mute: LB",
       {},
       true},
      {"the only button of another",
       Action::kRight,
       false,
       "dpleft",
       {"pad_right = dpright", "pad_left = dpleft"},
       "D-pad left is the only button of Left",
       {},
       false},
  };
  for (const RemapCase& c : cases) {
    SCOPED_TRACE(c.What);
    Fresh();
    OpenControls();
    SelectAction(c.For);
    menu->Do(In::Activate, Hand::Keys);
    ASSERT_TRUE(menu->Remapping());
    EXPECT_NE(menu->View().Prompt.find("Press a key or button for"), std::string::npos);
    // A modifier alone is waited past.
    menu->KeyTaken("Left Shift");
    ASSERT_TRUE(menu->Remapping());
    if (c.Key)
      menu->KeyTaken(c.Given);
    else
      menu->ButtonTaken(c.Given);
    EXPECT_FALSE(menu->Remapping());
    const MenuView view = menu->View();
    EXPECT_NE(view.Status.find(c.Status), std::string::npos) << view.Status;
    if (c.Changed) {
      for (const std::string& line : c.Lines) EXPECT_TRUE(FileHas(line)) << line;
    } else {
      EXPECT_FALSE(std::filesystem::exists(path)) << "a refused key was written";
      EXPECT_EQ(settings->Values().Keys, Settings(names).Values().Keys);
      EXPECT_EQ(settings->Values().Buttons, Settings(names).Values().Buttons);
    }
    EXPECT_EQ(host.bindings, c.Changed ? 1 : 0);
    for (std::size_t i = 0; i < kActionCount; ++i)
      EXPECT_EQ(view.Rows[i].Noted, c.Noted && static_cast<std::size_t>(*c.Noted) == i) << i;
  }
}

TEST_F(MenuTest, ARemapCancelledOrResetLeavesTheDefaults) {
  OpenControls();
  SelectAction(Action::kBomb);
  menu->Do(In::Activate, Hand::Keys);
  menu->Do(In::Back, Hand::Keys);  // Escape
  EXPECT_FALSE(menu->Remapping());
  EXPECT_EQ(menu->Current(), Menu::Page::Controls) << "a cancel is not a step back";
  menu->Do(In::Activate, Hand::Pad);
  EXPECT_TRUE(menu->Press(1, 1, Hand::Touch) == std::nullopt);  // a tap anywhere cancels too
  EXPECT_FALSE(menu->Remapping());
  EXPECT_TRUE(menu->Open());
  EXPECT_EQ(host.bindings, 0);
  EXPECT_FALSE(std::filesystem::exists(path)) << "a cancel wrote the file";
  // Remapped twice, then reset: every line as it came.
  menu->Do(In::Activate, Hand::Keys);
  menu->KeyTaken("Z");
  SelectAction(Action::kLeft);
  menu->Do(In::Activate, Hand::Keys);
  menu->ButtonTaken("x");
  EXPECT_TRUE(FileHas("bomb = Z"));
  EXPECT_TRUE(FileHas("pad_left = x"));
  Select(Item::ResetControls);
  menu->Do(In::Activate, Hand::Keys);
  for (const ActionInfo& a : kActionTable) {
    EXPECT_EQ((*settings)->Keys[static_cast<std::size_t>(a.Id)].size(),
              static_cast<std::size_t>(std::count(a.Keys.begin(), a.Keys.end(), ',') + 1))
        << a.Name;
  }
  EXPECT_TRUE(FileHas("bomb = Space"));
  EXPECT_TRUE(FileHas("pad_left = dpleft"));
  EXPECT_TRUE(FileHas("pad_pause = start, y"));
}

TEST_F(MenuTest, ThePointerHoversClicksSlidesTheBarsAndTheWheelTurnsThem) {
  const MenuView view = menu->View();
  const MenuRow& effects = RowOf(view, "Effects volume");
  // Hover: the row under the pointer is chosen.
  menu->Point(effects.At.X + 20, effects.At.Y + 5, Hand::Mouse);
  EXPECT_EQ(menu->Selected(), Item::EffectsVolume);
  // The wheel: up louder (at ten, no further), down quieter.
  menu->Wheel(-3, Hand::Mouse);
  EXPECT_TRUE(FileHas("effects_volume = 7"));
  menu->Wheel(5, Hand::Mouse);
  EXPECT_TRUE(FileHas("effects_volume = 10"));
  // A press on the bar sets it where it was touched; a drag goes on setting it.
  const MenuRow& music = RowOf(view, "Music volume");
  menu->Press(music.BarAt.X, music.BarAt.Y + 2, Hand::Touch);
  EXPECT_TRUE(FileHas("music_volume = 0"));
  menu->Drag(music.BarAt.X + music.BarAt.W * 3 / 10, music.BarAt.Y, Hand::Touch);
  EXPECT_TRUE(FileHas("music_volume = 3"));
  menu->Drag(music.BarAt.X + music.BarAt.W + 40, music.BarAt.Y, Hand::Touch);
  EXPECT_TRUE(FileHas("music_volume = 10"));
  // The wheel on a switch: up on, down off.
  const MenuRow& mute = RowOf(view, "Mute");
  menu->Point(mute.At.X + 5, mute.At.Y + 5, Hand::Mouse);
  menu->Wheel(1, Hand::Mouse);
  EXPECT_TRUE(FileHas("muted = on"));
  menu->Wheel(1, Hand::Mouse);
  EXPECT_TRUE(FileHas("muted = on"));
  menu->Wheel(-1, Hand::Mouse);
  EXPECT_TRUE(FileHas("muted = off"));
  // A finger chooses as it lifts, and only on the row it touched; a click as it is pressed.
  menu->Press(mute.At.X + 5, mute.At.Y + 5, Hand::Touch);
  EXPECT_TRUE(FileHas("muted = off"));
  EXPECT_FALSE(menu->Release(mute.At.X + 5, mute.At.Y + 40, Hand::Touch));
  EXPECT_TRUE(FileHas("muted = off")) << "slid off the row, it chose nothing";
  menu->Press(mute.At.X + 5, mute.At.Y + 5, Hand::Touch);
  menu->Release(mute.At.X + 9, mute.At.Y + 5, Hand::Touch);
  EXPECT_TRUE(FileHas("muted = on"));
  menu->Press(mute.At.X + 5, mute.At.Y + 5, Hand::Mouse);
  EXPECT_TRUE(FileHas("muted = off"));
  // A click on a switch flips it; on the controls opens them.
  menu->Press(mute.At.X + 5, mute.At.Y + 5, Hand::Mouse);
  EXPECT_TRUE(FileHas("muted = on"));
  const MenuRow& controls = RowOf(view, "Controls\u2026");
  menu->Press(controls.At.X + 5, controls.At.Y + 5, Hand::Mouse);
  EXPECT_EQ(menu->Current(), Menu::Page::Controls);
  // Outside the panel: one step back, and at the top, the menu closes.
  menu->Press(2, 2, Hand::Touch);
  EXPECT_EQ(menu->Current(), Menu::Page::Main);
  menu->Press(2, 2, Hand::Touch);
  EXPECT_FALSE(menu->Open());
}

// The depth the page keeps its history entries by: 1 on the first page (and on the quit's
// question asked from play), 2 below it, 0 closed.
TEST_F(MenuTest, TheDepthIsTheLevelsABackLeaves) {
  EXPECT_EQ(menu->Depth(), 1);
  OpenControls();
  EXPECT_EQ(menu->Depth(), 2);
  menu->Do(In::Back, Hand::Keys);
  EXPECT_EQ(menu->Depth(), 1);
  Select(Item::Quit);
  menu->Do(In::Activate, Hand::Touch);
  EXPECT_EQ(menu->Current(), Menu::Page::ConfirmQuit);
  EXPECT_EQ(menu->Depth(), 2);
  menu->Do(In::Back, Hand::Touch);
  EXPECT_EQ(menu->Depth(), 1);
  menu->Do(In::Back, Hand::Touch);
  EXPECT_EQ(menu->Depth(), 0);
  menu->Show(Menu::Page::ConfirmQuit);
  EXPECT_EQ(menu->Depth(), 1) << "asked from play, one Back closes it";
}

// The rows at least as tall as asked, on every page, inside the panel and the picture; the
// selected row always among those shown, however far the selection moves; every row shown at
// some point; the bars' reach the row's height. 0 and 30 keep the desktop's layout.
TEST_F(MenuTest, RowsAsTallAsAFingerNeedsScrollWithTheSelection) {
  const MenuView desktop = menu->View();
  for (const int least : {0, 30, 44, 73, 100, 160}) {
    SCOPED_TRACE(least);
    menu->SetMinRow(least);
    if (least <= 30) {
      EXPECT_EQ(menu->View(), desktop);
      continue;
    }
    for (const bool controls : {false, true}) {
      SCOPED_TRACE(controls ? "controls" : "main");
      menu->Show();
      if (controls) OpenControls();
      std::vector<bool> seen(menu->View().Rows.size(), false);
      for (std::size_t step = 0; step < 2 * seen.size(); ++step) {
        const MenuView view = menu->View();
        int shown = 0;
        for (std::size_t i = 0; i < view.Rows.size(); ++i) {
          const MenuRow& row = view.Rows[i];
          if (row.Hidden) {
            EXPECT_FALSE(row.Selected) << row.Label;
            continue;
          }
          ++shown;
          seen[i] = true;
          EXPECT_GE(row.At.H, least) << row.Label;
          EXPECT_GE(row.At.Y, view.Panel.Y + view.TitleTop + view.TitleHeight) << row.Label;
          EXPECT_LE(row.At.Y + row.At.H, view.Panel.Y + view.Panel.H - view.FooterUp) << row.Label;
          if (row.Bar >= 0) {
            EXPECT_GE(row.BarAt.X, view.ValueColumn);
            EXPECT_LE(row.BarAt.X + row.BarAt.W, row.At.X + row.At.W);
            // A press anywhere up and down the row on the bar takes the bar.
            EXPECT_TRUE(row.At.Contains(row.BarAt.X + 1, row.At.Y));
            EXPECT_TRUE(row.At.Contains(row.BarAt.X + 1, row.At.Y + row.At.H - 1));
          }
        }
        EXPECT_GE(shown, 1);
        EXPECT_EQ(view.MoreAbove || view.MoreBelow, shown < static_cast<int>(view.Rows.size()));
        EXPECT_GE(view.Panel.X, 0);
        EXPECT_GE(view.Panel.Y, 0);
        EXPECT_LE(view.Panel.X + view.Panel.W, 640);
        EXPECT_LE(view.Panel.Y + view.Panel.H, 480);
        menu->Do(In::Down, Hand::Keys);
      }
      for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "row " << i;
    }
  }
}

// On a fitted list a finger's slide scrolls it a row at a time and chooses nothing; a tap still
// chooses as it lifts, on the row it touched; a slide along a bar sets the bar.
TEST_F(MenuTest, AFingerSlidesTheFittedListAndTapsItsRows) {
  menu->SetMinRow(73);
  MenuView view = menu->View();
  ASSERT_TRUE(view.MoreBelow);
  ASSERT_FALSE(view.MoreAbove);
  const MenuRow first = view.Rows[0];
  ASSERT_FALSE(first.Hidden);
  const int h = first.At.H, x = first.At.X + 20;
  // Up by two rows and a bit: two rows further down the list.
  menu->Press(x, first.At.Y + 3 * h, Hand::Touch);
  menu->Drag(x, first.At.Y + 3 * h - h / 2, Hand::Touch);
  menu->Drag(x, first.At.Y + h - 5, Hand::Touch);
  EXPECT_FALSE(menu->Release(x, first.At.Y + h - 5, Hand::Touch));
  view = menu->View();
  EXPECT_TRUE(view.MoreAbove);
  EXPECT_TRUE(view.Rows[0].Hidden);
  EXPECT_TRUE(view.Rows[1].Hidden);
  EXPECT_FALSE(view.Rows[2].Hidden);
  EXPECT_EQ(view.Rows[2].At.Y, first.At.Y);
  EXPECT_EQ(host.scale + host.volumes + host.resumed, 0) << "a slide changes nothing";
  // Past the end it stops at the last rows.
  menu->Press(x, first.At.Y + 4 * h, Hand::Touch);
  menu->Drag(x, first.At.Y - 20 * h, Hand::Touch);
  menu->Release(x, first.At.Y - 20 * h, Hand::Touch);
  view = menu->View();
  EXPECT_FALSE(view.MoreBelow);
  EXPECT_FALSE(view.Rows.back().Hidden);
  // A tap on Language, now shown, moves it on as the finger lifts.
  const MenuRow language = RowOf(view, "Language");
  ASSERT_FALSE(language.Hidden);
  menu->Press(language.At.X + 30, language.At.Y + 2, Hand::Touch);
  menu->Release(language.At.X + 32, language.At.Y + 4, Hand::Touch);
  EXPECT_EQ(host.language, 1);
  EXPECT_TRUE(FileHas("language = en"));
  // Back down to the bars, a slide along one sets it and scrolls nothing.
  menu->Press(x, first.At.Y, Hand::Touch);
  menu->Drag(x, first.At.Y + 20 * h, Hand::Touch);
  menu->Release(x, first.At.Y + 20 * h, Hand::Touch);
  view = menu->View();
  const MenuRow music = RowOf(view, "Music volume");
  ASSERT_FALSE(music.Hidden);
  const int barY = music.At.Y + music.At.H - 2;
  menu->Press(music.BarAt.X + 1, barY, Hand::Touch);
  menu->Drag(music.BarAt.X + music.BarAt.W * 4 / 10, barY + h, Hand::Touch);
  menu->Release(music.BarAt.X + music.BarAt.W * 4 / 10, barY + h, Hand::Touch);
  EXPECT_TRUE(FileHas("music_volume = 4"));
  EXPECT_EQ(RowOf(menu->View(), "Music volume").At, music.At) << "the bar's slide scrolls nothing";
}

// The footer in the words of the last hand, and of the page: no left and right, wheel or bars
// where they change nothing, no key on a touch screen, no "outside" to tap where the panel
// takes the whole picture.
TEST_F(MenuTest, TheFooterFitsTheHandAndThePage) {
  struct Case {
    Hand With;
    bool Controls, Fitted;
    std::vector<std::string> Has, HasNot;
  };
  const std::vector<Case> cases = {
      {Hand::Keys, false, false, {"\u2190\u2192 change", "Enter select", "P resume"}, {"Tap"}},
      {Hand::Keys, true, false, {"Enter select", "Esc back", "P resume"}, {"\u2190\u2192"}},
      {Hand::Mouse, false, false, {"Click", "wheel"}, {"Tap"}},
      {Hand::Mouse, true, false, {"Click", "Esc back"}, {"wheel"}},
      {Hand::Touch,
       false,
       false,
       {"Tap", "drag a bar", "tap outside"},
       {"Esc", "\u2190", "scroll"}},
      {Hand::Touch, false, true, {"Tap", "drag a bar", "scroll"}, {"Esc", "\u2190", "outside"}},
      {Hand::Touch, true, true, {"Tap", "scroll"}, {"Esc", "\u2190", "bar", "outside"}},
      {Hand::Pad, true, true, {"A select", "B back"}, {"Tap", "Esc"}},
  };
  for (const Case& c : cases) {
    menu->SetMinRow(c.Fitted ? 73 : 0);
    menu->Show();
    if (c.Controls) OpenControls();
    menu->Used(c.With);
    const std::string footer = menu->View().Footer;
    SCOPED_TRACE(footer);
    for (const std::string& part : c.Has) EXPECT_NE(footer.find(part), std::string::npos) << part;
    for (const std::string& part : c.HasNot)
      EXPECT_EQ(footer.find(part), std::string::npos) << part;
  }
  // Waiting for a key: a finger is told a tap ends the wait, a key's hand Esc.
  menu->Show();
  OpenControls();
  menu->Do(In::Activate, Hand::Touch);
  ASSERT_TRUE(menu->Remapping());
  EXPECT_EQ(menu->View().Footer, "A tap waits no longer");
  menu->Used(Hand::Keys);
  EXPECT_NE(menu->View().Footer.find("Esc cancels"), std::string::npos);
}

// Each page fits the picture, every row inside its panel, one row highlighted; the hints follow
// the hand.
TEST_F(MenuTest, EveryPageFitsThePictureWithOneRowHighlighted) {
  const auto check = [&](const char* page) {
    SCOPED_TRACE(page);
    const MenuView view = menu->View();
    EXPECT_GE(view.Panel.X, 0);
    EXPECT_GE(view.Panel.Y, 0);
    EXPECT_LE(view.Panel.X + view.Panel.W, 640);
    EXPECT_LE(view.Panel.Y + view.Panel.H, 480);
    int selected = 0;
    for (const MenuRow& row : view.Rows) {
      selected += row.Selected ? 1 : 0;
      EXPECT_GE(row.At.Y, view.Panel.Y);
      EXPECT_LE(row.At.Y + row.At.H, view.Panel.Y + view.Panel.H - 50) << row.Label;
      if (row.Bar >= 0) {
        EXPECT_GE(row.BarAt.X, view.ValueColumn);
        EXPECT_LE(row.BarAt.X + row.BarAt.W, row.At.X + row.At.W);
      }
    }
    EXPECT_EQ(selected, 1);
    EXPECT_FALSE(view.Footer.empty());
  };
  check("main");
  OpenControls();
  check("controls");
  menu->Do(In::Back, Hand::Keys);
  menu->Show(Menu::Page::ConfirmQuit);
  check("quit");
  menu->Used(Hand::Touch);
  EXPECT_NE(menu->View().Footer.find("Tap"), std::string::npos);
  EXPECT_NE(menu->PlayHints().find("menu"), std::string::npos);
  // The default keys are the page's own line; once one is bound elsewhere the hints name the
  // player's keys, the display switch only where the page can switch.
  menu->Used(Hand::Keys);
  EXPECT_EQ(menu->PlayHints(), "");
  settings->SetKeys(Action::kSwitchDisplay, {"F9"});
  EXPECT_EQ(menu->PlayHints(),
            "Left Right steer \u00b7 Space bomb \u00b7 P menu \u00b7 M mute \u00b7 F9 full "
            "screen \u00b7 Esc quit");
  EXPECT_EQ(menu->PlayHints(false),
            "Left Right steer \u00b7 Space bomb \u00b7 P menu \u00b7 M mute \u00b7 Esc quit");
  settings->SetKeys(Action::kSwitchDisplay, {"Alt+Return", "Alt+Keypad Enter"});
  EXPECT_EQ(menu->PlayHints(), "") << "back at the defaults";
  menu->Used(Hand::Pad);
  menu->SetPadStyle(PadStyle::Nintendo);
  EXPECT_EQ(menu->PlayHints(), "D-pad steer \u00b7 A bomb \u00b7 + menu \u00b7 \u2212 quit");
}

}  // namespace
}  // namespace vx
