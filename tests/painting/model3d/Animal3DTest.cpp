// The 3D animal: placing it with the painted page and its UV set, animations that never interrupt one
// another, the run out and back with its half turn, taps and the automatic animation, the shake jump, the
// drag rotation and the run sound bridge.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/events/EventData.h"
#include "painting/magicpaintings/model3d/MPModel3DRenderer.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using namespace VTMagicPaintings;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

// An animal's animator: "idle", one state per trigger it has (1 s, back to idle), and "Run" until
// "idleTrigger".
std::shared_ptr<engine::AnimatorController> AnimalController(std::vector<std::string> triggers) {
  // The controller always has idleTrigger and a default "idle" state, even with an empty trigger
  // list. The other states depend on what the test passes in.
  auto c = std::make_shared<engine::AnimatorController>("Animal");
  c->AddParameter("idleTrigger", AnimatorControllerParameterType::Trigger);
  c->AddState("idle", 1.0f, true);
  c->SetDefaultState("idle");
  // This reference is held while the loop below adds more states, so it relies on the state
  // machine not moving the states it already has.
  auto& idle = *c->Layers().front().stateMachine.FindState("idle");
  for (const std::string& trigger : triggers) {
    c->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    const std::string state = trigger == "runTrigger" ? "Run" : trigger;
    // Run waits for idleTrigger, however long that takes. The other states have no condition and
    // go back to idle by exit time after their single second.
    if (trigger == "runTrigger")
      c->AddState(state, 1.0f, true).AddTransition("idle").When(AnimatorConditionMode::If, "idleTrigger");
    else
      c->AddState(state, 1.0f).AddTransition("idle", true).ExitTime(1);
  }
  // These are the only transitions into the trigger states, so no state here can cut another
  // short. A trigger set during Run can take effect only once the machine is back in idle, which
  // is how the run test would notice a queued jump.
  for (const std::string& trigger : triggers)
    idle.AddTransition(trigger == "runTrigger" ? "Run" : trigger).When(AnimatorConditionMode::If, trigger);
  return c;
}

// Builds an animal from real engine components in place of a loaded model. Each test passes the
// triggers its animal should have, because the model's choice of animations depends on them.
class Animal3DTest : public EngineFixture {
 protected:
  // Wires by hand the fields the model works with, then runs one frame before handing it out. The
  // caller still has to call Init if the test needs the animal placed under m_pivot.
  MPModel3DRenderer& MakeAnimal(std::vector<std::string> triggers) {
    auto* root = engine::SceneObject::Create("AnimalTemplate");
    auto* model = root->AddComponent<MPModel3DRenderer>();
    model->Animator = root->AddComponent<engine::Animator>(AnimalController(std::move(triggers)));
    // Differs from the object's name, "AnimalTemplate", so the placing test can see that Init
    // renames the object.
    model->_ModelName = "Fox";
    auto* mesh = engine::SceneObject::Create("Body", &root->GetTransform());
    mesh->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Cube();
    auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
    // Each animal gets a material of its own, so a texture or keyword set by one test does not
    // show up in another.
    renderer->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
    model->_ModelRenderers = {renderer};
    // The rotation handler sits on the root, so a drag turns the same transform the model is
    // placed and run with.
    model->_ModelRotation = root->AddComponent<MPRotationHandler>();
    m_pivot = engine::SceneObject::Create("Pivot");
    TickFrames(1);
    return *model;
  }
  // Null until MakeAnimal creates it; it is the parent that Init puts the animal under.
  engine::SceneObject* m_pivot = nullptr;
};

