#pragma once
// TTideImageList: the image list component. Holds the collection of pictures,
// turns them into textures on the screen's device and gives them its renderer.
#include "engine/graphics/image_list_collection.h"
#include "engine/graphics/tide_renderer.h"
#include "engine/graphics/tide_screen.h"

class TTideImageList : public TDeviceResourceClient {
 public:
  TTideImageList() : imageList_(this) {}
  ~TTideImageList() override;
  TTideImageList(const TTideImageList&) = delete;
  TTideImageList& operator=(const TTideImageList&) = delete;

  TImageListCollection& ImageList() { return imageList_; }
  const TImageListCollection& ImageList() const { return imageList_; }
  // Copies the given collection's items.
  void SetImageList(const TImageListCollection& list) { imageList_.Assign(list); }

  TTideScreen* TideScreen() const { return screen_; }
  // Joins the screen's resource notifications (leaves the old screen's).
  void SetTideScreen(TTideScreen* screen);
  TTideRenderer& Renderer() { return renderer_; }

  void LoadTextures();
  void ReleaseTextures(bool freeTextures);
  void BeginDraw() {}
  void EndDraw() {}

  Kind ResourceKind() const override { return TDeviceResourceClient::Kind::ImageList; }
  void ReleaseResources() override { ReleaseTextures(false); }
  void RestoreResources() override { LoadTextures(); }

 private:
  TImageListCollection imageList_;
  TTideRenderer renderer_;
  TTideScreen* screen_ = nullptr;
};
