// The structure tree: ownership and parent links, duplicate checks and
// alternates, counts that honour each level's selection, deep copies, the
// default model and transforms.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/CASelector.h"
#include "libvorn/Chain.h"
#include "libvorn/Matrix.h"
#include "libvorn/Model.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/Residue.h"
#include "libvorn/exceptions/ExistenceError.h"

using namespace vorn;

namespace {

// The coordinates are x, 2x and 3x, so a test can tell an atom by its x alone: x = 11 gives (11,
// 22, 33). A blank alternate location is not set, which keeps the atom's own default.
std::shared_ptr<Atom> makeAtom(const std::string& name, double x, char alternate = ' ') {
  auto atom = std::make_shared<Atom>(name);
  atom->setAtomicCoordinate<double>(x, 2 * x, 3 * x);
  if (alternate != ' ') atom->setAlternateLocation(alternate);
  return atom;
}

// Atoms take consecutive x values in the order listed: {"N", "CA", "C"} from 1 puts them at 1, 2
// and 3. An empty list gives a residue without atoms.
std::shared_ptr<Residue> makeResidue(const std::string& identifier, const std::string& name,
                                     char code, const std::vector<std::string>& atoms,
                                     double x = 1) {
  auto residue = std::make_shared<Residue>(identifier);
  residue->setName(name, code, "");
  for (const auto& atom : atoms) residue->addAtom(makeAtom(atom, x++));
  return residue;
}

// Model "1": chain A with ALA 1 (N CA C), GLY 2 (N CA), HOH 3 (O);
// chain B with SER 1 (N CA C O).
ProteinStructure makeStructure() {
  ProteinStructure structure("1tst");
  auto model = std::make_shared<Model>("1");
  auto a = std::make_shared<Chain>("A");
  // The start values 1, 10, 20 and 30 keep the residues' x ranges apart, so every atom has its own
  // x. The three CA atoms lie at 2, 11 and 31, numbers that later tests rely on.
  a->addResidue(makeResidue("1", "ALA", 'A', {"N", "CA", "C"}, 1));
  a->addResidue(makeResidue("2", "GLY", 'G', {"N", "CA"}, 10));
  a->addResidue(makeResidue("3", "HOH", 'X', {"O"}, 20));
  auto b = std::make_shared<Chain>("B");
  b->addResidue(makeResidue("1", "SER", 'S', {"N", "CA", "C", "O"}, 30));
  model->addChain(a);
  model->addChain(b);
  structure.addModel(model);
  return structure;
}

// Passes only for an ExistenceError with exactly this text; another exception type leaves the
// helper and fails the test. FAIL returns from the helper alone, so the calling test carries on.
template <class Operation>
void expectExistenceError(Operation operation, const std::string& text) {
  try {
    operation();
    FAIL() << "no error, expected " << text;
  } catch (const ExistenceError& error) {
    EXPECT_EQ(std::string(error.what()), text);
  }
}

// Adds a model of one chain holding the one residue.
void addModelOfOneResidue(ProteinStructure& structure, const std::string& model,
                          const std::string& chain, std::shared_ptr<Residue> residue) {
  auto added = std::make_shared<Model>(model);
  auto only = std::make_shared<Chain>(chain);
  only->addResidue(std::move(residue));
  added->addChain(only);
  structure.addModel(added);
}

}  // namespace

TEST(StructureTest, LevelsCarryTheirTypeTagAndDefaultIdentifier) {
  EXPECT_EQ(ProteinStructure().getStructureType(), GenericData::ProteinType);
  EXPECT_EQ(ProteinStructure().getIdentifier(), "");
  EXPECT_EQ(Model().getStructureType(), GenericData::ModelType);
  EXPECT_EQ(Chain().getStructureType(), GenericData::ChainType);
  EXPECT_EQ(Residue().getStructureType(), GenericData::ResidueType);
  EXPECT_EQ(Atom().getStructureType(), GenericData::AtomType);
  EXPECT_EQ(GenericData("x").getStructureType(), GenericData::GenericType);
  for (const std::string& identifier : {Model().getIdentifier(), Chain().getIdentifier(),
                                        Residue().getIdentifier(), Atom().getIdentifier()}) {
    EXPECT_EQ(identifier, "void");
  }
  Atom atom("CA");
  EXPECT_EQ(atom.getAlternateLocation(), ' ');
  EXPECT_EQ(atom.getParent(), nullptr);
  EXPECT_EQ(atom.getAtomicCoordinate<double>(), (std::array<double, 3>{0, 0, 0}));
}

