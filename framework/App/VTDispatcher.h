#pragma once
// The app-wide dispatcher: the stores of the shell, accounts, content, surprises and islands register with
// it under their VTStoreType id and see every action in ascending id order.
//
//   vta::VTDispatcher::Instance().Dispatch(std::make_shared<vta::VTOpenQRContent>(code));

#include "framework/Flux/FluxDispatcher.h"

namespace vta {

class VTDispatcher : public Flux::FluxDispatcher<VTDispatcher> {};

// The AR games' dispatcher class. Built on VTDispatcher's base it shares VTDispatcher's singleton, so
// ARDispatcher::Instance() is the app dispatcher; nothing creates one of its own.
class ARDispatcher : public Flux::FluxDispatcher<VTDispatcher> {};

}  // namespace vta
