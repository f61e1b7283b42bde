#pragma once
// What cameras see, drawn through the render device.
//
// A camera clears its target by its clear flags, then draws the canvases it shows (screen-space-camera
// canvases of this camera, world-space canvases seen through it) that sort below its world (a negative
// sorting order: its backdrop), then the renderers on the layers of its culling mask: opaque meshes with
// the depth buffer, then sprites, line renderers and blended meshes by sorting order and back to front,
// then text meshes; then its other canvases, over the world. A frame draws every enabled camera in depth order, then the
// overlay canvases over the screen, and shows the screen.

namespace engine {

class Camera;
class Canvas;
class RenderTexture;

namespace RenderPipeline {

// One camera into its target (its render texture, else the screen).
void RenderCamera(Camera& camera);
// The whole frame: visibility, cameras, overlay canvases, then (unless told not to) show it.
void RenderFrame(bool present = true);
// Draws one root canvas and its sub-tree: an overlay canvas in screen pixels into `target`, any other
// through its camera.
void RenderCanvas(Canvas& canvas, RenderTexture* target);

}  // namespace RenderPipeline
}  // namespace engine
