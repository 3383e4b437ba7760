#pragma once
// A sprite for the engine tests: it writes what happens to it into a shared
// log and runs an optional hook from DoMove and DoCollision.
#include <functional>
#include <string>
#include <vector>

#include "engine/sprite/tide_sprite.h"

struct ProbeLog {
  std::vector<std::string> Lines;
  int Destroyed = 0;
};

class TProbe : public TSprite {
 public:
  TProbe(TTideSprite* engine, ProbeLog* log, std::string name, int32_t z = 0) : TSprite(engine), log_(log) {
    SetName(name);
    SetZ(z);
  }
  ~TProbe() override {
    log_->Lines.push_back("free " + Name);
    ++log_->Destroyed;
  }
  const char* ClassName() const override { return "TProbe"; }

  void DoMove(float) override {
    log_->Lines.push_back("move " + Name);
    if (OnMove) OnMove(this);
  }
  void DoCollision(TSprite* other, int32_t hitX, int32_t hitY) override {
    log_->Lines.push_back(Name + " hits " + other->Name + " at " + std::to_string(hitX) + "," +
                          std::to_string(hitY));
    if (OnCollision) OnCollision(this, other);
  }

  // Makes the sprite a solid box for the collision pass.
  TProbe* Box(int32_t x, int32_t y, int32_t w, int32_t h) {
    Collisioned = true;
    SetWidth(w);
    SetHeight(h);
    SetX(static_cast<float>(x));
    SetY(static_cast<float>(y));
    return this;
  }

  std::function<void(TProbe*)> OnMove;
  std::function<void(TProbe*, TSprite*)> OnCollision;

 private:
  ProbeLog* log_;
};
