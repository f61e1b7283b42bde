// 2D physics: a pile of balls and boxes dropped into a walled tray, stepped by the engine's frame loop
// (Engine::Tick, one fixed step a frame) through Rigidbody2D and colliders, against Box2D driven directly
// with the same bodies in the same order, the same steps, and the positions and angles copied out after
// each step (as a drawing would read them). Two cases for 16, 100 and 1,600 bodies: falling (each
// iteration one drop of 100 steps from a fresh layout, made outside the timing, so the bodies are falling
// and piling, never asleep) and at rest (the pile left to settle once, outside the timing, then 100 steps
// an iteration of bodies that lie still). Before timing, both sides run the case once and must end with
// the same poses: the bodies bit for bit, the transforms to the engine's write-back tolerance.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "bench/support/Compare.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kSteps = 100;

struct Pose {
  float x = 0, y = 0, angle = 0;
  bool operator==(const Pose&) const = default;
};

// The tray (a floor and two walls: centre and full size) and the bodies on a grid above it, balls and
// boxes of one unit in turn, every other row shifted by a third so the pile does not stack in columns.
struct Layout {
  struct Wall {
    float x, y, w, h;
  };
  std::vector<Wall> walls;
  std::vector<Pose> bodies;
  std::vector<bool> ball;

  explicit Layout(int count) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float width = columns * 1.5f + 2;
    walls = {{0, -0.5f, width + 2, 1}, {-width / 2 - 0.5f, 20, 1, 42}, {width / 2 + 0.5f, 20, 1, 42}};
    for (int i = 0; i < count; ++i) {
      const int row = i / columns, column = i % columns;
      const float shift = row % 2 ? 0.5f : 0.0f;
      bodies.push_back({-width / 2 + 1.5f + column * 1.5f + shift, 2 + row * 1.25f, 0});
      ball.push_back((row + column) % 2 == 0);
    }
  }
};

// The engine's side: one object per wall and per body, made as a game makes them.
struct EngineDrop {
  engine::Engine eng;
  std::vector<engine::Rigidbody2D*> bodies;

  explicit EngineDrop(const Layout& layout) {
    for (const Layout::Wall& w : layout.walls) {
      engine::SceneObject* o = engine::SceneObject::Create("Wall");
      o->GetTransform().SetPosition({w.x, w.y, 0});
      o->GetTransform().SetLocalScale({w.w, w.h, 1});
      o->AddComponent<engine::BoxCollider2D>();
    }
    for (size_t i = 0; i < layout.bodies.size(); ++i) {
      engine::SceneObject* o = engine::SceneObject::Create("Body");
      o->GetTransform().SetPosition({layout.bodies[i].x, layout.bodies[i].y, 0});
      bodies.push_back(o->AddComponent<engine::Rigidbody2D>());
      if (layout.ball[i]) o->AddComponent<engine::CircleCollider2D>();
      else o->AddComponent<engine::BoxCollider2D>();
    }
  }
  void Step() { eng.Tick(kStep); }
  // The bodies' poses in the simulation (angles in degrees), and the poses their transforms show.
  std::vector<Pose> Poses() const {
    std::vector<Pose> out;
    for (engine::Rigidbody2D* rb : bodies) out.push_back({rb->Position().x, rb->Position().y, rb->Rotation()});
    return out;
  }
  std::vector<Pose> Shown() const {
    std::vector<Pose> out;
    for (engine::Rigidbody2D* rb : bodies) {
      const engine::Transform& t = rb->GetTransform();
      const engine::Vector3 right = t.Rotation() * engine::Vector3::Right();
      out.push_back({t.Position().x, t.Position().y, std::atan2(right.y, right.x)});
    }
    return out;
  }
};

// Box2D on its own: the same bodies and shapes, created in the same order (the engine keeps one empty
// static body for its joints, made first), each dynamic body with the engine's default mass of 1.
struct Box2DDrop {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2Body*> bodies;
  std::vector<Pose> poses;

