#ifndef TRACEFIT_TESTS_HELPERS_STAGEDINPUT_H
#define TRACEFIT_TESTS_HELPERS_STAGEDINPUT_H

// Inputs copied into a run's scratch directory, so that the run names them
// by their bare file name, whatever the folder the project lives in.

#include <filesystem>
#include <string>

#include "helpers/RunTool.h"

namespace testing_support {

// Copies the file into the directory and returns its bare name.
inline std::string stageInput(const std::filesystem::path& file,
                              const std::filesystem::path& directory) {
  std::filesystem::copy_file(file, directory / file.filename(),
                             std::filesystem::copy_options::overwrite_existing);
  return file.filename().string();
}

}  // namespace testing_support

#endif
