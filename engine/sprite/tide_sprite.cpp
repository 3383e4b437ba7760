#include "engine/sprite/tide_sprite.h"

#include <algorithm>

#include "engine/platform/dialogs.h"

class TTideSprite::PassScope {
 public:
  explicit PassScope(TTideSprite& engine) : engine_(engine) { ++engine_.passDepth_; }
  ~PassScope() {
    if (--engine_.passDepth_ == 0) engine_.FlushPendingFrees();
  }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;

 private:
  TTideSprite& engine_;
};

TTideSprite::TTideSprite() = default;

TTideSprite::~TTideSprite() {
  while (!spriteList_.empty()) FreeSprite(spriteList_.back());
  FlushPendingFrees();
  // Sprites taken out of the list by hand are still ours.
  while (!owned_.empty()) FreeSprite(owned_.back().get());
}

void TTideSprite::Adopt(std::unique_ptr<TSprite> sprite) {
  sprite->ownerSlot_ = static_cast<int32_t>(owned_.size());
  owned_.push_back(std::move(sprite));
}

void TTideSprite::AddSprite(TSprite* Sprite) {
  // Binary search that stops before every sprite of equal Z: among equal Z the
  // sprite added last is drawn first, beneath the older ones.
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  while (hi >= lo) {
    const int32_t mid = (lo + hi) / 2;
    if (spriteList_[mid]->Z < Sprite->Z) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  spriteList_.insert(spriteList_.begin() + lo, Sprite);
}

void TTideSprite::RemoveSprite(TSprite* Sprite) {
  const auto it = std::find(spriteList_.begin(), spriteList_.end(), Sprite);
  if (it != spriteList_.end()) spriteList_.erase(it);
}

void TTideSprite::Forget(TSprite* sprite) {
  RemoveSprite(sprite);
  const auto it = std::find(deadList_.begin(), deadList_.end(), sprite);
  if (it != deadList_.end()) deadList_.erase(it);
}

void TTideSprite::FreeSprite(TSprite* Sprite) {
  if (Sprite == nullptr) return;
  Forget(Sprite);
  const int32_t slot = Sprite->ownerSlot_;
  if (slot < 0) return;  // not ours, or already freed
  std::unique_ptr<TSprite> owner = std::move(owned_[slot]);
  if (slot + 1 != static_cast<int32_t>(owned_.size())) {
    owned_[slot] = std::move(owned_.back());
    owned_[slot]->ownerSlot_ = slot;
  }
  owned_.pop_back();
  Sprite->ownerSlot_ = -1;
  if (passDepth_ > 0) {
    Sprite->freed_ = true;
    pendingFrees_.push_back(std::move(owner));
  }
  // Otherwise the owner goes out of scope here and the sprite is gone.
}

void TTideSprite::FlushPendingFrees() {
  while (!pendingFrees_.empty()) {
    // A destructor might free further sprites; take the batch first.
    std::vector<std::unique_ptr<TSprite>> batch = std::move(pendingFrees_);
    pendingFrees_.clear();
    for (std::unique_ptr<TSprite>& sprite : batch) sprite.reset();  // in the order freed
  }
}

TSprite* TTideSprite::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return spriteList_[Index];
}

void TTideSprite::Move(float MoveCount) {
  PassScope scope(*this);
  // Count is read again at every step: sprites created during the pass take
  // part at once, wherever Z puts them.
  for (int32_t i = 0; i <= Count() - 1; ++i) spriteList_[i]->DoMove(MoveCount);
}

void TTideSprite::Collision() {
  PassScope scope(*this);
  const int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t bound = Count();
    int32_t j = i + 1;
    while (j < bound) {
      // Only a handler can change the list or the sprites, so everything is
      // read afresh here, after each handler, and kept in registers while the
      // inner loop below looks for the next touching pair.
      const int32_t count = Count();
      // A handler may have shortened the list (sprites freed through the Dead
      // pass or a screen change); pairs past its end no longer exist.
      if (i >= count) return;
      if (j >= count) break;
      TSprite* const* items = spriteList_.data();
      const TSprite* a = items[i];
      // Item i makes no pair with anyone while it takes no part or is dead.
      if (!a->Collisioned || a->Deaded) break;
      const TRect rectA = a->CollisionRect;
      const int32_t stop = bound < count ? bound : count;
      TRect overlap;
      int32_t hit = -1;
      for (; j < stop; ++j) {
        const TSprite* b = items[j];
        if (b->Collisioned && !b->Deaded && IntersectRect(rectA, b->CollisionRect, &overlap)) {
          hit = j;
          break;
        }
      }
      if (hit < 0) break;
      ++j;
      // What a->Collision(b) does once the cheap tests have passed.
      items[i]->Touch(items[hit], overlap);
    }
  }
}

void TTideSprite::Draw() {
  PassScope scope(*this);
  const int32_t n = Count();
  for (int32_t i = 0; i < n && i < Count(); ++i) spriteList_[i]->Draw();
}

void TTideSprite::ReportNoImageList(const char* className) {
  if (reportedNoImageList_.insert(className).second)
    platform::ShowMessageBox("Error", "No TideImageList assigned to sprite!");
}

void TTideSprite::Dead() {
  while (!deadList_.empty()) FreeSprite(deadList_.back());
}
