// The values the mmCIF writer puts in the rebuilt structure read back as
// the same text through the tool's own mmCIF reader, whatever an identifier
// of the input held: blanks, quotes, CIF keywords, bytes outside ASCII.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libvorn/DefaultSelector.h"
#include "libvorn/MmcifParser.h"
#include "libvorn/Model.h"
#include "results/MmcifStructureWriter.h"

namespace {

// One C-alpha atom whose chain identifier is the value as written.
std::string tableWithChain(const std::string& written) {
  return "data_test\nloop_\n_atom_site.group_PDB\n_atom_site.label_atom_id\n"
         "_atom_site.label_comp_id\n_atom_site.label_asym_id\n_atom_site.label_seq_id\n"
         "_atom_site.Cartn_x\n_atom_site.Cartn_y\n_atom_site.Cartn_z\n"
         "ATOM CA ALA " +
         written + " 1 1.0 2.0 3.0\n";
}

class MmcifValue : public ::testing::TestWithParam<std::string> {};

TEST_P(MmcifValue, ReadsBackAsWritten) {
  const std::string text = GetParam();
  const std::string cif = tableWithChain(MmcifStructureWriter::cifValue(text));
  std::istringstream input(cif);
  std::unique_ptr<vorn::ProteinStructure> structure =
      vorn::MmcifParser().getStructure(input, "test.cif", vorn::DefaultSelector());
  const std::vector<std::string> chains = structure->getDefaultModel().getChainIdentifiers();
  ASSERT_EQ(chains.size(), 1u) << cif;
  EXPECT_EQ(chains[0], text) << cif;
}

INSTANTIATE_TEST_SUITE_P(Identifiers, MmcifValue,
                         ::testing::Values("A", "AB12", "A B", "x\ty", "'", "\"", "a'b", "a' b",
                                           "a\" b'c", "'a", "\"a", "?A", "_A", "#A", "$A", ";A",
                                           "[A", "]A", "data_A", "LOOP_", "save_", "global_",
                                           "stop_",
                                           "A\x8e"
                                           "B",
                                           "\xc3\xa9", "A\x01", "A\x7f"));

TEST(MmcifValue, EmptyTextIsNoValue) { EXPECT_EQ(MmcifStructureWriter::cifValue(""), "."); }

TEST(MmcifValue, UnknownAndInapplicableAreQuoted) {
  EXPECT_EQ(MmcifStructureWriter::cifValue("?"), "'?'");
  EXPECT_EQ(MmcifStructureWriter::cifValue("."), "'.'");
}

}  // namespace
