// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which folder holds level.dat and High.dat, and everything else a program keeps for the user
// (replays/, the packs' halls of fame): the data folder. Both programs ask the same question with
// the same answer, so the game plays the levels the editor saves.
//
// A portable program folder (a build) whose gobbler/game/ can be written keeps its files there.
// An installed program (see program_layout.h) never writes into its prefix, whoever runs it, root
// included: it keeps its files in the user's data folder, <data home>/gobbler-vortex/game/, which
// starts with a copy of the delivered level.dat. So does a portable folder that cannot be written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "shared/datadir/program_layout.h"

namespace gv {

/// What the environment says about the user's folders.
struct UserHome {
  /// XDG_DATA_HOME and HOME as set; nullopt where unset.
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  /// The home folder of the user's entry in the password database (empty if it has none).
  std::string accountHome;
};

/// The running user's: the environment and the password database entry of the effective user.
UserHome CurrentUserHome();

/// The user's data home as the XDG base directory rules say: XDG_DATA_HOME when it is set to an
/// absolute path (a relative or empty one is ignored), else <home>/.local/share, the home being
/// HOME when it is an absolute path, else the account's home folder. Empty when there is none.
std::filesystem::path DataHome(const UserHome& user);

/// The user's game folder below a data home.
std::filesystem::path UserGameFolder(const std::filesystem::path& dataHome);

/// True when a new file can be made in `folder`: tried for real, since permission bits say
/// nothing of read-only mounts, and the probe file is removed again. Used on a portable program
/// folder only, never on an install.
bool CanCreateFilesIn(const std::filesystem::path& folder);

/// The checks made before a folder is used; tests replace them to stand for a read-only program
/// folder, a full disk or a folder its user may not write.
struct FolderChecks {
  /// Whether files can be created in a portable program folder's gobbler/game/.
  bool (*canCreateFiles)(const std::filesystem::path& folder) = CanCreateFilesIn;
  /// 0 when the process may create and remove names in `folder`, else the errno that says why not.
  int (*writeAccess)(const std::filesystem::path& folder) = nullptr;
  /// The bytes a new file in `folder` may still take, or nullopt when unknown.
  std::optional<std::uintmax_t> (*freeBytes)(const std::filesystem::path& folder) = nullptr;
};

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
  /// The folder of level.dat, High.dat and whatever else the programs keep for the user.
  std::filesystem::path folder;
  /// True for a portable program folder's own gobbler/game/.
  bool portable = true;
  /// Why nothing can be saved in `folder`, if so: then `folder` is only read (the user's folder
  /// where it already holds levels, otherwise the delivered levels), the game plays and keeps no
  /// score, and the editor's saves fail with its usual message.
  std::string problem;

  /// True when files can be written into `folder`.
  bool writable() const { return problem.empty(); }
};

/// Where the files will be, decided as ChooseDataFolder() decides but without creating anything:
/// the user's folder is named only where it can be made and written (for texts such as --help).
DataFolder PlanDataFolder(const ProgramLayout& layout, const std::filesystem::path& dataHome,
                          const FolderChecks& checks = {});

/// The data folder, ready for use: for the portable layout the program folder's gobbler/game/ when
/// files can be made there (or, while it does not exist, in its nearest existing parent inside the
/// program folder); otherwise the user's game folder below `dataHome`, created on first use (mode
/// 0700, as data folders are) and given a copy of the delivered level.dat unless it has one.
DataFolder ChooseDataFolder(const ProgramLayout& layout, const std::filesystem::path& dataHome,
                            const FolderChecks& checks = {});

/// One sentence for the help and --help texts: where the files are.
std::string DescribeDataFolder(const DataFolder& choice);

/// What the game tells the player at start when `choice` cannot be written.
std::string ScoresNotKeptNotice(const DataFolder& choice);

}  // namespace gv
