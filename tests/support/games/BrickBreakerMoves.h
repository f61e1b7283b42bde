#pragma once
// Scripted play of the brick breaker from a test, as a child's eyes and finger would do it: where the ball
// will come down, where to hold the paddle to send it at a brick that is still standing (or to let it
// fall), when to tap to launch, and how long a game so played takes at most. The answers follow from the
// game's own numbers (its screen, paddle, ball and field), so they hold at any layout a page may choose.

namespace vta {
class ArkanoidPaddleRenderer;
class ArkanoidStore;
}  // namespace vta

namespace vta::test {

// A quick child's finger: how far the paddle can travel in a second, in world units.
inline constexpr float kBrickBreakerFingerSpeed = 22.0f;

enum class BrickBreakerPlay {
  // To win: under a falling ball, the paddle placed so that the bounce sends the ball at one of the bricks
  // left, straight or off a side wall, within what the finger reaches before the ball arrives (else just
  // under the ball); under a rising ball, at the ball's x. A new ball is launched where it rests.
  Aim,
  // To lose: the paddle kept clear of where the falling ball comes down (of the ball itself while it
  // rises), by the shortest way. A new ball is launched from where it first meets a brick's underside
  // whichever way it goes, so it comes straight back having broken at most one brick: a ball let go from
  // anywhere may climb above the field and clear it alone.
  Dodge,
};

struct BrickBreakerMove {
  float paddleX = 0;    // where the paddle's centre should be (world x)
  bool launch = false;  // a tap now launches the resting ball
};

// The next move of that play: where to take the paddle, and whether to tap.
BrickBreakerMove NextBrickBreakerMove(const ArkanoidPaddleRenderer& paddle, BrickBreakerPlay play,
                                      float fingerSpeed = kBrickBreakerFingerSpeed);

// Seconds of play in which that play ends the game as it means to, from the field as it stands now.
// Aimed: every aimed bounce hits a brick, so the field's hits (each brick's health) times a ball's round
// trip from the bottom to the top and back, twice over for shots that fall short, and a fresh ball for
// each life. Dodged: each ball falls on its first way down, after at most a climb to the top and a fall
// to the bottom at the launch's speed, twice over, and a fresh ball for each life.
float BrickBreakerBound(const ArkanoidStore& store, BrickBreakerPlay play);

}  // namespace vta::test
