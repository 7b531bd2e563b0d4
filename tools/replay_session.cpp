#include "replay_session.h"

#include "hex_float.h"

#include "calc/calculator.h"
#include "calc/degrees.h"
#include "calc/errors.h"
#include "calc/format.h"
#include "calc/locale_separator.h"
#include "calc/memory_fields.h"
#include "calc/parse.h"
#include "core/window_core.h"
#include "core/window_host.h"
#include "sketch/recording.h"
#include "sketch/sketch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavrelo {

using Json = nlohmann::ordered_json;

namespace {
// A request that cannot be carried out as written. Its message quotes names and texts of the
// request whole, a zero byte included. A handler that reports the calculator's faults by class
// reports this one as "Request", the class every answer to a bad line names.
class RequestError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "Request"; }
};

// No request needs more than two levels of brackets. A line nested deeper than this is refused
// while it is parsed, so that nothing later walks down a nesting as deep as the line is long.
constexpr int kDeepestNesting = 64;

Json ParseRequest(std::string_view line)
{
    const auto refuseDeepNesting = [](int depth, Json::parse_event_t event, Json&) {
        // depth counts the arrays and objects already open around this one.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            && depth >= kDeepestNesting)
            throw RequestError("nested deeper than " + std::to_string(kDeepestNesting) + " levels");
        return true;
    };
    try {
        return Json::parse(line, refuseDeepNesting);
    } catch (const Json::exception& e) {
        throw RequestError(std::string("not JSON: ") + e.what());
    }
}

// %La for an extended value, %a for a double (tools/hex_float.h). Every NaN is written "nan": its
// sign and payload are not part of the protocol.
template <typename Float> std::string HexText(Float value)
{
    return std::isnan(value) ? "nan" : HexFloatText(value);
}

const Json& Member(const Json& request, const char* key)
{
    const auto found = request.find(key);
    if (found == request.end())
        throw RequestError(std::string("missing \"") + key + "\"");
    return *found;
}

std::string StringMember(const Json& request, const char* key)
{
    const Json& value = Member(request, key);
    if (!value.is_string())
        throw RequestError(std::string("\"") + key + "\" must be a string");
    return value.get<std::string>();
}

// The value as an int from low to high; key names it in the messages. Its type is checked first,
// so a value of any other kind is refused before anything copies or reads it.
int IntegerValue(const Json& value, const char* key, long long low, long long high)
{
    if (!value.is_number_integer())
        throw RequestError(std::string("\"") + key + "\" must be an integer");
    // Non-negative numbers arrive as unsigned and may exceed the signed range.
    const bool tooLarge = value.is_number_unsigned() && value.get<unsigned long long>() > 0x7fffffffULL;
    const long long number = tooLarge ? high + 1 : value.get<long long>();
    if (number < low || number > high)
        throw RequestError(std::string("\"") + key + "\" must lie from " + std::to_string(low) + " to "
            + std::to_string(high));
    return static_cast<int>(number);
}

int IntegerMember(const Json& request, const char* key, long long low, long long high)
{
    return IntegerValue(Member(request, key), key, low, high);
}

// A value in hexadecimal float text (decimal text, "inf" and "nan" are read too).
template <typename Float> Float FloatMember(const Json& request, const char* key)
{
    const std::string text = StringMember(request, key);
    std::optional<Float> value;
    if constexpr (std::is_same_v<Float, long double>)
        value = ReadExtended(text);
    else
        value = ReadDouble(text);
    if (!value || text.front() == ' ')
        throw RequestError(std::string("\"") + key + "\" is no floating-point text: " + text);
    return *value;
}

FieldId FieldMember(const Json& request)
{
    const std::string name = StringMember(request, "field");
    const std::optional<FieldId> field = FieldFromName(name);
    if (!field)
        throw RequestError("unknown field: " + name);
    return *field;
}

// The sketch's coordinates are 32-bit integers; images beyond this size do not occur.
constexpr int kLargestImageSide = 32767;

