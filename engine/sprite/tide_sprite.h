#pragma once
// TTideSprite: the sprite engine. It owns every live sprite, keeps them in one
// list sorted by Z and runs the four passes of a frame: Move (every sprite's
// DoMove), Collision (every pair once), Draw (in list order) and Dead (free the
// sprites that asked to die).
//
// Freeing during Move or Collision: a freed sprite leaves SpriteList and
// DeadList at once, so the passes go on over the shortened list, but its memory
// is kept until the outermost pass ends. That way a handler that frees itself,
// its partner or the whole screen (a screen change from inside a collision)
// never leaves the pass holding a dangling pointer; freed sprites are marked
// and never called again.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/sprite/sprite.h"

class TTideSprite {
 public:
  TTideSprite();
  ~TTideSprite();
  TTideSprite(const TTideSprite&) = delete;
  TTideSprite& operator=(const TTideSprite&) = delete;

  // Creates a sprite of class T owned by this engine: T's constructor takes
  // the engine first, then Args.
  template <class T, class... Args>
  T* Make(Args&&... args) {
    auto sprite = std::make_unique<T>(this, std::forward<Args>(args)...);
    T* raw = sprite.get();
    Adopt(std::move(sprite));
    return raw;
  }

  // The four passes.
  void Move(float MoveCount);
  void Collision();
  void Draw();
  void Dead();

  // The sprite at Index of SpriteList, or nullptr outside 0 .. Count - 1.
  TSprite* Items(int32_t Index) const;
  int32_t Count() const { return static_cast<int32_t>(spriteList_.size()); }
  const std::vector<TSprite*>& SpriteList() const { return spriteList_; }
  const std::vector<TSprite*>& DeadList() const { return deadList_; }

  // Inserts by Z: a new sprite lands before every sprite of equal Z.
  void AddSprite(TSprite* Sprite);
  // Removes the first occurrence from SpriteList.
  void RemoveSprite(TSprite* Sprite);
  // Frees a sprite this engine owns (what the game calls freeing a sprite).
  void FreeSprite(TSprite* Sprite);

  // Culling area for Draw; all four 0 switches culling off.
  int32_t DrawAreaX1 = 0, DrawAreaY1 = 0, DrawAreaX2 = 0, DrawAreaY2 = 0;
  // Camera offset subtracted from sprite positions when drawing.
  float ViewX = 0, ViewY = 0;

 private:
  friend class TSprite;
  // Counts nested Move and Collision passes; frees are deferred while > 0.
  class PassScope;

  void Adopt(std::unique_ptr<TSprite> sprite);
  void QueueDead(TSprite* sprite) { deadList_.push_back(sprite); }
  void Forget(TSprite* sprite);
  void FlushPendingFrees();
  // A sprite whose picture has no image list behind it cannot be drawn. That
  // is said once for each class of sprite; the frame goes on without it, and
  // so do the frames after it.
  void ReportNoImageList(const char* className);

  std::vector<TSprite*> spriteList_;
  std::vector<TSprite*> deadList_;
  std::vector<std::unique_ptr<TSprite>> owned_;
  std::vector<std::unique_ptr<TSprite>> pendingFrees_;
  int passDepth_ = 0;
  std::set<std::string> reportedNoImageList_;
};
