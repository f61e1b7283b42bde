#pragma once
// The tile-swap board: it cuts the picture into a grid of tiles over a faint copy of the whole picture,
// scrambles them 3 s after set-up, swaps a pressed tile with the orthogonal neighbour the finger is
// released over, and ends the game once every tile is home. Also the tiles, the press-and-release input
// and the first-time hint renderer.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/hints/GameHintRenderer.h"
#include "storygames/tileswap/SlidePuzzleStore.h"

namespace engine {
class SpriteRenderer;
}

namespace vta {

class SlidePuzzlePieceRenderer : public engine::Component {
 public:
  // Shows `sprite` (sorting order 2) and tells the tile's material the normalised texture rectangle
  // ("_Rect") and the outline colour ("_OutlineColor").
  void SetData(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 targetPos, engine::Vector4 rect,
               engine::Color borderColor);
  // Within 0.1 of home.
  bool CheckPosition() const;
  engine::Vector3 TargetPos() const { return m_TargetPos; }
  engine::SpriteRenderer* Sprite() const { return m_renderer.Get(); }

  void Awake() override;

 private:
  engine::Ref<engine::SpriteRenderer> m_renderer;
  engine::Vector3 m_TargetPos;
};

// Presses and releases of the first touch, for every board at once. A release closer than
// MinSwipeLength screen pixels to its press, or a cancelled touch, raises nothing.
class SlidePuzzleInputManager : public engine::Component {
 public:
  static engine::Signal<engine::Vector3>& OnBeginDrag();
  static engine::Signal<engine::Vector3>& OnEndDrag();

  float MinSwipeLength = 200;

  void Update() override;

 private:
  engine::Vector2 m_pressPosition;
};

class SlidePuzzleBoardRenderer : public Flux::FluxStoreRenderer<SlidePuzzleStore> {
 public:
  static constexpr const char* POOL_BOARD = "Board";
  // The tiles' material: the picture with an outline from "_Rect" and "_OutlineColor".
  static constexpr const char* TILE_SHADER = "StoryGames/TileOutline";

  // Set in the template (templates are paths).
  std::string m_PieceTemplate;
  engine::Ref<engine::Transform> m_Recycler;
  std::vector<std::string> m_Fireworks;

  void LoadAssets();
  void SetupBackground();
  void CreatePuzzleBoard();
  void ScramblePuzzlePieces();
  void OnPieceBeginDrag(engine::Vector3 pos);
  void OnPieceEndDrag(engine::Vector3 pos);
  void MovePieces(SlidePuzzlePieceRenderer* pieceA, SlidePuzzlePieceRenderer* pieceB);
  bool CheckBoard();
  void OnPuzzleCompleted();
  void EndGame();
  void PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip);

  // The tile placed at [column, row] when the board was made (the table is not updated by swaps).
  SlidePuzzlePieceRenderer* PieceAt(int column, int row) const;
  // Centre of a cell in world units.
  engine::Vector3 CellPosition(int column, int row) const;
  int Rows() const { return m_Rows; }
  int Columns() const { return m_Columns; }
  engine::Vector2 PieceWorldSize() const { return {m_PieceWidthInWorldUnits, m_PieceHeightInWorldUnits}; }
  bool Scrambled() const { return m_Initilalized; }
  bool Completed() const { return m_Completed; }
  SlidePuzzlePieceRenderer* Selected() const { return m_Selected.Get(); }
  engine::SceneObject* Background() const { return m_Background.Get(); }

  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnDestroy() override;

  // Registers the tiles' shader once.
  static void RegisterTileShader();

 private:
  SlidePuzzlePieceRenderer* PieceUnder(engine::Vector3 screenPos, bool& hit) const;
  void DetachInput();

  std::vector<std::vector<engine::Ref<SlidePuzzlePieceRenderer>>> m_Board;  // [column][row]
  engine::Ref<SlidePuzzleStore> m_store;
  int m_Rows = 0;
  int m_Columns = 0;
  engine::Ref<engine::SceneObject> m_Background;
  float m_PixelsPerUnit = 100;
  float m_PuzzleWidthInPixels = 0, m_PuzzleHeightInPixels = 0;
  float m_PieceWidthInPixels = 0, m_PieceHeightInPixels = 0;
  float m_PieceWidthInWorldUnits = 0, m_PieceHeightInWorldUnits = 0;
  bool m_Initilalized = false;
  bool m_Completed = false;
  bool m_built = false;
  engine::Ref<SlidePuzzlePieceRenderer> m_Selected;
  int m_beginConnection = -1;
  int m_endConnection = -1;
};

// Completes the tile-swap hint at the child's first release over another tile, and hides the hand.
class SlidePuzzleOnBoarding : public GameHintRenderer<SlidePuzzleStore> {
 public:
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta
