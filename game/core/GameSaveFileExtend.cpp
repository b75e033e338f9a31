/*
 * Wraps the record's JSON text in a small binary stream for the disk, and on the way back decides
 * what becomes of a damaged file. Saving runs from ToJson through EncodeStream to an atomic write.
 * Loading checks the kind and size of the file, reads it, unwraps the text and parses it into a
 * copy, which replaces the record only if every step succeeds. Save keeps no memory of an earlier
 * load, so a caller that got Refused must itself refrain from saving to that name.
 */
#include "game/core/GameSaveFileExtend.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"

namespace Kelm {
namespace {

// Header record: root object id 1, header id -1, format version 1.0.
constexpr std::array<unsigned char, 17> kHeader = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF,
                                                   0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00,
                                                   0x00, 0x00, 0x00, 0x00, 0x00};
// String object record with object id 1.
constexpr std::array<unsigned char, 5> kStringRecord = {0x06, 0x01, 0x00, 0x00, 0x00};
constexpr unsigned char kEndRecord = 0x0B;
// A 32-bit length takes at most five 7-bit groups.
constexpr int kMaxLengthBytes = 5;

// `at` must not be past the end, or the unsigned subtraction wraps round. Bytes are compared as
// unsigned because a plain char may be signed, and 0xFF would then read as -1.
bool StartsWith(std::string_view bytes, std::size_t at, const auto& expected) {
    if (bytes.size() - at < expected.size())
        return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (static_cast<unsigned char>(bytes[at + i]) != expected[i])
            return false;
    return true;
}

// Reads a 7-bit-group length at `at`, moving `at` past it; empty when cut off or too long.
std::optional<std::uint64_t> ReadLength(std::string_view bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (int group = 0; group < kMaxLengthBytes; ++group) {
        if (at >= bytes.size())
            return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        // The low seven bits of each byte carry the value, lowest group first: AC 02 gives 0x2C +
        // (2 << 7) = 44 + 256 = 300.
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * group);
        if ((byte & 0x80) == 0)
            return value;
    }
    // The fifth byte still announced another one, so this is no 32-bit length.
    return std::nullopt;
}

using LoadResult = GameSaveFileExtend::LoadResult;

// Moves an unreadable save out of the way (never deleting it) and says so once.
LoadResult SetAsideUnreadable(const std::filesystem::path& path, const std::string& reason) {
    // After a successful rename the path is free and a new save may be written there. If the
    // rename fails, the damaged file is still the only copy, hence Refused.
    if (auto kept = engine::Files::SetAside(path)) {
        engine::Log::WarningF(
            "Save file {} cannot be read ({}); it was kept as {} and the game starts from the "
            "defaults",
            path.string(), reason, kept->string());
        return LoadResult::SetAside;
    }
    engine::Log::WarningF(
        "Save file {} cannot be read ({}) and could not be set aside; the game plays from the "
        "defaults and writes no save over it",
        path.string(), reason);
    return LoadResult::Refused;
}

// Keeps the file as it was before values the game cannot play are mended, and says so once.
LoadResult KeepBeforeMending(const std::filesystem::path& path,
                             const std::vector<std::string>& repairs) {
    std::string what;
    for (const std::string& repair : repairs)
        what += (what.empty() ? "" : "; ") + repair;
    // A copy, not a rename: the original stays in place until the next save. The record already
    // holds the mended values here, so even Refused leaves them in use.
    if (auto kept = engine::Files::CopyAside(path)) {
        engine::Log::WarningF(
            "Save file {} holds values the game cannot play ({}); it was kept "
            "as {} and the game goes on with them mended",
            path.string(), what, kept->string());
        return LoadResult::Loaded;
    }
    engine::Log::WarningF(
        "Save file {} holds values the game cannot play ({}) and could not be copied aside; "
        "the game goes on with them mended and writes no save over it",
        path.string(), what);
    return LoadResult::Refused;
}

}  // namespace

// The named methods are private to the record; this class reaches them as its friend.
void GameSaveFileExtend::CallFunction(GameSaveFile& saveFile, std::string_view funcName) {
    if (GameSaveFile::Method method = GameSaveFile::FindMethod(funcName))
        (saveFile.*method)();
}

std::filesystem::path GameSaveFileExtend::PathOf(std::string_view fileName) {
    const std::filesystem::path& folder = engine::World::Current().PersistentDataPath();
    return folder.string() + "/" + std::string(fileName);
}

bool GameSaveFileExtend::Save(const GameSaveFile& saveFile, std::string_view fileName) {
    return engine::Files::WriteAtomic(PathOf(fileName), EncodeStream(saveFile.ToJson()));
}

