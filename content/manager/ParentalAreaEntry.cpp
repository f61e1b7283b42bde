/*
 * Opens the parental dashboard behind the parent gate, first letting a pending registration
 * finish; the callbacks given to the user store decide whether a message, the gate or both follow.
 */
#include "content/manager/ParentalAreaEntry.h"

#include "appbase/dialogs/MessageBox.h"
#include "content/manager/ContentManager.h"
#include "services/parental/ParentGate.h"
#include "services/userstore/UserStore.h"

namespace vta {

namespace {

constexpr float kMessageScale = 1.3f;

void GateThenDashboard() {
  // Without a gate nothing opens: the dashboard is reached only from the gate's callback.
  if (ParentGate* gate = ParentGate::Instance()) gate->ShowGate([] { ContentManager::OpenParentalDashboard(); });
}

// Without onOk the message leads nowhere further.
void Message(const std::string& key, MessageBox::Callback onOk = {}) {
  if (MessageBox* box = MessageBox::Instance()) box->ShowMessage(key, std::move(onOk), {}, kMessageScale);
}

}  // namespace

void OpenParentalAreaBehindGate() {
  UserStore* users = UserStore::Instance();
  if (!users || !users->HasPendingRegisteredAccount()) {
    GateThenDashboard();
    return;
  }
  users->BeginLoginAfterRegister([] { Message(UserStore::RegistrationCompleteKey, GateThenDashboard); },
                                 [] { Message("ERROR_MESSAGE_NETWORK_NOT_AVAILABLE"); }, GateThenDashboard);
}

}  // namespace vta
