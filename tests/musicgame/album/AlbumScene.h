#pragma once
// Album pieces for the album tests: a small album, and the module's page template and book (every animator
// trigger turns a leaf for kTurn seconds).

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/album/AlbumItem.h"
#include "musicgame/album/AlbumPage.h"
#include "musicgame/album/AlbumTable.h"
#include "musicgame/game/GameController.h"
#include "musicgame/scenes/CardScenes.h"

namespace album_test {

using namespace Tessant::Gnombles;

inline constexpr float kTurn = 1.0f;

// Every genre page in page order (or Pop and Rock only) with `stickers` stickers each, "Sticker_<Genre>_<i>".
inline AlbumTable Album(int stickers, bool allPages = true) {
  AlbumTable album;
  for (GenreType type : AlbumItem::kPageOrder) {
    if (!allPages && type != GenreType::Pop && type != GenreType::Rock) continue;
    Genre page;
    page.type = type;
    page.name = ToString(type);
    page.mainColor = {1, 0, 0, 1};
    page.secondaryColor = {0, 1, 0, 1};
    page.tertiaryColor = {0, 0, 1, 1};
    for (int i = 0; i < stickers; ++i) {
      UnlockableSticker sticker;
      sticker.lockContent = LockableContent(page.name + "_" + std::to_string(i));
      sticker.graphics = "Sticker_" + page.name + "_" + std::to_string(i);
      page.stickersList.push_back(sticker);
    }
    album.genres.push_back(page);
  }
  return album;
}

inline engine::Button* MakeButton(engine::SceneObject& parent, const std::string& name, bool active = true) {
  engine::SceneObject* o = engine::SceneObject::Create(name, &parent.GetTransform());
  o->AddComponent<engine::Image>();
  auto* button = o->AddComponent<engine::Button>();
  o->SetActive(active);
  return button;
}

// The module's own page template and book.
inline void RegisterPageTemplate(engine::Engine& eng) {
  engine::SceneRegistry scenes;
  RegisterMusicCardScenes(scenes, eng.Templates());
}
inline AlbumItem* MakeBook(engine::Transform* parent = nullptr) { return BuildAlbumBook(parent); }

}  // namespace album_test