TEST(StructureTest, AddingLinksParentsAndKeepsOrder) {
  ProteinStructure structure = makeStructure();
  Model model = structure["1"];
  // The lookup gave a copy, yet its parent is the structure itself: the copy keeps its link
  // upwards, and only the links inside it are set anew.
  EXPECT_EQ(model.getParent(), &structure);
  EXPECT_EQ(model.getChainIdentifiers(), (std::vector<std::string>{"A", "B"}));
  Chain chain = model["A"];
  EXPECT_EQ(chain.getResidueIdentifiers(), (std::vector<std::string>{"1", "2", "3"}));
  Residue residue = chain["1"];
  EXPECT_EQ(residue.getAtomIdentifiers(), (std::vector<std::string>{"N", "CA", "C"}));
  // Copies handed out by lookups are re-linked inside themselves.
  for (const Atom& atom : residue.getAtoms()) EXPECT_EQ(atom.getParent(), &residue);
  // getAtoms of the tree keeps the parent in the tree.
  Atom first = structure.getAtoms().front();
  ASSERT_NE(first.getParent(), nullptr);
  // The atom's parent is the residue held by the tree, so the walk can go on up to chain A. These
  // pointers are of use only while the structure lives.
  EXPECT_EQ(first.getParent()->getName(), "ALA");
  EXPECT_EQ(first.getParent()->getParent()->getIdentifier(), "A");
}

// A duplicate check must look at all children, not just at those a selection or a count shows, or
// hidden duplicates would slip in. The counts after the refused residue and the refused model show
// that nothing was added.
TEST(StructureTest, DuplicateIdentifiersAreRefusedEvenWhenHidden) {
  ProteinStructure structure = makeStructure();
  structure.select(CASelector());
  auto model = std::make_shared<Model>("m");
  auto chain = std::make_shared<Chain>("A");
  model->addChain(chain);
  expectExistenceError([&] { model->addChain(std::make_shared<Chain>("A")); },
                       "This chain has an ID that already exists: A");
  EXPECT_EQ(model->getNumberOfChains(), 0u);  // chain A has no residue
  chain->addResidue(makeResidue("7", "ALA", 'A', {"CA"}));
  expectExistenceError([&] { chain->addResidue(makeResidue("7", "GLY", 'G', {"CA"})); },
                       "This residue has an ID that already exists: 7");
  EXPECT_EQ(chain->getNumberOfResidues(), 1u);
  expectExistenceError([&] { structure.addModel(std::make_shared<Model>("1")); },
                       "This model has an ID that already exists: 1");
  EXPECT_EQ(structure.getNumberOfModels(), 1u);
}

TEST(StructureTest, SecondAlternateLocationBecomesAlternateOfFirstAtom) {
  Residue residue("52A");
  residue.addAtom(makeAtom("CA", 1, 'A'));
  // 'B' differs from the location of the first CA, 'A', so this atom joins it as an alternate:
  // three atoms are added here, but two are counted.
  residue.addAtom(makeAtom("CA", 2, 'B'));
  residue.addAtom(makeAtom("CB", 3));
  EXPECT_EQ(residue.getNumberOfAtoms(), 2u);
  Atom ca = residue["CA"];
  EXPECT_EQ(ca.getAtomicCoordinate<double>()[0], 1);
  ASSERT_EQ(ca.alternates.size(), 1u);
  EXPECT_EQ(ca.alternates[0].getAlternateLocation(), 'B');
  EXPECT_EQ(ca.alternates[0].getAtomicCoordinate<double>()[0], 2);

  // Only the first atom of a name is compared: 'B' again is taken.
  residue.addAtom(makeAtom("CA", 4, 'B'));
  EXPECT_EQ(residue["CA"].alternates.size(), 2u);
  // 'A' is the location the first CA already has, so this is a true duplicate. The same goes for
  // CB below, where both atoms have the blank location.
  expectExistenceError([&] { residue.addAtom(makeAtom("CA", 5, 'A')); },
                       "This atom has an ID that already exists: CA");
  expectExistenceError([&] { residue.addAtom(makeAtom("CB", 5)); },
                       "This atom has an ID that already exists: CB");
  EXPECT_EQ(residue.getNumberOfAtoms(), 2u);
}

