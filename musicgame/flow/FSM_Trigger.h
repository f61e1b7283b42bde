#pragma once
// The music game's vocabulary of animator triggers: the flow triggers its states leave by, and the names of
// the interface animations it sets. Each id is the animator's hash of the name, computed once.

#include "engine/anim/Animator.h"

namespace Tessant::Gnombles {

struct FSM_Trigger {
  static constexpr int Invalid = -1;
  static inline const int Forward = engine::Animator::StringToHash("Forward");
  static inline const int Backward = engine::Animator::StringToHash("Backward");
  static inline const int Game = engine::Animator::StringToHash("Game");
  static inline const int Home = engine::Animator::StringToHash("Home");
  static inline const int Map = engine::Animator::StringToHash("Map");
  static inline const int Album = engine::Animator::StringToHash("Album");
  static inline const int Scan = engine::Animator::StringToHash("Scan");
  static inline const int Unlock = engine::Animator::StringToHash("Unlock");
  static inline const int Reset = engine::Animator::StringToHash("Reset");
  static inline const int Tutorial = engine::Animator::StringToHash("Tutorial");
  // The lane keys' own animators.
  static inline const int Press = engine::Animator::StringToHash("Press");
  // The album book's animator: open the book at a genre.
  static inline const int Pop = engine::Animator::StringToHash("Pop");
  static inline const int Techno = engine::Animator::StringToHash("Techno");
  static inline const int Country = engine::Animator::StringToHash("Country");
  static inline const int Funk = engine::Animator::StringToHash("Funk");
  static inline const int Rock = engine::Animator::StringToHash("Rock");
};

// Parameters of the interface animations.
struct AnimatorTriggers {
  static inline const int Show = engine::Animator::StringToHash("Show");
  static inline const int Hide = engine::Animator::StringToHash("Hide");
  static inline const int QuickShow = engine::Animator::StringToHash("QuickShow");
  static inline const int OneStar = engine::Animator::StringToHash("OneStar");
  static inline const int TwoStars = engine::Animator::StringToHash("TwoStars");
  static inline const int ThreeStars = engine::Animator::StringToHash("ThreeStars");
};

}  // namespace Tessant::Gnombles
