#include "core/StructureInput.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/FieldText.h"
#include "libvorn/MmcifParser.h"
#include "libvorn/Printable.h"
#include "libvorn/StructureFormat.h"
#include "libvorn/exceptions/ParserError.h"
#include "support/Refusal.h"

bool checkFile(const std::string& path) {
  return std::filesystem::exists(std::filesystem::path(path));
}

namespace {

// The names joined by ", ".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Fewer than two points make no trace: the orientation needs a first and a
// last point, and every figure per residue divides by N - 1.
void refuseShortTrace(const Parameters& parameters, size_t atoms) {
  if (atoms >= 2) return;
  const std::string where =
      parameters.choosesModelOrChains() ? "the chosen model and chains" : "its default model";
  fail("\"" + vorn::printable(parameters.pdbFile) + "\" has " + std::to_string(atoms) +
           " C-alpha atoms of amino-acid residues in " + where + "; at least two are needed",
       RefusalKind::UNFIT);
}

// The reader names the one model of a PDB file without MODEL records "0";
// it answers to and is reported as model 1, as the same entry in mmCIF is.
std::string serialNumberOf(const vorn::ProteinStructure& structure, const std::string& model) {
  return model == "0" && structure.getNumberOfModels() == 1 ? "1" : model;
}

bool isModel(const vorn::ProteinStructure& structure, const std::string& model, long serial) {
  const std::string number = serialNumberOf(structure, model);
  char* end = nullptr;
  const long value = std::strtol(number.c_str(), &end, 10);
  return !number.empty() && *end == '\0' && value == serial;
}

// Makes the model asked for the default model, or refuses the run with the
// models there are.
void chooseModel(vorn::ProteinStructure& structure, const Parameters& parameters) {
  if (!parameters.model) return;
  std::vector<std::string> serials;
  for (const std::string& model : structure.getModelIdentifiers()) {
    if (isModel(structure, model, *parameters.model)) {
      structure.setDefaultModel(model);
      return;
    }
    serials.push_back(serialNumberOf(structure, model));
  }
  fail("\"" + vorn::printable(parameters.pdbFile) + "\" has no model " +
           std::to_string(*parameters.model) + "; its models are " +
           vorn::printable(listed(serials)),
       RefusalKind::UNFIT);
}

// A chain asked for as the readers name chains: without blanks around it,
// so that --chain ' ' names the blank chain identifier of a PDB file.
std::string chainKey(const std::string& requested) { return vorn::trimmed(requested); }

// Chain identifiers for messages: the blank one shown as ' '.
std::vector<std::string> shownChains(const std::vector<std::string>& chains) {
  std::vector<std::string> shown;
  for (const std::string& chain : chains) shown.push_back(chain.empty() ? "' '" : chain);
  return shown;
}

// The chains asked for, in the order of the file, as copies under a new
// model of the same identifier (their C-alpha selection with them); or the
// whole model. Refuses the run for a chain the model does not hold, telling
// a chain the file has without any C-alpha atom from one it does not have.
std::shared_ptr<vorn::Model> chooseChains(const vorn::ProteinStructure& structure,
                                          const Parameters& parameters,
                                          const std::vector<std::string>& chainsSeen) {
  std::shared_ptr<vorn::Model> model = structure.sharedDefaultModel();
  if (parameters.chains.empty()) return model;
  std::vector<std::string> present = model->getChainIdentifiers();
  std::vector<std::string> wanted;
  for (const std::string& chain : parameters.chains) wanted.push_back(chainKey(chain));
  for (size_t k = 0; k < wanted.size(); k++) {
    if (std::find(present.begin(), present.end(), wanted[k]) != present.end()) continue;
    const std::string where = " in model " + serialNumberOf(structure, model->getIdentifier()) +
                              "; its chains with C-alpha atoms are " +
                              vorn::printable(listed(shownChains(present)));
    const bool seen =
        std::find(chainsSeen.begin(), chainsSeen.end(), wanted[k]) != chainsSeen.end();
    if (seen) {
      fail("\"" + vorn::printable(parameters.pdbFile) +
               "\" has no C-alpha atoms of amino-acid residues in chain \"" +
               vorn::printable(parameters.chains[k]) + "\"" + where,
           RefusalKind::UNFIT);
    }
    fail("\"" + vorn::printable(parameters.pdbFile) + "\" has no chain \"" +
             vorn::printable(parameters.chains[k]) + "\" in model " +
             serialNumberOf(structure, model->getIdentifier()) + "; its chains are " +
             vorn::printable(listed(shownChains(present))),
         RefusalKind::UNFIT);
  }
  auto chosen = std::make_shared<vorn::Model>(model->getIdentifier());
  for (const vorn::Chain& chain : *model) {
    if (std::find(wanted.begin(), wanted.end(), chain.getIdentifier()) != wanted.end()) {
      chosen->addChain(std::make_shared<vorn::Chain>(chain));
    }
  }
  return chosen;
}

// What a reader found besides the tree.
struct ReadingNotes {
  std::vector<vorn::ResidueLabel> polymerOnly;
  std::vector<std::string> chainsSeen;
  std::string experimentalMethod;
  vorn::BrookhavenPDBParser::SkippedRecords skipped;
};

// Reads the structure with the reader of its format under the residue rule,
// from the file at the path or, when a stream is given, from the stream's
// text under the path as its name.
std::unique_ptr<vorn::ProteinStructure> readStructure(const std::string& path, std::istream* text,
                                                      vorn::StructureFormat format,
                                                      const Parameters& parameters,
                                                      ReadingNotes& notes) {
  vorn::MmcifParser mmcif;
  vorn::BrookhavenPDBParser pdb;
  vorn::StructureParser& reader = format == vorn::StructureFormat::MMCIF
                                      ? static_cast<vorn::StructureParser&>(mmcif)
                                      : static_cast<vorn::StructureParser&>(pdb);
  reader.setResidueRule(parameters.residueRule);
  pdb.setSkipUnknownRecords(parameters.skipUnknownRecords);
  std::unique_ptr<vorn::ProteinStructure> structure =
      text ? reader.getStructure(*text, path, vorn::DefaultSelector())
           : reader.getStructure(path, vorn::DefaultSelector());
  notes.polymerOnly = reader.getPolymerOnlyResidues();
  notes.chainsSeen = reader.getChainsSeen();
  notes.experimentalMethod = reader.getExperimentalMethod();
  notes.skipped = pdb.getSkippedRecords();
  return structure;
}

// One line on the records passed over, as gemmi and Biopython pass them
// over silently: a user learns that the file held more than was read.
std::string skippedRecordsNote(const std::string& path,
                               const vorn::BrookhavenPDBParser::SkippedRecords& skipped) {
  std::string names = listed(skipped.names);
  if (skipped.moreNames) names += ", ...";
  return "\"" + vorn::printable(path) + "\": " + std::to_string(skipped.lines) +
         (skipped.lines == 1 ? " line of a record" : " lines of records") +
         " the PDB format does not define skipped (" + vorn::printable(names) + ")";
}

// The residues of the fitted model, and of the chains asked for, that only
// the polymer rule takes.
std::vector<vorn::ResidueLabel> polymerOnlyIn(const vorn::ProteinStructure& structure,
                                              const vorn::Model& model,
                                              const Parameters& parameters,
                                              const std::vector<vorn::ResidueLabel>& labels) {
  std::vector<vorn::ResidueLabel> chosen;
  for (vorn::ResidueLabel label : labels) {
    if (label.model != model.getIdentifier()) continue;
    bool wanted = parameters.chains.empty();
    for (const std::string& chain : parameters.chains) wanted |= chainKey(chain) == label.chain;
    if (!wanted) continue;
    label.model = serialNumberOf(structure, label.model);
    chosen.push_back(label);
  }
  return chosen;
}

void announceParsing(vorn::StructureFormat format, std::ostream& progress) {
  progress << (format == vorn::StructureFormat::MMCIF ? "Parsing mmCIF file ..."
                                                      : "Parsing PDB file ...")
           << std::flush;
}

// The model and chains the parameters ask for, taken out of the structure
// as read.
std::unique_ptr<vorn::ProteinStructure> fittedPart(std::unique_ptr<vorn::ProteinStructure> parsed,
                                                   vorn::StructureFormat format,
                                                   const ReadingNotes& notes,
                                                   const Parameters& parameters, InputFacts& found,
                                                   std::ostream& progress) {
  parsed->select(vorn::CASelector());
  // A file of which the reader keeps nothing (nucleic acids or ligands only,
  // a header only) has no model at all.
  if (parsed->getNumberOfModels() == 0) refuseShortTrace(parameters, 0);
  chooseModel(*parsed, parameters);
  // The model moves into the new structure, its C-alpha selection with it;
  // the rest of the parsed structure goes.
  std::shared_ptr<vorn::Model> model = chooseChains(*parsed, parameters, notes.chainsSeen);
  refuseShortTrace(parameters, model->getNumberOfAtoms());

  found.format = format;
  found.model = serialNumberOf(*parsed, model->getIdentifier());
  found.chains.clear();
  for (const vorn::Chain& chain : *model) found.chains.push_back(chain.getIdentifier());
  found.polymerOnlyResidues = polymerOnlyIn(*parsed, *model, parameters, notes.polymerOnly);
  found.experimentalMethod = notes.experimentalMethod;
  found.readerNotes.clear();
  if (notes.skipped.lines != 0)
    found.readerNotes.push_back(skippedRecordsNote(parameters.pdbFile, notes.skipped));

  auto fresh = std::make_unique<vorn::ProteinStructure>(parsed->getIdentifier());
  fresh->select(vorn::CASelector());
  fresh->addModel(model);
  // The HTML report draws the file's helices and strands beneath its chart.
  for (const auto& range : parsed->getSecondaryStructure()) fresh->addSecondaryStructure(range);
  parsed.reset();

  progress << " done" << std::endl;
  return fresh;
}

// Standard input, or a path that names something other than a regular file
// or a folder: a pipe or a device, which can be read only once and never go
// back.
bool isStream(const std::string& path) {
  if (path == STANDARD_INPUT) return true;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

// The whole text of standard input or of the pipe at the path, refused as
// the reader refuses a file it cannot open or an empty one.
std::string streamText(const std::string& path) {
  std::ostringstream text;
  if (path == STANDARD_INPUT) {
    text << std::cin.rdbuf();
  } else {
    std::ifstream stream(path, std::ios::in | std::ios::binary);
    if (!stream) throw vorn::ParserError("Failed to open file", path, 0);
    text << stream.rdbuf();
  }
  if (text.str().empty()) throw vorn::ParserError("File is empty", path, 0);
  return text.str();
}

}  // namespace

std::unique_ptr<vorn::ProteinStructure> readFittedStructure(const Parameters& parameters,
                                                            InputFacts& found,
                                                            std::ostream& progress) {
  const std::string& path = parameters.pdbFile;
  // Read once into memory, the text is then told and parsed as a file's.
  if (parameters.readsStreams && isStream(path)) {
    std::istringstream text(streamText(path));
    return readFittedStructure(parameters, found, text, progress);
  }
  if (!checkFile(path))
    fail("\"" + vorn::printable(path) + "\" does not exist", RefusalKind::MISSING);
  const vorn::StructureFormat format = vorn::detectStructureFormat(path);
  announceParsing(format, progress);
  ReadingNotes notes;
  std::unique_ptr<vorn::ProteinStructure> parsed =
      readStructure(path, nullptr, format, parameters, notes);
  return fittedPart(std::move(parsed), format, notes, parameters, found, progress);
}

std::unique_ptr<vorn::ProteinStructure> readFittedStructure(const Parameters& parameters,
                                                            InputFacts& found, std::istream& text,
                                                            std::ostream& progress) {
  const vorn::StructureFormat format = vorn::detectStructureFormat(text);
  announceParsing(format, progress);
  ReadingNotes notes;
  std::unique_ptr<vorn::ProteinStructure> parsed =
      readStructure(parameters.pdbFile, &text, format, parameters, notes);
  return fittedPart(std::move(parsed), format, notes, parameters, found, progress);
}
