#include "common/handoff_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace reelkeep::common {
namespace {

// Every value of the block different from its default and from its
// neighbours, texts with bytes of every kind, so a value written or read in
// the wrong place or cut short shows.
HandOffBlock everyValueSet() {
    HandOffBlock b;
    int n = 0;
    auto text = [&n] {
        ++n;
        return "t" + std::to_string(n) + std::string("\0\xFF\n", 3);
    };
    auto fillTexts = [&](auto& list) {
        for (auto& entry : list) entry = text();
    };
    fillTexts(b.requiredLevels);
    for (auto& e : b.colorScheme) e = static_cast<float>(++n) + 0.25f;
    for (auto& e : b.colorNumbers) e = static_cast<std::int16_t>(-(++n));
    fillTexts(b.macros);
    for (auto& e : b.skipTable) e = static_cast<std::int16_t>(++n);
    fillTexts(b.lineStyles);
    for (auto& e : b.windowClearRoutine) e = static_cast<std::int16_t>(++n);
    fillTexts(b.monthAbbreviations);
    fillTexts(b.monthLengthTexts);
    for (auto& e : b.daysBeforeMonth) e = ++n + 0.125;
    for (auto& e : b.monthLengths) e = static_cast<std::int16_t>(++n);
    for (auto& e : b.monthLengthsReal) e = static_cast<float>(++n);
    fillTexts(b.dayNames);
    fillTexts(b.hourNames);
    fillTexts(b.settings);
    b.returnedStore = text();
    b.searchReset = text();
    fillTexts(b.dailyValues);
    fillTexts(b.companySettings);
    for (auto& list : b.options) fillTexts(list);
    for (auto& row : b.companyTable) fillTexts(row);
    b.cursorText = text();
    b.messageDelay = 700.5f;
    b.idlePollLimit = -3.75f;
    b.workDirectory = text();
    fillTexts(b.printerSettings);
    b.printerSetup = text();
    b.programDirectory = text();
    b.dataDirectory = text();
    b.displayMode = text();
    b.soundSwitch = text();
    b.formFeed = text();
    b.bell = text();
    b.customerNumber = 123456.f;
    b.storeText = text();
    b.timeText = text();
    b.halfDayText = std::string(70000, 'x');  // longer than 16 bits can count
    return b;
}

void expectRefused(std::string_view bytes, const std::string& message) {
    try {
        decodeHandOff(bytes);
        ADD_FAILURE() << "accepted; expected: " << message;
    } catch (const HandOffFormatError& error) {
        EXPECT_EQ(error.what(), message);
    }
}

TEST(HandOffCodec, EveryValueSurvivesTheTrip) {
    const HandOffBlock sent = everyValueSet();
    EXPECT_EQ(decodeHandOff(encodeHandOff(sent)), sent);
    EXPECT_EQ(decodeHandOff(encodeHandOff(HandOffBlock{})), HandOffBlock{});
}

TEST(HandOffCodec, HeaderFaults) {
    const std::string good = encodeHandOff(HandOffBlock{});
    std::string otherVersion = good;
    otherVersion[4] = 2;
    std::string longer = good + "x";
    std::string shorter = good.substr(0, good.size() - 1);
    std::string wrongMark = good;
    wrongMark[0] = 'X';
    const std::string payload = std::to_string(good.size() - 10);
    expectRefused("", "hand-off block: not a block of this suite");
    expectRefused("RKHB\x01", "hand-off block: not a block of this suite");
    expectRefused(wrongMark, "hand-off block: not a block of this suite");
    expectRefused(otherVersion, "hand-off block: version 2, this program reads version 1");
    expectRefused(longer, "hand-off block: " + std::to_string(good.size() - 9) +
                              " bytes where its header promises " + payload);
    expectRefused(shorter, "hand-off block: " + std::to_string(good.size() - 11) +
                               " bytes where its header promises " + payload);
}

// Rewrites the header's length to fit a changed body, so the fault lies
// inside the values.
std::string withLength(std::string bytes) {
    const std::size_t length = bytes.size() - 10;
    for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(HandOffCodec, FaultsInsideTheValues) {
    const std::string good = encodeHandOff(HandOffBlock{});
    // The first list (required levels) claims 12 entries instead of 11.
    std::string count = good;
    count[10] = 12;
    expectRefused(count,
                  "hand-off block: a list of 12 entries (11 expected) in the required levels");
    // Cut inside the last text's length.
    expectRefused(withLength(good.substr(0, good.size() - 2)),
                  "hand-off block: the bytes end early in the half-day text");
    // A text length far past the end (the first required level's).
    std::string huge = good;
    huge[14] = huge[15] = huge[16] = huge[17] = '\xFF';
    expectRefused(huge, "hand-off block: a text runs past the end in the required levels");
    // One byte more than the values take.
    expectRefused(withLength(good + "z"), "hand-off block: bytes left over at its end");
}

TEST(HandOffCodec, DamagedBytesAreRefusedNotMisread) {
    // Any cut, and any byte of the values set to a large value, is either
    // refused or (where the byte was text) read without harm; run under the
    // sanitizers this also shows that nothing is read outside the bytes.
    const std::string good = encodeHandOff(everyValueSet());
    for (std::size_t cut = 0; cut < good.size(); cut += 97) {
        EXPECT_THROW(decodeHandOff(good.substr(0, cut)), HandOffFormatError) << cut;
        EXPECT_THROW(decodeHandOff(withLength(good.substr(0, cut))), HandOffFormatError) << cut;
    }
    for (std::size_t at = 10; at < good.size(); at += 13) {
        std::string damaged = good;
        damaged[at] = '\xF7';
        try {
            decodeHandOff(damaged);
        } catch (const HandOffFormatError&) {
        }
    }
}

}  // namespace
}  // namespace reelkeep::common
