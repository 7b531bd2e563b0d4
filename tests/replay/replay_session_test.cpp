// The replay tool's request handling: every malformed line gets a Request error and changes
// nothing, no line whatsoever makes it throw or write anything but one JSON object, and the
// hexadecimal number texts do not follow the process's C locale.
#include "replay_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

namespace {
using Json = nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;

struct MalformedCase {
    const char* name;
    std::string line;
    const char* message; // the start of the expected message
};

const MalformedCase kMalformed[] = {
    { "NotJson", "garbage", "not JSON" },
    { "EmptyLine", "", "not JSON" },
    { "TruncatedObject", R"({"do": "create")", "not JSON" },
    { "InvalidUtf8", "{\"sep\": \"\xff\"}", "not JSON" },
    { "Array", "[1, 2]", "a request is a JSON object" },
    { "Number", "42", "a request is a JSON object" },
    { "NoKind", "{}", "a request holds exactly one of" },
    { "TwoKinds", R"({"sep": ",", "do": "create"})", "a request holds exactly one of" },
    { "SeparatorTwoCharacters", R"({"sep": ",,"})", "\"sep\" must be one character of one byte" },
    { "SeparatorTwoBytes", R"({"sep": "ä"})", "\"sep\" must be one character of one byte" },
    { "SeparatorNotText", R"({"sep": 44})", "\"sep\" must be a string" },
    { "ImageOneNumber", R"({"image": [640]})", "\"image\" must be [width, height]" },
    { "ImageNegative", R"({"image": [-1, 320]})", "\"width\" must lie from 0 to 32767" },
    { "ImageTooHigh", R"({"image": [640, 18446744073709551615]})", "\"height\" must lie from 0 to 32767" },
    { "ImageFraction", R"({"image": [640.5, 320]})", "\"width\" must be an integer" },
    { "UnknownAction", R"({"do": "paste"})", "unknown action: paste" },
    { "KeyUpBeforeCreate", R"({"do": "keyup", "field": "EditFriesbreite"})", "no window yet" },
    { "UnknownFunction", R"({"call": "Evaluate"})", "unknown function: Evaluate" },
    { "FunctionNameNotText", R"({"call": 7})", "\"call\" must be a string" },
    { "MissingText", R"({"call": "ParseStrictReal"})", "missing \"text\"" },
    { "TextNotText", R"({"call": "ParseLocaleReal", "text": 40})", "\"text\" must be a string" },
    { "HexWithJunk", R"({"call": "SinDeg", "x": "0x1.8p+0junk"})", "\"x\" is no floating-point text" },
    { "HexWithBlank", R"({"call": "CosDeg", "x": " 0x1p+0"})", "\"x\" is no floating-point text" },
    { "EmptyHex", R"({"call": "TanDeg", "x": ""})", "\"x\" is no floating-point text" },
    { "PrecisionTooLarge", R"({"call": "FormatFixed", "value": "0x1p+0", "precision": 19, "digits": 1})",
        "\"precision\" must lie from 2 to 18" },
    { "DigitsNegative", R"({"call": "FormatFixed", "value": "0x1p+0", "precision": 5, "digits": -1})",
        "\"digits\" must lie from 0 to 18" },
    { "WidthTooLarge", R"({"call": "FormatWidth", "value": "0x1p+0", "width": 256, "decimals": 2})",
        "\"width\" must lie from 0 to 255" },
    { "DrawWithoutHeight", R"({"call": "DrawGehrung", "m": "0x1.68p+5", "W": 640})", "missing \"H\"" },
};

class MalformedRequestTest : public testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedRequestTest, AnswersARequestError)
{
    ReplaySession session;
    const Json answer = Json::parse(session.Answer(GetParam().line));
    ASSERT_EQ(answer.size(), 1u) << answer;
    EXPECT_EQ(answer["error"]["class"], "Request");
    EXPECT_THAT(answer["error"]["message"].get<std::string>(), StartsWith(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedRequestTest, testing::ValuesIn(kMalformed),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReplaySession, MalformedLinesChangeNothing)
{
    // The same script with and without bad lines in between gives the same final answer.
    const std::string script[] = {
        R"({"sep": ","})",
        R"({"do": "create"})",
        R"({"do": "type", "field": "EditEckenanzahl", "text": "6"})",
        R"({"do": "keyup", "field": "EditEckenanzahl"})",
        R"({"do": "select", "field": "EditGehrungsWinkel", "start": 1, "length": 2})",
    };
    const std::string bad[] = {
        R"({"sep": "::"})",
        R"({"image": [1, -1]})",
        R"({"do": "type", "field": "EditNirgends", "text": "5"})",
        R"({"do": "type", "field": "EditEckenanzahl"})",
        R"({"do": "select", "field": "EditGehrungsWinkel", "start": 1})",
        R"({"do": "keyup", "field": "Friesbreite"})",
    };
    ReplaySession clean;
    ReplaySession noisy;
    std::string cleanAnswer;
    std::string noisyAnswer;
    for (const std::string& line : script) {
        cleanAnswer = clean.Answer(line);
        for (const std::string& noise : bad)
            EXPECT_THAT(noisy.Answer(noise), HasSubstr(R"("class":"Request")"));
        noisyAnswer = noisy.Answer(line);
        EXPECT_EQ(noisyAnswer, cleanAnswer);
    }
    // The separator and the image size survived the bad lines too.
    const std::string release = R"({"do": "keyup", "field": "EditFriesbreite"})";
    EXPECT_EQ(noisy.Answer(release), clean.Answer(release));
}

TEST(ReplaySession, HexadecimalTextIgnoresTheCLocale)
{
    // This suite also runs under a German C locale, where %a and strtod would use a comma.
    ReplaySession session;
    EXPECT_EQ(session.Answer(R"({"call": "SinDeg", "x": "0x1.ep+4"})"), R"({"value":"0x1p-1"})");
    EXPECT_EQ(
        session.Answer(R"({"call": "ParseStrictReal", "text": "1.5"})"), R"({"value":"0xcp-3","errpos":0})");
    EXPECT_EQ(session.Answer(R"({"call": "FormatWidth", "value": "0x1.8p+0", "width": 6, "decimals": 2})"),
        R"({"text":"  1.50"})");
    EXPECT_EQ(session.Answer(R"({"call": "CosDeg", "x": "nan"})"), R"({"value":"nan"})");
    EXPECT_EQ(session.Answer(R"({"call": "TanDeg", "x": "-0x0p+0"})"), R"({"value":"-0x0p+0"})");
}

TEST(ReplaySession, WindowsLineEndsAreAccepted)
{
    ReplaySession session;
    EXPECT_EQ(session.Answer("{\"sep\": \",\"}\r"), R"({"ok":true})");
}

TEST(ReplaySession, RandomlyDamagedLinesAlwaysGetOneJsonObject)
{
    const std::string seeds[] = {
        R"({"sep": ","})",
        R"({"image": [640, 320]})",
        R"({"do": "create"})",
        R"({"do": "type", "field": "EditGehrungsWinkel", "text": "1,5e400"})",
        R"({"do": "select", "field": "EditEckWinkel", "start": 2, "length": -5})",
        R"({"do": "keyup", "field": "EditGehrungsWinkel"})",
        R"({"do": "keyup", "field": "EditFriesbreite"})",
        R"({"call": "FormatFixed", "value": "0x1.68p+5", "precision": 5, "digits": 2})",
        R"({"call": "FormatWidth", "value": "-inf", "width": 6, "decimals": 2})",
        R"({"call": "ParseStrictInteger", "text": "$FFFFFFFF"})",
        R"({"call": "DrawGehrung", "m": "0x1.4p+2", "W": 512, "H": 256})",
    };
    std::mt19937_64 rng(77);
    ReplaySession session;
    session.Answer(R"({"do": "create"})");
    for (int i = 0; i < 20000; ++i) {
        std::string line = seeds[rng() % std::size(seeds)];
        const int edits = static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !line.empty(); ++e) {
            const std::size_t at = rng() % line.size();
            const char byte = static_cast<char>(rng() % 256);
            switch (rng() % 3) {
            case 0:
                line[at] = byte;
                break;
            case 1:
                line.insert(at, 1, byte);
                break;
            default:
                line.erase(at, 1);
                break;
            }
        }
        SCOPED_TRACE(line);
        const std::string answer = session.Answer(line);
        ASSERT_EQ(answer.find('\n'), std::string::npos);
        const Json parsed = Json::parse(answer, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << answer;
        ASSERT_TRUE(parsed.is_object());
        if (parsed.contains("error") && !parsed.contains("fields")) {
            const std::string errorClass = parsed["error"]["class"];
            EXPECT_THAT(errorClass, testing::AnyOf("Request", "EConvertError", "EOverflow"));
        }
    }
}
}
