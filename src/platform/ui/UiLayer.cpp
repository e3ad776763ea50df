#include "platform/UiLayer.h"

#include "platform/ui/UiLayerImpl.h"

namespace engine {
namespace {
bool g_installed = false;
IUiLayer* g_layer = nullptr;
}  // namespace

UiLayerImpl& DefaultUiLayer() {
  static UiLayerImpl layer;
  return layer;
}

void SetUiLayer(IUiLayer* layer) {
  g_layer = layer;
  g_installed = true;
}

IUiLayer* GetUiLayer() {
  // The interface works without an explicit install; SetUiLayer(nullptr)
  // turns it off.
  if (!g_installed) SetUiLayer(&DefaultUiLayer());
  return g_layer;
}

void InstallUi() { SetUiLayer(&DefaultUiLayer()); }

}  // namespace engine
