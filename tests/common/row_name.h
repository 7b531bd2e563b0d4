#pragma once
// Names each instance of a parameterised test after the `name` member of its row, so that a
// failure and --gtest_filter speak of "Hexagon", not "3":
//   INSTANTIATE_TEST_SUITE_P(Table, WorkedCornerTest, testing::ValuesIn(kWorkedCorners), RowName());
// A row combined from two tables (testing::Combine) is named by both, joined with "_": "Hexagon_Ratio2".
//
// A failing row is reported by its name too ("where GetParam() = Hexagon"), not by the bytes of
// its struct, which change from build to build with the pointers in it. GoogleTest looks for a
// PrintTo beside the row's type, so the namespace that holds the rows takes this one in:
//   namespace {
//   using tavrelo::PrintTo;
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

namespace tavrelo {

template <typename Row>
concept NamedRow = requires(const Row& row)
{
    std::string_view(row.name);
};

template <NamedRow Row> void PrintTo(const Row& row, std::ostream* os)
{
    *os << std::string_view(row.name);
}

struct RowName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& row) const
    {
        return std::string(row.param.name);
    }
    template <typename First, typename Second>
    std::string operator()(const testing::TestParamInfo<std::tuple<First, Second>>& row) const
    {
        return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
    }
};

} // namespace tavrelo
