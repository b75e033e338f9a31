/*
 * Turns a content folder into the game's assets in two stages. The first reads game.json, the line
 * files it lists and levels.txt into plain descriptions, checking values as they are read and then
 * the rules that span files; the second creates linked assets from those descriptions. JSON
 * objects are read through Fields, which remembers the keys asked for, so its leftover-key check
 * has to follow the last read. A broken rule throws through Fail, and Reading turns it into the
 * caller's error text. Assets are made only after the checks, so a refused folder adds none to the
 * world.
 */
#include "game/gameplay/ContentLoader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Browser.h"
#include "engine/World.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"

namespace {

using nlohmann::json;

constexpr int kMaxLines = 10;   // a board string has one digit for the line
constexpr int kMaxLevels = 99;  // and two for the level
// With kGroupLength this fixes a board string at 15 × 3 = 45 characters, and it bounds the active
// slots of a draw board to 0 to 14. The length error in CheckBoardString spells out 15 and 3 in
// its text, so that text has to change along with these two.
constexpr int kBoardSlots = 15;
constexpr int kGroupLength = 3;
constexpr int kMaxDrawMergeLevel = 11;  // the draw board never makes a champion above this

// What the game can play. Data past these limits passes every other rule and still breaks the
// game: a fight that cannot end, a figure that takes seconds a frame to draw.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;  // no content file comes near this
constexpr int kMaxNesting = 64;                      // lists and objects within each other
constexpr std::size_t kMaxBodyParts = 64;            // per champion line, accessories included
constexpr std::size_t kMaxProps = 256;               // per scenery
constexpr float kMaxBodySize = 10.f;     // champion parts, offsets and capsule, in world units
constexpr float kMaxWorldSize = 1000.f;  // scenery sizes and places
constexpr float kMaxRange = 100.f;       // the whole field is about 20 units across
constexpr float kMinSpeed = 0.1f;        // walking and flying, in world units per second
constexpr float kMaxSpeed = 100.f;
constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 10.f;
constexpr float kMaxSeconds = 600.f;         // effects and sounds
constexpr float kMostLoadingSeconds = 60.f;  // a loading bar slower than this is a mistake
// Attack speed, in blows per 100 s: at least one blow every 100 s, and at most as many as let
// every attack clip land its blow before the next one starts (181.8).
constexpr float kMinAttackSpeed = 1.f;
// The cast cuts downwards to one decimal: 1000 / anim_attack_lands_by is 1818 and a fraction, kept
// as 1818 and divided to 181.8. Rounding up instead could allow a cooldown shorter than the time a
// blow needs to land.
constexpr float kMaxAttackSpeed = static_cast<int>(1000.f / Champion::anim_attack_lands_by) / 10.f;
constexpr std::size_t kExcerptLength = 40;  // characters of a value quoted in an error line

// The first broken rule; thrown inside the loader only and turned into its error text.
struct ContentError {
    // A whole line that already names the file and entry; Reading hands it on unchanged.
    std::string message;
};

// The callers' control flow rests on noreturn: ReadJson ends in a Fail with no return after it,
// and lookups go on to use an iterator or pointer that the Fail branch has ruled out.
[[noreturn]] void Fail(std::string message) {
    throw ContentError{std::move(message)};
}

// Text from a content file, fit for an error line: control bytes escaped, at most `length`
// characters (cut at a character, marked with "...").
std::string Printable(std::string_view text, std::size_t length = kExcerptLength) {
    std::string shown;
    // Counts characters rather than bytes, so the limit means the same for accented and plain
    // text.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // In UTF-8 the later bytes of a multi-byte character have the form 10xxxxxx. Leaving them
        // out of the count means that a cut falls only in front of a new character.
        const bool continuation = (byte & 0xC0) == 0x80;
        // The count is compared before it goes up. With length 3, "abcd" passes a, b and c at
        // counts 0, 1 and 2 and stops at d with "abc...", while "abc" comes back whole and without
        // dots.
        if (!continuation && characters++ == length)
            return shown + "...";
        // A line feed goes out as the four visible characters \x0a but counts as one towards the
        // limit. Written raw, it would break the error over two lines.
        if (byte < 0x20 || byte == 0x7F)
            shown += fmt::format("\\x{:02x}", byte);
        else
            shown += text[i];
    }
    return shown;
}

