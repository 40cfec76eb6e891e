#include <gtest/gtest.h>

#include "core/OutputNames.h"

namespace {

OutputNames names() { return OutputNames({".json", ".modified.pdb"}); }

// Names of one text, or of texts equal but for case, are numbered on in the
// order they come, past names already taken by other inputs.
TEST(OutputNames, StructuresOfOneNameAreNumberedOn) {
  OutputNames taken = names();
  EXPECT_EQ(taken.structureName("", "a"), "a");
  EXPECT_EQ(taken.structureName("", "A"), "A-2");
  EXPECT_EQ(taken.structureName("", "a-3"), "a-3");
  EXPECT_EQ(taken.structureName("", "a"), "a-4");
  EXPECT_EQ(taken.structureName("x", "a"), "a");
  EXPECT_EQ(taken.archiveFolder("a"), "a-5");
}

// A member folder and a member's files never take one place, whichever
// comes first; a member folder keeps the place it was given.
TEST(OutputNames, FoldersAndFilesNeverShareAPlace) {
  OutputNames folderFirst = names();
  const std::string archive = folderFirst.archiveFolder("c");
  EXPECT_EQ(folderFirst.folderFor(archive, "y.json"), "c/y.json");
  EXPECT_EQ(folderFirst.structureName("c/y.json", "z"), "z");
  EXPECT_EQ(folderFirst.structureName("c", "y"), "y-2");

  OutputNames fileFirst = names();
  fileFirst.archiveFolder("c");
  EXPECT_EQ(fileFirst.structureName("c", "y"), "y");
  EXPECT_EQ(fileFirst.folderFor("c", "y.json/deeper"), "c/y.json-2/deeper");
  EXPECT_EQ(fileFirst.folderFor("c", "y.json"), "c/y.json-2");
  EXPECT_EQ(fileFirst.structureName("c/y.json-2", "z"), "z");
}

}  // namespace
