#pragma once
// "My levels": the player's levels, a page of rows at a time, newest first.
// Each row plays its level, renames it (the text entry, by touch or by
// keyboard), shares its link (the share sheet where there is one, else the
// clipboard) and deletes it: the first tap on delete asks, the second does it.
#include <string>
#include <vector>

#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenMyLevels : public GUIScreen {
 public:
  struct Row {
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _renameButton;
    engine::Ref<engine::Button> _shareButton;
    engine::Ref<engine::Button> _deleteButton;
    engine::Ref<engine::Text> _deleteText;
  };
  // Scene data.
  std::vector<Row> _rows;
  engine::Ref<engine::Text> _pageText;
  engine::Ref<engine::Text> _emptyText;
  engine::Ref<engine::Button> _previousButton;
  engine::Ref<engine::Button> _nextButton;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _drawButton;
  engine::AudioClip _buttonClickAudioClip;

  void Awake() override;
  void OnShow() override;
  void BackButton() override;

  void Close();
  void OpenEditor();
  void Page(int page);
  int CurrentPage() const { return _page; }
  int Pages() const;
  // By index in the whole list.
  bool Play(int index);
  void Rename(int index);
  bool RenameTo(int index, const std::string& name);
  void Share(int index);
  // The first call asks (the button says so), the second deletes.
  bool Delete(int index);

 private:
  void Refresh();
  int IndexOf(std::size_t row) const { return _page * static_cast<int>(_rows.size()) + static_cast<int>(row); }

  int _page = 0;
  int _confirmDelete = -1;
};

}  // namespace kelvano
