/*
 * Runs the tile-swap board from set-up to the closing effect. Refresh reacts to the store:
 * LoadAssets builds the background and the tiles once and schedules the scramble, and EndGame
 * clears the tiles away. Touches travel from SlidePuzzleInputManager through two static signals to
 * the drag handlers, which swap neighbouring tiles by moving their transforms. Each finished swap
 * runs CheckBoard, which compares positions with homes and dispatches SP_COMPLETE_PUZZLE when all
 * match. The flags m_built, m_Initilalized and m_Completed guard against a second build, early
 * drags and a second completion.
 */
#include "storygames/tileswap/SlidePuzzleBoardRenderer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/render/Shader.h"
#include "engine/space/Collider.h"
#include "engine/space/Physics.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/kit/PoolManager.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(action); }

// The picture inside its rectangle, with a thin outline along the rectangle's edges.
constexpr const char* kTileFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Rect;
uniform vec4 _OutlineColor;
void main() {
  vec4 picture = texture(_MainTex, v_uv) * v_color;
  vec2 local = (v_uv - _Rect.xy) / max(_Rect.zw, vec2(1e-6));
  vec2 edge = min(local, 1.0 - local);
  float outline = step(min(edge.x, edge.y), 0.03);
  fragColor = mix(picture, vec4(_OutlineColor.rgb, picture.a * _OutlineColor.a), outline);
}
)";

// Fades the renderer's colour to `alpha`; the tween dies with the renderer's object.
void FadeSprite(engine::SpriteRenderer& renderer, float alpha, float duration) {
  // The tween calls these lambdas on later frames, so they hold a Ref and test it instead of
  // keeping the reference passed in.
  const engine::Ref<engine::SpriteRenderer> ref(&renderer);
  engine::Tween::Fade([ref] { return ref ? ref->color : engine::Color(); },
                      [ref](engine::Color c) {
                        if (ref) ref->color = c;
                      },
                      alpha, duration)
      .SetLink(renderer.Object());
}

}  // namespace

// --- tile ---

void SlidePuzzlePieceRenderer::Awake() { m_renderer = GetComponent<engine::SpriteRenderer>(); }

// Gives a tile its picture and its home. The home is stored before the renderer is checked, so
// CheckPosition works even for a tile without one.
void SlidePuzzlePieceRenderer::SetData(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 targetPos,
                                       engine::Vector4 rect, engine::Color borderColor) {
  m_TargetPos = targetPos;
  engine::SpriteRenderer* renderer = m_renderer.Get();
  if (!renderer) return;
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = 2;
  engine::MaterialPropertyBlock block;
  // The rectangle and outline differ per tile, so they go into a property block and not into the
  // material. Reading the current block first keeps any other values already set on it.
  renderer->GetPropertyBlock(block);
  block.SetVector("_Rect", rect);
  block.SetColor("_OutlineColor", borderColor);
  renderer->SetPropertyBlock(block);
}

// Measures the real position, so a tile still gliding towards its home does not count until it is
// within 0.1.
bool SlidePuzzlePieceRenderer::CheckPosition() const {
  return engine::Vector3::Distance(GetTransform().Position(), m_TargetPos) <= 0.1f;
}

// --- input ---

engine::Signal<engine::Vector3>& SlidePuzzleInputManager::OnBeginDrag() {
  static engine::Signal<engine::Vector3> signal;
  return signal;
}

// Like OnBeginDrag, a function-local static: it is made at the first call, so a board can connect
// before any input manager exists.
engine::Signal<engine::Vector3>& SlidePuzzleInputManager::OnEndDrag() {
  static engine::Signal<engine::Vector3> signal;
  return signal;
}

// Follows only touch 0. A press is raised at once, while a release is first measured against it:
// with the default of 200, a press at (100, 100) released at (250, 100) is dropped at 150 pixels,
// and one released at (300, 100) passes.
void SlidePuzzleInputManager::Update() {
  if (engine::Input::TouchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    m_pressPosition = touch.position;
    OnBeginDrag()({touch.position.x, touch.position.y, 0});
  } else if (touch.phase == engine::TouchPhase::Ended) {
    if (engine::Vector2::Distance(m_pressPosition, touch.position) < MinSwipeLength) return;
    OnEndDrag()({touch.position.x, touch.position.y, 0});
  }
}

// --- board ---

