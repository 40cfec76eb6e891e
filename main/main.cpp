#include <exception>
#include <iostream>

#include "libvorn/Printable.h"
#include "libvorn/exceptions/ParserError.h"
#include "main/CommandLine.h"
#include "main/Driver.h"

namespace {

// A failure can arrive while a progress line is still open, so the message
// starts on a line of its own; it stays one line whatever the file name.
int reportFailure(const std::string& text) {
  std::cout << "\nError: " << vorn::printable(text) << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever the reader, the structure library or the fitting raises ends the
  // run here with one line and status 1, never with an abort.
  std::string path;
  try {
    Parameters parameters = parseCommandLineInput(argc, argv);
    path = parameters.pdbFile;
    buildSegmentationProfile(parameters);
  } catch (const vorn::ParserError& error) {
    return reportFailure("cannot read \"" + path + "\": " + error.what());
  } catch (const std::exception& error) {
    return reportFailure("\"" + path + "\": " + error.what());
  } catch (...) {
    return reportFailure("\"" + path + "\": unexpected failure");
  }
  return 0;
}
