// Selectors, selector stacks and the selection of a structure tree: what
// each selector accepts, how select / undo / clear cascade down the levels,
// how copies share selectors, and the filtered iterators.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/BackboneSelector.h"
#include "libvorn/CASelector.h"
#include "libvorn/Chain.h"
#include "libvorn/ChainRangeSelector.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/FullBackboneSelector.h"
#include "libvorn/Model.h"
#include "libvorn/ModelRangeSelector.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/Residue.h"
#include "libvorn/ResidueRangeSelector.h"
#include "libvorn/SelectorStack.h"
#include "libvorn/exceptions/ExistenceError.h"

using namespace vorn;

namespace {

std::shared_ptr<Residue> makeResidue(const std::string& identifier,
                                     const std::vector<std::string>& atoms) {
  auto residue = std::make_shared<Residue>(identifier);
  residue->setName("ALA", 'A', "Alanine");
  for (const auto& name : atoms) residue->addAtom(std::make_shared<Atom>(name));
  return residue;
}

// Models "1" and "2", each with chains A and B; chain A holds residues 1, 2
// and 10, chain B residue 1; every residue has N, CA, C, O and CB.
ProteinStructure makeStructure() {
  const std::vector<std::string> atoms = {"N", "CA", "C", "O", "CB"};
  ProteinStructure structure("s");
  for (const std::string model_id : {"1", "2"}) {
    auto model = std::make_shared<Model>(model_id);
    auto a = std::make_shared<Chain>("A");
    for (const std::string residue_id : {"1", "2", "10"}) {
      a->addResidue(makeResidue(residue_id, atoms));
    }
    auto b = std::make_shared<Chain>("B");
    b->addResidue(makeResidue("1", atoms));
    model->addChain(a);
    model->addChain(b);
    structure.addModel(model);
  }
  return structure;
}

// A chain C of one residue (N, CA, C) added to every model's stack, as a
// reader would add it after the tree was built.
void addChainC(ProteinStructure& structure) {
  auto chain = std::make_shared<Chain>("C");
  chain->addResidue(makeResidue("1", {"N", "CA", "C"}));
  structure.addChain(chain);
}

}  // namespace

TEST(SelectionTest, AtomNameSelectorsCompareExactNames) {
  struct Case {
    std::string name;
    bool ca, backbone, full_backbone;
  };
  const Case cases[] = {
      {"CA", true, true, true},     {"N", false, true, true},     {"C", false, true, true},
      {"O", false, false, true},    {"CB", false, false, false},  {"ca", false, false, false},
      {" CA", false, false, false}, {"OXT", false, false, false},
  };
  const CASelector ca;
  const BackboneSelector backbone;
  const FullBackboneSelector full;
  for (const Case& c : cases) {
    Atom atom(c.name);
    EXPECT_EQ(ca.acceptAtom(&atom), c.ca) << c.name;
    EXPECT_EQ(backbone.acceptAtom(&atom), c.backbone) << c.name;
    EXPECT_EQ(full.acceptAtom(&atom), c.full_backbone) << c.name;
  }
  // Questions about other levels are always answered yes.
  Model model("9");
  Chain chain("Q");
  Residue residue("77");
  const std::vector<const Selector*> selectors = {&ca, &backbone, &full};
  for (const Selector* selector : selectors) {
    EXPECT_TRUE(selector->acceptModel(&model));
    EXPECT_TRUE(selector->acceptChain(&chain));
    EXPECT_TRUE(selector->acceptResidue(&residue));
  }
}

TEST(SelectionTest, RangeSelectorsCompareIdentifiersAsStrings) {
  const ResidueRangeSelector residues("1", "5");
  for (const std::string accepted : {"1", "10", "100", "2", "5", "1A", "49"}) {
    Residue residue(accepted);
    EXPECT_TRUE(residues.acceptResidue(&residue)) << accepted;
  }
  for (const std::string rejected : {"6", "5A", "0", "-1", ""}) {
    Residue residue(rejected);
    EXPECT_FALSE(residues.acceptResidue(&residue)) << rejected;
  }
  const ChainRangeSelector chains("B", "D");
  Chain a("A"), b("B"), d("D"), lower_b("b");
  EXPECT_FALSE(chains.acceptChain(&a));
  EXPECT_TRUE(chains.acceptChain(&b));
  EXPECT_TRUE(chains.acceptChain(&d));
  EXPECT_FALSE(chains.acceptChain(&lower_b));  // byte order: 'b' > 'D'
  const ModelRangeSelector models("2", "3");
  Model one("1"), two("2"), twenty("20"), four("4");
  EXPECT_FALSE(models.acceptModel(&one));
  EXPECT_TRUE(models.acceptModel(&two));
  EXPECT_TRUE(models.acceptModel(&twenty));
  EXPECT_FALSE(models.acceptModel(&four));
  // Each range selector answers only for its own level.
  EXPECT_TRUE(models.acceptChain(&a));
  EXPECT_TRUE(chains.acceptResidue(nullptr));
  EXPECT_TRUE(residues.acceptModel(&one));
}