void SlidePuzzleBoardRenderer::RegisterTileShader() {
  // Lets callers register repeatedly; only the first call has an effect.
  if (engine::Shader::Exists(TILE_SHADER)) return;
  engine::ShaderDesc tile;
  tile.fragment = kTileFragment;
  tile.defaultColors["_OutlineColor"] = engine::Color(0.5f, 0.5f, 0.5f, 1);
  engine::Shader::Register(TILE_SHADER, tile);
}

// The store is looked up lazily and kept, so a refresh that comes before the store exists does
// nothing and the next one tries again. A refresh without an event covers a store that is already
// past Initializing, whose loaded event this board may have missed.
void SlidePuzzleBoardRenderer::Refresh(Flux::EventPtr e) {
  if (!m_store) m_store = SlidePuzzleStore::Instance();
  SlidePuzzleStore* store = m_store.Get();
  if (!store) return;
  if (!e) {
    if (store->GameState > MiniGameState::Initializing) LoadAssets();
  } else if (Flux::Is<SlidePuzzleAssetsLoaded>(e)) {
    LoadAssets();
  } else if (Flux::Is<SlidePuzzleGameEnded>(e)) {
    EndGame();
  }
}

void SlidePuzzleBoardRenderer::OnDestroy() {
  // A board that goes away unfinished hears no later press or release.
  DetachInput();
  // The base class's own clean-up still has to run after the override.
  FluxStoreRenderer::OnDestroy();
}

// The signals are static and outlive the board, and their handlers capture a raw `this`, so the
// connections must go before the board does. Resetting the ids to -1 makes a second call harmless,
// as when EndGame is followed by OnDestroy.
void SlidePuzzleBoardRenderer::DetachInput() {
  if (m_beginConnection >= 0) SlidePuzzleInputManager::OnBeginDrag().Disconnect(m_beginConnection);
  if (m_endConnection >= 0) SlidePuzzleInputManager::OnEndDrag().Disconnect(m_endConnection);
  m_beginConnection = m_endConnection = -1;
}

void SlidePuzzleBoardRenderer::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip) {
  SlidePuzzleStore* store = m_store.Get();
  engine::AudioSource* source = store ? store->GameAudioSource.Get() : nullptr;
  if (clip && source) source->PlayOneShot(clip);
}

void SlidePuzzleBoardRenderer::LoadAssets() {
  SlidePuzzleStore* store = m_store.Get();
  if (!store || m_built) return;
  // Set before the picture is checked, so a missing picture is logged once and later events do not
  // try again.
  m_built = true;
  if (!store->PuzzleImage || !store->PuzzleImage->GetTexture()) {
    engine::Log::Error("The tile-swap puzzle has no picture to cut; the board stays empty");
    return;
  }
  m_Rows = store->PuzzleRows;
  m_Columns = store->PuzzleColumns;
  // The table is indexed [column][row], so the outer size is the number of columns. It must be
  // sized before CreatePuzzleBoard writes into it.
  m_Board.assign(static_cast<size_t>(m_Columns),
                 std::vector<engine::Ref<SlidePuzzlePieceRenderer>>(static_cast<size_t>(m_Rows)));
  m_beginConnection = SlidePuzzleInputManager::OnBeginDrag().Connect([this](engine::Vector3 p) { OnPieceBeginDrag(p); });
  m_endConnection = SlidePuzzleInputManager::OnEndDrag().Connect([this](engine::Vector3 p) { OnPieceEndDrag(p); });
  // One tile per cell, 16 for a 4 by 4 board. The pool has to exist before CreatePuzzleBoard,
  // which gives up without it.
  PoolManager::CreatePool(POOL_BOARD, m_PieceTemplate, m_Rows * m_Columns, false, 0, m_Recycler.Get());
  SetupBackground();
  CreatePuzzleBoard();
  // The whole picture stays visible for 3 seconds; drags are ignored until the scramble has run.
  Invoke([this] { ScramblePuzzlePieces(); }, 3.0f);
}

void SlidePuzzleBoardRenderer::SetupBackground() {
  SlidePuzzleStore* store = m_store.Get();
  engine::SceneObject* background = engine::SceneObject::Create("Background", &GetTransform());
  background->GetTransform().SetPosition({0, 0, 10});
  auto* renderer = background->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = store->PuzzleImage;
  // Background and tiles share the depth 10, so the sorting order (1 here, 2 for tiles) puts the
  // tiles in front.
  renderer->sortingOrder = 1;
  m_Background = background;
  // Despite its name, BackgroundTransparency is used as the alpha: 0.25 leaves the picture a
  // quarter opaque, and 0 hides it.
  FadeSprite(*renderer, std::clamp(store->BackgroundTransparency, 0.0f, 1.0f), 0.05f);
}

