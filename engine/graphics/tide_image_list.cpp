// The image list component: textures for every item, one renderer for all.
#include "engine/graphics/tide_image_list.h"

// Leaving the client list keeps the screen's later release and restore passes from calling this
// object.
TTideImageList::~TTideImageList() {
  if (screen_) screen_->RemoveResourceClient(this);
}

void TTideImageList::SetTideScreen(TTideScreen* screen) {
  if (screen == screen_) return;
  if (screen_) screen_->RemoveResourceClient(this);
  screen_ = screen;
  if (screen_) screen_->AddResourceClient(this);
}

// The renderer is pointed at the screen and initialised even without a device (Init then returns
// early); item textures are made only once a device exists.
void TTideImageList::LoadTextures() {
  if (!screen_) return;
  renderer_.SetScreen(screen_);
  renderer_.Init();
  if (!screen_->Device()) return;
  for (int i = 0; i < imageList_.Count(); ++i) imageList_.Items(i)->CreateTexture();
}

void TTideImageList::ReleaseTextures(bool freeTextures) {
  renderer_.Release();
  for (int i = 0; i < imageList_.Count(); ++i) imageList_.Items(i)->ReleaseTexture(freeTextures);
}
