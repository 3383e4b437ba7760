// The prize indicators on the playfield's bottom left: one entry per prize
// kind, each with its sprite. Only weapons (kind 1) are ever shown, so a new
// weapon replaces the old one's indicator.
#include "engine/sprite/tide_sprite.h"
#include "game/play.h"
#include "game/player.h"

namespace {
constexpr float kIndicatorX = 15;
constexpr float kIndicatorY = 515;
constexpr float kIndicatorSpacing = 100;
}  // namespace

void TPlay::AddIndicator(int32_t Kind, int32_t Index, int32_t Amount) {
  IndicatorIndex = -1;
  int32_t found = -1;
  for (int32_t i = 0; i < IndicatorCount; ++i)
    if (Indicators[size_t(i)].Kind == Kind) found = i;

  if (found >= 0 && Indicators[size_t(found)].Index == Index) {
    Indicators[size_t(found)].Amount += Amount;
    return;
  }
  if (found >= 0) {
    IndicatorIndex = found;
    RemoveIndicator();
    AddIndicator(Kind, Index, Amount);
    return;
  }
  // A new entry at the end; the list has room for four.
  if (IndicatorCount >= int32_t(Indicators.size())) return;
  TIndicator& entry = Indicators[size_t(IndicatorCount)];
  entry.Used = true;
  entry.Sprite = Devices.Sprites.Make<TPlayerPriz>(
      *this, kIndicatorX, kIndicatorY + kIndicatorSpacing * float(IndicatorCount), Kind, Index);
  entry.Amount = Amount;
  entry.Kind = Kind;
  entry.Index = Index;
  ++IndicatorCount;
}

void TPlay::FindIndicator(int32_t Kind, int32_t Index) {
  IndicatorIndex = -1;
  for (int32_t i = 0; i < IndicatorCount; ++i) {
    const TIndicator& entry = Indicators[size_t(i)];
    if (entry.Kind == Kind && entry.Index == Index) IndicatorIndex = i;
  }
}

void TPlay::RemoveIndicator() {
  const int32_t removed = IndicatorIndex;
  if (removed < 0 || removed >= IndicatorCount) return;
  // The later entries move down one place; their sprites stay where they are
  // and take the look of the next one.
  for (int32_t j = removed + 1; j < IndicatorCount; ++j) {
    TIndicator& to = Indicators[size_t(j - 1)];
    const TIndicator& from = Indicators[size_t(j)];
    if (to.Sprite && from.Sprite) {
      to.Sprite->SetImage(from.Sprite->Image);
      to.Sprite->SetWidth(from.Sprite->Width);
      to.Sprite->SetHeight(from.Sprite->Height);
      to.Sprite->SetPatternIndex(from.Sprite->PatternIndex);
    }
    to.Amount = from.Amount;
    to.Kind = from.Kind;
    to.Index = from.Index;
  }
  // The last place empties; its sprite goes with the next Dead pass, so
  // nothing may keep pointing at it.
  TIndicator& last = Indicators[size_t(IndicatorCount - 1)];
  if (last.Sprite) last.Sprite->Dead();
  last = TIndicator{};
  --IndicatorCount;
}

void TPlay::ClearOtherAmmo(int32_t Keep) {
  for (int32_t i = 0; i < int32_t(Ammo.size()); ++i)
    if (i != Keep) Ammo[size_t(i)] = 0;
}
