// The pause menu: what it holds, where the highlight is, what each input does to it, and what to
// draw, as lines placed on the 640 x 480 picture. Every change goes through the settings (which
// save it) and the host; platform/ turns keys, buttons, the mouse and touch into its inputs and
// draws its view over the scaled picture at presentation, never into the game's frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "port/actions.h"
#include "port/key_names.h"
#include "port/settings.h"

namespace vx {

enum class MenuInput { Up, Down, Left, Right, Activate, Back };

// What the player last used, for the hints and for the quit's confirmation.
enum class Hand { Keys, Mouse, Pad, Touch };

// Whose names a gamepad's buttons go by.
enum class PadStyle { Xbox, PlayStation, Nintendo };

// A button's name as printed on a pad of that style ("a": A, Cross, A).
std::string ButtonLabel(std::string_view sdlName, PadStyle style);
// A key's name as the player reads it ("Alt+Return": Alt+Enter).
std::string KeyLabel(std::string_view sdlName);

// What the menu asks of the game around it.
class MenuHost {
 public:
  virtual ~MenuHost() = default;
  // The menu closed: play goes on.
  virtual void Resume() = 0;
  // The volumes or mute changed in the settings: the sound follows.
  virtual void VolumesChanged() = 0;
  // Integer scaling changed: the picture is placed anew.
  virtual void ScaleChanged() = 0;
  // A key or button moved: the bindings are read again.
  virtual void BindingsChanged() = 0;
  // The language setting changed: the texts follow from the next frame.
  virtual void LanguageChanged() = 0;
  // Saving a replay, where the program can (empty: the item is shown but cannot be chosen).
  virtual bool CanSaveReplay() const { return false; }
  virtual std::string SaveReplay() { return {}; }
};

struct MenuBox {
  int X = 0, Y = 0, W = 0, H = 0;
  bool Contains(int x, int y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }
  bool operator==(const MenuBox&) const = default;
};

// One line of the menu as drawn: a label on the left, a value (or a bar of tenths) on the right,
// and for the controls a second column.
struct MenuRow {
  std::string Label;
  std::string Value;
  std::string Second;  // the controls' gamepad buttons
  int Bar = -1;        // 0 to 10 shown as a bar; -1: none
  bool Selected = false;
  bool Enabled = true;
  bool Noted = false;   // changed by another line's remapping
  bool Hidden = false;  // scrolled out of the panel
  MenuBox At;
  MenuBox BarAt;
  bool operator==(const MenuRow&) const = default;
};

struct MenuView {
  MenuBox Panel;
  std::string Title;
  std::vector<MenuRow> Rows;
  std::string Prompt;                     // a wait for a key over the rows; empty: none
  std::string Status;                     // what the last change did
  std::string Footer;                     // the hints
  int TextHeight = 0;                     // the rows' letters, in picture pixels
  int ValueColumn = 0, SecondColumn = 0;  // where the values and buttons start (x)
  // The bands of the title (from the panel's top), the status and the footer (up from its
  // bottom), and the footer's letters (0: TextHeight - 4).
  int TitleTop = 10, TitleHeight = 40, StatusUp = 54, StatusHeight = 24, FooterUp = 28,
      FooterHeight = 22, FooterText = 0;
  int LabelIndent = 24;  // the labels from the row's left, past the highlight's marker
  bool MoreAbove = false, MoreBelow = false;  // rows scrolled out above and below
  bool operator==(const MenuView&) const = default;
};

class Menu {
 public:
  enum class Page { Main, Controls, ConfirmQuit };
  enum class Item {
    Resume,
    MusicVolume,
    EffectsVolume,
    Mute,
    FullScreen,
    IntegerScale,
    PauseOnFocusLoss,
    Language,
    Controls,
    SaveReplay,
    Quit,
    // The controls page: one line per action, then these.
    Binding,
    ResetControls,
    Back,
    // The confirmation.
    No,
    Yes,
  };

  Menu(Settings& settings, const KeyNames& names, MenuHost& host);

