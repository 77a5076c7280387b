#pragma once
/// The push-messaging service as the game sees it: two notifications it can subscribe to. A
/// binding to a real service can replace the stand-in.

#include <functional>
#include <map>
#include <string>

namespace engine {

struct TokenReceivedEventArgs {
    /// The registration token of this installation.
    std::string Token;
};

struct MessageReceivedEventArgs {
    std::string From;
    std::map<std::string, std::string> Data;
};

class MessagingService {
  public:
    virtual ~MessagingService() = default;
    using TokenHandler = std::function<void(const void* sender, const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(const void* sender, const MessageReceivedEventArgs&)>;
    /// Main thread. The handler is kept for the rest of the process.
    virtual void SubscribeTokenReceived(TokenHandler handler) = 0;
    virtual void SubscribeMessageReceived(MessageHandler handler) = 0;
};

/// The service the game talks to: the one installed with SetMessaging, else a built-in stand-in.
MessagingService& Messaging();
/// Installs `service` (the caller keeps ownership); nullptr goes back to the built-in stand-in.
void SetMessaging(MessagingService* service);

}  // namespace engine
