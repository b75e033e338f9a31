#include "app/StrengthRun.h"

#include <fmt/format.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>
#include <system_error>

#include "app/AppOptions.h"
#include "app/GameBoot.h"
#include "app/ScratchFolder.h"
#include "app/WorkerPool.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/tools/PlayerEconomy.h"
#include "game/tools/StrengthFamily.h"
#include "game/tools/StrengthSearch.h"
#include "scenes/FightRunner.h"

namespace app {
namespace {

// How a level's answer starts when its fights could not be run.
constexpr std::string_view kErrorAnswer = "error: ";

// What the level list says, read before any worker starts.
struct Content {
    std::vector<std::string> glds;
    int fuzzleTop = 1;
    int tinboltTop = 1;
};

std::optional<Content> ReadContent(const AppOptions& options, std::string& error) {
    // The world goes before the workers fork: a live one would answer their singletons.
    engine::World world;
    std::ostringstream err;
    GameDatabase* db = GameBoot::LoadContent(world, options.contentDir, err);
    if (!db) {
        error = err.str();
        if (!error.empty() && error.back() == '\n')
            error.pop_back();
        return std::nullopt;
    }
    Content content;
    content.glds = db->glds;
    content.fuzzleTop = static_cast<int>(db->championOrigins[0]->upgradeTree.size());
    content.tinboltTop = static_cast<int>(db->championOrigins[1]->upgradeTree.size());
    return content;
}

// A world started as `sim` starts its own, kept just as sim's is when its fight begins, for
// the fights of one level: each runs in a forked copy and leaves the original untouched. So
// every fight starts from exactly sim's state (a world that had fought before would go on
// with its clocks further on and its pools filled, which can turn a close fight), at the cost
// of a fork instead of a new world, and the new save reaches the disk once, not per fight.
class FightOrigin {
public:
    FightOrigin(const AppOptions& options, const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder, ignored_);
        std::ostringstream err;
        world_ = GameBoot::StartHeadless(ScratchFolder::IsolateIn(options, folder), err);
        if (!world_) {
            error_ = err.str();
            return;
        }
        // The fight's first step: the save holder starts on the empty folder and writes the
        // fresh save there.
        Kelm::SaveLoad::SaveFile();
    }

