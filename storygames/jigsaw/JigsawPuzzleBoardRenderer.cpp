/*
 * Builds and runs the jigsaw scene in answer to the store's events. The assets-loaded event, or a
 * first refresh after loading, leads once through LoadAssets: board and pieces, edge masks, screen
 * areas, throw positions, then the delayed scramble. Each step reads what the one before it left
 * in the board's members, so the order matters. Pieces handle their own pointer events and report
 * a drop by dispatching an action; the store does the counting, and its game-ended event comes
 * back here to clear the pieces and show the picture.
 */
#include "storygames/jigsaw/JigsawPuzzleBoardRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/render/Shader.h"
#include "engine/space/Collider.h"
#include "engine/space/PhysicsRaycaster.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/jigsaw/JigsawPuzzleUtilities.h"
#include "storygames/kit/PoolManager.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {

using PoolingSystem::PoolManager;
using JigsawPuzzleUtilities::BoundsToScreenRect;

namespace {

void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(action); }

float ScreenW() { return static_cast<float>(engine::Screen::Width()); }
float ScreenH() { return static_cast<float>(engine::Screen::Height()); }

// The move comes before the replay so that the new burst plays at the new place, and Stop makes an
// effect that is still running start over. An effect that is not set in the template is skipped.
void Restart(engine::ParticleSystem* particles, engine::Vector3 at) {
  if (!particles) return;
  particles->GetTransform().SetPosition(at);
  particles->Stop();
  particles->Play();
}

// The picture seen through the four edges' masks. The second texture-coordinate set spans the 3 x 3
// cells the piece's quad covers; each mask is drawn for a left edge and read turned for the others.
constexpr const char* kPieceFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _Mask;
uniform sampler2D _Mask2;
uniform sampler2D _Mask3;
uniform sampler2D _Mask4;
uniform vec4 _Color;
void main() {
  vec2 m = v_uv2;
  float keep = texture(_Mask, m).a * texture(_Mask2, vec2(1.0 - m.x, m.y)).a *
               texture(_Mask3, vec2(1.0 - m.y, m.x)).a * texture(_Mask4, vec2(m.y, m.x)).a;
  vec4 picture = texture(_MainTex, v_uv) * _Color * v_color;
  fragColor = vec4(picture.rgb, picture.a * keep);
}
)";

}  // namespace

// --- piece ---

engine::Bounds JigsawPuzzlePieceRenderer::ColliderBounds() const {
  if (engine::BoxCollider* collider = PieceCollider.Get()) return collider->GetBounds();
  return engine::Bounds(GetTransform().Position(), {});
}

// Call this only after the piece stands in its slot with its final scale and collider size:
// Dimensions is measured from the collider here and the current scale becomes the one restored
// after a drag. The pick offset is 0.85 of the measured height, so a piece 100 pixels high is held
// 85 pixels from the pointer.
void JigsawPuzzlePieceRenderer::SetData(JigsawPuzzleBoardRenderer* board, engine::Vector3 puzzlePos,
                                        engine::AudioSource* audioSource, std::shared_ptr<engine::AudioClip> pickSound,
                                        std::shared_ptr<engine::AudioClip> matchSound,
                                        std::shared_ptr<engine::AudioClip> moveSound) {
  PuzzlePosition = puzzlePos;
  m_board = board;
  m_audio = audioSource;
  m_pick = std::move(pickSound);
  m_match = std::move(matchSound);
  m_move = std::move(moveSound);
  Dimensions = BoundsToScreenRect(ColliderBounds());
  m_PickOffset = {0, 0.85f * Dimensions.height, 0};
  m_OriginalScale = GetTransform().LocalScale();
}

void JigsawPuzzlePieceRenderer::MoveToScrambledPosition() {
  engine::Tween::Move(GetTransform(), ScrambledPosition, 0.3f).SetLink(Object());
}

void JigsawPuzzlePieceRenderer::Play(const std::shared_ptr<engine::AudioClip>& clip) {
  if (engine::AudioSource* source = m_audio.Get(); source && clip) source->PlayOneShot(clip);
}

// The camera's answer is used for x and y only; the depth is replaced by the caller's z. Without a
// main camera the result is the origin at that depth.
engine::Vector3 JigsawPuzzlePieceRenderer::WorldAt(engine::Vector2 screen, float z) const {
  const engine::Camera* camera = engine::Camera::Main();
  engine::Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : engine::Vector3();
  world.z = z;
  return world;
}