Json DrawCalls(const std::vector<SketchCall>& calls)
{
    Json list = Json::array();
    for (const SketchCall& call : calls) {
        Json item = Json::array({ SketchCallName(call.kind), call.x1, call.y1 });
        if (call.kind == SketchCall::Kind::Rect) {
            item.push_back(call.x2);
            item.push_back(call.y2);
        }
        list.push_back(std::move(item));
    }
    return list;
}

Json ErrorObject(const char* className, const std::string& message)
{
    return Json { { "class", className }, { "message", message } };
}

// The window as the replay tool shows it: fields in memory, the sketch drawn on a recording image
// of the size the window was created with, and an error box that stays open until a request closes
// it. What the core asks of it is written down for the answer to the present request.
class ReplayWindow : public WindowHost {
public:
    ReplayWindow(int width, int height)
        : m_width(width)
        , m_height(height)
    {
    }

    InMemoryFields fields;
    WindowCore core { fields, *this };
    std::map<std::string, WindowCore::Key> keys; // the scripts' names for keys

    // What happened since the last request began.
    Json ran = Json::array();
    Json error = nullptr;
    bool endAsked = false;
    bool callBack = false;
    void StartRequest()
    {
        ran = Json::array();
        error = nullptr;
        endAsked = false;
        callBack = false;
    }

    // The calls of the draws since the last Take; nullopt when nothing was drawn.
    std::optional<std::vector<SketchCall>> TakeDrawn() { return std::exchange(m_drawn, std::nullopt); }

    void DrawGehrung(double gehrungsWinkel) override
    {
        RecordingSketchImage image(m_width, m_height);
        tavrelo::DrawGehrung(image, gehrungsWinkel);
        if (!m_drawn)
            m_drawn.emplace();
        m_drawn->insert(m_drawn->end(), image.Calls().begin(), image.Calls().end());
    }
    void ShowErrorBox(const Exception& e) override { error = ErrorObject(e.ClassName(), e.Message()); }
    void CallBackLater() override { callBack = true; }
    void Terminate() override { endAsked = true; }
    void Ran(std::optional<FieldId> reaction) override
    {
        ran.push_back(reaction ? std::string(FieldName(*reaction)) : std::string("FormKeyUp"));
    }

private:
    const int m_width;
    const int m_height;
    std::optional<std::vector<SketchCall>> m_drawn;
};

bool BoolMember(const Json& request, const char* key)
{
    const auto found = request.find(key);
    if (found == request.end())
        return false;
    if (!found->is_boolean())
        throw RequestError(std::string("\"") + key + "\" must be true or false");
    return found->get<bool>();
}

WindowCore::Stroke StrokeMember(const Json& request)
{
    return BoolMember(request, "repeat") ? WindowCore::Stroke::Repeat : WindowCore::Stroke::First;
}
}

struct ReplaySession::State {
    int width = 640;
    int height = 320;
    std::unique_ptr<ReplayWindow> window;

    Json Handle(const Json& request);
    Json Do(const Json& request);
    template <typename Reaction> Json React(Reaction reaction);
    Json RuleEvent(const std::string& action, const Json& request);
    WindowCore::Key KeyMember(const Json& request);
    Json Call(const Json& request);
    Json WindowState(const Json& error);
};

ReplaySession::ReplaySession()
    : m_state(std::make_unique<State>())
{
    SetLocaleDecimalSeparator('.');
}

ReplaySession::~ReplaySession() = default;

