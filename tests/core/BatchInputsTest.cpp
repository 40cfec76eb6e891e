// The names a run of several structures gives its inputs: which archive
// members are structure files, and how a member's name is made a path that
// stays inside the output folder.

#include <gtest/gtest.h>

#include "core/BatchInputs.h"
#include "core/TarShard.h"

namespace {

TEST(TarShardSafePath, KeepsEveryMemberInsideTheFolderItIsPutUnder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"models/AF-P1-F1-model_v4.cif.gz", "models/AF-P1-F1-model_v4.cif.gz"},
      {"../../x.pdb", "x.pdb"},
      {"/abs/x.pdb", "abs/x.pdb"},
      {"a/../../b/./c.pdb", "a/b/c.pdb"},
      {"a//b///c.pdb", "a/b/c.pdb"},
      {"..", "member"},
      {"/", "member"},
      {"", "member"},
      {"...pdb", "...pdb"}};
  for (const auto& [name, safe] : cases) EXPECT_EQ(TarShard::safePath(name), safe) << name;
}

TEST(BatchInputsNames, TellStructureFilesAndArchivesByTheirEnding) {
  const std::vector<std::pair<std::string, bool>> structures = {
      {"x.pdb", true}, {"x.ent.gz", true},   {"x.CIF.GZ", true}, {"dir/x.cif", true},
      {"x.gz", false}, {"x.pdb.bz2", false}, {"README", false},  {"x.pdbx", false}};
  for (const auto& [name, expected] : structures) {
    EXPECT_EQ(BatchInputs::isStructureFileName(name), expected) << name;
  }
  const std::vector<std::pair<std::string, bool>> archives = {
      {"shard.tar", true}, {"shard.TAR", true},      {"shard.tar.gz", true},
      {"shard.tgz", true}, {"shard.tar.pdb", false}, {"tar", false}};
  for (const auto& [name, expected] : archives) {
    EXPECT_EQ(BatchInputs::isArchiveName(name), expected) << name;
  }
}

}  // namespace
