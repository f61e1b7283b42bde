#include "tests/support/games/BrickBreakerMoves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/media/images/Sprite.h"
#include "storygames/brickbreaker/ArkanoidBall.h"
#include "storygames/brickbreaker/ArkanoidPaddleRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/ArkanoidTableRenderer.h"

namespace vta::test {
namespace {

// The largest part of the paddle's half width an aim uses: the ball still lands well on the paddle when
// it arrives a little off the foretold point.
constexpr float kAimReach = 0.8f;
// How far beyond the paddle's end a dodging child keeps a falling ball.
constexpr float kDodgeMargin = 0.4f;

// What the eye takes in: the field's walls, the paddle's reach, the ball where the paddle meets it.
struct Table {
  float ballRadius = 0;
  float left = 0, right = 0;        // the ball's centre between the side walls
  float paddleMin = 0, paddleMax = 0;  // the paddle's centre as far as it can be dragged
  float contactY = 0;               // the ball's centre as it touches the paddle's top
  float belowY = 0;                 // the ball's centre once it has fallen past the paddle's foot
  float paddleX = 0, paddleWidth = 1;
};

Table Look(const ArkanoidStore& store, const ArkanoidPaddleRenderer& paddle) {
  Table t;
  t.ballRadius = store.BallRadius * 0.5f;  // the ball is drawn BallRadius across
  t.left = store.ScreenLeft() + t.ballRadius;
  t.right = store.ScreenRight() - t.ballRadius;
  t.paddleMin = store.ScreenLeft() + paddle.SidePadding();
  t.paddleMax = store.ScreenRight() - paddle.SidePadding();
  const engine::Vector3 at = paddle.GetTransform().Position();
  t.paddleX = at.x;
  const float halfHeight = store.PaddleSize.y * store.PaddleColliderSize.y * 0.5f;
  t.contactY = at.y + store.PaddleColliderOffset.y + halfHeight + t.ballRadius;
  t.belowY = t.contactY - 2 * (halfHeight + t.ballRadius);
  // The bounce's angle counts in the paddle's drawn width, as the ball does.
  t.paddleWidth = store.PaddleSize.x;
  if (auto* renderer = paddle.GetComponent<engine::SpriteRenderer>(); renderer && renderer->sprite)
    t.paddleWidth = std::max(renderer->GetBounds().Size().x, 0.01f);
  return t;
}

// A stretch of the paddle's centre, from `lo` to `hi`.
struct Span {
  float lo = 0, hi = 0;
};

// Where a falling ball's centre will be when it comes down to the height `y`, the side walls turning it
// back on the way, and the seconds until then; nothing for a rising ball or one below that height.
struct Landing {
  float x = 0;
  float seconds = 0;
};

std::optional<Landing> Foretell(const Table& t, engine::Vector2 at, engine::Vector2 velocity, float y) {
  if (velocity.y >= 0 || at.y <= y) return std::nullopt;
  const float seconds = (at.y - y) / -velocity.y;
  const float span = t.right - t.left;
  if (span <= 0) return Landing{at.x, seconds};
  float u = std::fmod(at.x + velocity.x * seconds - t.left, 2 * span);
  if (u < 0) u += 2 * span;
  if (u > span) u = 2 * span - u;
  return Landing{t.left + u, seconds};
}

// The ball in play, unless it rests on the paddle or has already fallen below the paddle's top (where
// a paddle moved at it would only push it from the side).
const ArkanoidBall* BallInFlight(const ArkanoidPaddleRenderer& paddle, const Table& t) {
  const ArkanoidBall* ball = paddle.CurrentBall();
  if (!ball || !ball->IsBallMoving) return nullptr;
  if (ball->Velocity().y < 0 && ball->GetTransform().Position().y <= t.contactY) return nullptr;
  return ball;
}

engine::Vector2 Where(const ArkanoidBall& ball) {
  const engine::Vector3 p = ball.GetTransform().Position();
  return {p.x, p.y};
}

// A ball's slowest climb: the launch's, or a bounce off the paddle at the widest aim.
float SlowestClimb(const ArkanoidStore& store) {
  const float launch = static_cast<float>(ToInt(store.Difficulty) + 4);
  const float k = kAimReach * store.BallDirectionModifier * 0.5f;
  return std::min(launch, ArkanoidBall::BALL_SPEED / std::sqrt(1 + k * k));
}

float AimedPaddleX(const ArkanoidPaddleRenderer& paddle, float fingerSpeed) {
  const ArkanoidStore* store = ArkanoidStore::InstanceExists() ? ArkanoidStore::Instance() : nullptr;
  if (!store) return paddle.GetTransform().Position().x;
  const Table t = Look(*store, paddle);
  const ArkanoidBall* ball = BallInFlight(paddle, t);
  if (!ball) return t.paddleX;
  const std::optional<Landing> landing = Foretell(t, Where(*ball), ball->Velocity(), t.contactY);
  if (!landing) return std::clamp(Where(*ball).x, t.paddleMin, t.paddleMax);
  const float reach = fingerSpeed * landing->seconds;
  const float modifier = std::max(store->BallDirectionModifier, 0.01f);
  const float maxOffset = kAimReach * t.paddleWidth * 0.5f;
  // Every brick left, straight up or off either side wall: the paddle's place that sends the ball there,
  // the nearest of those the finger reaches in time, a near miss counting as a longer way.
  float best = std::numeric_limits<float>::max();
  std::optional<float> aimed;
  for (const ArkanoidBlock* block : engine::FindObjectsOfType<ArkanoidBlock>()) {
    if (block->IsIndestructible) continue;
    const engine::Vector3 b = block->GetTransform().Position();
    const float targetY = b.y - store->BlockSize.y * 0.5f - t.ballRadius;
    if (targetY <= t.contactY) continue;
    for (const float targetX : {b.x, 2 * t.right - b.x, 2 * t.left - b.x}) {
      const float wanted = (targetX - landing->x) / (targetY - t.contactY);  // x per y of the way up
      const float offset = std::clamp(wanted * t.paddleWidth / modifier, -maxOffset, maxOffset);
      const float x = std::clamp(landing->x - offset, t.paddleMin, t.paddleMax);
      if (std::abs(landing->x - x) > maxOffset + 0.01f) continue;  // the wall keeps the paddle from it
      if (std::abs(x - t.paddleX) > reach) continue;
      const float miss = std::abs(modifier * (landing->x - x) / t.paddleWidth - wanted) * (targetY - t.contactY);
      const float cost = std::abs(x - t.paddleX) + 4 * miss;
      if (cost < best) best = cost, aimed = x;
    }
  }
  if (aimed) return *aimed;
  // No brick in reach: at least under the ball.
  return std::clamp(std::clamp(landing->x, t.paddleX - reach, t.paddleX + reach), t.paddleMin, t.paddleMax);
}

// Whether a ball launched from `from` (up-left when `dx` is -1, up-right when 1) first meets a brick from
// below, on its flat underside: it then comes straight back down, having broken at most that one brick.
// A ball that first meets a brick's end or a side wall could climb on above the field.
bool FirstMeetsAnUnderside(const Table& t, const ArkanoidStore& store, engine::Vector2 from, float dx) {
  const float halfW = store.BlockSize.x * 0.5f, halfH = store.BlockSize.y * 0.5f, r = t.ballRadius;
  float first = (dx > 0 ? t.right - from.x : from.x - t.left);  // the way up to the wall, in height climbed
  bool underside = false;
  for (const ArkanoidBlock* block : engine::FindObjectsOfType<ArkanoidBlock>()) {
    const engine::Vector3 b = block->GetTransform().Position();
    // The ball's centre path (from.x + dx s, from.y + s) against the brick grown by the ball's radius.
    const float sx0 = ((dx > 0 ? b.x - halfW - r : b.x + halfW + r) - from.x) * dx;
    const float sx1 = ((dx > 0 ? b.x + halfW + r : b.x - halfW - r) - from.x) * dx;
    const float sy0 = b.y - halfH - r - from.y, sy1 = b.y + halfH + r - from.y;
    const float enter = std::max(sx0, sy0), leave = std::min(sx1, sy1);
    if (enter > leave || enter < 0 || enter >= first) continue;
    first = enter;
    const float x = from.x + dx * enter;
    underside = sy0 >= sx0 && x > b.x - halfW + r && x < b.x + halfW - r;
  }
  return underside;
}

// The paddle's centres that a falling power-up not yet past the paddle would meet (a caught power-up arms
// the gun, whose shots could clear the field without the ball).
std::vector<Span> PowerUpsFalling(const Table& t, const ArkanoidStore& store, float paddleY) {
  std::vector<Span> spans;
  const engine::Vector2 size{std::max(store.PowerUpSize.x, store.PowerUpSize.x * store.PowerUpBackSize.x),
                             std::max(store.PowerUpSize.y, store.PowerUpSize.y * store.PowerUpBackSize.y)};
  const float half = (t.paddleWidth + size.x + kDodgeMargin) * 0.5f;
  const float past = paddleY - store.PaddleSize.y * 0.5f - size.y * 0.5f;
  for (const ArkanoidPowerUp* drop : engine::FindObjectsOfType<ArkanoidPowerUp>()) {
    const engine::Vector3 at = drop->GetTransform().Position();
    if (at.y > past) spans.push_back({at.x - half, at.x + half});
  }
  return spans;
}

bool Inside(float x, const std::vector<Span>& spans) {
  for (const Span& s : spans)
    if (x > s.lo && x < s.hi) return true;
  return false;
}

// The place nearest the paddle that lies in none of the spans: the paddle's own, or just beyond a span's
// end; the paddle's own when there is none.
float NearestClear(const Table& t, const std::vector<Span>& spans) {
  std::optional<float> best;
  auto consider = [&](float x) {
    if (x < t.paddleMin || x > t.paddleMax || Inside(x, spans)) return;
    if (!best || std::abs(x - t.paddleX) < std::abs(*best - t.paddleX)) best = x;
  };
  consider(t.paddleX);
  for (const Span& s : spans) consider(s.lo), consider(s.hi), consider(t.paddleMin), consider(t.paddleMax);
  return best.value_or(t.paddleX);
}

BrickBreakerMove Dodging(const ArkanoidPaddleRenderer& paddle) {
  const ArkanoidStore* store = ArkanoidStore::InstanceExists() ? ArkanoidStore::Instance() : nullptr;
  if (!store) return {paddle.GetTransform().Position().x, false};
  const Table t = Look(*store, paddle);
  const float paddleY = paddle.GetTransform().Position().y;
  std::vector<Span> keepOut = PowerUpsFalling(t, *store, paddleY);
  if (const ArkanoidBall* resting = paddle.CurrentBall(); resting && !resting->IsBallMoving) {
    // The nearest place to launch from where the ball, whichever way it goes, comes back at once; while
    // a power-up falls on every such place, none yet.
    const float restY = Where(*resting).y;
    std::optional<float> best;
    bool some = false;
    for (float x = t.paddleMin; x <= t.paddleMax; x += 0.05f) {
      if (!FirstMeetsAnUnderside(t, *store, {x, restY}, -1) || !FirstMeetsAnUnderside(t, *store, {x, restY}, 1)) continue;
      some = true;
      if (Inside(x, keepOut)) continue;
      if (!best || std::abs(x - t.paddleX) < std::abs(*best - t.paddleX)) best = x;
    }
    if (best) return {*best, true};
    return {NearestClear(t, keepOut), !some};
  }
  if (const ArkanoidBall* ball = BallInFlight(paddle, t)) {
    // Where the ball comes down past the paddle's height, from its top to its foot (the ball still moving
    // sideways there would hit the paddle's end); a rising ball only while it is down beside the paddle.
    std::optional<Span> fall;
    const float clear = t.paddleWidth * 0.5f + t.ballRadius + kDodgeMargin;
    if (const auto top = Foretell(t, Where(*ball), ball->Velocity(), t.contactY)) {
      const auto foot = Foretell(t, Where(*ball), ball->Velocity(), t.belowY);
      fall = Span{std::min(top->x, foot->x) - clear, std::max(top->x, foot->x) + clear};
    } else if (ball->Velocity().y >= 0 && Where(*ball).y < t.contactY + t.ballRadius) {
      fall = Span{Where(*ball).x - clear, Where(*ball).x + clear};
    }
    if (fall) {
      keepOut.push_back(*fall);
      const float x = NearestClear(t, keepOut);
      // With no place clear of both, the ball goes first.
      return {Inside(x, keepOut) ? NearestClear(t, {*fall}) : x, false};
    }
  }
  return {NearestClear(t, keepOut), false};
}

float AimedWinBound(const ArkanoidStore& store) {
  int hits = 0;
  for (const ArkanoidBlock* block : engine::FindObjectsOfType<ArkanoidBlock>())
    if (!block->IsIndestructible) hits += std::max(block->HealthPoints(), 1);
  const float roundTrip = 2 * (store.ScreenTop() - store.ScreenBottom()) / SlowestClimb(store);
  const int balls = std::max(store.CurrentLives, 1);
  return 2 * static_cast<float>(hits) * roundTrip + static_cast<float>(balls) * (ArkanoidPaddleRenderer::DELAY_SPAWN_BALL + roundTrip);
}

float DodgedLossBound(const ArkanoidStore& store) {
  const float launch = static_cast<float>(ToInt(store.Difficulty) + 4);
  const float flight = 2 * (store.ScreenTop() - store.ScreenBottom()) / launch;
  const int balls = std::max(store.CurrentLives, 1);
  return static_cast<float>(balls) * (2 * flight + ArkanoidPaddleRenderer::DELAY_SPAWN_BALL + 1);
}

}  // namespace

BrickBreakerMove NextBrickBreakerMove(const ArkanoidPaddleRenderer& paddle, BrickBreakerPlay play, float fingerSpeed) {
  BrickBreakerMove move = play == BrickBreakerPlay::Aim ? BrickBreakerMove{AimedPaddleX(paddle, fingerSpeed), true}
                                                      : Dodging(paddle);
  const ArkanoidBall* ball = paddle.CurrentBall();
  move.launch = move.launch && ball && !ball->IsBallMoving && paddle.BallReady() &&
                std::abs(move.paddleX - paddle.GetTransform().Position().x) < 0.05f;
  return move;
}

float BrickBreakerBound(const ArkanoidStore& store, BrickBreakerPlay play) {
  return play == BrickBreakerPlay::Aim ? AimedWinBound(store) : DodgedLossBound(store);
}

}  // namespace vta::test