std::string ReplaySession::Answer(std::string_view line)
{
    Json answer;
    try {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        answer = m_state->Handle(ParseRequest(line));
    } catch (const RequestError& e) {
        answer = Json { { "error", ErrorObject(e.ClassName(), e.Message()) } };
    } catch (const std::exception& e) {
        answer = Json { { "error", ErrorObject("Internal", e.what()) } };
    }
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ReplaySession::State::Handle(const Json& request)
{
    if (!request.is_object())
        throw RequestError("a request is a JSON object");
    const int kinds = static_cast<int>(request.contains("sep")) + static_cast<int>(request.contains("image"))
        + static_cast<int>(request.contains("do")) + static_cast<int>(request.contains("call"));
    if (kinds != 1)
        throw RequestError("a request holds exactly one of \"sep\", \"image\", \"do\" and \"call\"");

    if (request.contains("sep")) {
        const std::string separator = StringMember(request, "sep");
        if (separator.size() != 1)
            throw RequestError("\"sep\" must be one character of one byte");
        SetLocaleDecimalSeparator(separator[0]);
        return Json { { "ok", true } };
    }
    if (request.contains("image")) {
        const Json& size = request["image"];
        if (!size.is_array() || size.size() != 2)
            throw RequestError("\"image\" must be [width, height]");
        const int newWidth = IntegerValue(size[0], "width", 0, kLargestImageSide);
        const int newHeight = IntegerValue(size[1], "height", 0, kLargestImageSide);
        width = newWidth;
        height = newHeight;
        return Json { { "ok", true } };
    }
    if (request.contains("do"))
        return Do(request);
    return Call(request);
}

Json ReplaySession::State::Do(const Json& request)
{
    const std::string action = StringMember(request, "do");
    if (action == "create") {
        window = std::make_unique<ReplayWindow>(width, height);
        window->StartRequest();
        window->core.Create();
        return WindowState(window->error);
    }
    static const char* const kRuleEvents[]
        = { "keydown", "pressdone", "tabmoved", "edit", "windowlost", "menuopened", "due", "closebox" };
    const bool ruleEvent
        = std::find(std::begin(kRuleEvents), std::end(kRuleEvents), action) != std::end(kRuleEvents)
        || (action == "keyup" && request.contains("key"));
    if (action != "type" && action != "select" && action != "keyup" && !ruleEvent)
        throw RequestError("unknown action: " + action);
    if (!window)
        throw RequestError("no window yet: send {\"do\": \"create\"} first");
    if (ruleEvent)
        return RuleEvent(action, request);

    // Arguments are all read before anything changes, so a bad request changes nothing.
    const FieldId field = FieldMember(request);
    if (action == "type") {
        const std::string text = StringMember(request, "text");
        window->fields.Type(field, text);
        return WindowState(nullptr);
    }
    if (action == "select") {
        const int start = IntegerMember(
            request, "start", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        const int length = IntegerMember(
            request, "length", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        window->fields.Select(field, start, length);
        return WindowState(nullptr);
    }
    // A release in the result field changes nothing, as in the window.
    return React([this, field] { window->core.calculator().React(field); });
}

WindowCore::Key ReplaySession::State::KeyMember(const Json& request)
{
    const std::string name = StringMember(request, "key");
    const auto [known, added] = window->keys.try_emplace(name, window->keys.size() + 1);
    return known->second;
}

// One of the window's events, through the window core, as the window runs it: FormKeyUp, then each
// field's reaction; a failure opens the box, which stays open until "closebox".
Json ReplaySession::State::RuleEvent(const std::string& action, const Json& request)
{
    WindowCore& core = window->core;
    // Arguments are all read before anything changes, so a bad request changes nothing.
    std::optional<FieldId> field;
    std::string text;
    std::optional<FieldId> place;
    if (action == "keydown") {
        const std::string placeName = StringMember(request, "place");
        place = FieldFromName(placeName);
        if (!place && placeName != "window")
            throw RequestError("unknown place: " + placeName);
    } else if (action == "edit") {
        field = FieldMember(request);
        text = StringMember(request, "text");
    } else if (action == "closebox" && !core.BoxOpen()) {
        throw RequestError("no error box is open");
    }
    const WindowCore::Stroke stroke = StrokeMember(request);
    const bool modifier = BoolMember(request, "modifier");

    window->StartRequest();
    if (action == "keydown") {
        core.KeyDown(KeyMember(request), place,
            modifier ? WindowCore::KeyKind::Modifier : WindowCore::KeyKind::Typing, stroke);
    } else if (action == "pressdone") {
        core.KeyPressDone();
    } else if (action == "keyup") {
        const bool escape = StringMember(request, "key") == "Escape";
        core.KeyUp(KeyMember(request), stroke, escape ? WindowCore::kKeyEscape : 0);
    } else if (action == "tabmoved") {
        core.FocusMovedByTab();
    } else if (action == "edit") {
        window->fields.Type(*field, text);
        core.TextChanged(*field);
    } else if (action == "windowlost" || action == "menuopened") {
        core.KeyboardLost();
    } else if (action == "closebox") {
        core.BoxClosed();
    } else {
        core.Due();
    }

    Json answer = WindowState(window->error);
    answer["ran"] = window->ran;
    answer["endAsked"] = window->endAsked;
    answer["callBack"] = window->callBack;
    answer["boxOpen"] = core.BoxOpen();
    return answer;
}

// One of the window's reactions; a fault it raises is the answer's error, and the fields show what
// the reaction left in them.
template <typename Reaction> Json ReplaySession::State::React(Reaction reaction)
{
    Json error = nullptr;
    try {
        reaction();
    } catch (const Exception& e) {
        error = ErrorObject(e.ClassName(), e.Message());
    }
    return WindowState(error);
}

Json ReplaySession::State::WindowState(const Json& error)
{
    Json shown = Json::object();
    for (FieldId field : kAllFields) {
        const FieldState& state = window->fields.State(field);
        shown[std::string(FieldName(field))] = Json { { "text", state.text }, { "selStart", state.selStart },
            { "selLength", state.selLength } };
    }
    const std::optional<std::vector<SketchCall>> drawn = window->TakeDrawn();
    const MiterCalculator& calculator = window->core.calculator();
    return Json { { "fields", std::move(shown) },
        { "GehrungsWinkelWert", HexText(calculator.GehrungsWinkelWert) },
        { "GehrungsWinkelGueltig", HexText(calculator.GehrungsWinkelGueltig) }, { "error", error },
        { "draw", drawn ? DrawCalls(*drawn) : Json(nullptr) } };
}

Json ReplaySession::State::Call(const Json& request)
{
    const std::string name = StringMember(request, "call");
    try {
        if (name == "ParseStrictReal") {
            const StrictRealResult result = ParseStrictReal(StringMember(request, "text"));
            return Json { { "value", HexText(result.value) }, { "errpos", result.errorPosition } };
        }
        if (name == "ParseLocaleReal")
            return Json { { "value", HexText(ParseLocaleReal(StringMember(request, "text"))) } };
        if (name == "ParseStrictInteger") {
            const StrictIntegerResult result = ParseStrictInteger(StringMember(request, "text"));
            return Json { { "value", result.value }, { "errpos", result.errorPosition } };
        }
        if (name == "ReplaceFirst") {
            return Json { { "text",
                ReplaceFirst(StringMember(request, "text"), StringMember(request, "pattern"),
                    StringMember(request, "replacement")) } };
        }
        if (name == "FormatFixed") {
            const long double value = FloatMember<long double>(request, "value");
            const int precision = IntegerMember(request, "precision", 2, 18);
            const int digits = IntegerMember(request, "digits", 0, 18);
            return Json { { "text", FormatFixed(value, precision, digits) } };
        }
        if (name == "FormatWidth") {
            const long double value = FloatMember<long double>(request, "value");
            const int minimumWidth = IntegerMember(request, "width", 0, 255);
            const int decimals = IntegerMember(request, "decimals", 0, 255);
            return Json { { "text", FormatWidth(value, minimumWidth, decimals) } };
        }
        if (name == "SinDeg")
            return Json { { "value", HexText(SinDeg(FloatMember<double>(request, "x"))) } };
        if (name == "CosDeg")
            return Json { { "value", HexText(CosDeg(FloatMember<double>(request, "x"))) } };
        if (name == "TanDeg")
            return Json { { "value", HexText(TanDeg(FloatMember<double>(request, "x"))) } };
        if (name == "DrawGehrung") {
            const double m = FloatMember<double>(request, "m");
            RecordingSketchImage image(IntegerMember(request, "W", 0, kLargestImageSide),
                IntegerMember(request, "H", 0, kLargestImageSide));
            tavrelo::DrawGehrung(image, m);
            return Json { { "draw", DrawCalls(image.Calls()) } };
        }
    } catch (const Exception& e) {
        return Json { { "error", ErrorObject(e.ClassName(), e.Message()) } };
    }
    throw RequestError("unknown function: " + name);
}

} // namespace tavrelo
