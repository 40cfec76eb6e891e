#ifndef TRACEFIT_RESULTS_INPUTFACTS_H
#define TRACEFIT_RESULTS_INPUTFACTS_H

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "libvorn/ResidueRule.h"
#include "libvorn/StructureFormat.h"

// What the reader found in the input, which the results state beside the
// options of the run: its format (none for a trace given atom by atom), the
// serial number of the model fitted and the chains of that model the trace
// runs through, in file order.
struct InputFacts {
  std::optional<vorn::StructureFormat> format = vorn::StructureFormat::PDB;
  std::string model;
  std::vector<std::string> chains;
  // The residues of the fitted model (and of the chains asked for) that the
  // polymer rule takes and the standard rule leaves out, in file order:
  // fitted under the polymer rule, left out under the standard rule. Model
  // numbers as `model` states them.
  std::vector<vorn::ResidueLabel> polymerOnlyResidues;
  // The experimental methods the file states (EXPDTA, _exptl.method); empty
  // for a predicted model, which states none.
  std::string experimentalMethod;

  // The format as the results name it: "pdb", "mmcif", or "array".
  std::string formatName() const { return format ? vorn::formatName(*format) : "array"; }

  // The model's serial number as the results state it: a number in every
  // format the tool reads, 1 when the file gives none.
  long modelNumber() const {
    try {
      return std::stol(model);
    } catch (const std::exception&) {
      return 1;
    }
  }

  // A run of consecutive residues of one chain left out of the trace for
  // their confidence: the first and last, as the trace names residues
  // (number with its insertion code apart), and how many.
  struct LeftOutStretch {
    std::string chain;
    std::string firstNumber, firstInsertionCode;
    std::string lastNumber, lastInsertionCode;
    int residues = 0;
  };
  // With a minimum confidence: the stretches left out, in trace order, and
  // where the confidence was read ("_ma_qa_metric_local" or "B-factor").
  std::vector<LeftOutStretch> lowConfidence;
  std::string confidenceSource;
  // With a minimum confidence: what the run has to say of how it read the
  // confidences (a scale other than the minimum's, a column that holds no
  // pLDDT), one line each, for the caller to pass on.
  std::vector<std::string> confidenceNotes;
  // What the reader passed over (lines of records the format does not
  // define), one line each, for the caller to pass on.
  std::vector<std::string> readerNotes;

  int lowConfidenceResidues() const {
    int count = 0;
    for (const LeftOutStretch& stretch : lowConfidence) count += stretch.residues;
    return count;
  }
};

#endif
