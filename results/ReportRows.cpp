/*
 * Prints the segment table as fixed-width columns, one head line and then two text lines and a
 * blank one per segment.
 */
#include "results/ReportRows.h"

#include <iomanip>

void ReportRows::writeHead(std::ostream& report) {
  report << std::setw(15) << "SEGMENT" << std::setw(15) << "START" << std::setw(15) << "END"
         << std::setw(15) << "NUM_RESIDUES" << std::setw(15) << "MESSAGE_LENGTH" << std::setw(30)
         << "END_POINTS" << std::setw(35) << "INTERMEDIATE_CONTROL_POINTS"
         << "\n";
}

void ReportRows::writeRow(std::ostream& report, int segment, const std::string& from,
                          const std::string& to, int residues, double messageLength,
                          const std::vector<vorn::Point<double>>& polygon) {
  report << std::setw(15) << segment << std::setw(15) << from << std::setw(15) << to
         << std::setw(15) << residues << std::setw(15) << messageLength;
  // The polygon needs at least two points, or this unsigned subtraction wraps round. Four points
  // print as 0 and 1, then 3 and 2.
  size_t intermediate = polygon.size() - 2;
  report << std::setw(10) << polygon[0];
  if (intermediate >= 1) report << std::setw(10) << polygon[1];
  // Five columns of 15 and one of 10 make 85, which puts the last point under the first.
  report << "\n" << std::setw(85) << polygon.back();
  if (intermediate == 2) report << std::setw(10) << polygon[2];
  report << "\n\n";
}