void JigsawPuzzlePieceRenderer::OnPointerDown(engine::PointerEventData& eventData) {
  if (!Playable()) return;
  Play(m_pick);
  // The piece is shifted by the pick offset while the effect below plays at the pointer itself.
  // OnDrag applies the same shift, so the piece does not jump when the drag begins.
  GetTransform().SetPosition(WorldAt(eventData.position + engine::Vector2(m_PickOffset.x, m_PickOffset.y), 5));
  if (JigsawPuzzleBoardRenderer* board = m_board.Get()) board->PlayPickEffect(WorldAt(eventData.position, 5));
  // Scaled from the stored original, not from the current scale, so repeated presses do not add
  // up.
  GetTransform().SetLocalScale(m_OriginalScale * 1.3f);
}

void JigsawPuzzlePieceRenderer::OnDrag(engine::PointerEventData& eventData) {
  if (!Playable()) return;
  GetTransform().SetPosition(WorldAt(eventData.position + engine::Vector2(m_PickOffset.x, m_PickOffset.y), 5));
}

// There is no Playable test here on purpose of order: a piece that CheckDrop has just locked must
// still lose its enlarged scale, whichever of the two pointer events arrives first.
void JigsawPuzzlePieceRenderer::OnPointerUp(engine::PointerEventData&) { GetTransform().SetLocalScale(m_OriginalScale); }

void JigsawPuzzlePieceRenderer::OnEndDrag(engine::PointerEventData&) {
  if (!Playable()) return;
  CheckDrop();
}

bool JigsawPuzzlePieceRenderer::OutOfBounds(const engine::Rect& rect) const {
  const engine::Vector2 c = rect.Center();
  const float w = ScreenW(), h = ScreenH();
  const engine::Rect& d = Dimensions;
  return (c.x < w / 6 && c.y > 0.75f * h) || (c.x > w - w / 6 && c.y < 0.25f * w) || c.x < d.width / 2 ||
         c.x > w - d.width / 2 || c.y < d.height || c.y > h - d.width / 2;
}

// Decides between three outcomes: snap into the slot, fly back to the thrown position, or stay
// where it was dropped. The last one dispatches nothing, so the store hears only of matches and of
// pieces sent back.
void JigsawPuzzlePieceRenderer::CheckDrop() {
  JigsawPuzzleBoardRenderer* board = m_board.Get();
  if (!board) return;
  const engine::Vector3 p = GetTransform().Position();
  // Measured in x and y only, because a dragged piece is at depth 5 and its slot at depth 9. It
  // starts from the piece's centre, not from the pointer.
  const float d = engine::Vector2::Distance({p.x, p.y}, {PuzzlePosition.x, PuzzlePosition.y});
  // With a PieceSize of 1.3 a piece snaps from up to 1.04 units away. The distance also serves as
  // the tween's duration, so a piece dropped 0.5 units off takes 0.5 s to slide in.
  if (d <= 0.8f * board->PieceSize) {
    // Locked before the dispatch, so the piece can no longer be dragged and its match is not
    // reported twice.
    m_InPlace = true;
    engine::Tween::Move(GetTransform(), PuzzlePosition, d).SetLink(Object());
    Dispatch(std::make_shared<JP_MATCH_PIECE>());
    board->PlayPlaceEffect({p.x, p.y, 2});
    Play(m_match);
    return;
  }
  const engine::Rect here = BoundsToScreenRect(ColliderBounds());
  if (here.Overlaps(board->BoardScreenRect()) || OutOfBounds(here)) {
    // The distance is already above 0.8 of PieceSize here, so the flight lasts 0.3 s unless the
    // pieces are smaller than 0.375 units.
    engine::Tween::Move(GetTransform(), ScrambledPosition, std::min(d, 0.3f)).SetLink(Object());
    Dispatch(std::make_shared<JP_WRONG_PIECE>());
    Play(m_move);
  }
}

// --- board ---

void JigsawPuzzleBoardRenderer::RegisterPieceShader() {
  if (engine::Shader::Exists(PIECE_SHADER)) return;
  engine::ShaderDesc piece;
  piece.fragment = kPieceFragment;
  piece.defaultColors["_Color"] = engine::Color::White();
  engine::Shader::Register(PIECE_SHADER, piece);
}

