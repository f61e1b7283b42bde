#pragma once
// Which first-time hints the child has completed during this run of the app. In memory only: nothing
// saves or clears the flags, so a new run starts with all nine false. Store id 7 on the story player's
// dispatcher.

#include "framework/Flux/FluxBaseStore.h"

namespace vta {

class OnBoardingStore : public Flux::FluxBaseStore<OnBoardingStore> {
 public:
  static constexpr int StoreID = 7;

  int FluxStoreID() const override { return StoreID; }
  Flux::IFluxDispatcher& Dispatcher() override;
  void OnDispatch(Flux::ActionPtr action) override;

  bool JigsawPuzzleOnBoardCompleted() const { return m_JigsawPuzzleOnBoardCompleted; }
  bool SlidePuzzleOnBoardCompleted() const { return m_SlidePuzzleOnBoardCompleted; }
  bool DrawingBrushOnBoardCompleted() const { return m_DrawingBrushOnBoardCompleted; }
  bool DrawingStrokeOnBoardCompleted() const { return m_DrawingStrokeOnBoardCompleted; }
  bool ArkanoidOnBoardCompleted() const { return m_ArkanoidOnBoardCompleted; }
  bool BucketOnBoardCompleted() const { return m_BucketOnBoardCompleted; }
  bool MemoryFirstOnBoardCompleted() const { return m_MemoryFirstOnBoardCompleted; }
  bool MemorySecondOnBoardCompleted() const { return m_MemorySecondOnBoardCompleted; }
  bool WhacOnboardingCompleted() const { return m_WhacOnboardingCompleted; }

 private:
  friend class Flux::FluxBaseStore<OnBoardingStore>;
  OnBoardingStore() = default;

  bool m_JigsawPuzzleOnBoardCompleted = false;
  bool m_SlidePuzzleOnBoardCompleted = false;
  bool m_DrawingBrushOnBoardCompleted = false;
  bool m_DrawingStrokeOnBoardCompleted = false;
  bool m_ArkanoidOnBoardCompleted = false;
  bool m_BucketOnBoardCompleted = false;
  bool m_MemoryFirstOnBoardCompleted = false;
  bool m_MemorySecondOnBoardCompleted = false;
  bool m_WhacOnboardingCompleted = false;
};

}  // namespace vta
