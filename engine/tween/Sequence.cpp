/*
 * Plays tweens and callbacks along one timeline, held in items_ in order of start time. The
 * building methods place items and stretch the duration until the sequence starts, after which new
 * steps are refused. Render turns loop and local time into a timeline position, and Play moves the
 * children from the old head to it. Callbacks may kill the sequence halfway, so killed_ is checked
 * again after each step that can fire one.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// Starts empty and grows as steps are placed. Linear easing leaves the children's own timing
// unwarped.
Sequence::Sequence(Key) : FluentTween<Sequence>(0.0f) { ease_ = Ease::Linear; }

bool Sequence::Adopt(const TweenPtr& tween) {
  if (killed_) return false;
  if (captured_) {
    Log::Warn("tween sequence: steps must be added before it starts; step ignored");
    return false;
  }
  if (!tween || tween->killed_ || tween->parent_ != nullptr || tween->captured_) {
    Log::Warn("tween sequence: only a new, unstarted tween can be added; step ignored");
    return false;
  }
  // Walks up through the parents, so adding an enclosing sequence to one nested inside it is
  // refused as well.
  for (const Tween* t = this; t != nullptr; t = t->parent_) {
    if (t == tween.get()) {
      Log::Warn("tween sequence: a sequence cannot contain itself; step ignored");
      return false;
    }
  }
  // An endless child would have no end to place on the timeline. Callers ask for Span() only after
  // this change.
  if (tween->loops_ < 0) {
    Log::Warn("tween sequence: an endless tween plays once inside a sequence");
    tween->loops_ = 1;
  }
  tween->parent_ = this;
  return true;
}

// Inserting after items with an equal start keeps them in the order they were added. The end is
// worked out first because item is moved from.
void Sequence::Place(Item item) {
  double end = item.at + item.span;
  auto pos =
      std::upper_bound(items_.begin(), items_.end(), item.at, [](double at, const Item& i) { return at < i.at; });
  items_.insert(pos, std::move(item));
  duration_ = std::max(duration_, static_cast<float>(end));
}

void Sequence::Shift(double seconds) {
  for (Item& i : items_) i.at += seconds;
  lastTweenAt_ += seconds;
  duration_ += static_cast<float>(seconds);
}

SequencePtr Sequence::Insert(float seconds, const TweenPtr& tween) {
  if (Adopt(tween)) {
    double at = std::max(seconds, 0.0f);
    lastTweenAt_ = at;
    Place(Item{at, tween->Span(), tween, nullptr});
  }
  return self();
}

SequencePtr Sequence::Append(const TweenPtr& tween) { return Insert(duration_, tween); }

// Starts with the most recently added tween: after Append of 2 s and then 1 s, the joined tween
// begins at 2. Callbacks and appended intervals do not change that point.
SequencePtr Sequence::Join(const TweenPtr& tween) { return Insert(static_cast<float>(lastTweenAt_), tween); }

SequencePtr Sequence::Prepend(const TweenPtr& tween) {
  if (Adopt(tween)) {
    // Shifting comes before placing, so the new tween itself stays at 0 and a following Join runs
    // beside it.
    Shift(tween->Span());
    lastTweenAt_ = 0.0;
    Place(Item{0.0, tween->Span(), tween, nullptr});
  }
  return self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
  // A gap needs no item; the longer duration makes the next Append start later.
  if (!captured_ && seconds > 0.0f) duration_ += seconds;
  return self();
}

SequencePtr Sequence::PrependInterval(float seconds) {
  if (!captured_ && seconds > 0.0f) Shift(seconds);
  return self();
}

SequencePtr Sequence::AppendCallback(Callback fn) { return InsertCallback(duration_, std::move(fn)); }

SequencePtr Sequence::InsertCallback(float seconds, Callback fn) {
  if (killed_ || !fn) return self();
  if (captured_) {
    Log::Warn("tween sequence: steps must be added before it starts; step ignored");
    return self();
  }
  Place(Item{std::max(seconds, 0.0f), 0.0, nullptr, std::move(fn)});
  return self();
}

// Odd yoyo loops run from the end of the timeline back to 0.
double Sequence::LoopStart(int loop) const {
  bool backwards = loopType_ == LoopType::Yoyo && (loop & 1) != 0;
  return backwards ? duration_ : 0.0;
}

void Sequence::Render(int prevLoop, double /*prevLocal*/, int loop, double local, bool jump) {
  double to = std::clamp(static_cast<double>(Progress(loop, local)) * duration_, 0.0, static_cast<double>(duration_));
  if (jump) {
    Play(head_, to, false, true);
  } else if (loop == prevLoop) {
    Play(head_, to, inclusive_, false);
  } else {
    // Finish the loop we were in, go to the start of the new one, play on.
    double prevEnd = LoopStart(prevLoop) == 0.0 ? duration_ : 0.0;
    // When a 3 s restarting sequence goes from 2.5 to 0.5 of the next loop, it plays 2.5 to 3,
    // jumps silently to 0, then plays to 0.5. A yoyo loop starts where the last one ended and
    // needs no jump.
    Play(head_, prevEnd, inclusive_, false);
    if (killed_) return;
    double start = LoopStart(loop);
    if (start != prevEnd) Play(prevEnd, start, false, true);
    Play(start, to, true, false);
  }
  if (killed_) return;
  inclusive_ = jump || (inclusive_ && to == head_);
  head_ = to;
}

