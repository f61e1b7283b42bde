/*
 * Declares a std::function type for each kind of host request and gathers the slots for them in a
 * single shared object. The host gets that object through Instance and assigns its functions;
 * modules reach the same object and call the slots, and later answers come back through the
 * callbacks they pass in. ForEachOperation pairs each slot with its name, so that code such as
 * Clear can treat them all in one pass. A slot must be filled before it is called, since calling
 * an empty std::function throws std::bad_function_call.
 */
#pragma once
// The host interface: everything a content module may ask of the app that hosts it. Its public fields are
// operations that the host fills at start-up and modules call; an empty field tests false, so a caller can
// tell an operation that no host provided from one that it did. The fields are never cleared while the
// app runs; a later assignment replaces an operation (nothing is chained).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/screen/ScreenOrientation.h"
#include "engine/math/Math.h"
#include "framework/VTExternal/DrawingCategory.h"
#include "framework/VTExternal/ExternalVideoItem.h"
#include "framework/VTExternal/HostObject.h"
#include "framework/VTExternal/RequestPermissionType.h"
#include "framework/VTExternal/ResourceType.h"
#include "framework/VTExternal/VTAppContextData.h"

namespace engine {
// Declarations are enough here because the signatures only pass pointers to these two types; code
// that uses their members needs the full definitions.
class Component;
class Text;
}

namespace VTExternal {

// An operation without arguments and without result.
using Callback = std::function<void()>;
// A text element on screen.
using TextElement = engine::Text;

// Callbacks handed to the operations.
using VT_EI_OnQRScanSuccess = std::function<void(const std::string& code)>;
using ResourceCallback = std::function<void(uint64_t id, HostObject resource)>;
using FailureCallback = std::function<void(uint64_t id)>;
using ProgressCallback = std::function<void(uint64_t id, float progress)>;

// Operation types.
using VT_EI_Delegate = std::function<void()>;
using VT_EI_ManageStarsDelegate = std::function<void(int amount, const std::string& reason)>;
using VT_EI_GetStarsDelegate = std::function<int()>;
using VT_EI_CloseContent = std::function<void(const std::string& gameData)>;
using VT_EI_GetAppContextDelegate = std::function<VTAppContextData()>;
using VT_EI_QRServiceDelegate =
    std::function<void(Callback onExit, VT_EI_OnQRScanSuccess onScanSuccessExit, Callback onPermissionDenied)>;
using VT_EI_VideoServiceDelegate =
    std::function<void(const std::vector<ExternalVideoItem>& videoList, bool loop, Callback onExit)>;
using VT_EI_VideoServiceWithNameDelegate = std::function<void(
    const std::vector<ExternalVideoItem>& videoList, const std::string& playListName, bool loop, Callback onExit)>;
using VT_EI_ARServiceDelegate = std::function<void(Callback onExit)>;
using VT_EI_TrackAnalyticsEventDelegate = std::function<void(
    const std::string& category, const std::string& action, const std::string& label, std::optional<int> value)>;
using VT_EI_TrackAnalyticsScreenDelegate = std::function<void(const std::string& screeName)>;
using VT_EI_OpenAvatarDelegate = std::function<void(Callback onShow, engine::Component* caller,
                                                    const std::string& layerName,
                                                    engine::ScreenOrientation curOrientation)>;
using VT_EI_ChangeAvatarStarDelegate = std::function<void(int amount, engine::Vector3 pos, const std::string& reason,
                                                          engine::Component* caller, Callback onComplete)>;
using VT_EI_PingAvatarStarDelegate = std::function<void()>;
using VT_EI_IsAvatarShowing = std::function<bool()>;
using VT_EI_OpenScene =
    std::function<void(const std::string& sceneName, Callback onFinish, bool hideTransisitionAnimation)>;
using VT_EI_ClearMemory = std::function<void()>;
using VT_EI_SetScreenOrientation = std::function<void(engine::ScreenOrientation orientation)>;
using VT_EI_GetLocalizedString = std::function<std::string(const std::string& key, const std::string& langCode)>;
using VT_EI_LoadResource = std::function<HostObject(const std::string& resourceName)>;
using VT_EI_LoadResourceAsync =
    std::function<void(const std::string& resourceName, std::function<void(HostObject)> onLoaded)>;
using VT_EI_RequestPermission =
    std::function<void(RequestPermissionType permissionType, Callback onAccepted, Callback onDenied)>;
using VT_EI_CloseAndUnloadAvatar = std::function<void()>;
using VT_EI_DownloadResource =
    std::function<void(const std::string& url, ResourceType rType, ResourceCallback rCallback,
                       FailureCallback fCallback, ProgressCallback pCallback)>;
using VT_EI_BoolDelegate = std::function<bool(bool value)>;
using VT_EI_SaveImageToGallery = std::function<void(const std::string& imagePath)>;
using VT_EI_GetAlbumStoragePath = std::function<std::string(const std::string& albumName)>;
using VT_EI_SaveChildDrawing =
    std::function<void(DrawingCategory cat, const std::string& drawingPath, const std::string& token)>;
using VT_EI_GetChildDrawings = std::function<std::vector<std::string>(DrawingCategory cat)>;
using VT_EI_OpenDrawing = std::function<void(DrawingCategory cat, const std::string& drawingName)>;
using VT_EI_StringDelegate = std::function<void(const std::string& code)>;
using VT_EI_SetText = std::function<void(TextElement* textElement, const std::string& text)>;

// Look a slot up again for each call instead of keeping a copy of it: a copied std::function also
// copies what it captured, and Clear does not reach that copy.
class VTExternalInterface {
 public:
  // The one interface of the process, created empty on first use; never replaced. Its operations are
  // emptied when the engine that was running while they were set ends.
  static VTExternalInterface& Instance();

