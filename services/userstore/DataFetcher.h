#pragma once
// Fetch and parse: runs a service request, or loads a URL's text through the resource cache, parses the
// answer on a worker thread and hands the parser (with its Json and Result) to the finish callback on the
// main thread. The parser must not touch scene objects, stores or the dispatcher.
//
//   DataFetcher<std::vector<Country>> fetcher;
//   fetcher.Fetch(std::make_shared<SvCountryList>(), std::make_shared<CountryParser>(),
//                 [](std::shared_ptr<IParse<std::vector<Country>>> parser) { ... }, [] { ... });
//   fetcher.Fetch("https://example.test/countries.json", std::make_shared<CountryParser>(), ..., ...);

#include <functional>
#include <memory>
#include <string>

#include "framework/Toolkit/RoutineRunner.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/BaseServiceRequest.h"
#include "services/IParse.h"
#include "services/ServiceManager.h"

namespace vta {

template <class T>
class DataFetcher {
 public:
  using Parser = std::shared_ptr<IParse<T>>;
  using FinishCallback = std::function<void(Parser)>;
  using FailCallback = std::function<void()>;

  FinishCallback m_OnRunFinishedCallback;
  FailCallback m_OnFailedCallback;
  Parser m_Parser;

  // Loads the URL's text through the resource cache (memory, disk, then the network), as the host's
  // download gives it, and parses it; onFailed (when given) is called when the cache gives up on the URL,
  // and also when there is no host to download it.
  void Fetch(const std::string& url, Parser parser, FinishCallback onFinished, FailCallback onFailed) {
    m_Parser = std::move(parser);
    m_OnRunFinishedCallback = std::move(onFinished);
    const VTExternal::VT_EI_DownloadResource& download = VTExternal::VTExternalInterface::Instance().DownloadResource;
    if (!download) {
      if (onFailed) onFailed();
      return;
    }
    download(
        url, VTExternal::ResourceType::TEXT,
        [parser = m_Parser, onFinished = m_OnRunFinishedCallback](uint64_t, VTExternal::HostObject resource) {
          const std::string* text = std::any_cast<std::string>(&resource);
          ParseOnWorker(parser, text ? *text : std::string(), onFinished);
        },
        [onFailed = std::move(onFailed)](uint64_t) {
          if (onFailed) onFailed();
        },
        nullptr);
  }

  // Sends the request through the routine runner. A canceled request calls nothing; code 200 parses the
  // body and calls onFinished with the parser; code 481 calls onFinished with none; any other code calls
  // onFailed (when given).
  void Fetch(ServiceRequestPtr request, Parser parser, FinishCallback onFinished, FailCallback onFailed) {
    m_OnFailedCallback = std::move(onFailed);
    m_Parser = std::move(parser);
    m_OnRunFinishedCallback = std::move(onFinished);
    ServiceManager* client = ServiceManager::Instance();
    if (!client || !request) return;
    RoutineRunner::Run<ServiceRequestPtr>(
        client->GetService(std::move(request)),
        [parser = m_Parser, onFinished = m_OnRunFinishedCallback, onFailed = m_OnFailedCallback](ServiceRequestPtr done) {
          if (!done) return;
          switch (done->ResponseCode()) {
            case 200: ParseOnWorker(parser, done->Body(), onFinished); break;
            case 481:
              if (onFinished) onFinished(nullptr);
              break;
            default:
              if (onFailed) onFailed();
              break;
          }
        });
  }

  // Parses `text` with `parser` on a worker thread, then calls onFinished(parser) on the main thread.
  static void ParseOnWorker(Parser parser, std::string text, FinishCallback onFinished) {
    if (!parser) {
      if (onFinished) onFinished(nullptr);
      return;
    }
    RoutineRunner::RunAsync<Parser>(
        std::function<Parser()>([parser, text = std::move(text)] {
          parser->Json = text;
          parser->Result = parser->Parse(text);
          return parser;
        }),
        std::function<void(Parser)>([onFinished](Parser parsed) {
          if (onFinished) onFinished(std::move(parsed));
        }));
  }
};

}  // namespace vta
