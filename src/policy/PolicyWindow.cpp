/*
 * Copies a look's sprites and colours onto the window's parts, testing each reference first.
 */
#include "policy/PolicyWindow.h"

namespace kelvano {

void PolicyWindow::Style(const PolicyViewStyle& style) {
  if (engine::Image* image = windowImage.get()) image->sprite = style.windowImageSprite;
  if (engine::RichText* header = headerText.get()) header->color = style.headerTextColor;
  if (engine::RichText* main = mainText.get()) main->color = style.mainTextColor;
  if (engine::RichText* ok = okText.get()) ok->color = style.okTextColor;
  // The button's sprite belongs to an Image on the same object, which may be absent too.
  if (engine::Button* button = okButton.get())
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) image->sprite = style.okButtonSprite;
}

}  // namespace kelvano