  // A second object would keep its own set of the installed functions, which Clear on the shared
  // one would not empty.
  VTExternalInterface(const VTExternalInterface&) = delete;
  VTExternalInterface& operator=(const VTExternalInterface&) = delete;

  // The operations, in their fixed order.
  VT_EI_ManageStarsDelegate UseStars;                     // 1
  // Has the same type as UseStars, so a function assigned to the wrong one of the two still
  // compiles.
  VT_EI_ManageStarsDelegate AddStars;                     // 2
  VT_EI_GetStarsDelegate GetStars;                        // 3
  VT_EI_CloseContent CloseExternalApp;                    // 4
  // The record is returned by value, so its strings belong to the caller, but a Payload that holds
  // a std::shared_ptr still shares its object with the host.
  VT_EI_GetAppContextDelegate GetAppContext;              // 5
  VT_EI_QRServiceDelegate OpenQRService;                  // 6
  // The list arrives by const reference, so a function that goes on using it after returning must
  // copy the items it needs.
  VT_EI_VideoServiceDelegate OpenVideoService;            // 7
  VT_EI_VideoServiceWithNameDelegate OpenVideoServiceWithName;  // 8
  VT_EI_ARServiceDelegate OpenARService;                  // 9
  // An empty value means that no number was given, which differs from passing 0.
  VT_EI_TrackAnalyticsEventDelegate TrackAnalyticsEvent;  // 10
  VT_EI_TrackAnalyticsScreenDelegate TrackAnalyticsScreen;  // 11
  VT_EI_OpenAvatarDelegate OpenAvatar;                    // 12 (retired)
  VT_EI_ChangeAvatarStarDelegate AddStarsAvatar;          // 13 (retired)
  VT_EI_ChangeAvatarStarDelegate UseStarsAvatar;          // 14 (retired)
  VT_EI_PingAvatarStarDelegate PingAvatarStars;           // 15 (retired)
  VT_EI_IsAvatarShowing IsAvatarShowing;                  // 16 (retired)
  VT_EI_Delegate CloseAvatar;                             // 17 (retired)
  VT_EI_OpenScene OpenScene;                              // 18
  VT_EI_ClearMemory ClearMemory;                          // 19
  VT_EI_SetScreenOrientation SetScreenOrientation;        // 20
  VT_EI_GetLocalizedString GetLocalizedString;            // 21
  // The result is untyped: HostObjectAs<T> gives the object only when the std::any holds exactly a
  // std::shared_ptr<T>, so asking for a base class of the stored type yields null.
  VT_EI_LoadResource LoadResource;                        // 22
  VT_EI_LoadResourceAsync LoadResourceAsync;              // 23
  VT_EI_RequestPermission RequestPermission;              // 24
  VT_EI_CloseAndUnloadAvatar CloseAndUnloadAvatar;        // 25 (retired)
  // Nothing is returned, so the caller first sees the id of its download in one of the callbacks.
  VT_EI_DownloadResource DownloadResource;                // 26
  VT_EI_BoolDelegate ToggleLoadingSpinner;                // 27
  VT_EI_Delegate OpenPlanet;                              // 28
  VT_EI_Delegate OpenRetiredModule;                       // 29 (retired)
  VT_EI_SaveImageToGallery SaveImageToGallery;            // 30
  VT_EI_GetAlbumStoragePath GetAlbumStoragePath;          // 31
  VT_EI_SaveChildDrawing SaveDrawing;                     // 32 (retired)
  VT_EI_GetChildDrawings GetDrawings;                     // 33 (retired)
  VT_EI_OpenDrawing OpenDrawingMode;                      // 34
  VT_EI_StringDelegate UpdateContentGameData;             // 35
  // The element is passed as a raw pointer, which does not keep it alive; a function that stores
  // it for later must make sure that it still exists.
  VT_EI_SetText SetLiteralText;                           // 36

