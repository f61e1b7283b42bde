#pragma once
// The substitute host: fills the host interface so that a content module runs without the app, and answers
// GetAppContext with a fixed test context whose save path is
// <persistent data>/ContentManager/<SaveFolder>/ (created on each call).
//
//   VTInterfaceTester::Initialize();
//   VTInterfaceTester::SaveFolder = "PlayRoom";
//
// InstallForPlayRoom() makes the play room call it when it finds no host (and so for the other modules).

#include <string>

#include "framework/VTExternal/VTAppContextData.h"

#include "engine/core/EngineState.h"

namespace vta {

class VTInterfaceTester {
 public:
  // The module's folder name under the save root; empty until a module sets it.
  static inline engine::EngineLocal<std::string> SaveFolder;

  // Installs the stand-alone operations (stars, close, context, QR service, analytics, avatar, scenes,
  // memory, localized strings, permissions) into the host interface.
  static void Initialize();
  // The fixed test context (English, US, the guest child, the save folder).
  static VTExternal::VTAppContextData TestContext();
  // The stars of the stand-alone child.
  static int Stars();
  // The play room installs this host when it runs alone.
  static void InstallForPlayRoom();
  // The painting activities install this host when they run alone.
  static void InstallForPainting();
  // The geography quiz installs this host when it runs alone.
  static void InstallForPlanet();
};

}  // namespace vta
