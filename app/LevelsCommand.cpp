#include "app/LevelsCommand.h"

#include "app/GameBoot.h"

#include "app/ExitCode.h"
#include "engine/World.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/ContentLoader.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"

#include <CLI/CLI.hpp>

namespace app {
namespace {

void PrintSummary(const GameDatabase& db, const std::filesystem::path& folder, std::ostream& out) {
    out << "Content in " << folder.string() << " is valid.\n";
    out << "levels: " << db.glds.size() << " enemy boards\n";
    out << "lines: " << db.championOrigins.size() << "\n";
    for (const auto& origin : db.championOrigins) {
        const bool melee = origin->look.attack.style == AttackStyle::Melee;
        out << "  " << origin->uid << " " << origin->display_name << " ("
            << (melee ? "melee" : "ranged") << "): " << origin->upgradeTree.size()
            << " levels, top " << origin->upgradeTree.back()->GetName() << "\n";
    }
    out << "environments: " << db.environments.size();
    const char* separator = " (";
    for (const auto& environment : db.environments) {
        out << separator << environment->environmentName;
        separator = ", ";
    }
    out << ")\n";
    out << "bonus levels: " << db.bonusLevels.size() << ", after displayed levels";
    separator = " ";
    for (const BonusLevelData& bonus : db.bonusLevels) {
        out << separator << bonus.gameLevel;
        separator = ", ";
    }
    out << "\n";
}

}  // namespace

void LevelsCommand::AddOptions(CLI::App& subcommand) {
    subcommand.add_subcommand("check", "Validate the content folder and print a summary");
    subcommand.require_subcommand(1);
}

int LevelsCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    engine::World world;
    GameDatabase* db = GameBoot::LoadContent(world, options.contentDir, err);
    if (!db)
        return kExitBrokenContent;
    PrintSummary(*db, options.contentDir, out);
    return kExitOk;
}

}  // namespace app