// A JSON value as an error line quotes it: a short excerpt of its text.
std::string Quoted(const json& value) {
    // Indent -1 keeps the dump on a single line. The replace handler swaps invalid UTF-8 for a
    // substitute character; the library's default is to throw, which would hide the error being
    // reported.
    return Printable(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// One JSON object being read. Knows where it sits ("file: entry") for error lines, and which of
// its keys were read, so a misspelt key is reported instead of silently ignored.
class Fields {
public:
    // Keeps a reference to the value, not a copy, so the parsed document has to stay alive as long
    // as its reader. Failing here on anything but an object lets the other members look up and
    // walk keys without testing the type again.
    Fields(const json& value, std::string where) : value_(value), where_(std::move(where)) {
        if (!value_.is_object())
            Fail(fmt::format("{}: must be an object {{...}}, not {}", where_, Quoted(value_)));
    }

    // The object must outlive its reader.
    Fields(const json&&, std::string) = delete;

    const std::string& Where() const { return where_; }
    // Names the entry more precisely once its own name is known.
    void SetWhere(std::string where) { where_ = std::move(where); }

    // Marks the key before looking it up, so asking for it counts as reading even when it is
    // absent. The result is null only for an absent key: one written with the JSON value null
    // gives a pointer to that null, which the typed readers then refuse.
    const json* Optional(const std::string& key) {
        used_.insert(key);
        auto found = value_.find(key);
        return found == value_.end() ? nullptr : &*found;
    }
    // The reference points into the parsed document, so it stays valid after this reader is gone,
    // for as long as the document lives.
    const json& Required(const std::string& key) {
        const json* value = Optional(key);
        if (!value)
            Fail(fmt::format("{}: \"{}\" is missing", where_, key));
        return *value;
    }

    std::string Text(const std::string& key) { return TextOf(key, Required(key)); }
    // An empty result means that the key is absent, because a key present with "" fails in TextOf.
    // Callers rely on this to tell a name left out from a name given.
    std::string OptionalText(const std::string& key) {
        const json* value = Optional(key);
        return value ? TextOf(key, *value) : std::string();
    }
    bool Flag(const std::string& key) {
        const json& value = Required(key);
        // Tested before get, which would throw the library's own exception on another type, with
        // no word of the entry or the key.
        if (!value.is_boolean())
            Fail(fmt::format("{}: \"{}\" must be true or false, not {}", where_, key,
                             Quoted(value)));
        return value.get<bool>();
    }
    // A whole number in [low, high].
    int Whole(const std::string& key, int low, int high = std::numeric_limits<int>::max()) {
        // Without an explicit high the limit is the largest int, so values such as damage and hp
        // are bounded from below and otherwise only by what the game can store.
        return WholeOf(key, Required(key), low, high);
    }
    // A number above 0 and at most `atMost`.
    float Positive(const std::string& key, float atMost) { return Real(key, 0.f, false, atMost); }
    // A number from `atLeast` to `atMost`.
    float Number(const std::string& key, float atLeast, float atMost) {
        return Real(key, atLeast, true, atMost);
    }
    // Three numbers, each from -reach to reach.
    glm::vec3 Vector(const std::string& key, float reach) {
        const json& value = Required(key);
        const auto within = [reach](const json& v) {
            return v.is_number() && std::abs(v.get<double>()) <= reach;
        };
        // The array test comes first, then the size, and both before the indexed reads below. With
        // reach 10 the list [-10, 0, 10] passes: zero and negative numbers are fine for offsets,
        // and ReadShape narrows the rule for sizes.
        if (!value.is_array() || value.size() != 3 ||
            !std::all_of(value.begin(), value.end(), within))
            Fail(fmt::format("{}: \"{}\" must be three numbers [x, y, z] from -{} to {}, not {}",
                             where_, key, reach, reach, Quoted(value)));
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }
    glm::vec4 Color(const std::string& key);
    const json& List(const std::string& key) {
        const json& value = Required(key);
        if (!value.is_array())
            Fail(
                fmt::format("{}: \"{}\" must be a list [...], not {}", where_, key, Quoted(value)));
        return value;
    }
    // The child reader has its own set of read keys, while this one marks only the key that holds
    // the object. Whoever reads the child therefore calls CheckNoOtherKeys on it as well. The
    // place grows with the nesting, as in "file.template.attack".
    Fields Object(const std::string& key) {
        return Fields(Required(key), fmt::format("{}.{}", where_, key));
    }

    // Fails on a key that no reader asked for.
    void CheckNoOtherKeys() const {
        // Compares against the keys asked for so far. Called before the last read, it would report
        // a valid key as unknown; a new field in the format therefore needs its read above this
        // call.
        for (auto it = value_.begin(); it != value_.end(); ++it) {
            if (!used_.count(it.key()))
                Fail(fmt::format("{}: unknown field \"{}\"", where_, Printable(it.key())));
        }
    }

private:
    // A number in the range, checked as written and as the game keeps it: a float, in which a
    // tiny written value may become 0.
    float Real(const std::string& key, float low, bool lowIncluded, float high) {
        const json& value = Required(key);
        if (!value.is_number())
            Fail(fmt::format("{}: \"{}\" must be a number, not {}", where_, key, Quoted(value)));
        // One test serves both the written and the stored number. Positive passes a low of 0 with
        // lowIncluded false, which refuses 0 itself, while Number accepts its lower limit.
        const auto inRange = [&](double number) {
            return (lowIncluded ? number >= low : number > low) && number <= high;
        };
        const std::string range = lowIncluded ? fmt::format("from {} to {}", low, high)
                                              : fmt::format("above {} and at most {}", low, high);
        const double number = value.get<double>();
        if (!inRange(number))
            Fail(fmt::format("{}: \"{}\" is {}; it must be {}", where_, key, number, range));
        // A written 1e-50 is above 0 as a double but turns into 0 as a float. With the first test
        // alone, Positive could hand out a body radius or a duration of 0.
        const auto stored = static_cast<float>(number);
        if (!inRange(stored))
            Fail(fmt::format("{}: \"{}\" is {}, which the game keeps as {}; it must be {}", where_,
                             key, number, stored, range));
        return stored;
    }
    std::string TextOf(const std::string& key, const json& value) const {
        // The type is tested before get, and an empty text is refused as well. Lookups elsewhere
        // count on this: no part, accessory or asset name that was read can be empty.
        if (!value.is_string() || value.get<std::string>().empty())
            Fail(fmt::format("{}: \"{}\" must be a non-empty text, not {}", where_, key,
                             Quoted(value)));
        return value.get<std::string>();
    }
    int WholeOf(const std::string& key, const json& value, int low, int high) const {
        // Judges the number as written: 3.0 is a floating-point value to the JSON library and is
        // refused, although it is whole.
        if (!value.is_number_integer())
            Fail(fmt::format("{}: \"{}\" must be a whole number, not {}", where_, key,
                             Quoted(value)));
        // Compared as a long long before the cast to int. Read straight into an int, 5000000000
        // could turn into some value inside the range and pass.
        const auto number = value.get<long long>();
        if (number < low || number > high)
            Fail(fmt::format("{}: \"{}\" is {}; it must be from {} to {}", where_, key, number, low,
                             high));
        return static_cast<int>(number);
    }

    const json& value_;
    std::string where_;
    std::set<std::string> used_;
};

// Gives 0 to 15, or -1 for a character that is not a hex digit. Color tests its digits for -1
// first, so its arithmetic works with 0 to 15 only.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    // tolower is undefined for negative arguments other than EOF, and a plain char may be negative
    // for bytes above 0x7F, hence the cast to unsigned char first.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

glm::vec4 Fields::Color(const std::string& key) {
    const json& value = Required(key);
    // A value of another type becomes an empty text here, fails the length test below and so
    // shares its error.
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    // The length is tested first, so the first character and the range after it are looked at only
    // when they exist.
    const bool shaped =
        (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return HexDigit(c) >= 0; });
    if (!shaped)
        Fail(fmt::format("{}: \"{}\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", not {}", where_,
                         key, Quoted(value)));
    glm::vec4 color{1.f};
    // Each step takes the two digits after position i. "#FF8000" gives 255 / 255 = 1 for red, 128
    // / 255, about 0.502, for green and 0 for blue; the loop then ends and alpha keeps its 1. With
    // nine characters, a fourth step at i = 6 sets alpha too.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        color[static_cast<int>(i / 2)] =
            (HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])) / 255.f;
    return color;
}

// --- What the files describe, before any asset exists ---

struct LevelDescription {
    // Becomes the name of the ChampionData asset, so it has to differ from the other asset names
    // of the content; CheckAssetNames sees to that.
    std::string asset;
    std::string display_name;
    std::string icon;
    int stars = 0;
    int damage = 0;
    int hp = 0;
    float atkRange = 0;
    float atkSpeed = 0;
    float moveSpeed = 0;
    float projectileMoveSpeed = 0;
    ChampionLevelLook look;
};

