#pragma once
// What the ad facade asks of the ad settings component. The component implements it, and
// AdManagers::Config() finds it.

namespace game {

class AdsConfigManagerApi {
  public:
    virtual ~AdsConfigManagerApi() = default;
    /// Whether the no-internet panel is in use.
    virtual bool CheckInternet() = 0;
    /// Starts the connection watch.
    virtual void CheckNetworkConnection() = 0;
};

}  // namespace game
