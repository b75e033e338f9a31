/*
 * Loads a content folder through ContentLoader::Load and checks both outcomes. Three tests read
 * the shipped folder and look at how the database is wired, how champion stats scale and how enemy
 * boards grow. The last test walks a table of cases: for each it copies the folder, applies a
 * breakage, loads the copy into a new headless world and compares the error with expected
 * fragments. Those fragments quote shipped names and numbers, such as 20 levels in a line or a
 * range of 1.2, so a change to the content can need a matching change here.
 */
#include "game/gameplay/ContentLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/AudioClip.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"
#include "support/HeadlessWorld.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The build supplies this path as a macro. The tests only read the folder; whatever has to be
// edited goes through ContentCopy.
const fs::path kShipped = FUZZBOLT_SOURCE_CONTENT_DIR;

// A file that cannot be opened gives an empty string, not an error, so a wrong file name shows up
// later, for instance as a parse exception in EditJson.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Worth of a board string in level-1 champions: a level-L champion is 2^(L-1) of them.
long long BoardWorth(const std::string& board) {
    long long worth = 0;
    // The bound leaves out an incomplete group at the end, so a full board of 45 characters gives
    // exactly 15 slots.
    for (size_t i = 0; i + 3 <= board.size(); i += 3) {
        const int level = std::stoi(board.substr(i + 1, 2));
        worth += level > 0 ? 1LL << (level - 1) : 0;
    }
    return worth;
}

// A copy of the shipped content in a temporary folder, to break one thing at a time.
class ContentCopy {
public:
    // temp_ is constructed before this body runs, so Dir() already has a folder to point into. The
    // copy creates "content" inside it and takes subfolders such as champions along.
    ContentCopy() { fs::copy(kShipped, Dir(), fs::copy_options::recursive); }

    fs::path Dir() const { return temp_ / "content"; }

    // Works on the text now in the copy, so several edits to the same file add up. The file must
    // still be valid JSON when this is called, or the parse throws before the edit runs.
    void EditJson(const std::string& file, const std::function<void(json&)>& edit) const {
        json value = json::parse(ReadText(Dir() / file));
        edit(value);
        Write(file, value.dump(2));
    }
    void Write(const std::string& file, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the loader opens the file.
        std::ofstream(Dir() / file, std::ios::trunc) << text;
    }
    // Replaces line `number` (1-based) of levels.txt.
    void SetLevelLine(int number, const std::string& text) const {
        // The whole file is read before Write truncates it. A number past the last line replaces
        // nothing and leaves the levels as they were.
        std::istringstream in(ReadText(Dir() / "levels.txt"));
        std::string out;
        int current = 0;
        // The counter goes up before the comparison, which makes the first line number 1, the same
        // counting the loader's messages use.
        for (std::string line; std::getline(in, line);)
            out += (++current == number ? text : line) + "\n";
        Write("levels.txt", out);
    }

private:
    testing_support::TempDir temp_;
};