struct LineDescription {
    std::string file;  // as written in error lines
    std::string asset;
    std::string uid;
    std::string unique_name;
    std::string display_name;
    ChampionLook look;
    // In file order, which ReadLevel ties to the written level numbers: levels[k] is level k + 1.
    std::vector<LevelDescription> levels;
    std::optional<LevelDescription> weak;  // the first-run tutorial's weakened level 1
};

struct SoundDescription {
    std::string clip;
    float length = 0;
};

struct EnvironmentDescription {
    std::string asset;
    std::string environmentName;
    std::string icon;
    SceneryLook scenery;
};

// Outlives the parsed documents, which are local to ReadContent and ReadLine, so what is read is
// stored here as values and not as pointers into the JSON.
struct ContentDescription {
    std::vector<LineDescription> lines;
    std::vector<std::string> glds;
    std::vector<BonusLevelData> bonusLevels;
    std::vector<EnvironmentDescription> environments;
    glm::vec4 playerHPColor{1.f};
    glm::vec4 enemyHPColor{1.f};
    SoundDescription winSound;
    SoundDescription loseSound;
    std::string storeLink;
    std::string policyLink;
    // Empty when game.json has no timeLoading. A written 0 is a value of its own, and the
    // difference is carried on into the database.
    std::optional<float> timeLoading;
};

// --- Reading files ---

// A path for an error line; the file names inside come from the content itself.
std::string Shown(const std::filesystem::path& path) {
    // The limit is 400 characters rather than the usual 40, because a cut path loses its end,
    // where the file name stands.
    return Printable(path.string(), 400);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::ifstream in;
    // With an error_code these calls report instead of throwing. A directory or a missing path is
    // simply not opened and falls into the same error as a file that refuses to open.
    if (std::filesystem::is_regular_file(path, ec))
        in.open(path, std::ios::binary);
    if (!in.is_open())
        Fail(fmt::format("{}: cannot be read (missing or not a file)", Shown(path)));
    // Asked before the content is taken into memory, so an oversized file costs nothing but this
    // question.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes)
        Fail(fmt::format("{}: holds {} bytes; a content file holds at most {} MiB", Shown(path),
                         size, kMaxFileBytes >> 20));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

json ReadJson(const std::filesystem::path& path) {
    const std::string text = ReadFile(path);
    // Refused while it is read: a value nested ever deeper would take the stack with it.
    const json::parser_callback_t nesting = [&](int depth, json::parse_event_t event, json&) {
        // The callback counts the containers already open around the new one: the outermost object
        // arrives with depth 0, the 64th nested level with 63, and the 65th with 64, which is
        // refused.
        if (depth >= kMaxNesting && (event == json::parse_event_t::object_start ||
                                     event == json::parse_event_t::array_start))
            Fail(fmt::format("{}: lists and objects are nested more than {} deep", Shown(path),
                             kMaxNesting));
        return true;
    };
    try {
        // Only the library's syntax errors are caught here. The ContentError that the nesting
        // callback throws is not one of them and passes through with its own message.
        return json::parse(text, nesting);
    } catch (const json::parse_error& e) {
        Fail(fmt::format("{}: is not valid JSON: {}", Shown(path), Printable(e.what(), 200)));
    }
}

ShapeKind ShapeOf(Fields& fields) {
    static const std::map<std::string, ShapeKind> kinds = {{"box", ShapeKind::Box},
                                                           {"sphere", ShapeKind::Sphere},
                                                           {"capsule", ShapeKind::Capsule},
                                                           {"cylinder", ShapeKind::Cylinder}};
    const std::string name = fields.Text("shape");
    auto found = kinds.find(name);
    if (found == kinds.end())
        Fail(fmt::format("{}: \"shape\" is \"{}\"; it must be box, sphere, capsule or cylinder",
                         fields.Where(), Printable(name)));
    return found->second;
}

// Reads shape, size, color and (optionally) offset from an object that may hold more keys.
// `reach` bounds the sizes and the offset.
ShapeLook ReadShape(Fields& fields, float reach) {
    // Leaves CheckNoOtherKeys to the caller, whose object may hold further keys such as a name and
    // a parent.
    ShapeLook look;
    look.shape = ShapeOf(fields);
    look.size = fields.Vector("size", reach);
    // Asked for first and read second, so a shape without an offset keeps the default of
    // ShapeLook.
    if (fields.Optional("offset"))
        look.offset = fields.Vector("offset", reach);
    look.color = fields.Color("color");
    for (int axis = 0; axis < 3; ++axis) {
        // Vector lets zero and negative numbers through for the sake of offsets, so sizes get
        // their stricter limit here.
        if (!(look.size[axis] > 0.f))
            Fail(fmt::format("{}: every \"size\" must be above 0", fields.Where()));
    }
    return look;
}

// Reads a list of named shapes onto `parts`. Each name is new among `names` (which gathers them),
// and a parent is a part named before.
void ReadParts(const json& list, const std::string& where, std::set<std::string>& names,
               std::vector<BodyPartLook>& parts) {
    for (size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], fmt::format("{}[{}]", where, i));
        BodyPartLook part;
        part.name = fields.Text("name");
        part.parent = fields.OptionalText("parent");
        part.look = ReadShape(fields, kMaxBodySize);
        fields.CheckNoOtherKeys();
        // Tested before the part's own name joins the set, so a part cannot be its own parent and
        // parents cannot form a circle. Walking the list in order, a builder meets a parent before
        // its children.
        if (!part.parent.empty() && !names.count(part.parent))
            Fail(fmt::format("{}: parent \"{}\" is not a part listed before \"{}\"", fields.Where(),
                             Printable(part.parent), Printable(part.name)));
        // insert reports whether the name was new. One set serves a whole line, so a name is
        // unique across the body and the accessories together, and looking a part up by name has
        // one answer.
        if (!names.insert(part.name).second)
            Fail(fmt::format("{}: a second part is named \"{}\"", fields.Where(),
                             Printable(part.name)));
        parts.push_back(std::move(part));
    }
}

std::vector<BodyPartLook> ReadBodyParts(Fields& look, std::set<std::string>& names) {
    const json& list = look.List("bodyParts");
    // An empty list is refused because required names, such as projectileSpawnPoint, have to match
    // a body part.
    if (list.empty() || list.size() > kMaxBodyParts)
        Fail(fmt::format("{}: \"bodyParts\" holds {} parts; a champion has 1 to {}", look.Where(),
                         list.size(), kMaxBodyParts));
    std::vector<BodyPartLook> parts;
    ReadParts(list, look.Where() + ".bodyParts", names, parts);
    return parts;
}

