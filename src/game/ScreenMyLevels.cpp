/*
 * Shows the player's stored levels one page at a time and carries out what the row buttons ask
 * for. The list itself stays in PlayerLevels and is read again on each use; the screen keeps only
 * the page and the index whose deletion awaits a second tap. A tap turns its row into a list index
 * through IndexOf, and the action taken checks or passes on that index. Refresh then brings rows,
 * labels and paging buttons in line with the list, so code that changes the page, the pending
 * deletion or the list has to end there.
 */
#include "game/ScreenMyLevels.h"

#include <algorithm>

#include "game/PlayerLevelCode.h"
#include "game/PlayerLevels.h"
#include "game/ScreenLevelEditor.h"
#include "game/ScreenLevelMap.h"
#include "game/OffListLevel.h"
#include "localization/DLocalizationManager.h"
#include "platform/services/Services.h"
#include "ui/GUIController.h"
#include "ui/ScreenTextEntry.h"
#include "util/StringParser.h"

namespace kelvano {
namespace {

std::string LocalLine(const std::string& key) { return DLocalizationManager::Instance().GetLocalText(key); }

}  // namespace

void ScreenMyLevels::Awake() {
  engine::Ref<ScreenMyLevels> self(this);
  // Buttons missing from the scene are skipped. Old listeners go first, so a second Awake cannot
  // make one tap act twice, and the screen reference is tested again at the tap.
  auto wire = [self](engine::Ref<engine::Button>& button, auto action) {
    if (auto* b = button.get()) {
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([self, action] {
        if (self) action(*self.get());
      });
    }
  };
  wire(_closeButton, [](ScreenMyLevels& s) { s.Close(); });
  wire(_drawButton, [](ScreenMyLevels& s) { s.OpenEditor(); });
  wire(_previousButton, [](ScreenMyLevels& s) { s.Page(s._page - 1); });
  wire(_nextButton, [](ScreenMyLevels& s) { s.Page(s._page + 1); });
  for (std::size_t r = 0; r < _rows.size(); ++r) {
    Row& row = _rows[r];
    // Only the row number is captured; the index is worked out at the tap, since the page may have
    // changed. With 5 rows, row 2 on _page 1 gives 1 * 5 + 2 = 7.
    wire(row._playButton, [r](ScreenMyLevels& s) { s.Play(s.IndexOf(r)); });
    wire(row._renameButton, [r](ScreenMyLevels& s) { s.Rename(s.IndexOf(r)); });
    wire(row._shareButton, [r](ScreenMyLevels& s) { s.Share(s.IndexOf(r)); });
    wire(row._deleteButton, [r](ScreenMyLevels& s) { s.Delete(s.IndexOf(r)); });
  }
}

void ScreenMyLevels::OnShow() {
  GUIScreen::OnShow();
  // A deletion asked for before the screen was left must be asked for again.
  _confirmDelete = -1;
  Refresh();
}

int ScreenMyLevels::Pages() const {
  const int count = static_cast<int>(PlayerLevels::Current().Levels().size());
  const int perPage = std::max<int>(1, static_cast<int>(_rows.size()));
  // Rounds up: 11 levels at 5 a page give (11 + 4) / 5 = 3. An empty list gives 0, raised to 1 so
  // that the clamp in Refresh keeps a valid range.
  return std::max(1, (count + perPage - 1) / perPage);
}

void ScreenMyLevels::Page(int page) {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  // May be out of range here, as Refresh clamps it.
  _page = page;
  _confirmDelete = -1;
  Refresh();
}

void ScreenMyLevels::Refresh() {
  const auto& levels = PlayerLevels::Current().Levels();
  // Comes before any IndexOf, which reads _page. Deleting the sixth of 6 levels at 5 a page leaves
  // one page, so _page falls from 1 to 0.
  _page = std::clamp(_page, 0, Pages() - 1);
  for (std::size_t r = 0; r < _rows.size(); ++r) {
    Row& row = _rows[r];
    const int index = IndexOf(r);
    const bool shown = index < static_cast<int>(levels.size());
    if (auto* o = row._root.get()) o->SetActive(shown);
    if (!shown) continue;
    if (auto* label = row._nameText.get()) label->SetText(levels[static_cast<std::size_t>(index)]._name);
    if (auto* label = row._deleteText.get())
      label->SetText(LocalLine(index == _confirmDelete ? "mylevels_delete_sure" : "mylevels_delete"));
  }
  if (auto* label = _emptyText.get()) label->gameObject().SetActive(levels.empty());
  if (auto* label = _pageText.get()) {
    label->SetText(std::to_string(_page + 1) + " / " + std::to_string(Pages()));
    label->gameObject().SetActive(Pages() > 1);
  }
  if (auto* b = _previousButton.get()) b->gameObject().SetActive(_page > 0);
  if (auto* b = _nextButton.get()) b->gameObject().SetActive(_page + 1 < Pages());
}

// Returns false with the screen still up when the index is outside the list or the code yields no
// level; the latter also shows the reason.
bool ScreenMyLevels::Play(int index) {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  const auto& levels = PlayerLevels::Current().Levels();
  if (index < 0 || index >= static_cast<int>(levels.size())) return false;
  std::string why;
  std::optional<OffListLevel> level = PlayerLevelFromCode(levels[static_cast<std::size_t>(index)]._code, &why);
  if (!level) {
    engine::Services::Toast().Show(why);
    return false;
  }
  // The name in the list replaces whatever name the decoded level carries.
  level->name = levels[static_cast<std::size_t>(index)]._name;
  GUIController::Instance().HideScreen(this);
  PlayOffListLevel(std::move(*level));
  return true;
}

void ScreenMyLevels::Rename(int index) {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  _confirmDelete = -1;
  const auto& levels = PlayerLevels::Current().Levels();
  ScreenTextEntry* entry = GUIController::Instance().FoundScreen<ScreenTextEntry>();
  if (!entry || index < 0 || index >= static_cast<int>(levels.size())) return;
  engine::Ref<ScreenMyLevels> self(this);
  // Nothing is renamed yet: the entry screen calls back with the new name, and RenameTo stores it.
  entry->Open(LocalLine("mylevels_rename_title"), levels[static_cast<std::size_t>(index)]._name, kMaxLevelNameChars,
              LocalLine("editor_default_name"), [self, index](const std::string& name) {
                if (self) self->RenameTo(index, name);
              });
}

bool ScreenMyLevels::RenameTo(int index, const std::string& name) {
  const bool renamed = PlayerLevels::Current().Rename(index, name);
  // An empty name keeps the old one; a failed write says so.
  if (!renamed && !SanitizeLevelName(name).empty()) engine::Services::Toast().Show(LocalLine("mylevels_not_saved"));
  Refresh();
  return renamed;
}

void ScreenMyLevels::Share(int index) {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  _confirmDelete = -1;
  // Takes a pending delete question off its button before sharing.
  Refresh();
  const auto& levels = PlayerLevels::Current().Levels();
  if (index < 0 || index >= static_cast<int>(levels.size())) return;
  const PlayerLevelEntry& entry = levels[static_cast<std::size_t>(index)];
  switch (engine::Services::Share().Share(entry._name, entry._code, "level=" + entry._code)) {
    case engine::ShareResult::Shared: break;
    case engine::ShareResult::Copied: engine::Services::Toast().Show(LocalLine("share_copied")); break;
    case engine::ShareResult::Failed: engine::Services::Toast().Show(LocalLine("share_failed")); break;
  }
}

bool ScreenMyLevels::Delete(int index) {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  // Tapping delete on index 3 and then on 5 only moves the question to 5; a second tap on 5
  // deletes.
  if (index != _confirmDelete) {
    _confirmDelete = index;
    Refresh();
    return false;
  }
  // Dropped even if the removal fails, because after a removal the same index can name another
  // level.
  _confirmDelete = -1;
  const bool removed = PlayerLevels::Current().Remove(index);
  if (!removed) engine::Services::Toast().Show(LocalLine("mylevels_not_saved"));
  Refresh();
  return removed;
}

void ScreenMyLevels::OpenEditor() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GUIController& gui = GUIController::Instance();
  gui.HideScreen(this);
  if (auto* editor = gui.FoundScreen<ScreenLevelEditor>()) gui.ShowScreen(editor, false);
}

void ScreenMyLevels::Close() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GUIController& gui = GUIController::Instance();
  gui.HideScreen(this);
  if (auto* map = gui.FoundScreen<ScreenLevelMap>()) gui.ShowScreen(map, false);
}

void ScreenMyLevels::BackButton() { Close(); }

}  // namespace kelvano
