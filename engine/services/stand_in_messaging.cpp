/*
 * Stores handlers in subscription order and calls them when a token or message is delivered by
 * hand.
 */
#include "engine/services/stand_in_messaging.hpp"

namespace engine {

void StandInMessaging::SubscribeTokenReceived(TokenHandler handler) {
    // Empty handlers are dropped here, so delivery can call each stored one untested.
    if (handler) m_tokenHandlers.push_back(std::move(handler));
}

void StandInMessaging::SubscribeMessageReceived(MessageHandler handler) {
    if (handler) m_messageHandlers.push_back(std::move(handler));
}

void StandInMessaging::DeliverToken(const TokenReceivedEventArgs& args) {
    const auto handlers = m_tokenHandlers;  // a handler may subscribe again
    for (const auto& h : handlers) h(this, args);
}

void StandInMessaging::DeliverMessage(const MessageReceivedEventArgs& args) {
    // Looping over a copy keeps the iterators valid if a handler subscribes; the new handler first
    // hears the next message.
    const auto handlers = m_messageHandlers;
    for (const auto& h : handlers) h(this, args);
}

}  // namespace engine