// The grid is centred on the world origin. With 4 columns of width 2, x0 = -(8 / 2 - 1) = -3, so
// the centres lie at -3, -1, 1 and 3. The result ignores the board's own transform, so callers use
// it as a world position.
engine::Vector3 SlidePuzzleBoardRenderer::CellPosition(int column, int row) const {
  const float w = m_PieceWidthInWorldUnits, h = m_PieceHeightInWorldUnits;
  const float x0 = -(w * static_cast<float>(m_Columns) / 2 - w / 2);
  const float y0 = -(h * static_cast<float>(m_Rows) / 2 - h / 2);
  return {x0 + static_cast<float>(column) * w, y0 + static_cast<float>(row) * h, 10};
}

void SlidePuzzleBoardRenderer::CreatePuzzleBoard() {
  SlidePuzzleStore* store = m_store.Get();
  const std::shared_ptr<engine::Sprite>& picture = store->PuzzleImage;
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_BOARD);
  if (!pool) return;
  m_PixelsPerUnit = picture->PixelsPerUnit();
  const engine::Vector3 size = picture->GetBounds().Size();
  // A picture 8 units wide at 100 pixels per unit is 800 pixels; 4 columns make tiles of 200
  // pixels, which is 2 world units.
  m_PuzzleWidthInPixels = size.x * m_PixelsPerUnit;
  m_PuzzleHeightInPixels = size.y * m_PixelsPerUnit;
  m_PieceWidthInPixels = m_PuzzleWidthInPixels / static_cast<float>(m_Columns);
  m_PieceHeightInPixels = m_PuzzleHeightInPixels / static_cast<float>(m_Rows);
  m_PieceWidthInWorldUnits = m_PieceWidthInPixels / m_PixelsPerUnit;
  m_PieceHeightInWorldUnits = m_PieceHeightInPixels / m_PixelsPerUnit;
  // Cuts are measured from the sprite's own rectangle in the texture, so a picture that fills only
  // part of its texture is still cut correctly.
  const engine::Rect texture = picture->TextureRect();
  const float cellW = texture.width / static_cast<float>(m_Columns);
  const float cellH = texture.height / static_cast<float>(m_Rows);
  for (int r = 0; r < m_Rows; ++r)
    for (int c = 0; c < m_Columns; ++c) {
      auto* piece = pool->Spawn<SlidePuzzlePieceRenderer>(m_PieceTemplate);
      if (!piece) continue;
      piece->Object().SetName("PuzzlePiece_" + std::to_string(c) + "_" + std::to_string(r));
      piece->GetTransform().SetParent(&GetTransform(), false);
      const engine::Vector3 cell = CellPosition(c, r);
      // Set after parenting, because this is the world position. Row and texture y grow together,
      // so the tiles first form the whole picture.
      piece->GetTransform().SetPosition(cell);
      auto sprite = engine::Sprite::Create(
          picture->GetTexture(),
          engine::Rect(texture.x + static_cast<float>(c) * cellW, texture.y + static_cast<float>(r) * cellH, cellW, cellH),
          {0.5f, 0.5f}, m_PixelsPerUnit);
      const auto uv = sprite->UV();
      // Takes corner 0 as the origin and corner 2 as the opposite one, so their difference is the
      // tile's width and height in texture coordinates. The shader needs these to find the tile's
      // edges.
      piece->SetData(sprite, cell, {uv[0].x, uv[0].y, uv[2].x - uv[0].x, uv[2].y - uv[0].y}, store->PieceBorderColor);
      if (auto* collider = piece->GetComponent<engine::BoxCollider>())
        collider->size = {m_PieceWidthInWorldUnits, m_PieceHeightInWorldUnits, 0.1f};
      m_Board[static_cast<size_t>(c)][static_cast<size_t>(r)] = piece;
    }
}

SlidePuzzlePieceRenderer* SlidePuzzleBoardRenderer::PieceAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows) return nullptr;
  return m_Board[static_cast<size_t>(column)][static_cast<size_t>(row)].Get();
}