// The optional accessories a level may wear, hanging from the body parts or from each other.
std::vector<ChampionAccessory> ReadAccessories(Fields& look, std::set<std::string>& names) {
    std::vector<ChampionAccessory> accessories;
    if (!look.Optional("accessories"))
        return accessories;
    const json& list = look.List("accessories");
    // Accessory names are gathered apart from part names, so an accessory may carry the same name
    // as one of its parts.
    std::set<std::string> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], fmt::format("{}.accessories[{}]", look.Where(), i));
        ChampionAccessory accessory;
        accessory.name = fields.Text("name");
        if (!seen.insert(accessory.name).second)
            Fail(fmt::format("{}: a second accessory is named \"{}\"", fields.Where(),
                             Printable(accessory.name)));
        const json& parts = fields.List("parts");
        if (parts.empty())
            Fail(fmt::format("{}: \"parts\" is empty; an accessory needs at least one part",
                             fields.Where()));
        // The set holds one name for each part read so far, from the body and earlier accessories.
        // With 60 in it, 4 more parts just fill the limit of 64 and 5 are refused, before the new
        // ones are read.
        if (names.size() + parts.size() > kMaxBodyParts)
            Fail(
                fmt::format("{}: \"parts\" holds {} parts, which with the {} before make more "
                            "than the {} a champion has, accessories included",
                            fields.Where(), parts.size(), names.size(), kMaxBodyParts));
        // Handing on the same set lets a part hang from a body part or from an earlier part of
        // this or a previous accessory, but not from a later one.
        ReadParts(parts, fields.Where() + ".parts", names, accessory.parts);
        fields.CheckNoOtherKeys();
        accessories.push_back(std::move(accessory));
    }
    return accessories;
}

// Body parts painted in each level's band colour instead of the tinted template colour.
std::vector<std::string> ReadBandParts(Fields& look, const std::vector<BodyPartLook>& parts) {
    std::vector<std::string> names;
    if (!look.Optional("bandParts"))
        return names;
    const json& list = look.List("bandParts");
    for (const json& entry : list) {
        // An entry that is not a string becomes an empty name. Text refuses empty part names, so
        // it matches none and is reported like an unknown part.
        const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
        const bool known = std::any_of(parts.begin(), parts.end(),
                                       [&](const BodyPartLook& part) { return part.name == name; });
        if (!known)
            Fail(fmt::format("{}: \"bandParts\" names {}, which is not one of the body parts",
                             look.Where(), Quoted(entry)));
        names.push_back(name);
    }
    return names;
}

ChampionAttackLook ReadAttack(Fields fields) {
    ChampionAttackLook attack;
    const std::string style = fields.Text("style");
    // The projectile keys are asked for in this branch only. On a melee attack they stay unread,
    // and the check at the end reports them as unknown fields instead of passing over them.
    if (style == "ranged") {
        static const std::map<std::string, ProjectileKind> kinds = {
            {"lob", ProjectileKind::Lob},
            {"arc", ProjectileKind::Arc},
            {"straight", ProjectileKind::Straight}};
        attack.style = AttackStyle::Ranged;
        const std::string kind = fields.Text("projectile");
        auto found = kinds.find(kind);
        if (found == kinds.end())
            Fail(fmt::format("{}: \"projectile\" is \"{}\"; it must be lob, arc or straight",
                             fields.Where(), Printable(kind)));
        attack.projectile = found->second;
        Fields model = fields.Object("projectileModel");
        attack.projectileModel = ReadShape(model, kMaxBodySize);
        // The check on the attack itself does not look inside projectileModel, so the nested
        // reader needs its own.
        model.CheckNoOtherKeys();
    } else if (style != "melee") {
        Fail(fmt::format("{}: \"style\" is \"{}\"; it must be melee or ranged", fields.Where(),
                         Printable(style)));
    }
    attack.impactEffect = fields.Text("impactEffect");
    attack.impactColor = fields.Color("impactColor");
    attack.disposingTime = fields.Positive("disposingTime", kMaxSeconds);
    fields.CheckNoOtherKeys();
    return attack;
}

// A part name the template refers to; `required` says whether it may be left out.
std::string ReadPartName(Fields& fields, const std::string& key,
                         const std::vector<BodyPartLook>& parts, bool required) {
    // An optional name that is left out comes back empty and skips the test below. A name that is
    // given has to match in either case, and only against the body: the callers do not pass
    // accessory parts.
    const std::string name = required ? fields.Text(key) : fields.OptionalText(key);
    const bool known = std::any_of(parts.begin(), parts.end(),
                                   [&](const BodyPartLook& part) { return part.name == name; });
    if (!name.empty() && !known)
        Fail(fmt::format("{}: \"{}\" names \"{}\", which is not one of the body parts",
                         fields.Where(), key, Printable(name)));
    return name;
}

ChampionLook ReadChampionLook(Fields fields) {
    ChampionLook look;
    // The order of the reads matters. The body parts fill this set and the list that band parts
    // and attachment points are checked against, and the accessories then add to the same set.
    std::set<std::string> names;
    look.bodyParts = ReadBodyParts(fields, names);
    look.bandParts = ReadBandParts(fields, look.bodyParts);
    look.accessories = ReadAccessories(fields, names);
    look.bodyRadius = fields.Positive("bodyRadius", kMaxBodySize);
    look.bodyHeight = fields.Positive("bodyHeight", kMaxBodySize);
    look.hpBarHeight = fields.Positive("hpBarHeight", kMaxBodySize);
    look.projectileSpawnPoint = ReadPartName(fields, "projectileSpawnPoint", look.bodyParts, true);
    look.weaponOnHand = ReadPartName(fields, "weaponOnHand", look.bodyParts, false);
    look.weaponOnBack = ReadPartName(fields, "weaponOnBack", look.bodyParts, false);
    look.attack = ReadAttack(fields.Object("attack"));
    fields.CheckNoOtherKeys();
    return look;
}

// Faster than kMaxAttackSpeed, the next attack would start before the attack clip lands its
// blow, and no blow would ever land: that is said in so many words.
float ReadAttackSpeed(Fields& fields) {
    // Only the too-fast case gets its own text; for 200 it speaks of a blow every 100 / 200 = 0.5
    // s. A wrong type or a value below the minimum falls through to Number and its usual errors.
    const json& value = fields.Required("atkSpeed");
    if (value.is_number() && value.get<double>() > kMaxAttackSpeed)
        Fail(
            fmt::format("{}: \"atkSpeed\" is {}; a blow every {:.3g} s starts the next attack "
                        "before the attack clip lands the blow, {} s in, so none would land: "
                        "the largest attack speed that lands every blow is {}",
                        fields.Where(), value.get<double>(), 100.0 / value.get<double>(),
                        Champion::anim_attack_lands_by, kMaxAttackSpeed));
    return fields.Number("atkSpeed", kMinAttackSpeed, kMaxAttackSpeed);
}