TEST(SelectionTest, CopyKeepsTypeAndRange) {
  const ResidueRangeSelector range("3", "4");
  std::unique_ptr<Selector> copy(range.copy());
  ASSERT_NE(dynamic_cast<ResidueRangeSelector*>(copy.get()), nullptr);
  Residue inside("3"), outside("5");
  EXPECT_TRUE(copy->acceptResidue(&inside));
  EXPECT_FALSE(copy->acceptResidue(&outside));
  std::unique_ptr<Selector> ca(CASelector().copy());
  EXPECT_NE(dynamic_cast<CASelector*>(ca.get()), nullptr);
  std::unique_ptr<Selector> all(DefaultSelector().copy());
  Atom cb("CB");
  EXPECT_TRUE(all->acceptAtom(&cb));
}

TEST(SelectionTest, StackAsksEverySelectorAndCopiesHaveSeparateLists) {
  SelectorStack stack;
  Atom ca("CA"), o("O"), cb("CB");
  EXPECT_TRUE(stack.acceptAtom(&cb));  // an empty stack accepts everything
  stack.push(new FullBackboneSelector());
  SelectorStack copy = stack;
  stack.push(new CASelector());
  EXPECT_TRUE(stack.acceptAtom(&ca));
  EXPECT_FALSE(stack.acceptAtom(&o));
  EXPECT_TRUE(copy.acceptAtom(&o));
  std::shared_ptr<Selector> top = stack.pop();
  EXPECT_NE(dynamic_cast<CASelector*>(top.get()), nullptr);
  EXPECT_TRUE(stack.acceptAtom(&o));
  stack.clear();
  EXPECT_TRUE(stack.acceptAtom(&cb));
  EXPECT_FALSE(copy.acceptAtom(&cb));
  EXPECT_EQ(stack.pop(), nullptr);  // popping an empty stack is harmless
}

TEST(SelectionTest, SelectUndoAndClearCascadeThroughTheTree) {
  ProteinStructure structure = makeStructure();
  auto visibleAtoms = [&] { return structure["1"]["A"]["1"].getNumberOfAtoms(); };
  EXPECT_EQ(visibleAtoms(), 5u);
  EXPECT_EQ(structure.select(CASelector()), &structure);
  EXPECT_EQ(visibleAtoms(), 1u);
  EXPECT_EQ(structure.getNumberOfAtoms(), 8u);
  structure.undoLastSelection();
  EXPECT_EQ(visibleAtoms(), 5u);
  structure.select(FullBackboneSelector())->select(CASelector());
  EXPECT_EQ(visibleAtoms(), 1u);
  structure.undoLastSelection();
  EXPECT_EQ(visibleAtoms(), 4u);
  structure.clearSelection();
  EXPECT_EQ(structure.getNumberOfAtoms(), 40u);
}

TEST(SelectionTest, EachLevelFiltersItsOwnChildren) {
  ProteinStructure structure = makeStructure();
  structure.select(ModelRangeSelector("2", "2"));
  structure.select(ChainRangeSelector("A", "A"));
  structure.select(ResidueRangeSelector("1", "11"));  // "1" and "10", not "2"
  EXPECT_EQ(structure.getModelIdentifiers(), (std::vector<std::string>{"2"}));
  EXPECT_EQ(structure.getNumberOfChains(), 1u);
  EXPECT_EQ(structure["2"]["A"].getResidueIdentifiers(), (std::vector<std::string>{"1", "10"}));
  EXPECT_EQ(structure.getNumberOfAtoms(), 10u);
  // The default model is chosen without looking at the selection...
  EXPECT_EQ(structure.getDefaultModelIdentifier(), "1");
  EXPECT_EQ(structure.getChainIdentifiers(), (std::vector<std::string>{"A"}));
  // ...but it can only be changed to a visible model.
  EXPECT_THROW(structure.setDefaultModel("1"), ExistenceError);
  structure.setDefaultModel("2");
  EXPECT_EQ(structure.getDefaultModelIdentifier(), "2");
}