// Covers Init without a custom UV channel first, then the mesh switcher on its own, with channels
// on either side of the limit of four.
TEST_F(Animal3DTest, PlacingDressesTheAnimalAndChoosesItsUVSet) {
  MPModel3DRenderer& animal = MakeAnimal({"jumpTrigger"});
  auto page = std::make_shared<engine::Texture2D>(4, 4);
  animal.Init(m_pivot, page, std::nullopt);
  EXPECT_EQ(animal.Object().Name(), "Fox");
  EXPECT_EQ(animal.GetTransform().Parent(), &m_pivot->GetTransform());
  EXPECT_EQ(animal.GetTransform().LocalPosition(), engine::Vector3::Zero());
  auto material = animal._ModelRenderers[0]->SharedMaterial();
  // Compares pointers: the material must hold the very page that was passed in, not a copy.
  EXPECT_EQ(material->GetTexture("_MainTex"), page);
  EXPECT_TRUE(material->IsKeywordEnabled("USE_FIRST_UV_SET"));

  // A custom channel of 5: the secondary mesh object, its second UV set.
  auto* switcherObject = engine::SceneObject::Create("Switcher");
  auto* primary = engine::SceneObject::Create("Primary", &switcherObject->GetTransform());
  auto* secondary = engine::SceneObject::Create("Secondary", &switcherObject->GetTransform());
  // Both meshes get separate materials, so the keyword check below shows which of the two was
  // changed.
  for (auto* o : {primary, secondary}) {
    o->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Cube();
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
  }
  auto* switcher = switcherObject->AddComponent<MPMeshUVSwitcher>();
  switcher->_PrimarySceneObject = primary;
  switcher->_SecondarySceneObjectForMoreThan4UVChannels = secondary;
  switcher->SetCurrentSceneObject(primary);
  switcher->SetUVChannelAsMain(5);
  EXPECT_FALSE(primary->ActiveSelf());
  EXPECT_TRUE(secondary->ActiveSelf());
  auto secondaryMaterial = secondary->GetComponent<engine::MeshRenderer>()->SharedMaterial();
  // Comparing the whole list also proves that no other UV keyword is left switched on beside this
  // one.
  EXPECT_EQ(secondaryMaterial->Keywords(), std::vector<std::string>{"USE_SECOND_UV_SET"});
  switcher->SetUVChannelAsMain(2);
  EXPECT_TRUE(primary->ActiveSelf());
  EXPECT_FALSE(secondary->ActiveSelf());
}

// Starts a run, then disturbs it with a jump and a shake, and checks position, state and heading
// once it is over. A second run shows that the half turns add up.
TEST_F(Animal3DTest, ARunGoesOutAndBackWithAHalfTurnAndNothingInterruptsIt) {
  MPModel3DRenderer& animal = MakeAnimal({"jumpTrigger", "runTrigger"});
  animal.Init(m_pivot, nullptr, std::nullopt);
  // Taken before the run, as the reference both heading checks measure against.
  const engine::Quaternion heading = animal.GetTransform().LocalRotation();
  animal.Run();
  TickFrames(3);
  EXPECT_TRUE(animal.IsPerformingAnimation());
  EXPECT_FALSE(animal._ModelRotation->Enabled());
  animal.Jump();
  // One frame at rest comes first, so the next reading is a sudden change of x from 0 to 3.
  engine::Input::SetAcceleration({0, 0, -1});
  TickFrames(1);
  engine::Input::SetAcceleration({3, 0, -1});  // a shake while running
  TickFrames(1);
  TickSeconds(0.8f);
  EXPECT_GT(animal.GetTransform().LocalPosition().z, 4.0f) << "out along its forward";
  TickSeconds(2.0f);
  EXPECT_FALSE(animal.IsPerformingAnimation());
  // A jump trigger left set by either disturbance would fire on the return to idle, and the state
  // here would then be the jump.
  EXPECT_TRUE(animal.Animator->GetCurrentAnimatorStateInfo(0).IsName("idle")) << "no jump was queued";
  EXPECT_EQ(animal.GetTransform().LocalPosition(), engine::Vector3::Zero());
  // The animal ends on its starting point but faces the other way, as the turn made for the way
  // back is kept.
  EXPECT_NEAR(engine::Quaternion::Angle(heading, animal.GetTransform().LocalRotation()), 180, 0.5f);
  EXPECT_TRUE(animal._ModelRotation->Enabled());
  animal.Run();
  TickSeconds(3.0f);
  // The second run starts at 180 degrees and adds another 180, which brings the animal back to its
  // first heading.
  EXPECT_NEAR(engine::Quaternion::Angle(heading, animal.GetTransform().LocalRotation()), 0, 0.5f);
}

