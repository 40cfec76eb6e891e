// The HTML report's page: its data block holds the JSON result and reads
// back unchanged, no text of the input can end a script element or become
// markup, the colours are fixed, and the file's helices, strands, chain ends
// and gaps land on the right atoms of the trace.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "results/HtmlReport.h"
#include "results/JsonResult.h"
#include "results/SegmentPalette.h"

namespace {

using nlohmann::ordered_json;
using vorn::SecondaryStructureRange;

const std::string CLOSER = "</script><script>alert(1)</script>";

// Six atoms: chain A of four (a gap of 10 A between the third and the
// fourth), then chain B of two; one piece of two segments.
struct Fixture {
  Parameters parameters;
  InputFacts input;
  std::vector<TraceResidue> trace;
  std::vector<PieceFit> fits;
  std::vector<SecondaryStructureRange> ranges;

  explicit Fixture(const std::string& chainName = "A", const std::string& residueName = "ALA") {
    const double x[] = {0, 3.8, 7.6, 17.6, 21.4, 25.2};
    for (int k = 0; k < 6; k++) {
      trace.emplace_back(k < 4 ? chainName : "B", std::to_string(k + 1) + (k == 1 ? "A" : ""),
                         residueName, vorn::Point<double>(x[k], 0.0, 0.0));
    }
    PieceFit fit{TracePiece(0, 5)};
    fit.nullBits = 200;
    fit.totalBits = 150;
    fit.boundaries = {0, 2, 5};
    fit.segmentBits = {60, 90};
    fit.controlPolygons = {
        {trace[0].getPosition(), trace[2].getPosition()},
        {trace[2].getPosition(), vorn::Point<double>(12, 1, 0), trace[5].getPosition()}};
    fits.push_back(fit);
    parameters.maxDegree = 2;
    input.chains = {chainName, "B"};
  }

  HtmlReport report() const { return HtmlReport(parameters, input, "x", trace, fits, ranges); }

  std::string page() const {
    std::ostringstream out;
    report().write(out);
    return out.str();
  }
};

// The text of the data block, as the page holds it.
std::string dataBlock(const std::string& page) {
  const std::string open = "<script type=\"application/json\" id=\"tracefit-data\">";
  size_t start = page.find(open);
  if (start == std::string::npos) return "";
  start += open.size();
  return page.substr(start, page.find("</script>", start) - start);
}

size_t occurrences(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) count++;
  return count;
}

struct EscapeCase {
  std::string text;
  std::string json;  // as the data block writes the string
};

TEST(HtmlReportEscaping, DataBlockHidesEveryCharacterThatCouldEndOrOpenMarkup) {
  const std::vector<EscapeCase> cases = {
      {"A", "\"A\""},
      {"</script>", "\"\\u003c/script\\u003e\""},
      {"<!--", "\"\\u003c!--\""},
      {"a&b", "\"a\\u0026b\""},
      {"\xe2\x80\xa8", "\"\\u2028\""},
      {"\xe2\x80\xa9x", "\"\\u2029x\""},
      // Not UTF-8: replaced, never a failed run.
      {"\xff", "\"\xef\xbf\xbd\""},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(HtmlReport::scriptSafeJson(ordered_json(c.text)), c.json) << c.text;
  }
}

TEST(HtmlReportEscaping, TextForTheMarkupHasEntitiesForTheMarkupCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"5eep", "5eep"},
      {"<svg onload=alert(1)>", "&lt;svg onload=alert(1)&gt;"},
      {"a&b \"c\" 'd'", "a&amp;b &quot;c&quot; &#39;d&#39;"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlReport::escapedText(c.first), c.second);
}

TEST(HtmlReportPage, NamesFromTheFileStayInsideTheDataBlock) {
  for (const std::string& name : {CLOSER, std::string("<b>"), std::string("\xe2\x80\xa8")}) {
    Fixture fixture(name, name.size() == 3 ? name : "ALA");
    std::string page = fixture.page();
    std::string data = dataBlock(page);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.find('<'), std::string::npos) << name;
    EXPECT_EQ(data.find("\xe2\x80\xa8"), std::string::npos) << name;
    // In the block as text only, never as markup.
    EXPECT_EQ(occurrences(page, "<script>alert"), 0u) << name;
    EXPECT_EQ(occurrences(page, "<b>"), 0u) << name;
    // The page's own script elements only: data, viewer (when built in),
    // the report's script.
    EXPECT_EQ(occurrences(page, "<script"), occurrences(page, "</script>"));
    EXPECT_LE(occurrences(page, "<script"), 3u);
    // Read back, the block is the page data, names and all.
    EXPECT_EQ(ordered_json::parse(data), fixture.report().pageData()) << name;
  }
}

TEST(HtmlReportPage, HoldsTheJsonResultAndWhatTheDrawingNeeds) {
  Fixture fixture;
  ordered_json data = fixture.report().pageData();
  EXPECT_EQ(data["result"],
            JsonResult(fixture.parameters, fixture.input, fixture.trace, fixture.fits).document());
  EXPECT_EQ(data["name"], "x");
  ASSERT_EQ(data["coordinates"].size(), 6u);
  EXPECT_EQ(data["coordinates"][3], ordered_json::array({17.6, 0.0, 0.0}));
  // The gap inside chain A, then the chain end.
  EXPECT_EQ(data["breaks"],
            ordered_json::parse(R"([{"index":3,"kind":"gap"},{"index":4,"kind":"chain"}])"));
}

TEST(HtmlReportPage, HelicesAndStrandsLandOnTheirAtoms) {
  struct RangeCase {
    SecondaryStructureRange range;
    std::string expected;  // the page's entry, or "" when left out
  };
  using Kind = SecondaryStructureRange::Kind;
  const std::vector<RangeCase> cases = {
      {{Kind::HELIX, "A", "1", "A", "3"}, R"({"kind":"helix","first":0,"last":2})"},
      {{Kind::STRAND, "A", "2A", "B", "6"}, R"({"kind":"strand","first":1,"last":5})"},
      // A residue the trace does not hold, a wrong insertion code, a range
      // backwards.
      {{Kind::HELIX, "A", "1", "A", "9"}, ""},
      {{Kind::HELIX, "A", "2", "A", "3"}, ""},
      {{Kind::STRAND, "B", "6", "B", "5"}, ""},
  };
  for (const RangeCase& c : cases) {
    Fixture fixture;
    fixture.ranges = {c.range};
    ordered_json ranges = fixture.report().pageData()["secondary_structure"];
    if (c.expected.empty()) {
      EXPECT_TRUE(ranges.empty()) << ranges.dump();
    } else {
      ASSERT_EQ(ranges.size(), 1u);
      EXPECT_EQ(ranges[0], ordered_json::parse(c.expected));
    }
  }
}

TEST(SegmentPaletteTest, FixedColoursThatNeighboursNeverShare) {
  const auto& colours = SegmentPalette::colours();
  ASSERT_GE(colours.size(), 8u);
  for (int segment = 1; segment <= 100; segment++) {
    EXPECT_NE(SegmentPalette::colourOf(segment), SegmentPalette::colourOf(segment + 1));
    EXPECT_EQ(SegmentPalette::colourOf(segment), colours[(segment - 1) % colours.size()]);
  }
  EXPECT_EQ(SegmentPalette::colourOf(1), "#cc6677");
}

}  // namespace
