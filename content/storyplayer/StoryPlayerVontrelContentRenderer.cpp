/*
 * Carries a story from the app's content payload to the story player and its progress back to the
 * database. Start reads the parameters and LoadStory asks the cache for the text; OnStoryLoaded
 * parses it and renders it with settings and earlier progress, while failures on the way go to
 * OnStoryFailed. After rendering, ExitWatch polls the navigation store until the reader leaves,
 * then saves and closes the module. m_Params ties the steps together: its address locates the
 * story and its id is the key of the progress.
 */
#include "content/storyplayer/StoryPlayerVontrelContentRenderer.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <exception>
#include <map>
#include <memory>

#include "content/manager/AppServiceManager.h"
#include "content/manager/ContentManager.h"
#include "content/cache/CacheManager.h"
#include "content/storyplayer/StoryPlayerDatabase.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "appbase/localization/Locale.h"
#include "services/accounts/User.h"
#include "storyplayer/navigation/StoryNavigationStore.h"

namespace vta {
namespace {

// The characters pass through unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The story parameters of a payload: the record itself or a shared pointer to one.
std::optional<StoryPlayerParams> ParamsOf(const std::any& payload) {
  // any_cast matches the exact type only, so the pointer to const needs a case of its own below. A
  // null pointer inside the payload falls through to "no parameters".
  if (const auto* params = std::any_cast<StoryPlayerParams>(&payload)) return *params;
  if (const auto* shared = std::any_cast<std::shared_ptr<StoryPlayerParams>>(&payload))
    if (*shared) return **shared;
  if (const auto* shared = std::any_cast<std::shared_ptr<const StoryPlayerParams>>(&payload))
    if (*shared) return **shared;
  return std::nullopt;
}

}  // namespace

void StoryPlayerVontrelContentRenderer::Start() { StartCoroutine(StartRoutine()); }

engine::Routine StoryPlayerVontrelContentRenderer::StartRoutine() {
  std::any payload;
  // Without a manager the payload stays empty, ParamsOf finds nothing and no story is loaded.
  if (ContentManager* manager = ContentManager::Instance()) payload = manager->GetPayload(ContentType::StoryPlayer);
  if (std::optional<StoryPlayerParams> params = ParamsOf(payload)) {
    m_Params = std::move(params);
    if (!m_Params->StoryURL.empty()) LoadStory();
  }
  m_WasBackButtonPressed = false;
  co_return;
}

void StoryPlayerVontrelContentRenderer::LoadStory() {
  CacheManager* cache = CacheManager::Instance();
  if (!cache) {
    OnStoryFailed();
    return;
  }
  // The answer may come after this component is gone, so the callbacks hold a reference they check
  // and not a bare `this`.
  engine::Ref<StoryPlayerVontrelContentRenderer> self(this);
  cache->LoadResource(
      m_Params->StoryURL, VTExternal::ResourceType::TEXT,
      [self](uint64_t, VTExternal::HostObject resource) {
        StoryPlayerVontrelContentRenderer* renderer = self.Get();
        if (!renderer) return;
        if (const auto* text = std::any_cast<std::string>(&resource)) {
          renderer->OnStoryLoaded(*text);
        } else {
          engine::Log::Error("[StoryPlayer] The story " + renderer->m_Params->StoryURL + " did not come as text");
          renderer->OnStoryFailed();
        }
      },
      [self](uint64_t) {
        if (StoryPlayerVontrelContentRenderer* renderer = self.Get()) renderer->OnStoryFailed();
      },
      nullptr, /*ignoreMemory=*/true);
}

// Reached when there is no cache, the fetch fails, the resource is not text or the document does
// not parse. It opens the play room with an empty payload.
void StoryPlayerVontrelContentRenderer::OnStoryFailed() {
  engine::Guarded([] { ContentManager::OpenContent(ContentType::PlayRoom, "", "", "", std::any()); });
}

void StoryPlayerVontrelContentRenderer::OnStoryLoaded(const std::string& text) {
  Story story;
  try {
    story = ReadStoryDocument(text);
  } catch (const std::exception& e) {
    // A document that does not read is treated like one that could not be fetched.
    engine::Log::Error("[StoryPlayer] The story " + (m_Params ? m_Params->StoryURL : std::string()) +
                       " is not a story document: " + e.what());
    OnStoryFailed();
    return;
  }

  const std::string baseURL = m_Params ? GetParentUriString(m_Params->StoryURL) : std::string();
  vta::StoryPlayerContentRenderer* player = StoryPlayerContentRenderer.Get();
  if (!player) {
    engine::Log::Error("[StoryPlayer] The story scene has no story player to render the story");
    return;
  }
  // Without parameters the story opens at page index 0, with an empty base address and no saved
  // progress.
  player->StoryInitialPageIndex = m_Params ? m_Params->SceneIndex : 0;
  player->StoryBaseURL = baseURL;

  StoryProgress progress = StoryProgress::Empty();
  if (m_Params) {
    progress = StoryPlayerDatabase::Instance().LoadStoryProgress(m_Params->StoryID);
    // A story that was never saved comes back without a milestone list; an empty one is put in so
    // that the player gets a list that is present.
    if (!progress.MilestonesReached) progress.MilestonesReached.emplace();
    // Replaces the name read from the document, so it must happen before Render receives the
    // story.
    story.Name = m_Params->EnglishTitle;
  }

  player->Render(story, BuidStoryPlaySettings(story), progress);
  // Started only after a story was handed to the player, so a failed load never reaches the
  // progress save.
  m_exitWatch = StartCoroutine(ExitWatch());
}

StoryPlaySettings StoryPlayerVontrelContentRenderer::BuidStoryPlaySettings(const Story&) {
  StoryPlaySettings settings;
  std::shared_ptr<User> user = User::Current();
  const Locale* locale = user ? user->GetLocale() : nullptr;
  // With no current user, or a user without a locale, the story falls back to English.
  settings.Language = locale ? GetStoryLanguageFromLocale(*locale) : StoryLanguage::English;
  settings.EventHandler->OnPageStartedLoading = [](int) {};
  settings.EventHandler->OnResourceFailedToLoad = [](const std::string&, const std::string&) {};
  settings.EventHandler->OnOpenAr = [] {
    // Without a denial callback a refusal shows the camera message; consent changes nothing here.
    AppServiceManager::RequestPermission(VTExternal::RequestPermissionType::Camera, [] {}, nullptr);
  };
  return settings;
}

engine::Routine StoryPlayerVontrelContentRenderer::ExitWatch() {
  while (true) {
    // The existence test comes first, so a pass without a store just waits for the next one.
    if (StoryNavigationStore::InstanceExists() &&
        StoryNavigationStore::Instance()->CurrentState == StoryNavigationStore::State::Exit) {
      if (m_Params) {
        const StoryProgress progress = StoryNavigationStore::Instance()->CurrentProgress;
        try {
          StoryPlayerDatabase::Instance().SaveStoryProgress(m_Params->StoryID, progress);
        } catch (const std::exception& e) {
          // The module still closes; the earlier file stays as it was.
          engine::Log::Error("[StoryPlayer] The progress of story " + m_Params->StoryID +
                             " could not be saved: " + e.what());
        }
      }
      // Also runs when the save failed or there were no parameters, so the module closes in each
      // of these cases.
      UserFinishedStory();
      co_return;
    }
    co_yield nullptr;
  }
}

void StoryPlayerVontrelContentRenderer::UserFinishedStory() {
  // Lets the close through once. The flag is set before closing, so a second call that arrives
  // meanwhile returns here; StartRoutine clears it.
  if (m_WasBackButtonPressed) return;
  m_WasBackButtonPressed = true;
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The host's own close callback takes precedence; the content manager closes the module only
  // when none is set.
  if (host.CloseExternalApp) {
    host.CloseExternalApp("");
  } else {
    ContentManager::CloseExternalContent("");
  }
}

StoryLanguage StoryPlayerVontrelContentRenderer::GetStoryLanguageFromLocale(const Locale& locale) {
  return GetStoryLanguageFromCode(locale.LanguageCode());
}

StoryLanguage StoryPlayerVontrelContentRenderer::GetStoryLanguageFromCode(const std::string& languageCode) {
  static const std::map<std::string, StoryLanguage> languages = {
      {"ar", StoryLanguage::Arabic},     {"zh", StoryLanguage::ChineseSimplified},
      {"fr", StoryLanguage::French},     {"de", StoryLanguage::German},
      {"he", StoryLanguage::Hebrew},     {"id", StoryLanguage::Indonesian},
      {"it", StoryLanguage::Italian},    {"ko", StoryLanguage::Korean},
      {"pl", StoryLanguage::Polish},     {"pt", StoryLanguage::BrazilianPortuguese},
      {"ru", StoryLanguage::Russian},    {"es", StoryLanguage::Spanish},
      {"tr", StoryLanguage::Turkish},    {"uk", StoryLanguage::Ukrainian},
      {"cs", StoryLanguage::Czech},      {"sk", StoryLanguage::Slovak},
      {"ro", StoryLanguage::Romanian},
  };
  // The keys are lower case and must match as a whole: "PT" finds BrazilianPortuguese, while a
  // code without a row, such as "nl", gives English.
  auto found = languages.find(Lower(languageCode));
  return found == languages.end() ? StoryLanguage::English : found->second;
}

std::string StoryPlayerVontrelContentRenderer::GetParentUriString(const std::string& address) {
  std::string absolute = address;
  // A rooted file path stands for the file address of that path.
  if (!absolute.empty() && absolute.front() == '/') absolute = "file://" + absolute;
  // Query and fragment are no part of the path.
  const size_t cut = absolute.find_first_of("?#");
  // Must happen before the last slash is looked for, since a slash inside the query would
  // otherwise be taken for a path separator.
  if (cut != std::string::npos) absolute.erase(cut);

  size_t pathStart = 0;
  const size_t schemeEnd = absolute.find("://");
  if (schemeEnd != std::string::npos) {
    // Scheme and host are case-insensitive; their absolute form is lower case.
    const size_t authorityEnd = absolute.find('/', schemeEnd + 3);
    // An address with nothing after the host has an empty path, so scheme and host come back
    // alone. Only the part before pathStart is lowered; the path keeps its case.
    pathStart = authorityEnd == std::string::npos ? absolute.size() : authorityEnd;
    std::transform(absolute.begin(), absolute.begin() + static_cast<std::ptrdiff_t>(pathStart), absolute.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  // The last segment of "/a/b/" is "b/": a trailing slash belongs to it.
  std::string path = absolute.substr(pathStart);
  // Dropping one trailing slash makes "/a/b/" into "/a/b", whose parent is then "/a".
  if (!path.empty() && path.back() == '/') path.pop_back();
  const size_t lastSlash = path.rfind('/');
  // A path without any slash, such as "a.json", has no parent and gives an empty text.
  path = lastSlash == std::string::npos ? std::string() : path.substr(0, lastSlash);
  return absolute.substr(0, pathStart) + path;
}

}  // namespace vta
