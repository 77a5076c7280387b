#pragma once
// How the main menu finds the long-lived feature managers it opens: the races, the master pass and
// the trophy league. Each lookup stands for that manager's static Instance (the registered one, or
// none). Until a feature's own code installs its lookup, or while it finds nothing, the menu takes
// its no-manager branches: the race button stays hidden and the other openings do nothing.

#include <functional>

namespace game {

/// The kind of race running now.
enum class RaceType : int { None = 0, Balloon = 1, Screw = 2 };

class RaceManagerApi {
  public:
    virtual ~RaceManagerApi() = default;
    /// The level (of NormalLevelNumber) from which races open.
    virtual int unlockAfterLevel() const = 0;
    virtual void EnableRacePanels(bool enable) = 0;
    virtual RaceType GetRaceType() = 0;
    virtual bool IsRaceFinished() = 0;
    virtual bool isRaceFailed() = 0;
};

class MasterPassApi {
  public:
    virtual ~MasterPassApi() = default;
    virtual int requiredLevelTounlock() const = 0;
    virtual void EnableMasterPassPanel(bool enable, bool fromLevelEnd) = 0;
};

class TrophyLeagueApi {
  public:
    virtual ~TrophyLeagueApi() = default;
    virtual int requiredLevelToUnlock() const = 0;
    /// The league's menu button was pressed at or above the requirement.
    virtual void LeagueMenuBtn() = 0;
    /// Whether the player has joined the running league.
    virtual bool IsLeagueStarted() = 0;
};

class MenuFeatures {
  public:
    using RaceLookup = std::function<RaceManagerApi*()>;
    using MasterPassLookup = std::function<MasterPassApi*()>;
    using TrophyLeagueLookup = std::function<TrophyLeagueApi*()>;

    /// The manager, or nullptr when there is none.
    static RaceManagerApi* Race();
    static MasterPassApi* MasterPass();
    static TrophyLeagueApi* TrophyLeague();

    /// Installed by each manager's own code (or a test); an empty function removes the lookup.
    static void SetRaceLookup(RaceLookup lookup);
    static void SetMasterPassLookup(MasterPassLookup lookup);
    static void SetTrophyLeagueLookup(TrophyLeagueLookup lookup);
};

}  // namespace game
