/*
 * Exports one C-named function that hands the host the plug-in's version and its two factories;
 * the static table stays valid while the library is loaded.
 */
#include "engine/media/plugin/MediaPlugin.h"

namespace engine::mediaplugin {
Video* NewFfmpegVideo();
Capture* NewOpenCvCapture();
}  // namespace engine::mediaplugin

extern "C" __attribute__((visibility("default"))) const engine::mediaplugin::Api* vta_media_plugin_api() {
  static const engine::mediaplugin::Api api{engine::mediaplugin::kVersion, &engine::mediaplugin::NewFfmpegVideo,
                                            &engine::mediaplugin::NewOpenCvCapture};
  return &api;
}
