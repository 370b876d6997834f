#pragma once
// Which folder holds level.dat and High.dat. Both programs ask the same question with the same
// answer, so the game plays the levels the editor saves.
//
// A program folder whose gobbler/game/ can be written (a build, an unpacked copy in the user's home)
// keeps its files there: the portable layout. An installed program cannot write beside itself, so
// it keeps them in the user's data folder, <data home>/gobbler-vortex/game/, which starts with a copy
// of the installed level.dat.

#include <filesystem>
#include <string>

namespace gv {

/// The user's game folder below a data home (XDG_DATA_HOME, by default ~/.local/share).
std::filesystem::path UserGameFolder(const std::filesystem::path& dataHome);

/// True when a new file can be made in `folder`: tried for real, since permission bits say
/// nothing of read-only mounts, and the probe file is removed again.
bool CanCreateFilesIn(const std::filesystem::path& folder);

enum class SeedOutcome {
  Copied,    // the target did not exist and now holds a copy of the source
  Kept,      // the target exists (the user's own copy) and was left alone
  NoSource,  // there is nothing to copy
  Failed,    // the copy could not be made; the target is as it was
};

/// Copies `source` to `target` unless `target` exists. The copy is written beside the target and
/// linked into place, so a reader never sees half a file and two programs starting together never
/// replace each other's copy. `error` receives the system's words on failure.
SeedOutcome SeedFile(const std::filesystem::path& source, const std::filesystem::path& target,
                     std::string* error = nullptr);

struct DataFolder {
  /// The folder of level.dat and High.dat.
  std::filesystem::path folder;
  /// True for the program folder's own gobbler/game/.
  bool portable = true;
  /// Why the user's folder could not be prepared, if it could not (then `folder` is the installed
  /// one, read-only: the game still plays, saving fails with the editor's usual message).
  std::string problem;
};

/// Where the files would be, decided as ChooseDataFolder() does but without creating anything (for
/// texts such as --help).
DataFolder PlanDataFolder(const std::filesystem::path& programFolder, const std::filesystem::path& dataHome,
                          bool (*canCreateFiles)(const std::filesystem::path&) = CanCreateFilesIn);

/// The program folder's gobbler/game/ when files can be made there (or, while it does not exist,
/// in its nearest existing parent inside the program folder); otherwise the user's game folder below
/// `dataHome`, created on first use (mode 0700, as data folders are) and given a copy of the
/// installed level.dat unless it has one.
/// `canCreateFiles` is the probe; tests replace it to stand for a read-only install.
DataFolder ChooseDataFolder(const std::filesystem::path& programFolder, const std::filesystem::path& dataHome,
                            bool (*canCreateFiles)(const std::filesystem::path&) = CanCreateFilesIn);

/// One sentence for the help and --help texts: where the files are.
std::string DescribeDataFolder(const DataFolder& choice);

}  // namespace gv