TEST_F(Animal3DTest, TapsTheAutomaticAnimationAndShakesChooseAmongWhatTheAnimalHas) {
  MPModel3DRenderer& animal = MakeAnimal({"jumpTrigger"});
  animal.Init(m_pivot, nullptr, std::nullopt);
  // With a single entry in the list, whichever animation a tap or the timer picks must be the
  // jump, so the state checks below are certain.
  ASSERT_EQ(animal._Animations.size(), 1u);
  engine::PointerEventData tap;
  animal.OnPointerClick(tap);
  TickFrames(1);
  EXPECT_TRUE(animal.Animator->GetCurrentAnimatorStateInfo(0).IsName("jumpTrigger"));
  // Longer than the jump's one second, so the animal is back in idle before the wait goes on.
  TickSeconds(1.5f);
  // The automatic animation comes 15 s after placing, taps in between notwithstanding.
  TickSeconds(13.0f);
  // About 14.5 s have passed since Init, just short of the 15.
  EXPECT_TRUE(animal.Animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  // Takes the clock to about 15.3 s: past the start of the automatic jump, yet well before its one
  // second is over.
  TickSeconds(0.8f);
  EXPECT_TRUE(animal.Animator->GetCurrentAnimatorStateInfo(0).IsName("jumpTrigger"));
  TickSeconds(1.5f);

  // A shake at rest jumps; not while automatic animation is off.
  animal.CanPerformAutomaticAnimation = false;
  engine::Input::SetAcceleration({3, 0, -1});
  TickFrames(2);
  EXPECT_TRUE(animal.Animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  animal.CanPerformAutomaticAnimation = true;
  // Swings x from 3 to -3, so there is a new movement to detect after the flag is back on.
  engine::Input::SetAcceleration({-3, 0, -1});
  TickFrames(2);
  EXPECT_TRUE(animal.Animator->GetCurrentAnimatorStateInfo(0).IsName("jumpTrigger"));
  // The acceleration is set through a static call and is not part of the animal, so it is put back
  // to rest here.
  engine::Input::SetAcceleration({0, 0, -1});
}

TEST_F(Animal3DTest, DraggingTurnsTheAnimalAndTheRunStateLoopsItsSound) {
  MPModel3DRenderer& animal = MakeAnimal({});
  engine::PointerEventData drag;
  drag.delta = {100, 40};
  animal._ModelRotation->OnDrag(drag);
  // The drag gives a yaw of -25 degrees, which reads back as 335 because Euler angles are given
  // from 0 to 360.
  EXPECT_NEAR(animal.GetTransform().LocalEulerAngles().y, 335, 0.01f);

  // Placed on the animator's own object, since the animator is all the bridge is given to find the
  // sounds from.
  auto* sounds = animal.Object().AddComponent<MPAnimationEventSounds>();
  sounds->_AudioSource = animal.Object().AddComponent<engine::AudioSource>();
  // 2205 samples at 22050 Hz last a tenth of a second, so the sound has to loop to cover a run.
  sounds->_Run = engine::AudioClip::Create("Run", 2205, 1, 22050);
  MPAnimationEventSoundsBridge bridge;
  // The state callbacks are called directly, without playing a Run state, so only the bridge
  // itself is tested.
  bridge.OnStateEnter(*animal.Animator.Get(), {}, 0);
  EXPECT_TRUE(sounds->_AudioSource->IsPlaying());
  EXPECT_TRUE(sounds->_AudioSource->loop);
  bridge.OnStateExit(*animal.Animator.Get(), {}, 0);
  EXPECT_FALSE(sounds->_AudioSource->IsPlaying());
  // AnimalController declares this parameter for an empty trigger list too. The check after it
  // shows that a null animator simply has no parameters.
  EXPECT_TRUE(MPAnimatorExtensions::ContainsParam(animal.Animator.Get(), "idleTrigger"));
  EXPECT_FALSE(MPAnimatorExtensions::ContainsParam(nullptr, "idleTrigger"));
}

}  // namespace
}  // namespace vta::test
