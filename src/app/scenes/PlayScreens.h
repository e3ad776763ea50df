#pragma once
// Templates of the screens that frame play, registered under their class names.
namespace kelvano {

void RegisterPlayScreenTemplates();

}  // namespace kelvano
