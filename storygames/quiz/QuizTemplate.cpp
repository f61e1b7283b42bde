/*
 * Builds the quiz's object trees in code and registers them under their template paths. BuildGame
 * lays out the store, canvas, answer row, recycler and screen, then hands the parts to a
 * QuizGameRenderer by pointer; BuildAnswer makes one answer button with its effects and marks. The
 * two are tied by kQuizAnswerTemplate, which the renderer receives as the template of its items.
 * Parts that start hidden are switched off here, and the order in which canvas children are added
 * decides what lies on top.
 */
#include "storygames/quiz/QuizTemplate.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "framework/Theme/Theme.h"
#include "storygames/kit/GameSprites.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storygames/kit/TemplateParts.h"
#include "storygames/kit/UiAnimations.h"
#include "storygames/quiz/QuizGameRenderer.h"
#include "storygames/quiz/QuizGameStore.h"
#include "storyplayer/text/StoryPlayerUIText.h"

namespace vta {
namespace {

using TemplateParts::Child;
using TemplateParts::UiChild;

// The label takes no taps itself, so one laid over a control does not swallow the touch meant for
// what lies beneath.
StoryPlayerUIText* Label(engine::SceneObject& parent, const char* name, engine::Vector2 size) {
  engine::RectTransform* rect = UiChild(parent, name);
  rect->SetSizeDelta(size);
  auto* text = rect->Object().AddComponent<StoryPlayerUIText>();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  return text;
}

// A tick or a cross over the button, hidden until a tap shows it.
engine::Image* Mark(engine::SceneObject& parent, const char* name, engine::Color32 colour) {
  engine::RectTransform* rect = UiChild(parent, name);
  rect->SetSizeDelta({48, 48});
  rect->SetAnchoredPosition({0, 40});
  auto* image = rect->Object().AddComponent<engine::Image>();
  image->sprite = MakeSolidSprite(colour);
  // Without this, a visible mark would catch taps in its 48 by 48 square instead of the button.
  image->raycastTarget = false;
  rect->Object().SetActive(false);
  return image;
}

// Fills the given root with one answer button. Back is added first, so the text, effects and marks
// lie over it, and each part is stored in the QuizAnswerControl, which has to exist before they
// are made.
void BuildAnswer(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({300, theme::kMinTarget + 10});
  root.AddComponent<engine::AudioSource>()->playOnAwake = false;
  root.AddComponent<engine::LayoutElement>();
  root.AddComponent<PopInAnimation>();
  auto* control = root.AddComponent<QuizAnswerControl>();
  engine::RectTransform* back = UiChild(root, "Back");
  back->Stretch();
  control->BackImage = back->Object().AddComponent<engine::Image>();
  engine::RectTransform* textRect = UiChild(root, "Text");
  textRect->Stretch();
  auto* text = textRect->Object().AddComponent<StoryPlayerUIText>();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  control->AnswerText = text;
  control->WrongAnswerParticleSystem = AddParticleEffect(*Child(root, "WrongEffect"), 0.5f, false);
  control->CorrectAnswerOneShotParticleSystem = AddParticleEffect(*Child(root, "CorrectEffect"), 0.8f, false);
  engine::SceneObject* rotating = Child(root, "CorrectRotatingEffect");
  control->CorrectAnswerRotatingParticleSystem = AddParticleEffect(*rotating, 1.0f, true);
  // The whole object is switched off, not just the particles, so whoever shows this effect must
  // activate the object first.
  rotating->SetActive(false);
  control->CorrectAnswerImage = Mark(root, "Tick", {80, 220, 80, 255});
  control->WrongAnswerImage = Mark(root, "Cross", {230, 70, 70, 255});
  auto* button = root.AddComponent<engine::Button>();
  // The listener keeps a Ref and not the bare pointer, so a click that arrives after the control
  // is gone does nothing.
  const engine::Ref<QuizAnswerControl> target(control);
  button->onClick.AddListener([target] {
    if (QuizAnswerControl* answer = target.Get()) answer->OnClick();
  });
}

void BuildGame(engine::SceneObject& root) {
  root.AddComponent<PoolingSystem::PoolManager>();

  engine::SceneObject* storeObject = Child(root, "Store");
  engine::SceneObject* canvasObject = Child(*storeObject, "GameCanvas");
  engine::Canvas* canvas = TemplateParts::AddCanvas(*canvasObject);
  auto* store = storeObject->AddComponent<QuizGameStore>();
  store->GameCanvas = canvas;

  engine::RectTransform* background = UiChild(*canvasObject, "Background");
  background->Stretch();
  auto* backgroundImage = background->Object().AddComponent<engine::Image>();
  // Fully transparent at the start; the renderer gets this image below as m_BackgroundImage.
  backgroundImage->color = engine::Color(0, 0, 0, 0);
  backgroundImage->raycastTarget = false;

  StoryPlayerUIText* title = Label(*canvasObject, "Title", {1600, 100});
  title->GetRectTransform()->SetAnchoredPosition({0, 440});

  engine::RectTransform* questionPanel = UiChild(*canvasObject, "QuestionPanel");
  questionPanel->SetSizeDelta({1400, 550});
  // With centred pivots the panel spans y -195 to 355, leaving 35 below the title (390 to 490) and
  // 75 above the answers (-430 to -270). A change to one height or offset has to keep these gaps.
  questionPanel->SetAnchoredPosition({0, 80});
  auto* panelImage = questionPanel->Object().AddComponent<engine::Image>();
  panelImage->raycastTarget = false;
  auto* questionElement = questionPanel->Object().AddComponent<engine::LayoutElement>();
  // The question is a sibling of its panel, not a child, so moving the panel does not move the
  // text. It shares the panel's centre and is added later to lie over it, with a margin of 50 at
  // the sides and 25 above and below.
  StoryPlayerUIText* question = Label(*canvasObject, "Question", {1300, 500});
  question->GetRectTransform()->SetAnchoredPosition({0, 80});

  engine::RectTransform* answers = UiChild(*canvasObject, "Answers");
  answers->SetSizeDelta({1800, 160});
  answers->SetAnchoredPosition({0, -350});
  auto* row = answers->Object().AddComponent<engine::HorizontalLayoutGroup>();
  row->childAlignment = engine::TextAnchor::MiddleCenter;
  row->spacing = 30;
  // Without forced expansion the buttons are not spread to fill the row. At the template width of
  // 300, five answers take 5 * 300 + 4 * 30 = 1620 of the 1800 units.
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  auto* answerElement = answers->Object().AddComponent<engine::LayoutElement>();

  // Last, so it lies over everything and catches every tap while it is on.
  engine::RectTransform* block = UiChild(*canvasObject, "BlockPanel");
  block->Stretch();
  // Invisible but still a tap target: raycastTarget is left alone here, unlike on the other images
  // of this canvas.
  block->Object().AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
  block->Object().SetActive(false);

  engine::SceneObject* recycler = Child(root, "Recycler");

  engine::SceneObject* screen = Child(root, "Screen");
  screen->AddComponent<engine::AudioSource>()->playOnAwake = false;
  auto* renderer = screen->AddComponent<QuizGameRenderer>();
  renderer->m_BackgroundImage = backgroundImage;
  // A template path, not an object. It must be the path under which BuildAnswer is registered.
  renderer->m_ItemTemplate = kQuizAnswerTemplate;
  renderer->m_AnswerPanel = answers;
  renderer->m_QuizTitle = title;
  renderer->m_QuizDescription = question;
  renderer->m_DescPanelImage = panelImage;
  renderer->m_BlockPanel = &block->Object();
  renderer->m_QuestionElement = questionElement;
  renderer->m_AnswerElement = answerElement;
  renderer->m_Recycler = &recycler->GetTransform();

  // The store sits on a child object; this component makes it reachable from the template's root.
  auto* asset = root.AddComponent<QuizGameAsset>();
  asset->Store = store;
}

}  // namespace

void RegisterQuizTemplates(engine::TemplateRegistry& templates) {
  templates.Register(kQuizTemplate, BuildGame);
  templates.Register(kQuizAnswerTemplate, BuildAnswer);
}

}  // namespace vta
