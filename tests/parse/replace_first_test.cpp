// ReplaceFirst: how an angle field's first comma becomes a point.
#include "calc/parse.h"
#include "common/row_name.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

// The fields are views so that a row can carry an explicit length, which the row with an embedded
// zero byte needs.
struct ReplaceFirstCase {
    const char* name;
    std::string_view text;
    std::string_view pattern;
    std::string_view replacement;
    std::string_view expected;
};

// An empty pattern leaves the text alone instead of matching at the front. In
// OverlappingOccurrences the match at index 0 uses up two of the three letters, so aaa becomes ba.
// CaseCounts skips the small b at index 1 and replaces the capital one at index 4. The length 4 in
// EmbeddedZeroByte keeps the characters after the zero, where the comma is.
const ReplaceFirstCase kReplaceFirstCases[] = {
    { "CommaFraction", "1,5", ",", ".", "1.5" },
    { "AngleWithComma", "45,00", ",", ".", "45.00" },
    { "OnlyTheFirstComma", "1,2,3", ",", ".", "1.2,3" },
    { "NoCommaUnchanged", "45.00", ",", ".", "45.00" },
    { "LeadingComma", ",5", ",", ".", ".5" },
    { "TrailingComma", "5,", ",", ".", "5." },
    { "EmptyText", "", ",", ".", "" },
    { "EmptyPattern", "1,5", "", ".", "1,5" },
    { "LongerPattern", "a--b--c", "--", "+", "a+b--c" },
    { "EmptyReplacement", "4,5", ",", "", "45" },
    { "LongerReplacement", "4,5", ",", "<>", "4<>5" },
    { "CaseCounts", "abcABC", "B", "x", "abcAxC" },
    { "PatternLongerThanText", "ab", "abc", "x", "ab" },
    { "WholeText", ",", ",", ".", "." },
    { "OverlappingOccurrences", "aaa", "aa", "b", "ba" },
    { "HighBytes", "\xe4\xfc,\xb0", ",", ".", "\xe4\xfc.\xb0" },
    { "EmbeddedZeroByte", std::string_view("1\0,5", 4), ",", ".", std::string_view("1\0.5", 4) },
};

class ReplaceFirstTest : public testing::TestWithParam<ReplaceFirstCase> { };

TEST_P(ReplaceFirstTest, Result)
{
    const ReplaceFirstCase& c = GetParam();
    // The comparison covers length as well as content, so text lost after a zero byte would fail
    // here.
    EXPECT_EQ(ReplaceFirst(c.text, c.pattern, c.replacement), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceFirstTest, testing::ValuesIn(kReplaceFirstCases), RowName());

} // namespace
