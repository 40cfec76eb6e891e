#include "results/OutputTable.h"

#include "results/FitReport.h"
#include "results/HtmlReport.h"
#include "results/JsonResult.h"
#include "results/ReportAssets.h"

namespace {

OutputKind reportOutput() {
  OutputKind output;
  output.name = "report";
  output.help = "the text report: figures of the run and a table of its segments";
  output.fileName = [](const FittedStructure& fitted) {
    bool nonlinear = fitted.parameters.controlPoints.size() >= 2;
    return fitted.name + (nonlinear ? "-nonlinear-fit" : "-linear-fit") + ".log";
  };
  output.announce = "Writing segmentation results to";
  output.write = [](std::ostream& out, const FittedStructure& fitted) {
    FitReport(fitted.parameters, fitted.input, fitted.trace, fitted.fits).write(out);
  };
  return output;
}

OutputKind structureOutput() {
  OutputKind output;
  output.name = "structure";
  output.help = "the structure with its curves' control points and samples as two chains";
  output.fileName = [](const FittedStructure& fitted) {
    return fitted.rebuilt().rebuiltStructureFileName(fitted.name);
  };
  output.write = [](std::ostream& out, const FittedStructure& fitted) {
    fitted.rebuilt().writeRebuiltStructure(out, fitted.name);
  };
  output.notice = [](const FittedStructure& fitted, const std::string& path) {
    return fitted.rebuilt().formatNotice(path);
  };
  return output;
}

OutputKind pymolOutput() {
  OutputKind output;
  output.name = "pymol";
  output.help = "a PyMOL script that loads the structure and colours each segment";
  output.fileName = [](const FittedStructure& fitted) { return fitted.name + ".pml"; };
  output.announce = "Generating Pymol visualization";
  output.write = [](std::ostream& out, const FittedStructure& fitted) {
    fitted.rebuilt().writeViewerScript(out, fitted.name);
  };
  output.needs = "structure";
  output.warnedAs = "viewer script";
  output.problem = [](const FittedStructure& fitted) {
    return fitted.rebuilt().viewerScriptProblem(fitted.name);
  };
  return output;
}

OutputKind jsonOutput() {
  OutputKind output;
  output.name = "json";
  output.help = "the results for programs (docs/tracefit-result.schema.json)";
  output.fileName = [](const FittedStructure& fitted) { return fitted.name + ".json"; };
  output.announce = "Writing JSON results to";
  output.write = [](std::ostream& out, const FittedStructure& fitted) {
    JsonResult(fitted.parameters, fitted.input, fitted.trace, fitted.fits).write(out);
  };
  return output;
}

OutputKind htmlOutput() {
  OutputKind output;
  output.name = "html";
  output.help = "a self-contained page: 3D view, chart and table of the segments";
  output.fileName = [](const FittedStructure& fitted) { return fitted.name + ".html"; };
  output.announce = "Writing HTML report to";
  output.write = [](std::ostream& out, const FittedStructure& fitted) {
    HtmlReport(fitted.parameters, fitted.input, fitted.name, fitted.trace, fitted.fits,
               fitted.structure.getSecondaryStructure())
        .write(out);
  };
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
  static const std::vector<OutputKind> outputs = {reportOutput(), structureOutput(), pymolOutput(),
                                                  jsonOutput(), htmlOutput()};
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

const std::vector<SetTableKind>& setTables() {
  static const std::vector<SetTableKind> tables = {
      {"segments", "segments.tsv", SummaryTable::writeSegments},
      {"summary", "summary.tsv", SummaryTable::write},
  };
  return tables;
}
