/*
 * Checks that the table of outputs is consistent in itself and with the workflow's schema. The
 * first test walks the rows of structureOutputs and looks their names up again through findOutput.
 * The second reads the schema as plain text, pulls two word lists out of it by regular expression
 * and compares both with tableNames; as these are sets, order plays no part there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "results/OutputTable.h"

namespace {

std::set<std::string> tableNames() {
  std::set<std::string> names;
  for (const OutputKind& output : structureOutputs()) names.insert(output.name);
  return names;
}

std::string sourceText(const std::string& relative) {
  std::ifstream file(std::string(TRACEFIT_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The words of the first match of the pattern's group, split at the
// separators.
std::set<std::string> wordsOf(const std::string& text, const std::string& pattern,
                              const std::string& separators) {
  std::smatch match;
  std::set<std::string> words;
  if (!std::regex_search(text, match, std::regex(pattern))) return words;
  const std::string list = match[1];
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find_first_of(separators, start);
    if (end == std::string::npos) end = list.size();
    // With "a, b" and the separators ", " the comma ends "a"; the next search starts on the blank,
    // finds end equal to start, and adds no empty word.
    if (end > start) words.insert(list.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace

TEST(OutputTable, EveryRowIsWholeAndFoundByItsName) {
  // The set drops a repeated name, so two rows sharing one leave it smaller than the table.
  EXPECT_EQ(tableNames().size(), structureOutputs().size()) << "names repeat";
  for (const OutputKind& output : structureOutputs()) {
    // The addresses are compared, so findOutput must return the row of the table and not a copy.
    EXPECT_EQ(findOutput(output.name), &output) << output.name;
    EXPECT_FALSE(output.help.empty()) << output.name;
    EXPECT_TRUE(output.fileName && output.write) << output.name;
    if (!output.needs.empty()) {
      EXPECT_NE(findOutput(output.needs), nullptr) << output.name;
    }
    if (output.problem) {
      EXPECT_FALSE(output.warnedAs.empty()) << output.name;
    }
  }
  EXPECT_EQ(findOutput("summary"), nullptr);
  EXPECT_EQ(outputNames(), "report, structure, pymol, json, html");
}

// The workflow's configuration takes the outputs by the same names, as a
// comma list (checked by a pattern) or a list (checked by an enum).
TEST(OutputTable, WorkflowSchemaNamesTheSameOutputs) {
  const std::string schema = sourceText("workflow/schemas/config.schema.yaml");
  // A schema that cannot be opened reads as empty text and stops the test here.
  ASSERT_FALSE(schema.empty());
  EXPECT_EQ(wordsOf(schema, "outputs:[\\s\\S]*?pattern: \"\\^\\(([^)]*)\\)", "|"), tableNames());
  EXPECT_EQ(wordsOf(schema, "outputs:[\\s\\S]*?enum: \\[([^\\]]*)\\]", ", "), tableNames());
}
