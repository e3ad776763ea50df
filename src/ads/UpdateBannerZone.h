#pragma once
// The banner's room in the interface's layout units, kept for the whole run.
// The ads controller writes each new banner height in pixels to
// AdBannerHeight; the zone converts it with the root canvas and tells its
// listeners (the play camera) the height in layout units.
#include "core/Singleton.h"
#include "platform/Signal.h"

namespace kelvano {

class UpdateBannerZone : public Singleton<UpdateBannerZone> {
 public:
  // Told each new height in layout units.
  engine::Signal<float> OnSetAdBannerHeight;

  // A development value written by SetTest.
  float Testvalue = 0.0f;

  // Read: the last height in layout units. Write: a height in pixels.
  float AdBannerHeight() const { return _mAdBannerHeight; }
  void AdBannerHeight(float pixels);
  float SizeSafeArea() const { return _sizeSafeArea; }

  void AddSafeAreaZone(float size);
  void SetTest();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  float _mAdBannerHeight = 0.0f;
  float _sizeSafeArea = 0.0f;
  engine::Connection _controllerConnection;
};

}  // namespace kelvano
