#pragma once
// Names each instance of a parameterised test after the `name` member of its row, so that a
// failure and --gtest_filter speak of "Hexagon", not "3":
//   INSTANTIATE_TEST_SUITE_P(Table, WorkedCornerTest, testing::ValuesIn(kWorkedCorners), RowName());
// A row combined from two tables (testing::Combine) is named by both, joined with "_": "Hexagon_Ratio2".
#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace tavrelo {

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