TEST(SelectionTest, ChildrenAddedLaterStartWithoutSelection) {
  ProteinStructure structure = makeStructure();
  structure.select(CASelector());
  addChainC(structure);
  // The model's stack accepts every chain; the new chain's residue shows all.
  EXPECT_EQ(structure["1"]["C"]["1"].getNumberOfAtoms(), 3u);
  EXPECT_EQ(structure["1"].getNumberOfAtoms(), 7u);
}

// Every level keeps its own stack: a level that was selected on its own, or
// added after a selection, keeps its own history through later selections
// and undos of the whole tree.
TEST(SelectionTest, SelectionsOfTheTreeKeepEachLevelsOwnHistory) {
  ProteinStructure structure = makeStructure();
  structure.select(CASelector());
  addChainC(structure);
  Residue& alone = *structure.begin()->begin()->begin();  // model 1, chain A, residue 1
  alone.select(BackboneSelector());

  structure.select(ResidueRangeSelector("1", "1"));
  EXPECT_EQ(structure["1"]["A"].getResidueIdentifiers(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(structure["1"]["C"]["1"].getNumberOfAtoms(), 3u);  // no C-alpha selection here
  EXPECT_EQ(structure["1"].getNumberOfAtoms(), 5u);            // 1 + 1 + 3
  EXPECT_EQ(structure["2"].getNumberOfAtoms(), 2u);

  structure.undoLastSelection();
  EXPECT_EQ(structure["1"]["A"].getResidueIdentifiers(),
            (std::vector<std::string>{"1", "2", "10"}));
  EXPECT_EQ(structure["1"]["A"]["1"].getNumberOfAtoms(), 1u);  // its own backbone selection stays
  EXPECT_EQ(structure["1"]["C"]["1"].getNumberOfAtoms(), 3u);
  structure.undoLastSelection();  // takes the residue's backbone, the others' C-alpha selection
  EXPECT_EQ(structure["1"]["A"]["1"].getNumberOfAtoms(), 1u);
  EXPECT_EQ(structure["1"]["A"]["2"].getNumberOfAtoms(), 5u);
  EXPECT_EQ(structure["1"].getNumberOfAtoms(), 19u);  // 1 + 3 x 5 + 3
  structure.undoLastSelection();
  EXPECT_EQ(structure.getNumberOfAtoms(), 43u);
}

TEST(SelectionTest, SelectingTheSourceLeavesACopyAlone) {
  ProteinStructure source = makeStructure();
  source.select(FullBackboneSelector());
  const ProteinStructure copy = source;
  source.select(CASelector());
  EXPECT_EQ(source.getNumberOfAtoms(), 8u);
  EXPECT_EQ(copy.getNumberOfAtoms(), 32u);
  source.clearSelection();
  EXPECT_EQ(source.getNumberOfAtoms(), 40u);
  EXPECT_EQ(copy.getNumberOfAtoms(), 32u);
}

TEST(SelectionTest, CopiedSelectionIsUndoneSeparately) {
  ProteinStructure source = makeStructure();
  source.select(CASelector());
  ProteinStructure copy = source;
  EXPECT_EQ(copy.getNumberOfAtoms(), 8u);
  copy.undoLastSelection();
  EXPECT_EQ(copy.getNumberOfAtoms(), 40u);
  EXPECT_EQ(source.getNumberOfAtoms(), 8u);
  Model model = source.getDefaultModel();
  EXPECT_EQ(model.getNumberOfAtoms(), 4u);
}

TEST(SelectionTest, IteratorsSkipRejectedChildren) {
  ProteinStructure structure = makeStructure();
  structure.select(ModelRangeSelector("2", "9"));
  structure.select(ChainRangeSelector("B", "B"));
  structure.select(BackboneSelector());
  std::vector<std::string> seen;
  for (Model& model : structure) {
    for (Chain& chain : model) {
      for (Residue& residue : chain) {
        for (Atom& atom : residue) {
          seen.push_back(model.getIdentifier() + chain.getIdentifier() + residue.getIdentifier() +
                         atom.getIdentifier());
        }
      }
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"2B1N", "2B1CA", "2B1C"}));

  const ProteinStructure& constant = structure;
  auto it = constant.begin();
  ASSERT_NE(it, constant.end());
  EXPECT_EQ(it->getIdentifier(), "2");
  EXPECT_EQ(++it, constant.end());

  // Nothing visible: begin is end.
  Residue residue("1");
  residue.addAtom(std::make_shared<Atom>("CB"));
  residue.addAtom(std::make_shared<Atom>("OG"));
  residue.select(CASelector());
  EXPECT_EQ(residue.begin(), residue.end());
}
