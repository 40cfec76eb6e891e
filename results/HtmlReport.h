#ifndef TRACEFIT_RESULTS_HTMLREPORT_H
#define TRACEFIT_RESULTS_HTMLREPORT_H

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "libvorn/SecondaryStructureRange.h"
#include "results/InputFacts.h"
#include "results/Parameters.h"
#include "results/TraceResidue.h"
#include "segmentation/PieceFit.h"

// The run's results for people: NAME.html, one self-contained page (the 3D
// viewer, the page's script and style sheet and every datum inline) that
// draws the trace and its curves in 3D, a chart of the bits per residue
// along the trace and the segment table. Its figures are those of the JSON
// result: the page's data block holds that very document.
class HtmlReport {
 public:
  HtmlReport(const Parameters& parameters, const InputFacts& input, const std::string& name,
             const std::vector<TraceResidue>& trace, const std::vector<PieceFit>& fits,
             const std::vector<vorn::SecondaryStructureRange>& secondaryStructure);
  // The page of a result kept as its JSON document (the JsonResult of the
  // trace and its fits), for a program that keeps no fits.
  HtmlReport(nlohmann::ordered_json result, const std::string& name,
             const std::vector<TraceResidue>& trace,
             const std::vector<vorn::SecondaryStructureRange>& secondaryStructure);

  // What the page's script draws from: the JSON result under "result",
  // and what the JSON result leaves out.
  nlohmann::ordered_json pageData() const;
  void write(std::ostream& out) const;

  // The JSON text made safe inside a <script> element: "<", ">", "&" and
  // the line separators U+2028 and U+2029 written as \u escapes, so that no
  // text of the input file can end the element or open a comment.
  static std::string scriptSafeJson(const nlohmann::ordered_json& value);
  // Text for the page's HTML: the five markup characters as entities.
  static std::string escapedText(const std::string& text);

 private:
  nlohmann::ordered_json coordinates() const;
  nlohmann::ordered_json breaks() const;
  nlohmann::ordered_json secondaryStructureRanges() const;

  nlohmann::ordered_json result;
  std::string name;
  const std::vector<TraceResidue>& trace;
  const std::vector<vorn::SecondaryStructureRange>& secondaryStructure;
};

#endif
