/*
 * Turns species into text and computes the animator hashes that the header declares. The hashes
 * are filled during static initialisation, whose order between source files is not fixed, so
 * static initialisers elsewhere must not read them.
 */
#include "safari/app/Types.h"

#include "engine/anim/Animator.h"

namespace Tessant::PellowMiniSafari {

std::string ToString(EAnimalType type) {
  switch (type) {
    case EAnimalType::Elephant: return "Elephant";
    case EAnimalType::Giraffe: return "Giraffe";
    case EAnimalType::Lion: return "Lion";
    case EAnimalType::Meerkat: return "Meerkat";
    case EAnimalType::Rhino: return "Rhino";
    // None shares the fallback below with values outside the enumeration, such as 9 cast from a
    // stored integer. Without a default label, a compiler can warn when a new species has no case.
    case EAnimalType::None: break;
  }
  return "None";
}

const int FSM_Triggers::MENU = engine::Animator::StringToHash("Menu");
const int FSM_Triggers::GAME = engine::Animator::StringToHash("Game");
const int FSM_Triggers::GALLERY = engine::Animator::StringToHash("Gallery");
const int FSM_Triggers::AR = engine::Animator::StringToHash("AR");
const int FSM_Triggers::EDUCONTENT = engine::Animator::StringToHash("EduContent");
const int FSM_Triggers::QUIZ = engine::Animator::StringToHash("Quiz");
const int FSM_Triggers::EXIT = engine::Animator::StringToHash("Exit");
const int FSM_Triggers::TRIGGER_PROCEED = engine::Animator::StringToHash("Proceed");
const int FSM_Triggers::NEXT_QUESTION = engine::Animator::StringToHash("NextQuestion");

const int FSM_Animation::USE_GYRO = engine::Animator::StringToHash("UseGyro");
const int FSM_Animation::ZOOM_IN = engine::Animator::StringToHash("ZoomIn");
const int FSM_Animation::ZOOM_OUT = engine::Animator::StringToHash("ZoomOut");

}  // namespace Tessant::PellowMiniSafari
