/*
 * Leads from the menu to play, the daily puzzle and the level map, and fits the play button around
 * the toy behind it. Awake wires the buttons; OnShow renews what may have changed since the last
 * showing: the level number, the daily streak and done mark, and then the button's place. PlayGame
 * hides the menu, while OpenMap leaves it shown.
 */
#include "game/ScreenMenu.h"

#include <vector>

#include "game/DailyPuzzle.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/ModelLevel.h"
#include "game/PartFigure.h"
#include "game/ScreenLevelMap.h"
#include "localization/DLocalizationManager.h"
#include "platform/Engine.h"
#include "platform/World.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "profile/LevelCounter.h"
#include "profile/LevelProgress.h"
#include "ui/GUIController.h"
#include "util/StringParser.h"

namespace kelvano {

void ScreenMenu::Awake() {
  if (auto* b = _playButton.get()) {
    engine::Ref<ScreenMenu> self(this);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->PlayGame();
    });
  }
  if (auto* b = _dailyButton.get()) {
    engine::Ref<ScreenMenu> self(this);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->OpenDaily();
    });
  }
  if (auto* b = _mapButton.get()) {
    engine::Ref<ScreenMenu> self(this);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->OpenMap();
    });
  }
}

void ScreenMenu::OnShow() {
  GUIScreen::OnShow();
  if (auto* label = _playText.get()) {
    const std::string format = DLocalizationManager::Instance().GetLocalText(_playKey);
    label->SetText(StringParser::Format(format, {std::to_string(LevelCounter::Number(LevelProgress::PlayedLevel()))}));
  }
  ShowDailyState();
  PlaceClearOfTheToy();
}

void ScreenMenu::ShowDailyState() {
  if (!_dailyButton) return;
  // Read once, so that the streak and the done mark speak of the same day even if midnight passes
  // in between.
  const std::string today = DailyToday();
  const DailyRecord& record = DailyProgress::Record();
  const int streak = ShownStreak(record, today);
  if (auto* badge = _dailyStreakBadge.get()) badge->SetActive(streak > 0);
  if (auto* label = _dailyStreakText.get()) label->SetText(std::to_string(streak));
  // A clock moved back to a day already won shows it won.
  if (auto* done = _dailyDoneMark.get()) done->SetActive(record._stars.count(today) > 0);
}

void ScreenMenu::OpenDaily() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  std::optional<OffListLevel> daily = TodaysDailyLevel();
  if (!daily) return;  // the reason is in the log; the menu stays
  PlayOffListLevel(std::move(*daily));
}

void ScreenMenu::PlaceClearOfTheToy() {
  engine::Button* button = _playButton.get();
  engine::Engine* engine = engine::Engine::Current();
  const engine::Camera* camera = engine::Camera::main();
  LevelController* controller = KelvanoGame::IsAwake() ? KelvanoGame::Instance().LevelController() : nullptr;
  // With any of these absent there is nothing to measure against, and the button stays where it
  // is.
  if (!button || !engine || !camera || !controller || !controller->CurrentModelLevel()) return;
  engine::RectTransform& rect = engine::RectTransform::Of(button->gameObject());
  // Stored before the first move and kept from then on; taking the current place on a later
  // showing would let the shifts add up.
  if (!_playHome) _playHome = rect.anchoredPosition;
  const glm::vec2 screen = engine->ScreenSize();

  // What the button must not hide: the toy's cells, and the other buttons.
  std::vector<engine::UiRect> keepClear;
  const engine::Camera::Projection view(*camera);
  for (const auto& figure : controller->CurrentModelLevel()->_baseFigures)
    for (PartFigure* cell : figure->gameObject().GetComponentsInChildren<PartFigure>(false)) {
      const glm::vec3 at = cell->transform().position();
      // A cell is taken as a square one unit wide around its position. Its two opposite corners
      // are projected, and min and abs make a proper rectangle whichever of them lands lower on
      // the screen.
      const glm::vec2 a(view.WorldToScreenPoint(at - glm::vec3(0.5f, 0.5f, 0)));
      const glm::vec2 b(view.WorldToScreenPoint(at + glm::vec3(0.5f, 0.5f, 0)));
      keepClear.push_back({glm::min(a, b), glm::abs(b - a)});
    }
  for (engine::Button* other : engine->FindObjectsOfType<engine::Button>())
    if (other != button && other->gameObject().activeInHierarchy())
      keepClear.push_back(engine::RectTransform::Of(other->gameObject()).GetScreenRect(screen));

  // Measures the button where it stands now, so the position has to be set before the call. It
  // must lie wholly on the screen; rectangles that merely touch do not count as overlapping.
  auto fits = [&] {
    const engine::UiRect play = rect.GetScreenRect(screen);
    if (play.min.x < 0 || play.min.y < 0 || play.max().x > screen.x || play.max().y > screen.y) return false;
    for (const engine::UiRect& r : keepClear)
      if (r.min.x < play.max().x && play.min.x < r.max().x && r.min.y < play.max().y && play.min.y < r.max().y)
        return false;
    return true;
  };
  // Small toys leave the scene's place free; tall ones push the button to the
  // nearest free band, up over the empty board first, then down below it.
  for (float step = 0; step <= 1280; step += 10)
    for (const float direction : {1.0f, -1.0f}) {
      // Counted from the home place, not from the last try: home first, then 10 up, 10 down, 20 up
      // and so on to 1280, so the first fit is the nearest within a step.
      rect.anchoredPosition = *_playHome + glm::vec2(0, direction * step);
      if (fits()) return;
    }
  // Nothing fitted: the scene's own place is used even though it overlaps something.
  rect.anchoredPosition = *_playHome;
}

void ScreenMenu::OpenMap() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  // The menu is not hidden here; when the next level is chosen on the map, ChooseLevel looks for a
  // shown menu and starts play through it.
  GUIController::Instance().ShowScreen<ScreenLevelMap>(false);
}

void ScreenMenu::PlayGame() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  // Uses the play driver without testing IsAwake, so it has to be awake by the time the button is
  // pressed.
  KelvanoGame::Instance().Play();
  GUIController::Instance().HideScreen(this);
}

}  // namespace kelvano
