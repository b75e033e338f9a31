#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"

class GPMerge;
class GameTutorial;
class UIManager;
class UIResult;
namespace engine {
class Behaviour;
class InputDriver;
class SceneObject;
class World;
}  // namespace engine

// Plays the levels the way a player would, only through the game's own input: follows the
// first-run tutorial's hints (presses its free buy buttons, drags the new champion onto its
// twin), buys while a buy button sells for gold and the board has an empty slot, drags equal
// champions onto each other (highest level first) until no pair is left, presses start, takes
// the plain payout with the result panel's get button and follows the game to the next level
// scene. A bonus-level offer is declined, or accepted with PLAY; on the draw board of a bonus
// level the bot draws the longest path it finds through neighbouring champions. Pop-ups in the
// way are closed with their own buttons, which the bot finds by the names the HUD gives them on
// the pop-up's "Panel": "Close" (new scenery, first merge), "Later" (rate prompt), "Skip",
// "Play" and "Get" (bonus offer). It answers the advertising-consent question (yes when it
// watches advertisements, no otherwise). Skipping advertisements, it watches none but the one
// that the bonus offer's PLAY asks for once the free first bonus level is behind the player, and
// closes each interstitial as soon as it can be closed; watching them, it also buys with the
// rewarded "FREE" button when gold runs short, claims the multiplied payout with a rewarded
// video, and sits through every advertisement to its end. It reads the game and scripts taps and
// drags on the world's InputDriver, one decision whenever the last input has played, so it runs
// the same headless and in a window. Call Step once before every frame of the world.
class AutoPlayer {
public:
    // One fight as the bot played it.
    struct Fight {
        int level = 0;             // the displayed level number (1-based)
        bool won = false;          // a loss replays the level
        std::int64_t gold = 0;     // the player's gold after the payout
        std::string board;         // the player's board string after the payout
        std::uint64_t frames = 0;  // from the level scene's load to the next scene's
        bool draw = false;         // a bonus level on the draw board
    };
    // What the bot answers a bonus-level offer.
    enum class Bonus { Decline, Accept };
    // Whether the bot takes the rewarded paths and sits through advertisements.
    enum class Ads { Skip, Watch };
    // What the advertisements took of a run.
    struct AdTally {
        int shown = 0;       // full-screen advertisements that came on the screen
        int rewards = 0;     // rewarded videos watched to their end
        double seconds = 0;  // real seconds (game seconds of the fixed clock) on the screen
    };

    // Real seconds a level scene may run without reaching the next one before the bot gives up.
    static constexpr double kStuckSeconds = 600;

    // A bot that plays `fights` fights in the world's level scenes.
    AutoPlayer(engine::World& world, int fights, Bonus bonus = Bonus::Decline, Ads ads = Ads::Skip);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Looks at the game and scripts the next input; call once before every world step.
    void Step();
    // True once every fight has been played and the scene after the last one has loaded.
    bool Done() const { return static_cast<int>(fights_.size()) >= wanted_; }
    // True when the current level scene has run for kStuckSeconds of real time without leading
    // to the next one (a fight that never ends, a button the bot cannot reach).
    bool Stuck() const;
    // The fights finished so far, in order.
    const std::vector<Fight>& Fights() const { return fights_; }
    // The displayed level of the fight being played; 0 before the first level scene.
    int Level() const { return level_; }
    // What the bot is waiting for or doing, in a word or two, for a progress line.
    const char* Activity() const { return activity_; }
    // What the advertisements took so far.
    const AdTally& Tally() const { return tally_; }

    // Raised with each fight once the game has moved on to the next scene.
    engine::Event<const Fight&> onFightDone;

private:
    // Follows a full-screen advertisement on the screen: closes it when skipping, else waits for
    // its end. False when none is on the screen.
    bool FollowAdvertisement();
    // Answers the consent question while it is open; false when it is not.
    bool AnswerConsent();
    // Presses a rewarded "FREE" buy button when watching and a video is there; false otherwise.
    bool BuyWithVideo();
    // Takes up a newly loaded level scene and finishes the fight whose payout led to it.
    void EnterScene();
    // True once the level's boards are built and its champions started.
    bool LevelReady() const;
    // True once the last scripted input has played and the pause after it has passed.
    bool InputSettled();
    // The result panel on screen, or nullptr.
    UIResult* ShownResult() const;
    // Presses the get button, or notes the payout once it has been made.
    void TakePayout(UIResult& panel);
    // Presses the offer's decline or play button; false when the offer is not open.
    bool AnswerBonusLevel();
    // Presses the tutorial's free buy button while it is shown; false when none is.
    bool PressTutorialButton();
    // True while the tutorial waits for the first merge (the start button stays hidden).
    bool TutorialWantsMerge() const;
    // On a draw board that has not merged yet, draws its longest path; false otherwise.
    bool DrawPath();
    // Closes an open pop-up that would cover the board; false when none is open.
    bool ClosePopup();
    // Presses the button of this name on an open pop-up's panel; false when the pop-up is not
    // open or has no such button.
    bool PressPopupButton(const engine::SceneObject* popup, const char* button);
    // Presses the cheaper buy button that sells for gold; false when none can be pressed.
    bool Buy();
    // Drags the highest-level champion that has an equal partner onto it; false when no pair.
    bool Merge();
    // Presses the start button; false when it is not shown (the fight has begun).
    bool Start();

    // Taps the centre of a widget on screen; false when it is not shown.
    bool Tap(const engine::Behaviour& widget, const char* activity);
    // Presses on one board point, drags to the other and lets go there.
    void Drag(const glm::vec3& from, const glm::vec3& to);

    engine::World& world_;
    engine::InputDriver& driver_;
    int wanted_;
    Bonus bonus_;
    Ads ads_;
    AdTally tally_;
    bool adOnScreen_ = false;  // a full-screen advertisement was up at the last step
    double adSeenAt_ = 0;      // real time of the last step that saw it
    engine::ListenerToken rewardListener_;
    engine::Ref<GPMerge> mode_;
    engine::Ref<GameTutorial> tutorial_;
    engine::Ref<UIManager> hud_;
    std::uint64_t sceneFrame_ = 0;  // the frame count when the level scene was taken up
    double sceneRealTime_ = 0;      // real time then
    bool inputPlaying_ = false;     // input was scripted and the pause after it is still due
    double pauseEnd_ = 0;           // real time before which the bot makes no new move
    std::optional<Fight> paid_;     // paid out, finished when the next scene loads
    std::vector<Fight> fights_;
    int level_ = 0;  // displayed level of the scene taken up last
    const char* activity_ = "loading";
};
