// The replay tool's request handling: every malformed line gets a Request error and changes
// nothing, no line whatsoever makes it throw or write anything but one JSON object, however deep
// it is nested, messages quote texts whole, and the hexadecimal number texts do not follow the
// process's C locale.
#include "common/row_name.h"
#include "replay_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name
using namespace std::string_literals;
using Json = nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;

// `line` and `message` are std::string, not const char*, because some rows hold a zero byte that
// must not end the text. `message` is matched as a prefix, so a row may leave out whatever follows
// it in the answer.
struct MalformedCase {
    const char* name;
    std::string line;
    std::string message; // the start of the expected message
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
    { "HexWithZeroByte", R"({"call": "SinDeg", "x": "30\u0000abc"})",
        "\"x\" is no floating-point text: 30\0abc"s },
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
    // Each row gets a fresh session without a window; KeyUpBeforeCreate depends on that.
    ReplaySession session;
    const Json answer = Json::parse(session.Answer(GetParam().line));
    // Exactly one member: a refused request answers with the error alone, without the "fields"
    // that a window's answer carries.
    ASSERT_EQ(answer.size(), 1u) << answer;
    EXPECT_EQ(answer["error"]["class"], "Request");
    EXPECT_THAT(answer["error"]["message"].get<std::string>(), StartsWith(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedRequestTest, testing::ValuesIn(kMalformed), RowName());

// A lookup that stopped at the zero byte would find the real field EditFriesbreite and type into
// it, so the test checks both the refusal and the field's text afterwards.
TEST(ReplaySession, FieldNameWithAZeroByteIsNoField)
{
    ReplaySession session;
    // The window has to exist first, or the request could be refused for the missing window
    // instead of the field name.
    session.Answer(R"({"do": "create"})");
    const Json answer
        = Json::parse(session.Answer(R"({"do": "type", "field": "EditFriesbreite\u0000x", "text": "5"})"));
    EXPECT_EQ(answer["error"]["class"], "Request");
    // The s suffix keeps the zero byte and the x behind it in the expected text.
    EXPECT_EQ(answer["error"]["message"].get<std::string>(), "unknown field: EditFriesbreite\0x"s);
    // Selecting nothing in the real field is a way to get the fields back: the text is still 40.0,
    // so the 5 was not typed.
    const Json shown = Json::parse(
        session.Answer(R"({"do": "select", "field": "EditFriesbreite", "start": 0, "length": 0})"));
    EXPECT_EQ(shown["fields"]["EditFriesbreite"]["text"], "40.0");
}

// A frieze text with a zero byte is quoted whole, by the window's reaction and by the function,
// and the answer line writes the byte as \u0000.
struct ZeroByteCase {
    const char* name;
    std::string text; // a number but for the zero byte
};

// The texts are spelled as character lists so that their length counts the zero byte. As a
// literal, "\040" would be read as one octal escape, a single blank, instead of a zero byte
// followed by 40.
const ZeroByteCase kZeroBytes[] = {
    { "First", { '\0', '4', '0' } },
    { "Inside", { '4', '\0', '0' } },
    { "Last", { '4', '0', '\0' } },
    { "Alone", { '\0' } },
};

class ZeroByteFriezeTest : public testing::TestWithParam<ZeroByteCase> { };

TEST_P(ZeroByteFriezeTest, MessageQuotesTheWholeText)
{
    const std::string& text = GetParam().text;
    const std::string message = "'" + text + "' ist kein gültiger Gleitkommawert";
    // dump() yields the message with its surrounding quotes and escapes, so it can be pasted into
    // the expected answer lines below as a complete JSON value.
    const std::string written = Json(message).dump(); // as the answer line must carry it
    // Guards the expectation itself: if the zero byte had been lost while building it, the
    // comparisons below would prove nothing.
    ASSERT_NE(written.find("\\u0000"), std::string::npos);

    ReplaySession session;
    session.Answer(R"({"do": "create"})");
    session.Answer(Json { { "do", "type" }, { "field", "EditFriesbreite" }, { "text", text } }.dump());
    // Typing only places the text; the key release brings the conversion error. That answer holds
    // more than the error, hence the substring match, whereas the function's answer further down
    // is compared whole.
    const std::string released = session.Answer(R"({"do": "keyup", "field": "EditFriesbreite"})");
    EXPECT_THAT(released, HasSubstr(R"("error":{"class":"EConvertError","message":)" + written + "}"));
    EXPECT_EQ(Json::parse(released)["error"]["message"].get<std::string>(), message);

    const std::string called
        = session.Answer(Json { { "call", "ParseLocaleReal" }, { "text", text } }.dump());
    EXPECT_EQ(called, R"({"error":{"class":"EConvertError","message":)" + written + "}}");
}

INSTANTIATE_TEST_SUITE_P(Table, ZeroByteFriezeTest, testing::ValuesIn(kZeroBytes), RowName());

// Brackets nested `levels` deep around a 1.
std::string Nested(int levels)
{
    // Nested(2) gives [[1]], and Nested(0) just 1.
    std::string text(static_cast<std::size_t>(levels), '[');
    text += '1';
    text.append(static_cast<std::size_t>(levels), ']');
    return text;
}

// Objects nested `levels` deep: {"a":{"a":...1...}}.
std::string NestedObjects(int levels)
{
    // Built as text rather than as a Json value, so that the depth burdens only the session under
    // test. NestedObjects(2) gives {"a":{"a":1}}.
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"a":)";
    text += '1';
    text.append(static_cast<std::size_t>(levels), '}');
    return text;
}

// Unlike in MalformedCase, `answer` is the complete expected line, not just its start.
struct NestingCase {
    const char* name;
    std::string line;
    std::string answer;
};

// Far beyond the limit of 64, deep enough that code recursing once per level could exhaust the
// stack.
constexpr int kVeryDeep = 100000;
// Must stay above kNestings, whose rows copy it: within one source file such constants are
// initialised in the order of their definition.
const std::string kRefused = R"({"error":{"class":"Request","message":"nested deeper than 64 levels"}})";

// The deep value stands in turn in members the request reads, in one it does not need ("note"),
// and as the whole line. The depth is refused before anything else is judged: WholeLine is an
// array, yet its answer names the nesting. At the limit, the object plus Nested(63) makes 64
// levels; with Nested(64) it is 65.
const NestingCase kNestings[] = {
    { "ImageWidth", R"({"image": [)" + Nested(kVeryDeep) + ", 320]}", kRefused },
    { "ImageHeight", R"({"image": [640, )" + NestedObjects(kVeryDeep) + "]}", kRefused },
    { "Action", R"({"do": )" + Nested(kVeryDeep) + "}", kRefused },
    { "ActionField", R"({"do": "keyup", "field": )" + NestedObjects(kVeryDeep) + "}", kRefused },
    { "Function", R"({"call": )" + NestedObjects(kVeryDeep) + "}", kRefused },
    { "FunctionArgument", R"({"call": "SinDeg", "x": )" + Nested(kVeryDeep) + "}", kRefused },
    { "ExtraMember", R"({"call": "SinDeg", "x": "0x1.ep+4", "note": )" + Nested(kVeryDeep) + "}", kRefused },
    { "WholeLine", Nested(kVeryDeep), kRefused },
    // The request object and 63 levels inside it are read; one more is refused.
    { "ExtraMemberAtTheLimit", R"({"call": "SinDeg", "x": "0x1.ep+4", "note": )" + Nested(63) + "}",
        R"({"value":"0x1p-1"})" },
    { "ExtraMemberOneBeyond", R"({"call": "SinDeg", "x": "0x1.ep+4", "note": )" + Nested(64) + "}",
        kRefused },
    // A size that is no number is refused before it is read, however little it is nested.
    { "ImageWidthInBrackets", R"({"image": [[640], 320]})",
        R"({"error":{"class":"Request","message":"\"width\" must be an integer"}})" },
};