// Long child lists are checked through an index rather than a scan: the
// duplicate checks must hold for the first, a middle and the last child, in
// a copy as in the source, and an alternate still joins the first atom.
TEST(StructureTest, DuplicateChecksHoldInLongListsAndTheirCopies) {
  auto chain = std::make_shared<Chain>("A");
  auto residue = std::make_shared<Residue>("1");
  for (int i = 1; i <= 40; i++) {
    chain->addResidue(makeResidue(std::to_string(i), "ALA", 'A', {"CA"}));
    residue->addAtom(makeAtom("A" + std::to_string(i), i));
  }
  // The copy is taken when the source is full, so its duplicate checks must know the 40 residues
  // it received. Adding "41" to it then leaves the source at 40.
  Chain copy(*chain);
  for (std::string identifier : {"1", "17", "40"}) {
    for (Chain* target : {chain.get(), &copy}) {
      expectExistenceError([&] { target->addResidue(makeResidue(identifier, "GLY", 'G', {"CA"})); },
                           "This residue has an ID that already exists: " + identifier);
    }
  }
  copy.addResidue(makeResidue("41", "GLY", 'G', {"CA"}));
  EXPECT_EQ(copy.getNumberOfResidues(), 41u);
  EXPECT_EQ(chain->getNumberOfResidues(), 40u);

  // The 40 atoms have blank locations, so 'B' makes this one an alternate of A30 and the count
  // stays at 40. A second blank A40 is refused.
  residue->addAtom(makeAtom("A30", 99, 'B'));
  EXPECT_EQ(residue->getNumberOfAtoms(), 40u);
  EXPECT_EQ((*residue)["A30"].alternates.size(), 1u);
  expectExistenceError([&] { residue->addAtom(makeAtom("A40", 5)); },
                       "This atom has an ID that already exists: A40");
}

TEST(StructureTest, LookupsThrowWithTheirLevelMessage) {
  ProteinStructure structure = makeStructure();
  expectExistenceError([&] { structure["2"]; }, "Model identifier not found: 2");
  Model model = structure["1"];
  expectExistenceError([&] { model["C"]; }, "Chain identifier not found: C");
  Chain chain = model["A"];
  expectExistenceError([&] { chain["1A"]; }, "Residue identifier not found: 1A");
  Residue residue = chain["1"];
  expectExistenceError([&] { residue["ca"]; }, "Atom identifier not found: ca");
  // Hidden children are not found.
  structure.select(CASelector());
  // Residue 1 stays visible through its CA, so the first three lookups succeed and the error comes
  // from the atom level.
  expectExistenceError([&] { structure["1"]["A"]["1"]["N"]; }, "Atom identifier not found: N");
}

