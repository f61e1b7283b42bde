#pragma once
// Album pieces for the album tests: a small album, the page interface template and a book whose every
// animator trigger turns a leaf for kTurn seconds.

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

namespace album_test {

using namespace Tessant::Gnombles;

inline constexpr const char* kPageTemplate = "Test/AlbumPage";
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

inline void RegisterPageTemplate(engine::Engine& eng) {
  eng.Templates().Register(kPageTemplate, [](engine::SceneObject& root) {
    root.AddComponent<engine::CanvasGroup>();
    auto* page = root.AddComponent<AlbumPage>();
    auto image = [&](const char* name) {
      return engine::SceneObject::Create(name, &root.GetTransform())->AddComponent<engine::Image>();
    };
    auto text = [&](const char* name) {
      return engine::SceneObject::Create(name, &root.GetTransform())->AddComponent<engine::Text>();
    };
    page->genreTitleBackground = image("TitleBackground");
    page->genreTitleText = text("Title");
    page->backwardImage = image("BackwardImage");
    page->forwardImage = image("ForwardImage");
    page->backwardButton = MakeButton(root, "Backward");
    page->forwardButton = MakeButton(root, "Forward");
    for (int i = 0; i < 4; ++i) page->stickerButton.push_back(MakeButton(root, "Slot" + std::to_string(i), false));
    page->addStickerButton = MakeButton(root, "AddSticker");
    page->stickerCountImage = image("CountImage");
    page->unlockedStickersText = text("Unlocked");
    page->totalStickersText = text("Total");
    page->addStickerText = text("AddText");
    page->addStickerArrow = image("AddArrow");
    page->addStickerLock = image("AddLock");
    page->addStickerLock->Object().SetActive(false);
  });
}

// The book with its tabs, leaves and animator, under `parent` (a root object when null).
inline AlbumItem* MakeBook(engine::Transform* parent = nullptr) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Cover", 0.1f, false);
  for (const char* trigger : {"Forward", "Backward", "Pop", "Techno", "Country", "Funk", "Rock"}) {
    controller->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    controller->AddState(std::string("Turn") + trigger, kTurn, false);
    controller->AddAnyStateTransition(std::string("Turn") + trigger).When(engine::AnimatorConditionMode::If, trigger);
  }
  engine::SceneObject* bookObject = engine::SceneObject::Create("Book", parent);
  bookObject->AddComponent<engine::Animator>(controller);
  auto* book = bookObject->AddComponent<AlbumItem>();
  book->pageTemplate = kPageTemplate;
  auto action = [&](const char* name) {
    return engine::SceneObject::Create(name, &bookObject->GetTransform())->AddComponent<MouseAction>();
  };
  book->coverAction = action("Cover");
  book->popAction = action("PopTab");
  book->technoAction = action("TechnoTab");
  book->countryAction = action("CountryTab");
  book->funkAction = action("FunkTab");
  book->rockAction = action("RockTab");
  auto leaf = [&](const char* name) {
    return engine::SceneObject::Create(name, &bookObject->GetTransform())->AddComponent<engine::Canvas>();
  };
  book->popPage = leaf("PopLeaf");
  book->technoPage = leaf("TechnoLeaf");
  book->countryPage = leaf("CountryLeaf");
  book->funkPage = leaf("FunkLeaf");
  book->rockPage = leaf("RockLeaf");
  return book;
}

}  // namespace album_test
