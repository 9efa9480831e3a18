#include "ui/hud/GlobalPanel.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/PlayerData.h"

#include <charconv>
#include <memory>
#include <string>

using namespace engine;

namespace {

// The number on screen; the counter is the only writer, so it is always an
// integer unless the scene started it wrong.
bool ParseShown(const std::string& s, int* value) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

void GlobalPanel::Awake() {
  Handle<GlobalPanel> self(this);
  coinListener_ = PlayerData::GetInstance()->OnCoinChangedEvent.Add([self](int coin) {
    if (GlobalPanel* p = self.get()) p->ChangeCoin(coin);
  });
}

void GlobalPanel::OnDestroy() {
  // The player data outlives the scene.
  PlayerData::GetInstance()->OnCoinChangedEvent.Remove(coinListener_);
}

void GlobalPanel::OnEnable() { ChangeCoin(PlayerData::GetInstance()->Coin()); }

void GlobalPanel::ChangeCoin(int curCoin) {
  Text* text = text_Coin.get();
  if (text == nullptr) return;
  Handle<Text> target(text);
  Handle<GlobalPanel> self(this);
  // The start is read when the counter begins, after its delay, and the
  // counter then running stops there: quick pick-ups never count backwards.
  auto counter = Tweens::To<int>(
      [target, self]() {
        Text* t = target.get();
        GlobalPanel* p = self.get();
        return t != nullptr && p != nullptr ? p->ReadShown(t->text()) : 0;
      },
      [target](int value) {
        if (Text* t = target.get()) t->SetText(std::to_string(value));
      },
      curCoin, kCountDuration, text);
  std::weak_ptr<Tween> me = counter;
  counter->SetDelay(kCountDelay)->OnStart([self, me] {
    GlobalPanel* p = self.get();
    if (p == nullptr) return;
    if (auto running = p->counting_.lock(); running && running != me.lock()) running->Kill();
    p->counting_ = me;
  });
}

int GlobalPanel::ReadShown(const std::string& text) const {
  int shown = 0;
  if (!ParseShown(text, &shown)) {
    static bool reported = false;
    if (!reported) Log::Warn("GlobalPanel '{}': coin text '{}' is not a number; counting from 0", name(), text);
    reported = true;
    shown = 0;
  }
  return shown;
}