// Follows the links between database, lines and levels in both directions, because code that walks
// an upgrade chain relies on prevUpgrade and nextUpgrade agreeing with the order of the tree.
TEST(ContentLoader, TheShippedContentLoadsWiredTogetherAsTheGameExpects) {
    testing_support::HeadlessWorld headless;
    std::string error;
    GameDatabase* db = ContentLoader::Load(headless.World(), kShipped, error);
    // An assertion, not an expectation: everything below dereferences db. The loader's own message
    // is printed as the reason.
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(GameDatabase::Instance(), db);

    ASSERT_EQ(db->championOrigins.size(), 2u);
    const char* prefixes[] = {"Fuzzle", "Tinbolt"};
    for (size_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(prefixes[line]);
        const ChampionOrigin& origin = *db->championOrigins[line];
        // The uid is the line's index written as text, "0" and "1". The broken-copy test below
        // shows that a mismatch is refused.
        EXPECT_EQ(origin.uid, std::to_string(line));
        const auto& tree = origin.upgradeTree;
        // Stopping here on a short tree also protects the front() and back() calls that follow,
        // which need at least one level.
        ASSERT_GE(tree.size(), 20u);
        EXPECT_EQ(origin.init_champion, tree.front());
        EXPECT_EQ(tree.front()->prevUpgrade, nullptr);
        EXPECT_EQ(tree.back()->nextUpgrade, nullptr);
        for (size_t k = 0; k < tree.size(); ++k) {
            const ChampionData& data = *tree[k];
            // The stored "has_merged_{0}" flags are keyed by these names.
            EXPECT_EQ(data.GetName(), fmt::format("{}_{:02}", prefixes[line], k + 1));
            EXPECT_EQ(data.origin, &origin);
            EXPECT_FALSE(data.champTemplate) << "templates are the scene builder's job";
            // The last level has no successor, so it is left out of the pair check; its null
            // nextUpgrade was checked above.
            if (k + 1 < tree.size()) {
                EXPECT_EQ(data.nextUpgrade, tree[k + 1]);
                EXPECT_EQ(tree[k + 1]->prevUpgrade, &data);
            }
        }
    }
    // The position decides the role: index 0 is the melee line and index 1 the ranged one. The
    // stat test below picks its two trees by the same indices.
    EXPECT_EQ(db->championOrigins[0]->look.attack.style, AttackStyle::Melee);
    EXPECT_EQ(db->championOrigins[1]->look.attack.style, AttackStyle::Ranged);
    EXPECT_NE(db->championOrigins[1]->look.attack.projectile, ProjectileKind::None);

    EXPECT_GE(db->glds.size(), 100u);
    ASSERT_GE(db->environments.size(), 4u);
    for (const auto& environment : db->environments)
        EXPECT_FALSE(environment->scenery.props.empty()) << environment->environmentName;
    ASSERT_FALSE(db->bonusLevels.empty());
    // Both sounds must exist before Length() is called on one of them.
    ASSERT_TRUE(db->winSound && db->loseSound);
    EXPECT_GT(db->winSound->Length(), 0.f);
    EXPECT_NE(db->winSound, db->loseSound);
    // "#3ddc5aff": the hex pairs land in r, g, b, a.
    EXPECT_FLOAT_EQ(db->playerHPColor.g, 0xdc / 255.f);
    EXPECT_FLOAT_EQ(db->playerHPColor.a, 1.f);
}

// Checks balance, not loading: merging two champions must be worth about as much as keeping both,
// otherwise merging would be pointless or the only sensible move.
TEST(ContentLoader, TheShippedStatsDoubleTheWorthOfAChampionPerLevel) {
    testing_support::HeadlessWorld headless;
    std::string error;
    GameDatabase* db = ContentLoader::Load(headless.World(), kShipped, error);
    ASSERT_NE(db, nullptr) << error;
    const auto& melee = db->championOrigins[0]->upgradeTree;
    const auto& ranged = db->championOrigins[1]->upgradeTree;
    // Duel power is damage rate times health; one level up must be about two champions below
    // it, which takes a factor between 3 (they strike one after another) and 4 (together).
    for (const auto* tree : {&melee, &ranged}) {
        for (size_t k = 0; k + 1 < tree->size(); ++k) {
            // Converting damage first makes the whole product a double. Doubling damage and health
            // at an unchanged attack speed gives 2 * 2 = 4, which is inside the accepted band of 3
            // to 5.
            auto power = [&](size_t i) {
                const ChampionData& d = *(*tree)[i];
                return double(d.damage) * d.hp * d.atkSpeed;
            };
            const double ratio = power(k + 1) / power(k);
            EXPECT_GE(ratio, 3.0) << (*tree)[k + 1]->GetName();
            EXPECT_LE(ratio, 5.0) << (*tree)[k + 1]->GetName();
        }
    }
    // Stops at the shorter tree, since the two lines are compared level against level. The two
    // range bands, 1 to 1.5 and 4 to 6, do not overlap, and melee makes up for its short reach
    // with more health.
    for (size_t k = 0; k < std::min(melee.size(), ranged.size()); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_GE(melee[k]->atkRange, 1.f);
        EXPECT_LE(melee[k]->atkRange, 1.5f);
        EXPECT_GE(ranged[k]->atkRange, 4.f);
        EXPECT_LE(ranged[k]->atkRange, 6.f);
        EXPECT_GT(melee[k]->hp, ranged[k]->hp);
    }
}

