#include <exception>
#include <iostream>

#include "main/CommandLine.h"
#include "main/Driver.h"

int main(int argc, char** argv) {
  // Whatever the reader, the structure library or the fitting raises ends the
  // run here with one line and status 1, never with an abort.
  try {
    Parameters parameters = parseCommandLineInput(argc, argv);
    buildSegmentationProfile(parameters);
  } catch (const std::exception& error) {
    std::cout << "Error: " << error.what() << std::endl;
    return 1;
  } catch (...) {
    std::cout << "Error: unexpected failure" << std::endl;
    return 1;
  }
  return 0;
}