// Shuffles the table's entries and then glides each tile to the cell it now occupies. Homes are
// not touched, so CheckPosition still refers to the cell where the tile was made.
void SlidePuzzleBoardRenderer::ScramblePuzzlePieces() {
  SlidePuzzleStore* store = m_store.Get();
  if (!store || m_Board.empty()) return;
  // The engine's generator: random.seed decides the scramble (0: the device does).
  std::mt19937& random = engine::Random::Generator();
  // Cells numbered column by column: cell = c * rows + r.
  const int n = m_Rows * m_Columns;
  // Turns a flat number into a table entry: with 4 rows, index 6 is column 1, row 2.
  auto cell = [this](int index) -> engine::Ref<SlidePuzzlePieceRenderer>& {
    return m_Board[static_cast<size_t>(index / m_Rows)][static_cast<size_t>(index % m_Rows)];
  };
  // A Fisher-Yates shuffle: each k swaps with a random entry from 0 to k. Including k itself lets
  // a tile stay put and keeps every order equally likely.
  for (int k = n - 1; k >= 1; --k) {
    const int j = std::uniform_int_distribution<int>(0, k)(random);
    std::swap(cell(k), cell(j));
  }
  for (int r = 0; r < m_Rows; ++r)
    for (int c = 0; c < m_Columns; ++c)
      if (SlidePuzzlePieceRenderer* piece = PieceAt(c, r))
        engine::Tween::Move(piece->GetTransform(), CellPosition(c, r), 0.5f).SetLink(piece->Object());
  PlayAudioClip(store->ScramblePuzzleSound);
  // From here on the drag handlers accept input.
  m_Initilalized = true;
  if (store->ShowOnBoarding && !OnBoardingStore::Instance().SlidePuzzleOnBoardCompleted())
    if (OnBoardingControl* control = OnBoardingControl::Instance()) {
      // The hint shows a drag from cell (0, 0) to its neighbour one tile width to the right.
      const engine::Vector3 from = CellPosition(0, 0);
      control->ShowDragBetweenWorldPositions(from, from + engine::Vector3(m_PieceWidthInWorldUnits, 0, 0));
    }
}

// Casts a ray up to 20 units from the main camera. `hit` tells a ray that met nothing from one
// that met a collider without a tile, since both return null.
SlidePuzzlePieceRenderer* SlidePuzzleBoardRenderer::PieceUnder(engine::Vector3 screenPos, bool& hit) const {
  hit = false;
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return nullptr;
  engine::RaycastHit found;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPos), found, 20.0f) || !found.collider) return nullptr;
  hit = true;
  return found.collider->GetComponent<SlidePuzzlePieceRenderer>();
}

void SlidePuzzleBoardRenderer::OnPieceBeginDrag(engine::Vector3 pos) {
  SlidePuzzleStore* store = m_store.Get();
  if (!store || !m_Initilalized || m_Completed) return;
  // Played for each accepted press, whether or not it lands on a tile.
  PlayAudioClip(store->ChoosePieceSound);
  bool hit = false;
  SlidePuzzlePieceRenderer* piece = PieceUnder(pos, hit);
  if (hit) m_Selected = piece;
}

void SlidePuzzleBoardRenderer::OnPieceEndDrag(engine::Vector3 pos) {
  if (!m_Selected || !m_Initilalized || m_Completed) return;
  bool hit = false;
  SlidePuzzlePieceRenderer* piece = PieceUnder(pos, hit);
  // A release over the pressed tile itself, or over no tile, moves nothing and dispatches nothing.
  if (piece && piece != m_Selected.Get()) MovePieces(m_Selected.Get(), piece);
}