  bool Open() const { return open_; }
  // Opens on the first line of the main page, or on the quit's question.
  void Show(Page page = Page::Main);
  // Closes at once, from any page (the pause key, Start); the host resumes.
  void Close();
  Page Current() const { return page_; }
  Item Selected() const;
  // The action of the controls line selected, if it is one.
  std::optional<Action> SelectedAction() const;
  bool Remapping() const { return remapping_.has_value(); }

  // An input by whatever hand gave it. The game's key press to hand on (the display switch,
  // quitting), if the input was one.
  std::optional<KeyPress> Do(MenuInput input, Hand hand);
  // The pointer (mouse or finger) over the picture at (x, y) in picture pixels: hover, press,
  // drag with the button or finger down, the wheel's notches (up is positive).
  void Point(int x, int y, Hand hand);
  std::optional<KeyPress> Press(int x, int y, Hand hand);
  void Drag(int x, int y, Hand hand);
  // A finger chooses as it lifts, on the row it touched (where a browser grants full screen);
  // a mouse chooses as it is pressed.
  std::optional<KeyPress> Release(int x, int y, Hand hand);
  void Wheel(int notches, Hand hand);
  // While remapping: a key by its SDL name (with "Alt+" when Alt was held), a button by its SDL
  // name; Escape (or Start) is Cancel.
  void KeyTaken(const std::string& name);
  void ButtonTaken(const std::string& name);
  void CancelRemap();

  // The hints follow the last hand used; a pad's buttons go by its maker's names.
  void Used(Hand hand) { hand_ = hand; }
  void SetPadStyle(PadStyle style) { style_ = style; }
  Hand LastHand() const { return hand_; }
  // The hints for the game itself (the page's help line), in the last hand's words; the
  // display switch only where it can work. Empty for the keyboard's default keys, which the
  // page already shows in its own marked-up line.
  std::string PlayHints(bool withFullScreen = true) const;

  // The rows at least this tall, in picture pixels (a finger's reach on a touch screen, where
  // the picture is small): the panel then takes the whole picture and its rows scroll, the
  // selected one always in view, a finger's slide moving the list. 0: the desktop's layout.
  void SetMinRow(int pixels) { minRow_ = std::max(0, pixels); }
  int MinRow() const { return minRow_; }
  // How deep the menu is: 0 closed, 1 its first page, 2 a page below it (what a Back leaves).
  int Depth() const;

  MenuView View() const;

 private:
  struct Line {
    Item What;
    std::optional<Action> For;
  };
  std::vector<Line> Lines() const;
  bool Enabled(const Line& line) const;
  void Move(int step);
  std::optional<KeyPress> Activate(Hand hand);
  void Change(int step, bool wrap);
  void SetBar(const MenuRow& row, int x);
  int RowAt(int x, int y) const;
  void Take(bool key, const std::string& name);
  void ResetControls();
  std::string Footer(bool fitted, bool scrolls) const;
  // The first row shown of `count`, `visible` at a time: the selected one kept in view.
  int FirstShown(int count, int visible) const;
  std::string Pads(const Names& buttons) const;
  std::string Keys(const Names& keys) const;

  Settings& settings_;
  const KeyNames& names_;
  MenuHost& host_;
  bool open_ = false;
  Page page_ = Page::Main;
  int selected_ = 0;
  int mainSelected_ = 0;   // where the main page was left for a page below it
  bool fromPlay_ = false;  // the quit's question asked straight from play (a pad's Back)
  std::optional<Action> remapping_;
  std::optional<int> dragging_;  // the row whose bar is held
  std::optional<int> touched_;   // the row a finger is on, chosen as it lifts
  std::optional<Action> noted_;  // the line that lost a key or button to the last remapping
  std::string status_;
  Hand hand_ = Hand::Keys;
  PadStyle style_ = PadStyle::Xbox;
  int minRow_ = 0;
  // The first row shown when the rows scroll: it follows the selection when that moves, and a
  // finger's slide.
  mutable int first_ = 0;
  mutable int followed_ = -1;
  mutable Page followedPage_ = Page::Main;
  std::optional<std::pair<int, int>> sliding_;  // where a slide started (y) and first_ then
  int pressY_ = 0;
};

}  // namespace vx