TEST(ContentLoader, TheShippedEnemyBoardsGrowStrongerSceneryBySceneryAsTheEconomyDoes) {
    testing_support::HeadlessWorld headless;
    std::string error;
    GameDatabase* db = ContentLoader::Load(headless.World(), kShipped, error);
    ASSERT_NE(db, nullptr) << error;
    // Starting from zero lets the first block pass, as a board's worth cannot be negative.
    long long previous = 0;
    // Compares sums of ten levels, so a single easier level within a block is allowed. An
    // incomplete block at the end is left out: 107 levels would give ten blocks.
    for (size_t start = 0; start + 10 <= db->glds.size(); start += 10) {
        long long block = 0;
        for (size_t i = start; i < start + 10; ++i)
            block += BoardWorth(db->glds[i]);
        EXPECT_GE(block, previous) << "levels " << start + 1 << " to " << start + 10;
        previous = block;
    }
    // The first fight is won with the starting champion alone.
    EXPECT_EQ(BoardWorth(db->glds[0]), 1);
}

// Checks the error text closely because it is what a content author gets to see: it has to lead to
// the file, the entry and the broken rule. A refused load must also leave no assets behind in the
// world.
TEST(ContentLoader, ABrokenCopyIsRejectedWithTheFileTheEntryAndTheRuleAndMakesNoAsset) {
    // One row of the table: a label for the failure trace, the edit to a fresh copy, and the
    // fragments that must all occur in the resulting error, in whatever order.
    struct Case {
        const char* what;
        std::function<void(const ContentCopy&)> breakIt;
        std::vector<std::string> errorHas;
    };
    const Case cases[] = {
        {"a short level line",
         [](const ContentCopy& c) { c.SetLevelLine(3, std::string(44, '0')); },
         {"levels.txt line 3: has 44 characters; a board string has 45"}},
        {"a letter in a level line",
         [](const ContentCopy& c) { c.SetLevelLine(7, "0000x" + std::string(40, '0')); },
         {"levels.txt line 7: character 5 is 'x'"}},
        {"a level that does not exist",
         [](const ContentCopy& c) { c.SetLevelLine(37, "000000000000121" + std::string(30, '0')); },
         {"levels.txt line 37: group 4 \"121\" names level 21 of line 1 (Tinbolt), which has "
          "only 20 levels"}},
        {"a line that does not exist",
         [](const ContentCopy& c) { c.SetLevelLine(2, "205" + std::string(42, '0')); },
         {"levels.txt line 2: group 0 \"205\" names line 2, but there are only 2 lines"}},
        {"an empty slot written with a line digit",
         [](const ContentCopy& c) { c.SetLevelLine(4, "001100" + std::string(39, '0')); },
         {"levels.txt line 4: group 1 \"100\"", "written \"000\""}},
        {"an empty enemy board",
         [](const ContentCopy& c) { c.SetLevelLine(9, std::string(45, '0')); },
         {"levels.txt line 9: the enemy board is empty"}},
        {"an empty level list",
         [](const ContentCopy& c) { c.Write("levels.txt", ""); },
         {"levels.txt: holds no level"}},
        {"a missing level list",
         [](const ContentCopy& c) { fs::remove(c.Dir() / "levels.txt"); },
         {"levels.txt: cannot be read"}},
        {"a missing line file",
         [](const ContentCopy& c) { fs::remove(c.Dir() / "champions/tinbolt.json"); },
         {"champions/tinbolt.json: cannot be read"}},
        {"malformed JSON",
         [](const ContentCopy& c) { c.Write("game.json", "{\"championLines\": [}"); },
         {"game.json: is not valid JSON", "line 1"}},
        {"a gap in a line's chain",
         [](const ContentCopy& c) {
             // Erasing index 4 takes out level 5, so Fuzzle_06 moves up to index 4, which is place
             // 5.
             c.EditJson("champions/fuzzle.json",
                        [](json& j) { j["levels"].erase(j["levels"].begin() + 4); });
         },
         {"fuzzle.json: levels[4] (Fuzzle_06): is level 6 but comes at place 5",
          "level 5 is missing"}},
        {"a repeated level",
         [](const ContentCopy& c) {
             c.EditJson("champions/fuzzle.json", [](json& j) { j["levels"][2]["level"] = 2; });
         },
         {"levels[2] (Fuzzle_03): is level 2 but comes at place 3"}},
        {"a uid that is not the line's index",
         [](const ContentCopy& c) {
             c.EditJson("champions/tinbolt.json", [](json& j) { j["uid"] = "0"; });
         },
         {"tinbolt.json: uid \"0\" does not match the line's place 1"}},
        {"the ranged line first",
         [](const ContentCopy& c) {
             // Swapping the files alone would also break the uid rule. The two uid edits below
             // keep uid and place in step, which leaves the melee-first rule as the one broken.
             c.EditJson("game.json", [](json& j) {
                 j["championLines"] = {"champions/tinbolt.json", "champions/fuzzle.json"};
             });
             c.EditJson("champions/tinbolt.json", [](json& j) { j["uid"] = "0"; });
             c.EditJson("champions/fuzzle.json", [](json& j) { j["uid"] = "1"; });
         },
         {"tinbolt.json: line 0 must be the melee line"}},
        {"a store link the browser would not open",
         [](const ContentCopy& c) {
             c.EditJson("game.json", [](json& j) { j["storeLink"] = "file:///etc/passwd"; });
         },
         {"game.json: \"storeLink\" must be an http or https address", "file:///etc/passwd"}},
        {"a loading bar slower than a minute",
         [](const ContentCopy& c) {
             // One above the largest accepted value, to pin down the limit itself.
             c.EditJson("game.json", [](json& j) { j["timeLoading"] = 61; });
         },
         {"game.json: \"timeLoading\" is 61; it must be from 0 to 60"}},
        {"no privacy-policy link",
         [](const ContentCopy& c) {
             c.EditJson("game.json", [](json& j) { j.erase("policyLink"); });
         },
         {"game.json", "policyLink"}},
        {"more than ten lines",
         [](const ContentCopy& c) {
             // Two shipped lines plus nine make 11, one over the limit. The repeats also clash in
             // uid and asset names, so the expected text shows that the count is reported ahead of
             // those.
             c.EditJson("game.json", [](json& j) {
                 for (int i = 0; i < 9; ++i)
                     j["championLines"].push_back("champions/fuzzle.json");
             });
         },
         {"game.json: \"championLines\" lists 11 lines", "at most 10"}},
        {"more than 99 levels",
         [](const ContentCopy& c) {
             // Stops at 100, the first count that no longer fits the two level digits of a board
             // slot. The copies also repeat a level number, yet the count is what must be
             // reported.
             c.EditJson("champions/fuzzle.json", [](json& j) {
                 while (j["levels"].size() < 100)
                     j["levels"].push_back(j["levels"].back());
             });
         },
         {"fuzzle.json: \"levels\" holds 100 levels; a line has 1 to 99"}},
        {"a text where a number belongs",
         [](const ContentCopy& c) {
             c.EditJson("champions/tinbolt.json",
                        [](json& j) { j["levels"][1]["damage"] = "ten"; });
         },
         {"tinbolt.json: levels[1] (Tinbolt_02): \"damage\" must be a whole number, not "
          "\"ten\""}},
        {"a zero attack speed",
         [](const ContentCopy& c) {
             c.EditJson("champions/tinbolt.json", [](json& j) { j["levels"][0]["atkSpeed"] = 0; });
         },
         {"levels[0] (Tinbolt_01): \"atkSpeed\" is 0; it must be from 1 to 181.8"}},
        {"an attack speed at which no blow lands",
         [](const ContentCopy& c) {
             // The quoted limit agrees with 100 / 0.55 = 181.8. The same division for 300 gives
             // about 0.33 s between blows, less than the 0.55 s named in the message.
             c.EditJson("champions/fuzzle.json", [](json& j) { j["levels"][2]["atkSpeed"] = 300; });
         },
         {"levels[2] (Fuzzle_03): \"atkSpeed\" is 300;", "0.55 s in",
          "the largest attack speed that lands every blow is 181.8"}},
        {"a range above 0 that the game would keep as 0",
         [](const ContentCopy& c) {
             // Positive as a double but below the smallest float, so it turns into 0 when stored.
             // A check of the parsed value alone would let it through.
             c.EditJson("champions/tinbolt.json",
                        [](json& j) { j["levels"][4]["atkRange"] = 1e-50; });
         },
         {"levels[4] (Tinbolt_05): \"atkRange\" is 1e-50, which the game keeps as 0; it must be "
          "above 0"}},
        {"a speed at which no fight can end",
         [](const ContentCopy& c) {
             // A float can hold 1e30, so the range rule has to catch this one, not a check for
             // overflow.
             c.EditJson("champions/fuzzle.json",
                        [](json& j) { j["levels"][0]["moveSpeed"] = 1e30; });
         },
         {"levels[0] (Fuzzle_01): \"moveSpeed\" is 1e+30; it must be from 0.1 to 100"}},
        {"an offset past what a float holds",
         [](const ContentCopy& c) {
             // The largest float is about 3.4e38, so 1e39 would not stay finite as a float.
             c.EditJson("champions/fuzzle.json", [](json& j) {
                 j["template"]["bodyParts"][1]["offset"] = {0, 1e39, 0};
             });
         },
         {"template.bodyParts[1]: \"offset\" must be three numbers [x, y, z] from -10 to 10"}},
        {"more body parts than a figure can draw",
         [](const ContentCopy& c) {
             c.EditJson("champions/tinbolt.json", [](json& j) {
                 json& parts = j["template"]["bodyParts"];
                 while (parts.size() < 1000)
                     parts.push_back(parts.back());
             });
         },
         {"tinbolt.json.template: \"bodyParts\" holds 1000 parts; a champion has 1 to 64"}},
        {"a champion too wide for its own reach",
         [](const ContentCopy& c) {
             // Only the scale is edited, but the message blames "atkRange", because the rule
             // compares the two: the unchanged 1.2 is too short for a figure this wide.
             c.EditJson("champions/fuzzle.json",
                        [](json& j) { j["levels"][0]["look"]["scale"] = 5; });
         },
         {"fuzzle.json: levels[0] (Fuzzle_01): \"atkRange\" is 1.2; it must be more than 4 to "
          "reach a foe it touches"}},
        {"lists nested 85,000 deep",
         [](const ContentCopy& c) {
             // The brackets balance, so the depth is at fault and not the syntax. The load has to
             // end with an ordinary error however deep the nesting goes.
             c.Write("game.json", std::string(85000, '[') + std::string(85000, ']'));
         },
         {"game.json: lists and objects are nested more than 64 deep"}},
        {"a long name full of control bytes",
         [](const ContentCopy& c) {
             // Two things are expected of the quoted value: control bytes come out as readable \x
             // escapes, and the long run of x is cut short with dots. The length check after the
             // loop's load depends on that cut.
             c.EditJson("champions/fuzzle.json", [](json& j) {
                 j["template"]["bodyParts"][0]["shape"] = "\x01\x1b[2J" + std::string(5000, 'x');
             });
         },
         {"\"shape\" is \"\\x01\\x1b[2Jxxx", "xxx...\"; it must be box"}},
        {"a misspelt field",
         [](const ContentCopy& c) {
             // The correct "moveSpeed" stays in place, so nothing is missing and the unknown name
             // alone must cause the refusal.
             c.EditJson("champions/fuzzle.json", [](json& j) { j["levels"][0]["moveSped"] = 2.0; });
         },
         {"levels[0] (Fuzzle_01): unknown field \"moveSped\""}},
        {"a level that looks like the one below it",
         [](const ContentCopy& c) {
             // The scale is changed after copying the look to show that size does not count as a
             // difference; tint, band and accessories do.
             c.EditJson("champions/fuzzle.json", [](json& j) {
                 j["levels"][6]["look"] = j["levels"][5]["look"];
                 j["levels"][6]["look"]["scale"] = 2.0;
             });
         },
         {"fuzzle.json: levels[6] (Fuzzle_07): looks like level 6 (same tint, band and "
          "accessories); every level must differ from the one below"}},
        {"a level wearing an accessory the template lacks",
         [](const ContentCopy& c) {
             c.EditJson("champions/tinbolt.json", [](json& j) {
                 j["levels"][9]["look"]["accessories"] = {"Crest", "Cap"};
             });
         },
         {"levels[9] (Tinbolt_10).look: \"accessories\" names \"Cap\", which is not one of the "
          "template's accessories"}},
        {"a band part that is not a body part",
         [](const ContentCopy& c) {
             // The braces build a JSON array holding one string, which is the shape this field
             // has.
             c.EditJson("champions/fuzzle.json",
                        [](json& j) { j["template"]["bandParts"] = {"Sash"}; });
         },
         {"fuzzle.json.template: \"bandParts\" names \"Sash\", which is not one of the body "
          "parts"}},
        {"a level without its band colour",
         [](const ContentCopy& c) {
             c.EditJson("champions/fuzzle.json",
                        [](json& j) { j["levels"][2]["look"].erase("band"); });
         },
         {"levels[2] (Fuzzle_03).look: \"band\" is missing"}},
        {"an accessory part hanging from nothing",
         [](const ContentCopy& c) {
             c.EditJson("champions/tinbolt.json", [](json& j) {
                 j["template"]["accessories"][1]["parts"][0]["parent"] = "Hat";
             });
         },
         {"template.accessories[1].parts[0]: parent \"Hat\" is not a part listed before"}},
        {"a missing field",
         [](const ContentCopy& c) {
             c.EditJson("champions/fuzzle.json", [](json& j) { j["levels"][3].erase("hp"); });
         },
         {"levels[3] (Fuzzle_04): \"hp\" is missing"}},
        {"a duplicate asset name",
         [](const ContentCopy& c) {
             // Asset names have to be unique across lines, not only within one, so the message
             // must name both files.
             c.EditJson("champions/tinbolt.json",
                        [](json& j) { j["levels"][2]["asset"] = "Fuzzle_03"; });
         },
         {"tinbolt.json: levels[2]: asset name \"Fuzzle_03\" is already used by",
          "fuzzle.json: levels[2]"}},
        {"a body part hung on an unknown parent",
         [](const ContentCopy& c) {
             c.EditJson("champions/fuzzle.json",
                        [](json& j) { j["template"]["bodyParts"][1]["parent"] = "Torso"; });
         },
         {"template.bodyParts[1]: parent \"Torso\" is not a part listed before"}},
        {"an unknown projectile kind",
         [](const ContentCopy& c) {
             c.EditJson("champions/tinbolt.json",
                        [](json& j) { j["template"]["attack"]["projectile"] = "homing"; });
         },
         {"template.attack: \"projectile\" is \"homing\"; it must be lob, arc or straight"}},
        {"a broken colour",
         [](const ContentCopy& c) {
             c.EditJson("game.json", [](json& j) { j["enemyHPColor"] = "#12345"; });
         },
         {"game.json: \"enemyHPColor\" must be a colour"}},
        {"no environment",
         [](const ContentCopy& c) {
             c.EditJson("game.json", [](json& j) { j["environments"] = json::array(); });
         },
         {"game.json: \"environments\" is empty"}},
        {"a bonus level before the first level",
         [](const ContentCopy& c) {
             c.EditJson("game.json", [](json& j) { j["bonusLevels"][1]["gameLevel"] = 0; });
         },
         {"game.json: bonusLevels[1]: \"gameLevel\" is 0"}},
        {"a draw board whose enemies do not exist",
         [](const ContentCopy& c) {
             // A mergeMaxUnit of 30 asks for level 29, which is beyond the 20 levels the line has.
             c.EditJson("game.json",
                        [](json& j) { j["bonusLevels"][0]["drawBoard"]["mergeMaxUnit"] = 30; });
         },
         {"bonusLevels[0].drawBoard needs level 29 of line 0 (Fuzzle), which has only 20"}},
        {"a draw board slot off the board",
         [](const ContentCopy& c) {
             // A board has 45 / 3 = 15 slots, numbered 0 to 14, so 15 is the first one off it.
             c.EditJson("game.json", [](json& j) {
                 j["bonusLevels"][0]["drawBoard"]["activeSlots"].push_back(15);
             });
         },
         {"bonusLevels[0].drawBoard: \"activeSlots\" holds 15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy and a new world in every round keep one case's breakage and assets out of the
        // next.
        ContentCopy copy;
        c.breakIt(copy);
        testing_support::HeadlessWorld headless;
        std::string error;
        EXPECT_EQ(ContentLoader::Load(headless.World(), copy.Dir(), error), nullptr);
        for (const std::string& text : c.errorHas)
            EXPECT_NE(error.find(text), std::string::npos) << "error lacks '" << text << "':\n"
                                                           << error;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" test.
        EXPECT_EQ(error.rfind(copy.Dir().string(), 0), 0u) << "starts with the file: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        EXPECT_LT(error.size(), 600u) << "a short line";
        // An empty world shows that a refused load leaves neither the database nor champions nor
        // sounds behind.
        EXPECT_TRUE(headless.World().FindAllObjectsOfType<GameDatabase>().empty());
        EXPECT_TRUE(headless.World().FindAllObjectsOfType<ChampionData>().empty());
        EXPECT_TRUE(headless.World().FindAllObjectsOfType<engine::AudioClip>().empty());
    }
}

}  // namespace
