#pragma once

#include <cstddef>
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
// over 1 MiB, bytes after the end record, text that is not a JSON object) is renamed to
// "<name>.corrupt" with one warning, and the record keeps its defaults, as for a first start.
// Writes are atomic: a write that fails or is cut short leaves the previous file.
class GameSaveFileExtend {
public:
    // The longest JSON text a save file may declare; anything longer is damage.
    static constexpr std::size_t kMaxTextBytes = 1024 * 1024;

    // Calls a parameterless method of the record by name; unknown names do nothing.
    static void CallFunction(GameSaveFile& saveFile, std::string_view funcName);
    // Writes the record to the data folder's `fileName`; false, with a warning, on failure.
    static bool Save(const GameSaveFile& saveFile, std::string_view fileName);
    // Overwrites the record from the data folder's `fileName`. False when there is no file, or
    // when it cannot be read (then it is set aside and the record is untouched).
    static bool Load(GameSaveFile& saveFile, std::string_view fileName);

    // The file's bytes for a JSON text.
    static std::string EncodeStream(std::string_view text);
    // The JSON text of a file's bytes; empty, with `error` set, when they are not a save stream.
    static std::optional<std::string> DecodeStream(std::string_view bytes, std::string& error);
};

}  // namespace Kelm