ChampionLevelLook ReadLevelLook(Fields look, const ChampionLook& line) {
    ChampionLevelLook level;
    level.scale = look.Number("scale", kMinScale, kMaxScale);
    level.tint = look.Color("tint");
    // Needed exactly when the line has band parts. On a line without them a written band is an
    // unread key and fails the check below, and the levels share the default white, so band never
    // tells them apart.
    if (!line.bandParts.empty())
        level.band = look.Color("band");
    if (look.Optional("accessories")) {
        for (const json& entry : look.List("accessories")) {
            const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
            const bool known = std::any_of(
                line.accessories.begin(), line.accessories.end(),
                [&](const ChampionAccessory& accessory) { return accessory.name == name; });
            if (!known)
                Fail(
                    fmt::format("{}: \"accessories\" names {}, which is not one of the "
                                "template's accessories",
                                look.Where(), Quoted(entry)));
            // Besides being pointless, a repeat would mislead LooksAlike, which compares whole
            // lists: a helmet listed twice would count as different from a helmet listed once.
            if (std::find(level.accessories.begin(), level.accessories.end(), name) !=
                level.accessories.end())
                Fail(fmt::format("{}: \"accessories\" names \"{}\" twice", look.Where(),
                                 Printable(name)));
            level.accessories.push_back(name);
        }
    }
    look.CheckNoOtherKeys();
    return level;
}

// A player tells levels apart by tint, band and accessories; size alone does not read.
bool LooksAlike(const ChampionLevelLook& a, const ChampionLevelLook& b) {
    // Copies are sorted so that the order in which accessories are listed does not count as a
    // difference, while the levels keep their own order.
    std::vector<std::string> aWears = a.accessories, bWears = b.accessories;
    std::sort(aWears.begin(), aWears.end());
    std::sort(bWears.begin(), bWears.end());
    // Comparing floats exactly works because Color derives them from hex digits by the same
    // arithmetic. "#FF0000" equals "#ff0000FF": case does not matter, and the alpha left out is
    // the same 1 as 255 / 255.
    return a.tint == b.tint && a.band == b.band && aWears == bWears;
}

LevelDescription ReadLevel(const json& value, const std::string& where, int expectedLevel,
                           const ChampionLook& line) {
    Fields fields(value, where);
    LevelDescription level;
    level.asset = fields.Text("asset");
    fields.SetWhere(fmt::format("{} ({})", where, Printable(level.asset)));
    // The number is written in the entry and also follows from its place. Holding the two together
    // exposes a missing or swapped entry, and it lets CreateLine link the levels by list order
    // alone. For the weak champion the expected number is 1.
    const int number = fields.Whole("level", 1, kMaxLevels);
    if (number != expectedLevel)
        Fail(
            fmt::format("{}: is level {} but comes at place {}; levels must run 1, 2, 3 ... "
                        "without gaps or repeats (level {} is missing or out of order)",
                        fields.Where(), number, expectedLevel, expectedLevel));
    level.display_name = fields.Text("display_name");
    level.icon = fields.Text("icon");
    level.stars = fields.Whole("stars", 0);
    level.damage = fields.Whole("damage", 1);
    level.hp = fields.Whole("hp", 1);
    level.atkRange = fields.Positive("atkRange", kMaxRange);
    level.atkSpeed = ReadAttackSpeed(fields);
    level.moveSpeed = fields.Number("moveSpeed", kMinSpeed, kMaxSpeed);
    // Required of melee levels too, although their line has no projectile, so that the level
    // format is the same for both styles.
    level.projectileMoveSpeed = fields.Number("projectileMoveSpeed", kMinSpeed, kMaxSpeed);
    level.look = ReadLevelLook(fields.Object("look"), line);
    fields.CheckNoOtherKeys();
    return level;
}

LineDescription ReadLine(const std::filesystem::path& folder, const std::string& relative,
                         int index) {
    LineDescription line;
    line.file = Shown(folder / relative);
    // Has to be a named variable that lives to the end of the function: fields, the nested readers
    // and the pointer to the weak level all refer into it.
    const json file = ReadJson(folder / relative);
    Fields fields(file, line.file);
    line.asset = fields.Text("asset");
    line.uid = fields.Text("uid");
    // Compared as text, so "02" does not pass for place 2. ReadLines admits at most ten lines,
    // which keeps the place to the single digit that a board string has room for.
    if (line.uid != std::to_string(index))
        Fail(
            fmt::format("{}: uid \"{}\" does not match the line's place {} in "
                        "\"championLines\"; the uid must be the digit of that place",
                        line.file, Printable(line.uid), index));
    line.unique_name = fields.Text("unique_name");
    line.display_name = fields.Text("display_name");
    // Read before the levels, because ReadLevel checks a level's band and accessories against it.
    line.look = ReadChampionLook(fields.Object("template"));
    const json& levels = fields.List("levels");
    // The upper limit is what two digits in a board string can name. The lower one matters to
    // CreateLine, which takes the first level without asking whether there is one.
    if (levels.empty() || levels.size() > kMaxLevels)
        Fail(fmt::format("{}: \"levels\" holds {} levels; a line has 1 to {}", line.file,
                         levels.size(), kMaxLevels));
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string where = fmt::format("{}: levels[{}]", line.file, i);
        line.levels.push_back(ReadLevel(levels[i], where, static_cast<int>(i) + 1, line.look));
        // Only neighbours are compared, so levels 1 and 3 may look the same. In the error, i
        // serves as the number of the level below: at index 2, which is level 3, it names level 2.
        if (i > 0 && LooksAlike(line.levels[i].look, line.levels[i - 1].look))
            Fail(
                fmt::format("{} ({}): looks like level {} (same tint, band and accessories); every "
                            "level must differ from the one below in at least one of them",
                            where, line.levels[i].asset, i));
    }
    // Held to the rules of a level 1 but kept out of the list of levels, so it may look just like
    // the real level 1 and does not count towards the line's height.
    if (const json* weak = fields.Optional("weak"))
        line.weak = ReadLevel(*weak, line.file + ": weak", 1, line.look);
    fields.CheckNoOtherKeys();
    return line;
}

SoundDescription ReadSound(Fields fields) {
    SoundDescription sound;
    // Also becomes the name of the sound's asset, so the win and the lose sound cannot share one
    // clip name.
    sound.clip = fields.Text("clip");
    sound.length = fields.Positive("length", kMaxSeconds);
    fields.CheckNoOtherKeys();
    return sound;
}

