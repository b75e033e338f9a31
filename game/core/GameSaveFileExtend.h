#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

class GameSaveFile;

// Reads and writes the save record as a file in the persistent data folder.
//
// The file is a binary object stream holding one string, the record's JSON text:
//   00 | 01 00 00 00 | FF FF FF FF | 01 00 00 00 | 00 00 00 00   header: root id 1, header id -1,
//                                                                version 1.0
//   06 | 01 00 00 00                                            string object, id 1
//   n in 7-bit groups, least significant first, high bit on all but the last (1 to 5 bytes)
//   n bytes of UTF-8 JSON text
//   0B                                                          end of the stream
//
// A file that cannot be read (any other layout, a cut-off stream, a length past the end or
// over 1 MiB, a file over 1 MiB, bytes after the end record, text that is not a JSON object)
// is renamed to "<name>.corrupt" with one warning, and the record keeps its defaults, as for a
// first start. A file that reads but holds values the game cannot play (see
// GameSaveFile::FromJson) is first copied to "<name>.corrupt", then read with those values
// mended, with one warning. A folder, FIFO or link to nothing at the path is never renamed:
// one error line, and the record keeps its defaults. Writes are atomic: a write that fails or
// is cut short leaves the previous file; a save that is a link is written through to its file.
class GameSaveFileExtend {
public:
    // The longest JSON text a save file may declare; anything longer is damage.
    static constexpr std::size_t kMaxTextBytes = 1024 * 1024;
    // The largest file: a stream around the longest text. Larger files are not read at all.
    static constexpr std::size_t kMaxFileBytes = kMaxTextBytes + 32;

    // How a load went.
    enum class LoadResult {
        Loaded,    // the record holds the file's values (mended ones kept aside first)
        Missing,   // there is no file; the record is untouched
        SetAside,  // the file was unreadable and has been renamed; the record is untouched
        Refused,   // what is at the path cannot be read nor set aside: nothing may be written
                   // over it; the record holds what could be read, or is untouched
    };

    // Calls a parameterless method of the record by name; unknown names do nothing.
    static void CallFunction(GameSaveFile& saveFile, std::string_view funcName);
    // Writes the record to the data folder's `fileName`; false, with a warning, on failure.
    static bool Save(const GameSaveFile& saveFile, std::string_view fileName);
    // Overwrites the record from the data folder's `fileName`; true for LoadResult::Loaded.
    static bool Load(GameSaveFile& saveFile, std::string_view fileName);
    // The same, telling how it went. Also removes temporary files an interrupted write left.
    static LoadResult LoadChecked(GameSaveFile& saveFile, std::string_view fileName);
    // Writes the record; false with `reason` set on failure, and no warning.
    static bool Save(const GameSaveFile& saveFile, std::string_view fileName, std::string& reason);
    // The save file's path in the data folder.
    static std::filesystem::path PathOf(std::string_view fileName);

    // The file's bytes for a JSON text.
    static std::string EncodeStream(std::string_view text);
    // The JSON text of a file's bytes; empty, with `error` set, when they are not a save stream.
    static std::optional<std::string> DecodeStream(std::string_view bytes, std::string& error);
};

}  // namespace Kelm