bool GameSaveFileExtend::Save(const GameSaveFile& saveFile, std::string_view fileName,
                              std::string& reason) {
    return engine::Files::WriteAtomic(PathOf(fileName), EncodeStream(saveFile.ToJson()), reason);
}

// False does not prove the record untouched: when mended values could not be backed up, the result
// is Refused, yet the record has been overwritten.
bool GameSaveFileExtend::Load(GameSaveFile& saveFile, std::string_view fileName) {
    return LoadChecked(saveFile, fileName) == LoadResult::Loaded;
}

GameSaveFileExtend::LoadResult GameSaveFileExtend::LoadChecked(GameSaveFile& saveFile,
                                                               std::string_view fileName) {
    const std::filesystem::path path = PathOf(fileName);
    engine::Files::RemoveLeftovers(path);
    const engine::Files::Kind kind = engine::Files::KindOf(path);
    if (kind == engine::Files::Kind::Missing)
        return LoadResult::Missing;
    if (kind != engine::Files::Kind::Regular) {
        engine::Log::ErrorF(
            "Save file {} is {}; the game plays from the defaults and writes no save there",
            path.string(), engine::Files::Describe(kind));
        return LoadResult::Refused;
    }
    std::error_code ec;
    // On failure file_size returns the largest possible value, so the error code must be checked
    // too; otherwise an unknown size would be reported as too large. Such a file goes on to the
    // read below.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec)
        return SetAsideUnreadable(path, "the file is over 1 MiB");
    // Stands as the reason if the read yields nothing; the decoder or the parser overwrites it
    // when one of them fails.
    std::string error = "the file cannot be opened";
    const std::optional<std::string> bytes = engine::Files::Read(path, kMaxFileBytes);
    std::optional<std::string> text;
    if (bytes)
        text = DecodeStream(*bytes, error);
    // Parsed into a copy, so an unreadable file leaves the record exactly as it was.
    GameSaveFile loaded = saveFile;
    std::vector<std::string> repairs;
    if (!text || !loaded.FromJson(*text, error, &repairs))
        return SetAsideUnreadable(path, error);
    saveFile = std::move(loaded);
    return repairs.empty() ? LoadResult::Loaded : KeepBeforeMending(path, repairs);
}

std::string GameSaveFileExtend::EncodeStream(std::string_view text) {
    std::string bytes(kHeader.begin(), kHeader.end());
    bytes.append(kStringRecord.begin(), kStringRecord.end());
    auto length = static_cast<std::uint64_t>(text.size());
    // The loop body runs at least once, so an empty text still gets its single zero length byte. A
    // length of 200 becomes C8 01: 200 & 0x7F is 0x48, marked with the high bit, and 200 >> 7 is
    // 1.
    do {
        auto group = static_cast<unsigned char>(length & 0x7F);
        length >>= 7;
        if (length != 0)
            group |= 0x80;
        bytes.push_back(static_cast<char>(group));
    } while (length != 0);
    bytes.append(text);
    bytes.push_back(static_cast<char>(kEndRecord));
    return bytes;
}

std::optional<std::string> GameSaveFileExtend::DecodeStream(std::string_view bytes,
                                                            std::string& error) {
    if (!StartsWith(bytes, 0, kHeader)) {
        error = "not a save stream";
        return std::nullopt;
    }
    std::size_t at = kHeader.size();
    if (!StartsWith(bytes, at, kStringRecord)) {
        error = "the stream does not hold a string";
        return std::nullopt;
    }
    at += kStringRecord.size();
    const std::optional<std::uint64_t> length = ReadLength(bytes, at);
    if (!length) {
        error = "the text length is cut off or malformed";
        return std::nullopt;
    }
    if (*length > kMaxTextBytes) {
        error = "the text length is over 1 MiB";
        return std::nullopt;
    }
    // Equality fails as well, because the end record needs one byte after the text: with 10 bytes
    // left, the longest text is 9. Subtracting cannot wrap, since ReadLength never moves `at` past
    // the end.
    if (*length >= bytes.size() - at) {
        error = "the text runs past the end of the file";
        return std::nullopt;
    }
    std::string text(bytes.substr(at, *length));
    at += *length;
    // The check above guarantees that a byte exists at this index. It must be the end record and
    // also the last byte of the file.
    if (static_cast<unsigned char>(bytes[at]) != kEndRecord || at + 1 != bytes.size()) {
        error = "the stream does not end after the text";
        return std::nullopt;
    }
    return text;
}

}  // namespace Kelm