EnvironmentDescription ReadEnvironment(const json& value, const std::string& where) {
    Fields fields(value, where);
    EnvironmentDescription environment;
    environment.asset = fields.Text("asset");
    environment.environmentName = fields.Text("environmentName");
    environment.icon = fields.Text("icon");
    // A second reader for the nested object; both it and the outer one are checked for leftover
    // keys below, since neither check covers the other.
    Fields scenery = fields.Object("scenery");
    environment.scenery.groundColor = scenery.Color("groundColor");
    environment.scenery.skyColor = scenery.Color("skyColor");
    const json& props = scenery.List("props");
    // Counted before the loop, so an overlong list is refused without reading its props.
    if (props.size() > kMaxProps)
        Fail(fmt::format("{}: \"props\" holds {} props; a scenery has at most {}", scenery.Where(),
                         props.size(), kMaxProps));
    for (size_t i = 0; i < props.size(); ++i) {
        Fields prop(props[i], fmt::format("{}.props[{}]", scenery.Where(), i));
        SceneryProp added;
        added.name = prop.Text("name");
        added.look = ReadShape(prop, kMaxWorldSize);
        prop.CheckNoOtherKeys();
        environment.scenery.props.push_back(std::move(added));
    }
    scenery.CheckNoOtherKeys();
    fields.CheckNoOtherKeys();
    return environment;
}

DrawBoardLook ReadDrawBoard(Fields fields) {
    DrawBoardLook board;
    // The limit is one above the highest level because CheckDrawBoards asks for level mergeMaxUnit
    // - 1: a value of 100 needs level 99, the last one a line can have.
    board.mergeMaxUnit = fields.Whole("mergeMaxUnit", 2, kMaxLevels + 1);
    const json& slots = fields.List("activeSlots");
    std::set<int> seen;
    for (const json& slot : slots) {
        // The order of the tests matters: the type before get, both limits before the number is
        // narrowed to an int, and insert last, so that only a valid slot is recorded. insert gives
        // false for a slot seen before, which refuses [3, 3].
        if (!slot.is_number_integer() || slot.get<long long>() < 0 ||
            slot.get<long long>() >= kBoardSlots || !seen.insert(slot.get<int>()).second)
            Fail(
                fmt::format("{}: \"activeSlots\" holds {}; slots are distinct whole numbers "
                            "from 0 to {}",
                            fields.Where(), Quoted(slot), kBoardSlots - 1));
        board.activeSlots.push_back(slot.get<int>());
    }
    if (board.activeSlots.size() < 2)
        Fail(fmt::format("{}: \"activeSlots\" needs at least two slots, or nothing can be merged",
                         fields.Where()));
    board.neighborDistance = fields.Positive("neighborDistance", kMaxWorldSize);
    board.isDrawLine = fields.Flag("isDrawLine");
    fields.CheckNoOtherKeys();
    return board;
}

std::vector<BonusLevelData> ReadBonusLevels(Fields& game) {
    const json& list = game.List("bonusLevels");
    if (list.empty())
        Fail(fmt::format("{}: \"bonusLevels\" is empty; the draw mode needs at least one board",
                         game.Where()));
    std::vector<BonusLevelData> bonusLevels;
    for (size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], fmt::format("{}: bonusLevels[{}]", game.Where(), i));
        BonusLevelData bonus;
        bonus.gameLevel = fields.Whole("gameLevel", 1);
        // The entries read so far are searched one by one because the error names the index of the
        // one that took this game level first.
        for (size_t j = 0; j < bonusLevels.size(); ++j) {
            if (bonusLevels[j].gameLevel == bonus.gameLevel)
                Fail(fmt::format("{}: gameLevel {} is already taken by bonusLevels[{}]",
                                 fields.Where(), bonus.gameLevel, j));
        }
        bonus.drawBoard = ReadDrawBoard(fields.Object("drawBoard"));
        fields.CheckNoOtherKeys();
        bonusLevels.push_back(std::move(bonus));
    }
    return bonusLevels;
}

std::vector<LineDescription> ReadLines(const std::filesystem::path& folder, Fields& game) {
    const json& list = game.List("championLines");
    if (list.size() < 2 || list.size() > kMaxLines)
        Fail(
            fmt::format("{}: \"championLines\" lists {} lines; the game needs the melee line and "
                        "the ranged line, and board strings address at most {} (uids 0 to 9)",
                        game.Where(), list.size(), kMaxLines));
    std::vector<LineDescription> lines;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string() || list[i].get<std::string>().empty())
            Fail(fmt::format("{}: championLines[{}] must be a file name, not {}", game.Where(), i,
                             Quoted(list[i])));
        // The place in the list is what the line's uid has to spell and what board strings refer
        // to. Moving a line in game.json therefore changes the meaning of its digit in the
        // existing boards.
        lines.push_back(ReadLine(folder, list[i].get<std::string>(), static_cast<int>(i)));
    }
    // Only the first two places are tied to a style and must have a weak level. A line from place
    // 2 on may be of either style and may leave "weak" out.
    const std::array<AttackStyle, 2> styles = {AttackStyle::Melee, AttackStyle::Ranged};
    for (size_t i = 0; i < styles.size(); ++i) {
        if (lines[i].look.attack.style != styles[i])
            Fail(fmt::format("{}: line {} must be the {} line (template.attack.style)",
                             lines[i].file, i, i == 0 ? "melee" : "ranged"));
        if (!lines[i].weak)
            Fail(
                fmt::format("{}: \"weak\" is missing; the first level's enemies of the melee "
                            "and the ranged line are weakened for a new player",
                            lines[i].file));
    }
    return lines;
}

// --- levels.txt ---

void CheckLevelCount(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    // Also covers a list handed in through CheckLevelList, which never went through ReadLevelList.
    if (lines.empty())
        Fail(fmt::format("{}: holds no level; the game needs at least one", Shown(path)));
}

