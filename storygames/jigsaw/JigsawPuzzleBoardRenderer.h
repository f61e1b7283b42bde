#pragma once
// The jigsaw board: it cuts the picture into masked pieces over a faint copy of the whole picture,
// throws the pieces into the free screen space around the board 3 s after set-up, and ends the game with
// the completed picture. Each piece is dragged by the child and snaps into its slot when dropped close
// enough, flies back when dropped on the board or too near the screen's edges, and otherwise stays.
// Depths: the whole picture at 10, pieces in their slots at 9, thrown pieces at 8, a dragged piece at 5,
// effects at 2.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/hints/GameHintRenderer.h"
#include "storygames/jigsaw/JigsawPuzzleStore.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Material;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class PhysicsRaycaster;
class Texture2D;
}  // namespace engine

namespace vta {

class JigsawPuzzleBoardRenderer;

class JigsawPuzzlePieceRenderer : public engine::Component,
                                  public engine::IPointerDownHandler,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler,
                                  public engine::IPointerUpHandler {
 public:
  // Set in the template.
  engine::Ref<engine::MeshRenderer> PieceRenderer;
  engine::Ref<engine::MeshFilter> PieceMeshFilter;
  engine::Ref<engine::BoxCollider> PieceCollider;

  // Thrown out and playable.
  bool Initialized = false;
  engine::Vector3 PuzzlePosition;
  engine::Vector3 ScrambledPosition;
  // The piece's screen rectangle while it sits in its slot.
  engine::Rect Dimensions;

  void SetData(JigsawPuzzleBoardRenderer* board, engine::Vector3 puzzlePos, engine::AudioSource* audioSource,
               std::shared_ptr<engine::AudioClip> pickSound, std::shared_ptr<engine::AudioClip> matchSound,
               std::shared_ptr<engine::AudioClip> moveSound);
  void MoveToScrambledPosition();
  bool InPlace() const { return m_InPlace; }
  // The world box of its collider where it stands now.
  engine::Bounds ColliderBounds() const;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  bool Playable() const { return !m_InPlace && Initialized; }
  engine::Vector3 WorldAt(engine::Vector2 screen, float z) const;
  void CheckDrop();
  bool OutOfBounds(const engine::Rect& screenRect) const;
  void Play(const std::shared_ptr<engine::AudioClip>& clip);

  bool m_InPlace = false;
  engine::Vector3 m_OriginalScale{1, 1, 1};
  engine::Vector3 m_PickOffset;
  engine::Ref<JigsawPuzzleBoardRenderer> m_board;
  engine::Ref<engine::AudioSource> m_audio;
  std::shared_ptr<engine::AudioClip> m_pick, m_match, m_move;
};

class JigsawPuzzleBoardRenderer : public Flux::FluxStoreRenderer<JigsawPuzzleStore> {
 public:
  static constexpr const char* POOL_BOARD = "Board";
  // The pieces' material: the picture cut by four edge masks.
  static constexpr const char* PIECE_SHADER = "StoryGames/JigsawPiece";

  struct ScreenArea {
    float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  };

  // Set in the template (templates are paths).
  std::string m_PieceTemplate, m_BackgroundTemplate;
  engine::Ref<engine::Transform> m_Recycler;
  std::shared_ptr<engine::Material> m_PieceMaterial;
  std::shared_ptr<engine::Texture2D> m_Connector, m_InvertedConnector, m_Mask;
  engine::Ref<engine::AudioSource> m_AudioSource;
  engine::Ref<engine::ParticleSystem> m_PlacePieceParticleSystem, m_SmokeParticleSystem, m_PickPieceParticleSystem;

  float PieceSize = 1.3f;
  engine::Bounds PuzzleBounds;

  JigsawPuzzlePieceRenderer* PieceAt(int column, int row) const;
  int Rows() const { return m_Rows; }
  int Columns() const { return m_Columns; }
  bool RightConnector(int column, int row) const;
  bool TopConnector(int column, int row) const;
  engine::SceneObject* Background() const { return m_Background.Get(); }
  const std::vector<engine::Vector3>& ScreenPositions() const { return m_ScreenPositions; }
  const ScreenArea& Left() const { return m_Left; }
  const ScreenArea& Right() const { return m_Right; }
  const ScreenArea& Top() const { return m_Top; }
  const ScreenArea& Bottom() const { return m_Bottom; }
  engine::Rect PieceDimensions() const { return m_PieceDimensions; }
  bool Filled() const { return m_Filled; }
  // The board's screen rectangle (x from the left, y from the top).
  engine::Rect BoardScreenRect() const;

  void LoadAssets();
  // The next throw position, in world units at depth 8.
  engine::Vector3 GetScreenPosition();
  void PlayPlaceEffect(engine::Vector3 at);
  void PlayPickEffect(engine::Vector3 at);
  void EndGame();

  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnDestroy() override;

  // Registers the pieces' shader once.
  static void RegisterPieceShader();

 private:
  void BuildBoard();
  void SetEdgeMasks();
  void ComputeScreenAreas();
  void ComputeThrowPositions();
  engine::Routine Scramble(float delay);
  void RemoveRaycaster();

  engine::Ref<JigsawPuzzleStore> m_store;
  std::vector<std::vector<engine::Ref<JigsawPuzzlePieceRenderer>>> m_Board;  // [column][row]
  std::vector<std::vector<bool>> m_RightConnector, m_TopConnector;          // [column][row]
  int m_Rows = 0;
  int m_Columns = 0;
  engine::Ref<engine::SceneObject> m_Background;
  engine::Ref<engine::PhysicsRaycaster> m_raycaster;
  engine::Rect m_PieceDimensions;
  ScreenArea m_Left, m_Right, m_Top, m_Bottom;
  std::vector<engine::Vector3> m_ScreenPositions;
  size_t m_PositionIndex = 0;
  bool m_Filled = false;
  bool m_built = false;
};

// Completes the jigsaw hint when the child places a piece, and hides the hand.
class JigsawPuzzleOnBoarding : public GameHintRenderer<JigsawPuzzleStore> {
 public:
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta
