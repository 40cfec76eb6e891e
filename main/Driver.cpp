#include "main/Driver.h"

#include <boost/filesystem.hpp>
#include <iostream>

#include "main/Support.h"

bool checkFile(const std::string& path) {
  return boost::filesystem::exists(boost::filesystem::path(path));
}

void buildSegmentationProfile(Parameters& parameters) {
  std::string name = extractName(parameters.pdbFile);
  std::cout << "Building segmentation profile of " << name << " ..." << std::endl;
  if (!checkFile(parameters.pdbFile)) {
    fail("\nFile \"" + parameters.pdbFile + "\" does not exist ...\n");
  }
  fail("The fitting stages are not built yet: no segmentation was made.\n");
}
