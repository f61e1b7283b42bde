/*
 * Answers a tap with a bounce, a random note and a random effect, then does what the current
 * screen calls for. Start fills in missing references and loads the note clips that Touch draws
 * from. Pointer events only forward to Touch, and tapCount rises only in the unlock scene.
 */
#include "musicgame/reskin/GnomblesInstrument.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/reskin/InstrumentScreens.h"
#include "studiokit/app/HostResources.h"
#include "studiokit/l10n/Service.h"
#include "studiokit/ui/UIView.h"

namespace Tessant::Gnombles {

namespace {

// An index from 0 to count - 2: the last entry is never chosen, and a list of one gives its only entry.
int PickBelowLast(size_t count) { return engine::Random::Range(0, static_cast<int>(count) - 1); }

}  // namespace

void GnomblesInstrument::Start() {
  if (!m_Animator)
    if (engine::Transform* parent = GetTransform().Parent())
      m_Animator = engine::Ref<engine::Animator>(parent->Object().GetComponent<engine::Animator>());
  if (!m_AudioSource) m_AudioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
  // Emptied first, so that a second start does not put the same notes in the list twice.
  m_notes.clear();
  ApplicationController* app = ApplicationController::Instance();
  if (const InstrumentData* current = app ? app->GetCurrentInstrumentData() : nullptr)
    for (const std::string& name : current->instrumentNotes)
      m_notes.push_back(StudioKit::LoadHost<engine::AudioClip>(name));
}

void GnomblesInstrument::OnPointerDown(engine::PointerEventData&) { Touch(); }

void GnomblesInstrument::Touch() {
  engine::Animator* animator = m_Animator.Get();
  engine::AudioSource* source = m_AudioSource.Get();
  // Without an animator or a source the whole tap is dropped: no note, no screen call, no count.
  if (!animator || !source) return;

  animator->SetTrigger("Bounce");
  if (!m_notes.empty())
    if (const std::shared_ptr<engine::AudioClip>& note = m_notes[static_cast<size_t>(PickBelowLast(m_notes.size()))])
      source->PlayOneShot(note);
  if (!touchFXs.empty())
    if (engine::ParticleSystem* fx = touchFXs[static_cast<size_t>(PickBelowLast(touchFXs.size()))].Get()) fx->Play();

  ApplicationController* app = ApplicationController::Instance();
  StudioKit::UIView* view = app ? app->CurrentView() : nullptr;
  if (!isUnlockScene) {
    // The cast gives null for a null view or another kind of screen, and the tap then ends here.
    if (auto* songSelection = dynamic_cast<EducationalContentScreen*>(view)) songSelection->SelectEducationalContent();
    return;
  }
  auto* unlock = dynamic_cast<UnlockScreen*>(view);
  if (unlock) {
    StudioKit::Localization::Service* texts = StudioKit::Localization::Service::Instance();
    unlock->SetText(texts ? texts->GetText("tap_again").value_or(std::string()) : std::string());
  }
  ++tapCount;
  // Testing for equality completes the unlock once: with TapToContinue at 5, taps 1 to 4 only
  // count, tap 5 matches, and tap 6 makes the count 6, which no longer does.
  if (tapCount == TapToContinue) {
    source->mute = true;
    if (unlock) unlock->UnlockCompleted();
  }
}

}  // namespace Tessant::Gnombles
