// The settings file: any text is either refused with a message naming the
// file and line, or gives settings whose values lie in their ranges and fill
// a hand-off block that travels to the next program unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "common/handoff_codec.h"
#include "common/settings.h"
#include "fuzz_support.h"

using namespace reelkeep;

namespace {

constexpr std::string_view kFileName = "fuzz.cfg";

// An empty text passes as well: the data directory checks take it for the current directory. File
// names are joined straight onto such a text, so a non-empty one needs its slash.
bool isDirectoryText(const std::string& text) {
    return text.empty() || text.back() == '/';
}

void checkSettings(const common::Settings& settings) {
    for (const std::string* directory :
         {&settings.dataDirectory, &settings.programDirectory, &settings.workDirectory,
          &settings.lendDirectory, &settings.intakeDirectory})
        fuzz::require(isDirectoryText(*directory), "a directory ends in /");
    for (const std::string& macro : settings.macros)
        fuzz::require(macro.size() <= common::kMacroLimit, "a macro types at most 15 keys");
    for (int level : settings.levels) fuzz::require(level >= 0 && level <= 9, "levels are 0-9");
    fuzz::require(settings.printerType == 1 || settings.printerType == 2, "printer type 1 or 2");
    fuzz::require(settings.escapeWait.count() >= 0 && settings.escapeWait.count() <= 5000,
                  "the escape wait is 0-5000 ms");

    // The block is encoded, decoded and encoded again, and the two encodings are compared byte for
    // byte, so no comparison of blocks is needed.
    common::HandOffBlock block;
    common::fillBlockFromSettings(block, settings);
    const std::string bytes = common::encodeHandOff(block);
    fuzz::require(common::encodeHandOff(common::decodeHandOff(bytes)) == bytes,
                  "a block filled from settings travels unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view onto the fuzzer's own bytes, with no copy made. It may hold zero bytes, so its end
    // comes from the size and not from a terminator.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = common::parseSettings(text, std::string(kFileName));
    // A refusal ends the run for this input, since there are no settings whose ranges could be
    // checked.
    if (const auto* error = std::get_if<common::SettingsError>(&parsed)) {
        fuzz::require(error->message.find(kFileName) != std::string::npos,
                      "a refusal names the settings file");
        return 0;
    }
    // std::get throws when the variant holds another alternative, so the refusal has to be dealt
    // with first.
    checkSettings(std::get<common::Settings>(parsed));
    (void)common::decodeMacro(text);
    return 0;
}
