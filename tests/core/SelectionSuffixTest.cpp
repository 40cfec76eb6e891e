#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "core/SelectionSuffix.h"

namespace {

ReadingOptions choosing(std::optional<long> model, std::vector<std::string> chains) {
  ReadingOptions reading;
  reading.model = model;
  reading.chains = std::move(chains);
  return reading;
}

std::string folded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST(SelectionSuffix, NamesTheModelAndTheChainsAsGiven) {
  struct Case {
    std::optional<long> model;
    std::vector<std::string> chains;
    std::string suffix;
  };
  const Case cases[] = {
      {std::nullopt, {}, ""},
      {std::nullopt, {"B"}, "_B"},
      {std::nullopt, {"A", "B"}, "_A-B"},
      {std::nullopt, {"B", "A"}, "_B-A"},
      {5, {}, "_m5"},
      {5, {"A"}, "_m5_A"},
      {-1, {"A"}, "_m-1_A"},
      {std::nullopt, {"AA", "7"}, "_AA-7"},
      // Blanks around a chain are not part of it; the blank chain is a space.
      {std::nullopt, {" B "}, "_B"},
      {std::nullopt, {" "}, "_.20"},
      // Lower case and other characters in hexadecimal codes.
      {std::nullopt, {"a"}, "_.61"},
      {std::nullopt, {"A-1", "x/"}, "_.412D31-.782F"},
      // A first chain that would read as a model.
      {std::nullopt, {"M5"}, "_.4D35"},
      {std::nullopt, {"M"}, "_.4D"},
      {std::nullopt, {"A", "M5"}, "_A-M5"},
      {std::nullopt, {"MA"}, "_MA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(selectionSuffix(choosing(c.model, c.chains)), c.suffix) << c.suffix;
  }
}

// Every choice of a few awkward models and chains gets a suffix of its own,
// even with letters compared without case, and one PyMOL reads as a name.
TEST(SelectionSuffix, DifferentChoicesNeverShareASuffix) {
  const std::vector<std::optional<long>> models = {std::nullopt, 1, 5, -5, 15};
  const std::vector<std::vector<std::string>> chainSets = {
      {},          {"A"},      {"a"},       {"B"},  {"A", "B"}, {"B", "A"},  {"A-B"},
      {"M5"},      {"m5"},     {"M"},       {"m"},  {"M", "5"}, {"M-5"},     {"M", "-5"},
      {"M1", "5"}, {"M15"},    {" "},       {"_"},  {".20"},    {"A", "m5"}, {"A_m5"},
      {"41"},      {"A", " "}, {"m5", "A"}, {"2E"}, {"."},      {"AB"},      {"A", "b"}};
  std::map<std::string, std::string> seen;
  for (const auto& model : models) {
    for (const auto& chains : chainSets) {
      std::string choice = model ? "model " + std::to_string(*model) : "any model";
      for (const std::string& chain : chains) choice += ", chain [" + chain + "]";
      const std::string suffix = selectionSuffix(choosing(model, chains));
      const auto [earlier, isNew] = seen.emplace(folded(suffix), choice);
      EXPECT_TRUE(isNew) << choice << " and " << earlier->second << " give " << suffix;
      for (char c : suffix) {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')
            << suffix;
      }
    }
  }
}

}  // namespace