  explicit Box2DDrop(const Layout& layout) {
    b2BodyDef ground;
    world.CreateBody(&ground);
    b2FixtureDef fixture;
    fixture.density = 1;
    fixture.friction = 0.4f;
    for (const Layout::Wall& w : layout.walls) {
      b2BodyDef def;
      def.position.Set(w.x, w.y);
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape box;
      Corners(box, w.w / 2, w.h / 2);
      fixture.shape = &box;
      body->CreateFixture(&fixture);
    }
    for (size_t i = 0; i < layout.bodies.size(); ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(layout.bodies[i].x, layout.bodies[i].y);
      def.angularDamping = 0.05f;
      b2Body* body = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = 0.5f;
      b2PolygonShape box;
      Corners(box, 0.5f, 0.5f);
      fixture.shape = layout.ball[i] ? static_cast<b2Shape*>(&circle) : &box;
      b2MassData shape;
      body->CreateFixture(&fixture)->GetMassData(&shape);
      b2MassData unit{1.0f, shape.center, shape.I * (1.0f / shape.mass)};
      body->SetMassData(&unit);
      bodies.push_back(body);
    }
    poses.resize(bodies.size());
  }
  static void Corners(b2PolygonShape& box, float hx, float hy) {
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    box.Set(corners, 4);
  }
  void Step() {
    world.Step(kStep, 8, 3);
    for (size_t i = 0; i < bodies.size(); ++i) {
      const b2Vec2 p = bodies[i]->GetPosition();
      poses[i] = {p.x, p.y, bodies[i]->GetAngle()};
    }
  }
  const std::vector<Pose>& Poses() const { return poses; }
};

float AngleBetween(float a, float b) { return std::fabs(std::remainder(a - b, 2 * b2_pi)); }

// Steps that let the pile settle before the resting case: 30 s of the app's time.
constexpr int kSettleSteps = 1500;

// Whether both sides end a case with the same poses (worked out once per case): the engine's bodies bit
// for bit, and their transforms within the engine's write-back tolerance.
bool SamePoses(int count, bool resting) {
  static std::map<std::pair<int, bool>, bool> known;
  auto it = known.find({count, resting});
  if (it != known.end()) return it->second;
  const Layout layout(count);
  const int steps = kSteps + (resting ? kSettleSteps : 0);
  std::vector<Pose> subject, shown, reference;
  {
    EngineDrop drop(layout);
    for (int i = 0; i < steps; ++i) drop.Step();
    subject = drop.Poses();
    shown = drop.Shown();
  }
  {
    Box2DDrop drop(layout);
    for (int i = 0; i < steps; ++i) drop.Step();
    reference = drop.Poses();
  }
  bool same = subject.size() == reference.size();
  for (size_t i = 0; same && i < subject.size(); ++i)
    same = subject[i] == Pose{reference[i].x, reference[i].y, reference[i].angle * engine::Mathf::Rad2Deg} &&
           std::fabs(shown[i].x - reference[i].x) < 2e-5f && std::fabs(shown[i].y - reference[i].y) < 2e-5f &&
           AngleBetween(shown[i].angle, reference[i].angle) < 2e-5f;
  return known[{count, resting}] = same;
}

// Arguments: the body count, and 1 for the pile at rest (0: falling).
template <class Drop>
void Run(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool resting = state.range(1) != 0;
  if (!SamePoses(count, resting)) {
    state.SkipWithError("the engine's poses differ from Box2D's");
    return;
  }
  const Layout layout(count);
  if (resting) {
    auto drop = std::make_unique<Drop>(layout);
    for (int i = 0; i < kSettleSteps; ++i) drop->Step();
    for (auto _ : state) {
      for (int i = 0; i < kSteps; ++i) drop->Step();
      benchmark::DoNotOptimize(drop->Poses().data());
    }
  } else {
    for (auto _ : state) {
      state.PauseTiming();
      auto drop = std::make_unique<Drop>(layout);
      state.ResumeTiming();
      for (int i = 0; i < kSteps; ++i) drop->Step();
      benchmark::DoNotOptimize(drop->Poses().data());
      state.PauseTiming();
      drop.reset();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"bodies", "resting"})->Unit(benchmark::kMillisecond);
  for (int resting : {0, 1})
    for (int count : {16, 100, 1600}) b->Args({count, resting});
}

void BM_Physics2D(benchmark::State& state) { Run<EngineDrop>(state); }
BENCHMARK(BM_Physics2D)->Apply(Cases);

void BM_Box2D(benchmark::State& state) { Run<Box2DDrop>(state); }
BENCHMARK(BM_Box2D)->Apply(Cases);

BENCH_COMPARE("BM_Physics2D/bodies:16/resting:0", "BM_Box2D/bodies:16/resting:0");
BENCH_COMPARE("BM_Physics2D/bodies:100/resting:0", "BM_Box2D/bodies:100/resting:0");
BENCH_COMPARE("BM_Physics2D/bodies:1600/resting:0", "BM_Box2D/bodies:1600/resting:0");
BENCH_COMPARE("BM_Physics2D/bodies:16/resting:1", "BM_Box2D/bodies:16/resting:1");
BENCH_COMPARE("BM_Physics2D/bodies:100/resting:1", "BM_Box2D/bodies:100/resting:1");
BENCH_COMPARE("BM_Physics2D/bodies:1600/resting:1", "BM_Box2D/bodies:1600/resting:1");

}  // namespace
