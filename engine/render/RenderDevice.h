#pragma once
// The drawing device under every picture the engine makes: render targets, clears, triangle and line
// batches drawn through a material's shader, and pixel read-back.
//
// One device serves the process. The first use picks it: OpenGL ES 3 on a headless EGL display (Mesa's
// software rasteriser; no GPU and no display server needed) unless a window installed its own, and the
// null device when no EGL display can be made (said once in the log). The null device draws nothing;
// render textures keep their CPU pixels and features that need drawn pixels check Available().
//
// Targets: a render texture, or nullptr for the screen (headless, an off-screen buffer of the screen's
// size; in a window, the window). Render textures keep a CPU copy of their pixels that is brought up to
// date when read (Texture::Pixels, GetPixel32, ReadPixels) and sent back before the next draw into them
// when the CPU side was written.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Material;
class MaterialPropertyBlock;
class RenderTexture;
class Texture;

struct RenderVertex {
  Vector3 position;
  Vector3 normal{0, 0, -1};
  Vector2 uv;
  Color color = Color::White();
  Vector2 uv2{};  // a second texture-coordinate set (a mesh's uv2)
};

// A column-major 4 x 4 matrix taking world positions to clip space.
struct ClipMatrix {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// How a draw uses the stencil buffer (UI masks nest by counting: a mask at nesting depth d draws where
// the count is d - 1 and raises it; what it clips draws where the count is d).
enum class StencilMode { Off, Test, Increment, Decrement };

struct DrawCall {
  std::span<const RenderVertex> vertices;
  std::span<const uint32_t> indices;  // empty: the vertices in order
  bool lines = false;                 // line list instead of triangles
  ClipMatrix viewProjection;
  const Material* material = nullptr;              // null: unlit, vertex colour times the texture
  const MaterialPropertyBlock* properties = nullptr;  // per-renderer overrides
  const Texture* mainTexture = nullptr;            // overrides the material's "_MainTex" when set
  bool depthTest = false;
  bool depthWrite = false;
  bool colorWrite = true;
  // Triangles turned away from the eye (counter-clockwise on the target) are skipped: the caller knows
  // they are hidden behind the others (the back of a closed mesh seen from outside).
  bool cullBack = false;
  StencilMode stencil = StencilMode::Off;
  int stencilRef = 0;
  // Pixel rectangle of the target that the draw covers (the camera's); zero size: the whole target.
  Rect viewport;
  // When set, the draw touches only the target's pixels inside `scissor` (whole pixels).
  bool scissorTest = false;
  Rect scissor;
};

// Where triangles drawn with `matrix` lie when they are one axis-aligned rectangle: two triangles over its
// four corners, sharing a diagonal, in one plane inside the depth range. The rectangle is in normalised
// device coordinates (x and y from -1 to 1 across the viewport); none for any other shape.
struct ClipBox {
  float left, bottom, right, top;
};
std::optional<ClipBox> ClipRectangle(std::span<const RenderVertex> vertices, std::span<const uint32_t> indices,
                                  const ClipMatrix& matrix);

// The pixels of a `width` x `height` target that such a rectangle, drawn in `viewport` (zero size: the
// whole target), gives: a rectangle of whole pixels, the ones whose centres it holds. None when the
// triangles are not one rectangle or an edge passes so near a row or column of pixel centres that the
// rasteriser's rounding decides which side they fall on.
std::optional<Rect> PixelRectangle(std::span<const RenderVertex> vertices, std::span<const uint32_t> indices,
                                   const ClipMatrix& matrix, Rect viewport, int width, int height);

// What the device can do, as a system page shows it.
struct GraphicsFacts {
  std::string deviceName;
  std::string deviceVendor;
  std::string deviceVersion;
  int maxTextureSize = 0;
  int pixelFillrate = -1;  // unknown
  bool npotSupport = false;
  bool supports3DTextures = false;
  bool supportsComputeShaders = false;
  bool supportsVertexPrograms = false;
  bool supportsImageEffects = false;
  bool supportsCubemaps = false;
  bool supportsShadows = false;
  bool supportsStencil = false;
  bool supportsSparseTextures = false;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // The process's device, made on first use.
  static RenderDevice& Get();
  // Installs a device (a window's, before anything was drawn; or the null one in a test) and hands back
  // the one it replaces, which must outlive the textures it made.
  static std::unique_ptr<RenderDevice> Install(std::unique_ptr<RenderDevice> device);
  // A device that draws nothing; `reason` is its description.
  static std::unique_ptr<RenderDevice> MakeNull(std::string reason);
  // Whether real pixels are drawn (false on the null device).
  static bool Available() { return Get().IsReal(); }

  virtual bool IsReal() const = 0;
  // A line for the log: the renderer and version, or why there is none.
  virtual std::string Description() const = 0;
  // What the device reports of itself (the null device: its name only).
  virtual GraphicsFacts Facts() const { return {"Null Device", "", Description()}; }

  // Clears a target (nullptr: the screen) inside `viewport` (zero size: whole).
  virtual void Clear(RenderTexture* target, bool clearDepth, bool clearColor, Color color, Rect viewport) = 0;
  virtual void Draw(RenderTexture* target, const DrawCall& call) = 0;
  // Brings a render texture's CPU pixels up to date with what was drawn into it.
  virtual void Download(const RenderTexture& texture) = 0;
  // Reads the screen's pixels (bottom row first); empty when there are none.
  virtual std::vector<Color32> ReadScreen(int& width, int& height) = 0;
  // Shows the frame drawn on the screen (a window swaps its buffers; headless nothing happens).
  virtual void Present() {}
  // Between the two, the screen's clears and draws may wait until the frame ends (or the screen is read,
  // or a render texture that a waiting draw samples is drawn into), so that what a later draw paints over
  // entirely is not drawn and draws in the same state go as one: the caller keeps the materials and property
  // blocks of its draws alive and unchanged until EndFrame (vertices and indices are copied; a texture freed
  // before then has the waiting draws made first).
  virtual void BeginFrame() {}
  virtual void EndFrame() {}
  // Something else made calls on the device's context (a benchmark's own drawing): the device sets every
  // state again before its next draw instead of trusting what it set last.
  virtual void StateChangedOutside() {}
};

}  // namespace engine
