#pragma once
/// The messaging stand-in: keeps the handlers, and delivers what a test or tool hands it. No
/// message ever arrives on its own: there is no server.

#include <cstddef>
#include <vector>

#include "engine/services/messaging_service.hpp"

namespace engine {

class StandInMessaging : public MessagingService {
  public:
    void SubscribeTokenReceived(TokenHandler handler) override;
    void SubscribeMessageReceived(MessageHandler handler) override;

    std::size_t TokenSubscriberCount() const { return m_tokenHandlers.size(); }
    std::size_t MessageSubscriberCount() const { return m_messageHandlers.size(); }
    /// Calls every handler of that notification, in subscription order, as the service would.
    void DeliverToken(const TokenReceivedEventArgs& args);
    void DeliverMessage(const MessageReceivedEventArgs& args);

  private:
    std::vector<TokenHandler> m_tokenHandlers;
    std::vector<MessageHandler> m_messageHandlers;
};

/// The installed messaging service when it is a stand-in, else nullptr.
StandInMessaging* MessagingStandIn();

}  // namespace engine
