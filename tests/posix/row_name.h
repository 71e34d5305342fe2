// Test names for table rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Names the test of each row of a table after the row's `name`.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}
