#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fontanal {

// The system the game runs on, as the path rules see it: the same three as
// engine::PlatformId (Storage::platform), kept here so these rules need no
// engine header; not engine::Platform, the window and renderer hooks.
enum class Platform { Android, IPhone, Other };

// Which platform the game runs on; `authoring` marks the authoring
// environment on a desktop (Other), where the designer's copies are read.
struct PlatformIdentity {
  Platform platform = Platform::Other;
  bool authoring = false;
};

// Packaged resource assets. Level 0 has "gm" and, for its solution, "so1".
std::string levelResourceName(int level);
std::string solutionResourceName(int level);
// The older authoring boards: "gamesave" + N and "solu" + N, N 0 giving 1.
std::string olderBoardResourceName(int level);
std::string olderSolutionResourceName(int level);

// File names written into folders.
std::string designerLevelFileName(int level);           // "gm" + N + ".bytes"
std::string designerSolutionFileName(int level);        // "so" + N + ".bytes"
std::string boardSnapshotFileName();                    // "gs0.bytes"
std::string authoringBoardCopyName(int level);          // "gamesave" + N + ".bytes"
std::string authoringSolutionCopyName(int level);       // "so" + N + ".bytes"
std::string olderAuthoringSolutionCopyName(int level);  // "solu" + N + ".bytes"

// Folder of the authoring copies, under the designer's level folder (never
// wherever the game happened to be started from).
inline constexpr std::string_view kAuthoringFolder = "Assets/Resources/";
std::filesystem::path authoringFolder(const std::filesystem::path& designerDir);

// Where the designer's files and the board snapshot live: the per-user data
// folder on the phones (the designer level only on Android), the designer's
// level folder everywhere else.
std::filesystem::path designerLevelPath(int level, const PlatformIdentity& platform,
                                        const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& designerFolder);
std::filesystem::path designerSolutionPath(int level, const PlatformIdentity& platform,
                                           const std::filesystem::path& dataFolder,
                                           const std::filesystem::path& designerFolder);
std::filesystem::path boardSnapshotPath(const PlatformIdentity& platform, const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& designerFolder);

// True when the play scenes read the designer's copies before the packaged
// files: design mode on, or the authoring environment on a desktop.
bool readsDesignerCopies(const PlatformIdentity& platform, bool designMode);

}  // namespace fontanal
