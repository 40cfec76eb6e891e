/*
 * Writes coordinate triples into a scratch directory made afresh for each test, then checks the
 * file's text or the warning on stdout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "helpers/RunTool.h"
#include "results/FileOutput.h"

namespace {

class Dumps : public ::testing::Test {
 protected:
  void SetUp() override { scratch = testing_support::makeScratchDirectory("dumps"); }
  void TearDown() override { std::filesystem::remove_all(scratch); }
  std::filesystem::path scratch;
};

TEST_F(Dumps, OneLinePerTripleInDefaultFormat) {
  auto path = (scratch / "dump").string();
  writeToFile({{1, 2.5, -3}, {123456789.0, 0.0001, 1e-5}}, path.c_str());
  // Six significant digits: 123456789 rounds to 1.23457e+08, and 1e-5 turns scientific where
  // 0.0001 does not.
  EXPECT_EQ(testing_support::readWholeFile(path), "1 2.5 -3 \n1.23457e+08 0.0001 1e-05 \n");
  // An empty list still replaces the two lines written before.
  writeToFile({}, path.c_str());
  EXPECT_EQ(testing_support::readWholeFile(path), "");
}

TEST_F(Dumps, MissingFolderIsReportedOnceAndSkipped) {
  auto path = (scratch / "missing" / "dump").string();
  ::testing::internal::CaptureStdout();
  writeToFile({{1, 2, 3}}, path.c_str());
  // The repeated failure must add no second warning.
  writeToFile({{1, 2, 3}}, path.c_str());
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "Warning: cannot write \"" + path + "\"\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
