#pragma once
// Fetch and parse: runs a service request, parses the answer's body on a worker thread and hands the
// parser (with its Json and Result) to the finish callback on the main thread. The parser must not touch
// scene objects, stores or the dispatcher.
//
//   DataFetcher<std::vector<Country>> fetcher;
//   fetcher.Fetch(std::make_shared<SvCountryList>(), std::make_shared<CountryParser>(),
//                 [](std::shared_ptr<IParse<std::vector<Country>>> parser) { ... }, [] { ... });

#include <functional>
#include <memory>
#include <string>

#include "framework/Toolkit/RoutineRunner.h"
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
