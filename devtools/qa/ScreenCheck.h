#pragma once
// The screen check: judges a drawn frame and the scene tree that drew it as a person would look at it.
// Road tests run it on every screen they reach and `vta --check-screen` on its last frame.
//
// Rules (each violation names its rule, the object's path and what is wrong):
//   "key"       a visible text is a localisation key, or looks like one (capitals and underscores), or
//               uses a key that has no text in the shown language
//   "fit"       a visible text does not fit its box as drawn (a line, a word or a letter cut off)
//   "contrast"  a visible text stands out from the pixels behind it by less than 4.5:1 (3:1 at 24 px
//               and larger)
//   "control"   anything that takes a touch, whatever makes it do so (an interactable button, toggle,
//               slider or input field; a UI object with a handler of presses, releases, clicks or drags
//               and a picture the event system's rays land on, such as a story element waiting for a tap;
//               a 3D object with such a handler or a tap target of its owner's own ray)
//               has its centre off screen, a touch target under 48 dp on its smaller side (screen.dpi), or
//               is not what a tap at its centre reaches (a scrim over the whole screen: a tap anywhere
//               around what lies over it; one scrolled out of its masked view, its centre outside or
//               within a pixel of the view's edge, is not there to be tapped and is not judged); a control
//               drawn clear must not take the tap (a clear surface that takes touches for what lies under
//               it, a film or a globe, may)
//   "edge"      a panel wider or taller than the screen; a picture or a text cut by the screen's edge (a
//               backdrop over the whole screen, a band across it, and a decoration on its way, moved by
//               an animator or a tween or drifting, are let through); a 3D object that takes taps cut by it
//   "guide"     two first-run guides (pointing hands) shown at once
//   "blank"     one colour covers almost the whole frame, or an opaque full-screen picture lies over the
//               scene and nothing shows over it; a curtain that is moving and the backdrop of what shows
//               over it (a dialog with its controls, a screen) are let through, and what lies under them is
//               hidden from the person for now and is not judged
// Nothing is allowed by name: a screen passes when it keeps every rule.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class SceneObject;
class Texture2D;
}

namespace vta::qa {

struct Violation {
  std::string rule;    // "key", "fit", "contrast", "control", "edge", "guide", "blank"
  std::string path;    // the object's path; empty for the frame as a whole
  std::string detail;  // what is wrong, with the numbers
};

// Judges `frame` (the screen as last drawn, bottom row first as the renderer reads it) against the
// loaded scenes of the running engine.
std::vector<Violation> CheckScreen(const engine::Texture2D& frame);

// Where a person taps an object: a UI rectangle's centre, else the centre of its collider (or its
// position) as the main camera sees it; nothing when neither can be seen.
std::optional<engine::Vector2> TapPoint(const engine::SceneObject& object);

// Whether a person can see the object: a UI object when a graphic of its own or below it is drawn (its
// canvas on, not fully transparent after its canvas groups); anything else always.
bool IsSeen(const engine::SceneObject& object);

// What a tap at a screen point reaches first (the event system's raycast, as a touch would see it), or
// null for nothing. The first touch makes the event system when the scene has none, and so does this.
engine::SceneObject* WhatATapReaches(engine::Vector2 point);

// One line per violation: "[rule] path: detail".
std::string Describe(const std::vector<Violation>& violations);

}  // namespace vta::qa
