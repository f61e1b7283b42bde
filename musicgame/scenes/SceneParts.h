#pragma once
// The pieces the music game's scenes are built of, with the app's look: the camera every scene has (it
// draws the 3D lane, notes, keys and instruments and takes taps on them), screen canvases, buttons whose
// labels come from the module's text catalog, popups over a scrim, and coloured shapes for 3D objects.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "framework/Theme/Theme.h"
#include "musicgame/song/SongChart.h"

namespace engine {
class Button;
class Camera;
class Image;
class Mesh;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace Tessant::StudioKit::Music {
class UIPopup;
class UIView;
}

namespace Tessant::Gnombles {
class ScoreVisualizer;
class Tutorial;
}

namespace Tessant::Gnombles::SceneParts {

// The template of a flying star.
inline constexpr const char* StarTemplate = "Gnombles/Star";
// The star counter in the top right corner.
ScoreVisualizer* StarCounter(engine::Transform* canvas);

// The scene's main camera (tagged, with the 3D raycaster), looking along +z at the lane's middle.
engine::Camera* MainCamera();
// A screen canvas; `backdrop` puts the theme's sky behind everything (for screens without 3D objects).
engine::Transform* Canvas(const std::string& name, bool backdrop);
// A themed button; its label shows the catalog text of `key` (none: no label).
struct ButtonLook {
  std::string key;
  std::string icon;
  vta::theme::ButtonStyle style = vta::theme::ButtonStyle::Primary;
  engine::Vector2 size{300, vta::theme::kMinTarget};
};
engine::Button* Button(engine::Transform* parent, const std::string& name, engine::Vector2 at, const ButtonLook& look,
                       std::function<void()> onClick = nullptr);
// A text showing the catalog text of `key`.
engine::Text* Text(engine::Transform* parent, const std::string& name, const std::string& key, int fontSize,
                   engine::Vector2 size, engine::Vector2 at = {});
// A popup hidden until its screen shows it: a full-screen scrim (its own object, so hiding it frees the
// screen) holding a card with the message of `messageKey`, "Confirm" and "Close".
StudioKit::Music::UIPopup* Popup(engine::Transform* parent, const std::string& name, const std::string& messageKey);
// A popup that only tells: "Confirm" and "Close" both dismiss it.
StudioKit::Music::UIPopup* MessagePopup(engine::Transform* parent, const std::string& name, const std::string& messageKey);
// A card that only shows (its images take no touch, so what lies behind it stays tappable).
engine::Image* Card(engine::Transform* parent, const std::string& name, engine::Vector2 size, engine::Vector2 at = {});
// The first-run tour's overlay of a screen on `tour` (a tutorial component of the screen's own kind): an
// arrow at `arrowAt` pointing at the next thing to tap (turned by `degrees`), and a lock on each control of
// `locked`; the view switches it on and off.
void PlaceTour(Tutorial& tour, StudioKit::Music::UIView& view, engine::Transform& canvas, engine::Vector2 arrowAt,
               float degrees, const std::vector<engine::Button*>& locked);
// The face of the character in focus (its picture set when the scene starts).
engine::Image* CharacterFace(engine::Transform* canvas, engine::Vector2 at, float size = 160);
// A mesh of one colour on `object`.
void Shape(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh, engine::Color colour);
// The colour of a note and its key.
engine::Color NoteColour(NoteType type);

}  // namespace Tessant::Gnombles::SceneParts
