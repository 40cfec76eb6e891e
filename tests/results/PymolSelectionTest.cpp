/*
 * Checks the text of PyMOL selections built for stretches of a trace, and the rules for which
 * names, chains and residues may go into a script. A PymolSelection is built from the residue
 * lists of the chains; ofStretch then turns the identifiers of a stretch into one expression, with
 * one part per chain crossed. The isSafe checks are static and need no such object. The cases are
 * plain data, so new behaviour is added as a row in the table.
 */
#include <gtest/gtest.h>

#include "results/PymolSelection.h"

namespace {

std::vector<std::string> numbered(int first, int last) {
  std::vector<std::string> ids;
  for (int k = first; k <= last; k++) ids.push_back(std::to_string(k));
  return ids;
}

// The trace of a stretch: (chain, residue) pairs in trace order.
std::vector<Identifier> trace(const std::vector<std::pair<std::string, std::string>>& residues) {
  std::vector<Identifier> ids;
  // Identifier takes the atom name, the residue and then the chain, so the members of the pair go
  // in swapped.
  for (const auto& r : residues) ids.emplace_back("CA", r.second, r.first);
  return ids;
}

// The chain lists may hold residues that the stretch leaves out, and the expected text still
// covers them. In the last case the chain has 1, 1A, 2 and 3 while the stretch has only 1A and 3;
// the result is 1A+2+3, because 2 lies between the ends in the chain's list.
struct StretchCase {
  const char* what;
  PymolSelection::ChainResidues chains;
  std::vector<std::pair<std::string, std::string>> stretch;
  std::string expected;
};

}  // namespace

TEST(PymolSelection, StretchSelections) {
  const std::vector<std::string> withInsertions = {"50", "51", "52", "52A", "52B", "53", "54"};
  // A range is expected where the numbers from one end to the other pick out just the wanted
  // residues, and a "+" list otherwise. With 51, 52A and 53 in the chain, 52A-53 will do, as
  // nothing else bears the number 52; with 101 followed by 1 and 2 the numbers do not rise, so the
  // residues are listed.
  std::vector<StretchCase> cases = {
      {"one chain",
       {{"A", numbered(1, 40)}},
       {{"A", "18"}, {"A", "19"}, {"A", "40"}},
       "chain A and resi 18-40"},
      {"blank chain", {{"", numbered(1, 9)}}, {{"", "1"}, {"", "5"}}, "chain '' and resi 1-5"},
      {"negative to positive",
       {{"A", numbered(-3, 6)}},
       {{"A", "-2"}, {"A", "5"}},
       "chain A and resi \\-2-5"},
      {"negative at both ends",
       {{"A", numbered(-3, 6)}},
       {{"A", "-3"}, {"A", "-1"}},
       "chain A and resi \\-3-\\-1"},
      {"chain break, numbering not from 1",
       {{"A", numbered(1, 250)}, {"L", numbered(1, 214)}},
       {{"A", "244"}, {"A", "250"}, {"L", "1"}, {"L", "88"}},
       "(chain A and resi 244-250) or (chain L and resi 1-88)"},
      {"chain break, second chain starting late",
       {{"A", numbered(1, 10)}, {"B", numbered(30, 40)}},
       {{"A", "9"}, {"A", "10"}, {"B", "30"}, {"B", "31"}},
       "(chain A and resi 9-10) or (chain B and resi 30-31)"},
      {"short chain wholly inside",
       {{"A", numbered(1, 3)}, {"B", numbered(10, 11)}, {"C", numbered(1, 4)}},
       {{"A", "2"}, {"A", "3"}, {"B", "10"}, {"B", "11"}, {"C", "1"}, {"C", "2"}},
       "(chain A and resi 2-3) or (chain B and resi 10-11) or (chain C and resi 1-2)"},
      {"insertion codes inside a range",
       {{"B", withInsertions}},
       {{"B", "51"}, {"B", "53"}},
       "chain B and resi 51-53"},
      // PyMOL ignores insertion codes in ranges: 50-52A would take 52B too.
      {"insertion code at the end",
       {{"B", withInsertions}},
       {{"B", "50"}, {"B", "52A"}},
       "chain B and resi 50+51+52+52A"},
      // ... and 52A-54 would take 52 too.
      {"insertion code at the start",
       {{"B", withInsertions}},
       {{"B", "52A"}, {"B", "54"}},
       "chain B and resi 52A+52B+53+54"},
      {"plain end followed by insertions",
       {{"B", withInsertions}},
       {{"B", "50"}, {"B", "52"}},
       "chain B and resi 50+51+52"},
      {"insertion code alone on its number",
       {{"B", {"51", "52A", "53"}}},
       {{"B", "52A"}, {"B", "53"}},
       "chain B and resi 52A-53"},
      {"numbering running backwards",
       {{"A", {"100", "101", "1", "2"}}},
       {{"A", "101"}, {"A", "1"}, {"A", "2"}},
       "chain A and resi 101+1+2"},
      {"residue without C-alpha inside a list",
       {{"A", {"1", "1A", "2", "3"}}},
       {{"A", "1A"}, {"A", "3"}},
       "chain A and resi 1A+2+3"},
  };
  for (const auto& c : cases) {
    PymolSelection selection(c.chains);
    EXPECT_EQ(selection.ofStretch(trace(c.stretch)), c.expected) << c.what;
  }
}

TEST(PymolSelection, SafeText) {
  for (const char* name : {"1abc", "1abc.pdb", "my_protein-2", ""}) {
    EXPECT_TRUE(PymolSelection::isSafeName(name)) << name;
  }
  for (const char* name : {"a b", "x;y", "a#b", "a\"b", "a'b", "a,b", "a/b"}) {
    EXPECT_FALSE(PymolSelection::isSafeName(name)) << name;
  }
  // The empty identifier passes because a blank chain can be selected, written as ''.
  for (const char* chain : {"", "A", "z", "7"}) EXPECT_TRUE(PymolSelection::isSafeChain(chain));
  for (const char* chain : {"AB", ";", "#", "'", "-"}) {
    EXPECT_FALSE(PymolSelection::isSafeChain(chain)) << chain;
  }
  // -999 and 9999 are the widest numbers accepted: four characters, the sign included. One
  // upper-case insertion code may follow.
  for (const char* residue : {"1", "-999", "9999", "52A", "-3B", "0"}) {
    EXPECT_TRUE(PymolSelection::isSafeResidue(residue)) << residue;
  }
  // Too wide for the residue columns, lower-case or double insertion codes,
  // hybrid-36 numbers and separators.
  for (const char* residue :
       {"", "-", "A", "10000", "-1000", "52a", "52AB", "A000", "1;", "1+2", "1-2", " 1"}) {
    EXPECT_FALSE(PymolSelection::isSafeResidue(residue)) << residue;
  }
}