class NestingTest : public testing::TestWithParam<NestingCase> { };

TEST_P(NestingTest, OneAnswerAndTheSessionGoesOn)
{
    const NestingCase& c = GetParam();
    ReplaySession session;
    ReplaySession reference;
    // Both sessions start alike and only `session` gets the bad line, so any later difference
    // between them must come from it. The explicit 512 by 256 differs from the 640 in the
    // ImageHeight row, so a width stored before the height was refused would show in the next
    // create.
    for (ReplaySession* each : { &session, &reference }) {
        each->Answer(R"({"image": [512, 256]})");
        each->Answer(R"({"do": "create"})");
    }
    EXPECT_EQ(session.Answer(c.line), c.answer);
    // The next requests are served, the window is as it was, and a refused size left the image of
    // the next window as it was.
    EXPECT_EQ(session.Answer(R"({"call": "SinDeg", "x": "0x1.ep+4"})"), R"({"value":"0x1p-1"})");
    const std::string release = R"({"do": "keyup", "field": "EditGehrungsWinkel"})";
    EXPECT_EQ(session.Answer(release), reference.Answer(release));
    const std::string create = R"({"do": "create"})";
    EXPECT_EQ(session.Answer(create), reference.Answer(create));
}

INSTANTIATE_TEST_SUITE_P(Table, NestingTest, testing::ValuesIn(kNestings), RowName());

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
    // All of these are well-formed JSON and fail only on their content, some after a valid first
    // part: [1, -1] has a usable width, and the fourth line names a real field but lacks its text.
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
        // The bad lines go in before every script line, so also before the window exists; a
        // wrongly accepted image size would therefore reach the create. Comparing after each step
        // shows which one was disturbed.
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
    // 0x1.ep+4 is 1.875 * 16 = 30, and the sine of 30 degrees is 0.5, written 0x1p-1.
    EXPECT_EQ(session.Answer(R"({"call": "SinDeg", "x": "0x1.ep+4"})"), R"({"value":"0x1p-1"})");
    // 0xcp-3 is 12 / 8 = 1.5. The answer is compared as text, so the spelling counts as well as
    // the value.
    EXPECT_EQ(
        session.Answer(R"({"call": "ParseStrictReal", "text": "1.5"})"), R"({"value":"0xcp-3","errpos":0})");
    // 1.5 with two decimals is 1.50, four characters, padded on the left to the width of 6.
    EXPECT_EQ(session.Answer(R"({"call": "FormatWidth", "value": "0x1.8p+0", "width": 6, "decimals": 2})"),
        R"({"text":"  1.50"})");
    EXPECT_EQ(session.Answer(R"({"call": "CosDeg", "x": "nan"})"), R"({"value":"nan"})");
    // The text keeps the sign of a negative zero, which a comparison of numbers would not notice,
    // as -0.0 equals 0.0.
    EXPECT_EQ(session.Answer(R"({"call": "TanDeg", "x": "-0x0p+0"})"), R"({"value":"-0x0p+0"})");
}