// A null event is a plain refresh: it builds the board if the store had loaded its assets before
// this renderer was listening. The test relies on the states after Initializing comparing greater
// than it. If the loaded event arrives as well, m_built keeps LoadAssets from building twice.
void JigsawPuzzleBoardRenderer::Refresh(Flux::EventPtr e) {
  if (!m_store) m_store = JigsawPuzzleStore::Instance();
  JigsawPuzzleStore* store = m_store.Get();
  if (!store) return;
  if (!e) {
    if (store->GameState > MiniGameState::Initializing) LoadAssets();
  } else if (Flux::Is<JigsawPuzzleAssetsLoaded>(e)) {
    LoadAssets();
  } else if (Flux::Is<JigsawPuzzleGameEnded>(e)) {
    EndGame();
  }
}

void JigsawPuzzleBoardRenderer::OnDestroy() {
  RemoveRaycaster();
  FluxStoreRenderer::OnDestroy();
}

// Only a raycaster that the board itself added is held in m_raycaster, so one that was already on
// the camera stays. Both EndGame and OnDestroy call this; the reset makes the second call do
// nothing.
void JigsawPuzzleBoardRenderer::RemoveRaycaster() {
  if (engine::PhysicsRaycaster* raycaster = m_raycaster.Get()) engine::Destroy(raycaster);
  m_raycaster.Reset();
}

// Gives null outside the board and for a slot whose piece could not be spawned or is gone, so
// callers test the result.
JigsawPuzzlePieceRenderer* JigsawPuzzleBoardRenderer::PieceAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows) return nullptr;
  return m_Board[static_cast<size_t>(column)][static_cast<size_t>(row)].Get();
}