std::vector<std::string> ReadLevelList(const std::filesystem::path& path) {
    // Lines are split at line feeds, and the file is read in binary, so a carriage return stays on
    // its line and makes a 45-character board 46 long, which is refused. A final line feed adds no
    // entry; a blank line in between does, and fails with 0 characters.
    std::istringstream text(ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

void CheckGroup(const std::string& where, int slot, const std::string& group,
                const std::vector<LineDescription>& lines) {
    const int line = group[0] - '0';
    const int level = std::stoi(group.substr(1));
    // "000" is the one spelling of an empty slot, and "200" is refused. That single spelling is
    // what lets CheckBoardString recognise an empty board by comparing it with zeros.
    if (level == 0 && line != 0)
        Fail(fmt::format("{}: group {} \"{}\" has level 00; an empty slot is written \"000\"",
                         where, slot, group));
    if (level == 0)
        return;
    // Comes before the line is looked up below, where a digit past the last line would index
    // outside the list.
    if (line >= static_cast<int>(lines.size()))
        Fail(fmt::format("{}: group {} \"{}\" names line {}, but there are only {} lines", where,
                         slot, group, line, lines.size()));
    const int count = static_cast<int>(lines[line].levels.size());
    if (level > count)
        Fail(fmt::format(
            "{}: group {} \"{}\" names level {} of line {} ({}), which has only {} "
            "levels",
            where, slot, group, level, line, Printable(lines[line].display_name), count));
}

void CheckBoardString(const std::string& where, const std::string& board,
                      const std::vector<LineDescription>& lines) {
    const size_t length = kBoardSlots * kGroupLength;
    // The length and the digits are settled before the groups are cut. Each substr then yields a
    // whole group, and CheckGroup can turn its characters into numbers without a test of its own.
    if (board.size() != length)
        Fail(fmt::format("{}: has {} characters; a board string has {} (15 slots of 3)", where,
                         board.size(), length));
    auto bad = std::find_if(board.begin(), board.end(),
                            [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    if (bad != board.end())
        Fail(fmt::format("{}: character {} is '{}'; a board string holds digits only", where,
                         bad - board.begin() + 1, Printable(std::string_view(&*bad, 1))));
    // Slot 4, for one, covers the characters at indexes 12 to 14.
    for (int slot = 0; slot < kBoardSlots; ++slot)
        CheckGroup(where, slot, board.substr(slot * kGroupLength, kGroupLength), lines);
    // By now each group has passed, and a group without a champion can only be "000", so a board
    // without champions is this string and no other.
    if (board == std::string(length, '0'))
        Fail(fmt::format("{}: the enemy board is empty; a level needs at least one champion",
                         where));
}

// --- Rules across files ---

void CheckAssetNames(const ContentDescription& content, const std::string& gameFile) {
    // Starts with the name that CreateAssets gives the database itself, so that no piece of
    // content can claim it.
    std::map<std::string, std::string> owners = {{"GameDatabase", "the game database"}};
    auto claim = [&](const std::string& name, const std::string& owner) {
        // emplace leaves an entry that is already there alone and hands it back, so found names
        // the first owner for the error.
        auto [found, added] = owners.emplace(name, owner);
        if (!added)
            Fail(fmt::format("{}: asset name \"{}\" is already used by {}", owner, Printable(name),
                             found->second));
    };
    for (const LineDescription& line : content.lines) {
        claim(line.asset, line.file);
        for (size_t i = 0; i < line.levels.size(); ++i)
            claim(line.levels[i].asset, fmt::format("{}: levels[{}]", line.file, i));
        if (line.weak)
            claim(line.weak->asset, line.file + ": weak");
    }
    for (size_t i = 0; i < content.environments.size(); ++i)
        claim(content.environments[i].asset, fmt::format("{}: environments[{}]", gameFile, i));
    // Clip names count because the sounds are created as assets under them. Icon names do not, as
    // the loader creates no asset from them.
    claim(content.winSound.clip, gameFile + ": winSound");
    claim(content.loseSound.clip, gameFile + ": loseSound");
}

void CheckDrawBoards(const ContentDescription& content, const std::string& gameFile) {
    const LineDescription& melee = content.lines[0];
    const int levels = static_cast<int>(melee.levels.size());
    for (size_t i = 0; i < content.bonusLevels.size(); ++i) {
        const DrawBoardLook& board = content.bonusLevels[i].drawBoard;
        // The slot count, cut at kMaxDrawMergeLevel, and mergeMaxUnit - 1 each ask for a level,
        // and the higher one decides. 8 slots with mergeMaxUnit 10 need max(8, 9) = 9 levels; 12
        // slots with mergeMaxUnit 5 need max(11, 4) = 11.
        const int merged = std::min(static_cast<int>(board.activeSlots.size()), kMaxDrawMergeLevel);
        const int needed = std::max(merged, board.mergeMaxUnit - 1);
        if (needed > levels)
            Fail(
                fmt::format("{}: bonusLevels[{}].drawBoard needs level {} of line 0 ({}), which "
                            "has only {} levels",
                            gameFile, i, needed, Printable(melee.display_name), levels));
    }
}

// Champions stand apart by their body capsules (radius × scale), and a blow reaches only
// atkRange from the middle of one body to the middle of the other: a champion whose range
// does not reach past its own body and the widest body of the game would walk up to such a
// foe and never strike it, and the fight would not end.
void CheckReach(const ContentDescription& content) {
    // The widest body has to be known before a range is judged, since a champion of the first line
    // may face one of the last; hence one pass to find it and a second to compare.
    float widest = 0.f;
    std::string widestName;
    for (const LineDescription& line : content.lines)
        for (const LevelDescription& level : line.levels)
            if (const float radius = line.look.bodyRadius * level.look.scale; radius > widest) {
                widest = radius;
                widestName = level.asset;
            }
    for (const LineDescription& line : content.lines) {
        for (size_t i = 0; i < line.levels.size(); ++i) {
            const LevelDescription& level = line.levels[i];
            const float own = line.look.bodyRadius * level.look.scale;
            // Equality is not enough. A radius of 0.5 at scale 2 gives a body of 1; if the widest
            // body is also 1, a range of exactly 2 is refused and anything above it passes.
            if (level.atkRange > own + widest)
                continue;
            Fail(
                fmt::format("{}: levels[{}] ({}): \"atkRange\" is {}; it must be more than {:.4g} "
                            "to reach a foe it touches: its own body radius {:.4g} (bodyRadius × "
                            "scale) and the widest body, {:.4g} of {}",
                            line.file, i, Printable(level.asset), level.atkRange, own + widest, own,
                            widest, Printable(widestName)));
        }
    }
}

// An address the game opens in the browser: http or https, nothing a shell could read more into.
std::string ReadLink(Fields& game, const std::string& key, const std::string& gameFile) {
    std::string link = game.Text(key);
    // The rule belongs to engine::Browser, so a change there to what counts as openable also
    // changes which content loads.
    if (!engine::Browser::IsOpenable(link))
        Fail(fmt::format("{}: \"{}\" must be an http or https address, not \"{}\"", gameFile, key,
                         Printable(link)));
    return link;
}

// The folder's content; `levels`, when given, stands in for the folder's levels.txt.
ContentDescription ReadContent(const std::filesystem::path& folder,
                               const std::vector<std::string>* levels = nullptr) {
    const std::filesystem::path gamePath = folder / "game.json";
    const std::string gameFile = Shown(gamePath);
    // Kept in a variable to the end of the function, because game and the readers made from it
    // refer into it.
    const json gameJson = ReadJson(gamePath);
    Fields game(gameJson, gameFile);
    ContentDescription content;
    // The lines come early because the board strings and the draw boards further down are checked
    // against them.
    content.lines = ReadLines(folder, game);
    content.playerHPColor = game.Color("playerHPColor");
    content.enemyHPColor = game.Color("enemyHPColor");
    content.winSound = ReadSound(game.Object("winSound"));
    content.loseSound = ReadSound(game.Object("loseSound"));
    const json& environments = game.List("environments");
    if (environments.empty())
        Fail(fmt::format("{}: \"environments\" is empty; every level needs a scenery", gameFile));
    for (size_t i = 0; i < environments.size(); ++i)
        content.environments.push_back(
            ReadEnvironment(environments[i], fmt::format("{}: environments[{}]", gameFile, i)));
    content.bonusLevels = ReadBonusLevels(game);
    content.storeLink = ReadLink(game, "storeLink", gameFile);
    content.policyLink = ReadLink(game, "policyLink", gameFile);
    if (game.Optional("timeLoading"))
        content.timeLoading = game.Number("timeLoading", 0.f, kMostLoadingSeconds);
    game.CheckNoOtherKeys();

    const std::filesystem::path levelsPath = folder / "levels.txt";
    // With a list given, levels.txt is not opened. Its path still labels the errors, and the line
    // number then counts the entries of that list from 1.
    content.glds = levels ? *levels : ReadLevelList(levelsPath);
    CheckLevelCount(levelsPath, content.glds);
    for (size_t i = 0; i < content.glds.size(); ++i)
        CheckBoardString(fmt::format("{} line {}", Shown(levelsPath), i + 1), content.glds[i],
                         content.lines);

    // These compare entries from different lists and files, so they wait until the description is
    // complete.
    CheckAssetNames(content, gameFile);
    CheckDrawBoards(content, gameFile);
    CheckReach(content);
    return content;
}

// --- Making the assets; nothing here can fail ---

ChampionData& CreateLevel(engine::World& world, const LevelDescription& level,
                          ChampionOrigin& origin) {
    // Leaves prevUpgrade and nextUpgrade alone; CreateLine sets them, as only it knows a level's
    // neighbours.
    ChampionData& data = world.CreateAsset<ChampionData>(level.asset);
    data.display_name = level.display_name;
    data.icon = level.icon;
    data.stars = level.stars;
    data.damage = level.damage;
    data.hp = level.hp;
    data.atkRange = level.atkRange;
    data.atkSpeed = level.atkSpeed;
    data.moveSpeed = level.moveSpeed;
    data.projectileMoveSpeed = level.projectileMoveSpeed;
    data.look = level.look;
    data.origin = origin;
    return data;
}

ChampionOrigin& CreateLine(engine::World& world, const LineDescription& line) {
    ChampionOrigin& origin = world.CreateAsset<ChampionOrigin>(line.asset);
    origin.uid = line.uid;
    origin.unique_name = line.unique_name;
    origin.display_name = line.display_name;
    origin.look = line.look;
    ChampionData* previous = nullptr;
    // Each round links the new level back to the one before and that one forward to the new one.
    // With three levels, level 2 ends up between 1 and 3, level 1 has no previous one, and level 3
    // keeps nextUpgrade as it was created.
    for (const LevelDescription& level : line.levels) {
        ChampionData& data = CreateLevel(world, level, origin);
        data.prevUpgrade = previous;
        if (previous)
            previous->nextUpgrade = data;
        origin.upgradeTree.emplace_back(data);
        previous = &data;
    }
    // front needs at least one entry; ReadLine guarantees that by refusing a line without levels.
    origin.init_champion = origin.upgradeTree.front();
    // The weak level knows its line through origin but gets no place in upgradeTree and no links,
    // so the upgrade chain neither starts from it nor leads to it.
    if (line.weak)
        origin.weakChampion = CreateLevel(world, *line.weak, origin);
    return origin;
}

// Expects a description that ReadContent has returned. It tests nothing again, neither that names
// are distinct nor that lines have levels.
GameDatabase& CreateAssets(engine::World& world, const ContentDescription& content) {
    GameDatabase& db = world.CreateAsset<GameDatabase>("GameDatabase");
    db.glds = content.glds;
    db.bonusLevels = content.bonusLevels;
    // Keeps the order of the description, so championOrigins[k] is the line with uid k, the digit
    // that board strings use.
    for (const LineDescription& line : content.lines)
        db.championOrigins.emplace_back(CreateLine(world, line));
    db.playerHPColor = content.playerHPColor;
    db.enemyHPColor = content.enemyHPColor;
    db.storeLink = content.storeLink;
    db.policyLink = content.policyLink;
    db.timeLoading = content.timeLoading;
    db.winSound =
        world.CreateAsset<engine::AudioClip>(content.winSound.clip, content.winSound.length);
    db.loseSound =
        world.CreateAsset<engine::AudioClip>(content.loseSound.clip, content.loseSound.length);
    for (const EnvironmentDescription& description : content.environments) {
        EnvironmentData& environment = world.CreateAsset<EnvironmentData>(description.asset);
        environment.environmentName = description.environmentName;
        environment.icon = description.icon;
        environment.scenery = description.scenery;
        db.environments.emplace_back(environment);
    }
    return db;
}

}  // namespace

namespace {

// Reads the content as `read` does; false with the error text on the first broken rule.
template <class Read>
bool Reading(const std::filesystem::path& folder, std::string& error, Read&& read) {
    try {
        read();
        // On success error is left as the caller passed it, so the result and not the text tells
        // whether the read went well.
        return true;
    } catch (const ContentError& e) {
        // ContentError does not derive from std::exception, so the clause below would not catch
        // it.
        error = e.message;
    } catch (const std::exception& e) {
        // Only a fault of the loader itself lands here; say so instead of crashing the game.
        error = fmt::format("{}: could not be read: {}", Shown(folder), Printable(e.what(), 200));
    }
    return false;
}

}  // namespace

GameDatabase* ContentLoader::Load(engine::World& world, const std::filesystem::path& folder,
                                  std::string& error) {
    GameDatabase* db = nullptr;
    // ReadContent returns before CreateAssets is entered, so on a broken rule the assignment never
    // happens, db stays null and the caller learns the reason from error.
    Reading(folder, error, [&] { db = &CreateAssets(world, ReadContent(folder)); });
    return db;
}

// Reads game.json and the line files afresh on each call, because the boards can only be judged
// against the lines in them. The finished description is dropped, and no world is involved.
bool ContentLoader::CheckLevelList(const std::filesystem::path& folder,
                                   const std::vector<std::string>& levels, std::string& error) {
    return Reading(folder, error, [&] { ReadContent(folder, &levels); });
}