TEST(ReplaySession, WindowsLineEndsAreAccepted)
{
    ReplaySession session;
    // An ordinary literal, so that \r is the carriage return left over when a line is split at \n
    // only.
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
    // A fixed seed and plain remainders instead of library distributions give the same lines on
    // every run and platform, so a failure can be repeated.
    std::mt19937_64 rng(77);
    // One session serves all the lines, so they also meet whatever state earlier ones left behind.
    ReplaySession session;
    session.Answer(R"({"do": "create"})");
    for (int i = 0; i < 20000; ++i) {
        std::string line = seeds[rng() % std::size(seeds)];
        // Zero to three edits: about a quarter of the lines stay intact and keep the session
        // moving through valid requests.
        const int edits = static_cast<int>(rng() % 4);
        // The check for an empty line prevents a remainder by zero below. The shortest seed has 12
        // characters, so three erasures cannot empty it; shorter seeds or more edits could.
        for (int e = 0; e < edits && !line.empty(); ++e) {
            const std::size_t at = rng() % line.size();
            // Any byte value may come up, including zero, line feeds and bytes that are not valid
            // UTF-8.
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
        // With exceptions switched off, a bad answer comes back as a discarded value and fails the
        // next check with the answer printed.
        const Json parsed = Json::parse(answer, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << answer;
        ASSERT_TRUE(parsed.is_object());
        // Only errors standing alone are held to these three classes; an error reported together
        // with the window's fields is not restricted here.
        if (parsed.contains("error") && !parsed.contains("fields")) {
            const std::string errorClass = parsed["error"]["class"];
            EXPECT_THAT(errorClass, testing::AnyOf("Request", "EConvertError", "EOverflow"));
        }
    }
}
}