TEST(StructureTest, CountsListsAndSequenceFollowEachLevelsSelection) {
  ProteinStructure structure = makeStructure();
  EXPECT_EQ(structure.getNumberOfModels(), 1u);
  EXPECT_EQ(structure.getNumberOfChains(), 2u);
  EXPECT_EQ(structure.getNumberOfResidues(), 4u);
  EXPECT_EQ(structure.getNumberOfAtoms(), 10u);
  EXPECT_EQ(structure.sequence(), "AGXS");

  structure.select(CASelector());
  // The water has no CA: its chain no longer counts it, nor its letter.
  EXPECT_EQ(structure.getNumberOfResidues(), 3u);
  EXPECT_EQ(structure.getNumberOfAtoms(), 3u);
  EXPECT_EQ(structure.sequence(), "AGS");
  EXPECT_EQ(structure["1"]["A"].getResidueIdentifiers(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(structure.getAtoms().size(), structure.getNumberOfAtoms());
  // The integer index counts visible atoms from zero across the chains, so 0, 1 and 2 are the CA
  // atoms of ALA 1, GLY 2 and SER 1. SER 1 starts at x = 30 with N, which gives its CA 31.
  EXPECT_EQ(structure[2].getAtomicCoordinate<double>()[0], 31);  // CA of SER 1

  auto coordinates = structure.getAtomicCoordinates<float>();
  ASSERT_EQ(coordinates.size(), 3u);
  EXPECT_EQ(coordinates[1], (std::array<float, 3>{11, 22, 33}));
}

TEST(StructureTest, ChainWithoutVisibleResiduesIsNotCounted) {
  ProteinStructure structure = makeStructure();
  addModelOfOneResidue(structure, "2", "W", makeResidue("1", "HOH", 'X', {"O"}));
  EXPECT_EQ(structure.getNumberOfModels(), 2u);
  structure.select(CASelector());
  EXPECT_EQ(structure.getNumberOfModels(), 2u);  // empty models still count
  // Chain W holds just a water, so the selection leaves it without a visible residue and it drops
  // out of the count and the list. The 2 chains counted below are A and B.
  EXPECT_EQ(structure["2"].getNumberOfChains(), 0u);
  EXPECT_TRUE(structure["2"].getChainIdentifiers().empty());
  EXPECT_EQ(structure.getNumberOfChains(), 2u);
}

TEST(StructureTest, AddChainOnEmptyStructureCreatesDefaultModelZero) {
  ProteinStructure structure("x");
  structure.addChain(std::make_shared<Chain>("A"));
  EXPECT_EQ(structure.getModelIdentifiers(), (std::vector<std::string>{"0"}));
  EXPECT_EQ(structure.getDefaultModelIdentifier(), "0");
  // The second chain joins the model that the first one created; a further model would make the
  // count 2.
  structure.addChain(std::make_shared<Chain>("B"));
  EXPECT_EQ(structure.getNumberOfModels(), 1u);
  expectExistenceError([&] { structure.addModel(std::make_shared<Model>("0")); },
                       "This model has an ID that already exists: 0");
}

TEST(StructureTest, DefaultModelIsTheFirstAddedUntilChanged) {
  ProteinStructure structure = makeStructure();
  addModelOfOneResidue(structure, "2", "Z", makeResidue("1", "ALA", 'A', {"CA"}));
  EXPECT_EQ(structure.getDefaultModelIdentifier(), "1");
  EXPECT_EQ(structure.getChainIdentifiers(), (std::vector<std::string>{"A", "B"}));

  structure.setDefaultModel("2");
  EXPECT_EQ(structure.getDefaultModelIdentifier(), "2");
  Model copy = structure.getDefaultModel();
  EXPECT_EQ(copy.getParent(), &structure);
  EXPECT_EQ(copy.getChainIdentifiers(), (std::vector<std::string>{"Z"}));
  // Further chains go to the default model.
  structure.addChain(std::make_shared<Chain>("Y"));
  // Y has no residue, and a chain like that is left out of the chain count, but a lookup still
  // finds it.
  EXPECT_NO_THROW(structure["2"]["Y"]);

  expectExistenceError([&] { structure.setDefaultModel("3"); }, "Not a valid Model identifier: 3");
  EXPECT_EQ(structure.getDefaultModelIdentifier(), "2");
}

TEST(StructureTest, OperationsThatNeedAModelThrowOnAnEmptyStructure) {
  ProteinStructure structure("1bna");
  const std::string text = "This structure has no model: 1bna";
  // These three calls need a default model, so they throw and name the structure. The count and
  // the sequence have an answer without one: zero and the empty text.
  expectExistenceError([&] { structure.getDefaultModel(); }, text);
  expectExistenceError([&] { structure.getDefaultModelIdentifier(); }, text);
  expectExistenceError([&] { structure.getChainIdentifiers(); }, text);
  EXPECT_EQ(structure.getNumberOfAtoms(), 0u);
  EXPECT_EQ(structure.sequence(), "");
}

TEST(StructureTest, DescriptionGrowsWithoutSeparator) {
  ProteinStructure structure;
  structure.appendDescription("A");
  structure.appendDescription("B");
  EXPECT_EQ(structure.getDescription(), "AB");
}

TEST(StructureTest, DeepCopyIsIndependentAndRelinked) {
  ProteinStructure source = makeStructure();
  source.appendDescription("text");
  ProteinStructure copy(source);
  ProteinStructure assigned("other");
  // Assignment has to replace the identifier "other" and give the same tree as the copy
  // constructor; the loop below holds both to the same checks.
  assigned = source;
  for (ProteinStructure* target : {&copy, &assigned}) {
    EXPECT_EQ(target->getIdentifier(), "1tst");
    EXPECT_EQ(target->getDescription(), "text");
    EXPECT_EQ(target->getStructureType(), GenericData::ProteinType);
    // The loops run over references to the tree's own nodes, so their addresses can be compared
    // with the parent links. Links copied as they stood would still lead into source.
    for (Model& model : *target) {
      EXPECT_EQ(model.getParent(), target);
      for (Chain& chain : model) {
        EXPECT_EQ(chain.getParent(), &model);
        for (Residue& residue : chain) {
          EXPECT_EQ(residue.getParent(), &chain);
          for (Atom& atom : residue) EXPECT_EQ(atom.getParent(), &residue);
        }
      }
    }
  }
  Matrix<double> twice = Matrix<double>::identity(3);
  for (int k = 0; k < 3; k++) twice[k][k] = 2;
  // The transform, the new chain and the selection touch the copy only. Its first visible atom is
  // the CA of ALA 1, doubled from (2, 4, 6) to (4, 8, 12); in source that CA is atom 1, behind N,
  // and has not moved.
  copy.transform(twice);
  copy.addChain(std::make_shared<Chain>("C"));
  copy.select(CASelector());
  EXPECT_EQ(copy.getAtomicCoordinates<double>()[0], (std::array<double, 3>{4, 8, 12}));
  EXPECT_EQ(source.getAtomicCoordinates<double>()[1], (std::array<double, 3>{2, 4, 6}));
  EXPECT_EQ(source.getNumberOfAtoms(), 10u);
  EXPECT_THROW(source["1"]["C"], ExistenceError);

  assigned = assigned;  // self-assignment keeps everything
  // An assignment that cleared the target before copying would end with no atoms here.
  EXPECT_EQ(assigned.getNumberOfAtoms(), 10u);
}

TEST(StructureTest, TransformMovesEveryAtomButNotAlternates) {
  ProteinStructure structure = makeStructure();
  auto residue = makeResidue("9", "ALA", 'A', {});
  residue->addAtom(makeAtom("CA", 1, 'A'));
  residue->addAtom(makeAtom("CA", 5, 'B'));
  // Chain C stays empty, so the transform also has to pass a chain without residues.
  structure.addChain(std::make_shared<Chain>("C"));
  auto chain = std::make_shared<Chain>("D");
  chain->addResidue(residue);
  structure.addChain(chain);
  structure.select(CASelector());

  Matrix<long double> shift = Matrix<long double>::identity(4);
  // In a 4 by 4 matrix the last column holds the shift, here 100 along x.
  shift[0][3] = 100;
  structure.transform(shift);
  // The selection is lifted only after the transform, so that N, hidden while the atoms moved, can
  // be looked up. It was at x = 1.
  structure.undoLastSelection();
  // Hidden atoms move too.
  EXPECT_EQ(structure["1"]["A"]["1"]["N"].getAtomicCoordinate<double>()[0], 101);
  Atom ca = structure["1"]["D"]["9"]["CA"];
  EXPECT_EQ(ca.point<double>().x(), 101);
  EXPECT_EQ(ca.point<double>().y(), 2);
  // An alternate that moved would be at 105. With at(), a missing alternate throws instead of
  // being read past the end.
  EXPECT_EQ(ca.alternates.at(0).point<double>().x(), 5);
}

TEST(StructureTest, AtomAccessorsConvertBetweenFloatingTypes) {
  Atom atom("CA");
  // These values are exact in binary, so the float and long double forms compare equal.
  atom.setAtomicCoordinate<float>(Point<float>(1.5f, -2.25f, 10));
  EXPECT_EQ(atom.point<long double>(), Point<long double>(1.5L, -2.25L, 10));
  atom.setAtomicCoordinate<long double>(0.1L, 0.2L, 0.3L);
  EXPECT_EQ(atom.getAtomicCoordinate<long double>()[0], 0.1L);  // kept in long double
  EXPECT_EQ(atom.getAtomicCoordinate<double>()[0], 0.1);
  atom.setSerialNumber(7);
  atom.setOccupancy(0.5f);
  atom.setTemperatureFactor(20.5f);
  atom.setChemicalElementSymbol("C");
  atom.setCharge("2+");
  // The alternate is made while the serial number is 7. Changing it to 8 after addAlternate must
  // not reach the stored one, and copying the atom must carry the alternates along.
  auto alternate = std::make_shared<Atom>(atom);
  atom.addAlternate(alternate);
  alternate->setSerialNumber(8);  // the alternate is a copy
  Atom copy = atom;
  EXPECT_EQ(copy.getSerialNumber(), 7u);
  EXPECT_EQ(copy.getOccupancy(), 0.5f);
  EXPECT_EQ(copy.getTemperatureFactor(), 20.5f);
  EXPECT_EQ(copy.getChemicalElementSymbol(), "C");
  EXPECT_EQ(copy.getCharge(), "2+");
  ASSERT_EQ(copy.alternates.size(), 1u);
  EXPECT_EQ(copy.alternates[0].getSerialNumber(), 7u);
}
