/*
 * Checks how a structure's name is cut out of its file path, with or without directories and
 * extensions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StructureName.h"

namespace {

TEST(ExtractName, FromEveryKindOfPath) {
  struct Case {
    std::string path, name;
  };
  // The name runs from after the last slash to the path's first dot. Where that dot comes before
  // the slash, as in dir.old/1abc.pdb, the extension stays.
  for (const Case& c : std::vector<Case>{{"1abc.pdb", "1abc"},
                                         {"data/1abc.pdb", "1abc"},
                                         {"data/1abc.pdb.gz", "1abc"},
                                         {"data/1abc", "1abc"},
                                         {"./data/1abc.pdb", "1abc.pdb"},
                                         {"../1abc.ent.gz", "1abc.ent.gz"},
                                         {"dir.old/1abc.pdb", "1abc.pdb"},
                                         {"data/.pdb", ""},
                                         {"", ""}}) {
    EXPECT_EQ(extractName(c.path), c.name) << c.path;
  }
}

}  // namespace