    // Whether the fight is won; false, with the first failure in Error(), when the copy could
    // not run it.
    bool Won(const scenes::FightSetup& setup) {
        if (!world_)
            return false;
        int result[2];
        if (pipe(result) != 0) {
            Fail(std::string("cannot start a fight: ") + std::strerror(errno));
            return false;
        }
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid < 0) {
            Fail(std::string("cannot start a fight: ") + std::strerror(errno));
            close(result[0]);
            close(result[1]);
            return false;
        }
        if (pid == 0) {
            WorkerPool::EndWithParent(parent);
            close(result[0]);
            const char won =
                scenes::RunFight(*world_, setup).result == scenes::FightReport::Result::Win;
            _exit(write(result[1], &won, 1) == 1 ? 0 : 1);
        }
        close(result[1]);
        char won = 0;
        ssize_t got = 0;
        do
            got = read(result[0], &won, 1);
        while (got < 0 && errno == EINTR);
        close(result[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (got != 1) {
            Fail(WIFSIGNALED(status)
                     ? "a fight was killed by signal " + std::to_string(WTERMSIG(status))
                     : "a fight ended without a result");
            return false;
        }
        return won != 0;
    }
    // The first failure, or empty.
    const std::string& Error() const { return error_; }

private:
    void Fail(std::string why) {
        if (error_.empty())
            error_ = std::move(why);
    }

    std::error_code ignored_;
    std::unique_ptr<engine::World> world_;
    std::string error_;
};

// One level's search, answered as "needed fights largest", with -1 for a level that even the
// strongest board loses, or "error: <reason>".
std::string MeasureLevel(const AppOptions& options, const std::filesystem::path& folder, int level,
                         const std::optional<std::string>& enemy, const StrengthRun& run,
                         const StrengthFamily& family, int guess) {
    // A fight's own chatter (missed targets, analytics waiting) would drown the table.
    const engine::LogLevel logLevel = engine::Log::MinimumLevel();
    engine::Log::SetMinimumLevel(std::max(logLevel, engine::LogLevel::Error));
    std::string answer;
    {
        FightOrigin origin(options, folder);
        const auto fight = [&](int strength, std::uint64_t seed) {
            // A stopped run throws its answer away: the fights left are not worth forking.
            if (run.stop && run.stop())
                return false;
            scenes::FightSetup setup;
            setup.level = level;
            setup.playerBoard = family.Board(strength);
            setup.enemyBoard = enemy;
            setup.seed = seed;
            setup.outcomeOnly = true;
            setup.stop = run.stop;
            return origin.Won(setup);
        };
        const StrengthSearch::Result found =
            StrengthSearch::Weakest(family.Largest(), guess, run.seeds, fight);
        answer = origin.Error().empty() ? fmt::format("{} {} {}", found.needed.value_or(-1),
                                                      found.fights, family.Largest())
                                        : std::string(kErrorAnswer) + origin.Error();
    }
    engine::Log::SetMinimumLevel(logLevel);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return answer;
}

}  // namespace

std::optional<std::vector<LevelStrength>> MeasureStrength(const AppOptions& options,
                                                          const StrengthRun& run,
                                                          std::string& error) {
    const std::optional<Content> content = ReadContent(options, error);
    if (!content)
        return std::nullopt;
    const int count = static_cast<int>(content->glds.size());
    if (run.from < 0 || run.from > run.to || run.to >= count) {
        error = fmt::format("the levels are 0 to {}", count - 1);
        return std::nullopt;
    }
    const std::vector<PlayerEconomy::AtFight> economy = PlayerEconomy::Curve(run.to + 1);
    std::vector<LevelStrength> rows;
    for (int level = run.from; level <= run.to; ++level) {
        LevelStrength row;
        row.level = level;
        const auto replaced = run.enemyBoards.find(level);
        row.estimate = LevelPower::Estimate(replaced != run.enemyBoards.end()
                                                ? replaced->second
                                                : content->glds[static_cast<std::size_t>(level)]);
        row.goldEarned = economy[static_cast<std::size_t>(level)].goldEarned;
        row.affordable = economy[static_cast<std::size_t>(level)].strength;
        rows.push_back(row);
    }

    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        error = "cannot make a temporary data folder";
        return std::nullopt;
    }
    const StrengthFamily family(content->fuzzleTop, content->tinboltTop);
    // Late levels have the fullest boards and take longest, so they go first: the last jobs
    // to start are then the short ones, and no worker is left fighting alone at the end.
    const auto rowOfJob = [&rows](std::size_t job) { return rows.size() - 1 - job; };
    const WorkerPool::Job job = [&](int index) {
        const LevelStrength& row = rows[rowOfJob(static_cast<std::size_t>(index))];
        const auto replaced = run.enemyBoards.find(row.level);
        const std::optional<std::string> enemy =
            replaced != run.enemyBoards.end() ? std::optional(replaced->second) : std::nullopt;
        return MeasureLevel(options, scratch.Path() / fmt::format("level-{}", row.level), row.level,
                            enemy, run, family, row.estimate.total);
    };
    WorkerPool pool(run.workers);
    pool.OnProgress(run.progress);
    pool.StopWhen(run.stop);
    pool.NameJobs([&](int index) {
        return fmt::format("level {}", rows[rowOfJob(static_cast<std::size_t>(index))].level);
    });
    const std::optional<std::vector<std::string>> answers =
        pool.Run(static_cast<int>(rows.size()), job, error);
    if (!answers)
        return std::nullopt;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& answer = (*answers)[i];
        LevelStrength& row = rows[rowOfJob(i)];
        std::istringstream fields(answer);
        int needed = -1;
        if (!(fields >> needed >> row.fights >> row.largest)) {
            const std::string_view why = std::string_view(answer).substr(
                answer.rfind(kErrorAnswer, 0) == 0 ? kErrorAnswer.size() : 0);
            error = fmt::format("level {}: {}", row.level, why);
            return std::nullopt;
        }
        if (needed >= 0)
            row.needed = needed;
    }
    return rows;
}

}  // namespace app
