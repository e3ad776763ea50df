// Drawing one busy frame with the SDL software renderer into an offscreen
// surface: about a hundred shapes of every kind and ten labels. The frame of a
// full play scene is to stay within 4 ms at 450 x 800.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/TextLayout.h"

namespace {

using engine::Color;
using engine::ShapeItem;
using engine::ShapeKind;

engine::Quad ScreenBox(float x, float y, float w, float h) {
  return engine::Quad{{{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}}};
}

// `turned`: every world shape a little rotated, as while a figure turns.
// `flip`: the board seen turned that many degrees about its upright axis, as
// while the toy turns over (the camera looks straight on, so shapes narrow).
engine::RenderList PlayFrame(glm::ivec2 size, bool turned, float flip = 0) {
  engine::RenderList list;
  list.size = size;
  const float k = static_cast<float>(size.x) / 450.0f;
  auto shape = [&](ShapeKind kind, float x, float y, float w, float h, Color c) {
    ShapeItem s;
    s.kind = kind;
    s.quad = ScreenBox(x * k, y * k, w * k, h * k);
    s.color = c;
    if (turned && kind != ShapeKind::RoundedRect && kind != ShapeKind::Icon) {
      glm::vec2 center = (s.quad.p[0] + s.quad.p[2]) * 0.5f;
      const float a = 0.3f, ca = std::cos(a), sa = std::sin(a);
      for (glm::vec2& p : s.quad.p) {
        glm::vec2 d = p - center;
        p = center + glm::vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
      }
    }
    if (flip != 0) {
      const float c = std::cos(flip * 3.14159265f / 180.0f), axis = 225.0f * k;
      for (glm::vec2& p : s.quad.p) p.x = axis + (p.x - axis) * c;
    }
    return s;
  };
  // The board: 40 blocks with a bubble on each, the toy being assembled.
  for (int i = 0; i < 40; ++i) {
    float x = 35.0f + static_cast<float>(i % 8) * 48.0f, y = 260.0f + static_cast<float>(i / 8) * 48.0f;
    Color c(0.3f + 0.08f * static_cast<float>(i % 5), 0.4f, 0.8f - 0.1f * static_cast<float>(i % 4), i < 8 ? 0.35f : 1.0f);
    list.world.push_back(shape(ShapeKind::Block, x, y, 46, 46, c));
    ShapeItem b = shape(ShapeKind::Bubble, x + 6, y + 6, 34, 34, Color(0.95f, 0.4f, 0.55f, 1));
    b.pressed = static_cast<float>(i % 3) * 0.5f;
    list.world.push_back(b);
  }
  for (int i = 0; i < 4; ++i)
    list.world.push_back(shape(ShapeKind::Particle, 60.0f + 90.0f * static_cast<float>(i), 200, 8, 8, Color(1, 1, 0.6f, 0.8f)));
  // The interface: panels, buttons with icons, and labels.
  const char* icons[] = {"coin", "gear", "hand", "star", "close", "sound"};
  for (int i = 0; i < 10; ++i) {
    ShapeItem panel = shape(ShapeKind::RoundedRect, 10.0f + 44.0f * static_cast<float>(i), 20, 40, 60,
                            Color(0.15f, 0.15f, 0.25f, 0.9f));
    panel.radius = 12 * k;
    list.ui.push_back(panel);
  }
  for (int i = 0; i < 6; ++i) {
    ShapeItem icon = shape(ShapeKind::Icon, 20.0f + 70.0f * static_cast<float>(i), 700, 50, 50, Color(1, 1, 1, 1));
    icon.icon = icons[i];
    list.ui.push_back(icon);
  }
  const char* texts[] = {"Уровень 12", "1 250", "Играть", "Level 12", "Настройки", "Shop", "Отлично!", "+50",
                         "Звук", "Tap to rotate the figure, swipe down to drop it"};
  for (int i = 0; i < 10; ++i) {
    engine::TextItem t;
    t.rect = glm::vec4(20.0f * k, (100.0f + 55.0f * static_cast<float>(i % 3)) * k, 410.0f * k, 50.0f * k);
    if (i >= 3) t.rect.y = (520.0f + 18.0f * static_cast<float>(i)) * k;
    t.fontSize = (i == 9 ? 18.0f : 28.0f) * k;
    t.runs.push_back({texts[i], Color(1, 1, 1, 1), ""});
    if (i == 1) t.runs.push_back({" монет", Color(1, 0.8f, 0.2f, 1), ""});
    t.bold = i % 2 == 0;
    list.ui.push_back(t);
  }
  return list;
}

// Labels hand the backend their layout, made once per text as the interface
// does, so a frame draws and does not lay out.
void LayOutLabels(engine::RenderList& list, engine::ITextMeasurer& measurer) {
  for (engine::UiItem& ui : list.ui)
    if (auto* t = std::get_if<engine::TextItem>(&ui)) {
      auto layout = std::make_shared<engine::TextLayout>();
      engine::LayoutText(*t, measurer, *layout);
      t->layout = std::move(layout);
    }
}

void BM_DrawPlayFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::SdlBackendOptions options;
  options.offscreen = true;
  options.offscreenSize = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  engine::SdlBackend backend(options);
  engine::RenderList list = PlayFrame(options.offscreenSize, state.range(2) != 0);
  LayOutLabels(list, backend.Text());
  // Fonts, label textures and ready-drawn shapes are made in the first frames.
  backend.Present(list);
  backend.Present(list);
  for (auto _ : state) backend.Present(list);
  state.counters["shapes"] = static_cast<double>(list.world.size() + list.ui.size() - 10);
  engine::Log::SetEcho(true);
}
BENCHMARK(BM_DrawPlayFrame)
    ->ArgNames({"w", "h", "turned"})
    ->Args({450, 800, 0})
    ->Args({450, 800, 1})
    ->Args({720, 1280, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The toy turning over: half a turn in 36 frames, every frame at a new angle,
// so no shape of the board looks as it did in the frame before.
void BM_DrawTurningFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::SdlBackendOptions options;
  options.offscreen = true;
  options.offscreenSize = {450, 800};
  engine::SdlBackend backend(options);
  std::vector<engine::RenderList> frames;
  for (int i = 1; i < 36; ++i) {
    if (i == 18) continue;  // edge on: nothing to see
    frames.push_back(PlayFrame(options.offscreenSize, false, 5.0f * static_cast<float>(i)));
    LayOutLabels(frames.back(), backend.Text());
  }
  backend.Present(frames[0]);
  size_t next = 0;
  for (auto _ : state) {
    backend.Present(frames[next]);
    next = (next + 1) % frames.size();
  }
  engine::Log::SetEcho(true);
}
BENCHMARK(BM_DrawTurningFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// A frame whose labels are all new: what a screen full of fresh texts costs once.
void BM_DrawFreshLabels(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::SdlBackendOptions options;
  options.offscreen = true;
  options.offscreenSize = {450, 800};
  engine::SdlBackend backend(options);
  engine::RenderList list;
  list.size = options.offscreenSize;
  int serial = 0;
  for (auto _ : state) {
    state.PauseTiming();
    list.Clear();
    for (int i = 0; i < 10; ++i) {
      engine::TextItem t;
      t.rect = glm::vec4(20, 40.0f + 60.0f * static_cast<float>(i), 410, 50);
      t.fontSize = 28;
      t.runs.push_back({"Счёт " + std::to_string(++serial), Color(1, 1, 1, 1), ""});
      list.ui.push_back(t);
    }
    state.ResumeTiming();
    LayOutLabels(list, backend.Text());
    backend.Present(list);
  }
  engine::Log::SetEcho(true);
}
BENCHMARK(BM_DrawFreshLabels)->Unit(benchmark::kMillisecond);

}  // namespace
