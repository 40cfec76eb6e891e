#ifndef TRACEFIT_TESTS_HELPERS_RUNTOOL_H
#define TRACEFIT_TESTS_HELPERS_RUNTOOL_H

// Runs the built tracefit binary as a user would, in a scratch directory,
// and captures what it prints and how it ends.

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
  int exitStatus = -1;  // -1 when the process ended by a signal
  std::string out;
  std::string err;
};

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

// The names in the folder, hidden ones included, in order.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The last line of a console text, without its line break.
inline std::string lastLineOf(const std::string& text) {
  std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
  return trimmed.substr(trimmed.rfind('\n') + 1);
}

inline std::string shellQuote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// A fresh, empty directory under the system's temporary folder.
inline std::filesystem::path makeScratchDirectory(const std::string& label) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("tracefit-" + label + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  char* made = mkdtemp(buffer.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

// A fresh scratch directory holding the empty output/ folder that the
// classic run writes into (empty path when none could be made).
inline std::filesystem::path makeRunDirectory(const std::string& label) {
  std::filesystem::path scratch = makeScratchDirectory(label);
  if (!scratch.empty()) std::filesystem::create_directories(scratch / "output");
  return scratch;
}

inline RunResult runTool(const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingDirectory, int timeoutSeconds = 600) {
  std::filesystem::path outPath = workingDirectory / ".stdout";
  std::filesystem::path errPath = workingDirectory / ".stderr";
  std::string command = "cd " + shellQuote(workingDirectory.string()) + " && timeout " +
                        std::to_string(timeoutSeconds) + " " + shellQuote(TRACEFIT_BINARY);
  for (const auto& argument : arguments) command += " " + shellQuote(argument);
  command += " >" + shellQuote(outPath.string()) + " 2>" + shellQuote(errPath.string());
  int status = std::system(command.c_str());
  RunResult result;
  if (status != -1 && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  result.out = readWholeFile(outPath);
  result.err = readWholeFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

// The tool names a structure after the path it is handed, folders included:
// the text between the last "/" and the first "." of the whole path, or the
// whole last component when the first dot lies in a folder's name. A run on
// a file kept elsewhere (the project's own files, the real data) therefore
// gets the file linked into its working directory and is handed the bare
// name, so that its outputs are named alike wherever the project lives.
// Returns the name to hand the tool.
inline std::string linkInput(const std::filesystem::path& file,
                             const std::filesystem::path& workingDirectory) {
  const std::filesystem::path name = file.filename();
  std::filesystem::create_symlink(std::filesystem::absolute(file), workingDirectory / name);
  return name.string();
}

// The structure name of a bare file name, as linkInput returns it: the text
// before its first dot.
inline std::string structureName(const std::string& fileName) {
  return fileName.substr(0, fileName.find('.'));
}

// A shell command's exit status (-1 after a signal) and what it printed on
// standard output and error together.
struct Command {
  int status;
  std::string output;
};

inline Command run(const std::string& command) {
  Command result{-1, ""};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, read);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::filesystem::path sourcePath(const std::string& relative) {
  return std::filesystem::path(TRACEFIT_SOURCE_DIR) / relative;
}

// Runs the viewer script NAME.pml of the folder in PyMOL, headless, and
// checks it against the report NAME-nonlinear-fit.log beside it
// (tests/helpers/check_pymol_script.py); "PyMOL check passed" on success.
inline Command checkInPymol(const std::filesystem::path& folder, const std::string& name) {
  const std::string script = sourcePath("tests/helpers/check_pymol_script.py").string();
  return run("cd " + shellQuote(folder.string()) +
             " && PATH=/usr/bin:$PATH timeout 600 pymol -cq " + shellQuote(name + ".pml") + " " +
             shellQuote(script) + " -- " + shellQuote(name + ".pml") + " " +
             shellQuote(name + "-nonlinear-fit.log"));
}

inline bool haveRealData() { return std::filesystem::is_directory(TRACEFIT_DATA_DIR); }

// The real structure files beside the project that the tool can fit: all
// but the ones without a C-alpha trace and the damaged ones (a truncated
// stream, a coordinate that is no number), which the reader refuses.
inline std::vector<std::string> fittableRealFiles() {
  std::vector<std::string> files;
  const std::set<std::string> unfittable = {"README.md", "1bna.pdb", "HEM.pdb",
                                            "5eep_truncated_derived.pdb.gz",
                                            "1ubi_badcoord_derived.pdb"};
  if (!haveRealData()) return files;
  for (const auto& entry : std::filesystem::directory_iterator(TRACEFIT_DATA_DIR)) {
    if (!unfittable.count(entry.path().filename().string())) files.push_back(entry.path());
  }
  return files;
}

// A test name for a file: its name, every character but a letter or digit
// written "_".
inline std::string testNameOf(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace testing_support

#endif
