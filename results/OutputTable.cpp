/*
 * Describes each kind of output file as a row of data and callbacks, so that callers can loop over
 * the rows rather than branch on the kind. The small builders fill the rows, and structureOutputs
 * keeps them in one static table that the lookup, the name list and the file-name prediction all
 * read. Rows refer to each other by name: needs in one row must equal the name of another. The
 * tables of a run over several structures are kept separately in setTables.
 */
#include "results/OutputTable.h"

#include <utility>

#include "results/FitReport.h"
#include "results/HtmlReport.h"
#include "results/JsonResult.h"
#include "results/ReportAssets.h"

namespace {

using FileName = std::function<std::string(const FittedStructure&)>;
using Writer = std::function<void(std::ostream&, const FittedStructure&)>;

// Sets the fields that every output has. The others stay empty, and calling an empty std::function
// throws, so problem, notice and unavailable must be tested before use.
OutputKind row(const char* name, const char* help, FileName fileName,
               std::vector<std::string> suffixes, const char* announce, Writer write) {
  OutputKind output;
  output.name = name;
  output.help = help;
  output.fileName = std::move(fileName);
  output.suffixes = std::move(suffixes);
  output.announce = announce;
  output.write = std::move(write);
  return output;
}

// NAME plus the suffix.
FileName named(const char* suffix) {
  // Captures the pointer, not the text, so the suffix must outlive the table; the string literals
  // passed here do.
  return [suffix](const FittedStructure& fitted) { return fitted.name + suffix; };
}

std::string reportFileName(const FittedStructure& fitted) {
  // Two or more control points select the nonlinear name. Both endings must match the suffixes in
  // the report's row, from which possibleFileNames works without a fit.
  bool nonlinear = fitted.parameters.controlPoints.size() >= 2;
  return fitted.name + (nonlinear ? "-nonlinear-fit" : "-linear-fit") + ".log";
}

void writeReport(std::ostream& out, const FittedStructure& fitted) {
  FitReport(fitted.parameters, fitted.input, fitted.trace, fitted.fits).write(out);
}

void writeJson(std::ostream& out, const FittedStructure& fitted) {
  JsonResult(fitted.parameters, fitted.input, fitted.trace, fitted.fits).write(out);
}

void writeHtml(std::ostream& out, const FittedStructure& fitted) {
  HtmlReport(fitted.parameters, fitted.input, fitted.name, fitted.trace, fitted.fits,
             fitted.structure.getSecondaryStructure())
      .write(out);
}

OutputKind structureOutput() {
  OutputKind output = row(
      "structure", "the structure with its curves' control points and samples as two chains",
      [](const FittedStructure& fitted) {
        // The extension depends on the rebuilt structure, so the name can be given once the curves
        // are in place; the suffixes list both possibilities.
        return fitted.rebuilt().rebuiltStructureFileName(fitted.name);
      },
      {".modified.pdb", ".modified.cif"}, "",
      [](std::ostream& out, const FittedStructure& fitted) {
        fitted.rebuilt().writeRebuiltStructure(out, fitted.name);
      });
  output.notice = [](const FittedStructure& fitted, const std::string& path) {
    return fitted.rebuilt().formatNotice(path);
  };
  return output;
}

OutputKind pymolOutput() {
  OutputKind output =
      row("pymol", "a PyMOL script that loads the structure and colours each segment",
          named(".pml"), {".pml"}, "Generating Pymol visualization",
          [](std::ostream& out, const FittedStructure& fitted) {
            fitted.rebuilt().writeViewerScript(out, fitted.name);
          });
  // Makes writesOutput include the structure file whenever the script is asked for.
  output.needs = "structure";
  output.warnedAs = "viewer script";
  output.problem = [](const FittedStructure& fitted) {
    return fitted.rebuilt().viewerScriptProblem(fitted.name);
  };
  return output;
}

OutputKind htmlOutput() {
  OutputKind output = row("html", "a self-contained page: 3D view, chart and table of the segments",
                          named(".html"), {".html"}, "Writing HTML report to", writeHtml);
  // A report without its 3D view would be a lesser report than asked for.
  output.unavailable = []() -> std::string {
    if (!ReportAssets::viewerLibrary().empty()) return "";
    return "this build has no 3D viewer (node_modules/3dmol was missing when it was "
           "configured; run scripts/setup.sh and build again)";
  };
  return output;
}

}  // namespace

const std::vector<OutputKind>& structureOutputs() {
  // Built on the first call and kept until the program ends, so the pointers findOutput returns
  // stay valid.
  static const std::vector<OutputKind> outputs = {
      row("report", "the text report: figures of the run and a table of its segments",
          reportFileName, {"-linear-fit.log", "-nonlinear-fit.log"},
          "Writing segmentation results to", writeReport),
      structureOutput(),
      pymolOutput(),
      row("json", "the results for programs (docs/tracefit-result.schema.json)", named(".json"),
          {".json"}, "Writing JSON results to", writeJson),
      htmlOutput(),
  };
  return outputs;
}

const OutputKind* findOutput(const std::string& name) {
  for (const OutputKind& output : structureOutputs()) {
    if (output.name == name) return &output;
  }
  return nullptr;
}

std::string outputNames() {
  std::string names;
  for (const OutputKind& output : structureOutputs()) {
    names += (names.empty() ? "" : ", ") + output.name;
  }
  return names;
}

bool writesOutput(const OutputKind& output, const OutputOptions& options) {
  if (options.wants(output.name)) return true;
  for (const OutputKind& other : structureOutputs()) {
    // With only "pymol" asked for, the structure row returns true here, because pymol needs it.
    // One step is followed: a need of a needed output would not be found.
    if (other.needs == output.name && options.wants(other.name)) return true;
  }
  return false;
}

std::vector<std::string> possibleFileNames(const std::string& name, const OutputOptions& options) {
  std::vector<std::string> names;
  for (const OutputKind& output : structureOutputs()) {
    if (!writesOutput(output, options)) continue;
    // Adds every suffix, since the fit is not known: "abc" with only the report asked for gives
    // "abc-linear-fit.log" and "abc-nonlinear-fit.log".
    for (const std::string& suffix : output.suffixes) names.push_back(name + suffix);
  }
  return names;
}

const std::vector<SetTableKind>& setTables() {
  // These file names are fixed and carry no structure name, so one folder holds a single set of
  // them.
  static const std::vector<SetTableKind> tables = {
      {"segments", "segments.tsv", SummaryTable::writeSegments},
      {"summary", "summary.tsv", SummaryTable::write},
  };
  return tables;
}