  // Calls visit(name, field) for every operation, in the order above.
  template <class F>
  void ForEachOperation(F&& visit) {
    // A new slot needs a line here as well as its field: without one, Clear would leave it filled
    // after the engine ended, still holding what it captured. The name is plain text, so the
    // compiler does not check that it matches the field. Each field is passed as an lvalue that
    // the visitor may assign, and as the types differ the visitor must be generic, such as a
    // lambda with an auto& parameter.
    visit("UseStars", UseStars);
    visit("AddStars", AddStars);
    visit("GetStars", GetStars);
    visit("CloseExternalApp", CloseExternalApp);
    visit("GetAppContext", GetAppContext);
    visit("OpenQRService", OpenQRService);
    visit("OpenVideoService", OpenVideoService);
    visit("OpenVideoServiceWithName", OpenVideoServiceWithName);
    visit("OpenARService", OpenARService);
    visit("TrackAnalyticsEvent", TrackAnalyticsEvent);
    visit("TrackAnalyticsScreen", TrackAnalyticsScreen);
    // Retired operations are visited like the others, so Clear also empties a function installed
    // in one of them.
    visit("OpenAvatar", OpenAvatar);
    visit("AddStarsAvatar", AddStarsAvatar);
    visit("UseStarsAvatar", UseStarsAvatar);
    visit("PingAvatarStars", PingAvatarStars);
    visit("IsAvatarShowing", IsAvatarShowing);
    visit("CloseAvatar", CloseAvatar);
    visit("OpenScene", OpenScene);
    visit("ClearMemory", ClearMemory);
    visit("SetScreenOrientation", SetScreenOrientation);
    visit("GetLocalizedString", GetLocalizedString);
    visit("LoadResource", LoadResource);
    visit("LoadResourceAsync", LoadResourceAsync);
    visit("RequestPermission", RequestPermission);
    visit("CloseAndUnloadAvatar", CloseAndUnloadAvatar);
    visit("DownloadResource", DownloadResource);
    visit("ToggleLoadingSpinner", ToggleLoadingSpinner);
    visit("OpenPlanet", OpenPlanet);
    visit("OpenRetiredModule", OpenRetiredModule);
    visit("SaveImageToGallery", SaveImageToGallery);
    visit("GetAlbumStoragePath", GetAlbumStoragePath);
    visit("SaveDrawing", SaveDrawing);
    visit("GetDrawings", GetDrawings);
    visit("OpenDrawingMode", OpenDrawingMode);
    visit("UpdateContentGameData", UpdateContentGameData);
    visit("SetLiteralText", SetLiteralText);
  }
  // Empties every operation.
  void Clear();

 private:
  // Being nested, it may call the private constructor below. Its destructor runs Clear when the
  // engine's state ends, while the interface object itself lives on: references from Instance stay
  // valid, but the slots must be filled again for the next engine.
  struct ClearWithEngine;
  // Private, so that outside code cannot make a second interface whose slots the host never fills.
  VTExternalInterface() = default;
};

}  // namespace VTExternal
