#pragma once
// The records Magic paintings is built on: its enumerations, the settings asset, the gallery of colouring
// pages, the per-child file of pages unlocked with stars, and its stroke recording (the paint engine's,
// with fills as steps of their own and without the drawing's name in the file).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/io/SaveFile.h"
#include "engine/math/Math.h"
#include "painting/engine/PaintRecording.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace VTMagicPaintings {

enum class MPTool { Brush = 0, Bucket = 1 };
enum class MPUIState { Main = 0, ColorPencilSet = 1, Model3D = 2 };
enum class MPSheetNavigation { None = 0, Forward = 1, Backward = 2 };
enum class StoreType { MPStore = 0 };
using PaintEvent = VTPaintEngine::PaintEvent;

// A fill is a PointerClick step: StartPoint the tapped world point, Color the fill colour (white with the
// rubber), Rubber the rubber flag, no control point, never outside.
using MPRecordedStep = VTPaintEngine::RecordedStep;

struct MPRecordingData : VTPaintEngine::RecordingData {
  // A new, empty recording at <savePath>/<childID>/<drawingName>.json (the child's folder is made; nothing
  // is written). The name is held in memory only.
  static MPRecordingData Create(const std::string& childID, const std::string& savePath, const std::string& drawingName);
};

// An object template travels through the host as a builder of the instance's root.
using MPObjectTemplate = engine::TemplateBuilder;

// The host's object template of that name, or none (logged with `what` when the name is not empty).
std::shared_ptr<MPObjectTemplate> LoadObjectTemplate(const std::string& name, const std::string& what);

// The 3D animal a page dresses (the 3D mode reads it); a page without one has no 3D mode.
struct MPModelInfo3D {
  std::string TemplateName;  // the animal's object template among the content's resources
  bool UseCustomUVChannel = false;
  int CustomUVChannel = 0;  // the UV set (0..7) the painted page is mapped through, when used
  // Run time.
  std::shared_ptr<MPObjectTemplate> Template;
  bool Loaded = false;

  // Asks the host for the template (none when the name is empty or the host has no such template).
  void LoadModelTemplate();
  void UnloadTemplate() {
    Template = nullptr;
    Loaded = false;
  }
};

// One colouring page.
struct MPDrawing {
  int Index = 0;
  std::string Name;
  std::string TemplateName;
  std::string DatabaseID;
  int StarsCost = 0;
  std::shared_ptr<MPModelInfo3D> ModelInfo3D;
  bool IsFreeDrawing = false;
  // Run time.
  std::shared_ptr<MPObjectTemplate> Template;
  bool Loaded = false;

  // Asks the host for the page's template (none when it has no template name, or the host supplies none
  // or something else); Loaded afterwards in every case.
  void Load();
  void Unload();
  // A priced gallery page whose name is not in the unlock file of the running activity's store.
  bool IsLocked() const;
};

struct MPGallery {
  std::vector<std::shared_ptr<MPDrawing>> Drawings;
  // Sets each page's Index to its position, whatever it held.
  void NumberPages();
};

struct MPSettings {
  std::shared_ptr<MPGallery> Gallery = std::make_shared<MPGallery>();
  MPTool DefaultPaintTool = MPTool::Brush;
  std::shared_ptr<engine::Texture> BrushTexture;
  std::shared_ptr<engine::Material> LineMaterial;
  engine::Vector2 PaintCanvasSize{1920, 1080};
  engine::Color StartColor{0, 0, 1, 1};
  std::shared_ptr<engine::Material> BucketFill;
  std::shared_ptr<MPDrawing> EmptyDrawing;
};

// The pages a child has unlocked with stars, in the content save path as "PersistentData<child>.json".
class MPPersistentData {
 public:
  static constexpr const char* Filename = "PersistentData";

  // The child's record: read from its file when there is one, else new, and written back. A file that does
  // not decode is kept aside as ".damaged<unix seconds>" and the page names still legible in it stay
  // unlocked. One that cannot be read at all (a read error) stays in place and is not written in that run
  // (engine::SaveFile); copies that earlier versions set aside as ".unreadable-<unix seconds>" are read
  // back and keep their unlocks (the copies go once the merged record is saved).
  static MPPersistentData Create(const std::string& childID, const std::string& savePath);
  bool IsDrawingUnlocked(const std::string& name) const;
  // Appends the name unless present and rewrites the file; false (the name not kept) when the file could
  // not be written, so that nothing is paid for an unlock that would be lost.
  bool UnlockDrawing(const std::string& name);
  // Writes the file (through a temporary file); false when the write failed (logged).
  bool Save();
  void Reset() { m_UnlockedDrawings.clear(); }

  const std::vector<std::string>& UnlockedDrawings() const { return m_UnlockedDrawings; }
  // Of the names read out of a damaged file, keeps only those of the shipped pages (its junk may be quoted
  // too) and writes the record when that drops any; names read from an intact file are kept as they are.
  void KeepSalvagedNamesOf(const MPGallery& gallery);
  std::string ChildId;
  std::string FilePath;

  template <class V>
  void Fields(V& v) {
    v("_UnlockedDrawings", m_UnlockedDrawings);
    v("ChildId", ChildId);
  }

 private:
  std::vector<std::string> m_UnlockedDrawings;
  // The names LegibleNames read out of a damaged file (not stored).
  std::vector<std::string> m_Salvaged;
  engine::SaveFile m_File;
};

}  // namespace VTMagicPaintings