// The column and row must lie on a board that LoadAssets has set up; no range is tested here, nor
// in TopConnector.
bool JigsawPuzzleBoardRenderer::RightConnector(int column, int row) const {
  return m_RightConnector[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

bool JigsawPuzzleBoardRenderer::TopConnector(int column, int row) const {
  return m_TopConnector[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

engine::Rect JigsawPuzzleBoardRenderer::BoardScreenRect() const { return BoundsToScreenRect(PuzzleBounds); }

void JigsawPuzzleBoardRenderer::LoadAssets() {
  JigsawPuzzleStore* store = m_store.Get();
  if (!store || m_built) return;
  // Set before the picture is checked, so a missing picture is reported once and not tried again
  // at later refreshes.
  m_built = true;
  if (!store->PuzzleImage || !store->PuzzleImage->GetTexture()) {
    engine::Log::Error("The jigsaw has no picture to cut; the board stays empty");
    return;
  }
  // The pieces receive pointer events through their colliders, which needs a raycaster on the
  // camera.
  if (engine::Camera* camera = engine::Camera::Main(); camera && !camera->GetComponent<engine::PhysicsRaycaster>())
    m_raycaster = camera->Object().AddComponent<engine::PhysicsRaycaster>();
  m_Columns = store->PuzzleColumns;
  m_Rows = store->PuzzleRows;
  PoolManager::CreatePool(POOL_BOARD, m_PieceTemplate, m_Columns * m_Rows, false, 0, m_Recycler.Get());
  const auto columns = static_cast<size_t>(m_Columns), rows = static_cast<size_t>(m_Rows);
  // The three grids get their full size before BuildBoard, which writes them by index.
  m_Board.assign(columns, std::vector<engine::Ref<JigsawPuzzlePieceRenderer>>(rows));
  m_RightConnector.assign(columns, std::vector<bool>(rows, false));
  m_TopConnector.assign(columns, std::vector<bool>(rows, false));
  BuildBoard();
  // All pieces are equally large in their slots, so the first one gives the size that spaces the
  // throw positions.
  if (JigsawPuzzlePieceRenderer* first = PieceAt(0, 0)) m_PieceDimensions = BoundsToScreenRect(first->ColliderBounds());
  ComputeScreenAreas();
  ComputeThrowPositions();
  StartCoroutine(Scramble(3.0f));
}

void JigsawPuzzleBoardRenderer::BuildBoard() {
  JigsawPuzzleStore* store = m_store.Get();
  const std::shared_ptr<engine::Sprite>& picture = store->PuzzleImage;
  const float s = PieceSize = JigsawPuzzleUtilities::GetPieceSize(m_Columns, m_Rows);
  const float columns = static_cast<float>(m_Columns), rows = static_cast<float>(m_Rows);
  PuzzleBounds = engine::Bounds({0, 0, 0}, {s * columns, s * rows, 0.2f});
  const auto uv = picture->UV();  // bottom-left, top-left, top-right, bottom-right

  if (engine::SceneObject* background = engine::Instantiate(m_BackgroundTemplate, &GetTransform())) {
    m_Background = background;
    background->GetTransform().SetLocalScale({s * columns, s * rows, 1});
    background->GetTransform().SetPosition({0, 0, 10});
    if (auto* filter = background->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh) {
      // The mesh is copied before its texture coordinates change, so other users of the shared
      // mesh keep theirs.
      auto mesh = std::make_shared<engine::Mesh>(*filter->sharedMesh);
      mesh->uv = {uv[3], uv[2], uv[1], uv[0]};
      filter->sharedMesh = mesh;
    }
    if (auto* renderer = background->GetComponent<engine::MeshRenderer>())
      if (std::shared_ptr<engine::Material> material = renderer->GetMaterial()) {
        engine::Color color = material->color();
        // The value is used directly as alpha: 0.25 gives a faint picture and 1 a solid one.
        color.a = std::clamp(store->BackgroundTransparency, 0.0f, 1.0f);
        material->SetMainColor(color);
        material->SetMainTexture(picture->GetTexture());
      }
  }
  if (m_PieceMaterial) m_PieceMaterial->SetMainTexture(picture->GetTexture());
  const float x0 = uv[0].x, y0 = uv[0].y;
  // The sprite may cover just a part of its texture, so a cell's size comes from the sprite's own
  // corners. With corners at 0 and 1 and 4 columns, cellU is 0.25.
  const float cellU = (uv[2].x - x0) / columns, cellV = (uv[2].y - y0) / rows;
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_BOARD);
  for (int r = 0; pool && r < m_Rows; ++r)
    for (int c = 0; c < m_Columns; ++c) {
      auto* piece = pool->Spawn<JigsawPuzzlePieceRenderer>(m_PieceTemplate);
      if (!piece) continue;
      piece->Object().SetName("PuzzlePiece_" + std::to_string(c) + "_" + std::to_string(r));
      piece->GetTransform().SetParent(&GetTransform(), true);
      const float fc = static_cast<float>(c), fr = static_cast<float>(r);
      // Centres the grid on the origin. With 3 columns and s = 1, the centres are at x = -1, 0 and
      // 1.
      piece->GetTransform().SetPosition({-(s * columns / 2 - s / 2) + fc * s, -(s * rows / 2 - s / 2) + fr * s, 9});
      // The quad is three cells wide and high to leave room for tabs reaching into the
      // neighbouring cells. The collider takes a third of that, 3s / 3 = s, so only the piece's
      // own cell can be picked.
      piece->GetTransform().SetLocalScale({3 * s, 3 * s, 3 * s});
      if (engine::BoxCollider* collider = piece->PieceCollider.Get()) collider->size = {1.0f / 3, 1.0f / 3, 0.1f};
      piece->SetData(this, piece->GetTransform().Position(), m_AudioSource.Get(), store->PickPieceSound,
                     store->MatchPieceSound, store->MoveBackPieceSound);
      m_Board[static_cast<size_t>(c)][static_cast<size_t>(r)] = piece;
      auto mesh = std::make_shared<engine::Mesh>();
      mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}};
      mesh->uv2 = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
      // The picture part reaches one cell beyond the piece on each side, matching the quad. With
      // cellU = 0.25 and x0 = 0, column 1 shows 0 to 0.75 and its own cell is the middle part,
      // 0.25 to 0.5.
      const float left = x0 + cellU * (fc - 1), right = x0 + cellU * (fc + 2);
      const float bottom = y0 + cellV * (fr - 1), top = y0 + cellV * (fr + 2);
      mesh->uv = {{left, bottom}, {right, top}, {right, bottom}, {left, top}};
      // Both triangles run in the same direction round the quad; a changed vertex order must keep
      // that.
      mesh->triangles = {0, 3, 1, 0, 1, 2};
      if (engine::MeshFilter* filter = piece->PieceMeshFilter.Get()) filter->sharedMesh = mesh;
      // All pieces share one material; what differs between them goes into the property blocks of
      // SetEdgeMasks.
      if (engine::MeshRenderer* renderer = piece->PieceRenderer.Get()) renderer->SetSharedMaterial(m_PieceMaterial);
    }
  SetEdgeMasks();
}

// Goes from the bottom row up and from left to right, because each piece decides only its right
// and top edges and takes the other two from neighbours already handled. If piece (0, 0) gets
// m_Connector on its right, RightConnector is true there and piece (1, 0) gets m_InvertedConnector
// on its left. Outer edges get m_Mask.
void JigsawPuzzleBoardRenderer::SetEdgeMasks() {
  auto mask = [this](bool connector) { return connector ? m_Connector : m_InvertedConnector; };
  for (int r = 0; r < m_Rows; ++r)
    for (int c = 0; c < m_Columns; ++c) {
      JigsawPuzzlePieceRenderer* piece = PieceAt(c, r);
      engine::MeshRenderer* renderer = piece ? piece->PieceRenderer.Get() : nullptr;
      if (!renderer) continue;
      const auto sc = static_cast<size_t>(c), sr = static_cast<size_t>(r);
      engine::MaterialPropertyBlock block;
      renderer->GetPropertyBlock(block);
      block.SetColor("_Color", engine::Color::White());
      // Left: the neighbour's right edge decided it (its tab makes a hole here, and the other way round).
      block.SetTexture("_Mask", c == 0 ? m_Mask : mask(!m_RightConnector[sc - 1][sr]));
      if (c == m_Columns - 1) {
        block.SetTexture("_Mask2", m_Mask);
      } else {
        const bool hole = engine::Random::Range(0, 2) == 1;
        m_RightConnector[sc][sr] = !hole;
        block.SetTexture("_Mask2", mask(!hole));
      }
      if (r == m_Rows - 1) {
        block.SetTexture("_Mask3", m_Mask);
      } else {
        const bool hole = engine::Random::Range(0, 2) == 1;
        m_TopConnector[sc][sr] = !hole;
        block.SetTexture("_Mask3", mask(!hole));
      }
      block.SetTexture("_Mask4", r == 0 ? m_Mask : mask(!m_TopConnector[sc][sr - 1]));
      renderer->SetPropertyBlock(block);
    }
}

void JigsawPuzzleBoardRenderer::ComputeScreenAreas() {
  const engine::Rect b = BoardScreenRect();
  const float w = ScreenW(), h = ScreenH();
  m_Left = {0, b.x, h / 3, b.y + b.height};
  m_Right = {b.x + b.width, w, h / 3, h - h / 3};
  m_Top = {w / 6, w - w / 6, b.y + b.height, h};
  m_Bottom = {w / 6, w - w / 6, 0, b.y};
}

// Lays a grid of throw points over the four areas, stepping 1.1 piece sizes to leave gaps. For
// pieces 100 pixels wide and a left area ending at x = 400, the points are at x = 110 and 220. The
// top and bottom areas get one row each.
void JigsawPuzzleBoardRenderer::ComputeThrowPositions() {
  m_ScreenPositions.clear();
  m_PositionIndex = 0;
  m_Filled = false;
  const float w = 1.1f * m_PieceDimensions.width, h = 1.1f * m_PieceDimensions.height;
  // A zero step would keep the loops below from ever ending.
  if (w <= 0 || h <= 0) return;
  const float screenH = ScreenH();
  for (float y = m_Left.MinY; y < m_Left.MaxY; y += h)
    for (float x = w; x < m_Left.MaxX - w; x += w) m_ScreenPositions.push_back({x, y, 1});
  for (float y = m_Right.MinY; y < m_Right.MaxY; y += h)
    for (float x = m_Right.MinX + w; x < m_Right.MaxX - w; x += w) m_ScreenPositions.push_back({x, y, 1});
  for (float x = m_Top.MinX; x < m_Top.MaxX; x += w)
    m_ScreenPositions.push_back({x, screenH - (m_Top.MaxY - m_Top.MinY) / 2, 1});
  for (float x = m_Bottom.MinX; x < m_Bottom.MaxX; x += w)
    m_ScreenPositions.push_back({x, (m_Bottom.MaxY - m_Bottom.MinY) / 2, 1});
  ListExtensions::Shuffle(m_ScreenPositions);
  engine::Log::Info("Jigsaw throw positions: " + std::to_string(m_ScreenPositions.size()));
}

// Hands out the shuffled points in turn. After the first pass they are used again with a random
// shift of up to half a piece, so pieces do not cover each other exactly: with 5 points and 9
// pieces, the last 4 are shifted. Without any points, everything goes to the centre.
engine::Vector3 JigsawPuzzleBoardRenderer::GetScreenPosition() {
  if (m_ScreenPositions.empty()) return {0, 0, 8};
  engine::Vector3 point = m_ScreenPositions[m_PositionIndex];
  if (m_Filled) {
    point.x += engine::Random::Range(-m_PieceDimensions.width / 2, m_PieceDimensions.width / 2);
    point.y += engine::Random::Range(-m_PieceDimensions.height / 2, m_PieceDimensions.height / 2);
  }
  if (++m_PositionIndex >= m_ScreenPositions.size()) {
    m_PositionIndex = 0;
    m_Filled = true;
  }
  const engine::Camera* camera = engine::Camera::Main();
  const engine::Vector3 world = camera ? camera->ScreenToWorldPoint(point) : engine::Vector3();
  return {world.x, world.y, 8};
}

engine::Routine JigsawPuzzleBoardRenderer::Scramble(float delay) {
  co_yield engine::WaitForSeconds{delay};
  // Fetched again after the wait, since the store may have gone in the meantime.
  JigsawPuzzleStore* store = m_store.Get();
  if (!store) co_return;
  if (engine::SceneObject* background = m_Background.Get()) {
    const engine::Vector3 at = background->GetTransform().Position();
    Restart(m_SmokeParticleSystem.Get(), {at.x, at.y, 2});
  }
  if (engine::AudioSource* source = m_AudioSource.Get(); source && store->ScramblePuzzleSound)
    source->PlayOneShot(store->ScramblePuzzleSound);
  for (int r = 0; r < m_Rows; ++r)
    for (int c = 0; c < m_Columns; ++c)
      if (JigsawPuzzlePieceRenderer* piece = PieceAt(c, r)) {
        piece->ScrambledPosition = GetScreenPosition();
        piece->MoveToScrambledPosition();
        // From here on the piece reacts to the pointer, even while it is still flying out.
        piece->Initialized = true;
      }
  JigsawPuzzlePieceRenderer* first = PieceAt(0, 0);
  if (first && store->ShowOnBoarding && !OnBoardingStore::Instance().JigsawPuzzleOnBoardCompleted())
    if (OnBoardingControl* control = OnBoardingControl::Instance())
      control->ShowDragBetweenWorldPositions(first->ScrambledPosition, first->PuzzlePosition);
}

void JigsawPuzzleBoardRenderer::PlayPlaceEffect(engine::Vector3 at) { Restart(m_PlacePieceParticleSystem.Get(), at); }

void JigsawPuzzleBoardRenderer::PlayPickEffect(engine::Vector3 at) { Restart(m_PickPieceParticleSystem.Get(), at); }

// With the pieces back in the pool, the background alone is left; it turns opaque and grows by a
// fifth within a second.
void JigsawPuzzleBoardRenderer::EndGame() {
  JigsawPuzzleStore* store = m_store.Get();
  if (engine::AudioSource* source = m_AudioSource.Get(); store && source && store->CompletePuzzleSound)
    source->PlayOneShot(store->CompletePuzzleSound);
  if (PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_BOARD))
    for (const auto& column : m_Board)
      for (const auto& piece : column)
        if (piece) pool->Despawn(piece.Get());
  if (engine::SceneObject* background = m_Background.Get()) {
    if (auto* renderer = background->GetComponent<engine::MeshRenderer>())
      if (std::shared_ptr<engine::Material> material = renderer->GetMaterial()) {
        engine::Color color = material->color();
        color.a = 1;
        material->SetMainColor(color);
      }
    engine::Transform& t = background->GetTransform();
    engine::Tween::Scale(t, t.LocalScale() * 1.2f, 1.0f).SetLink(*background);
  }
  RemoveRaycaster();
}

// --- hint ---

void JigsawPuzzleOnBoarding::Refresh(Flux::EventPtr e) {
  // Works in two steps: a placed piece only dispatches the hint's action, and the hand is hidden
  // when the hint store announces a change and reports the hint completed.
  if (!e || !HintingGame()) return;
  const OnBoardingStore& hints = OnBoardingStore::Instance();
  if (Flux::Is<JigsawPuzzlePiecePlaced>(e)) {
    if (!hints.JigsawPuzzleOnBoardCompleted()) Dispatch(std::make_shared<ONBOARDING_JIGSAW_PIECE>());
  } else if (Flux::Is<OnBordingStateChanged>(e)) {
    OnBoardingControl* control = OnBoardingControl::Instance();
    if (hints.JigsawPuzzleOnBoardCompleted() && control && control->Showing()) control->Hide();
  }
}

}  // namespace vta
