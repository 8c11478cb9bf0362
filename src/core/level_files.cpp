/*
 * Turns a level number into the names of its board and solution files, and picks the folder they
 * belong in by platform. Each path function chooses between the two folders its caller passes in,
 * then joins on the name from the matching name function, so a changed name also moves the path.
 */
#include "core/level_files.h"

#include "engine/files.h"

namespace fontanal {

std::string levelResourceName(int level) { return level == 0 ? "gm" : "gm" + std::to_string(level); }
// Levels 0 and 1 share "so1", so a solution name does not tell which of the two it came from.
std::string solutionResourceName(int level) { return "so" + std::to_string(level == 0 ? 1 : level); }
std::string olderBoardResourceName(int level) { return "gamesave" + std::to_string(level == 0 ? 1 : level); }
std::string olderSolutionResourceName(int level) { return "solu" + std::to_string(level == 0 ? 1 : level); }

// Zero is not special here: level 0 gives "gm0.bytes", although its packaged name is plain "gm".
std::string designerLevelFileName(int level) { return "gm" + std::to_string(level) + ".bytes"; }
std::string designerSolutionFileName(int level) { return "so" + std::to_string(level) + ".bytes"; }
std::string boardSnapshotFileName() { return "gs0.bytes"; }
std::string authoringBoardCopyName(int level) { return "gamesave" + std::to_string(level) + ".bytes"; }
std::string authoringSolutionCopyName(int level) { return "so" + std::to_string(level) + ".bytes"; }
std::string olderAuthoringSolutionCopyName(int level) { return "solu" + std::to_string(level) + ".bytes"; }

std::filesystem::path designerLevelPath(int level, const PlatformIdentity& platform,
                                        const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& designerFolder) {
  const bool inData = platform.platform == Platform::Android;
  return *engine::files::join(inData ? dataFolder : designerFolder, designerLevelFileName(level));
}

std::filesystem::path designerSolutionPath(int level, const PlatformIdentity& platform,
                                           const std::filesystem::path& dataFolder,
                                           const std::filesystem::path& designerFolder) {
  // Wider than the level's test: on IPhone, level 2 has its solution in dataFolder but its board
  // in designerFolder.
  const bool inData = platform.platform != Platform::Other;
  return *engine::files::join(inData ? dataFolder : designerFolder, designerSolutionFileName(level));
}

std::filesystem::path boardSnapshotPath(const PlatformIdentity& platform, const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& designerFolder) {
  const bool inData = platform.platform != Platform::Other;
  // The name carries no level number, so snapshots of different levels share one path.
  return *engine::files::join(inData ? dataFolder : designerFolder, boardSnapshotFileName());
}

bool readsDesignerCopies(const PlatformIdentity& platform, bool designMode) {
  // The authoring flag counts only together with Other; design mode is enough on its own.
  return designMode || (platform.platform == Platform::Other && platform.authoring);
}

std::filesystem::path authoringFolder(const std::filesystem::path& designerDir) {
  // The constant must stay relative, since appending an absolute path would discard designerDir.
  return designerDir / std::filesystem::path(std::string(kAuthoringFolder));
}

}  // namespace fontanal