void SlidePuzzleBoardRenderer::MovePieces(SlidePuzzlePieceRenderer* a, SlidePuzzlePieceRenderer* b) {
  const engine::Vector3 posA = a->GetTransform().Position();
  const engine::Vector3 posB = b->GetTransform().Position();
  const float dx = std::abs(posA.x - posB.x);
  const float dy = std::abs(posA.y - posB.y);
  const float w = m_PieceWidthInWorldUnits, h = m_PieceHeightInWorldUnits;
  // Neighbours differ along exactly one axis, by at most one tile, with 0.05 of slack for
  // rounding. For tiles 2 wide and 1.5 high, dx 2 with dy 0 passes, dx 4 is too far, and dx 2 with
  // dy 1.5 is a diagonal and fails.
  const bool neighbours = (dx > 0.05f && dy < 0.05f && dx <= w + 0.05f) || (dy > 0.05f && dx < 0.05f && dy <= h + 0.05f);
  if (neighbours) {
    if (SlidePuzzleStore* store = m_store.Get()) PlayAudioClip(store->SwapPieceSound);
    const engine::Ref<SlidePuzzlePieceRenderer> refA(a), refB(b);
    // Each tile glides to the place the other held at the start; the callback then sets the exact
    // end position, so the next neighbour test starts from clean numbers.
    engine::Tween::Move(a->GetTransform(), posB, 0.5f).SetLink(a->Object()).OnComplete([refA, posB] {
      if (refA) refA->GetTransform().SetPosition(posB);
    });
    const engine::Ref<SlidePuzzleBoardRenderer> self(this);
    engine::Tween::Move(b->GetTransform(), posA, 0.5f).SetLink(b->Object()).OnComplete([refB, posA, self] {
      if (refB) refB->GetTransform().SetPosition(posA);
      // Checked when the second tile arrives, as the board can only be complete once a swap has
      // ended. The Ref covers a board destroyed during the glide.
      if (self) self->CheckBoard();
    });
  }
  // Sent even when the tiles were not neighbours and nothing moved.
  Dispatch(std::make_shared<SP_SLIDE_PIECE>());
}

// Counts tiles by position and not by table slot, because swaps leave m_Board unchanged. A 4 by 4
// board needs all 16 home. True is returned only by the call that completes the puzzle.
bool SlidePuzzleBoardRenderer::CheckBoard() {
  int home = 0;
  for (const auto& column : m_Board)
    for (const auto& piece : column)
      if (piece && piece->CheckPosition()) ++home;
  if (home < m_Rows * m_Columns || m_Completed) return false;
  OnPuzzleCompleted();
  return true;
}

void SlidePuzzleBoardRenderer::OnPuzzleCompleted() {
  // Set before dispatching, so anything the action triggers already sees a finished board and
  // further drags are refused.
  m_Completed = true;
  if (SlidePuzzleStore* store = m_store.Get()) PlayAudioClip(store->CompletePuzzleSound);
  Dispatch(std::make_shared<SP_COMPLETE_PUZZLE>());
}

// Stops input, returns the tiles to their pool, sets off the fireworks and brings the background
// to full opacity, so the faint copy becomes the finished picture.
void SlidePuzzleBoardRenderer::EndGame() {
  DetachInput();
  if (PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_BOARD))
    for (const auto& column : m_Board)
      for (const auto& piece : column)
        if (piece) pool->Despawn(piece.Get());
  for (const std::string& firework : m_Fireworks) {
    engine::SceneObject* made = engine::Instantiate(firework, {0, 0, 1}, engine::Quaternion::Identity());
    if (!made) continue;
    if (auto* particles = made->GetComponent<engine::ParticleSystem>()) {
      // Stopping first makes the effect start afresh even if it began playing when it was created.
      particles->Stop();
      particles->Play();
    }
    // The delay gives each firework 2 seconds on screen before its object is removed.
    engine::Destroy(made, 2.0f);
  }
  if (engine::SceneObject* background = m_Background.Get()) {
    if (auto* renderer = background->GetComponent<engine::SpriteRenderer>()) FadeSprite(*renderer, 1.0f, 1.0f);
    engine::Transform& t = background->GetTransform();
    // Grows to 1.2 times its current scale over the same second as the fade.
    engine::Tween::Scale(t, t.LocalScale() * 1.2f, 1.0f).SetLink(*background);
  }
}

// --- hint ---

void SlidePuzzleOnBoarding::Refresh(Flux::EventPtr e) {
  // Works in two steps: a switched piece reports the hint as done through an action, and the later
  // state change hides the hand. Hiding waits for the store, so the hand goes away only once the
  // hint is recorded as completed.
  if (!e || !HintingGame()) return;
  const OnBoardingStore& hints = OnBoardingStore::Instance();
  if (Flux::Is<SlidePuzzlePieceSwitched>(e)) {
    if (!hints.SlidePuzzleOnBoardCompleted()) Dispatch(std::make_shared<ONBOARDING_SLIDE_PIECE>());
  } else if (Flux::Is<OnBordingStateChanged>(e)) {
    OnBoardingControl* control = OnBoardingControl::Instance();
    if (hints.SlidePuzzleOnBoardCompleted() && control && control->Showing()) control->Hide();
  }
}

}  // namespace vta
