#pragma once
// Names each instance of a parameterised test after the `name` member of its row, so that a
// failure and --gtest_filter speak of "Hexagon", not "3":
//   INSTANTIATE_TEST_SUITE_P(Table, WorkedCornerTest, testing::ValuesIn(kWorkedCorners), RowName());
#include <gtest/gtest.h>

#include <string>

namespace tavrelo {

struct RowName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& row) const
    {
        return std::string(row.param.name);
    }
};

} // namespace tavrelo