void Sequence::Play(double a, double b, bool inclusive, bool jump) {
  auto move = [jump](Tween& t, double position) {
    // A tween that has not started is moved even if its position already matches, so that it still
    // gets its first Goto.
    if (t.killed_ || (t.captured_ && t.position_ == position)) return;
    if (jump) ++t.silent_;
    t.Goto(position);
    if (jump) --t.silent_;
  };
  if (b >= a) {
    // Forward in stops at every start, end and callback on the way, so that a
    // long frame still fires everything in timeline order.
    double from = a;
    while (!killed_) {
      double stop = b;
      // Finds the nearest boundary ahead. With a tween over 0 to 1 and a callback at 2, playing
      // from 0 to 3 stops at 1, 2 and 3.
      for (const Item& item : items_) {
        for (double at : {item.at, item.at + item.span}) {
          if (at > from && at < stop) stop = at;
        }
      }
      for (size_t i = 0; i < items_.size() && !killed_; ++i) {
        Item& item = items_[i];
        if (item.tween) {
          // Tweens already passed are held at their end, and those not yet reached stay untouched.
          if (stop >= item.at) move(*item.tween, std::min(stop - item.at, item.span));
        } else if (!jump && (item.at > from || (inclusive && item.at == from)) && item.at <= stop) {
          Fire(item.callback);
        }
      }
      if (stop >= b) break;
      from = stop;
      inclusive = false;
    }
  } else {
    // Backwards, last first, so that the earliest tween's start wins.
    for (size_t i = items_.size(); i-- > 0 && !killed_;) {
      Item& item = items_[i];
      // Only started tweens are rewound, and those lying wholly after b return to their start.
      // Callbacks do not fire on the way back.
      if (item.tween && item.tween->captured_) move(*item.tween, std::clamp(b - item.at, 0.0, item.span));
    }
  }
}

// One child with a lost target is enough to make the whole sequence count as lost.
bool Sequence::TargetLost() const {
  if (Tween::TargetLost()) return true;
  for (const Item& i : items_) {
    if (i.tween && i.tween->TargetLost()) return true;
  }
  return false;
}

bool Sequence::ActsOn(const Object* target) const {
  if (Tween::ActsOn(target)) return true;
  for (const Item& i : items_) {
    if (i.tween && i.tween->ActsOn(target)) return true;
  }
  return false;
}

void Sequence::KillQuietly() {
  Tween::KillQuietly();
  for (Item& i : items_) {
    if (i.tween) i.tween->KillQuietly();
  }
}

void Sequence::KillNested() {
  for (Item& i : items_) {
    if (i.tween) i.tween->MarkKilled();
  }
}

// Clearing the items also drops the callbacks and whatever they captured.
void Sequence::Release() {
  for (Item& i : items_) {
    if (i.tween) i.tween->Release();
  }
  items_.clear();
  Tween::Release();
}

}  // namespace engine
